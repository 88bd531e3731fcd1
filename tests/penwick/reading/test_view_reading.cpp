// Reading the editor's text aloud: the word heard highlighted, long texts read to their end, the recording
// into a WAV file, the speech settings window.
#include "penwick/app/suggestion_windows.h"
#include "penwick/reading/speech_settings_dialog.h"
#include "platform/audio/wav_file.h"
#include "tests/penwick/editor/editor_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace penwicktest {
namespace {

// The low byte is red: 0xFDE89D is red 0x9D, green 0xE8, blue 0xFD, the same colour the
// first-start test expects as QColor(0x9D, 0xE8, 0xFD).
constexpr platform::ColorRef kHighlight = 0xFDE89D;

// The tests act through the editor and then look at two things: the fake voice's log of what it
// was given, and the view's caret, highlight and reading state. With autoplay on, the voice runs
// through a text by itself; with autoplay off, each Advance lets one event through. The view
// handles these events after the call returns, so whatever follows from one is awaited with
// WaitFor.
class ReadingTest : public EditorTest {
protected:
    void RunFromMenu(int id) {
        // Menu actions are found by object name, "command" followed by the command's number.
        QAction* action = View()->Frame()->menuBar()->findChild<QAction*>(QStringLiteral("command%1").arg(id));
        // In a void helper ASSERT_NE returns from the helper only: the test is marked failed but
        // its next lines still run.
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    // The texts spoken (silences left out).
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // A purge is logged as an entry with neither text nor silence, so the empty texts have to
        // be dropped along with the pauses.
        for (const auto& s : Speech()->SpokenTexts())
            if (s.silenceMs == 0 && !s.text.empty()) texts.push_back(s.text);
        return texts;
    }
    // Both must hold: the voice no longer speaking and no stream left on record. This is also true
    // before any reading, so wait on it only once a reading has been asked for.
    bool ReadingEnded() const { return !View()->m_reading.speaking && View()->m_reading.streamBases.empty(); }
};

TEST_F(ReadingTest, TheWordHeardIsHighlightedAndTheCaretFollowsIt) {
    View()->m_configuration.followText = 1;
    View()->SetText("  Le chat dort");
    // The pupil's own highlight on "dort".
    platform::CharFormat green;
    green.mask = platform::kCfmBackColor;
    green.backColor = platform::Rgb(0, 255, 0);
    // The end is exclusive: "dort" holds positions 10 to 13, after two blanks, "Le" at 2 and
    // "chat" at 5.
    View()->SetCharFormatRange(10, 14, green);
    // Taken once the green is in place, so a later difference could only come from the reading.
    const std::string before = View()->StreamOutRtf();
    View()->SetSel(0, 0);
    // Must come before the command, or the voice would run on and the states between two words
    // could not be checked.
    Speech()->SetAutoPlay(false);
    RunFromMenu(penwick::readcmd::kStartReading);
    // The two leading blanks are not spoken, so places in the spoken text are 2 less than in the
    // editor: "chat" is 3 to 7 for the voice and 5 to 9 in the view. The highlight checked below
    // shows that the shift is added back.
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Le chat dort"}));
    Speech()->Advance(); // start
    Speech()->Advance(); // "Le"
    Speech()->Advance(); // "chat"
    // The caret goes to the end of the word heard, so 9 means that "chat" has been handled.
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return View()->GetSel().min == 9; }));
    EXPECT_EQ(View()->ReadingHighlight(), (platform::CharRange{5, 9}));
    // The highlight is drawn by the view: the text's formats and what a save writes stay the pupil's.
    EXPECT_EQ(View()->StreamOutRtf(), before);
    Speech()->Advance(); // "dort"
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return View()->ReadingHighlight().min == 10; }));
    // Position 11 lies under the reading highlight at this moment, yet its stored format is still
    // green.
    EXPECT_EQ(View()->GetCharFormatAt(11).backColor, platform::Rgb(0, 255, 0));
    EXPECT_EQ(View()->StreamOutRtf(), before);
    Speech()->PlayAll();
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
    // An empty range at 0 stands for no highlight.
    EXPECT_EQ(View()->ReadingHighlight(), (platform::CharRange{0, 0}));
    EXPECT_EQ(View()->GetCharFormatAt(11).backColor, platform::Rgb(0, 255, 0)) << "the pupil's highlight is kept";
    EXPECT_EQ(View()->StreamOutRtf(), before);
    // The reading does not put the caret back where it was: it stays at the end of "dort", here
    // the end of the text.
    EXPECT_EQ(View()->GetSel().min, 14);
}

