// The frame's commands that show tool windows and start the suite's outside programs.
#include "frame_fixture.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFile>

using namespace frametest;
using shelltest::WriteFile;

// Sends menu command identifiers to a started frame and checks what the user would get: a visible
// tool window, a program started or file opened through the recorded process runner, or a message
// box. The fixture starts the frame, then empties the list of recorded calls, so each test sees
// only what its own command launched. Tests of opened files read that list through Opened(), while
// the others look at the window globals or at the recorded dialogs.
class ToolCommandTest : public FrameTest {
protected:
    // The calls are cleared after Start(), because anything launched during start-up would
    // otherwise count in tests that expect exactly one call or none. The dictation path is a
    // global, emptied here so that each test begins without a dictation program.
    void SetUp() override {
        FrameTest::SetUp();
        PutStandInOpenerOnPath();
        ASSERT_TRUE(Start());
        g_dictationProgramPath.clear();
        processes.calls.clear();
    }
    void TearDown() override {
        g_dictationProgramPath.clear();
        FrameTest::TearDown();
    }
    // The files handed to the desktop's opener, in order.
    std::vector<std::string> Opened() const {
        // A call counts only if its program path contains "xdg-open" and it has exactly one
        // argument; other calls are passed over silently.
        std::vector<std::string> files;
        for (const auto& call : processes.calls)
            if (call.program.find("xdg-open") != std::string::npos && call.arguments.size() == 1)
                files.push_back(call.arguments[0]);
        return files;
    }
};

TEST_F(ToolCommandTest, ToolWindowCommandsShowTheirWindow) {
    const std::pair<int, platform::ui::Dialog*> commands[] = {{kIdCalculator, CalculatorWindow},
                                                              {kIdMenuCustomisation, MenuCustomisationWindow},
                                                              {kIdOcrSettings2, OcrSettingsWindow},
                                                              {kIdEnlargedCursors, EnlargedCursorsWindow},
                                                              {kIdMagnifier, MagnifierWindow},
                                                              {kIdVirtualKeyboard, VirtualKeyboardWindow},
                                                              {kIdPrompter, PrompterWindow},
                                                              {kIdMagnifierSettings, MagnifierSettingsWindow},
                                                              {kIdRecognitionSettings, RecognitionSettingsWindow}};
    for (auto [id, window] : commands) {
        ASSERT_NE(window, nullptr) << id;
        // Hidden first, so that being visible afterwards can only come from the command.
        window->hide();
        EXPECT_TRUE(Frame()->SendCommand(id)) << id;
        EXPECT_TRUE(window->isVisible()) << id;
        window->hide();
    }
}

TEST_F(ToolCommandTest, TheOcrZoneOpensCentredOnTheScreen) {
    // The zone is 600 by 400. Across, (1920 - 600) / 2 gives 660 and 660 + 600 gives 1260; down,
    // the expected top of 320 lies 20 above the exact middle, (1080 - 400) / 2 = 340.
    const OcrZoneRect zone = CentredOcrZone(1920, 1080);
    EXPECT_EQ(zone.left, 660);
    EXPECT_EQ(zone.top, 320);
    EXPECT_EQ(zone.right, 1260);
    EXPECT_EQ(zone.bottom, 720);
    ASSERT_NE(OcrZoneWindow, nullptr);
    Frame()->SendCommand(kIdOcrCentredZone);
    // Only the size is compared here, so the check does not depend on the size of the screen the
    // test runs on.
    EXPECT_EQ(g_ocrZoneRect.right - g_ocrZoneRect.left, 600);
    EXPECT_EQ(g_ocrZoneRect.bottom - g_ocrZoneRect.top, 400);
    EXPECT_TRUE(OcrZoneWindow->isVisible());
    OcrZoneWindow->hide();
}

