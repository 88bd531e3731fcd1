// Numbers in words in the Belgian and Swiss numberings, and the cleaning of texts before speech.
#include "language_fixture.h"
#include "morello2/language/numbers_in_words.h"

#include <gtest/gtest.h>

namespace {

// Checks how numbers become French words on their way to speech, from the inside out: whole
// integers first, then number texts with a sign and decimals, then whole sentences. The expected
// strings are compared exactly, so doubled and trailing spaces are part of the contract. No state
// is shared between the tests, and the numbering is passed to each call that spells.
constexpr int kBE = kNumberingBelgium;
constexpr int kCH = kNumberingSwitzerland;
constexpr int kFR = kNumberingFrance;

TEST(NumbersInWords, SpellInteger) {
    // The words are joined unevenly: 22 takes a hyphen, 72 a space, and a bare "cent " keeps a
    // trailing space that "deux cent un" does not double. The largest number spelled is 999999999;
    // one more gives an empty string.
    const struct {
        long long n;
        int country;
        const char* words;
    } cases[] = {
        {0, kBE, "zero"},
        {1, kBE, "un"},
        {21, kBE, "vingt et un"},
        {22, kBE, "vingt-deux"},
        {66, kBE, "soixante-six"},
        {71, kBE, "septante et un"},
        {72, kBE, "septante deux"},
        {80, kBE, "quatre-vingt"},
        {80, kCH, "octante"},
        {88, kCH, "octante huit"},
        {95, kBE, "nonante cinq"},
        {17, kBE, "dix-sept"},
        {100, kBE, "cent "},
        {180, kBE, "cent quatre-vingt"},
        {180, kCH, "cent octante"},
        {200, kBE, "deux cents"},
        {201, kBE, "deux cent un"},
        {1000, kBE, "mille"},
        {1001, kBE, "mille un"},
        {1100, kBE, "mille cent "},
        {2000, kBE, "deux mille"},
        {1000000, kBE, "un million"},
        {2500000, kBE, "deux millions cinq cents mille"},
        {999999999, kCH, "neuf cent nonante neuf millions neuf cent nonante neuf mille neuf cent nonante neuf"},
        {1000000000, kBE, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpellInteger(c.n, c.country), c.words) << c.n;
    // Zero is a word only as a whole number: SpellInteger(0) gives "zero", while an empty group of
    // hundreds gives nothing.
    EXPECT_EQ(SpellHundreds(0, kBE), "");
}

TEST(NumbersInWords, NumberTexts) {
    // Zeros after the comma are read one by one, so "7,00" says two, and a bare "7," still says
    // one. Leading zeros do not count towards the length limit, but eleven decimals leave the text
    // as it is.
    const struct {
        const char* text;
        int country;
        const char* words;
    } cases[] = {
        {"71", kBE, "septante et un"},
        {"97,05", kBE, "nonante sept virgule zero cinq"},
        {"-17", kBE, "moins dix-sept"},
        {"0,5", kBE, "0,5"}, // no 7 or 9: not converted
        {"0,7", kBE, "zero virgule sept"},
        {"3,007", kBE, "trois virgule zero zero sept"},
        {"7,0", kBE, "sept virgule zero"},
        {"7,00", kBE, "sept virgule zero zero"},
        {"7.5", kBE, "sept virgule cinq"},
        {"7,", kBE, "sept virgule zero"},
        {"80", kBE, "80"},
        {"88", kCH, "octante huit"},
        {"97", kFR, "97"},
        {"1234567890", kBE, "1234567890"},
        {"-1234567890,5", kBE, "1234567890"},
        {"0000000000000000000000017", kBE, "dix-sept"},
        {"7,12345678901", kBE, "7,12345678901"},
    };
    // The start value 99 exposes a call that never sets the change. For "71" it must be 14 - 2 =
    // 12, and it is 0 for a text left alone. The casts to int matter because the result can be
    // shorter than the text.
    for (const auto& c : cases) {
        int change = 99;
        const std::string words = NumberToFrenchWords(c.text, change, c.country);
        EXPECT_EQ(words, c.words) << c.text;
        EXPECT_EQ(change, static_cast<int>(words.size()) - static_cast<int>(std::string(c.text).size())) << c.text;
    }
}

TEST(NumbersInWords, TwoHundredFiftyFiveDigitsDoNotOverflow) {
    // The text has exactly 255 digits and comes back unchanged. With three more, the parser keeps
    // the first 255 and drops the rest.
    const std::string huge = "7" + std::string(254, '0');
    int change = 0;
    EXPECT_EQ(NumberToFrenchWords(huge, change, kBE), huge);
    const NumberParts parts = ParseNumberText(huge + "123");
    EXPECT_EQ(parts.integerDigits.size(), 255u);
}

TEST(NumbersInWords, ParseNumberText) {
    // Letters are skipped, the first separator opens the decimals and the second is ignored, which
    // gives 12 and 34. A minus counts only before any digit or separator.
    const NumberParts p = ParseNumberText("a-1x2.3,4");
    EXPECT_EQ(p.integerDigits, "12");
    EXPECT_EQ(p.decimalDigits, "34");
    EXPECT_EQ(p.negative, 1);
    EXPECT_EQ(p.decimal, 1);
    EXPECT_EQ(ParseNumberText("1-2").negative, 0);
    EXPECT_EQ(ParseNumberText(",-2").negative, 0);
}

TEST(NumbersInWords, CleanWord) {
    // Ignored characters match in either case, so "é" also blanks "É". Each becomes one space and
    // the long dash a hyphen, so the length in code page 1252 stays the same.
    EXPECT_EQ(U(CleanWord(W("Été* à #É — fin"), W("*é #"))), " t   à    - fin");
    EXPECT_EQ(CleanWord("abc", ""), "abc");
}

TEST(NumbersInWords, SpokenText) {
    // The words bring a space on each side and the sentence keeps its own, hence the double
    // spaces.
    EXPECT_EQ(BuildSpokenText("il a 71 ans", kBE, ""), "il a  septante et un  ans");
    EXPECT_EQ(BuildSpokenText("il a 71 ans", kFR, ""), "il a 71 ans");
    // In the Belgian numbering a text whose only digit is 8 goes to speech unchanged; the Swiss one converts it.
    EXPECT_EQ(BuildSpokenText("88 ans", kBE, ""), "88 ans");
    EXPECT_EQ(BuildSpokenText("88 ans", kCH, ""), " octante huit  ans");
    // A sign that closes the sentence stays text.
    EXPECT_EQ(BuildSpokenText("page 97.", kBE, ""), "page  nonante sept .");
    // The ignored characters are blanked before and after the numbers are written.
    EXPECT_EQ(BuildSpokenText("9,5 * 7", kBE, "*"), " neuf virgule cinq " + std::string(3, ' ') + " sept ");
    // The "e" of "sept" is not in the input, so its blank can come only from the second cleaning.
    EXPECT_EQ(BuildSpokenText("7 oeufs", kBE, "e"), " s pt  o ufs");
}

} // namespace
