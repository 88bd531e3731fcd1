// The spelling check while typing in Penwick's editor: a word no dictionary word begins with is wave-underlined
// as it is typed, the mark goes when the word is mended or the check is switched off, and the mark never
// changes the pupil's text, its undo or the caret.
#include "editor_fixture.h"

#include "morello2/prediction/prediction_list.h"

#include <QKeyEvent>

namespace {

using namespace penwicktest;
using platform::CharRange;

class SpellingMarks : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_EQ(View()->m_spellCheckWhileTyping, 0);
        Config()->Click(penwick::CDialogDC::kSpellWhileTyping);
        ASSERT_EQ(View()->m_spellCheckWhileTyping, 1);
    }
    std::vector<CharRange> Marks() const { return View()->ViewMarks(); }
};

TEST_F(SpellingMarks, AMisspeltWordIsWaveUnderlinedAsItIsTypedAndACorrectOneIsNot) {
    struct Case {
        const char* typed;
        std::vector<CharRange> marks;
    };
    const std::vector<Case> cases = {
        {"le chat ", {}},
        {"le chta ", {{3, 7}}},                  // marked from its first letter that no word continues
        {"le chta petit ", {{3, 7}}},            // the next word, known, stays plain
        {"le chta\b\ba ", {}},                   // mended: the mark goes with the next letter
        {"xq le chien zz ", {{0, 2}, {12, 14}}}, // both unknown words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        View()->SetText("");
        Type(c.typed);
        EXPECT_EQ(Marks(), c.marks);
        for (const CharRange& mark : c.marks)
            EXPECT_EQ(View()->ViewMarkAt(mark.min), 0x58); // a wave underline in colour 5
    }
}

TEST_F(SpellingMarks, AWordLeftAsTypedIsCheckedWholeWhenItEnds) {
    Config()->Click(penwick::CDialogDC::kSpaceSelectsFirst); // the blank leaves the word as typed
    ASSERT_EQ(View()->m_spaceSelectsFirst, 0);
    Type("le cha ");
    EXPECT_EQ(Marks(), (std::vector<CharRange>{{3, 6}})); // "cha" begins "chat" but is no word
    Type("Le chat ");
    EXPECT_EQ(Marks(), (std::vector<CharRange>{{3, 6}})); // "Le" with its capital is known
}

TEST_F(SpellingMarks, AnAbbreviationAndTheDictionaryOffMarkNothing) {
    g_abbreviations = {{"bjr", "bonjour"}};
    View()->m_useAbbreviations = 0; // the abbreviation is not among the suggestions, only in the table
    Type("bjr ");
    EXPECT_TRUE(Marks().empty());
    Config()->Click(penwick::CDialogDC::kSpaceSelectsFirst);
    Type("bjr ");
    EXPECT_TRUE(Marks().empty()); // nor once it ends
    Config()->Click(penwick::CDialogDC::kDictionaryOff);
    Type("chta ");
    EXPECT_TRUE(Marks().empty());
}

TEST_F(SpellingMarks, TheMarkChangesNeitherTheTextNorItsUndoNorTheCaret) {
    const std::string typed = "le chta court ";
    struct Outcome {
        std::string text, rtf;
        CharRange caret;
        bool modified;
        std::vector<std::string> undone;
    };
    const auto typeAndUndo = [&] {
        View()->SetText("");
        Type(typed);
        Outcome o{View()->GetText(), View()->StreamOutRtf(), View()->GetSel(), View()->GetModify(), {}};
        while (View()->CanUndo() && o.undone.size() < 50) {
            View()->Undo();
            o.undone.push_back(View()->GetText());
        }
        return o;
    };
    const Outcome marked = typeAndUndo();
    EXPECT_EQ(marked.text, typed);
    Config()->Click(penwick::CDialogDC::kSpellWhileTyping);
    ASSERT_EQ(View()->m_spellCheckWhileTyping, 0);
    const Outcome plain = typeAndUndo();
    EXPECT_EQ(marked.text, plain.text);
    EXPECT_EQ(marked.rtf, plain.rtf); // nothing of the mark in a saved file
    EXPECT_EQ(marked.caret, plain.caret);
    EXPECT_EQ(marked.modified, plain.modified);
    EXPECT_EQ(marked.undone, plain.undone);
}

TEST_F(SpellingMarks, UntickingTheBoxTakesEveryMarkAwayAndKeepsTheSelection) {
    Type("xq le chta zz ");
    ASSERT_EQ(Marks().size(), 3u);
    View()->SetSel(4, 9);
    Config()->Click(penwick::CDialogDC::kSpellWhileTyping);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(View()->GetSel(), (CharRange{4, 9}));
    EXPECT_EQ(View()->GetText(), "xq le chta zz ");
    // Switched off, nothing is marked any more.
    Type("qq ");
    EXPECT_TRUE(Marks().empty());
}

} // namespace
