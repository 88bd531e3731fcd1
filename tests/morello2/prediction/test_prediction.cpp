// The prediction engine: the context scan, the list with its capitals, paging and no-repeat memory, the
// agreement filters and context rules as one table of cases, and the spelling suggestions; on a small fixture
// dictionary and on the real dic.lib and dcp.lib of the build.
#include "dictionary_fixture.h"
#include "morello2/language/grammar.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_rules.h"
#include "morello2/prediction/prediction_settings.h"
#include "morello2/prediction/spelling_suggestions.h"
#include "morello2/prediction/voice_notes.h"
#include "morello2/prediction/word_lookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <random>

namespace {

// The tests drive an engine that keeps its state in globals, so a test's order of steps matters as
// much as its input. A typed text is split into a context and the word being typed, the context
// goes into g_keyboardTypedText, UpdatePredictionContext scans it, and only then is a list filled
// or a filter asked for its verdict. Two fixtures decide which dictionary is loaded: one appends a
// small word table before a test, the other reads the build's files once and shares them. The rule
// table goes below the list and judges single candidates, with a trace of the rules that held.
const std::string kBin = TELLARO_BIN_DIR "/";

// Clears the state kept in globals: tables, agreement, context, list and window. It runs before
// and after a test, because a leftover agreement or page offset would change the answers of
// whichever test comes next. The suggestion count is set to zero by hand beside the reset
// functions.
void ResetAll() {
    ResetDictionaryTables();
    ResetAgreementState();
    ResetPredictionContext();
    ResetPredictionList();
    ResetPredictionWindowState();
    g_suggestionCount = 0;
}

// Context words and candidates with the categories the file gives them, most frequent first.
const std::pair<const char*, int> kFixtureWords[] = {
    {"le", 2},       {"la", 3},        {"les", 4},      {"un", 1},        {"une", 1},      {"chat", 17},
    {"arbre", 17},   {"arbres", 34},   {"maison", 16},  {"maisons", 33},  {"je", 30},      {"mange", 7},
    {"mangent", 10}, {"mangeons", 8},  {"mangez", 9},   {"manger", 11},   {"mangé", 12},   {"mangée", 13},
    {"vite", 19},    {"est", 7},       {"a", 7},        {"de", 20},       {"pas", 19},     {"ne", 21},
    {"dans", 20},    {"pour", 20},     {"ce", 21},      {"grand", 26},    {"grande", 25},  {"petit", 26},
    {"tous", 21},    {"plusieurs", 1}, {"que", 23},     {"parce", 23},    {"c'", 21},      {"il", 21},
    {"à", 20},       {"qui", 21},      {"en", 20},      {"si", 23},       {"soir", 17},    {"jamais", 19},
    {"grands", 28},  {"rien", 21},     {"elles", 21},   {"sont", 10},     {"parties", 15}, {"partie", 13},
    {"votre", 1},    {"mon", 1},       {"leur", 1},     {"cette", 1},     {"chaque", 1},   {"aucun", 1},
    {"aucuns", 4},   {"aucune", 1},    {"aucunes", 4},  {"du", 1},        {"au", 1},       {"aux", 4},
    {"toutes", 4},   {"certains", 4},  {"pouvoir", 11}, {"avoir", 11},    {"lui", 21},     {"et", 23},
    {"se", 21},      {"ayant", 19},    {"partis", 14},  {"beaucoup", 19}, {"afin", 19},    {"2", 0},
    {"très", 19},    {"contents", 28},
};

// Gives a test a freshly filled main dictionary, so a test may change settings, offsets or the
// proposed words without harming its neighbours, as long as ResetAll covers what it touched.
class Prediction : public ::testing::Test {
protected:
    // The table order becomes the frequency order: "le" gets 50000, "la" 49990, and so on down by
    // ten. Moving a word in kFixtureWords therefore changes which of two accepted candidates is
    // listed first.
    void SetUp() override {
        ResetAll();
        float f = 50000.0f;
        for (const auto& [word, category] : kFixtureWords) {
            const std::string w = W(word);
            // The bucket has to come from WordBucket on the converted word, since the rule tests
            // find a candidate again by the same bucket and a position in it.
            g_mainDictionary.Append(WordBucket(w), {w, f, category, 0});
            f -= 10.0f;
        }
    }
    void TearDown() override { ResetAll(); }

    // The context of a typed text, then the list for its last word.
    static std::vector<std::string> ListFor(const std::string& utf8) {
        // The order here is fixed: the list reads the context globals, so the scan must have run
        // on this text's context first. For "le ar" the word is "ar" and what stands before it is
        // the context.
        const TypedText typed = SplitTypedText(W(utf8.c_str()));
        g_keyboardTypedText = typed.context;
        UpdatePredictionContext();
        // After a space no word has been started and there is no first letter to index, so -1 is
        // passed instead of reading typed.word[0] of an empty string.
        FillPredictionList(typed.word.empty() ? -1 : LetterIndex(typed.word[0]), typed.word);
        std::vector<std::string> out;
        // Blank slots are dropped, so an index into the returned list is the rank of a suggestion
        // and not its slot in g_predictionSuggestions.
        for (const std::string& s : g_predictionSuggestions)
            if (!s.empty()) out.push_back(s);
        return out;
    }
};

// The last word of a text is the one being typed, so the context word is the one before it: "le
// chat ma" gives "chat", with "le" before that. A full stop cuts the scan on either side, which is
// why "chat. le ma" has a context word but nothing before it.
TEST_F(Prediction, ContextOfTheTypedText) {
    struct Case {
        const char* text;
        const char* word;
        const char* before;
        int atStart;
    };
    // Words come out in lower case ("J" as "j") and an apostrophe inside a word is dropped
    // ("l'enfant" as "lenfant"). A trailing space makes the last word complete, so "mange" is
    // already context. A text of blanks and punctuation alone counts as the start of the text,
    // just like an empty one.
    const Case cases[] = {
        {"le chat ma", "chat", "le", 0},
        {"le chat. ma", "", "", 0},
        {"chat. le ma", "le", "", 0},
        {"J ma", "j", "", 1},
        {"l'enfant mange ", "mange", "lenfant", 0},
        {"", "", "", 1},
        {"  ,;  ", "", "", 1},
    };
    for (const Case& c : cases) {
        // The scan builds on what the previous scan left, so without both resets a row would
        // inherit the agreement of the row above it.
        ResetPredictionContext();
        ResetAgreementState();
        g_keyboardTypedText = W(c.text);
        UpdatePredictionContext();
        EXPECT_EQ(g_contextWord, W(c.word)) << c.text;
        EXPECT_EQ(g_contextWordBefore, W(c.before)) << c.text;
        EXPECT_EQ(g_contextAtTextStart, c.atStart) << c.text;
    }
    // A stop before the word being typed starts the sentence afresh: no agreement is carried over.
    g_keyboardTypedText = W("les chats. ma");
    // No reset comes before this scan on purpose: the stop itself has to clear the agreement. The
    // category becomes -1, which differs from 0, a category that a dictionary word can have.
    UpdatePredictionContext();
    EXPECT_EQ(g_agreementState, 0);
    EXPECT_EQ(g_expectedPerson, 0);
    EXPECT_EQ(g_contextCategory, -1);
    // After "été" the previous word stays the one before it and the determiner's agreement comes back.
    ResetPredictionContext();
    g_keyboardTypedText = W("la maison a ma");
    // The text is scanned twice, as while typing. The first scan leaves "a" as the context word
    // with the agreement of "la maison", and the second one has to keep that once "été" has been
    // added.
    UpdatePredictionContext();
    g_keyboardTypedText = W("la maison a été ma");
    UpdatePredictionContext();
    EXPECT_EQ(g_contextIsEte, 1);
    EXPECT_EQ(g_contextWord, "a");
}

// Here the apostrophe ends the context instead of lying inside an earlier word. The split leaves
// "l'" before the typed "en", and the scan keeps the apostrophe, where "l'enfant mange " gave
// "lenfant".
TEST_F(Prediction, ElidedWordIsThePreviousWordInTheEditor) {
    const TypedText t = SplitTypedText("l'en");
    EXPECT_EQ(t.word, "en");
    g_keyboardTypedText = t.context;
    UpdatePredictionContext();
    EXPECT_EQ(g_contextWord, "l'");
}

// The form follows the typed letters: one capital gives an initial capital, two give full
// capitals. A single "B" cannot tell the two apart and counts as an initial. The last argument set
// to true forces full capitals whatever was typed, and the accented "É" shows that the case
// mapping reaches beyond ASCII.
TEST_F(Prediction, CapitalsOfWhatWasTyped) {
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "bo", false), "bonjour");
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "Bo", false), "Bonjour");
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "BO", false), "BONJOUR");
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "B", false), "Bonjour");
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "bo", true), "BONJOUR");
    EXPECT_EQ(SuggestionDisplayForm(W("été"), W("É"), false), W("Été"));
}