TEST_F(ReadingTest, TheWordBoxShowsTheWordHeardOnlyWhileItsBoxIsTicked) {
    penwick::CDialogToolBara* bar = View()->SecondReadingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible()) << "created hidden";
    EXPECT_FALSE(bar->ShowWordBox()->isChecked());
    View()->SetText(L("Le chat été"));
    View()->SetSel(0, 0);
    Speech()->SetAutoPlay(false);
    RunFromMenu(penwick::readcmd::kStartReading);
    Speech()->Advance(); // start
    Speech()->Advance(); // "Le"
    // Once the caret has moved, the event for "Le" has been handled, so the empty box checked next
    // is not merely late.
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return View()->GetSel().min == 2; }));
    EXPECT_TRUE(bar->WordBox()->text().isEmpty()) << "unticked: nothing shown";
    bar->ShowWordBox()->setChecked(true);
    Speech()->Advance(); // "chat"
    ASSERT_TRUE(tellaro_test::WaitFor([bar] { return bar->WordBox()->text() == QStringLiteral("chat"); }));
    // The word is put in the box selected as a whole.
    EXPECT_EQ(bar->WordBox()->selectedText(), QStringLiteral("chat"));
    bar->ShowWordBox()->setChecked(false);
    Speech()->Advance(); // "été"
    ASSERT_TRUE(tellaro_test::WaitFor([bar] { return bar->WordBox()->text().isEmpty(); })) << "unticked: emptied";
    Speech()->PlayAll();
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
    // Reading, and ticking the box, must not bring up a bar that was hidden.
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ReadingTest, WithoutFollowingTheTextTheCaretStillMovesButNothingIsColoured) {
    View()->m_configuration.followText = 0;
    View()->SetText("Le chat dort");
    View()->SetSel(0, 0);
    // The pair -3, -3 names no positions: the selection is read if there is one, as the repeat
    // test shows with "deux". Here nothing is selected and the caret is at 0, so the whole text is
    // read.
    View()->ReadRange(-3, -3);
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
    EXPECT_EQ(View()->GetSel().min, 12);
    // Checks the stored formats of all 12 characters; the highlight drawn by the view is separate
    // from them and is checked after the loop.
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(View()->GetCharFormatAt(i).backColor, kHighlight);
    EXPECT_EQ(View()->ReadingHighlight(), (platform::CharRange{0, 0}));
}

// A text of 70,000 characters with pauses: words of 99 letters, a "<#1>" every 20,000 characters.
std::string LongText(int& words) {
    std::string text;
    words = 0;
    int sinceTag = 0;
    // Stops at 700 words and 70,014 characters: 700 x 99 letters, 699 blanks between words and
    // three tags of 5 characters with their blank. The tests below rely on exactly three tags.
    while (text.size() < 70000) {
        if (!text.empty()) text += ' ';
        // The tag goes in front of a word, never at the end of the text: before words 201, 401 and
        // 601.
        if (sinceTag >= 20000) {
            text += "<#1> ";
            sinceTag = 0;
        }
        // The letter changes from word to word, so a word lost, doubled or out of place shows up
        // when the spoken pieces are compared with the text.
        text += std::string(99, 'a' + words % 26);
        ++words;
        // Counts a word and its blank; the tag's own characters are left out, so a tag comes after
        // every 200 words.
        sinceTag += 100;
    }
    return text;
}

