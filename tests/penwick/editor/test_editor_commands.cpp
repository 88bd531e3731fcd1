// Penwick's editor commands: the numbered choices, the reading tags of the context menu, the mouse and the list
// under the caret.
#include "editor_fixture.h"

#include "penwick/engine/dictionary_dialogs.h"
#include "platform/ui/command.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace {

using namespace penwicktest;

using EditorCommands = EditorTest;

// Exercises the editor's commands by number, by typed keys and by mouse presses sent to the view,
// then checks the text, the hidden effect, the caret and the suggestion list. The fixture has
// already opened the editor, so a test starts by typing or setting its text. Typing fills the
// suggestion rows, which the choice commands and clicks then act on; SetText is used where only
// the text matters. Menu answers are queued before the press that opens the menu.
bool HiddenAt(penwick::CMorello2View* view, int pos) {
    return (view->GetCharFormatAt(pos).effects & platform::kCfeHidden) != 0;
}

TEST_F(EditorCommands, ChoosingBySuggestionNumberNeedsTheWindowShown) {
    Type("ch");
    // Five rows are required first, so that the refusal below comes from the hidden window and not
    // from a missing fifth row.
    ASSERT_GE(Rows().size(), 5u);
    const std::string fifth = Rows()[4];
    Window()->HideWindow();
    // The choices are numbered in a row from the first, so adding 4 asks for the fifth.
    View()->OnCommand(penwick::viewcmd::kChooseSuggestion1 + 4);
    EXPECT_EQ(View()->GetText(), "ch");
    View()->OnCommand(penwick::viewcmd::kShowSuggestionWindow); // the suggestion window again
    EXPECT_TRUE(Window()->isVisible());
    Type("a");
    ASSERT_FALSE(Rows().empty());
    // Copied before the command, since taking a suggestion may change the rows. The choice
    // replaces the typed "cha" and adds a blank.
    const std::string first = Rows()[0];
    View()->OnCommand(penwick::viewcmd::kChooseSuggestion1);
    EXPECT_EQ(View()->GetText(), first + " ");
    (void)fifth;
}

TEST_F(EditorCommands, TagsAreInsertedHiddenShownAndRemoved) {
    View()->SetText("a b");
    View()->SetSel(0, 0);
    View()->OnCommand(penwick::viewcmd::kInsertPauseTag1);
    // The caret goes to the end for the second tag; the third follows without a move, because an
    // inserted tag leaves the caret behind it.
    View()->SetSel(View()->GetTextLength(), View()->GetTextLength());
    View()->OnCommand(penwick::viewcmd::kInsertPauseTag2);
    View()->OnCommand(penwick::viewcmd::kInsertPauseTag5);
    EXPECT_EQ(View()->GetText(), "<#1>a b<#2><#5>");

    View()->OnCommand(penwick::viewcmd::kHideTags);
    // A blank in front of the first tag, and between the two tags side by side; only the tags are hidden.
    EXPECT_EQ(View()->GetText(), " <#1>a b<#2> <#5>");
    EXPECT_FALSE(HiddenAt(View(), 0));
    // In " <#1>a b<#2> <#5>" the tags fill 1 to 4, 8 to 11 and 13 to 16; the added blanks at 0 and
    // 12 stay visible.
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(HiddenAt(View(), i)) << i;
    EXPECT_FALSE(HiddenAt(View(), 5));
    EXPECT_FALSE(HiddenAt(View(), 12));
    EXPECT_TRUE(HiddenAt(View(), 13));

    View()->OnCommand(penwick::viewcmd::kShowTags);
    for (int i = 0; i < View()->GetTextLength(); ++i)
        EXPECT_FALSE(HiddenAt(View(), i)) << i;

    // Only the tags go. The two blanks added when hiding remain, one at each end of "a b".
    View()->OnCommand(penwick::viewcmd::kRemoveTags);
    EXPECT_EQ(View()->GetText(), " a b ");
}

TEST_F(EditorCommands, RemovingTagsKeepsTheLettersAndEveryOtherAngleText) {
    // "<#5>" goes and its neighbours close up to "ab", while "< b et c >" has no number sign and
    // digits and is kept.
    View()->SetText("a<#5>b et a < b et c > d");
    View()->OnCommand(penwick::viewcmd::kRemoveTags);
    EXPECT_EQ(View()->GetText(), "ab et a < b et c > d");
}

