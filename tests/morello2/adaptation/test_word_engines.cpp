// The word, letter and punctuation treatments and the grammar-category colouring on a real document.
#include "adaptation_fixture.h"

#include "morello2/adaptation/word_engines.h"
#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"

#include <map>

namespace {

// Turns the formatting of the document into strings, one character per position, so that an
// expected result can be written under the text it belongs to.
class WordEngineTest : public AdaptationTest {
protected:
    // "x" under each character whose text colour is red, "." elsewhere.
    std::string Red() const {
        std::string out;
        for (int i = 0; i < edit->GetTextLength(); ++i)
            out.push_back(TextColourAt(i) == kRed ? 'x' : '.');
        return out;
    }
    // Reads the bold bit apart from the colour, so a test can check that a treatment sets one
    // without the other.
    std::string Bold() const {
        std::string out;
        for (int i = 0; i < edit->GetTextLength(); ++i)
            out.push_back(edit->GetCharFormatAt(i).effects & platform::kCfeBold ? 'b' : '.');
        return out;
    }
};

// The marks of a match list, "x" under each matched character.
std::string Marks(std::string_view text, const std::vector<std::pair<int, int>>& spans) {
    // Spans are half-open and must lie within the text. Two spans that touch look like one here,
    // so a test of exact borders has to compare the spans themselves.
    std::string out(text.size(), '.');
    for (const auto& [a, b] : spans)
        for (int i = a; i < b; ++i)
            out[i] = 'x';
    return out;
}

} // namespace

TEST(LetterGroups, MatchesAcrossCaseAndWholeWordsOnly) {
    struct Case {
        const char* text;
        const char* group;
        bool whole;
        const char* marks;
    };
    // Texts are given in the editor's one-byte encoding. The literal for "ça" is split after the
    // escape because a is a hexadecimal digit and would be read as part of it. An apostrophe or
    // comma ends a word, so both "on" of "on, l'on" match, while "bonjour" and "onde" only contain
    // the letters.
    const Case cases[] = {
        {"Nous TOUS", "ou", false, ".xx...xx."},
        {"chaCHa", "ch", false, "xx.xx."},
        {"bonjour onde", "on", true, "............"},
        {"on, l'on", "on", true, "xx....xx"},
        // c cedilla is a letter: "on" is no word of "lecon" with its cedilla.
        {"le\xE7on", "on", true, "....."},
        {"el ni\xF1on", "on", true, "........"},
        // The question marks end a word: "ça" before "?" and "on" before the inverted one are words.
        {"C'est \xE7"
         "a?",
         "\xE7"
         "a",
         true, "......xx."},
        {"on? on\xBF", "on", true, "xx..xx."},
        {"", "on", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        EXPECT_EQ(Marks(text, FindLetterGroups(text, 0, static_cast<int>(text.size()), c.group, c.whole)), c.marks);
    }
    // A word at the very start of the range is marked even with letters before it outside the range.
    EXPECT_EQ(FindLetterGroups("maison", 4, 6, "on", true), (std::vector<std::pair<int, int>>{{4, 6}}));
}

TEST_F(WordEngineTest, AlternatingWordsStartWithTheFirstWordInBold) {
    SetText("le chat dort");
    // Odd words get the first colour and, with this flag, bold; "chat" gets the second colour and
    // stays plain.
    FormatAlternateWords(*edit, kRed, kBlue, 0xFFFFFF, 0xFFFFFF, 1, 0, 1, 1);
    EXPECT_EQ(Bold(), "bb......bbbb");
    EXPECT_EQ(Red(), "xx......xxxx");
    SetText("aujourd'hui c'est-\xE0-dire");
    FormatAlternateWords(*edit, kRed, kBlue, 0xFFFFFF, 0xFFFFFF, 1, 0, 0, 1);
    // An apostrophe or hyphen inside such a word does not split it. Otherwise a second red part
    // would appear within the 24 characters.
    EXPECT_EQ(Red(), "xxxxxxxxxxx.............");
    EXPECT_EQ(g_treatmentRunning, 0);
}

TEST_F(WordEngineTest, CapitalsPunctuationAndLetters) {
    SetText("\xC9lise et Marc, ici !");
    FormatCapitals(*edit, kRed, 0xFFFFFF, 1, 0, 0, 1);
    // Only the M at 9 is marked; the accented capital at 0 is not.
    EXPECT_EQ(Red(), ".........x..........");
    SetText("Oui, et toi ?");
    FormatPunctuation(*edit, kRed, 0xFFFFFF, 1, 0, 0, 1);
    EXPECT_EQ(Red(), "...x........x");
    SetText("\xE9t\xE9 Eve e");
    FormatLetter(*edit, 'e', kRed, 0xFFFFFF, 1, 0, 0, 1);
    // Case is ignored but accents are not: E and e match, é does not.
    EXPECT_EQ(Red(), "....x.x.x");
    // Style 0 with both flags clear marks nothing.
    SetText("abc");
    FormatLetter(*edit, 'a', kRed, 0xFFFFFF, 0, 0, 0, 1);
    EXPECT_EQ(Red(), "...");
}

TEST_F(WordEngineTest, ARunningTreatmentBlocksTheEnginesButNotLetterGroups) {
    SetText("ou la");
    // Stands for a treatment under way. Each of the two calls below looks for letters that are in
    // the text, so only the flag can explain the different results.
    g_treatmentRunning = 1;
    FormatWordList(*edit, "la", kRed, 0xFFFFFF, 1, 0, 0, 1);
    EXPECT_EQ(Red(), ".....");
    FormatLetterGroups(*edit, "ou", kRed, 0xFFFFFF, 1, 0, 0, 1);
    EXPECT_EQ(Red(), "xx...");
}

// ---- grammar categories over a small dictionary ----

namespace {

// Needs no window, only the global dictionary, which it fills with a few words before each test
// and empties afterwards.
class GrammarTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_mainDictionary.Clear();
        // The number beside a word is its dictionary code, which is not the category a test asks
        // for: "chat" has 17 and is found under category 7, while "rouge" with 24 and "belle" with
        // 25 are both found under 12.
        const std::pair<const char*, int> words[] = {
            {"enfant", 17}, {"dort", 7},     {"aime", 5},    {"soupe", 16}, {"eau", 16},   {"chat", 17},
            {"mange", 7},   {"parlent", 10}, {"il", 21},     {"pleut", 7},  {"rouge", 24}, {"robe", 16},
            {"est", 7},     {"belle", 25},   {"manger", 11}, {"vite", 19},  {"monde", 17}, {"maison", 16},
        };
        // Each word has to go into the bucket that WordBucket computes for it, so that a lookup by
        // word finds it.
        for (const auto& [word, code] : words)
            g_mainDictionary.Append(WordBucket(word), DictionaryEntry{word, 1.0f, code, 0});
    }
    void TearDown() override { g_mainDictionary.Clear(); }
    static std::string Spans(const std::string& text, int category) {
        return Marks(text, FindGrammarSpans(text, 0, static_cast<int>(text.size()), category));
    }
};

} // namespace