// Only the four characters of the tag go. The blanks on both sides stay, so two blanks follow each
// other where a tag was, and the spoken text is expected to have them too.
std::string WithoutTags(std::string text) {
    for (size_t at = text.find("<#1>"); at != std::string::npos; at = text.find("<#1>"))
        text.erase(at, 4);
    return text;
}

TEST_F(ReadingTest, ALongTextIsReadToItsEndSegmentAfterSegment) {
    int words = 0;
    const std::string text = LongText(words);
    View()->SetText(text);
    View()->SetSel(0, 0);
    View()->ReadRange(-3, -3);
    // A longer limit than the default, since 700 words have to be played through.
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }, 30000));
    std::string spoken;
    for (const std::string& piece : Texts())
        spoken += piece;
    // The pieces are joined with nothing between them, so a character dropped or repeated at a
    // cut, even a blank, fails here.
    EXPECT_EQ(spoken, WithoutTags(text));
    // Three tags cut the text into four pieces.
    EXPECT_EQ(Texts().size(), 4u);
    // Positions in the view count the tags: the caret ends at 70,014 although the voice was given
    // only 70,002 characters. Each piece therefore needs its own starting place in the view.
    EXPECT_EQ(View()->GetSel().min, static_cast<int>(text.size()));
}

TEST_F(ReadingTest, ALongTextIsRecordedWholeIntoTheWavFile) {
    int words = 0;
    const std::string text = LongText(words);
    View()->SetText(text);
    View()->SetSel(0, 0);
    const std::string path = Home() + "/lecture.wav";
    // Answers the file dialog that the command opens. With no answer queued the dialog counts as
    // cancelled, which the cancelling test uses.
    dialogs->files.push_back({QString::fromStdString(path)});
    RunFromMenu(penwick::readcmd::kRecordToWav);
    // The message box is the sign that the recording is over; the file is complete enough to read
    // only from then on.
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return dialogs->LastMessageBox().has_value(); }, 30000));
    EXPECT_EQ(dialogs->LastMessageBox()->text, QStringLiteral("Fin de l'enregistrement"));
    EXPECT_FALSE(View()->m_reading.recording);
    // Every text went into the file, and the pauses with them.
    int silenceMs = 0;
    for (const auto& s : Speech()->SpokenTexts()) {
        if (s.text.empty() && s.silenceMs == 0) continue; // a purge
        EXPECT_EQ(s.output, std::filesystem::path(path));
        silenceMs += s.silenceMs;
    }
    // Three "<#1>" tags of one second each.
    EXPECT_EQ(silenceMs, 3000);
    const auto wav = platform::audio::ReadWavFile(path);
    ASSERT_TRUE(wav.has_value());
    // At 16,000 samples a second, two channels and two bytes a sample, a second takes 64,000
    // bytes: a word takes 6,400 and a pause 64,000. For 700 words and 3 pauses the data below must
    // be 4,672,000 bytes long.
    EXPECT_EQ(wav->format.samplesPerSecond, 16000u);
    EXPECT_EQ(wav->format.channels, 2);
    // The fake voice writes a tenth of a second per word.
    EXPECT_EQ(wav->data.size(), static_cast<size_t>(words) * 6400 + 3 * 64000);
    std::filesystem::remove(path);
    // The voice speaks to the sound card again.
    View()->SetText("fini");
    View()->ReadRange(0, 4);
    // An empty output path means the sound card. If the recording left its file set, this reading
    // would go there unheard.
    EXPECT_TRUE(Speech()->SpokenTexts().back().output.empty());
}

