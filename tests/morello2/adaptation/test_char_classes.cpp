// Character classes: vowels, consonants, accented letters, number characters, separators and their shifts.
#include "morello2/adaptation/char_classes.h"

#include <gtest/gtest.h>

// Checks how single bytes of the Windows-1252 code page are classed, and how those classes decide
// what is a number, a word character or a syllable separator. SplitSyllables builds on them: it
// takes separators out of a text and records the result in g_separatorShift and
// g_separatorsRemoved. These are globals, so the shift test calls ResetCharClassState before each
// split whose records it reads.
TEST(CharClasses, LettersFollowTheCodePage) {
    struct Case {
        char c;
        bool vowel, consonant, accented;
    };
    // The three classes are independent: Ä is accented but neither vowel nor consonant, Ç is a
    // consonant without being accented, ñ is both, and '?' counts as accented.
    const Case cases[] = {
        {'\xC9', true, false, true},                                                            // É
        {'\xE9', true, false, true},                                                            // é
        {'\xC4', false, false, true},                                                           // Ä
        {'\xE4', false, false, true},                                                           // ä
        {'Y', true, false, false},    {'y', true, false, false},  {'\xC7', false, true, false}, // Ç
        {'\xF1', false, true, true},                                                            // ñ
        {'\x9C', true, false, false},                                                           // œ
        {'\x8C', true, false, false},                                                           // Œ
        {'?', false, false, true},    {'-', false, false, false}, {'7', false, false, false},
    };
    for (const Case& k : cases) {
        // Going through unsigned char makes É appear as 201 in a failure message, not as -55 where
        // char is signed.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(k.c)));
        EXPECT_EQ(IsVowel(k.c), k.vowel);
        EXPECT_EQ(IsConsonant(k.c), k.consonant);
        EXPECT_EQ(IsAccentedLetter(k.c), k.accented);
    }
    EXPECT_TRUE(IsLetterChar('?'));
    EXPECT_TRUE(IsWordChar('\x80'));
    EXPECT_TRUE(IsStrongPunctuation(';'));
    EXPECT_FALSE(IsStrongPunctuation(','));
    EXPECT_TRUE(IsSentenceEnd('!'));
    EXPECT_TRUE(IsVowelAIOU('O'));
    EXPECT_FALSE(IsVowelAIOU('e'));
}

TEST(CharClasses, PairsAndNumbers) {
    EXPECT_TRUE(IsInseparableConsonantPair('T', 'H'));
    EXPECT_TRUE(IsInseparableConsonantPair('s', 'c'));
    EXPECT_FALSE(IsInseparableConsonantPair('s', 't'));
    // A point belongs to a number when it is paired with a digit on either side, so "3." and ".5"
    // pass and "a." does not.
    EXPECT_TRUE(IsNumberChar('3', '.'));
    EXPECT_TRUE(IsNumberChar('.', '5'));
    EXPECT_FALSE(IsNumberChar('a', '.'));
    EXPECT_FALSE(IsWordOrSymbolCharAt(0, ".5")); // the missing previous byte counts as a blank
    EXPECT_TRUE(IsWordOrSymbolCharAt(1, "3.5"));
    EXPECT_TRUE(IsWordOrSymbolCharAt(1, "l'ami"));
    EXPECT_FALSE(IsWordCharAt(5, "maman")); // the terminating zero
    EXPECT_TRUE(IsWordCharAt(1, "a-b"));
}

TEST(CharClasses, SeparatorsBetweenLettersOnly) {
    // A separator needs a letter on both sides, so one at the start or end of the text is ordinary
    // text, as is a point between digits.
    EXPECT_TRUE(IsSyllableSeparatorAt(2, "ma_man"));
    EXPECT_FALSE(IsSyllableSeparatorAt(0, "_ab"));
    EXPECT_FALSE(IsSyllableSeparatorAt(2, "ab_"));
    EXPECT_FALSE(IsSyllableSeparatorAt(1, "a-b"));
    EXPECT_FALSE(IsSyllableSeparatorAt(2, "12.5"));
    EXPECT_EQ(CountSyllableSeparators("ca+na+p\xE9"), 2);
}

TEST(CharClasses, SplitSyllablesRecordsShifts) {
    ResetCharClassState();
    EXPECT_EQ(SplitSyllables("ma_man"), "maman");
    EXPECT_EQ(g_separatorsRemoved, 1);
    // The first two letters come before the removed '_' and have shift 0; from index 2 on it is 1.
    // The second 'm' is at 2 in the result, and 2 + 1 gives its place 3 in the input. The last
    // shift goes on past the end of the text.
    const std::vector<int> expected = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_GE(g_separatorShift.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(g_separatorShift[k], expected[k]) << k;
    ResetCharClassState();
    EXPECT_EQ(SplitSyllables("_a"), "_a");
    EXPECT_EQ(g_separatorsRemoved, 0);
}

TEST(CharClasses, SplitSyllablesNeverWritesPastItsTable) {
    std::string longText(kSeparatorShiftCapacity + 1000, 'a');
    // Underscores go to 1, 4, 7 and so on, each between two letters, and the bound keeps the last
    // byte a letter.
    for (std::size_t k = 1; k + 1 < longText.size(); k += 3)
        longText[k] = '_';
    const std::string out = SplitSyllables(longText);
    EXPECT_LE(static_cast<int>(g_separatorShift.size()), kSeparatorShiftCapacity);
    EXPECT_LT(out.size(), longText.size());
}

TEST(CharClasses, NumberAgreement) {
    struct Case {
        const char* text;
        int agreement;
    };
    // Just the exact text "1" is singular; other numbers, even "01" and "1.5", give 2, and a text
    // that is no number gives 0.
    for (const Case& k : {Case{"1", 1}, Case{"2", 2}, Case{"1.5", 2}, Case{"01", 2}, Case{"10", 2}, Case{"1a", 0},
                          Case{"", 0}, Case{",", 0}})
        EXPECT_EQ(GetNumberAgreement(k.text), k.agreement) << k.text;
}
