// Start-up of Morello2: the order of its trace lines, the marker files, the single instance and the first
// document.
#include "shell_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/main_frame.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace shelltest;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// A trace line: the time in seconds, a blank and the text.
bool IsTraceLine(const std::string& line, const std::string& text) {
    const QRegularExpression pattern(QStringLiteral("^\\d+ (.*)$"));
    const auto match = pattern.match(QString::fromStdString(line));
    return match.hasMatch() && match.captured(1).toStdString() == text;
}

} // namespace

TEST_F(ShellTest, TraceLogHoldsOnlyThisRunInStartUpOrder) {
    WriteFile(PathIn("debug.txt"), "an earlier run\n");
    ASSERT_TRUE(Start());
    const std::vector<std::string> lines = Lines(ReadFile(PathIn("debug.txt")));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "version : 6.90 ");
    EXPECT_EQ(lines[1], "Start morello2.cpp ");
    EXPECT_TRUE(IsTraceLine(lines[2], Folder())) << lines[2];
    // The view of the first document is built after the frame (whose construction writes its own lines).
    size_t view = 3;
    while (view < lines.size() && !IsTraceLine(lines[view], "load bitmap "))
        ++view;
    ASSERT_LT(view + 3, lines.size());
    EXPECT_TRUE(IsTraceLine(lines[view + 1], "load bitmap2 "));
    EXPECT_TRUE(IsTraceLine(lines[view + 2], "list box "));
    EXPECT_TRUE(IsTraceLine(lines[view + 3], "list box2 "));
    EXPECT_EQ(ReadFile(PathIn("debug.txt")).find("an earlier run"), std::string::npos);
    EXPECT_EQ(g_debugLogPath, PathIn("debug.txt"));
    EXPECT_EQ(g_appFolder, Folder());
}

TEST_F(ShellTest, FirstDocumentShowsFrameAndArmsTheStartUpTimers) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tellaro v6.90"));
    ASSERT_EQ(frame->Documents().size(), 1u);
    EXPECT_EQ(frame->TimerPeriod(kTimerDelayedStart), 2000);
    EXPECT_EQ(frame->TimerPeriod(kTimerWorkBackup), 10000);
    // The program folder is watched by the system, not looked at by a timer.
    EXPECT_TRUE(frame->WatchesProgramFolder());
    EXPECT_FALSE(frame->IsTimerArmed(kTimerWatch));
    EXPECT_FALSE(frame->IsTimerArmed(kTimerRefresh));
    // A later document does not arm the start-up timers again, only the refresh.
    frame->KillTimer(kTimerDelayedStart);
    app->NewDocumentWithDefaults();
    EXPECT_EQ(frame->Documents().size(), 2u);
    EXPECT_FALSE(frame->IsTimerArmed(kTimerDelayedStart));
    EXPECT_EQ(frame->TimerPeriod(kTimerRefresh), 300);
}

TEST_F(ShellTest, NewDocumentTakesTheRibbonFontAndNoBold) {
    ASSERT_TRUE(Start());
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->ReplaceSel("Bonjour");
    view->SetSel(0, -1);
    const platform::CharFormat format = view->GetSelectionCharFormat();
    EXPECT_TRUE(format.mask & platform::kCfmBold);
    EXPECT_FALSE(format.effects & platform::kCfeBold);
    EXPECT_EQ(format.height, 240);
    EXPECT_EQ(view->GetSel().max, view->GetTextLength());
}

TEST_F(ShellTest, DelayedStartUpEnablesConfigurationSaving) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_configurationSaveEnabled, 0);
    app->MainFrame()->OnTimer(kTimerDelayedStart);
    EXPECT_EQ(g_configurationSaveEnabled, 1);
    EXPECT_FALSE(app->MainFrame()->IsTimerArmed(kTimerDelayedStart));
}

class MarkerTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MarkerTest, RecognitionMarkersKeepTheMainWindowHidden) {
    WriteFile(PathIn(GetParam()), "");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(app->MainFrame()->isVisible());
    EXPECT_EQ(app->MainFrame()->Documents().size(), 1u);
    // The start-up still runs.
    EXPECT_TRUE(app->MainFrame()->IsTimerArmed(kTimerDelayedStart));
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerTest, ::testing::Values("cext12", "cext13"));

TEST_F(ShellTest, SecondInstanceAsksAndEndsAnsweredNo) {
    ASSERT_TRUE(Start());
    CMorello2App second;
    CMorello2App::StartOptions options;
    options.launchFolder = Folder();
    options.programFolder = Folder();
    options.lockFolder = m_lockFolder.path();
    dialogs->answers.push_back(platform::ui::Answer::No);
    EXPECT_FALSE(second.InitInstance(options));
    const auto box = dialogs->LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(box->buttons, platform::ui::MessageButtons::YesNo);
    EXPECT_EQ(box->icon, platform::ui::MessageIcon::Information);
    EXPECT_TRUE(box->text.startsWith(QString::fromUtf8("Une autre instance du logiciel Tellaro est en mémoire")));
    EXPECT_TRUE(processes.calls.empty());
    // The first instance runs on.
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_EQ(second.MainFrame(), nullptr);
}

TEST_F(ShellTest, SecondInstanceAnsweredYesEndsOnlyTheCopyThatHoldsTheLock) {
    ASSERT_TRUE(Start());
    CMorello2App second;
    CMorello2App::StartOptions options;
    options.launchFolder = Folder();
    options.programFolder = Folder();
    options.lockFolder = m_lockFolder.path();
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    EXPECT_FALSE(second.InitInstance(options));
    // The first copy runs in this process: the lock names it, with this program's image name.
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].kind, platform::RecordingProcessRunner::Kind::EndProcess);
    EXPECT_EQ(processes.calls[0].pid, ::getpid());
    EXPECT_EQ(processes.calls[0].program, QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString());
}