// A reading leaves the caret after its last word, before the full stop: the recording asked for next holds the
// whole text, and a text with nothing to read ends its recording at once, saying so.
TEST_F(ReadingTest, ARecordingRightAfterAReadingHoldsTheWholeText) {
    View()->SetText("Le chat dort.");
    View()->SetSel(0, 0);
    RunFromMenu(penwick::readcmd::kStartReading);
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
    // The text has 13 characters, so only the full stop lies after the caret. A recording that
    // began at the caret would find nothing to read.
    ASSERT_EQ(View()->GetSel().min, 12);
    const std::string path = Home() + "/dictee.wav";
    dialogs->files.push_back({QString::fromStdString(path)});
    RunFromMenu(penwick::readcmd::kRecordToWav);
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return dialogs->LastMessageBox().has_value(); }));
    EXPECT_EQ(dialogs->LastMessageBox()->text, QStringLiteral("Fin de l'enregistrement"));
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().back(), "Le chat dort.");
    // The earlier reading spoke the same words, so it is the output path that shows this last
    // entry to be the recording's.
    EXPECT_EQ(Speech()->SpokenTexts().back().output, std::filesystem::path(path));
    std::filesystem::remove(path);

    View()->SetText("... !");
    // Forgets the first recording's message, which would otherwise satisfy the checks below even
    // if no new one came.
    dialogs->shown.clear();
    dialogs->files.push_back({QString::fromStdString(path)});
    RunFromMenu(penwick::readcmd::kRecordToWav);
    // Not awaited: with nothing to speak there is no voice event to end the recording, so the
    // message must be there when the command returns.
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_EQ(dialogs->LastMessageBox()->text, QStringLiteral("Fin de l'enregistrement"));
    EXPECT_FALSE(View()->m_reading.recording);
    std::filesystem::remove(path);
}

TEST_F(ReadingTest, CancellingTheWavFileRecordsNothing) {
    View()->SetText("Le chat dort");
    // No file name was queued, so the dialog comes back cancelled.
    RunFromMenu(penwick::readcmd::kRecordToWav);
    EXPECT_FALSE(View()->m_reading.recording);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ReadingTest, TheNextWordIsSpelledLetterByLetterThenSpokenWhole) {
    View()->SetText("  ami");
    View()->SetSel(0, 0);
    RunFromMenu(penwick::readcmd::kSpellNextWord);
    // Checked without waiting: the three letters and the whole word are all handed to the voice
    // before the command returns. The blanks before the word are skipped.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "m", "i", "ami"}));
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
    // 3 is the kind that a spelling leaves behind.
    EXPECT_EQ(View()->m_reading.lastReadingKind, 3);
}

TEST_F(ReadingTest, RepeatReadsTheLastRangeAgainAndStopCutsItOff) {
    View()->SetText("un deux trois");
    // Selects "deux", positions 3 to 6.
    View()->SetSel(3, 7);
    View()->ReadRange(-3, -3);
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
    RunFromMenu(penwick::readcmd::kRepeatLastReading);
    // The repeat uses the range kept from the last reading, not the caret, which would give
    // "trois" or the whole text.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"deux", "deux"}));
    // Keeps the next reading unfinished, so that there is something to cut off.
    Speech()->SetAutoPlay(false);
    View()->SetSel(0, 0);
    View()->ReadRange(-3, -3);
    // Counted after the reading has started, so that a purge made by the start itself is not taken
    // for the stop's.
    const int purges = Speech()->PurgeCount();
    RunFromMenu(penwick::readcmd::kStopReading);
    EXPECT_GT(Speech()->PurgeCount(), purges);
    // Not awaited: stopping clears the reading state at once, without an event from the voice.
    EXPECT_TRUE(ReadingEnded());
}

