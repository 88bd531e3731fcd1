// Penwick as the user meets it: the start-up, the suggestions that follow the typing in another application and
// the word typed there, the modes and their switch, the hot keys and the suggestion window's layouts.
#include "penwick/engine/abbreviations.h"
#include "penwick/engine/user_dictionaries.h"
#include "penwick_fixture.h"
#include "platform/ui/controls.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gmock/gmock.h>

#include <fstream>

namespace {

using namespace penwicktest;
namespace vk = platform::input::vk;

// Tests of a program already started with the small dictionary. They play the user through the
// fake input and read the result in three places: the view's text, which mirrors what is typed
// elsewhere, the rows of the suggestion window, and the keys sent.
class PenwickView : public PenwickTest {
protected:
    void SetUp() override {
        PenwickTest::SetUp();
        // The dictionary has to be on disk before Start, since a start without it shows a message
        // box and offers no words.
        WriteDictionary();
        Start();
    }

    bool HotKeyRegistered(int id, int key) const {
        // The identifier, the key and the absence of modifiers must match in one entry, so F1 held
        // under another identifier does not count.
        for (const auto& hot : input->HotKeys())
            if (hot.id == id && hot.virtualKey == key && hot.modifiers == 0) return true;
        return false;
    }
};

TEST_F(PenwickView, StartsWithTheSuggestionWindowAloneInHookMode) {
    EXPECT_FALSE(app->MainFrame()->isVisible());
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(View()->m_suggestionState, penwick::kOnHookMode);
    EXPECT_EQ(View()->m_suggestionsActive, 1);
    EXPECT_EQ(View()->m_hookActive, 1);
    EXPECT_TRUE(input->KeyboardObserved());
    // Identifiers 391 to 400 go with F1 to F10 in order, so n = 4 checks 395 with F5.
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(HotKeyRegistered(391 + n, vk::kF1 + n)) << n;
    EXPECT_TRUE(HotKeyRegistered(411, vk::kUp));
    EXPECT_TRUE(HotKeyRegistered(414, vk::kNext));
    EXPECT_TRUE(dialogs->MessageBoxes().empty());

    // The trace log starts anew and follows the start-up's steps in order.
    QFile log(QString::fromStdString(Home() + "/state/Tellaro/debug2.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray trace = log.readAll();
    // The log has to begin with this line, so text left from an earlier run would fail the check.
    EXPECT_TRUE(trace.startsWith("Start test \n"));
    // indexOf gives -1 for a step that is missing, and -1 is not greater than last, so one
    // comparison catches both a lost step and one out of order.
    int last = -1;
    for (const char* step : {"dlgdico \n", "dlgdc \n", "ReadDicoEnt\n", "ActiveReg  \n", "ChangeOnOff  \n",
                             "ReadParamsDef  \n", "End Init View  \n"}) {
        const int at = trace.indexOf(step);
        EXPECT_GT(at, last) << step;
        last = at;
    }
}

TEST_F(PenwickView, TypingElsewhereOffersWordsAndTheHotKeyTypesTheRestThere) {
    // The clipboard is filled first, so that a program that pasted the word instead of typing it
    // would be found out at the end.
    QApplication::clipboard()->setText(QStringLiteral("le texte copié par l'élève"));
    TypeElsewhere("le petit ch");
    EXPECT_EQ(View()->GetText(), "le petit ch");
    const std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    // rfind with position 0 looks at the beginning alone: it gives 0 when the word starts with
    // "ch" and npos otherwise.
    for (const std::string& word : rows)
        EXPECT_EQ(word.rfind("ch", 0), 0u) << word;

    const std::string first = rows.front();
    // Emptied here so that TypedElsewhere reads back just what the hot key causes.
    input->ClearRecord();
    ASSERT_TRUE(input->PressHotKey(0, vk::kF1));
    // The other application already holds "ch", so the rest and a blank are sent: for "chat" that
    // is "at ". The mirror gets the whole word, because it stands for the text as it now reads
    // there.
    EXPECT_EQ(TypedElsewhere(), first.substr(2) + " ");
    EXPECT_EQ(View()->GetText(), "le petit " + first + " ");
    EXPECT_TRUE(Window()->RowWords().empty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("le texte copié par l'élève"));
}

// "l'él", "d'ab": the word offered is the one typed after the apostrophe, and only its rest is typed there.
TEST_F(PenwickView, AfterAnApostropheTheWordTypedAfterItIsOffered) {
    // The part that counts as typed is "ch", not "l'ch". Counting the apostrophe part would offer
    // nothing from this dictionary, or cut the wrong number of letters from the word.
    TypeElsewhere("le chien de l'ch");
    const std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    for (const std::string& word : rows)
        EXPECT_EQ(word.rfind("ch", 0), 0u) << word;
    const std::string first = rows.front();
    input->ClearRecord();
    ASSERT_TRUE(input->PressHotKey(0, vk::kF1));
    // Two letters are cut again, not four: "l'" takes no part in the count.
    EXPECT_EQ(TypedElsewhere(), first.substr(2) + " ");
    EXPECT_EQ(View()->GetText(), "le chien de l'" + first + " ");
}

TEST_F(PenwickView, TheManualsPictureSaysWhenTheManualIsNotThere) {
    Window()->Click(penwick::CDialogDico::kManual);
    // The test waits for the box because it may come after Click has returned. The program folder
    // here is temporary and has no manual in it.
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return dialogs->LastMessageBox().has_value(); }));
    EXPECT_TRUE(dialogs->LastMessageBox()->text.startsWith(QStringLiteral("Le manuel de Penwick est introuvable")))
        << dialogs->LastMessageBox()->text.toStdString();
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("manuel-utilisateurQF.pdf")));
}