// Once the copy that held the lock is ended, this one starts: the pupil need not start the program a second time.
// The question names the program and the way to end it as on this system.
TEST_F(ShellTest, SecondInstanceAnsweredYesStartsOnceTheOtherCopyHasEnded) {
    struct EndingRunner : platform::RecordingProcessRunner {
        std::function<void()> onEnd;
        int EndProcess(int64_t pid, const std::string& imageName) override {
            RecordingProcessRunner::EndProcess(pid, imageName);
            onEnd();
            return 1;
        }
    } ending;
    ending.onEnd = [this] { Stop(); };
    platform::SetProcesses(&ending);
    ASSERT_TRUE(Start());
    CMorello2App second;
    CMorello2App::StartOptions options;
    options.launchFolder = Folder();
    options.programFolder = Folder();
    options.lockFolder = m_lockFolder.path();
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    EXPECT_TRUE(second.InitInstance(options));
    ASSERT_EQ(ending.calls.size(), 1u);
    EXPECT_EQ(ending.calls[0].pid, ::getpid());
    const auto box = dialogs->LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->text.contains(QStringLiteral("Morello2.exe")));
    EXPECT_FALSE(box->text.contains(QStringLiteral("CTRL-ALT-SUPR")));
    EXPECT_TRUE(box->text.contains(QStringLiteral("processus Morello2")));
    ASSERT_NE(second.MainFrame(), nullptr);
    EXPECT_TRUE(second.MainFrame()->isVisible());
    second.ExitInstance();
    platform::SetProcesses(&processes);
}

// A lock left behind that names no live copy of the program (empty, damaged, a folder, a process of another
// program) does not block the start: it is taken out of the way, a folder kept aside with what it holds.
TEST_F(ShellTest, AStaleLockDoesNotBlockTheStart) {
    const std::string lock = m_lockFolder.path().toStdString() + "/" + kInstanceLockName;
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* trace;
    };
    const Case cases[] = {
        {"empty", [&] { WriteFile(lock, ""); }, "stale instance lock removed"},
        {"garbage", [&] { WriteFile(lock, "\x01\xFFnot a lock\n"); }, "stale instance lock removed"},
        // Qt's own lock takes this one for stale already: nothing to trace.
        {"another program", [&] { WriteFile(lock, "1\nsystemd\n\n"); }, ""},
        {"a folder",
         [&] {
             std::filesystem::create_directories(lock);
             WriteFile(lock + "/kept", "x");
         },
         "instance lock was not a file, moved aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(dialogs->MessageBoxes().empty());
        EXPECT_NE(ReadFile(PathIn("debug.txt")).find(c.trace), std::string::npos);
        Stop();
        EXPECT_FALSE(std::filesystem::exists(lock));
    }
    // The folder and its content are still on disk, beside the place of the lock.
    const QStringList aside = QDir(m_lockFolder.path()).entryList({"MutexTel.lock.aside-*"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadFile(m_lockFolder.path().toStdString() + "/" + aside[0].toStdString() + "/kept"), "x");
}

TEST_F(ShellTest, Cext19InTheLaunchFolderLetsTwoInstancesRun) {
    WriteFile(PathIn("cext19"), "");
    ASSERT_TRUE(Start());
    CMorello2App second;
    CMorello2App::StartOptions options;
    options.launchFolder = Folder();
    options.programFolder = Folder();
    options.lockFolder = m_lockFolder.path();
    EXPECT_TRUE(second.InitInstance(options));
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
    second.ExitInstance();
}

TEST_F(ShellTest, InstanceLockGoesWithTheApplication) {
    ASSERT_TRUE(Start());
    Stop();
    EXPECT_TRUE(Start());
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
}

TEST_F(ShellTest, FileOnTheCommandLineIsOpened) {
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Un {\\b texte} ouvert.\\par}";
    WriteFile(PathIn("lecture.rtf"), rtf);
    ASSERT_TRUE(Start({QString::fromStdString(PathIn("lecture.rtf"))}));
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetText().substr(0, 16), "Un texte ouvert.");
    EXPECT_TRUE(view->GetCharFormatAt(4).effects & platform::kCfeBold);
    EXPECT_EQ(view->filePath, PathIn("lecture.rtf"));
    EXPECT_EQ(view->documentName, "lecture");
    EXPECT_FALSE(view->GetModify());
}

TEST_F(ShellTest, UnreadableFileOnTheCommandLineGivesAMessageAndAnEmptyDocument) {
    WriteFile(PathIn("faux.rtf"), "PK\x03\x04 not a text at all");
    ASSERT_TRUE(Start({QString::fromStdString(PathIn("faux.rtf")), QString::fromStdString(PathIn("absent.rtf"))}));
    EXPECT_EQ(dialogs->MessageBoxes().size(), 2u);
    ASSERT_EQ(app->MainFrame()->Documents().size(), 1u);
    EXPECT_EQ(View()->GetText(), "");
}

TEST_F(ShellTest, QuitApplicationBacksUpClosesWithoutAskingAndEndsTheOcrProgram) {
    ASSERT_TRUE(Start());
    View()->ReplaceSel("texte pas encore enregistré");
    QuitApplication();
    EXPECT_EQ(g_quitting, 1);
    EXPECT_EQ(g_workBackupDone, 1);
    EXPECT_EQ(g_workBackupCount, 1);
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
    EXPECT_TRUE(app->MainFrame()->Documents().empty());
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].program, "Ocr-Tellaro.exe");
    EXPECT_FALSE(app->MainFrame()->isVisible());
    // The backup is written once: later calls do nothing.
    SaveWorkBackup();
    EXPECT_EQ(g_workBackupCount, 1);
}