TEST_F(ReadingTest, TheReadingBarRunsTheReadingCommands) {
    View()->SetText("Le chat");
    View()->SetSel(0, 0);
    RunFromMenu(penwick::viewcmd::kReadingBar);
    QWidget* bar = View()->ReadingToolBar();
    ASSERT_TRUE(bar->isVisible());
    // The bar's buttons are named "picture" followed by their number.
    auto* play = bar->findChild<QToolButton*>(QStringLiteral("picture%1").arg(penwick::readingbarid::kStartReading));
    ASSERT_NE(play, nullptr);
    play->click();
    // The play button acts within the click, so the text is there at once.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Le chat"}));
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
    // The other pictures flash first, then act.
    auto* word = bar->findChild<QToolButton*>(QStringLiteral("picture%1").arg(penwick::readingbarid::kReadNextWord));
    // The first reading left the caret at the end of the text, where no next word remains.
    View()->SetSel(0, 0);
    word->click();
    // Still only the first reading's text: this click has not acted yet.
    EXPECT_EQ(Texts().size(), 1u);
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return Texts().size() == 2; }));
    EXPECT_EQ(Texts().back(), "Le");
}

// "LIGNE" reads the line of the text's first word, whatever line the caret was on, and leaves the caret just
// after that word.
TEST_F(ReadingTest, TheLineButtonReadsTheLineOfTheFirstWord) {
    View()->SetText("Le chat dort\rLa souris court");
    // The second line starts at 13, as the "\r" counts as one character, so 20 is inside "souris".
    View()->SetSel(20, 20);
    RunFromMenu(penwick::viewcmd::kReadingBar);
    QWidget* bar = View()->ReadingToolBar();
    auto* line = bar->findChild<QToolButton*>(QStringLiteral("picture%1").arg(penwick::readingbarid::kReadLine));
    ASSERT_NE(line, nullptr);
    // Holds the voice at its start while the text and the start of the range are checked.
    Speech()->SetAutoPlay(false);
    line->click();
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return !Texts().empty(); }));
    EXPECT_EQ(Texts().back(), "Le chat dort");
    EXPECT_EQ(View()->m_reading.lastReadStart, 0);
    Speech()->PlayAll();
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
}

TEST_F(ReadingTest, TheSpeechSettingsSetTheVoiceRateVolumeAndOptions) {
    RunFromMenu(penwick::viewcmd::kSpeechSettings);
    auto* dialog = dynamic_cast<penwick::DialogSynt*>(View()->SpeechSettingsDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->VoiceCombo()->count(), 2);
    // The slider runs from 0 to 20 and the rate is its position less 10: 20 gives 10 and 0 gives
    // -10.
    dialog->RateSlider()->setValue(20);
    EXPECT_EQ(Speech()->Rate(), 10);
    dialog->RateSlider()->setValue(0);
    EXPECT_EQ(Speech()->Rate(), -10);
    dialog->VolumeSlider()->setValue(35);
    EXPECT_EQ(Speech()->Volume(), 35);
    dialog->LetterPauseSlider()->setValue(10);
    EXPECT_EQ(View()->m_configuration.spellingSpeedPosition, 10);
    // Qt reports a tick only when it changes, and the box starts ticked, so it is cleared first to
    // make the second call count.
    dialog->FollowTextBox()->setChecked(false);
    dialog->FollowTextBox()->setChecked(true);
    EXPECT_EQ(View()->m_configuration.followText, 1);
    dialog->VoiceCombo()->setCurrentIndex(1);
    // Called directly: setCurrentIndex does not send the signal that Qt keeps for a choice made by
    // the user.
    dialog->OnVoiceChange(1);
    EXPECT_EQ(Speech()->Voice(), Speech()->Voices()[1].token);
    // The dialog's rate and volume stay with the new voice.
    EXPECT_EQ(Speech()->Volume(), 35);
    EXPECT_EQ(Speech()->Rate(), -10);
    // A cancelled colour keeps the colour.
    dialog->OnChooseColour();
    EXPECT_EQ(View()->m_configuration.speechWindowColour, kHighlight);
    dialogs->colours.push_back(QColor(255, 0, 0));
    dialog->OnChooseColour();
    EXPECT_EQ(View()->m_configuration.speechWindowColour, platform::Rgb(255, 0, 0));
}