TEST_F(PenwickView, TheInlineCompletionNeverTouchesTheClipboard) {
    Config()->SetCheck(penwick::CDialogDC::kInlineCompletion, true);
    QApplication::clipboard()->setText(QStringLiteral("à garder"));
    TypeElsewhere("ch");
    // Shows that a completion was really made; without it the clipboard check would pass even if
    // the feature had done nothing.
    EXPECT_FALSE(Window()->completionText.empty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("à garder"));
}

TEST_F(PenwickView, AnAbbreviationReplacesTheWholeTypedWordElsewhere) {
    // The abbreviation shares no beginning with its text: "ça va" does not start with "cv". So the
    // rest cannot simply be added, and what was typed has to be replaced.
    ASSERT_EQ(penwick::AddAbbreviation("cv", L("ça va")), penwick::AbbreviationAdd::Added);
    Config()->Click(penwick::CDialogDC::kAbbreviations);
    TypeElsewhere("cv");
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows().front(), L("ça va"));
    input->ClearRecord();
    ASSERT_TRUE(input->PressHotKey(0, vk::kF1));
    // Ctrl+Shift+Left selects what was typed there, then the whole text replaces it.
    const auto sent = input->SentKeys();
    // Guards the indexes below. Three keys pressed and released make six events, and the three
    // presses come first because the keys are held together.
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[0].virtualKey, vk::kControl);
    EXPECT_EQ(sent[1].virtualKey, vk::kShift);
    EXPECT_EQ(sent[2].virtualKey, vk::kLeft);
    // The mirror loses "cv" too and gets the full text with its blank.
    EXPECT_EQ(View()->GetText(), L("ça va "));
    // The fixture makes no call that clears abbreviations, so the test takes its own away before
    // the next one runs.
    penwick::RemoveAllAbbreviations();
}

TEST_F(PenwickView, TheChosenWordIsReadWhenTheSpeechSettingsAskForIt) {
    TypeElsewhere("ch");
    const std::string first = Rows().front();
    ASSERT_TRUE(input->PressHotKey(0, vk::kF1));
    // With the setting untouched the same choice is silent, which shows that the speech below
    // comes from the setting.
    EXPECT_TRUE(speech->SpokenTexts().empty());
    View()->m_configuration.readTypedWord = 1;
    // The first choice ended in a blank, so this "ch" begins a new word and is offered the same
    // first row.
    TypeElsewhere("ch");
    ASSERT_TRUE(input->PressHotKey(0, vk::kF1));
    ASSERT_FALSE(speech->SpokenTexts().empty());
    // The word is spoken without the blank that was typed after it.
    EXPECT_EQ(speech->SpokenTexts().back().text, first);
}

TEST_F(PenwickView, WithTheDictionaryOffNothingIsProposed) {
    Config()->Click(penwick::CDialogDC::kDictionaryOff);
    TypeElsewhere("ch");
    EXPECT_TRUE(Rows().empty());
    // The completion is checked as well as the rows, since it is a second place where a word could
    // still be proposed.
    EXPECT_TRUE(Window()->completionText.empty());
}