// Both "arbre" and "arbres" begin with "ar" and are in the dictionary, so only agreement can keep
// the plural out. The count over the whole list matters because the fill-up after the first pass
// could bring it back.
TEST_F(Prediction, ListAfterADeterminerKeepsTheGrammarAndFillsUp) {
    // After "le", a masculine noun passes the rules first; the fill-up adds what agrees with "le".
    std::vector<std::string> list = ListFor("le ar");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "arbre");
    EXPECT_EQ(std::count(list.begin(), list.end(), "arbres"), 0) << "a plural after le";
    list = ListFor("la ma");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "maison");
    // Capitals of what was typed.
    list = ListFor("la MA");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "MAISON");
}

// The list shows "Maison" while the dictionary holds "maison", so the memory of proposed words has
// to recognise a word whatever capitals it was shown with. The same text is listed twice and the
// first suggestion must be missing from the second list.
TEST_F(Prediction, NoRepeatWorksAfterACapitalAndStaysBounded) {
    g_noRepeatActive = 1;
    const std::vector<std::string> first = ListFor("la Ma");
    ASSERT_FALSE(first.empty());
    const std::vector<std::string> second = ListFor("la Ma");
    EXPECT_EQ(std::count(second.begin(), second.end(), first[0]), 0) << first[0] << " proposed again";
    // From here the whole list is remembered. The memory is first overfilled by 50 entries, so the
    // next list has to bring it back under the limit as well as add to it.
    g_noRepeatWholeList = 1;
    for (int i = 0; i < kProposedWordsLimit + 50; ++i)
        g_proposedWords.push_back("x");
    ListFor("le ar");
    // The newest word must survive at the back while the size falls to the limit, so the entries
    // given up are older ones.
    EXPECT_EQ(g_proposedWords.back(), "arbre");
    EXPECT_LE(static_cast<int>(g_proposedWords.size()), kProposedWordsLimit);
    // Paging forgets them.
    ScrollPredictionList(-1, false, 0);
    EXPECT_TRUE(g_proposedWords.empty());
}

// With five suggestions to a page, each takes two rows, the second one blank, which makes ten
// rows. The second suggestion therefore sits in row 2 and carries the key F2.
TEST_F(Prediction, PageSizeFiveHasBlankRowsAndChoicesStayInTheTable) {
    g_suggestionPageSize = 5;
    const TypedText typed = SplitTypedText("m");
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    const PredictionRows rows = FillPredictionList(LetterIndex('m'), "m");
    // The size is asserted before rows are indexed, since a shorter result would make the
    // following lines read past the end.
    ASSERT_EQ(rows.windowRows.size(), 10u);
    EXPECT_EQ(rows.windowRows[1], "");
    EXPECT_EQ(rows.caretRows[2].substr(0, 5), "F2   ");
    // Choices count from 0 and are doubled on a page of five: choice 2 is row 4. Choice 6 would be
    // row 12, one past the twelve rows 0 to 11, and gives -1. On a page of ten the choice is the
    // row itself, so 11 is the last one accepted.
    EXPECT_EQ(SuggestionRowForChoice(2), 4);
    EXPECT_EQ(SuggestionRowForChoice(6), -1);
    g_suggestionPageSize = 10;
    EXPECT_EQ(SuggestionRowForChoice(11), 11);
    EXPECT_EQ(SuggestionRowForChoice(12), -1);
    EXPECT_EQ(SuggestionRowForChoice(-1), -1);
    // A page size from a project file beyond the table still gives at most 12 rows.
    g_suggestionPageSize = 40;
    const PredictionRows many = FillPredictionList(LetterIndex('m'), "m");
    EXPECT_LE(many.windowRows.size(), 12u);
}

// The offset never goes below 0 here, even when scrolling back from the first page. The last
// argument tells how full the shown page is: with 7 the offset stays, with 10 it moves on.
TEST_F(Prediction, PagingMovesTheOffset) {
    ScrollPredictionList(-1, false, 10);
    EXPECT_EQ(g_suggestionPageOffset, 0);
    ScrollPredictionList(1, false, 7);
    EXPECT_EQ(g_suggestionPageOffset, 0) << "no further page";
    // The second argument picks the step: true moves by a single suggestion, 0 to 1, and false by
    // ten, 1 to 11.
    ScrollPredictionList(1, true, 10);
    EXPECT_EQ(g_suggestionPageOffset, 1);
    ScrollPredictionList(1, false, 10);
    EXPECT_EQ(g_suggestionPageOffset, 11);
    // Scrolling has left the offset at 11 and filling a list does not reset it, so the lambda puts
    // it back to 0 before taking the full list to compare with.
    const std::vector<std::string> all = [] {
        g_suggestionPageOffset = 0;
        return ListFor("m");
    }();
    // An offset of 1 skips exactly one suggestion, so the second of the full list becomes the
    // first. This also needs no-repeat to be off, or the words of the first list would be missing
    // from the second.
    g_suggestionPageOffset = 1;
    const std::vector<std::string> later = ListFor("m");
    ASSERT_GE(all.size(), 2u);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later[0], all[1]);
}

