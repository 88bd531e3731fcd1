// Typing in the running program with the fake voice: the echo of characters, words and sentences, the keys seen
// on the whole desktop, a key typed during a reading, the spelling mark at the caret, the profile on the typed
// word and the check of a word typed on the on-screen keyboard.
#include "frame_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/language/spell_check.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/speech/typing_echo.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"

#include <QApplication>
#include <QKeyEvent>

using namespace frametest;
using shelltest::WaitFor;
namespace vk = platform::input::vk;

namespace {

std::string L(const char* utf8) {
    return platform::Utf8ToCp1252(utf8);
}

// One key as the keyboard sends it to a widget: its code and the text it types.
void KeyClick(QWidget* widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        const int key = c == ' '                             ? Qt::Key_Space
                        : c.unicode() < 0x80 && c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                                             : Qt::Key_unknown;
        KeyClick(widget, key, QString(c));
    }
}

} // namespace

TEST(TypingEchoTables, EachCharacterHasItsSpokenName) {
    const std::pair<const char*, const char*> cases[] = {
        {"é", "e accent aigu"},
        {"ç", "c cédille"},
        {",", "virgule"},
        {".", "point"},
        {"i", "'y"},
        {"I", "'y"},
        {"X", "ixe"},
        {"€", "Euro"},
        {"-", "moins"},
        {"\"", "guillemet"},
        {"?", "point d'interrogation"},
        {"z", "z"},
        {"}", "accolade fermée"},
        {"ï", "itréma"},
        {"%", "pourssant"},
        {"2", "2"},
    };
    for (const auto& [typed, name] : cases)
        EXPECT_EQ(TypedCharacterName(L(typed)[0]), L(name)) << typed;
}

TEST(TypingEchoTables, AzertyKeysGiveTheirCharacterWithShiftAndAltGr) {
    struct Case {
        int key;
        const char* plain;
        const char* shift;
        const char* altGr;
    };
    const Case cases[] = {
        {vk::kOemPlus, "=", "+", "}"}, {'2', "é", "2", "~"},          {'0', "à", "0", "@"},
        {vk::kOem4, ")", "°", "]"},    {vk::kOem8, "!", "§", ""},     {vk::kOemComma, ",", "?", ""},
        {'A', "A", "A", "A"},          {vk::kNumpad5, "5", "5", "5"}, {vk::kDivide, "/", "/", "/"},
        {vk::kF1, "", "", ""},         {vk::kSpace, "", "", ""},
    };
    const auto character = [](int key, bool shift, bool altGr) {
        const char c = AzertyCharacterOfKey(key, shift, altGr);
        return c ? std::string(1, c) : std::string();
    };
    for (const Case& c : cases) {
        EXPECT_EQ(character(c.key, false, false), L(c.plain)) << c.key;
        EXPECT_EQ(character(c.key, true, false), L(c.shift)) << c.key;
        // AltGr wins over Shift.
        EXPECT_EQ(character(c.key, true, true), L(c.altGr)) << c.key;
    }
}

class TypingTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetTypingEchoState();
        ResetReadingSegments();
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
        ResetPredictionContext();
        auto fake = std::make_unique<platform::input::FakeInput>();
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        std::vector<MainDictionaryRecord> records;
        for (const char* word : {"le", "chat", "dort", "il", "petit"})
            records.push_back({L(word), 17});
        ASSERT_TRUE(WriteMainDictionaryFile(PathIn("dic.lib"), records));
        ASSERT_TRUE(Start());
        view = View();
        ASSERT_NE(view, nullptr);
        synthesis = SynthesisSettingsWindow;
        for (int box : {synthid::kEchoInEditor, synthid::kEchoInOtherPrograms, synthid::kReadTypedWord,
                        synthid::kReadTypedSentence, synthid::kSpellTypedWord, synthid::kNumpadCommands})
            synthesis->SetCheck(box, false);
        g_readTypedSentence = 0;
        g_spellTypedWord = 0;
        view->SetText("");
        view->setFocus();
        engine->SetAutoPlay(true);
    }
    void TearDown() override {
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
        ResetTypingEchoState();
        ResetReadingSegments();
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
        ResetPredictionContext();
        g_readTypedSentence = 0;
        g_spellTypedWord = 0;
    }
    std::vector<std::string> Spoken() const { return SpokenTexts(*engine); }
    // A key seen by the desktop-wide watch, typed in another application.
    void KeyElsewhere(int virtualKey, unsigned held = 0, bool injected = false) {
        platform::input::KeyEvent event;
        event.virtualKey = virtualKey;
        event.held = held;
        event.injected = injected;
        input->InjectKey(event);
        event.down = false;
        input->InjectKey(event);
    }

    platform::input::FakeInput* input = nullptr;
    CMorello2View* view = nullptr;
    DialogSynt* synthesis = nullptr;
};