TEST_F(PenwickView, KeysAWordCannotHoldEndTheSuggestions) {
    TypeElsewhere("ch");
    // Makes sure there is a list to end; otherwise the check after the comma would prove nothing.
    ASSERT_FALSE(Rows().empty());
    TypeElsewhere(",");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(PenwickView, AnAccentedVowelAfterADeadKeyGoesIntoTheMirror) {
    TypeElsewhere("pr");
    // The events are given directly to the view, as the hook sends them after a dead key. Each
    // adds one accented letter: "pr" becomes "prê", then "prêï".
    View()->OnHookMessage('E', penwick::hookcode::kCircumflexVowel);
    View()->OnHookMessage('I', penwick::hookcode::kDiaeresisVowel);
    View()->OnHookMessage('B', penwick::hookcode::kCircumflexVowel); // not a vowel: nothing
    EXPECT_EQ(View()->GetText(), L("prêï"));
}

TEST_F(PenwickView, RemovingACharacterHappensOnEverySecondEvent) {
    TypeElsewhere("abc");
    // Two events take one character away, so "abc" becomes "ab". Acting on both would leave "a".
    View()->OnHookMessage(0, penwick::hookcode::kRemoveCharacter);
    View()->OnHookMessage(0, penwick::hookcode::kRemoveCharacter);
    EXPECT_EQ(View()->GetText(), "ab");
}

TEST_F(PenwickView, AGraveDeadKeyThenOIsRetypedAsTheAccentedLetter) {
    // AltGr with 7 is the grave dead key of a French keyboard. The event keeps its character at 0,
    // and the view has to remember the key until the next letter.
    platform::input::KeyEvent seven;
    seven.virtualKey = '7';
    seven.held = platform::input::kHeldAltGr;
    seven.keycode = 16;
    input->InjectKey(seven); // a dead key: no character
    seven.down = false;
    input->InjectKey(seven);
    input->ClearRecord();
    TypeElsewhere("o");
    const std::vector<platform::input::FakeInput::SentKey> sent = input->SentKeys();
    ASSERT_GE(sent.size(), 2u);
    // The plain o has already reached the other application, so Backspace removes it before the
    // accented letter is typed. Index 1 is the release of Backspace.
    EXPECT_EQ(sent[0].virtualKey, vk::kBack);
    // ò by its Alt code 0242, and the o itself in the mirror (the 7 never is).
    ASSERT_GE(sent.size(), 11u);
    // Index 2 presses Alt and each digit then takes two events, so the presses stand at 3, 5, 7
    // and 9. ò is 0xF2 in code page 1252, which is 242.
    EXPECT_EQ(sent[2].virtualKey, vk::kLMenu);
    EXPECT_EQ(sent[3].virtualKey, vk::kNumpad0);
    EXPECT_EQ(sent[5].virtualKey, vk::kNumpad2);
    EXPECT_EQ(sent[7].virtualKey, vk::kNumpad4);
    EXPECT_EQ(sent[9].virtualKey, vk::kNumpad2);
    EXPECT_EQ(View()->GetText(), "o");

    // Without the dead key an o is only followed.
    input->ClearRecord();
    // The accent was used up by the first o and must not stick to later ones.
    TypeElsewhere("o");
    EXPECT_TRUE(input->SentKeys().empty());
}

TEST_F(PenwickView, TheSwitchTurnsHookModeOffAndOnAgain) {
    // Switching off has to give up both the observer and the hot keys: a hot key still held would
    // be taken from other programs though no word is offered.
    View()->ToggleSuggestions();
    EXPECT_EQ(View()->m_suggestionState, penwick::kOff);
    EXPECT_EQ(View()->m_suggestionsActive, 0);
    EXPECT_FALSE(input->KeyboardObserved());
    EXPECT_TRUE(input->HotKeys().empty());
    EXPECT_TRUE(Window()->IsControlShown(penwick::CDialogDico::kOffBar));
    // The keys are typed with nobody observing, so no list may appear.
    TypeElsewhere("ch");
    EXPECT_TRUE(Rows().empty());

    View()->ToggleSuggestions();
    // Hook mode comes back, not the editor, since the editor was not opened here.
    EXPECT_EQ(View()->m_suggestionState, penwick::kOnHookMode);
    EXPECT_TRUE(input->KeyboardObserved());
    EXPECT_FALSE(input->HotKeys().empty());
}

TEST_F(PenwickView, WithTheEditorOpenTheSwitchAlternatesBetweenEditorAndOff) {
    Window()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_EQ(View()->m_suggestionState, penwick::kOnEditor);
    // In the editor the keys arrive as the window's own events, so the observer is not needed,
    // while the hot keys that choose a row stay registered.
    EXPECT_FALSE(input->KeyboardObserved());
    EXPECT_FALSE(input->HotKeys().empty());
    View()->ToggleSuggestions();
    EXPECT_EQ(View()->m_suggestionState, penwick::kOff);
    View()->ToggleSuggestions();
    // The switch goes back to the editor mode it came from. The test before this one shows the
    // same switch returning to hook mode when the editor is closed.
    EXPECT_EQ(View()->m_suggestionState, penwick::kOnEditor);
    EXPECT_EQ(View()->m_suggestionsActive, 1);
}

TEST_F(PenwickView, FiveSuggestionsLeaveABlankRowBetweenWordsAndTheKeysFollow) {
    Config()->Click(penwick::CDialogDC::kLimitFive);
    EXPECT_EQ(View()->m_fiveSuggestions, 1);
    EXPECT_TRUE(Window()->IsControlShown(penwick::CDialogDico::kLabelF5));
    TypeElsewhere("ch");
    const std::vector<std::string> rows = Rows();
    // Six rows at least are needed so that rows[4] exists.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_FALSE(rows[0].empty());
    EXPECT_TRUE(rows[1].empty());
    // With a blank after each word, words stand at rows 0, 2 and 4. The third is therefore at
    // index 4, and F3 has to reach it by (3 - 1) * 2 and not by 2.
    const std::string third = rows[4];
    input->ClearRecord();
    // Index 6 stands for F7. Five words are offered, so the call returns 0 and sends no key.
    EXPECT_EQ(Window()->ChooseSuggestion(6, 0), 0); // F7 chooses nothing
    EXPECT_TRUE(input->SentKeys().empty());
    ASSERT_TRUE(input->PressHotKey(0, vk::kF3));
    EXPECT_EQ(TypedElsewhere(), third.substr(2) + " ");
}

// A new list font rebuilds the window: its rows are numbered as before, for the keys that pick them.
TEST_F(PenwickView, AfterANewListFontTheRowsAreNumberedForTheKeysInUse) {
    // Two settings are changed together, five suggestions and keypad digits, because the label to
    // show depends on both.
    Config()->Click(penwick::CDialogDC::kLimitFive);
    Config()->Click(penwick::CDialogDC::kKeypad);
    ASSERT_FALSE(Window()->Control(penwick::CDialogDico::kLabelDigits5)->isHidden());
    View()->RecreateSuggestionWindow("Comic Sans MS", 16);
    // Window() is called anew each time, since the rebuilt window is not the one seen before. A
    // pointer kept from earlier could refer to the old one.
    const auto shown = [this](int label) { return !Window()->Control(label)->isHidden(); };
    // Of the four labels one fits the settings, digits for five rows, and the other three must be
    // hidden.
    EXPECT_TRUE(shown(penwick::CDialogDico::kLabelDigits5));
    EXPECT_FALSE(shown(penwick::CDialogDico::kLabelF10));
    EXPECT_FALSE(shown(penwick::CDialogDico::kLabelF5));
    EXPECT_FALSE(shown(penwick::CDialogDico::kLabelDigits10));
    TypeElsewhere("ch");
    ASSERT_GE(Rows().size(), 3u);
    EXPECT_TRUE(Rows()[1].empty()); // five rows, a blank one between

    // With the numbers hidden, the new window shows none.
    Config()->Click(penwick::CDialogDC::kHideNumbering);
    View()->RecreateSuggestionWindow("Comic Sans MS", 12);
    for (const int label : {penwick::CDialogDico::kLabelF10, penwick::CDialogDico::kLabelF5,
                            penwick::CDialogDico::kLabelDigits5, penwick::CDialogDico::kLabelDigits10})
        EXPECT_FALSE(shown(label)) << label;
}

TEST_F(PenwickView, KeypadModeLeavesTheFunctionKeysToOtherPrograms) {
    Config()->Click(penwick::CDialogDC::kKeypad);
    // The identifiers stay the same and the keys behind them change: 391 was F1 and is now keypad
    // 0, 400 was F10 and is now keypad 9. Choosing by identifier thus works in both modes.
    EXPECT_TRUE(HotKeyRegistered(391, vk::kNumpad0));
    EXPECT_TRUE(HotKeyRegistered(400, vk::kNumpad9));
    EXPECT_FALSE(HotKeyRegistered(391, vk::kF1));
    EXPECT_TRUE(Window()->IsControlShown(penwick::CDialogDico::kLabelDigits10));
}

TEST_F(PenwickView, DownPagesOnFromTheLastRowOfAFullPage) {
    TypeElsewhere("ch");
    // The dictionary has twelve words in "ch", so the page is full and two more words remain to
    // page to.
    ASSERT_EQ(Window()->RowCount(), 10);
    const std::string firstOfPage = Rows()[0];
    // Nine presses end on index 9, the last of ten rows, with the page unchanged.
    for (int i = 0; i < 9; ++i)
        View()->OnHotKey(penwick::hotkey::kDown);
    EXPECT_EQ(Window()->CurSel(penwick::CDialogDico::kList), 9);
    View()->OnHotKey(penwick::hotkey::kDown);
    // The tenth press finds no row below, so the offset goes from 0 to 1 and another word stands
    // in the first row.
    EXPECT_EQ(View()->m_listOffset, 1);
    EXPECT_NE(Rows()[0], firstOfPage);
    EXPECT_TRUE(Config()->IsChecked(penwick::CDialogDC::kInlineCompletion)); // set after any paging
    View()->OnHotKey(penwick::hotkey::kUp);
    View()->OnHotKey(penwick::hotkey::kUp);
    // Going up again must not take the offset below the start of the list.
    EXPECT_GE(View()->m_listOffset, 0);
}

TEST_F(PenwickView, AKeyTypedElsewhereWhileTheEditorIsOpenEndsHookMode) {
    // The flag is set by hand while the observer still runs, which gives the state where a key
    // from another window arrives although the editor is open.
    View()->m_editorOpen = 1;
    TypeElsewhere("a");
    // The key ends the observation, and the window changes to its editor bar.
    EXPECT_EQ(View()->m_hookActive, 0);
    EXPECT_FALSE(input->KeyboardObserved());
    EXPECT_TRUE(Window()->IsControlShown(penwick::CDialogDico::kEditorBar));
}

TEST_F(PenwickView, QuitReleasesTheFunctionKeys) {
    bool ended = false;
    // The function is replaced, so that quitting is noted here and the test process goes on.
    View()->endProgram = [&ended] { ended = true; };
    Window()->RunCommand(penwick::CDialogDico::kCmdQuit);
    EXPECT_TRUE(ended);
    // Hot keys are held for the whole desktop, so they have to be given back on quitting or F1
    // would stay taken.
    EXPECT_TRUE(input->HotKeys().empty());
    EXPECT_FALSE(input->KeyboardObserved());
}

// Keys typed into Penwick's own editor.
void TypeInEditor(QWidget* view, const QString& text) {
    for (const QChar c : text) {
        // The key code is 0 and the text alone says what is typed. sendEvent delivers at once and
        // does not take the event over, so it can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(view, &press);
    }
}

TEST_F(PenwickView, InTheEditorTheEndOfTheFirstSuggestionStandsAfterTheCaret) {
    Window()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
    // The setting is switched on after the editor is opened and before the typing, so the first
    // list already shows its ending in the text.
    Config()->SetCheck(penwick::CDialogDC::kInlineCompletion, true);
    QApplication::clipboard()->setText(QStringLiteral("à garder"));
    TypeInEditor(View(), QStringLiteral("le ch"));
    ASSERT_FALSE(Rows().empty()) << View()->GetText();
    const std::string first = Rows().front();
    // The text holds more than was typed: after "le ch" it reads "le " with the whole first word
    // and a blank, for example "le chat ".
    EXPECT_EQ(View()->GetText(), "le " + first + " ");
    // "le ch" has five characters, so the caret stands at 5 and the shown ending lies behind it. A
    // caret after the ending would make the next letter land behind the blank.
    EXPECT_EQ(View()->GetSel().max, 5); // the caret stays after what was typed
    // The next letter replaces the shown ending with the new one.
    TypeInEditor(View(), QStringLiteral("e"));
    // The old ending has to be gone before the new one is shown, or the text would hold the
    // remains of two words.
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows().front().rfind("che", 0), 0u);
    EXPECT_EQ(View()->GetText(), "le " + Rows().front() + " ");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("à garder"));
}

