// The frame's command state, timers, keypad hot keys, keystroke typing and closing.
#include "frame_fixture.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/speech/reading_actions.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"
#include "platform/system/settings.h"
#include "platform/ui/command.h"
#include "platform/ui/ribbon.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

using namespace frametest;
using shelltest::ReadFile;
using shelltest::WriteFile;

namespace {

// Drives a started frame through command updates, timers, hot keys, typing and closing, then
// checks the globals, windows and files each step leaves behind. The tests act through Frame(),
// View() and ReadingBar, while fakes stand in for keyboard input, message boxes and processes, so
// answers can be queued and calls read back. Some tests wait for a real timer or a system notice,
// others call the handler directly to fix the order of events. State such as g_quitting,
// g_configurationSaveEnabled and g_appFolder is global, so several tests put it back themselves.
bool Enabled(CMainFrame& frame, int id) {
    platform::ui::CommandUI ui(id);
    EXPECT_TRUE(frame.UpdateByRibbonFlag(ui)) << id;
    return ui.enabled().value_or(false);
}

} // namespace

class CommandTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto fake = std::make_unique<platform::input::FakeInput>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
        // fake is installed before Start(), so the frame already meets it while starting.
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        // This record is a global and could still hold the actions of an earlier test.
        g_readingActionsRun.clear();
        ASSERT_TRUE(Start());
    }
    void TearDown() override {
        // The base teardown runs while the fake is still installed; removing the fake first would
        // leave that teardown without it.
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    // Not owned: ownership went to InstallInput, so the pointer is good only until TearDown
    // installs nullptr.
    platform::input::FakeInput* input = nullptr;
};

TEST_F(CommandTest, OptionalCommandsFollowTheirMenuCustomisationFlag) {
    // After the construction every box is checked and every flag set.
    const std::pair<int, int> commands[] = {
        {kIdSyllables, 0},      {kIdOpenDyslexicFont, 0},        {kIdExternalReading, 2},
        {kIdWordPauseCombo, 3}, {kIdSystemSpeechRecognition, 1}, {kIdCalculator, 1}};
    for (auto [id, array] : commands)
        EXPECT_TRUE(Enabled(*Frame(), id)) << id << " array " << array;
    // A box number is the array's first box plus the flag's index: 11050 + 15 gives 11065, and
    // 11162 - 12 puts the start of array 2 at 11150. The arrays do not follow the box order, as
    // array 1 starts at 11350, after array 3 at 11250.
    g_ribbonItemFlags[0][0] = 0;  // box 11050
    g_ribbonItemFlags[0][15] = 0; // box 11065: 22821 and 22828
    g_ribbonItemFlags[2][12] = 0; // box 11162
    g_ribbonItemFlags[3][10] = 0; // box 11260
    g_ribbonItemFlags[1][12] = 0; // box 11362
    for (int id : {kIdSyllables, kIdNormalFont, kIdOpenDyslexicFont, kIdExternalReading, kIdWordPauseCombo,
                   kIdSystemSpeechRecognition})
        EXPECT_FALSE(Enabled(*Frame(), id)) << id;
    EXPECT_TRUE(Enabled(*Frame(), kIdManualCut));
    // The calculator's flag is in array 1, like that of the speech recognition just disabled, so
    // this shows that clearing one flag leaves its neighbour alone.
    EXPECT_TRUE(Enabled(*Frame(), kIdCalculator));
    // A command with no flag is left to its own handlers.
    platform::ui::CommandUI other(platform::ui::kIdFileNew);
    EXPECT_FALSE(Frame()->UpdateByRibbonFlag(other));
    // The update of the frame's command chain applies the same rule.
    platform::ui::CommandUI chained(kIdSyllables);
    EXPECT_TRUE(Frame()->HandleUpdate(chained));
    // The comparison is with an optional, so an update that never set the state would fail here
    // too, instead of passing as disabled.
    EXPECT_EQ(chained.enabled(), false);
}