TEST_F(ToolCommandTest, TheWritingAidStartsByItsOwnNameWithoutArguments) {
    Frame()->SendCommand(kIdWritingAid);
    // Fatal on purpose: the lines below index the first call.
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].kind, platform::RecordingProcessRunner::Kind::StartDetached);
    EXPECT_EQ(processes.calls[0].program, platform::InAppFolder("Penwick.exe"));
    // "/Penwick" is 8 characters long. With the line above, this shows that InAppFolder drops the
    // ".exe" of the name it is given.
    EXPECT_EQ(processes.calls[0].program.substr(processes.calls[0].program.size() - 8), "/Penwick");
    EXPECT_TRUE(processes.calls[0].arguments.empty());
}

TEST_F(ToolCommandTest, TheManualPrefersTheFirstFileAndSaysSoWhenNoneIsThere) {
    Frame()->SendCommand(kIdShowUserManual);
    EXPECT_TRUE(Opened().empty());
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.startsWith(QString::fromUtf8("Le manuel utilisateur est introuvable")));
    EXPECT_TRUE(dialogs->LastMessageBox()->text.endsWith(QStringLiteral("/manuel-utilisateurPXTL3.pdf")));
    // Counted after the failed attempt, so that the last check can show that neither successful
    // opening added a message.
    const size_t messages = dialogs->MessageBoxes().size();
    WriteFile(PathIn("manuel-utilisateurPXTL3.pdf"), "%PDF-1.4\n");
    Frame()->SendCommand(kIdShowUserManual);
    // The PXTL3 file is still there, so opening PXTL2 now proves that it comes first and that
    // PXTL3 is the fallback, the one named in the message.
    WriteFile(PathIn("manuel-utilisateurPXTL2.pdf"), "%PDF-1.4\n");
    Frame()->SendCommand(kIdShowUserManual);
    EXPECT_EQ(Opened(), (std::vector<std::string>{g_appFolder + "/manuel-utilisateurPXTL3.pdf",
                                                  g_appFolder + "/manuel-utilisateurPXTL2.pdf"}));
    EXPECT_EQ(dialogs->MessageBoxes().size(), messages) << "a manual that opens says nothing";
}

TEST_F(ToolCommandTest, WithoutTheDictationProgramTheFirstVideoWithALongNameOpens) {
    // With neither a program path nor a video folder, the command opens nothing.
    Frame()->SendCommand(kIdDictationProgram);
    EXPECT_TRUE(Opened().empty());
    QDir().mkpath(QString::fromStdString(PathIn("videod")));
    // "a.avi" sorts first but its name is too short to be chosen, so "dictee.avi" is opened. The
    // test does not fix the exact length required.
    WriteFile(PathIn("videod/a.avi"), "x");
    WriteFile(PathIn("videod/dictee.avi"), "x");
    Frame()->SendCommand(kIdDictationProgram);
    EXPECT_EQ(Opened(), std::vector<std::string>{g_appFolder + "/videod/dictee.avi"});
}

TEST_F(ToolCommandTest, TheDictationBarNeedsTheBrowserOfTheRecognitionPage) {
    ASSERT_NE(RecognitionBar, nullptr);
    // Hidden beforehand, so the later visibility checks reflect the command alone.
    RecognitionBar->hide();
    SetRecognitionBrowserProgram(std::string());
    Frame()->SendCommand(kIdSpeechRecognition);
    const auto box = dialogs->LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.startsWith(QString::fromUtf8("Vous exécutez une version incomplète de Tellaro ! \n\n")));
    EXPECT_TRUE(box->text.endsWith(QStringLiteral("Refaites une installation compl\u00e8te du logiciel")));
    EXPECT_EQ(box->icon, platform::ui::MessageIcon::Warning);
    EXPECT_FALSE(RecognitionBar->isVisible());
    // With the browser installed the bar shows, without taking the focus.
    dialogs->shown.clear();
    SetRecognitionBrowserProgram(std::string("/usr/bin/chromium"));
    Frame()->SendCommand(kIdSpeechRecognition);
    // The browser choice stays in force between calls, so it is withdrawn as soon as the command
    // has used it.
    SetRecognitionBrowserProgram(std::nullopt);
    // The recorded dialogs were emptied before the command, so finding no box means that this
    // second attempt raised no warning.
    EXPECT_FALSE(dialogs->LastMessageBox());
    EXPECT_TRUE(RecognitionBar->isVisible());
}