// The end shown after the caret is no text of the pupil's: undo takes back what was typed, and neither undo nor
// redo ever brings a shown end back into the text.
TEST_F(PenwickView, WithTheEndShownInTheTextUndoAndRedoTakeBackOnlyWhatWasTyped) {
    Window()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
    Config()->SetCheck(penwick::CDialogDC::kInlineCompletion, true);
    // Sends a key with modifiers and text. Ctrl+Z and Ctrl+Y carry the control characters 26 and
    // 25 as text, and the editor must not insert them.
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(View(), &event);
    };
    const auto undo = [&] { press(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a")); };
    const auto redo = [&] { press(Qt::Key_Y, Qt::ControlModifier, QStringLiteral("\x19")); };
    TypeInEditor(View(), QStringLiteral("le che"));
    ASSERT_FALSE(Window()->completionText.empty());
    // The ending must really stand in the text at this point, since the test is about undo with
    // one shown.
    ASSERT_NE(View()->GetText(), "le che");

    // Each undo leaves a beginning of what was typed, with no shown end, down to the empty text.
    std::vector<std::string> undone;
    // The limit of ten ends the loop if an undo stops changing the text; the check for the empty
    // text after the loop then fails.
    for (int i = 0; i < 10 && !View()->GetText().empty(); ++i) {
        undo();
        const std::string text = View()->GetText();
        // The comparison is turned round: "le che" has to begin with the text. "le c" and the
        // empty text pass, while "le chemin " fails.
        EXPECT_EQ(std::string("le che").rfind(text, 0), 0u) << "after undo " << i + 1 << ": \"" << text << "\"";
        undone.push_back(text);
    }
    EXPECT_EQ(View()->GetText(), "");
    // Redo brings the typing back the same way, and nothing else.
    for (int i = 0; i < 10 && View()->GetText() != "le che"; ++i) {
        redo();
        const std::string text = View()->GetText();
        EXPECT_EQ(std::string("le che").rfind(text, 0), 0u) << "after redo " << i + 1 << ": \"" << text << "\"";
    }
    EXPECT_EQ(View()->GetText(), "le che");
}

TEST_F(PenwickView, WithAnEmptyListUpAndDownMoveTheEditorsCaretByALine) {
    Window()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
    // Lines are parted by a single carriage return. "abcdef" takes 0 to 5 and its end 6, "xy"
    // starts at 7, and the last line starts at 10.
    View()->SetText("abcdef\rxy\rlonger line");
    View()->SetSel(4, 4);
    View()->OnHotKey(penwick::hotkey::kDown);
    // Column 4 does not exist in "xy", which has two characters, so the caret goes to position 7,
    // not to the line's end at 9.
    EXPECT_EQ(View()->GetSel().max, 7); // the column lies beyond "xy": the line's start
    View()->OnHotKey(penwick::hotkey::kDown);
    // From column 0 of the second line the caret reaches column 0 of the third, position 10. The
    // column 4 it first had is not remembered.
    EXPECT_EQ(View()->GetSel().max, 10);
    View()->OnHotKey(penwick::hotkey::kDown); // no further line
    EXPECT_EQ(View()->GetSel().max, 10);
    View()->OnHotKey(penwick::hotkey::kUp);
    EXPECT_EQ(View()->GetSel().max, 7);
}

// Nothing is written or started here, so each test sets up its own obstacle before calling Start.
class PenwickStartProblems : public PenwickTest {};

TEST_F(PenwickStartProblems, WithoutItsDictionaryPenwickStartsAndSaysWhatIsMissing) {
    Start();
    // A missing dictionary must not stop the start-up: the window is there, and the message names
    // the file.
    EXPECT_TRUE(Window()->isVisible());
    const auto box = dialogs->LastMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->text.contains(QStringLiteral("dic.lib"))) << box->text.toStdString();
    TypeElsewhere("ch");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(PenwickStartProblems, WhenKeysCannotBeFollowedTheSuggestionsShowOff) {
    class Blind : public platform::input::FakeInput {
    public:
        // Stands for a desktop where keys cannot be observed. Everything else behaves like the
        // ordinary fake.
        bool StartKeyboardObserver(platform::input::KeyObserver) override { return false; }
    };
    auto blind = std::make_unique<Blind>();
    // The fixture's pointer is moved to the new input, because the one from SetUp is being
    // replaced and the helpers would otherwise reach the old object.
    input = blind.get();
    platform::input::InstallInput(std::move(blind));
    WriteDictionary();
    Start();
    // Without the observer no word could be offered, so the program falls back to off and takes no
    // hot key from other programs, and the message tells the user why.
    EXPECT_EQ(View()->m_suggestionState, penwick::kOff);
    EXPECT_EQ(View()->m_suggestionsActive, 0);
    EXPECT_EQ(View()->m_hookInstalled, 0);
    EXPECT_TRUE(input->HotKeys().empty());
    EXPECT_TRUE(Window()->IsControlShown(penwick::CDialogDico::kOffBar));
    const auto box = dialogs->LastMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->text.contains(QStringLiteral("suivre la frappe")));
}

} // namespace