TEST_F(CommandTest, TheDelayedStartUpReadsTheFileThenAllowsSavingAndLeavesTheReadingBarHidden) {
    // Writing is refused while this gate is 0, so it is opened just for this file. Closing it
    // again and changing the font to Arial makes both effects of the delayed start visible: the
    // gate goes back to 1 and the font to Verdana.
    g_configurationSaveEnabled = 1;
    g_fontName = "Verdana";
    Frame()->WriteConfiguration(PathIn("defaut2.cm"));
    g_configurationSaveEnabled = 0;
    g_fontName = "Arial";
    WriteFile(PathIn("nostop.txt"), "");
    // Checked first because the wait below is for a disarmed timer, and would succeed at once if
    // the timer had never been armed.
    ASSERT_TRUE(Frame()->IsTimerArmed(kTimerDelayedStart));
    ASSERT_TRUE(shelltest::WaitFor([this] { return !Frame()->IsTimerArmed(kTimerDelayedStart); }));
    EXPECT_EQ(g_configurationSaveEnabled, 1);
    EXPECT_EQ(g_fontName, "Verdana");
    EXPECT_EQ(g_nostopMode, 1);
    // (box 13124 that "nostop.txt" checks is then set again by the file, which is read after it)
    // The floating reading bar does not come up over the text by itself, even when the file had it shown;
    // its ribbon button shows it.
    EXPECT_FALSE(ReadingBar->isVisible());
    Frame()->SendCommand(kIdExternalReading);
    EXPECT_TRUE(ReadingBar->isVisible());
}

TEST_F(CommandTest, TheReadingBarStaysHiddenWithTheMarkerFileOrItsBoxUnchecked) {
    WriteFile(PathIn("cext12"), "");
    Frame()->OnShowReadingBar();
    EXPECT_FALSE(ReadingBar->isVisible());
    // The marker goes before the box is unchecked, so each refusal has a single cause. The last
    // call, with neither in the way, shows that the bar can come up at all.
    QFile::remove(QString::fromStdString(PathIn("cext12")));
    MenuCustomisationWindow->SetCheck(menuboxid::kExtendedExternalReading, false);
    Frame()->OnShowReadingBar();
    EXPECT_FALSE(ReadingBar->isVisible());
    MenuCustomisationWindow->SetCheck(menuboxid::kExtendedExternalReading, true);
    Frame()->OnShowReadingBar();
    EXPECT_TRUE(ReadingBar->isVisible());
}

TEST_F(CommandTest, TheProgressTimerShowsTheTreatmentAndReleasesItsGuardAt101) {
    // Set by hand, as no real treatment runs; the timer is what has to clear it at the end.
    g_treatmentRunning = 1;
    ASSERT_TRUE(GetTreatmentHooks().progressStarted);
    GetTreatmentHooks().progressStarted();
    EXPECT_EQ(Frame()->TimerPeriod(kTimerProgress), 100);
    g_treatmentProgress = 33;
    ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->ProgressBarPosition() == 33; }));
    EXPECT_EQ(g_treatmentRunning, 1);
    // The tick that finds the idle value disarms the timer, empties the bar and clears
    // g_treatmentRunning. At 33 the guard was still 1, so ordinary progress does not release it.
    g_treatmentProgress = kProgressIdle;
    ASSERT_TRUE(shelltest::WaitFor([this] { return !Frame()->IsTimerArmed(kTimerProgress); }));
    EXPECT_EQ(Frame()->ProgressBarPosition(), 0);
    EXPECT_EQ(g_treatmentRunning, 0);
}

TEST_F(CommandTest, TheBackupTimerSavesUntilTheProgramQuits) {
    EXPECT_EQ(Frame()->TimerPeriod(kTimerWorkBackup), 10000);
    const int before = g_workBackupCount;
    // Arms the same timer again at 10 ms in place of 10000, so the test need not wait ten seconds
    // for a backup.
    Frame()->WindowTimers::SetTimer(kTimerWorkBackup, 10);
    // Greater than, not equal to before + 1: at 10 ms several backups may be made before the
    // condition is looked at.
    ASSERT_TRUE(shelltest::WaitFor([before] { return g_workBackupCount > before; }));
    // Setting the flag disarms nothing by itself; the timer stops at a later tick that finds it
    // set.
    g_quitting = 1;
    ASSERT_TRUE(shelltest::WaitFor([this] { return !Frame()->IsTimerArmed(kTimerWorkBackup); }));
}

TEST_F(CommandTest, NoToTheClosingQuestionKeepsTheProgramButSavesThePlacement) {
    // With the gate open, the missing defaut2.cm below can only come from the answer No, not from
    // a refused save.
    g_configurationSaveEnabled = 1;
    dialogs->answers.push_back(platform::ui::Answer::No);
    Frame()->close();
    const auto box = dialogs->LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Voulez vous quitter l'application ?");
    EXPECT_EQ(box->caption, "Fermeture Tellaro");
    EXPECT_EQ(box->buttons, platform::ui::MessageButtons::YesNo);
    // The placement is stored whatever the answer, unlike the configuration file, which needs a
    // Yes.
    EXPECT_FALSE(platform::SettingsStore("Kvx").GetBinary("1.2", "WP").empty());
    EXPECT_EQ(g_quitting, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathIn("defaut2.cm"))));
    EXPECT_EQ(Frame()->Documents().size(), 1u);
}