TEST_F(TypingTest, ACharacterTypedInTheEditorIsSpokenByItsName) {
    synthesis->SetCheck(synthid::kEchoInEditor, true);
    Type(view, QString::fromUtf8("é,"));
    EXPECT_EQ(view->GetText(), L("é,"));
    EXPECT_EQ(Spoken(), (std::vector<std::string>{L("e accent aigu"), "virgule"}));
    // Queued after what is spoken, and marked so that the word follower leaves the text alone.
    EXPECT_EQ(engine->PurgeCount(), 0);
    EXPECT_EQ(g_lastReadingEnd, -7);
    // Without the box the editor says nothing.
    synthesis->SetCheck(synthid::kEchoInEditor, false);
    Type(view, QStringLiteral("a"));
    EXPECT_EQ(Spoken().size(), 2u);
}

TEST_F(TypingTest, WithTheEchoEverywhereTheWatchSpeaksOnceAndTheEditorNot) {
    synthesis->SetCheck(synthid::kEchoInEditor, true);
    synthesis->SetCheck(synthid::kEchoInOtherPrograms, true);
    ASSERT_TRUE(input->KeyboardObserved());
    Type(view, QString::fromUtf8("é"));
    EXPECT_TRUE(Spoken().empty());
    // The same key as the desktop sees it: the AZERTY "2" key.
    KeyElsewhere('2');
    EXPECT_EQ(Spoken(), (std::vector<std::string>{L("e accent aigu")}));
    EXPECT_EQ(g_lastReadingEnd, -5);
    // Shift, AltGr (and Caps Lock turning Shift round) on the key right of ")".
    KeyElsewhere(vk::kOemPlus, platform::input::kHeldShift);
    KeyElsewhere(vk::kOemPlus, platform::input::kHeldAltGr);
    KeyElsewhere(vk::kOemPlus, platform::input::kHeldShift | platform::input::kHeldCapsLock);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{L("e accent aigu"), "+", L("accolade fermée"), "="}));
}

TEST_F(TypingTest, TheWatchLeavesShortcutsKeypadCommandsAndItsOwnKeysUnspoken) {
    synthesis->SetCheck(synthid::kEchoInOtherPrograms, true);
    KeyElsewhere('C', platform::input::kHeldControl);
    KeyElsewhere('A', 0, true); // typed by this program (the on-screen keyboard)
    synthesis->SetCheck(synthid::kNumpadCommands, true);
    KeyElsewhere(vk::kNumpad5);
    KeyElsewhere(vk::kF5);
    EXPECT_TRUE(Spoken().empty());
    synthesis->SetCheck(synthid::kNumpadCommands, false);
    KeyElsewhere(vk::kNumpad5);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"5"}));
    // Esc raises the flag the dictation reads.
    KeyElsewhere(vk::kEscape);
    EXPECT_EQ(g_escapePressed, 1);
    // A dictation or a recording going on: nothing is spoken.
    g_readingBarBusy = 1;
    KeyElsewhere('B');
    g_readingBarBusy = 0;
    EXPECT_EQ(Spoken().size(), 1u);
}

TEST_F(TypingTest, CtrlQInAnotherApplicationClosesTheProgramInOrder) {
    // The program's own windows are not active: the key was typed elsewhere.
    QApplication::setActiveWindow(nullptr);
    dialogs->answers.push_back(platform::ui::Answer::No);
    processes.calls.clear();
    const size_t boxes = dialogs->MessageBoxes().size();
    KeyElsewhere('Q', platform::input::kHeldControl);
    // It asks, as its own "Quitter" does; nothing is killed, and "no" keeps it open.
    ASSERT_TRUE(WaitFor([this, boxes] { return dialogs->MessageBoxes().size() > boxes; }));
    EXPECT_EQ(dialogs->LastMessageBox()->text, QStringLiteral("Voulez vous quitter l'application ?"));
    EXPECT_EQ(g_quitting, 0);
    EXPECT_NE(g_mainFrame, nullptr);
    EXPECT_TRUE(processes.calls.empty());
}