namespace {

// Tests of what is kept between two starts. SetUp writes the dictionary but does not start the
// program, so a test can first put files in the home or program folder.
class PenwickConfiguration : public PenwickTest {
protected:
    void SetUp() override {
        PenwickTest::SetUp();
        WriteDictionary();
    }
    void Restart() {
        // The old program is destroyed before the globals are reset, and the home folder stays.
        // The next start therefore knows nothing but what was saved on disk, as a new process
        // would.
        app.reset();
        penwick::ResetViewGlobals();
        Start();
    }
    std::string ConfigPath() const { return penwick::DefaultConfigurationWritePath(); }
    static std::string ReadBytes(const std::string& path) {
        QFile file(QString::fromStdString(path));
        // A file that cannot be opened gives an empty string, which the size check of the caller
        // then reports.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll().toStdString();
    }
    bool F1Registered() const {
        for (const auto& hot : input->HotKeys())
            if (hot.id == 391 && hot.virtualKey == vk::kF1) return true;
        return false;
    }
};

TEST_F(PenwickConfiguration, EveryChangeIsSavedAndTheNextStartTakesItBack) {
    Start();
    Config()->Click(penwick::CDialogDC::kLimitFive);
    // The answer is queued before the click, because the colour dialog is opened and answered
    // within it.
    dialogs->colours.push_back(QColor(10, 20, 30));
    Config()->Click(penwick::CDialogDC::kTextColour);
    Config()->Click(penwick::CDialogDC::kNoRepeatFirst);
    const std::string bytes = ReadBytes(ConfigPath());
    // The exact size is asserted first, since the fixed offsets below mean something only in a
    // complete file.
    ASSERT_EQ(bytes.size(), 925u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[813]), 1); // five suggestions
    // The colour is stored as red, green, blue and a zero byte: 10, 20, 30 are 0A, 14, 1E. The
    // length 4 is needed because the string would otherwise end before its zero byte.
    EXPECT_EQ(bytes.substr(24, 4), std::string("\x0A\x14\x1E\x00", 4));