TEST_F(CommandTest, YesSavesTheConfigurationAndTheWorkAndEndsTheOcrProgram) {
    g_configurationSaveEnabled = 1;
    const int before = g_workBackupCount;
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    Frame()->OnClose();
    EXPECT_FALSE(platform::SettingsStore("Kvx").GetBinary("1.2", "WP").empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(PathIn("defaut2.cm"))));
    EXPECT_EQ(g_workBackupCount, before + 1);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerWorkBackup));
    EXPECT_EQ(g_quitting, 1);
    bool ended = false;
    // Every recorded call is looked at, so the test does not depend on where in the closing the
    // OCR program is ended.
    for (const auto& call : processes.calls)
        ended |= call.program == "Ocr-Tellaro.exe";
    EXPECT_TRUE(ended);
    EXPECT_TRUE(Frame()->Documents().empty());
}

TEST_F(CommandTest, WithoutAskingTheCloseGoesStraightOn) {
    g_quitWithoutAsking = 1;
    Frame()->OnClose();
    // Put back before the expectations, so that the global does not stay set for later tests.
    g_quitWithoutAsking = 0;
    EXPECT_FALSE(dialogs->LastMessageBox());
    EXPECT_EQ(g_quitting, 1);
}

namespace {
// How many times the program said it ends because its folder went.
int EndMessages(const platform::ui::FakeDialogService& dialogs) {
    int count = 0;
    for (const auto& box : dialogs.MessageBoxes())
        count += box.text.contains(QString::fromUtf8("n'est plus accessible")) ? 1 : 0;
    return count;
}
} // namespace

// The timer that looks at the folder when the system cannot watch it: it backs up the work, says so and ends the
// program, once, whatever the timer and the system tell afterwards.
TEST_F(CommandTest, AVanishedProgramFolderBacksUpTheWorkAndSaysSoBeforeEnding) {
    const int before = g_workBackupCount;
    const QString folder = QString::fromStdString(Folder());
    ASSERT_TRUE(QDir().rename(folder, folder + "-moved"));
    // Before the events run, so the timer tells first (the system's news of the rename waits in the queue).
    Frame()->OnTimer(kTimerWatch);
    // The result is kept and asserted only after the folder has its name back; a failure here
    // would otherwise leave the test's folder under the "-moved" name.
    const bool ended = g_quitting == 1;
    // The folder is still gone at this second tick, and the queued system notice follows it.
    // Neither may add a backup or a message.
    Frame()->OnTimer(kTimerWatch);
    QCoreApplication::processEvents();
    QDir().rename(folder + "-moved", folder);
    ASSERT_TRUE(ended);
    EXPECT_EQ(g_workBackupCount, before + 1);
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QString::fromUtf8("sauvegardé")));
    EXPECT_EQ(EndMessages(*dialogs), 1);
}

// Without any timer: the system tells of the rename of the program folder, or of a folder above it. The program
// runs from programFolder (under the test's folder); renamed is the folder renamed.
namespace {

// For a rename of the program folder itself both paths are equal; for one above it, renamed is a
// parent of programFolder. The ASSERT_ macros need a void function and leave only this helper, not
// the test that calls it.
void ExpectTheEndOnceWhenRenamed(CMainFrame* frame, const std::string& top, const QString& programFolder,
                                 const QString& renamed, platform::ui::FakeDialogService* dialogs) {
    ASSERT_TRUE(frame->WatchesProgramFolder());
    EXPECT_FALSE(frame->IsTimerArmed(kTimerWatch)) << "nothing looks at the folder while nothing changes";
    const std::string saved = g_appFolder;
    // Makes the missing parents as well, which "haut/programme" needs.
    ASSERT_TRUE(QDir().mkpath(programFolder));
    g_appFolder = programFolder.toStdString();
    // The watch set up at the start was for the former g_appFolder, so it has to be set again
    // after the change.
    frame->WatchProgramFolder();
    EXPECT_FALSE(frame->IsTimerArmed(kTimerWatch));
    const int before = g_workBackupCount;
    // Another file in a watched folder is no reason to end.
    QFile other(QString::fromStdString(top) + "/autre.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // Delivers any notice about the new file now, so that the next check really covers it.
    QCoreApplication::processEvents();
    EXPECT_EQ(g_quitting, 0);
    ASSERT_TRUE(QDir().rename(renamed, renamed + "-moved"));
    const bool ended = shelltest::WaitFor([] { return g_quitting == 1; });
    // Restored before the assertion, so that a wait that fails does not leave the global on a
    // folder that has moved.
    g_appFolder = saved;
    ASSERT_TRUE(ended);
    EXPECT_EQ(g_workBackupCount, before + 1);
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QString::fromUtf8("sauvegardé")));
    // The program ends once: a later change, or the timer, tells nothing more.
    ASSERT_TRUE(QDir().rename(renamed + "-moved", renamed));
    ASSERT_TRUE(QDir().rename(renamed, renamed + "-moved"));
    QCoreApplication::processEvents();
    // The timer looks at g_appFolder, and the saved folder still exists. Only with the missing one
    // does this tick test that the end is not told again.
    g_appFolder = programFolder.toStdString();
    frame->OnTimer(kTimerWatch);
    g_appFolder = saved;
    ASSERT_TRUE(QDir().rename(renamed + "-moved", renamed));
    QCoreApplication::processEvents();
    EXPECT_EQ(g_workBackupCount, before + 1);
    EXPECT_EQ(EndMessages(*dialogs), 1);
}

} // namespace