// An abbreviation's expansion takes the first slot as it was stored: "Madame Martin" keeps its
// capitals although "ma" was typed in lower case. The flag array runs parallel to the suggestions
// and tells which slots hold an expansion.
TEST_F(Prediction, AbbreviationRowsComeFirstAndKeepTheirCapitals) {
    g_useAbbreviations = 1;
    g_abbreviations = {{"ma", "Madame Martin"}};
    const PredictionRows rows = FillPredictionList(LetterIndex('m'), "ma");
    EXPECT_EQ(g_predictionSuggestions[0], "Madame Martin");
    EXPECT_EQ(g_suggestionIsAbbreviation[0], 1);
    // Only an abbreviation matches: it is listed, the result is empty.
    g_abbreviations = {{"zq", "Zoé Quentin"}};
    const PredictionRows only = FillPredictionList(LetterIndex('z'), "zq");
    EXPECT_EQ(only.windowRows.size(), 1u);
    // The first member names the first dictionary suggestion, so it stays empty although one row
    // is listed. A caller that tests it for an empty list would miss a list made only of
    // abbreviations.
    EXPECT_EQ(only.first, "");
    (void)rows;
}

// One row per rule of the agreement filter (A, the rule that decides), of the determiner filter (D) and of the
// context rules (R, the rule holds and gives the verdict): the text before the candidate, the candidate and its
// category, and the answer. Where an earlier rule always decides first, the row names that rule in decidedBy.
struct RuleCase {
    // The letter chooses the function JudgeRuleCase calls: A for AgreementFilter, D for
    // DeterminerAgreementFilter, R for ContextRulesVerdict. Another letter would call none of them
    // and leave the answer at 0.
    char function;
    // Numbers run from 1 to 74 for A and from 1 to 113 for R, and the test fails when one of them
    // has no row. The steps of D are not checked for completeness.
    int rule;
    // The text ends with a space unless it is empty, so that its last word is complete and the
    // candidate begins a new one.
    const char* text;
    const char* candidate;
    // This is the category the candidate is judged with, and it may differ from the one in
    // kFixtureWords: "mange" is 7 there but 5 in the rows after "j", and "au" is 1 there but 20
    // here.
    int category;
    // A 1 accepts the candidate ("les arbres") and a 0 refuses it ("les grand"). The agreement
    // filter has a third answer, -1, which is neither; the D and R rows expect only 0 or 1.
    int expected;
    void (*setup)() = nullptr; // state the scan of a text cannot give, set after the scan
    // Zero means that the row's own rule decides. The number named can be lower or higher than the
    // row's rule: the row for rule 35 names 28, the row for rule 45 names 59.
    int decidedBy = 0;
    // Zero is replaced by a frequency of 1 when the candidate is appended. Only the row for
    // agreement rule 1 sets it, to 60000, above the 50000 of the most frequent fixture word.
    float frequency = 0.0f;
};

void AfterPunctuation() {
    g_contextAfterPunctuation = 1;
}
void AfterEte() {
    g_contextIsEte = 1;
}
// A scan leaves the word before "été" as the context word, as in "la maison a été", so the rule
// that looks for "été" itself can be reached only by setting it.
void ContextWordEte() {
    g_contextWord = W("été");
}
// Replaces the category that the scan of "il ne mange pas " left, while the words of the context
// stay as scanned.
void ContextAdjective() {
    g_contextCategory = 24;
}
// "être" after an adverb: the rules of être apply while the category stays the adverb's.
void ContextWordEtre() {
    g_contextWord = W("être");
}
void AfterEtreForm() {
    g_afterEtreForm = 1;
}
// The same pair, 5 and 6, that rule 9 leaves behind after "les maisons que". Setting it directly
// lets a row test what follows from a relative word without having one in its text.
void RelativeFeminine() {
    g_relativeGenderNumber = 5;
    g_relativePerson = 6;
}