TEST_F(TypingTest, TheWordIsSpokenAfterABlankAndTheSentenceAfterAFullStop) {
    synthesis->SetCheck(synthid::kReadTypedWord, true);
    Type(view, QStringLiteral("le chat "));
    EXPECT_TRUE(Frame()->IsTimerArmed(kTimerReadWord));
    ASSERT_TRUE(WaitFor([this] { return !Spoken().empty(); }));
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerReadWord));
    // The timer was started again by the second blank: only the last word is spoken, with its blank.
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"chat "}));
    // A one-letter word is left to the character echo.
    Type(view, QStringLiteral("a "));
    shelltest::RunEventsFor(300);
    EXPECT_EQ(Spoken().size(), 1u);

    synthesis->SetCheck(synthid::kReadTypedWord, false);
    synthesis->SetCheck(synthid::kReadTypedSentence, true);
    g_readTypedSentence = 1;
    Type(view, QStringLiteral("il dort."));
    EXPECT_TRUE(Frame()->IsTimerArmed(kTimerReadSentence));
    ASSERT_TRUE(WaitFor([this] { return Spoken().size() > 1; }));
    EXPECT_EQ(QString::fromStdString(Spoken().back()).trimmed(), "le chat a il dort.");
    EXPECT_EQ(view->GetText(), "le chat a il dort.");
}

TEST_F(TypingTest, SpellingTheTypedWordSpeaksItsLettersFirst) {
    synthesis->SetCheck(synthid::kReadTypedWord, true);
    synthesis->SetCheck(synthid::kEchoInEditor, true);
    g_spellTypedWord = 1;
    Type(view, QStringLiteral("il "));
    ASSERT_TRUE(WaitFor([this] { return Spoken().size() >= 5; }));
    // The characters as typed, then the letters spelled, then the word.
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"'y", "l", "'y", "l", "il "}));
}

// A key typed during a reading ends it and goes where the pupil's caret was before the reading, not at the word
// the reading had reached; so do the keys after it, and the caret comes back there when a reading ends.
TEST_F(TypingTest, AKeyTypedDuringAReadingGoesWhereThePupilsCaretWas) {
    struct Case {
        int caret;             // the pupil's caret before the reading (at the end: the reading starts at the top)
        const char* afterKeys; // the text after "x" then "y"
    };
    for (const Case& c : {Case{13, "Le chat dort.xy"}, Case{3, "Le xychat dort."}}) {
        SCOPED_TRACE(c.caret);
        view->SetText("Le chat dort.");
        view->SetSel(c.caret, c.caret);
        engine->SetAutoPlay(false);
        view->OnStartReading();
        ASSERT_TRUE(WaitFor([] { return g_speakingState == 1; }));
        // The reading keeps the spoken word selected; the key neither replaces it nor goes there.
        view->SetSel(8, 12);
        Type(view, QStringLiteral("x"));
        EXPECT_EQ(g_speakingState, 0);
        Type(view, QStringLiteral("y"));
        EXPECT_EQ(view->GetText(), c.afterKeys);
    }
    // A reading that runs to its end gives the caret back too.
    view->SetText("Le chat dort.");
    view->SetSel(3, 3);
    engine->SetAutoPlay(true);
    const size_t spoken = Spoken().size();
    view->OnStartReading();
    ASSERT_TRUE(WaitFor([&] { return Spoken().size() > spoken && g_speakingState == 0; }));
    ASSERT_TRUE(WaitFor([&] { return view->GetSel().min == 3; })) << view->GetSel().min;
    Type(view, QStringLiteral("x"));
    EXPECT_EQ(view->GetText(), "Le xchat dort.");
}

TEST_F(TypingTest, AKeyTypedDuringTheTypedSentenceReadingGoesWhereThePupilTypes) {
    synthesis->SetCheck(synthid::kReadTypedSentence, true);
    g_readTypedSentence = 1;
    engine->SetAutoPlay(false);
    Type(view, QStringLiteral("Le chat."));
    ASSERT_TRUE(WaitFor([] { return g_speakingState == 1; }));
    // The reading moved the caret onto a word of the sentence.
    view->SetSel(3, 7);
    Type(view, QStringLiteral(" Il"));
    EXPECT_EQ(view->GetText(), "Le chat. Il");
    EXPECT_EQ(g_speakingState, 0);
}

TEST_F(TypingTest, AnUnknownWordGetsTheSpellingMarkAndLosesItOnceCorrected) {
    Frame()->spellingCheckOn = 1;
    Type(view, QStringLiteral("le cht "));
    EXPECT_FALSE(HasMisspellingMark(*view, 0));
    EXPECT_TRUE(HasMisspellingMark(*view, 3));
    EXPECT_TRUE(HasMisspellingMark(*view, 5));
    EXPECT_FALSE(HasMisspellingMark(*view, 6)) << "the blank after it";
    // The missing letter typed in the word: the mark goes at once.
    view->SetSel(5, 5);
    Type(view, QStringLiteral("a"));
    EXPECT_EQ(view->GetText(), "le chat ");
    EXPECT_FALSE(HasMisspellingMark(*view, 3));
    EXPECT_FALSE(HasMisspellingMark(*view, 6));
    // A text of one character is never checked; with the check off nothing is marked.
    view->SetText("");
    Type(view, QStringLiteral("z"));
    EXPECT_FALSE(HasMisspellingMark(*view, 0));
    Frame()->spellingCheckOn = 0;
    Type(view, QStringLiteral("zz "));
    EXPECT_FALSE(HasMisspellingMark(*view, 1));
}

