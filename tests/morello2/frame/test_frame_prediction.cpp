// Word prediction and spelling help in the running program: the suggestion window while typing and its F-key
// choice, the editor's context menu of an unknown word, the spelling window's buttons and the word look-ups.
#include "frame_fixture.h"

#include "morello2/frame/frame_state.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/language/phonetic_key.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/language/spell_check.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/spelling_suggestions.h"
#include "morello2/prediction/voice_notes.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/speech_windows.h"
#include "platform/audio/fake_wave_device.h"
#include "platform/audio/wav_file.h"
#include "platform/input/fake_input.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/ui/ribbon.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QWindow>

using namespace frametest;
using shelltest::ReadFile;
using shelltest::WaitFor;

namespace {

// Turns a UTF-8 literal into the one-byte-per-character text the editor and dictionaries hold.
// Positions depend on it: "une école ici" is 13 characters here but 14 bytes in UTF-8.
std::string L(const char* utf8) {
    return platform::Utf8ToCp1252(utf8);
}

// A key pressed and released on a widget, as the keyboard sends it.
void KeyClick(QWidget* widget, int key, const QString& text = QString()) {
    // sendEvent runs the handler before it returns, so a test can check the text straight after a
    // key. Whatever the program leaves to the event loop still needs WaitFor.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

void KeyClicks(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        // Letters get their Qt key code by distance from A: 'c' becomes 'C', 2 after 'A', hence
        // Key_A + 2, which is Key_C. Other characters than letters and the blank get key 0 and are
        // known by their text alone.
        const int key = c == ' ' ? Qt::Key_Space : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0;
        KeyClick(widget, key, QString(c));
    }
}

} // namespace

// Runs the whole frame over a dictionary of 19 words, so that the suggestions and sound-alikes a
// test expects are known. The prediction and spelling state lives in globals that outlast a frame,
// hence the resets on both sides of each test. Typing goes through KeyClicks, clicks through mouse
// or context menu events on the editor's viewport, and answers to menus and dialogs are queued in
// the dialogs object before the action that asks for them.
class PredictionFrameTest : public FrameTest {
protected:
    // The order matters: globals are reset, both dictionary files are written and the opener is
    // put on the path before Start, so that the frame finds them when it starts.
    void SetUp() override {
        FrameTest::SetUp();
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
        ResetPredictionContext();
        ResetPredictionList();
        // A small main dictionary, most frequent first, and a spelling list of its words.
        const std::vector<MainDictionaryRecord> words = {
            {"le", 2},      {"la", 3},       {"une", 1},    {"petit", 26},  {"chat", 17}, {"chien", 17}, {"chose", 16},
            {"chemin", 17}, {"chanter", 11}, {"faute", 16}, {"fautes", 33}, {"et", 23},   {"il", 21},    {"a", 7},
            {"fait", 12},   {"dans", 20},    {"sa", 3},     {"école", 16},  {"puis", 23},
        };
        std::vector<MainDictionaryRecord> records;
        // The list above is written in UTF-8; the file needs the one-byte form. Only "école"
        // differs between the two.
        for (const auto& w : words)
            records.push_back({L(w.word.c_str()), w.category});
        ASSERT_TRUE(WriteMainDictionaryFile(PathIn("dic.lib"), records));
        std::vector<SpellingEntry> spelling;
        for (const auto& w : words) {
            const std::string word = L(w.word.c_str());
            // The key is made from the word in capitals, and ToUpper1252 needs the converted
            // bytes, so L has to come first. The sound-alike tests rest on these keys: "fote" must
            // lead to "faute".
            spelling.push_back({word, PhoneticKey(platform::ToUpper1252(word))});
        }
        ASSERT_TRUE(WriteSpellingDictionaryFile(PathIn("dcp.lib"), spelling));
        PutStandInOpenerOnPath();
        ASSERT_TRUE(Start());
        ASSERT_NE(View(), nullptr);
        ASSERT_NE(SuggestionWindow, nullptr);
        ASSERT_NE(SpellingWindow, nullptr);
        // Forgets whatever was launched during the start, so that Opened and the call counts begin
        // at zero in each test.
        processes.calls.clear();
    }
    // The base class goes first, so that whatever it still runs finds the tables filled; the
    // globals are emptied only afterwards, for the next test.
    void TearDown() override {
        FrameTest::TearDown();
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
        ResetPredictionContext();
        ResetPredictionList();
    }

    // Reads the rows as shown, without their padding. An empty row stays in the result as an empty
    // string, so the size is the row count and not the number of words.
    QStringList WindowRows() const {
        QStringList rows;
        for (int i = 0; i < SuggestionWindow->ItemCount(suggestid::kList); ++i)
            rows << SuggestionWindow->ItemText(suggestid::kList, i).trimmed();
        return rows;
    }
    // Gives the addresses handed to the opener, in the order of the calls. Calls to other
    // programs, or with a different number of arguments, are left out. The record builds up over a
    // test, so the expected sizes count from its start.
    std::vector<std::string> Opened() const {
        std::vector<std::string> opened;
        for (const auto& call : processes.calls)
            if (call.program.find("xdg-open") != std::string::npos && call.arguments.size() == 1)
                opened.push_back(call.arguments[0]);
        return opened;
    }
    // A right click on the middle of the character at pos.
    void RightClickAt(int pos) {
        // PosFromChar gives the corner of the character; the small offset puts the click inside it
        // and not on the edge shared with its neighbour. A choice for the menu must be queued
        // before this is called, because the menu is answered while the event is handled.
        const QPoint inViewport = View()->PosFromChar(pos) + QPoint(2, 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, View()->viewport()->mapTo(View(), inViewport),
                                View()->viewport()->mapToGlobal(inViewport));
        QCoreApplication::sendEvent(View()->viewport(), &event);
    }
};

TEST_F(PredictionFrameTest, TypingShowsTheSuggestionsAndF1InsertsTheFirst) {
    View()->setFocus();
    KeyClicks(View(), "le petit ch");
    // The window may appear only once the event loop has run, so its visibility is waited for
    // before the rows are read.
    ASSERT_TRUE(WaitFor([] { return SuggestionWindow->isVisible(); }));
    const QStringList rows = WindowRows();
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows)
        EXPECT_TRUE(row.startsWith("ch")) << row.toStdString();
    EXPECT_TRUE(SuggestionWindow->IsControlShown(suggestid::kLabelF10));
    // Kept before the key is pressed, because the choice empties the list.
    const std::string first = platform::ToCp1252(rows.front());
    KeyClick(View(), Qt::Key_F1);
    // The word replaces the two letters typed, it is not added after them, and a blank follows so
    // that the next word can be typed at once.
    EXPECT_EQ(View()->GetText(), "le petit " + first + " ");
    EXPECT_EQ(SuggestionWindow->ItemCount(suggestid::kList), 0);
    // Capitals typed are kept.
    KeyClicks(View(), "CH");
    ASSERT_FALSE(WindowRows().isEmpty());
    // A row equal to its own capitals shows that the suggestions took the case of the typed "CH".
    EXPECT_EQ(WindowRows().front(), WindowRows().front().toUpper());
}

