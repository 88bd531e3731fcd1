// The recognition settings window's voice-command list editor: every change is in the list box and in the file.
#include "morello2/app/app_globals.h"
#include "morello2/dictation/voice_command_list.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"

#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Drives a real settings window over a temporary program folder. Each test starts with no commands
// in memory or in the user's file, works through the window's controls, and then compares the list
// box with what is read back from disk.
class RecognitionSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedFolder = g_appFolder;
        g_appFolder = dir.path().toStdString();
        platform::SetAppFolder(g_appFolder);
        // The user's list does not lie in the temporary folder, so it would outlast a test and
        // show up in the next one. Its path is in Windows-1252 and is converted before the file
        // system gets it.
        std::filesystem::remove(platform::PathFrom1252(UserList()));
        g_voiceCommands.clear();
        dialogs = &platform::ui::InstallFakeDialogs();
        window = std::make_unique<CCABR2>();
        ASSERT_TRUE(window->Create());
    }
    void TearDown() override {
        // The window goes first, while the list and the folder it worked with are still in place.
        window.reset();
        g_voiceCommands.clear();
        g_appFolder = savedFolder;
        platform::SetAppFolder(savedFolder);
    }
    static std::string UserList() { return platform::UserFilePath(kVoiceCommandFileName); }
    // Reads the file anew at each call, so a change that was made only in memory is noticed.
    std::vector<VoiceCommand> OnDisk() const { return ReadVoiceCommandFile(UserList()).entries; }
    // Fills the edits but does not save. The click on the new-entry button has to come first,
    // since the phrase edit is locked once an entry has been saved.
    void Fill(const char* phrase, const char* file, const char* argument, const char* mail) {
        window->Click(recoid::kNewCommand);
        window->Type(recoid::kPhrase, QString::fromUtf8(phrase));
        window->Type(recoid::kFile, QString::fromUtf8(file));
        window->Type(recoid::kArgument, QString::fromUtf8(argument));
        window->Type(recoid::kMail, QString::fromUtf8(mail));
    }

    QTemporaryDir dir;
    std::string savedFolder;
    platform::ui::FakeDialogService* dialogs = nullptr;
    std::unique_ptr<CCABR2> window;
};

TEST_F(RecognitionSettingsTest, SavedCommandsGoToTheListAndTheFileAndComeBackAtTheNextStart) {
    Fill("musique", "", "", "");
    window->Click(recoid::kSave);
    EXPECT_EQ(window->ItemCount(recoid::kList), 0) << "a phrase alone saves nothing";
    Fill("musique", "/usr/bin/totem", "", "");
    window->Click(recoid::kSave);
    // A mail address can take the place of a program: the phrase with either of them is enough to
    // be saved.
    Fill("écrire à maman", "", "", "maman@example.org");
    window->Click(recoid::kRtf);
    window->Click(recoid::kSave);
    ASSERT_EQ(window->ItemCount(recoid::kList), 2);
    EXPECT_EQ(window->ItemText(recoid::kList, 1), QString::fromUtf8("écrire à maman"));
    EXPECT_FALSE(window->IsControlEnabled(recoid::kPhrase)) << "a saved phrase changes only through a new entry";
    const auto disk = OnDisk();
    ASSERT_EQ(disk.size(), 2u);
    // The file holds Windows-1252, so é and à are one byte each. The literal is split because the
    // c after \xE9 would be read as a further hex digit.
    EXPECT_EQ(disk[1].phrase, "\xE9"
                              "crire \xE0 maman");
    EXPECT_EQ(disk[1].rtfFlag, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.filePath(kVoiceCommandFileName).toStdString()))
        << "nothing is written into the program folder";

    // The next start reads the file back into the list box.
    g_voiceCommands.clear();
    // The list in memory was emptied just above, so whatever the second window shows has come from
    // the file.
    LoadVoiceCommands();
    CCABR2 next;
    ASSERT_TRUE(next.Create());
    next.ShowVoiceCommands();
    ASSERT_EQ(next.ItemCount(recoid::kList), 2);
    // Choosing an entry copies it from the list back into the edits, which were empty in this new
    // window.
    next.Choose(recoid::kList, 0);
    EXPECT_EQ(next.Text(recoid::kFile), QStringLiteral("/usr/bin/totem"));
    EXPECT_EQ(next.Text(recoid::kPhrase), QStringLiteral("musique"));
}