    Restart();
    // Both the boxes and the view's own values are checked, as a box could be ticked again without
    // the setting taking effect.
    EXPECT_TRUE(Config()->IsChecked(penwick::CDialogDC::kLimitFive));
    EXPECT_EQ(View()->m_fiveSuggestions, 1);
    EXPECT_TRUE(Window()->IsControlShown(penwick::CDialogDico::kLabelF5));
    EXPECT_EQ(Config()->listTextColour, platform::Rgb(10, 20, 30));
    EXPECT_TRUE(Config()->IsChecked(penwick::CDialogDC::kNoRepeatFirst));
    EXPECT_EQ(View()->m_noRepeatFirstWord, 1);
    // The file has the keypad "+" box unchecked: F1 to F10 still choose the suggestions.
    EXPECT_TRUE(F1Registered());
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
}

// The dictionary the pupil chose stays in force when the list's font changes, when a dictionary is added, and at
// the next start.
TEST_F(PenwickConfiguration, TheChosenDictionaryStaysChosen) {
    {
        // The temporary stream closes the file at the end of the statement, so its content is on
        // disk before Start looks for dictionaries. Each line is a word, a tab and a number, the
        // higher number first.
        std::ofstream(Folder() + "/Dictionnaire-anglais.dic") << "cherry\t5\nchurch\t4\n";
        std::ofstream(Folder() + "/sciences.dic") << "chlorophylle\t5\n";
    }
    Start();
    ASSERT_EQ(Config()->ItemText(penwick::CDialogDC::kDictionaryCombo, 1), QStringLiteral("Dictionnaire-anglais"));
    Config()->SetCurSel(penwick::CDialogDC::kDictionaryCombo, 1);
    // Setting the line and notifying the change are two steps, and both are needed to act as a
    // user's pick does.
    Config()->Notify(penwick::CDialogDC::kDictionaryCombo, platform::ui::Notify::SelChange);
    const auto offered = [this] {
        // The leading blank ends the word of the previous call, so that "ch" is looked up afresh
        // each time.
        TypeElsewhere(" ch");
        return Rows().empty() ? std::string() : Rows().front();
    };
    EXPECT_EQ(offered(), "cherry");
    // The rebuilt window must not fall back to the main dictionary: the line in the list and the
    // words offered are checked separately.
    View()->RecreateSuggestionWindow("Comic Sans MS", 16);
    EXPECT_EQ(Config()->CurSel(penwick::CDialogDC::kDictionaryCombo), 1);
    EXPECT_EQ(offered(), "cherry");
    // The new name comes before the chosen one in the alphabet, so the chosen line may move. From
    // here on the test compares the line's text and not its number.
    ASSERT_FALSE(penwick::CreateDictionary("aaa-histoire").empty());
    Config()->FillDictionaryCombos();
    EXPECT_EQ(Config()->ItemText(penwick::CDialogDC::kDictionaryCombo,
                                 Config()->CurSel(penwick::CDialogDC::kDictionaryCombo)),
              QStringLiteral("Dictionnaire-anglais"));

    Restart();
    EXPECT_EQ(Config()->ItemText(penwick::CDialogDC::kDictionaryCombo,
                                 Config()->CurSel(penwick::CDialogDC::kDictionaryCombo)),
              QStringLiteral("Dictionnaire-anglais"));
    EXPECT_EQ(offered(), "cherry");
    // Back to the main dictionary: the next start keeps that too.
    Config()->SetCurSel(penwick::CDialogDC::kDictionaryCombo, 0);
    Config()->Notify(penwick::CDialogDC::kDictionaryCombo, platform::ui::Notify::SelChange);
    Restart();
    EXPECT_EQ(Config()->CurSel(penwick::CDialogDC::kDictionaryCombo), 0);
    // "chat" is the first "ch" word of the main dictionary, whereas the English one gave "cherry".
    EXPECT_EQ(offered(), "chat");
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
}