// The suggestion window floats above the editor's window only, and never over the line being typed: typing down
// the page, it moves off each line it would cover, below the line or, near the bottom, above it.
TEST_F(PredictionFrameTest, TheSuggestionWindowStaysOffTheLineBeingTyped) {
    View()->setFocus();
    KeyClicks(View(), "le ch");
    ASSERT_TRUE(WaitFor([] { return SuggestionWindow->isVisible(); }));
    EXPECT_FALSE(SuggestionWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_NE(SuggestionWindow->windowHandle(), nullptr);
    // The transient parent is what keeps the window above the editor's window without the flag
    // that would put it above every program.
    EXPECT_EQ(SuggestionWindow->windowHandle()->transientParent(), View()->window()->windowHandle());
    bool wentAbove = false;
    // The number of lines only has to be large enough to bring the caret to the bottom; the check
    // after the loop fails if it never got there.
    for (int line = 0; line < 60; ++line) {
        KeyClick(View(), Qt::Key_Return);
        KeyClicks(View(), "le ch");
        ASSERT_TRUE(SuggestionWindow->isVisible());
        // A function and not a stored rectangle, because the view may scroll while the wait runs.
        // It covers the full width of the viewport at the caret's height, in screen coordinates
        // like the window's frame.
        const auto typed = [this] {
            const QRect caret = View()->cursorRect();
            return QRect(View()->viewport()->mapToGlobal(QPoint(0, caret.top())),
                         QSize(View()->viewport()->width(), caret.height()));
        };
        // The window system moves the window after the program asks.
        EXPECT_TRUE(WaitFor([&] { return !SuggestionWindow->frameGeometry().intersects(typed()); })) << "line " << line;
        // Once true it stays true: a single line with the window above it is enough.
        wentAbove = wentAbove || SuggestionWindow->frameGeometry().bottom() < typed().top();
    }
    EXPECT_TRUE(wentAbove) << "near the bottom of the window the suggestions go above the line";
}

TEST_F(PredictionFrameTest, ChoicesFollowThePageSizeAndStayInsideTheList) {
    g_suggestionPageSize = 5;
    View()->setFocus();
    KeyClicks(View(), "ch");
    // The list keeps ten rows although only five choices are offered on a page.
    ASSERT_EQ(SuggestionWindow->ItemCount(suggestid::kList), 10);
    // Choices count from 0. With five on a page, choice 2, the third, takes entry 4 of the
    // suggestions; with ten on a page choice 4 takes that same entry, as the view's commands show
    // further down.
    const std::string third = g_predictionSuggestions[4];
    ASSERT_FALSE(third.empty());
    // Outside the five choices: refused, and the text checked below shows that nothing was
    // inserted.
    EXPECT_FALSE(ChooseSuggestion(6));
    EXPECT_TRUE(ChooseSuggestion(2));
    EXPECT_EQ(View()->GetText(), third + " ");
    g_suggestionPageSize = 10;
    EXPECT_FALSE(ChooseSuggestion(12));
    EXPECT_FALSE(ChooseSuggestion(11)) << "an empty row inserts nothing";
    // Still the text of the one accepted choice, so neither refused number left a trace.
    EXPECT_EQ(View()->GetText(), third + " ");
}

TEST_F(PredictionFrameTest, PagingButtonsMoveTheOffsetAndTheNumberingFollowsTheLimit) {
    View()->setFocus();
    KeyClicks(View(), "c");
    // Going back from the first page leaves the offset at 0; it must not become negative, since it
    // points into the suggestions.
    SuggestionWindow->Click(suggestid::kPreviousPage);
    EXPECT_EQ(g_suggestionPageOffset, 0);
    SuggestionWindow->ShowSuggestionNumbering(true);
    EXPECT_TRUE(SuggestionWindow->IsControlShown(suggestid::kLabelF5));
    EXPECT_FALSE(SuggestionWindow->IsControlShown(suggestid::kLabelF10));
    // The numbering looks at this flag when it is shown, so it is set before the call: the same
    // ten rows then carry digits in place of F keys.
    g_chooseWithKeypad = 1;
    SuggestionWindow->ShowSuggestionNumbering(false);
    EXPECT_TRUE(SuggestionWindow->IsControlShown(suggestid::kLabelDigits10));
    // ShowSuggestionNumbering also records the limit: after false the five-suggestion flag is off.
    EXPECT_EQ(g_limitToFiveSuggestions, 0);
}

TEST_F(PredictionFrameTest, TheContextMenuOfAMisspeltWordListsItsSoundAlikes) {
    View()->SetText("une fote et une Fote");
    // The end is exclusive: "fote" fills positions 4 to 7, so 4 to 8 marks the word without the
    // blank after it.
    View()->MarkMisspelled(4, 8, true, false);
    // A choice of 0 closes the menu without running a command, which leaves its texts to be
    // examined.
    dialogs->menuChoices.push_back(0);
    RightClickAt(5);
    const std::vector<platform::ui::PopupMenuRecord> menus = dialogs->PopupMenus();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_FALSE(menus[0].texts.isEmpty());
    EXPECT_EQ(menus[0].texts.front(), QString::fromUtf8("-> faute"));
    EXPECT_TRUE(menus[0].texts.contains(QStringLiteral("Plus de suggestions...")));
    EXPECT_TRUE(menus[0].texts.contains(QStringLiteral("Ignorer")));
    EXPECT_TRUE(menus[0].texts.contains(QStringLiteral("Ajouter au dictionnaire")));
    EXPECT_TRUE(menus[0].texts.contains(QString::fromUtf8("Lecture vocale du mot")));
    EXPECT_EQ(g_menuWord, "fote");

    // The suggestion replaces the word, in the case of the word clicked, and its mark goes.
    dialogs->menuChoices.push_back(12020);
    // Position 17 lies in the second word, "Fote" at 16 to 19. Command 12020 takes the first
    // suggestion, and "faute" goes in as "Faute" because the clicked word starts with a capital.
    RightClickAt(17);
    EXPECT_EQ(View()->GetText(), "une fote et une Faute");
    // "Ignorer" takes the mark off every occurrence and the check passes the word from now on.
    View()->MarkMisspelled(4, 8, true, false);
    dialogs->menuChoices.push_back(11007);
    RightClickAt(5);
    EXPECT_FALSE(HasMisspellingMark(*View(), 5));
    // Ignoring also makes the word known to the check; if only the mark were removed, the next
    // check could bring it back.
    EXPECT_TRUE(IsKnownWord("fote"));
    // A known word gives only the word tools.
    dialogs->menuChoices.push_back(0);
    // Position 1 is inside "une", which is in the dictionary, so the menu opens with "Couper" and
    // not with a "->" suggestion.
    RightClickAt(1);
    EXPECT_EQ(dialogs->PopupMenus().back().texts.front(), QStringLiteral("Couper"));
}

// A suggestion chosen in the context menu is one undo step: the history before it stays, and "Annuler" takes back
// the replacement alone, then the typing.
TEST_F(PredictionFrameTest, ASuggestionFromTheContextMenuKeepsTheUndoHistory) {
    View()->setFocus();
    // Typed key by key so that the editor has an undo history to lose; the undo checks below
    // depend on it.
    KeyClicks(View(), "une fote");
    ASSERT_EQ(View()->GetText(), "une fote");
    View()->MarkMisspelled(4, 8, true, false);
    dialogs->menuChoices.push_back(12020);
    RightClickAt(5);
    ASSERT_EQ(View()->GetText(), "une faute");
    ASSERT_TRUE(View()->CanUndo()) << "the history is gone";
    Frame()->SendCommand(viewcmd::kUndo);
    // One undo must bring back the whole word. A replacement recorded as a deletion and an
    // insertion would stop halfway.
    EXPECT_EQ(View()->GetText(), "une fote");
    ASSERT_TRUE(View()->CanUndo()) << "the typing before the choice is no longer undoable";
    // How many steps the typing was grouped into is not fixed here, only that undoing them all
    // ends at the empty text.
    while (View()->CanUndo())
        Frame()->SendCommand(viewcmd::kUndo);
    EXPECT_EQ(View()->GetText(), "");
    Frame()->SendCommand(viewcmd::kRedo);
    EXPECT_NE(View()->GetText(), "");
}

TEST_F(PredictionFrameTest, TheSpellingWindowCorrectsEverywhereAndAddsWords) {
    View()->SetText("une fote, Fote et FOTE puis zorglub");
    // The caret is put at the top, so the first unknown word met is the first "fote".
    View()->SetSel(0, 0);
    Frame()->OnCorrectSpelling();
    ASSERT_TRUE(SpellingWindow->isVisible());
    EXPECT_EQ(g_spellingWord, "fote");
    ASSERT_GT(SpellingWindow->ItemCount(spellid::kSuggestions), 0);
    EXPECT_EQ(SpellingWindow->ItemText(spellid::kSuggestions, 0), QStringLiteral("faute"));
    EXPECT_EQ(SpellingWindow->ControlAs<platform::RichEdit>(spellid::kContext)->GetText(),
              "une fote, Fote et FOTE puis zorglub");
    // The word under examination is also selected in the editor, so the pupil sees where it
    // stands.
    EXPECT_EQ(View()->GetSelText(), "fote");

    SpellingWindow->Click(spellid::kCorrectAll);
    // Each occurrence keeps its own case: "fote", "Fote" and "FOTE" become "faute", "Faute" and
    // "FAUTE" from the one suggestion.
    EXPECT_EQ(View()->GetText(), "une faute, Faute et FAUTE puis zorglub");
    // The check went on to the next unknown word, which has no sound-alike.
    EXPECT_EQ(g_spellingWord, "zorglub");
    EXPECT_EQ(SpellingWindow->ItemText(spellid::kSuggestions, 0), QStringLiteral("Aucune suggestion"));
    // The only row is the notice "Aucune suggestion", which must not be taken for a word and
    // written into the text.
    SpellingWindow->Click(spellid::kCorrect);
    EXPECT_EQ(g_spellingWord, "zorglub") << "no suggestion: the check stays on the word";

    SpellingWindow->Click(spellid::kAddWord);
    const std::string user = ReadFile(platform::InAppFolder(kUserDictionaryFileName));
    // The next line counts back from the end, and with a shorter file the unsigned subtraction
    // would wrap round. The entry is 11 bytes: 7 letters, a tab, the digit, a blank and the line
    // end.
    ASSERT_GE(user.size(), 11u);
    EXPECT_EQ(user.substr(user.size() - 11), "zorglub\t5 \n");
    EXPECT_TRUE(IsKnownWord("zorglub"));
    // "zorglub" was the last unknown word, so adding it ends the check: the window hides and the
    // closing message appears.
    EXPECT_FALSE(SpellingWindow->isVisible());
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_EQ(dialogs->LastMessageBox()->text, QString::fromUtf8("La verification orthographique est terminée"));
}

TEST_F(PredictionFrameTest, IgnoreInTheSpellingWindowSkipsTheWordForTheRun) {
    View()->SetText("fote puis fote puis zorglub");
    View()->SetSel(0, 0);
    Frame()->OnCorrectSpelling();
    ASSERT_EQ(g_spellingWord, "fote");
    SpellingWindow->Click(spellid::kIgnore);
    // One click passes over both occurrences of "fote" and goes straight to the next unknown word.
    EXPECT_EQ(g_spellingWord, "zorglub");
    // Position 11 is in the second "fote", at 10 to 13, which was never shown in the window and
    // must carry no mark either.
    EXPECT_FALSE(HasMisspellingMark(*View(), 11));
}

TEST_F(PredictionFrameTest, LookUpsOpenEncodedAddressesOnly) {
    View()->SetText(L("une école ici"));
    // Selects "école", positions 4 to 8, counting é as one character.
    View()->SetSel(4, 9);
    ASSERT_TRUE(Frame()->SendCommand(kIdOnlineDefinitions));
    ASSERT_TRUE(Frame()->SendCommand(kIdEncyclopedia));
    // The whole text this time, to see blanks in an address.
    View()->SetSel(0, 13);
    ASSERT_TRUE(Frame()->SendCommand(kIdOnlineSynonyms));
    const std::vector<std::string> opened = Opened();
    ASSERT_EQ(opened.size(), 3u);
    // The one byte of é in the editor becomes its two UTF-8 bytes, C3 and A9, each written with a
    // percent sign; blanks become %20.
    EXPECT_EQ(opened[0], "https://www.cnrtl.fr/definition/academie8/%C3%A9cole");
    EXPECT_EQ(opened[1], "https://fr.vikidia.org/wiki/%C3%A9cole");
    EXPECT_EQ(opened[2], "https://www.cnrtl.fr/synonymie/une%20%C3%A9cole%20ici");
}

// A look-up from the ribbon waits for its page with the turning window, 30 seconds at most; a page already
// open needs no wait.
TEST_F(PredictionFrameTest, ALookUpWaitsForItsPageUnlessItIsOpenAlready) {
    // The input object is a fake in these tests; the cast gives access to AddWindow, with which a
    // browser window can be made to appear.
    auto* input = dynamic_cast<platform::input::FakeInput*>(&platform::input::Input());
    ASSERT_NE(input, nullptr);
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    platform::ui::RibbonElement* vikidia = ribbon->FindElement(kIdEncyclopedia);
    ASSERT_NE(vikidia, nullptr);
    View()->SetText(L("une école ici"));
    View()->SetSel(4, 9);
    // Brings the ribbon's enabled states up to date with the new selection before one of them is
    // checked.
    Frame()->UpdateCommandUI();
    ASSERT_TRUE(vikidia->IsEnabled());
    vikidia->Click();
    ASSERT_EQ(Opened().size(), 1u);
    // The wait is seen through its timer: armed while the page is awaited, stopped when it ends.
    EXPECT_TRUE(Frame()->IsTimerArmed(kTimerWaitEncyclopedia));
    EXPECT_EQ(WaitWindowGeometry().size(), QSize(80, 80));
    // The page's window comes: the wait ends at the next tick.
    input->AddWindow(777, QString::fromUtf8("école — Vikidia, l’encyclopédie des 8-13 ans"), QStringLiteral("browser"));
    // The open windows are looked at when the timer ticks, not when a window appears, so the end
    // of the wait has to be waited for.
    ASSERT_TRUE(WaitFor([this] { return !Frame()->IsTimerArmed(kTimerWaitEncyclopedia); }));
    // Asked again while the page is open: no wait.
    vikidia->Click();
    EXPECT_EQ(Opened().size(), 2u);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerWaitEncyclopedia));
    // The web search has no wait.
    ribbon->FindElement(wordtoolsmenuid::kSearch)->Click();
    EXPECT_EQ(Opened().size(), 3u);
    for (unsigned timer : {kTimerWaitDefinition, kTimerWaitSynonyms, kTimerWaitEncyclopedia})
        EXPECT_FALSE(Frame()->IsTimerArmed(timer)) << timer;
}