// What the window shows at a first start (no settings file) is what the reading uses.
TEST_F(ReadingTest, AtAFirstStartTheReadingUsesWhatTheSpeechSettingsWindowShows) {
    RunFromMenu(penwick::viewcmd::kSpeechSettings);
    auto* dialog = dynamic_cast<penwick::DialogSynt*>(View()->SpeechSettingsDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->RateSlider()->value(), 8);
    EXPECT_EQ(Speech()->Rate(), 8 - 10);
    EXPECT_EQ(dialog->VolumeSlider()->value(), 60);
    EXPECT_EQ(Speech()->Volume(), 60);
    EXPECT_EQ(dialog->LetterPauseSlider()->value(), 6);
    EXPECT_TRUE(dialog->FollowTextBox()->isChecked());
    EXPECT_EQ(dialog->ColourEdit()->palette().color(QPalette::Base), QColor(0x9D, 0xE8, 0xFD));

    // Spelled: 10 - 6 tenths of a second before each letter, 200 ms more after it; followed: the word heard in
    // the window's colour.
    View()->SetText("  ami");
    View()->SetSel(0, 0);
    RunFromMenu(penwick::readcmd::kSpellNextWord);
    std::vector<int> pauses;
    for (const auto& s : Speech()->SpokenTexts())
        if (s.silenceMs > 0) pauses.push_back(s.silenceMs);
    // Each letter gives a pair, (10 - 6) x 100 = 400 ms before it and 400 + 200 = 600 ms after it,
    // so a full second passes between two letters.
    EXPECT_EQ(pauses, (std::vector<int>{400, 600, 400, 600, 400, 600}));
    // The spelling must be over before autoplay is turned off, or its remaining events would be
    // mixed with those stepped through below.
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
    Speech()->SetAutoPlay(false);
    View()->SetSel(0, 0);
    RunFromMenu(penwick::readcmd::kStartReading);
    Speech()->Advance(); // start
    Speech()->Advance(); // "ami"
    // "ami" lies at 2 to 4 in the view, so the caret lands on 5 and the highlight starts at 2.
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return View()->GetSel().min == 5; }));
    EXPECT_EQ(View()->ReadingHighlight().min, 2);
    Speech()->PlayAll();
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return ReadingEnded(); }));
}