// A list shipped beside the program is read while the user has none of their own; the user's own wins after.
TEST_F(RecognitionSettingsTest, AListShippedBesideTheProgramIsReadUntilTheUserHasTheirOwn) {
    // SetUp removed the user's own file, so the one in the program folder is the only list there
    // is to read.
    ASSERT_TRUE(
        WriteVoiceCommandFile(g_appFolder + "/" + kVoiceCommandFileName, {{"classe", "/usr/bin/true", "", "", 0}}));
    LoadVoiceCommands();
    ASSERT_EQ(g_voiceCommands.size(), 1u);
    EXPECT_EQ(g_voiceCommands[0].phrase, "classe");
    ASSERT_TRUE(WriteVoiceCommandFile(UserList(), {{"maison", "/usr/bin/true", "", "", 0}}));
    LoadVoiceCommands();
    // One entry, not two: the user's list replaces the shipped one and is not merged with it.
    ASSERT_EQ(g_voiceCommands.size(), 1u);
    EXPECT_EQ(g_voiceCommands[0].phrase, "maison");
}

TEST_F(RecognitionSettingsTest, DeletingTheLastEntryEmptiesTheEditsAndDeleteAllAsksFirst) {
    Fill("musique", "/usr/bin/totem", "", "");
    // The box is ticked so that the check after the deletion can tell a cleared box from one that
    // was never set.
    window->Click(recoid::kRtf);
    window->Click(recoid::kSave);
    window->Choose(recoid::kList, 0);
    window->Click(recoid::kDeleteSelection);
    EXPECT_EQ(window->ItemCount(recoid::kList), 0);
    EXPECT_TRUE(window->Text(recoid::kPhrase).isEmpty());
    EXPECT_TRUE(window->Text(recoid::kFile).isEmpty());
    EXPECT_FALSE(window->IsChecked(recoid::kRtf));
    EXPECT_TRUE(OnDisk().empty());

    Fill("a", "b", "", "");
    window->Click(recoid::kSave);
    // The answer has to be queued before the click, because the question is asked and answered
    // within it. After No the entry is still in the list.
    dialogs->answers.push_back(platform::ui::Answer::No);
    window->Click(recoid::kDeleteAll);
    EXPECT_EQ(window->ItemCount(recoid::kList), 1);
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    window->Click(recoid::kDeleteAll);
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_EQ(dialogs->LastMessageBox()->text, QString::fromUtf8("Êtes-vous sûr de vouloir tout effacer ?"));
    EXPECT_EQ(dialogs->LastMessageBox()->caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(window->ItemCount(recoid::kList), 0);
    EXPECT_TRUE(OnDisk().empty());
}

TEST_F(RecognitionSettingsTest, TesterStartsTheChosenProgramWithItsArgumentAsOneArgument) {
    platform::RecordingProcessRunner runner;
    platform::SetProcesses(&runner);
    Fill("calcul", "/bin/sh", "-c; echo x", "");
    window->Click(recoid::kSave);
    Fill("court", "/bin/sh", "ab", "");
    window->Click(recoid::kSave);
    window->Choose(recoid::kList, 0);
    window->Click(recoid::kTestCommand);
    window->Choose(recoid::kList, 1);
    window->Click(recoid::kTestCommand);
    // The runner is a local object, so the global pointer is taken back before the first ASSERT,
    // which could leave the test early and let the pointer outlive it.
    platform::SetProcesses(nullptr);
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[0].program, "/bin/sh");
    // The semicolon and the blanks stay inside one argument. No shell splits the text or runs its
    // second half.
    EXPECT_EQ(runner.calls[0].arguments, std::vector<std::string>{"-c; echo x"});
    EXPECT_TRUE(runner.calls[1].arguments.empty()) << "an argument under 3 characters is not given";
}

TEST_F(RecognitionSettingsTest, TheSliderSetsTheWaitForTheRecognitionPage) {
    window->Move(recoid::kSlider, 100);
    EXPECT_EQ(g_dictationPageTimeout, 100);
    EXPECT_EQ(window->Text(recoid::kSliderText), QStringLiteral("100 s"));
    // Ten seconds at the least.
    window->Move(recoid::kSlider, 0);
    // The slider's 0 is raised to 10, and the label shows the wait in force, not the slider's
    // position.
    EXPECT_EQ(g_dictationPageTimeout, 10);
    EXPECT_EQ(window->Text(recoid::kSliderText), QStringLiteral("10 s"));
    // TearDown leaves this global alone, so the test sets it itself for the tests that follow.
    g_dictationPageTimeout = 70;
}

} // namespace