TEST_F(CommandTest, TheSystemTellsOfTheRenamedProgramFolder) {
    const QString top = QString::fromStdString(Folder());
    ExpectTheEndOnceWhenRenamed(Frame(), Folder(), top + "/programme", top + "/programme", dialogs);
}

TEST_F(CommandTest, TheSystemTellsOfAFolderRenamedAboveTheProgramFolder) {
    const QString top = QString::fromStdString(Folder());
    // Renaming "haut" to "haut-moved" leaves the name "programme" untouched, yet the path
    // haut/programme no longer exists.
    ExpectTheEndOnceWhenRenamed(Frame(), Folder(), top + "/haut/programme", top + "/haut", dialogs);
}

TEST_F(CommandTest, TheKeypadHotKeysFollowTheOptionAndTheOem7KeyIsLeftAlone) {
    Frame()->RegisterNumpadHotKeys(1);
    ASSERT_EQ(input->HotKeys().size(), 10u);
    EXPECT_EQ(input->HotKeys().front().id, 490);
    EXPECT_EQ(input->HotKeys().front().virtualKey, platform::input::vk::kNumpad0);
    // The count of ten could not tell whether id 500 had taken the place of a digit, so each key
    // is checked.
    for (const auto& key : input->HotKeys())
        EXPECT_NE(key.id, 500);
    EXPECT_TRUE(input->PressHotKey(0, platform::input::vk::kNumpad3));
    ASSERT_EQ(g_readingActionsRun.size(), 1u);
    EXPECT_EQ(g_readingActionsRun[0], ReadingAction::ReadSentenceAtCaret);
    EXPECT_TRUE(ReadingBar->isVisible());
    Frame()->RegisterNumpadHotKeys(0);
    EXPECT_TRUE(input->HotKeys().empty());
    EXPECT_FALSE(input->PressHotKey(0, platform::input::vk::kNumpad3));
}

TEST_F(CommandTest, HotKeysWaitWhileTheReadingBarIsBusyAndKeypadEightPutsTheCaretAtTheStart) {
    Frame()->RegisterNumpadHotKeys(1);
    g_readingActionsRun.clear();
    g_readingBarBusy = 1;
    // The key counts as handled even though nothing is read: it stays registered while the bar is
    // busy, and the frame just ignores it.
    EXPECT_TRUE(input->PressHotKey(0, platform::input::vk::kNumpad1));
    EXPECT_TRUE(g_readingActionsRun.empty()) << "a dictation runs: the keypad reads nothing";
    g_readingBarBusy = 0;
    View()->SetText("un texte");
    // A selection away from the start, so that the move to 0, 0 can be seen.
    View()->SetSel(3, 5);
    EXPECT_TRUE(input->PressHotKey(0, platform::input::vk::kNumpad8));
    ASSERT_EQ(g_readingActionsRun.size(), 1u);
    EXPECT_EQ(g_readingActionsRun[0], ReadingAction::ReadExternalSelection);
    EXPECT_EQ(View()->GetSel().min, 0);
    EXPECT_EQ(View()->GetSel().max, 0);
    Frame()->RegisterNumpadHotKeys(0);
}