TEST_F(ReadingTest, WhatTheSpeechSettingsWindowShowsSurvivesARestart) {
    RunFromMenu(penwick::viewcmd::kSpeechSettings);
    auto* dialog = dynamic_cast<penwick::DialogSynt*>(View()->SpeechSettingsDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->FollowTextBox()->setChecked(false);
    dialogs->colours.push_back(QColor(255, 0, 0));
    dialog->OnChooseColour();
    dialog->VoiceCombo()->setCurrentIndex(1);
    dialog->OnVoiceChange(1);
    // The sliders last: nothing else saves after them.
    dialog->RateSlider()->setValue(15);
    dialog->LetterPauseSlider()->setValue(2);
    dialog->VolumeSlider()->setValue(80);
    // Copied before the restart, which replaces the engine it comes from.
    const std::string secondVoice = Speech()->Voices()[1].token;

    // The program ends and starts again, on a voice engine just started.
    app.reset();
    // These tables live outside the application object and the test stays in one process, so they
    // are emptied by hand to give the state of a new start.
    ResetDictionaryTables();
    ResetPredictionContext();
    ResetPredictionList();
    penwick::ResetViewGlobals();
    // A new engine knows nothing of the voice, rate and volume chosen above, so the values found
    // after Start can only come from what was saved.
    platform::speech::InstallEngine(std::make_unique<platform::speech::FakeSpeechEngine>());
    Start();
    EXPECT_EQ(Speech()->Voice(), secondVoice);
    // Slider at 15, less 10.
    EXPECT_EQ(Speech()->Rate(), 5);
    EXPECT_EQ(Speech()->Volume(), 80);
    // The earlier dialog went with the old application; the pointer has to be fetched again from
    // the new view.
    dialog = dynamic_cast<penwick::DialogSynt*>(View()->SpeechSettingsDialog());
    EXPECT_EQ(dialog->VoiceCombo()->currentIndex(), 1);
    EXPECT_EQ(dialog->RateSlider()->value(), 15);
    EXPECT_EQ(dialog->LetterPauseSlider()->value(), 2);
    EXPECT_EQ(dialog->VolumeSlider()->value(), 80);
    EXPECT_FALSE(dialog->FollowTextBox()->isChecked());
    EXPECT_EQ(dialog->ColourEdit()->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(View()->m_configuration.speechWindowColour, platform::Rgb(255, 0, 0));
}

TEST_F(ReadingTest, TheSuggestionsAreReadOneASecondWithTheirKeys) {
    View()->m_configuration.readSuggestionNumber = 1;
    Type("ch");
    // An assertion, since the next lines take rows 0 and 1.
    ASSERT_GE(Window()->RowCount(), 2);
    const std::string first = Window()->RowWords()[0];
    const std::string second = Window()->RowWords()[1];
    Window()->Click(penwick::CDialogDico::kReadAll);
    // At least two, as the reading goes on by itself to the following rows.
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return Texts().size() >= 2; }));
    // Keys are numbered from 1 and rows from 0: row 0 is announced as F 1.
    EXPECT_EQ(Texts()[0], "Touche F 1 : " + first);
    EXPECT_EQ(Texts()[1], "Touche F 2 : " + second);
    // A second click stops it.
    Window()->Click(penwick::CDialogDico::kReadAll);
    // The picture's action runs after its flash.
    ASSERT_TRUE(tellaro_test::WaitFor([this] { return !View()->m_reading.readAllRunning; }));
    auto* timer = View()->findChild<QTimer*>(QStringLiteral("timer500"));
    ASSERT_NE(timer, nullptr);
    // The timer is waited for apart from the flag, as it may go on a little after the flag has
    // dropped.
    ASSERT_TRUE(tellaro_test::WaitFor([timer] { return !timer->isActive(); }));
}

TEST_F(ReadingTest, AVirginieVoiceIsChosenOverAHortenseOneAndAtMostAHundredAreListed) {
    std::vector<platform::speech::VoiceInfo> voices;
    // Hortense comes first in the list, so choosing Virginie at index 1 cannot be the result of
    // taking the first voice.
    for (const char* name : {"Hortense", "Virginie"})
        voices.push_back({std::string("tok-") + name, name, "fr-FR", name, 2, false});
    // With the two above this makes 120 voices, past the limit of 100.
    for (int i = 0; i < 118; ++i)
        voices.push_back({"tok-" + std::to_string(i), "Voix " + std::to_string(i), "fr-FR", "v", 0, false});
    platform::speech::InstallEngine(std::make_unique<platform::speech::FakeSpeechEngine>(voices));
    // The engine was changed after the editor had started, so the list must be filled again by
    // hand.
    View()->PopulateVoices();
    auto* dialog = dynamic_cast<penwick::DialogSynt*>(View()->SpeechSettingsDialog());
    EXPECT_EQ(dialog->VoiceCombo()->count(), 100);
    EXPECT_EQ(dialog->VoiceCombo()->currentIndex(), 1);
    EXPECT_EQ(Speech()->Voice(), "tok-Virginie");
    // Chosen at start with the rate and volume the speech settings window starts with.
    EXPECT_EQ(Speech()->Rate(), -2);
    EXPECT_EQ(Speech()->Volume(), 60);
    // A Hortense voice speaks two steps faster.
    View()->SelectVoice(0, 1);
    // The slider at 8 gives -2, and the two extra steps bring the rate to 0.
    EXPECT_EQ(Speech()->Rate(), 0);
}

} // namespace
} // namespace penwicktest