// Paging the suggestions with ">>" or "<<" ticks the settings' box of the word's end in the text; a forward page
// past the last one changes nothing.
TEST_F(PredictionFrameTest, PagingTheSuggestionsTicksTheBoxOfTheWordsEnd) {
    CDialogDC* settings = PredictionSettingsWindow;
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->IsChecked(predictid::kEndInText));
    View()->setFocus();
    KeyClicks(View(), "le petit ch");
    ASSERT_TRUE(WaitFor([] { return SuggestionWindow->isVisible(); }));
    // Fewer suggestions than a page holds, so there is no second page; the forward click below
    // depends on it.
    ASSERT_LT(SuggestionWindow->ItemCount(suggestid::kList), g_suggestionPageSize);
    SuggestionWindow->Click(suggestid::kNextPage);
    EXPECT_FALSE(settings->IsChecked(predictid::kEndInText)) << "no further page";
    EXPECT_EQ(g_suggestionPageOffset, 0);
    // The offset is already 0, yet the click counts as paging and ticks the box.
    SuggestionWindow->Click(suggestid::kPreviousPage);
    EXPECT_TRUE(settings->IsChecked(predictid::kEndInText));
    // Unticked again so that the tick seen next can only come from the other button.
    settings->SetCheck(predictid::kEndInText, false);
    SuggestionWindow->Click(suggestid::kPreviousRow);
    EXPECT_TRUE(settings->IsChecked(predictid::kEndInText));
}