// A row is read as text plus candidate: after "la ", the candidate "maisons" of category 33 must
// be refused by agreement rule 17. A leading "oui" supplies an earlier word that the fixture
// dictionary does not hold. Many texts are shaped to slip past other rules, so changing a word or
// its fixture category can hand the decision to another number even when the answer stays the
// same.
const RuleCase kRuleCases[] = {
    {'A', 1, "le ", "zut", 11, 1, nullptr, 0, 60000.0f},
    {'A', 2, "le ", "il", 21, 0},
    {'A', 3, "pas de ", "maison", 16, 1},
    {'A', 3, "pas de ", "mange", 7, 0},
    {'A', 4, "grand ", "ce", 21, 1},
    {'A', 5, "si ", "il", 21, 1},
    {'A', 6, "ne ", "pas", 19, 1},
    {'A', 7, "le chat ", "de", 20, 1},
    {'A', 8, "chat le ", "mange", 7, -1},
    {'A', 9, "le chat ", "au", 20, 1},
    {'A', 10, "par ", "chat", 17, 1},
    {'A', 11, "il est vite ", "mangé", 12, -1},
    {'A', 12, "il est ", "vite", 19, 1},
    {'A', 12, "il est ", "grand", 26, -1},
    {'A', 12, "il a ", "de", 20, -1},
    {'A', 12, "il est ", "maison", 16, 0},
    {'A', 13, "vite ", "mangé", 12, 0},
    {'A', 14, "oui pas ", "manger", 11, 1},
    {'A', 15, "beaucoup de ", "maisons", 33, 1},
    {'A', 15, "beaucoup de ", "maison", 16, 0},
    {'A', 16, "j ", "mange", 5, 1},
    {'A', 17, "la ", "maisons", 33, 0},
    {'A', 18, "plusieurs ", "maisons", 33, 1},
    {'A', 18, "plusieurs ", "maison", 16, 0},
    {'A', 19, "le chat ", "une", 1, 0},
    {'A', 20, "de le ", "manger", 11, 1},
    {'A', 21, "il se ", "a", 7, 0},
    {'A', 22, "il a de ", "manger", 11, 0},
    {'A', 22, "il mange de ", "assez", 19, 1},
    {'A', 23, "oui je ", "vite", 19, 0},
    {'A', 24, "oui par ", "manger", 11, 0, AfterPunctuation},
    {'A', 25, "tous ", "les", 4, 1},
    {'A', 26, "tout ", "le", 2, 1},
    {'A', 27, "toute ", "la", 3, 1},
    {'A', 28, "je le ", "mange", 7, -1},
    {'A', 28, "je le ", "vite", 19, 0},
    {'A', 29, "pour le ", "manger", 11, 1},
    {'A', 30, "dans le ", "manger", 11, 0},
    {'A', 31, "oui en ", "chat", 17, 0},
    {'A', 32, "oui et ", "manger", 11, 0, AfterPunctuation},
    {'A', 33, "oui à ", "chat", 17, 0},
    {'A', 34, "le grand ", "vite", 19, 0},
    {'A', 35, "je l ", "vite", 19, 0, nullptr, 28},
    {'A', 36, "oui vite ", "manger", 11, 0},
    {'A', 37, "il mange ", "grand", 26, 0},
    {'A', 38, "oui de ", "du", 20, 0},
    {'A', 38, "oui de ", "manger", 11, 1},
    {'A', 39, "de chat ", "mange", 7, 0},
    {'A', 39, "de nous ", "vite", 19, 0},
    {'A', 40, "vite de ", "grand", 26, 1},
    {'A', 41, "oui du ", "manger", 11, 0},
    {'A', 42, "dans ", "la", 3, 1},
    {'A', 42, "dans ", "manger", 11, 0},
    {'A', 43, "pour ", "manger", 11, 1},
    {'A', 43, "pour ", "chat", 17, 0},
    {'A', 44, "afin de ", "vite", 19, 0},
    {'A', 45, "il mange qui ", "vite", 19, -1, nullptr, 59},
    {'A', 46, "oui en ", "y", 31, 1},
    {'A', 47, "oui ", "manger", 11, 0, AfterEte},
    {'A', 48, "ce ", "soir", 17, 1},
    {'A', 48, "ce ", "manger", 11, 0},
    {'A', 49, "le chat ", "lui", 21, 1},
    {'A', 50, "le chat ", "qui", 21, 1},
    {'A', 50, "le chat ", "arbre", 17, 0},
    {'A', 51, "qui le ", "vite", 19, 0},
    {'A', 52, "oui à ", "de", 20, 1},
    {'A', 53, "il a ", "manger", 11, 0, AfterEte, 12},
    {'A', 54, "oui ", "été", 19, 0},
    {'A', 55, "oui ", "manger", 11, 1, ContextWordEte},
    {'A', 56, "la maison ", "grand", 26, 0},
    {'A', 57, "ne ", "mangez", 9, 1},
    {'A', 57, "ne ", "mangeons", 8, 0},
    {'A', 58, "oui à ", "la", 3, 1},
    {'A', 58, "oui à ", "mange", 7, -1},
    {'A', 59, "il mange ", "vite", 19, -1},
    {'A', 60, "à le ", "vite", 19, 0},
    {'A', 61, "à et ", "mange", 7, -1, nullptr, 74},
    {'A', 62, "à je ", "grand", 26, 0, nullptr, 23},
    {'A', 63, "à a ", "été", 12, 1},
    {'A', 64, "à grand ", "arbre", 17, -1, nullptr, 74},
    {'A', 65, "à en ", "il", 21, 1},
    {'A', 66, "à cela ", "grand", 26, 0},
    {'A', 67, "à mange ", "leur", 1, 1},
    {'A', 68, "à il ", "grand", 26, 0},
    {'A', 69, "à le ", "mange", 7, 0, nullptr, 60},
    {'A', 70, "à l ", "chat", 17, 1, nullptr, 60},
    {'A', 71, "à 2 ", "maisons", 33, 1},
    {'A', 71, "à 2 ", "maison", 16, 0},
    {'A', 72, "à une ", "vite", 19, 0},
    {'A', 73, "à pas ", "plus", 19, 1},
    {'A', 74, "à mange ", "vite", 19, -1},
    {'A', 74, "à plusieurs ", "vite", 19, 0, nullptr, 72},
    {'D', 1, "de ", "des", 20, 0},
    {'D', 1, "de ", "manger", 11, 1},
    {'D', 2, "un ", "maison", 16, 0},
    {'D', 2, "un ", "arbre", 17, 1},
    {'D', 2, "la ", "chat", 17, 0},
    {'D', 2, "la ", "maison", 16, 1},
    {'D', 2, "l ", "maisons", 33, 0},
    {'D', 2, "l ", "arbre", 17, 1},
    {'D', 2, "les ", "grand", 26, 0},
    {'D', 2, "les ", "arbres", 34, 1},
    {'D', 2, "oui ", "maisons", 33, 1},
    {'R', 1, "les maisons ", "grandes", 29, 1},
    {'R', 2, "chat lui ", "mange", 7, 1},
    {'R', 3, "il mange ", "arbre", 17, 0},
    {'R', 4, "mangé ", "mange", 7, 1},
    {'R', 5, "certains des ", "arbres", 34, 0},
    {'R', 6, "le chat ", "sien", 1, 0},
    {'R', 7, "le ", "arbre", 17, 1},
    {'R', 8, "il ne mange pas ", "vite", 19, 1, ContextAdjective},
    {'R', 9, "les maisons que ", "mangent", 10, 1},
    {'R', 10, "le ", "arbre", 17, 1, RelativeFeminine},
    {'R', 11, "le ", "arbre", 17, 1, AfterEte},
    {'R', 12, "elles sont ", "parties", 15, 1},
    {'R', 13, "elles sont ", "parties", 15, 1},
    {'R', 13, "elles sont ", "partis", 14, 0},
    {'R', 14, "elles sont ", "vite", 19, 1},
    {'R', 15, "il a vite ", "mangé", 12, 1, ContextWordEtre},
    {'R', 15, "il a vite ", "mangée", 13, 0, ContextWordEtre},
    {'R', 16, "elles sont ", "partie", 13, 0},
    {'R', 17, "beaucoup ", "de", 20, 1},
    {'R', 18, "chat et ", "arbre", 17, 1},
    {'R', 18, "chat et ", "grand", 26, 0},
    {'R', 19, "oui j ", "mange", 5, 1},
    {'R', 19, "oui j ", "mangeons", 8, 0},
    {'R', 20, "c' ", "est", 7, 1},
    {'R', 20, "c' ", "arbre", 17, 0},
    {'R', 21, "parce ", "arbre", 17, 0},
    {'R', 22, "oui à ", "manger", 11, 1},
    {'R', 22, "oui à ", "aux", 20, 0},
    {'R', 23, "oui au ", "arbre", 17, 1},
    {'R', 24, "il mange ", "au", 20, 1},
    {'R', 25, "oui aux ", "arbres", 34, 1},
    {'R', 26, "très ", "grand", 26, 0},
    {'R', 27, "un ", "arbre", 17, 1},
    {'R', 27, "un ", "maison", 16, 0},
    {'R', 28, "une ", "maison", 16, 1},
    {'R', 28, "une ", "chat", 17, 0},
    {'R', 29, "oui de ", "arbre", 17, 1},
    {'R', 30, "votre ", "maison", 16, 1},
    {'R', 31, "mon ", "arbre", 17, 1},
    {'R', 31, "mon ", "maison", 16, 0},
    {'R', 32, "le chat ", "des", 4, 1},
    {'R', 33, "ce ", "soir", 17, 1},
    {'R', 33, "ce ", "maison", 16, 0},
    {'R', 34, "leur ", "maison", 16, 1},
    {'R', 34, "leur ", "arbres", 34, 0},
    {'R', 35, "le ", "arbre", 17, 1},
    {'R', 35, "le ", "maison", 16, 0},
    {'R', 36, "la ", "maison", 16, 1},
    {'R', 36, "la ", "arbre", 17, 0},
    {'R', 37, "oui l ", "arbre", 17, 1},
    {'R', 38, "cette ", "maison", 16, 1},
    {'R', 39, "chaque ", "arbre", 17, 1},
    {'R', 40, "les ", "arbres", 34, 1},
    {'R', 41, "toutes ", "arbres", 34, 1},
    {'R', 42, "oui l ", "grand", 26, 1},
    {'R', 43, "les ", "manger", 11, 1},
    {'R', 44, "mangé le ", "manger", 11, 1, AfterEtreForm},
    {'R', 45, "mangé ", "grand", 26, 0},
    {'R', 46, "oui avoir ", "manger", 11, 0},
    {'R', 46, "oui manger ", "mangé", 12, 0},
    {'R', 47, "oui pouvoir ", "manger", 11, 1},
    {'R', 48, "de les ", "manger", 11, 1},
    {'R', 49, "le chat le ", "mange", 7, 1},
    {'R', 50, "de grand ", "arbre", 17, 1},
    {'R', 51, "oui de ", "maison", 16, 1},
    {'R', 52, "en le ", "y", 31, 1},
    {'R', 53, "de le ", "manger", 11, 1},
    {'R', 54, "oui y ", "arbre", 17, 0},
    {'R', 55, "oui par ", "de", 20, 1},
    {'R', 56, "de la ", "maison", 16, 1},
    {'R', 57, "oui du ", "arbre", 17, 1},
    {'R', 57, "oui du ", "maison", 16, 0},
    {'R', 58, "oui de ", "manger", 11, 1},
    {'R', 59, "chat de ", "manger", 11, 1},
    {'R', 60, "manger le ", "mange", 7, 0},
    {'R', 61, "grand ", "arbre", 17, 1},
    {'R', 61, "grand ", "maison", 16, 0},
    {'R', 62, "oui à ", "manger", 11, 1},
    {'R', 63, "la maison ", "grande", 25, 1},
    {'R', 63, "la maison ", "grand", 26, 0},
    {'R', 64, "que le ", "mange", 7, 1},
    {'R', 65, "grand ", "de", 20, 1},
    {'R', 65, "grand ", "petit", 26, 0},
    {'R', 66, "oui de ", "plus", 19, 1},
    {'R', 67, "le chat ", "petit", 26, 1},
    {'R', 67, "le chat ", "grande", 25, 0},
    {'R', 68, "il mange le ", "manger", 11, 1},
    {'R', 69, "mangé ", "les", 4, 1},
    {'R', 70, "aucun ", "arbre", 17, 1},
    {'R', 71, "aucuns ", "maisons", 33, 1},
    {'R', 72, "aucune ", "maison", 16, 1},
    {'R', 73, "aucunes ", "arbres", 34, 1},
    {'R', 74, "oui ne ", "arbre", 17, 0},
    {'R', 75, "oui pas ", "manger", 11, 1},
    {'R', 76, "il a ", "faim", 16, 1},
    {'R', 76, "il a ", "grand", 26, 0},
    {'R', 77, "oui se ", "manger", 11, 1},
    {'R', 78, "se le ", "mange", 7, 1},
    {'R', 79, "il mange le ", "arbre", 17, 1},
    {'R', 80, "toutes les ", "arbres", 34, 1},
    {'R', 81, "tous les ", "maisons", 33, 1},
    {'R', 82, "oui en ", "arbre", 17, 1},
    {'R', 83, "oui pour ", "aux", 20, 0},
    {'R', 84, "pour la ", "manger", 11, 1},
    {'R', 85, "oui pour ", "manger", 11, 1},
    {'R', 86, "il a ", "grand", 26, 0},
    {'R', 87, "il mange ", "mangent", 10, 0},
    {'R', 88, "mange le ", "mangent", 10, 0},
    {'R', 89, "oui ", "y", 31, 0},
    {'R', 89, "en le ", "y", 31, 1},
    {'R', 90, "oui ayant ", "mangé", 12, 1},
    {'R', 91, "il le ", "mange", 7, 1},
    {'R', 91, "il le ", "mangent", 10, 0},
    {'R', 92, "oui certains ", "des", 4, 1},
    {'R', 93, "le chat le ", "mange", 7, 1},
    {'R', 94, "oui qui ", "mange", 7, 1},
    {'R', 95, "oui en ", "manger", 11, 1},
    {'R', 96, "grand ", "aux", 20, 1},
    {'R', 97, "oui nous ", "vous", 21, 1},
    {'R', 98, "que ", "vite", 19, 1},
    {'R', 99, "oui s ", "en", 20, 1},
    {'R', 100, "oui je ", "t'en", 21, 1},
    {'R', 101, "mangé ", "mangent", 10, 1, RelativeFeminine},
    {'R', 102, "oui je ", "s'en", 21, 0},
    {'R', 103, "il est ", "manger", 11, 0},
    {'R', 104, "j ", "mangeons", 8, 1},
    {'R', 105, "oui. m ", "arbre", 17, 0},
    {'R', 106, "pas le ", "manger", 11, 1},
    {'R', 106, "pas le ", "arbre", 17, 0},
    {'R', 107, "grand ", "petit", 26, 0},
    {'R', 108, "il est ", "été", 12, 0},
    {'R', 109, "oui avoir ", "mangée", 13, 0},
    {'R', 110, "il mange de ", "arbre", 17, 0},
    {'R', 111, "lui a ", "mange", 7, 0},
    {'R', 112, "lui est ", "arbre", 17, 0},
    {'R', 113, "", "mangent", 10, 0},
    {'R', 113, "", "des", 4, 1},
    {'R', 113, "oui 2 ", "arbre", 17, 0},
};