// Each format written lays the paragraph out again: a letter typed in a word still unknown changes the text once
// (the letter, which takes the word's mark), and the marks end as a check of the whole word would leave them.
TEST_F(TypingTest, ALetterTypedInAnUnknownWordChangesTheTextOnce) {
    Frame()->spellingCheckOn = 1;
    Type(view, QStringLiteral("le "));
    std::vector<int> changes;
    QObject::connect(view->document(), &QTextDocument::contentsChange, view, [&](int, int, int) { ++changes.back(); });
    for (QChar c : QStringLiteral("zorglub")) {
        changes.push_back(0);
        Type(view, QString(c));
    }
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 1, 1, 1, 1, 1})) << "the first letter is marked, the others take it";
    for (int i = 3; i < 10; ++i)
        EXPECT_TRUE(HasMisspellingMark(*view, i)) << i;
    // The word's mark taken off and given again in one go leaves the same bytes.
    const std::string typed = view->StreamOutRtf();
    platform::CharFormat mark;
    mark.mask = platform::kCfmUnderline | platform::kCfmUnderlineType;
    mark.underlineType = platform::kCfuNone;
    view->SetCharFormatRange(3, 10, mark);
    ASSERT_NE(view->StreamOutRtf(), typed);
    mark.effects = platform::kCfeUnderline;
    mark.underlineType = kMisspellingUnderlineType;
    view->SetCharFormatRange(3, 10, mark);
    Frame()->spellingCheckOn = 0;
    EXPECT_EQ(view->StreamOutRtf(), typed);
}

TEST_F(TypingTest, ClearingTheSuggestionsForgetsTheTypedWordCharacter) {
    Type(view, QStringLiteral("ch"));
    EXPECT_EQ(g_wordCharTyped, 1);
    view->HandleCommand(viewcmd::kClearSuggestions);
    EXPECT_EQ(g_wordCharTyped, 0);
    // Punctuation and blanks are no word characters.
    Type(view, QStringLiteral(". "));
    EXPECT_EQ(g_wordCharTyped, 0);
}

TEST_F(TypingTest, WordBoundsAtTheCaretTakeHyphensAndNumbers) {
    struct Case {
        const char* text;
        int caret;
        int start;
        int end;
    };
    const Case cases[] = {
        {"un arc-en-ciel ici", 6, 3, 14},
        {"le chat dort", 7, 3, 7},
        {"il a 3.5 kg", 6, 5, 8},
        {"le chat", 0, 0, 2},
        {"chat", 4, 0, 4},
    };
    for (const Case& c : cases) {
        view->SetText(c.text);
        view->SetSel(c.caret, c.caret);
        int start = -1, end = -1;
        view->GetWordBoundsAtCaret(start, end);
        EXPECT_EQ(start, c.start) << c.text << " @" << c.caret;
        EXPECT_EQ(end, c.end) << c.text << " @" << c.caret;
    }
}

TEST_F(TypingTest, AnUnknownKeyboardWordIsOfferedOnceInTheCorner) {
    ASSERT_NE(AddWordWindow, nullptr);
    const auto offer = [this](const std::string& typed) {
        AddWordWindow->hide();
        g_keyboardTypedText = typed;
        view->CheckTypedWord();
        return AddWordWindow->isVisible();
    };
    EXPECT_FALSE(offer("le chat ")) << "a known word";
    EXPECT_FALSE(offer("123 ")) << "no letter";
    EXPECT_TRUE(offer("le zorglub, "));
    EXPECT_EQ(AddWordWindow->Text1252(addwordid::kWord), "zorglub");
    EXPECT_EQ(AddWordWindow->pos(), QPoint(0, 0));
    // Not twice in a row, known words in between do not count.
    EXPECT_FALSE(offer("le zorglub "));
    EXPECT_FALSE(offer("petit "));
    EXPECT_FALSE(offer("zorglub "));
    // After another unknown word it is offered again; the comparison is exact, so a capital makes another word.
    EXPECT_TRUE(offer("Chat "));
    EXPECT_TRUE(offer("zorglub "));
}