// The buttons of the ribbon's "Mots" category are enabled and act on the selected word, or the word at the caret.
TEST_F(PredictionFrameTest, TheRibbonsWordButtonsLookUpAndReadTheSelectedWord) {
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    // An ASSERT inside this function leaves the function only; the size check on the opened
    // addresses then catches a click that did not happen.
    const auto click = [&](int id) {
        platform::ui::RibbonElement* element = ribbon->FindElement(id);
        ASSERT_NE(element, nullptr) << id;
        // The states are refreshed before every click, since the preceding click may have changed
        // what is enabled.
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(element->IsEnabled()) << id;
        element->Click();
    };
    View()->SetText(L("une école ici"));
    View()->SetSel(4, 9);
    // This order is the order of the opened addresses, which the indexes below rely on.
    for (const int id : {wordtoolsmenuid::kSearch, wordtoolsmenuid::kImages, wordtoolsmenuid::kDefinition,
                         wordtoolsmenuid::kSynonyms, wordtoolsmenuid::kEncyclopedia})
        click(id);
    const std::vector<std::string> opened = Opened();
    ASSERT_EQ(opened.size(), 5u);
    for (const std::string& address : opened)
        EXPECT_NE(address.find("%C3%A9cole"), std::string::npos) << address;
    EXPECT_EQ(opened[2], "https://www.cnrtl.fr/definition/academie8/%C3%A9cole");
    EXPECT_EQ(opened[3], "https://www.cnrtl.fr/synonymie/%C3%A9cole");
    EXPECT_NE(opened[0], opened[1]) << "the web search and the image search";

    // "Mot" reads the word at the caret; the caret stays.
    View()->SetSel(11, 11);
    // The caret stands inside "ici", at 10 to 12, with nothing selected, so the command has to
    // find the word's limits itself.
    click(wordtoolsmenuid::kSpeakWord);
    std::vector<std::string> spoken;
    EXPECT_TRUE(shelltest::WaitFor([&] {
        // Played inside the wait because the text may reach the engine only after some events; a
        // single call beforehand could come too early.
        engine->PlayAll();
        spoken = SpokenTexts(*engine);
        return spoken == std::vector<std::string>{"ici "};
    })) << ::testing::PrintToString(spoken);
    EXPECT_EQ(View()->GetSel().min, 11);
}