// The rules' answer for one case, with the rules that held, after the context was brought up to date at every
// word of the text, as while typing.
struct RuleAnswer {
    int answer = 0;
    // Filled by the rules themselves through the global pointer g_ruleTrace while the judged
    // function runs, with one bit per rule number.
    RuleTrace trace;
};

// Judges one candidate as the list would, but without building a list. It puts the dictionary back
// before returning and leaves the context globals as the rules wrote them, which the agreement
// state test relies on.
RuleAnswer JudgeRuleCase(const RuleCase& c) {
    ResetPredictionContext();
    ResetAgreementState();
    const std::string candidate = W(c.candidate);
    const int bucket = WordBucket(candidate);
    // The candidate as its own entry at the end of its bucket.
    const DictionaryTable saved = g_mainDictionary;
    // The copy of the dictionary is taken before this line, so that the entry can be removed
    // again. The word may already be in the bucket with another category; the new entry is judged
    // by its position, not by its spelling.
    g_mainDictionary.Append(bucket, {candidate, c.frequency == 0.0f ? 1.0f : c.frequency, c.category, 0});
    const int position = g_mainDictionary.Count(bucket) - 1;
    const std::string text = W(c.text);
    // Runs a scan at each space and once more at the end, because agreement builds up from word to
    // word. For "la maison " the scans see "la x", then "la maison x", then "la maison " with the
    // candidate's first letter. A space at index 0 is passed over, and an empty text gets the
    // final scan alone.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || (text[i] == ' ' && i > 0)) {
            g_keyboardTypedText = text.substr(0, i) + (i == text.size() ? candidate.substr(0, 1) : " x");
            UpdatePredictionContext();
        }
    // The start-of-text reset of the list.
    if ((g_contextNoPreviousWord == 1 || g_contextAtTextStart == 1) && g_contextWord != "j" && g_contextWord != "l") {
        g_contextWord.clear();
        g_contextWordBefore.clear();
        // The categories become 0 and not the -1 that the scan gives after a full stop, so rules
        // that compare categories see a different value in the two situations.
        g_contextCategory = g_contextCategoryBefore = 0;
        g_contextAtTextStart = 1;
    }
    // The setup runs after the scans and the start reset, since either could overwrite what it
    // sets, and before the context classes are computed, since those have to reflect it.
    if (c.setup) c.setup();
    // The classes are worked out once from the finished context and handed to both A and R. The
    // determiner filter takes no classes and is given only the entry's place.
    const ContextClasses context = ComputeContextClasses();
    RuleAnswer out;
    // The pointer leads to a local object, so it is set just around the calls and cleared before
    // the function returns. Left in place, it would make later list tests write into memory that
    // no longer exists.
    g_ruleTrace = &out.trace;
    if (c.function == 'A') out.answer = AgreementFilter(bucket, position, context);
    if (c.function == 'D') out.answer = DeterminerAgreementFilter(bucket, position);
    if (c.function == 'R') out.answer = ContextRulesVerdict(bucket, position, context);
    g_ruleTrace = nullptr;
    // Putting the copy back drops the appended candidate. Otherwise entries would pile up from row
    // to row and the same word would stand in its bucket several times with different categories.
    g_mainDictionary = saved;
    return out;
}