TEST_F(GrammarTest, CategoriesFromTheWordListsTheDictionaryAndTheContext) {
    struct Case {
        const char* text;
        int category;
        const char* marks;
    };
    // Many cases come in pairs where the neighbours decide. "l'" is marked before "enfant" but not
    // before "aime", "leur" before "chat" but not before "parlent", and "mien" only after "le". A
    // comma breaks the link in "le, chat". A group such as "de la" is one span, including the
    // blank.
    const Case cases[] = {
        {"l'enfant dort", 1, "xx..........."},
        {"je l'aime", 1, "........."},
        {"de la soupe", 1, "xxxxx......"},
        {"de l'eau", 1, "xxxx...."},
        {"un chat et le", 1, "xx..........."},
        {"le, chat", 1, "........"},
        {"leur chat", 3, "xxxx....."},
        {"ils leur parlent", 3, "................"},
        {"mange-t-il", 5, "xxxxx....."},
        {"A la maison", 5, "..........."},
        {"Il mange", 8, "xx......"},
        {"mange-t-il", 8, ".........."},
        {"dis-le", 9, "....xx"},
        {"le mien", 10, "xxxxxxx"},
        {"mien", 10, "...."},
        {"Or, il pleut", 13, "xx.........."},
        {"tout le monde", 14, "............."},
        {"une robe rouge", 12, ".........xxxxx"},
        {"la robe est belle", 12, "............xxxxx"},
        {"il aime manger vite", 6, "........xxxxxx....."},
        {"le chat mange", 7, "...xxxx......"},
    };
    for (const Case& c : cases) {
        // The category is part of the trace because the same text occurs under more than one
        // category.
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.category);
        EXPECT_EQ(Spans(c.text, c.category), c.marks);
    }
}

TEST_F(GrammarTest, TheTreatmentMarksTheSpansAndIgnoresAHighlightAlone) {
    platform::RichEdit edit;
    edit.SetText("le chat mange");
    FormatGrammar(edit, 7, kRed, kBlue, 1, 0, 0);
    EXPECT_EQ(edit.GetCharFormatAt(3).textColor, kRed);
    EXPECT_EQ(edit.GetCharFormatAt(0).textColor, kBlack);
    edit.SetText("le chat mange");
    // Only the highlight flag is set this time. The call marks nothing, so the background of
    // "chat" must not become blue.
    FormatGrammar(edit, 7, kRed, kBlue, 0, 1, 0);
    EXPECT_NE(edit.GetCharFormatAt(3).backColor, kBlue);
    EXPECT_EQ(g_treatmentRunning, 0);
}

// The sentences a teacher tries first, over the dictionary the build ships: each word is found in its own category
// and in no other.
TEST(GrammarOnTheShippedDictionary, EachWordOfASimpleSentenceIsFoundInItsCategoryOnly) {
    // Emptied first, so that words left by another test cannot produce or hide a match.
    g_mainDictionary.Clear();
    // The build has to have put the dictionary file in its output folder; without it the test
    // stops here, since no result below would mean anything.
    ASSERT_TRUE(LoadMainDictionaryFile(TELLARO_BIN_DIR "/dic.lib", "", g_mainDictionary).opened)
        << "dic.lib is missing: the lexicon step did not run";
    struct Case {
        const char* utf8;
        // The marks of each category 1 to 14; unlisted categories mark nothing.
        std::map<int, const char*> marks;
    };
    const Case cases[] = {
        {"Les élèves rangent leurs cartables.",
         {{1, "xxx................................"},
          {3, "...................xxxxx..........."},
          {5, "...........xxxxxxx................."},
          {7, "....xxxxxx...............xxxxxxxxx."}}},
    };
    for (const Case& c : cases) {
        // Converted before the search so that é and è take one byte each and the marks stay
        // aligned with the letters.
        const std::string text = platform::Utf8ToCp1252(c.utf8);
        // All 14 categories are searched, not just the listed ones, so a word that also turns up
        // in a wrong category makes the test fail.
        for (int category = 1; category <= 14; ++category) {
            const auto it = c.marks.find(category);
            const std::string expected = it == c.marks.end() ? std::string(text.size(), '.') : it->second;
            EXPECT_EQ(Marks(text, FindGrammarSpans(text, 0, static_cast<int>(text.size()), category)), expected)
                << c.utf8 << " / category " << category;
        }
    }
    g_mainDictionary.Clear();
}
