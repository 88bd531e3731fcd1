// The spelling check over a plain text: which words it marks, its range, STOP, and the step-by-step check.
#include "language_fixture.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/spell_check.h"
#include "morello2/prediction/dictionary_tables.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

class SpellCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
        for (const std::string& w : Words{"le", "chat", "mange", "la", "souris", "il", "fait", "beau", W("été")})
            g_mainDictionary.Append(WordBucket(w), {w, 1.0f, 17, 0});
        g_spellingWords = {W("peut-être"), "maison"};
    }
    void TearDown() override {
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
    }
};

// Presses STOP at the given pump, or switches the check off.
class StoppingView : public PlainSpellCheckView {
public:
    StoppingView(std::string text, int stopAt, bool switchOff)
        : PlainSpellCheckView(std::move(text)), m_stopAt(stopAt), m_switchOff(switchOff) {}
    bool PumpAndTakeCancel() override { return !m_switchOff && ++m_pumps == m_stopAt; }
    bool SpellCheckSwitchedOn() override { return !m_switchOff || ++m_pumps < m_stopAt; }
    void BeginTreatment(const std::string& status) override { statuses.push_back(status); }
    void EndTreatment() override { ended = true; }
    void SetProgress(int value) override { progress.push_back(value); }

    Words statuses;
    std::vector<int> progress;
    bool ended = false;

private:
    int m_stopAt;
    bool m_switchOff;
    int m_pumps = 0;
};

TEST_F(SpellCheck, KnownWords) {
    const std::pair<const char*, bool> cases[] = {
        {"chat", true},
        {"CHAT", true},
        {"Été", true},
        {"ÉTÉ", true},
        {"maison", true},
        {"Maison", true},
        {"peut-être", true},
        {"mnage", false},
        {"chats", false},
        {"", false},
        // Numbers are never marked: figures, a date span, an ordinal; letters after the figures that make no
        // ordinal are still checked.
        {"12", true},
        {"2025", true},
        {"1914-1918", true},
        {"2e", true},
        {"1er", true},
        {"3ème", true},
        {"XXe", false},
        {"12abc", false},
        {"-", false},
    };
    for (const auto& [word, known] : cases)
        EXPECT_EQ(IsKnownWord(W(word)), known) << word;
    std::string word;
    EXPECT_TRUE(IsKnownWordInRange("le chat", word, 3, 3)); // an empty range is known
    EXPECT_FALSE(IsKnownWordInRange("le CHIEN", word, 3, 8));
    EXPECT_EQ(word, "CHIEN"); // as it stands in the text
    g_ignoredWords.push_back("chien");
    EXPECT_TRUE(IsKnownWord("Chien"));
}

// The spelling list is looked up through an index: words added after a look-up are known at once (also when the
// list moves to a larger storage), and a list emptied and filled again knows only its new words.
TEST_F(SpellCheck, TheSpellingListIsFollowedThroughItsChanges) {
    EXPECT_TRUE(IsKnownWord("maison"));
    EXPECT_FALSE(IsKnownWord("girafe"));
    g_spellingWords.push_back("girafe"); // a word the pupil added
    EXPECT_TRUE(IsKnownWord("Girafe"));
    for (int i = 0; i < 5000; ++i)
        g_spellingWords.push_back("mot" + std::to_string(i));
    EXPECT_TRUE(IsKnownWord("mot4999"));
    EXPECT_TRUE(IsKnownWord("girafe"));
    EXPECT_TRUE(IsKnownWord("maison"));
    ResetDictionaryTables();
    EXPECT_FALSE(IsKnownWord("maison"));
    g_spellingWords = {"zebre", "lion"};
    EXPECT_TRUE(IsKnownWord("lion"));
    EXPECT_FALSE(IsKnownWord("girafe"));
    EXPECT_FALSE(IsKnownWord("mot1"));
}

TEST_F(SpellCheck, WordScanner) {
    const std::string text = W("l'été, 2 peut-être? ¿bof «x»");
    Words words;
    int from = 0;
    while (const std::optional<TextRange> r = NextWordRange(text, from, static_cast<int>(text.size()))) {
        words.push_back(U(text.substr(r->start, r->end - r->start)));
        from = r->end;
    }
    EXPECT_EQ(words, (Words{"l", "été", "2", "peut-être", "bof", "x"}));
    EXPECT_FALSE(NextWordRange(text, 0, 0));
    EXPECT_FALSE(NextWordRange("", 0, 10));
}