// The rule of the agreement filter that decided: the last whose condition held.
int DecidingRule(const RuleTrace& trace) {
    // Searches downwards, so the highest number that held wins. A result of 0 means that no rule
    // held, and it can never match a row, because a row expects its own rule or a nonzero
    // decidedBy.
    for (int n = 74; n >= 1; --n)
        if (trace.agreement.test(static_cast<std::size_t>(n))) return n;
    return 0;
}

// Checks differ by function. An agreement row must be decided by the expected rule, a context row
// only needs its rule among those that held, and a determiner row is judged by its answer alone.
TEST_F(Prediction, FilterAndContextRulesTable) {
    // Rules are numbered from 1, so bit 0 stays unused and the sizes are 74 + 1 and 113 + 1. A new
    // rule needs its row here, a larger set and a higher bound in the loops below, and for the
    // agreement filter in DecidingRule too.
    std::bitset<75> agreementRows;
    std::bitset<114> contextRows;
    for (const RuleCase& c : kRuleCases) {
        const RuleAnswer a = JudgeRuleCase(c);
        const std::string name = std::string(c.function == 'A'   ? "agreement filter rule "
                                             : c.function == 'D' ? "determiner filter step "
                                                                 : "context rule ") +
                                 std::to_string(c.rule) + " [" + c.text + c.candidate + "]";
        EXPECT_EQ(a.answer, c.expected) << name;
        if (c.function == 'A') {
            agreementRows.set(static_cast<std::size_t>(c.rule));
            // A right answer from the wrong rule fails here. That matters because the answers have
            // only three values, so a neighbouring rule can easily give the expected one by
            // chance.
            EXPECT_EQ(DecidingRule(a.trace), c.decidedBy != 0 ? c.decidedBy : c.rule) << name;
        }
        if (c.function == 'R') {
            contextRows.set(static_cast<std::size_t>(c.rule));
            EXPECT_TRUE(a.trace.context.test(static_cast<std::size_t>(c.rule))) << name << ": the rule did not hold";
        }
    }
    // Every rule has its row.
    for (int n = 1; n <= 74; ++n)
        EXPECT_TRUE(agreementRows.test(static_cast<std::size_t>(n))) << "no row for agreement filter rule " << n;
    for (int n = 1; n <= 113; ++n)
        EXPECT_TRUE(contextRows.test(static_cast<std::size_t>(n))) << "no row for context rule " << n;
}

// What the rules write for the next candidates and lists.
TEST_F(Prediction, ContextRulesKeepTheirAgreementState) {
    // A relative word after a feminine plural noun: the gender and person its verb takes.
    JudgeRuleCase({'R', 9, "les maisons que ", "mangent", 10, 1});
    // The answers of these calls are ignored; what counts is what the rules wrote. Each call
    // resets context and agreement first, so the values read here come from the call just above.
    EXPECT_EQ(g_relativeGenderNumber, 5);
    EXPECT_EQ(g_relativePerson, 6);
    // After "de" the context category is 20 for the rest of the list.
    JudgeRuleCase({'R', 58, "oui de ", "manger", 11, 1});
    EXPECT_EQ(g_contextCategory, 20);
    // A plural determiner before a feminine plural noun narrows the plural to the feminine.
    JudgeRuleCase({'R', 1, "les maisons ", "grandes", 29, 1});
    // A determiner "les" alone leaves the gender open. The saved value 5 is the one that
    // RelativeFeminine also uses for the feminine plural.
    EXPECT_EQ(SavedGenderNumber(), 5);
    // A nominal context ends the agreement carried over "été".
    JudgeRuleCase({'R', 11, "le ", "arbre", 17, 1, AfterEte});
    // The setup had put this flag at 1 after the scan, so a 0 can only have been written while the
    // candidate was judged.
    EXPECT_EQ(g_contextIsEte, 0);
    // "qui" keeps the person expected before it.
    JudgeRuleCase({'A', 45, "il mange qui ", "vite", 19, -1});
    // The two globals are compared with each other and not with a number, so the check holds
    // whichever person the scan of "il mange" gives.
    EXPECT_EQ(g_personBeforeQui, g_expectedPerson);
}

// The distance counts edits, but some accent differences are free: "ecole" and "école" are 0
// apart. This is what lets a word typed without its accents find the right spelling.
TEST(SpellingDistance, AccentsCapitalsAndLength) {
    EXPECT_EQ(WordDistance("e", W("é")), 0);
    // Accent and case differ at once here, and together they cost a full substitution, whereas the
    // accent alone was free.
    EXPECT_EQ(WordDistance(W("é"), "E"), 1);
    EXPECT_EQ(WordDistance("chat", "chats"), 1);
    EXPECT_EQ(WordDistance("ecole", W("école")), 0);
    EXPECT_EQ(WordDistance("", "abc"), 3);
    // Not each accent is free: o against the letter 0xF6 costs 1, while 0xE7 against c costs
    // nothing.
    EXPECT_EQ(LetterSubstitutionCost('o', '\xF6'), 1);
    EXPECT_EQ(LetterSubstitutionCost('\xE7', 'c'), 0);
    // A first word longer than the usual row is measured, not overrun.
    const std::string longWord(255, 'a');
    // Both words hold only the letter a, so the distance is the difference in length: 255 - 250 =
    // 5 deletions.
    EXPECT_EQ(WordDistance(longWord, std::string(250, 'a')), 5);
    // The true distance 5 is over the bound 3, so the answer is 3 + 1 = 4. Such an answer says
    // only that the bound was passed and must not be taken for a distance.
    EXPECT_EQ(WordDistanceUpTo(longWord, std::string(250, 'a'), 3), 4);
}

