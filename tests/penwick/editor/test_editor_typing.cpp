// Typing in Penwick's editor: the echo of typed characters, the blank that takes the first suggestion, the offer
// of an unknown word, Backspace and the end of a sentence.
#include "editor_fixture.h"

#include "penwick/engine/dictionary_dialogs.h"

#include <algorithm>

namespace {

using namespace penwicktest;

using EditorTyping = EditorTest;

TEST_F(EditorTyping, EchoSaysTheNameOfEachTypedCharacter) {
    Type("a");
    EXPECT_TRUE(Spoken().empty()); // the echo is off at start
    View()->m_configuration.readTypedCharacter = 1;
    Type("/Ii");
    EXPECT_EQ(Spoken(), (std::vector<std::string>{L("Divisé par"), "I", "'y"}));
    EXPECT_EQ(View()->GetText(), "a/Ii");
}

TEST_F(EditorTyping, BlankTakesTheFirstSuggestionOnlyWhenThereIsOne) {
    ASSERT_EQ(View()->m_spaceSelectsFirst, 1);
    Type("xyz ");
    EXPECT_EQ(View()->GetText(), "xyz ");
    Type("le petit ch");
    ASSERT_FALSE(Rows().empty());
    const std::string first = Rows().front();
    Type(" ");
    EXPECT_EQ(View()->GetText(), "xyz le petit " + first + " ");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(EditorTyping, TheLigatureOeIsALetterOfTheWordBeingTyped) {
    // Typed at the start of a word or inside it, œ keeps the word whole and its words are offered.
    const struct {
        const char* typed;
        const char* offered;
    } cases[] = {{"un œ", "œuf"}, {"le cœ", "cœur"}, {"la sœ", "sœur"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        Type(L(c.typed));
        const std::vector<std::string> rows = Rows();
        EXPECT_NE(std::find(rows.begin(), rows.end(), L(c.offered)), rows.end());
        Type(".");
    }
}

TEST_F(EditorTyping, AnUnknownWordIsOfferedOnceForTheDictionary) {
    Config()->Click(penwick::CDialogDC::kAddWords);
    ASSERT_EQ(View()->m_addNewWords, 1);
    auto* offer = dynamic_cast<penwick::DialogAjout*>(View()->m_pAddWordDialog.data());
    ASSERT_NE(offer, nullptr);
    Type("Le ");
    EXPECT_FALSE(offer->isVisible()); // "le" with its capital at the start of a sentence is known
    Type("zorglub ");
    ASSERT_TRUE(offer->isVisible());
    EXPECT_FALSE(offer->isActiveWindow()); // the keyboard stays with the text
    EXPECT_EQ(offer->Text1252(penwick::DialogAjout::kWord), "zorglub");
    EXPECT_EQ(offer->CurSel(penwick::DialogAjout::kPriority), 0);
    offer->HideWindow();
    Type("zorglub ");
    EXPECT_FALSE(offer->isVisible());
    Type("le ");
    EXPECT_FALSE(offer->isVisible()); // a known word
    Type("truc ");
    EXPECT_TRUE(offer->isVisible());
    // The next punctuation hides the offer.
    Type(",");
    EXPECT_FALSE(offer->isVisible());
}

TEST_F(EditorTyping, BackspaceRemovesTheProposedEndingButNeverThePupilsText) {
    Type("chap");
    ASSERT_FALSE(Rows().empty());
    // The end of the first suggestion shown after the caret, as the inline completion leaves it.
    View()->ReplaceSel("eau ");
    View()->SetSel(4, 4);
    Window()->completionText = "eau ";
    Type("\b");
    EXPECT_EQ(View()->GetText(), "cha");
    EXPECT_TRUE(Window()->completionText.empty());

    // In the middle of a word, with suggestions on and nothing proposed: only the letter before the caret goes.
    View()->SetText("");
    Type("chemin");
    View()->SetSel(3, 3);
    Type("\b");
    EXPECT_EQ(View()->GetText(), "chmin");
}

TEST_F(EditorTyping, ThePointReadsTheSentenceJustTyped) {
    View()->m_configuration.readSentence = 1;
    Type("Il pleut. Le chat dort.");
    ASSERT_FALSE(Spoken().empty());
    EXPECT_EQ(Spoken().back(), " Le chat dort");
    EXPECT_EQ(View()->GetText(), "Il pleut. Le chat dort.");
}

TEST_F(EditorTyping, PunctuationEndsTheWordAndEmptiesTheLists) {
    Type("ch");
    ASSERT_FALSE(Rows().empty());
    Type("!");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(View()->GetText(), "ch!");
}

} // namespace