TEST_F(PenwickConfiguration, ACutFileLoadsWhatItHoldsAndSaysTheRestIsMissing) {
    penwick::WritingAidConfig config;
    config.keypadChoice = 1;
    config.dictionaryOff = 1;
    // A whole file has 925 bytes. Of the two settings made here, the keypad choice lies within the
    // first 850 and the switched-off dictionary beyond them, so one is read and the other keeps
    // its default.
    const std::string bytes = penwick::EncodeConfiguration(config).substr(0, 850);
    // The folder is made by hand because no program has run yet in this home, and opening a file
    // does not create its folder.
    QDir().mkpath(QFileInfo(QString::fromStdString(ConfigPath())).path());
    QFile file(QString::fromStdString(ConfigPath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Closing writes the buffered bytes out before the program reads the file.
    file.close();
    Start();
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(View()->m_keypadMode, 1);
    EXPECT_FALSE(Config()->IsChecked(penwick::CDialogDC::kDictionaryOff)); // beyond the cut
    const auto box = dialogs->LastMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->text.contains(QStringLiteral("incomplet"))) << box->text.toStdString();
}

TEST_F(PenwickConfiguration, SettingsThatCannotBeSavedAreSaidOnce) {
    // A file in the place of the settings folder: nothing can be written there, whoever runs the test.
    QDir().mkpath(QString::fromStdString(Home() + "/config"));
    QFile blocker(QString::fromStdString(Home() + "/config/Tellaro"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Start();
    // Each of the three clicks changes a setting and so leads to an attempt to save. One box in
    // all shows that the failure is reported the first time and not repeated.
    Config()->Click(penwick::CDialogDC::kLimitFive);
    Config()->Click(penwick::CDialogDC::kLimitFive);
    Config()->Click(penwick::CDialogDC::kKeypad);
    const auto boxes = dialogs->MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << boxes.front().text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("enregistrer ses réglages")));
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(View()->m_keypadMode, 1); // the setting itself holds
}

} // namespace