TEST_F(CommandTest, SmallFrameCommandsPageColourOfEveryTextAutoBoxAndTheReadingCategories) {
    CMorello2View* first = View();
    Frame()->NewDocument();
    // View() now gives the new document's view, which is why the first one was kept beforehand.
    CMorello2View* second = View();
    ASSERT_NE(first, second);
    Frame()->Ribbon().SetColour(kIdPageColourButton, platform::Rgb(255, 240, 200), false);
    Frame()->SendCommand(kIdPageColourButton);
    // The mask keeps the three colour bytes and leaves the high byte out of the comparison.
    EXPECT_EQ(first->GetBackgroundColor() & 0xFFFFFF, platform::Rgb(255, 240, 200));
    EXPECT_EQ(second->GetBackgroundColor() & 0xFFFFFF, platform::Rgb(255, 240, 200));

    // "AUTO" flips and its box shows it; the configuration is written each time.
    g_configurationSaveEnabled = 1;
    const int before = g_liveProfileApply;
    Frame()->SendCommand(kIdAutoProfileCheck);
    // Written for either start value: 1 becomes 0 and 0 becomes 1. The second command further down
    // brings the first value back.
    EXPECT_EQ(g_liveProfileApply, before ? 0 : 1);
    platform::ui::CommandUI ui(kIdAutoProfileCheck);
    Frame()->HandleUpdate(ui);
    EXPECT_EQ(ui.check(), std::optional<int>(g_liveProfileApply));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Frame()->DefaultConfigurationPath())));
    Frame()->SendCommand(kIdAutoProfileCheck);
    EXPECT_EQ(g_liveProfileApply, before);
    g_configurationSaveEnabled = 0;

    // "Lecture étendue" brings the reading bar; "Edition" does not.
    ReadingBar->hide();
    FrameRibbon(*Frame())->SetActiveCategory(0);
    EXPECT_FALSE(ReadingBar->isVisible());
    FrameRibbon(*Frame())->SetActiveCategory(3);
    EXPECT_TRUE(ReadingBar->isVisible());
}

TEST_F(CommandTest, TheFontListPreviewsTheItemUnderTheMouseAndPutsTheListsFontBack) {
    View()->SetText("un texte");
    View()->SetSel(0, 2);
    const std::string before = View()->GetCharFormatAt(0).faceName;
    QComboBox* combo = nullptr;
    // Several ribbon elements can share the command, and those without a combo box are passed
    // over.
    for (platform::ui::RibbonElement* element : FrameRibbon(*Frame())->FindElements(viewcmd::kFontName))
        if (element->Combo()) combo = element->Combo();
    ASSERT_NE(combo, nullptr);
    int other = -1;
    // Takes the first font that differs from the text's own, as previewing the same font would
    // change nothing to check.
    for (int i = 0; i < combo->count() && other < 0; ++i)
        if (combo->itemText(i).toStdString() != before) other = i;
    ASSERT_GE(other, 0);
    // Sends the signal of an item under the mouse without choosing it, so the list's own font
    // stays as it was.
    emit combo->highlighted(other);
    EXPECT_EQ(View()->GetCharFormatAt(0).faceName, platform::ToCp1252(combo->itemText(other)));
    // Index -1 means that no item is highlighted any more; the text then takes the font the ribbon
    // shows.
    Frame()->OnRibbonListItemHighlight(-1, viewcmd::kFontName, QString());
    EXPECT_EQ(View()->GetCharFormatAt(0).faceName, Frame()->Ribbon().Text(viewcmd::kFontName));
}

TEST_F(CommandTest, TypeCharacterTypesDigitsAndTheAccentedLettersOnly) {
    EXPECT_EQ(TypeCharacter('5'), 1);
    // A digit goes out as a keypad key, pressed and then released, hence two records for one
    // character.
    ASSERT_EQ(input->SentKeys().size(), 2u);
    EXPECT_EQ(input->SentKeys()[0].virtualKey, platform::input::vk::kNumpad5);
    EXPECT_TRUE(input->SentKeys()[0].down);
    EXPECT_FALSE(input->SentKeys()[1].down);
    input->ClearRecord();
    // 0x1E9 gives the same letter as its low byte, 0xE9, so the expected text holds é twice.
    for (int c : {0xE9, 0xE8, 0x1E9, 0xE7, 0xBF, 0xFF})
        EXPECT_EQ(TypeCharacter(c), 1) << c;
    EXPECT_EQ(input->TypedCharacters(), std::u32string(U"\u00E9\u00E8\u00E9\u00E7\u00BF\u00FF"));
    input->ClearRecord();
    // 0xC5, 0xE6 and 0xF8 are letters too, but not among those typed. A refused character returns
    // 0 and sends nothing at all.
    for (int c : {int('a'), int('A'), int(' '), 0xC5, 0xE6, 0xF8, int('\n')})
        EXPECT_EQ(TypeCharacter(c), 0) << c;
    EXPECT_TRUE(input->SentKeys().empty());
    EXPECT_TRUE(input->TypedCharacters().empty());
}