TEST_F(SpellCheck, PassMarksUnknownWordsAndLeavesKnownOnes) {
    PlainSpellCheckView view(W("Le chat mnage la sourris? Il fait beau en 2024, peut-être."));
    SpellCheckState state;
    CheckSpelling(view, state);
    EXPECT_EQ(view.MarkedWords(), (Words{"mnage", "sourris", "en"})); // a number is never marked
    EXPECT_EQ(view.suggestedFor, Words{"mnage"});                     // suggestions for the first unknown word only
    EXPECT_EQ(state.spellMarksShown, 1);
    EXPECT_EQ(state.spellCheckRunning, 0);
}

TEST_F(SpellCheck, PassRunsFromTheStartToTheEndOfTheSelection) {
    const std::string text = "zorg chat blip chat plouf";
    PlainSpellCheckView view(text);
    view.SetSelection(10, 14); // "blip"
    SpellCheckState state;
    CheckSpelling(view, state);
    EXPECT_EQ(view.MarkedWords(), (Words{"zorg", "blip"}));
}

TEST_F(SpellCheck, StopLeavesTheMarksAlreadySet) {
    StoppingView view("zorg blip plouf", 3, false);
    SpellCheckState state;
    CheckSpelling(view, state);
    EXPECT_EQ(view.MarkedWords(), (Words{"zorg", "blip"}));
    EXPECT_EQ(state.spellCheckRunning, 0);
    EXPECT_TRUE(view.ended);
    EXPECT_EQ(view.progress.back(), 101);
    EXPECT_EQ(view.statuses, Words{W("Vérification orthographique en cours...")});

    StoppingView off("zorg blip plouf", 2, true);
    CheckSpelling(off, state);
    EXPECT_EQ(off.MarkedWords(), Words{"zorg"});

    PlainSpellCheckView empty("");
    CheckSpelling(empty, state);
    EXPECT_TRUE(empty.marks.empty());
}

TEST_F(SpellCheck, StepByStep) {
    PlainSpellCheckView view("le zorg mange la blip");
    SpellCheckState state;
    FindFirstMisspelling(view, state);
    EXPECT_EQ(g_pendingMisspelling, "zorg");
    EXPECT_EQ(g_misspellingStart, 3);
    EXPECT_EQ(g_misspellingEnd, 7);
    EXPECT_EQ(state.spellCheckPos, 7);
    EXPECT_TRUE(view.spellingWindowShown);
    EXPECT_EQ(view.Selection().start, 3);
    EXPECT_EQ(view.Selection().end, 7);
    // "Ignorer": the word is ignored from now on, and the check goes on past the selected word.
    FindNextMisspelling(view, state, 1);
    EXPECT_EQ(g_ignoredWords, Words{"zorg"});
    EXPECT_EQ(g_pendingMisspelling, "blip");
    EXPECT_EQ(view.MarkedWords(), (Words{"zorg", "blip"}));
    FindNextMisspelling(view, state, 0);
    EXPECT_EQ(view.messages, Words{W("La verification orthographique est terminée")});
    EXPECT_FALSE(view.spellingWindowShown);
    EXPECT_EQ(view.Selection().start, 21); // no word left to scan: the caret where the check stood
    EXPECT_EQ(view.Selection().end, 21);

    // The ignored word is known to every later check, in any case.
    PlainSpellCheckView again("ZORG");
    CheckSpelling(again, state);
    EXPECT_TRUE(again.marks.empty());
}

TEST_F(SpellCheck, StepByStepWithoutUnknownWordsOrPastTheEnd) {
    PlainSpellCheckView view("le chat mange");
    SpellCheckState state;
    FindFirstMisspelling(view, state);
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_FALSE(view.spellingWindowShown);

    state.spellCheckPos = 13; // the very end of the text
    FindNextMisspelling(view, state, 0);
    EXPECT_EQ(view.messages.size(), 2u);

    state.spellCheckPos = 14; // past the end: nothing happens
    FindNextMisspelling(view, state, 0);
    EXPECT_EQ(view.messages.size(), 2u);
}

TEST_F(SpellCheck, StepByStepKeepsTheRangeItStartedWith) {
    PlainSpellCheckView view("zorg blip chat plouf");
    view.SetSelection(0, 9); // "zorg blip"
    SpellCheckState state;
    FindFirstMisspelling(view, state);
    EXPECT_EQ(g_pendingMisspelling, "zorg");
    FindNextMisspelling(view, state, 0);
    EXPECT_EQ(g_pendingMisspelling, "blip");
    FindNextMisspelling(view, state, 0);
    EXPECT_EQ(view.MarkedWords(), (Words{"zorg", "blip"})); // "plouf" lies after the selection
    EXPECT_EQ(view.messages.size(), 1u);
}

} // namespace