TEST_F(EditorCommands, TheRightButtonOpensTheTagMenuWhereItClicks) {
    View()->SetText("bonjour madame");
    // 161 is the menu command that inserts "<#0>"; it is queued first because the press opens the
    // menu at once.
    dialogs->menuChoices.push_back(161);
    // Position 7 is the blank after "bonjour". The small offset puts the point inside that
    // character rather than on its corner.
    const QPoint at = View()->PosFromChar(7) + QPoint(1, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, View()->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // Sent to the viewport, the widget of a scroll area that receives the mouse and whose
    // coordinates the point uses.
    QApplication::sendEvent(View()->viewport(), &press);
    ASSERT_EQ(dialogs->PopupMenus().size(), 1u);
    EXPECT_TRUE(dialogs->PopupMenus().front().texts.contains(QStringLiteral("Cacher les balises")));
    EXPECT_EQ(View()->GetText(), "bonjour<#0> madame");
}

TEST_F(EditorCommands, AClickAwayFromTheWordLeavesItAndAClickOnItKeepsTheList) {
    Type("le petit ch");
    ASSERT_FALSE(Rows().empty());
    const int caret = View()->GetSel().max;
    const auto click = [this](int pos) {
        const QPoint at = View()->PosFromChar(pos) + QPoint(1, 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, View()->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View()->viewport(), &press);
    };
    // The caret is at 11, right behind "ch", so this click still belongs to the word being typed;
    // position 1 lies in "le" and ends it.
    click(caret);
    EXPECT_FALSE(Rows().empty());
    click(1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(View()->GetSel().max, 1);
}

TEST_F(EditorCommands, TheListUnderTheCaretIsAtLeastTwelveCharactersWide) {
    QListWidget* list = View()->PredictionListBox();
    list->clear();
    list->addItem("F1 a");
    View()->PlaceSuggestionListAtCaret();
    // A character counts 240 / 30 = 8 wide. "F1 a" has only 4 characters, so the minimum of 12
    // applies: 96.
    EXPECT_EQ(list->width(), 12 * 240 / 30);
    list->addItem("F2 un mot bien plus long que dix");
    View()->PlaceSuggestionListAtCaret();
    // The longest row has 32 characters and 2 are added: 34 * 8 = 272.
    EXPECT_EQ(list->width(), (32 + 2) * 240 / 30);
    // Two rows of 24 with 5 percent more give 50.4, rounded to 50.
    EXPECT_EQ(list->height(), static_cast<int>(std::lround(2 * 24 * 1.05)));
}

TEST_F(EditorCommands, TheWordListWindowsExistAndStopTheFollowingWhileShown) {
    ASSERT_TRUE(View()->m_pAbbreviationsDialog);
    // Both windows are created with the editor but stay hidden until asked for.
    ASSERT_TRUE(View()->m_pDictionaryManager);
    EXPECT_FALSE(View()->DictionaryWindowsShown());
    View()->ShowAbbreviations();
    EXPECT_TRUE(View()->m_pAbbreviationsDialog->isVisible());
    EXPECT_TRUE(View()->DictionaryWindowsShown());
}

TEST_F(EditorCommands, TheSuggestionSettingsWindowIsWhollyOnTheScreen) {
    Window()->RunCommand(penwick::CDialogDico::kCmdConfigure);
    QWidget* settings = Config();
    ASSERT_TRUE(settings->isVisible());
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = settings->frameGeometry();
    EXPECT_EQ(frame.left(), 20);
    // A window taller than the free area cannot fit, so then its top edge must be at the top of
    // that area.
    if (frame.height() <= room.height())
        EXPECT_LE(frame.bottom(), room.bottom());
    else
        EXPECT_EQ(frame.top(), room.top());
}

TEST_F(EditorCommands, ACommandThatNothingHandlesIsReported) {
    constexpr int kNoSuchCommand = 4242; // no menu, key or window of the writing aid sends it
    std::vector<QString> reported;
    // The handler holds a reference to the local list, so the previous one must be put back before
    // this test returns.
    const platform::ui::UnknownIdHandler previous =
        platform::ui::SetUnknownIdHandler([&](const QString& m) { reported.push_back(m); });
    EXPECT_FALSE(View()->OnCommand(kNoSuchCommand));
    // The same number sent by the window's route gives a second report with its own wording; the
    // order of the two is checked below.
    Window()->RunCommand(kNoSuchCommand);
    // Commands that some part of the view takes, even those that do nothing on purpose, are not reported.
    EXPECT_TRUE(View()->OnCommand(penwick::viewcmd::kIgnore3013));
    EXPECT_TRUE(View()->OnCommand(penwick::viewcmd::kShowTags));
    platform::ui::SetUnknownIdHandler(previous);
    EXPECT_EQ(reported,
              (std::vector<QString>{QStringLiteral("command 4242: the view has no handler for it"),
                                    QStringLiteral("command 4242: the suggestion window's menu has no such item")}));
}

} // namespace