TEST_F(PredictionFrameTest, TheSettingsWindowSetsTheOptionsOfThePrediction) {
    CDialogDC* settings = PredictionSettingsWindow;
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsChecked(predictid::kSpaceSelects));
    EXPECT_EQ(g_spaceSelectsFirst, 1);

    // "Mode suggestion unique" takes the first-word memory and leaves the others.
    settings->Click(predictid::kNoRepeatList);
    EXPECT_EQ(g_noRepeatWholeList, 1);
    settings->Click(predictid::kLimitFive);
    EXPECT_EQ(g_suggestionPageSize, 5);
    EXPECT_TRUE(SuggestionWindow->IsControlShown(suggestid::kLabelF5));
    settings->Click(predictid::kSingleSuggestion);
    // One click changes four things: it ticks the first-word memory, unticks the whole-list memory
    // and the limit of five, and so brings the page back to ten. The globals are checked beside
    // the boxes because the prediction works from them.
    EXPECT_TRUE(settings->IsChecked(predictid::kNoRepeatFirst));
    EXPECT_FALSE(settings->IsChecked(predictid::kNoRepeatList));
    EXPECT_FALSE(settings->IsChecked(predictid::kLimitFive));
    EXPECT_EQ(g_noRepeatActive, 1);
    EXPECT_EQ(g_noRepeatWholeList, 0);
    EXPECT_EQ(g_suggestionPageSize, 10);
    // The two memories exclude each other and start afresh.
    g_proposedWords = {"chat"};
    settings->Click(predictid::kNoRepeatList);
    EXPECT_FALSE(settings->IsChecked(predictid::kNoRepeatFirst));
    // The "chat" planted above is gone, so a word proposed under the first memory is not held back
    // by the second.
    EXPECT_TRUE(g_proposedWords.empty());

    // Keypad digits and hidden numbers.
    settings->Click(predictid::kKeypad);
    EXPECT_EQ(g_chooseWithKeypad, 1);
    EXPECT_TRUE(SuggestionWindow->IsControlShown(suggestid::kLabelDigits10));
    settings->Click(predictid::kHideNumbers);
    EXPECT_EQ(g_showSuggestionNumbers, 0);
    // Hiding the numbers also hides the digit labels, and showing them again brings back the
    // digits and not the F keys, so the keypad choice survives.
    EXPECT_FALSE(SuggestionWindow->IsControlShown(suggestid::kLabelDigits10));
    settings->Click(predictid::kHideNumbers);
    EXPECT_EQ(g_showSuggestionNumbers, 1);
    EXPECT_TRUE(SuggestionWindow->IsControlShown(suggestid::kLabelDigits10));

    // Unticking the check while typing takes every spelling mark off at once.
    View()->SetText("une fote et une autre fote");
    View()->MarkMisspelled(4, 8, true, false);
    // The second "fote" is at 22 to 25; two marks far apart show that the whole text is covered.
    View()->MarkMisspelled(22, 26, true, false);
    settings->Click(predictid::kSpellWhileTyping);
    // Two clicks, so that one of them unticks the box whichever way it started.
    settings->Click(predictid::kSpellWhileTyping);
    EXPECT_FALSE(HasMisspellingMark(*View(), 5));
    EXPECT_FALSE(HasMisspellingMark(*View(), 23));

    // A colour chosen for the list colours it.
    dialogs->colours.push_back(QColor(10, 20, 30));
    settings->Click(predictid::kTextColour);
    // The colour goes to two places: the setting that is kept and the list that is already on
    // screen.
    EXPECT_EQ(settings->listTextColour, platform::Rgb(10, 20, 30));
    EXPECT_EQ(SuggestionWindow->ControlTextColour(suggestid::kList), QColor(10, 20, 30));
}