namespace {

// The suggestion window's dictionary picture, clicked with the mouse, goes through the language dictionaries
// of the program folder (English, German, Spanish, Italian, Portuguese) and back to the main dictionary.
class PenwickLanguageDictionaries : public PenwickTest {
protected:
    void SetUp() override {
        PenwickTest::SetUp();
        WriteDictionary();
        // Two of the five languages get a file, so the clicks have both installed and missing ones
        // to pass. The files must be there before Start.
        WriteFile("Dictionnaire-anglais.dic", "the\t9\nthink\t5\n");
        WriteFile("Dictionnaire-italien.dic", "tavolo\t9\ntanto\t5\n");
        Start();
    }
    void WriteFile(const char* name, const char* text) {
        QFile file(QString::fromStdString(Folder() + "/" + name));
        // Text mode is not asked for, so the bytes are written as given. The file is closed when
        // the function ends.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A left press on the picture, as the user gives it; the click counts once the picture's flash is over.
    void ClickDictionaryPicture() {
        // The cast gives null if the control is of another class, which the next line turns into a
        // failure rather than a crash.
        auto* picture =
            qobject_cast<platform::ui::PictureButton*>(Window()->Control(penwick::CDialogDico::kDictionary));
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->isVisible());
        const QPoint at = picture->rect().center();
        // The press names the left button as held, and the release below names none held, as Qt
        // reports them. Both lie at the centre so that the release counts as a click on the
        // picture.
        QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(picture, &release);
        // The dictionary changes when the flash ends, so returning earlier would let a test read
        // the old one.
        ASSERT_TRUE(tellaro_test::WaitFor([picture] { return !picture->IsFlashing(); }));
    }
    std::string ChosenDictionary() const {
        const int line = Config()->CurSel(penwick::CDialogDC::kDictionaryCombo);
        return Config()->ItemText(penwick::CDialogDC::kDictionaryCombo, line).toStdString();
    }
    std::vector<std::string> Offered(const char* typed) {
        TypeElsewhere(typed);
        std::vector<std::string> rows = Rows();
        // Blank rows are removed so that the lists can be compared whole.
        rows.erase(std::remove(rows.begin(), rows.end(), std::string()), rows.end());
        // The rows are copied before this blank, which ends the word and empties the list. It also
        // lets the next call begin a new word.
        TypeElsewhere(" ");
        return rows;
    }
};

TEST_F(PenwickLanguageDictionaries, ThePictureGoesThroughTheInstalledLanguagesAndBackToTheMainDictionary) {
    EXPECT_EQ(ChosenDictionary(), "Dictionnaire principal");
    EXPECT_THAT(Offered("ch"), ::testing::Not(::testing::IsEmpty()));
    // The main dictionary has no word in "th" and the English one has two, so this prefix tells
    // which of them is in use.
    EXPECT_THAT(Offered("th"), ::testing::IsEmpty());

    ClickDictionaryPicture(); // English
    EXPECT_EQ(ChosenDictionary(), "Dictionnaire-anglais");
    // The order follows the numbers in the file: "the" with 9 comes before "think" with 5.
    EXPECT_EQ(Offered("th"), (std::vector<std::string>{"the", "think"}));

    // German and Spanish have no file here: those clicks leave the English dictionary in use.
    ClickDictionaryPicture();
    ClickDictionaryPicture();
    EXPECT_EQ(ChosenDictionary(), "Dictionnaire-anglais");
    EXPECT_EQ(Offered("th").front(), "the");

    ClickDictionaryPicture(); // Italian
    EXPECT_EQ(ChosenDictionary(), "Dictionnaire-italien");
    EXPECT_EQ(Offered("ta"), (std::vector<std::string>{"tavolo", "tanto"}));

    ClickDictionaryPicture(); // Portuguese: no file
    EXPECT_EQ(ChosenDictionary(), "Dictionnaire-italien");
    // The sixth click closes the round: English, German, Spanish, Italian, Portuguese, main
    // dictionary.
    ClickDictionaryPicture(); // back to the main dictionary
    EXPECT_EQ(ChosenDictionary(), "Dictionnaire principal");
    EXPECT_THAT(Offered("ch"), ::testing::Not(::testing::IsEmpty()));
    EXPECT_THAT(Offered("th"), ::testing::IsEmpty());
    // Languages without a file are passed over silently.
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
}

} // namespace