// The distance measured up to a bound is the distance while it is within the bound, and one more than the bound
// beyond: over words of letters with and without accents, of lengths 0 to 9, for bounds 0 to 4.
TEST(SpellingDistance, UpToABoundItIsTheDistanceOrOneOverTheBound) {
    const std::string letters = W("eéèacçoôsx");
    // The fixed seed makes each run use the same pairs, so a failure can be repeated.
    std::mt19937 random(5);
    auto word = [&] {
        // The remainder of a division by 10 gives lengths 0 to 9, so empty words are compared as
        // well.
        std::string w(random() % 10, ' ');
        for (char& c : w)
            c = letters[random() % letters.size()];
        return w;
    };
    // Each of the 3000 pairs is measured once in full and then against five bounds. With a full
    // distance of 4, bound 2 must give 3 and bound 4 must give 4.
    for (int n = 0; n < 3000; ++n) {
        const std::string a = word(), b = word();
        const int whole = WordDistance(a, b);
        for (int bound = 0; bound <= 4; ++bound)
            ASSERT_EQ(WordDistanceUpTo(a, b, bound), std::min(whole, bound + 1)) << a << " / " << b << " " << bound;
    }
    // With a bound of 0 the function becomes a test for equality that still forgives the free
    // accents: 0 for "ecole" and "école", 1 for anything further apart.
    EXPECT_EQ(WordDistanceUpTo("ecole", W("école"), 0), 0);
    EXPECT_EQ(WordDistanceUpTo("chat", "chats", 0), 1);
    EXPECT_EQ(WordDistanceUpTo("", "", 0), 0);
}

// The real dictionaries of the build.
class RealDictionaries : public ::testing::Test {
protected:
    // The files are read once for the whole suite and stay loaded between its tests. Whether the
    // main one opened is kept, so that each test can report a missing file instead of failing on
    // odd results.
    static void SetUpTestSuite() {
        ResetAll();
        s_loaded = LoadMainDictionaryFile(kBin + "dic.lib", kBin + "no-user-words.dic", g_mainDictionary).opened;
        LoadSpellingDictionaryFiles(kBin + "dcp.lib", kBin + "no-user-words.dic");
    }
    static void TearDownTestSuite() { ResetAll(); }
    // Resets context, agreement and list but not the tables: calling ResetAll here would empty the
    // dictionaries that the suite has loaded. A failed assertion in SetUp keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(s_loaded) << "dic.lib is missing: the lexicon step did not run";
        ResetPredictionContext();
        ResetAgreementState();
        ResetPredictionList();
    }
    static inline bool s_loaded = false;
};

// The suggestions follow the capitals of the typed word for the first hit, also when its first
// letter gains an accent: "Ecol" gives "École". Both searches must agree on the first suggestion
// and keep to at most 20.
TEST_F(RealDictionaries, SoundAlikesKeepTheCapitals) {
    struct Case {
        const char* typed;
        const char* first;
    };
    const Case cases[] = {{"fote", "faute"},         {"Fote", "Faute"},  {"FOTE", "FAUTE"},
                          {"farmacie", "pharmacie"}, {"ecole", "école"}, {"Ecol", "École"}};
    for (const Case& c : cases) {
        for (SuggestionSearch search : {SuggestionSearch::ContextMenu, SuggestionSearch::SpellingWindow}) {
            const std::vector<std::string> s = SpellingSuggestions(W(c.typed), search);
            ASSERT_FALSE(s.empty()) << c.typed;
            EXPECT_EQ(s[0], W(c.first)) << c.typed;
            EXPECT_LE(s.size(), 20u);
        }
    }
    // This global keeps the word of the latest search in lower case. It depends on "Ecol" being
    // the last row above, so a row added after it changes the expected value.
    EXPECT_EQ(g_spellingWord, "ecol");
    // The second character decides the full capitals.
    const std::vector<std::string> mixed = SpellingSuggestions("eCOL", SuggestionSearch::ContextMenu);
    ASSERT_FALSE(mixed.empty());
    // A text that equals its own upper-case form is all capitals, whichever word came first. The
    // comparison needs the 1252 mapping, because the suggestion may contain accented letters.
    EXPECT_EQ(mixed[0], platform::ToUpper1252(mixed[0]));
    // The context menu's table is appended to and bounded.
    g_suggestionCount = 95;
    FindContextSuggestions("fote");
    EXPECT_EQ(g_suggestionCount, kSuggestionTableSize);
}

// A whole pass with real words: the suggestions continue the typed letters, the two row texts are
// built from the same first suggestion, and the verb agrees with its subject.
TEST_F(RealDictionaries, ListForATypedSentence) {
    const TypedText typed = SplitTypedText("le petit ch");
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    const PredictionRows rows = FillPredictionList(LetterIndex('c'), typed.word);
    ASSERT_FALSE(rows.first.empty());
    for (const std::string& s : g_predictionSuggestions)
        if (!s.empty()) {
            EXPECT_EQ(s.substr(0, 2), "ch") << s;
        }
    // A window row is indented by two spaces and padded with 50 more, while the caret row carries
    // the key name instead. Code that reads a word back from a row has to strip these.
    EXPECT_EQ(rows.windowRows[0], "  " + rows.first + std::string(50, ' '));
    EXPECT_EQ(rows.caretRows[0], "F1   " + rows.first);
    // A verb after its subject agrees in person.
    for (const char* text : {"les enfants mang", "je mang"}) {
        const TypedText t = SplitTypedText(text);
        g_keyboardTypedText = t.context;
        UpdatePredictionContext();
        // Both texts end in "mang", so only the context can separate the answers: "je" calls for
        // "mange", the plural "les enfants" for "mangent".
        const std::string first = FillPredictionList(LetterIndex('m'), t.word).first;
        EXPECT_EQ(first, std::string(text).substr(0, 2) == "je" ? "mange" : "mangent") << text;
    }
}

// Tries a 255-letter word, punctuation alone, blanks alone, long words in the context, and three
// 0x92 bytes, the curly apostrophe of Windows-1252. For most of these the test asks only that the
// calls return.
TEST_F(RealDictionaries, BadInputGivesAnEmptyListNotACrash) {
    const std::string longWord(255, 'b');
    const std::string punctuation = ".,;!?:";
    for (const std::string& text :
         {longWord, punctuation, std::string("  "), longWord + " " + longWord + " b", std::string("\x92\x92\x92")}) {
        const TypedText t = SplitTypedText(text);
        g_keyboardTypedText = t.context;
        UpdatePredictionContext();
        // Punctuation and blanks may leave no word at all, so the index is again guarded with -1.
        const PredictionRows rows = FillPredictionList(t.word.empty() ? -1 : LetterIndex(t.word[0]), t.word);
        if (text == longWord) {
            EXPECT_TRUE(rows.first.empty());
        }
        SpellingSuggestions(t.word, SuggestionSearch::ContextMenu);
        // The window search receives the whole text, blanks and punctuation included, while the
        // menu search above it receives only the split word.
        SpellingSuggestions(text, SuggestionSearch::SpellingWindow);
    }
    EXPECT_TRUE(SpellingSuggestions("", SuggestionSearch::ContextMenu).empty());
    // Unlike the empty word, punctuation is not required to give nothing; only the limit of 20 is
    // checked.
    EXPECT_TRUE(SpellingSuggestions(".,;", SuggestionSearch::ContextMenu).size() <= 20u);
}