TEST_F(PredictionFrameTest, AVoiceNoteTagShowsAsOneSymbolAndAClickPlaysItsNote) {
    // The note's sound file in the notes folder; it plays through the recorder on the null device.
    platform::audio::WaveFormat format;
    format.samplesPerSecond = 16000;
    format.channels = 1;
    // 3200 bytes of one constant value; only their number matters, for the play position checked
    // below.
    const std::string samples(3200, '\x11');
    const std::string folder = VoiceNoteFolder();
    QDir().mkpath(QString::fromStdString(folder));
    ASSERT_TRUE(platform::audio::WriteWavFile(folder + "/0007.wav", format, samples.data(), samples.size()));

    View()->SetText("Une note ici.");
    View()->SetSel(8, 8);
    // The number is padded to four digits, so 7 names 0007.wav. Two blanks go in on each side of
    // the tag; the third one before "ici" was in the text already.
    InsertVoiceNoteTag(*View(), 7);
    EXPECT_EQ(View()->GetText(), "Une note  E<0007.wav>   ici.");
    // The caret stays where it was, before the inserted tag.
    EXPECT_EQ(View()->GetSel().min, 8);
    // The E is the link, the ten characters after it are hidden.
    View()->SetSel(11, 21);
    // Positions 11 to 20 hold "<0007.wav>", the part that must not be seen; the end of a selection
    // is exclusive.
    EXPECT_TRUE(View()->GetSelectionCharFormat().effects & platform::kCfeHidden);
    View()->SetSel(10, 21);
    EXPECT_TRUE(View()->GetSelectionCharFormat().effects & platform::kCfeLink);

    // A click on the symbol plays 0007.wav.
    const QPoint at = View()->PosFromChar(10) + QPoint(2, 4);
    // The position is in the viewport's coordinates, those of the widget that receives the event.
    QMouseEvent press(QEvent::MouseButtonPress, at, View()->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(View()->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, View()->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(View()->viewport(), &release);
    ASSERT_NE(RecorderWindow, nullptr);
    EXPECT_EQ(RecorderWindow->CurrentPath(), folder + "/0007.wav");
    // The position counts bytes from the start of the file, so a note played to its end stands at
    // the 44 bytes of the WAV header plus the 3200 of sound.
    EXPECT_TRUE(shelltest::WaitFor([] { return RecorderWindow->PlayPosition() == 44 + 3200; }));
    // The note plays through the recorder's window without bringing it up.
    EXPECT_FALSE(RecorderWindow->isVisible());

    // A damaged tag comes back.
    View()->SetText("note y <0002.wav> et y  <0003.wav>");
    // The damaged tags have a "y" and blanks where the "E" should be. With 1 the tag with one
    // blank is repaired and the one with two is left; the call with 2 then repairs that one. The
    // "y" of the sentence's own text has to be told apart from them.
    RepairVoiceNoteTags(*View(), 1);
    EXPECT_EQ(View()->GetText(), "note E<0002.wav> et y  <0003.wav>");
    RepairVoiceNoteTags(*View(), 2);
    EXPECT_EQ(View()->GetText(), "note E<0002.wav> et E<0003.wav>");
}

TEST_F(PredictionFrameTest, ALinkClickAsksAndOpensOnlyWebAddresses) {
    const auto clickLinkAt = [this](int pos) {
        const QPoint at = View()->PosFromChar(pos) + QPoint(2, 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, View()->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(View()->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, View()->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(View()->viewport(), &release);
    };
    View()->SetText("voir https://ici.fr/page et file:///etc/passwd fin");
    // The text is set as plain text; running the events gives the editor time to recognise the
    // addresses before one is clicked.
    shelltest::RunEventsFor(100);
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    // Position 8 is inside the web address, which starts at 5; position 30, clicked later, is
    // inside the file address, which starts at 28.
    clickLinkAt(8);
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_EQ(dialogs->LastMessageBox()->text,
              QString::fromUtf8("Voulez vous ouvrir ce lien ?\n\n\nhttps://ici.fr/page"));
    EXPECT_EQ(dialogs->LastMessageBox()->caption, QStringLiteral("Confirmation"));
    // A file address is never opened, even after a yes.
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    clickLinkAt(30);
    // The question is asked for the file address too; the refusal comes after the answer.
    ASSERT_EQ(dialogs->MessageBoxes().size(), 2u);
    EXPECT_EQ(dialogs->LastMessageBox()->text,
              QString::fromUtf8("Voulez vous ouvrir ce lien ?\n\n\nfile:///etc/passwd"));
    const std::vector<std::string> opened = Opened();
    // Two answers of yes but one opened address: the kind of address decides, not the answer.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://ici.fr/page");
}

TEST_F(PredictionFrameTest, TheListFontButtonChangesTheSuggestionWindowsFont) {
    platform::ui::FontChoice choice;
    choice.font = QFont(QStringLiteral("DejaVu Serif"), 18);
    dialogs->fonts.push_back(choice);
    PredictionSettingsWindow->Click(predictid::kListFont);
    EXPECT_EQ(g_defaultCharFormat.faceName, "DejaVu Serif");
    // The height is kept in twentieths of a point: 18 x 20 = 360.
    EXPECT_EQ(g_defaultCharFormat.height, 360);
    EXPECT_EQ(SuggestionWindow->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(SuggestionWindow->font().pointSize(), 18);
    // Cancelled: nothing changes.
    dialogs->fonts.push_back(std::nullopt);
    // An empty choice is what a cancelled font dialog gives back.
    PredictionSettingsWindow->Click(predictid::kListFont);
    EXPECT_EQ(g_defaultCharFormat.height, 360);
}

TEST_F(PredictionFrameTest, LinkGroupsOfImportedTextsShowTheirTextAsALink) {
    View()->SetText("Voir $$le site<http://www.exemple.fr> ici, $$rien $$a<b> et HYPERLINK \"https://x.fr\" fin");
    ApplyLinkFormatting(*View(), true);
    // Three kinds of text are handled: a "$$" group with a target in angle brackets, a "$$"
    // without one, and a HYPERLINK field. The field leaves a single blank, which with the blanks
    // around it makes the three before "fin".
    const std::string text = View()->GetText();
    // The field went; the lone "$$" before another became blanks; the groups keep their length.
    EXPECT_EQ(text, "Voir $$le site<http://www.exemple.fr> ici,   rien $$a<b> et   fin");
    // The groups keep their characters, so positions can be counted in the first text: "$$" at 5
    // and 6 is hidden, "le site" at 7 to 13 is the visible link, and the target with its brackets
    // at 14 to 36 is hidden.
    View()->SetSel(5, 7);
    EXPECT_TRUE(View()->GetSelectionCharFormat().effects & platform::kCfeHidden);
    View()->SetSel(7, 14);
    EXPECT_TRUE(View()->GetSelectionCharFormat().effects & platform::kCfeLink);
    EXPECT_FALSE(View()->GetSelectionCharFormat().effects & platform::kCfeHidden);
    View()->SetSel(14, 37);
    EXPECT_TRUE(View()->GetSelectionCharFormat().effects & platform::kCfeHidden);
    // A click on the text asks for its target.
    dialogs->answers.push_back(platform::ui::Answer::No);
    // Position 9 is in the visible "le site", yet the question must name the hidden target.
    const QPoint at = View()->PosFromChar(9) + QPoint(2, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, View()->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(View()->viewport(), &press);
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_EQ(dialogs->LastMessageBox()->text,
              QString::fromUtf8("Voulez vous ouvrir ce lien ?\n\n\nhttp://www.exemple.fr"));
    // The answer was no, so an address that could be opened is left alone.
    EXPECT_TRUE(Opened().empty());
}

TEST_F(PredictionFrameTest, TheViewsSuggestionCommandsChooseAndClear) {
    View()->setFocus();
    // While the window is hidden a choice does nothing.
    EXPECT_TRUE(View()->HandleCommand(viewcmd::kFirstSuggestion + 4));
    // The command still reports itself as handled while the window is hidden; only the text shows
    // that it did nothing.
    EXPECT_EQ(View()->GetText(), "");
    KeyClicks(View(), "ch");
    ASSERT_TRUE(WaitFor([] { return SuggestionWindow->isVisible(); }));
    // The commands count from 0, so the first one plus 4 is the fifth suggestion.
    const std::string fifth = g_predictionSuggestions[4];
    ASSERT_FALSE(fifth.empty());
    EXPECT_TRUE(View()->HandleCommand(viewcmd::kFirstSuggestion + 4));
    EXPECT_EQ(View()->GetText(), fifth + " ");

    // Clearing with the caret inside a word: the rest of the word goes, and both lists are emptied.
    View()->SetText("le chemin");
    // The caret stands between "che" and "min"; clearing removes the "min" after it and keeps what
    // is before.
    View()->SetSel(6, 6);
    // The text was set and not typed, so the suggestions are asked for directly.
    UpdateEditorPrediction(*View());
    ASSERT_GT(SuggestionWindow->ItemCount(suggestid::kList), 0);
    EXPECT_TRUE(View()->HandleCommand(viewcmd::kClearSuggestions));
    EXPECT_EQ(View()->GetText(), "le che");
    EXPECT_EQ(SuggestionWindow->ItemCount(suggestid::kList), 0);
    // At the end of a word nothing is deleted.
    UpdateEditorPrediction(*View());
    // The caret is now at the end of "che", so there is no rest of a word to remove.
    View()->HandleCommand(viewcmd::kClearSuggestions);
    EXPECT_EQ(View()->GetText(), "le che");
    // With the window hidden, "Lire le mot saisi" reads the word before the caret.
    SuggestionWindow->hide();
    // Clearing reads the typed word only under two conditions set here: the window hidden and this
    // box ticked.
    SynthesisSettingsWindow->SetCheck(synthid::kReadTypedWord, true);
    engine->SetAutoPlay(true);
    View()->HandleCommand(viewcmd::kClearSuggestions);
    EXPECT_EQ(View()->GetText(), "le che");
    ASSERT_TRUE(WaitFor([this] { return !SpokenTexts(*engine).empty(); }));
    // Only the part of the text after the last blank is spoken, not "le che". The blanks around it
    // are not fixed by this test.
    EXPECT_EQ(QString::fromStdString(SpokenTexts(*engine).back()).trimmed(), "che");
}

TEST_F(PredictionFrameTest, TheListUnderTheCaretFollowsTheTypingWhenAsked) {
    View()->setFocus();
    KeyClicks(View(), "ch");
    ASSERT_NE(PredictionListBox(), nullptr);
    // The list exists from the start and is only hidden, so the pointer can be used before the
    // option is ticked.
    EXPECT_FALSE(PredictionListBox()->isVisible()) << "hidden unless asked";
    PredictionSettingsWindow->Click(predictid::kFollowCaret);
    ASSERT_EQ(g_listFollowsCaret, 1);
    // One more letter after ticking the option, so that the list is brought up by typing.
    KeyClicks(View(), "e");
    QListWidget* list = PredictionListBox();
    ASSERT_TRUE(list->isVisible());
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->item(0)->text().toStdString(), "F1   " + g_predictionSuggestions[0]);
    const QRect caret = View()->cursorRect();
    EXPECT_EQ(list->geometry().left(), caret.left());
    EXPECT_GE(list->geometry().top(), caret.bottom());
    EXPECT_EQ(list->width(), 130);
    // It follows the caret along the line.
    View()->SetText("le petit chat et le ch");
    // 22 is the end of the text, just after the last "ch"; the line is longer than before, so the
    // list has to move right.
    View()->SetSel(22, 22);
    UpdateEditorPrediction(*View());
    EXPECT_EQ(list->geometry().left(), View()->cursorRect().left());
    EXPECT_GT(list->geometry().left(), caret.left());
    // A click on a row inserts its word.
    const std::string second = g_predictionSuggestions[1];
    ASSERT_FALSE(second.empty());
    list->setCurrentRow(1);
    // The signal is sent by hand because making a row current does not count as a click on it.
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(View()->GetText(), "le petit chat et le " + second + " ");
    // The choice ends the word, so the list goes away until letters are typed again.
    EXPECT_FALSE(list->isVisible());
    // Unticked, the list hides.
    KeyClicks(View(), "ch");
    EXPECT_TRUE(list->isVisible());
    // A second click on the same box unticks it, and the list must hide at once and not at the
    // next key.
    PredictionSettingsWindow->Click(predictid::kFollowCaret);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(PredictionFrameTest, TheDictionaryComboListsTheFolderDictionaries) {
    shelltest::WriteFile(PathIn("Dictionnaire-anglais.dic"), "cheese\t50 \nchair\t40 \n");
    shelltest::WriteFile(PathIn("mots-de-classe.dic"), "chaton\t5 \n");
    // The two files were written after the frame started, so the lists have to be filled again to
    // show them.
    FillDictionaryCombos();
    CDialogDC* settings = PredictionSettingsWindow;
    // The main dictionary is always at position 0 and the two files follow, shown without their
    // ending. The manager has no entry for the main one, so the positions there are one lower for
    // the same file.
    ASSERT_EQ(settings->ItemCount(predictid::kDictionaryCombo), 3);
    EXPECT_EQ(settings->ItemText(predictid::kDictionaryCombo, 0), QStringLiteral("Dictionnaire principal"));
    EXPECT_EQ(settings->ItemText(predictid::kDictionaryCombo, 1), QStringLiteral("Dictionnaire-anglais"));
    EXPECT_EQ(settings->ItemText(predictid::kDictionaryCombo, 2), QStringLiteral("mots-de-classe"));
    EXPECT_EQ(settings->CurSel(predictid::kDictionaryCombo), 0);
    EXPECT_EQ(KeyboardSettingsWindow->ItemCount(keyboardsetid::kDictionary), 3);
    EXPECT_EQ(DictionaryManagerWindow->ItemCount(dictmgrid::kCombo), 2) << "the manager lists the files only";
    EXPECT_EQ(VirtualKeyboardWindow->languageDictionaryIndex[0], 1);
    ASSERT_EQ(g_dictionaryPaths.size(), 2u);

    // The English dictionary predicts; the French one comes back with position 0.
    settings->Choose(predictid::kDictionaryCombo, 1);
    View()->setFocus();
    KeyClicks(View(), "ch");
    ASSERT_FALSE(WindowRows().isEmpty());
    // "cheese" has 50 against 40 for "chair", so it comes first; neither word is in the main
    // dictionary.
    EXPECT_EQ(WindowRows().front(), QStringLiteral("cheese"));
    settings->Choose(predictid::kDictionaryCombo, 0);
    // Emptied so that the same two letters are typed at the start of a text again, with only the
    // dictionary changed.
    View()->SetText("");
    KeyClicks(View(), "ch");
    ASSERT_FALSE(WindowRows().isEmpty());
    EXPECT_NE(WindowRows().front(), QStringLiteral("cheese"));
    // Refilled while a language dictionary is chosen: the main dictionary again.
    settings->Choose(predictid::kDictionaryCombo, 1);
    FillDictionaryCombos();
    // Refilling can move the files to other positions, so the choice goes back to the main
    // dictionary, and the flag must follow the combo.
    EXPECT_EQ(settings->CurSel(predictid::kDictionaryCombo), 0);
    EXPECT_FALSE(g_languageDictionaryInForce);
}

TEST_F(PredictionFrameTest, TheConfigurationReadBackRunsTheSettingsHandlers) {
    CDialogDC* settings = PredictionSettingsWindow;
    // Boxes set without their handlers, as a file holds them.
    settings->SetCheck(predictid::kLimitFive, true);
    settings->SetCheck(predictid::kNoRepeatList, true);
    // The global is set to 0 without touching its box, and the check after reading expects 0 and
    // an unticked box.
    g_spaceSelectsFirst = 0;
    settings->SetCheck(predictid::kKeypad, true);
    WriteNow("prediction.cm");
    // Still 10 although the box for five is ticked: box and setting differ until the file is read
    // back.
    EXPECT_EQ(g_suggestionPageSize, 10) << "writing runs no handler";
    // A word left in the memory; it disappears only if reading runs the handler of the box and
    // does not merely set the tick.
    g_proposedWords = {"chat"};
    g_spaceSelectsFirst = 1;
    // Box and global are turned to the opposite of what was written, so the values found after
    // reading must come from the file.
    settings->SetCheck(predictid::kSpaceSelects, true);
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("prediction.cm")));
    EXPECT_EQ(g_suggestionPageSize, 5);
    EXPECT_EQ(g_limitToFiveSuggestions, 1);
    EXPECT_EQ(g_noRepeatWholeList, 1);
    EXPECT_EQ(g_noRepeatActive, 1);
    EXPECT_TRUE(g_proposedWords.empty());
    EXPECT_EQ(g_spaceSelectsFirst, 0);
    EXPECT_FALSE(settings->IsChecked(predictid::kSpaceSelects));
    EXPECT_EQ(g_chooseWithKeypad, 1);
    // Limit and keypad together: the labels are the digits for five rows, so the numbering was
    // redrawn from both settings.
    EXPECT_TRUE(SuggestionWindow->IsControlShown(suggestid::kLabelDigits5));
}

TEST_F(PredictionFrameTest, OpeningTheEditorFromTheSuggestionsNeverThrowsAwayAChangedText) {
    View()->SetText("un texte");
    // The text counts as unchanged, one of the two conditions for emptying it; the other is that
    // the editor has not been opened yet.
    View()->SetModify(false);
    dialogs->menuChoices.push_back(13011);
    SuggestionWindow->ShowContextMenu(QPoint(10, 10));
    EXPECT_EQ(View()->GetText(), "");
    EXPECT_EQ(g_editorOpened, 1);
    // Opening also moves the display state to 2, which the last part of this test uses as a sign
    // that the command went through.
    EXPECT_EQ(g_suggestionDisplayState, 2);
    // A second time the text stays.
    View()->SetText("la suite");
    View()->SetModify(false);
    dialogs->menuChoices.push_back(13011);
    SuggestionWindow->ShowContextMenu(QPoint(10, 10));
    // The text is unchanged here too, so it is the opened flag alone that protects it.
    EXPECT_EQ(View()->GetText(), "la suite");
    // After the editor's close the flag is clear, but a text the pupil changed is kept.
    View()->OnHideDocument();
    EXPECT_EQ(g_editorOpened, 0);
    View()->SetModify(true);
    // A value that opening would replace by 2: finding 3 afterwards shows that the command stopped
    // before changing anything.
    g_suggestionDisplayState = 3;
    dialogs->menuChoices.push_back(13011);
    SuggestionWindow->ShowContextMenu(QPoint(10, 10));
    EXPECT_EQ(View()->GetText(), "la suite");
    EXPECT_EQ(g_suggestionDisplayState, 3);
}

TEST_F(PredictionFrameTest, TheContextMenuReadsTheWordWholeSpelledOrBySyllables) {
    engine->SetAutoPlay(true);
    View()->SetText("un chat noir");
    View()->SetSel(0, 0);
    dialogs->menuChoices.push_back(wordtoolsmenuid::kSpellWord);
    RightClickAt(4);
    // Four letters and then the whole word make five texts for "chat".
    ASSERT_TRUE(WaitFor([this] { return SpokenTexts(*engine).size() >= 5; }));
    const std::vector<std::string> spelled = SpokenTexts(*engine);
    EXPECT_EQ(spelled.front(), "c");
    EXPECT_EQ(spelled.back(), "chat");
    // The first reading is stopped before the second is asked for, so that no late text of "chat"
    // is counted as part of "noir".
    Frame()->StopReading();
    // The engine's record is never emptied here, so its size now is the index of the first text of
    // the next reading.
    const std::size_t before = SpokenTexts(*engine).size();
    dialogs->menuChoices.push_back(wordtoolsmenuid::kSyllableWord);
    RightClickAt(9);
    ASSERT_TRUE(WaitFor([this, before] { return SpokenTexts(*engine).size() > before; }));
    EXPECT_EQ(g_syllableReadingMode, 1);
    EXPECT_NE(SpokenTexts(*engine)[before].find("noir"), std::string::npos) << SpokenTexts(*engine)[before];
}

TEST_F(PredictionFrameTest, ThePdfViewerCommandStartsTheDesktopsViewer) {
    // The opener's folder is already on the search path, so a program put there can be found
    // without changing PATH again.
    const QString viewer = m_openerBin.path() + QStringLiteral("/evince");
    shelltest::WriteFile(viewer.toStdString(), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(Frame()->SendCommand(kIdPdfViewer));
    ASSERT_FALSE(processes.calls.empty());
    EXPECT_EQ(processes.calls.back().program, viewer.toStdString());
    EXPECT_TRUE(processes.calls.back().arguments.empty());
    EXPECT_TRUE(Frame()->IsTimerArmed(683)) << "the waiting window turns until the viewer shows";
    // A document: its absolute path is the one argument.
    ASSERT_TRUE(OpenPdfInViewer("-scan.pdf"));
    // The name starts with a dash, which a viewer would read as an option; the full path starts
    // with the folder and cannot be mistaken for one.
    ASSERT_EQ(processes.calls.back().arguments.size(), 1u);
    EXPECT_EQ(processes.calls.back().arguments[0], PathIn("-scan.pdf"));
    // A viewer that cannot start ends the wait at the next tick.
    processes.startResult = 0;
    // An empty name asks for the viewer without a document. The timer from the earlier start is
    // still armed, so the failure has to be what ends the wait.
    EXPECT_FALSE(OpenPdfInViewer(""));
    ASSERT_TRUE(WaitFor([this] { return !Frame()->IsTimerArmed(683); }));
}

TEST_F(PredictionFrameTest, SpeakToWaveFileWritesTheTextInTheRecordingFormat) {
    const std::string path = PathIn("texte.wav");
    ASSERT_TRUE(View()->SpeakToWaveFile(path, "bonjour les amis"));
    const std::optional<platform::audio::WavData> wav = platform::audio::ReadWavFile(path);
    ASSERT_TRUE(wav.has_value());
    // These values are the recording format of the program, two channels of 16 bits at 16000
    // samples a second, and not a choice made by the caller, who gives only a path and a text.
    EXPECT_EQ(wav->format.channels, 2);
    EXPECT_EQ(wav->format.samplesPerSecond, 16000u);
    EXPECT_EQ(wav->format.bitsPerSample, 16);
    ASSERT_FALSE(engine->SpokenTexts().empty());
    EXPECT_EQ(engine->SpokenTexts().back().text, "bonjour les amis");
    engine->FailWaveFiles(true);
    // A failure of the engine must reach the caller as false.
    EXPECT_FALSE(View()->SpeakToWaveFile(PathIn("non.wav"), "rien"));
}