// Uses no fixture, so it resets the globals itself at both ends. The temporary folder has to live
// as long as the loads that read from it.
TEST(MissingDictionaries, EmptyListAndNoSuggestions) {
    ResetAll();
    TempFolder folder;
    // The length 10 is given because the text contains zero bytes, at the first of which a plain C
    // string would end: four bytes with numbers, then the six letters of "maison".
    const std::string truncated = folder.Write("dic.lib", std::string("\x01\x00\x00\x00maison", 10));
    DictionaryTable table;
    LoadMainDictionaryFile(folder.File("missing.lib"), folder.File("none.dic"), g_mainDictionary);
    // The second load goes into the same table as the first, so neither an absent file nor a cut
    // one may leave an entry that the list below would find.
    LoadMainDictionaryFile(truncated, folder.File("none.dic"), g_mainDictionary);
    g_keyboardTypedText = "le ma";
    UpdatePredictionContext();
    EXPECT_EQ(FillPredictionList(LetterIndex('m'), "ma").first, "");
    // This file is written into the folder just before it is loaded. It opens and has content, so
    // the empty result below does not come from a missing file.
    folder.Write("dcp.lib", "fo\n");
    LoadSpellingDictionaryFiles(folder.File("dcp.lib"), folder.File("none.dic"));
    EXPECT_TRUE(SpellingSuggestions("fote", SuggestionSearch::ContextMenu).empty());
    ResetAll();
}

} // namespace

// Tag building and tag reading are inverse: the number is padded to four digits, 7 becoming
// "0007", and the file name is read back with or without the spaces around the tag. A name with no
// digits, another extension or a path in it gives no value at all.
TEST(VoiceNotesAndLinks, TagsFilesAndTargets) {
    EXPECT_EQ(VoiceNoteTag(7), "  E<0007.wav>  ");
    EXPECT_EQ(VoiceNoteTag(1234), "  E<1234.wav>  ");
    EXPECT_EQ(VoiceNoteFileOfTag("E<0007.wav>"), std::optional<std::string>("0007.wav"));
    EXPECT_EQ(VoiceNoteFileOfTag("  E<0007.wav>  "), std::optional<std::string>("0007.wav"));
    // The document's text can never name another file.
    for (const char* hostile :
         {"E<..\\x.wav>", "E<../../etc/passwd>", "E<0007.wav/../../x.wav>", "E<.wav>", "E<7.exe>"})
        EXPECT_FALSE(VoiceNoteFileOfTag(hostile).has_value()) << hostile;

    EXPECT_EQ(LinkTargetOfText("$$le site<http://www.exemple.fr>"), "http://www.exemple.fr");
    EXPECT_EQ(LinkTargetOfText("  https://ici.fr"), "https://ici.fr");
    EXPECT_EQ(LinkTargetOfText("www.la.fr"), "https://www.la.fr");
    // Accepts http, https and mailto addresses. The refused ones below are other schemes, plain
    // paths, an option-like word, and a scheme with nothing after it.
    for (const char* good : {"https://ici.fr/page?a=1", "http://exemple.fr", "mailto:eleve@ecole.fr"})
        EXPECT_TRUE(IsOpenableLinkTarget(good)) << good;
    for (const char* bad : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "--help", "https://",
                            "ftp://ici.fr", "smb://serveur/partage", ""})
        EXPECT_FALSE(IsOpenableLinkTarget(bad)) << bad;
}

TEST(WordLookups, AddressesCarryTheWordEncoded) {
    // The word is held in a single-byte encoding, but the address needs UTF-8: é is the one byte
    // E9 in Windows-1252 and becomes the two bytes C3 A9, each written with a percent sign.
    EXPECT_EQ(LookupAddress(LookupKind::Encyclopedia, W("école")), "https://fr.vikidia.org/wiki/%C3%A9cole");
    // An unescaped & would end the search text and start another parameter, and a raw space would
    // break the address, so both are encoded along with the equals sign.
    EXPECT_EQ(LookupAddress(LookupKind::WebSearch, "a&b=c d"), "https://www.google.com/search?q=a%26b%3Dc%20d");
    EXPECT_EQ(LookupAddress(LookupKind::ImageSearch, "chat"), "https://www.google.com/search?q=chat&tbm=isch");
    // The slash becomes %2F, which keeps the word within one path segment; dots need no encoding
    // and stay.
    EXPECT_EQ(LookupAddress(LookupKind::Synonyms, "../x"), "https://www.cnrtl.fr/synonymie/..%2Fx");
    // An empty word gives an empty address rather than the bare page of the service, so a caller
    // can test for it.
    EXPECT_EQ(LookupAddress(LookupKind::Definition, ""), "");
}

// The stem is recognised in capitalised, accented and inflected forms, such as the plural
// "Rhumes". The two counterexamples resemble the matches in spelling but do not belong to either
// set.
TEST(TextHelpers, SilentHAndSilentEStems) {
    for (const char* word : {"Théâtral", "bonheur", "Rhumes"})
        EXPECT_TRUE(HasMuteHStem(W(word))) << word;
    EXPECT_FALSE(HasMuteHStem("hache"));
    for (const char* word : {"Remerciements", "soieries"})
        EXPECT_TRUE(HasMuteEStem(W(word))) << word;
    EXPECT_FALSE(HasMuteEStem("ciment"));
}

// Characters with a listed name give that name, in either case; others, like "b", come back
// unchanged. Some names end with a full stop and some do not, so callers must not count on one.
TEST(TextHelpers, SpelledLetterNames) {
    EXPECT_EQ(SpelledLetterName(","), "virgule");
    EXPECT_EQ(SpelledLetterName("V"), W("vé."));
    EXPECT_EQ(SpelledLetterName("b"), "b");
    EXPECT_EQ(SpelledLetterName(W("é")), "e-accent-aigu.");
    EXPECT_EQ(SpelledLetterName(W("É")), "e-accent-aigu.") << "without regard to case";
    EXPECT_EQ(SpelledLetterName("x"), "ixe");
    EXPECT_EQ(SpelledLetterName("\""), "guillemet");
    // The byte 0x80 is the euro sign in Windows-1252, which shows that the lookup works on single
    // bytes of that encoding.
    EXPECT_EQ(SpelledLetterName("\x80"), "euro");
    EXPECT_EQ(SpelledLetterName(""), "");
}
