// Dictation into Morello2's editor with a fake page: the text goes in at the caret, and the spoken layout commands
// act through the text layout window's combos, once for each time they are said.
#include "frame_fixture.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/dictation/dictation_session.h"
#include "morello2/frame/frame_waits.h"
#include "platform/input/fake_input.h"
#include "platform/system/clipboard.h"
#include "platform/system/process.h"

#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

using namespace frametest;
using shelltest::WaitFor;

namespace {

constexpr int64_t kBrowserPid = 4343;
constexpr platform::input::WindowId kPage = 71;

class DictationEditorTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto fake = std::make_unique<platform::input::FakeInput>();
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([] { return g_configurationSaveEnabled == 1; }));
        ResetDictationSession();
        SetRecognitionBrowserProgram(std::string("/usr/bin/chromium"));
        processes.startResult = kBrowserPid;
        const auto main = platform::input::WindowId(Frame()->internalWinId());
        input->AddWindow(main, QStringLiteral("Tellaro"), QStringLiteral("Morello2"));
        input->AddWindow(kPage, QStringLiteral("Quenmar-Speech"), QStringLiteral("Chromium"));
        input->SetWindowProcess(kPage, kBrowserPid);
        LaunchRecognitionBrowser("/usr/bin/chromium", "file:///page", 1280);
        StartDictation(); // finds the page
        StartDictation(); // and listens on it
        input->SetForegroundWindow(main);
        OnDictationPageSearchTick();
        ASSERT_TRUE(DictationCycleRunning());
        g_lastRecognitionTime = DictationNowSeconds();
    }
    void TearDown() override {
        ResetDictationSession();
        SetRecognitionBrowserProgram(std::nullopt);
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    void Poll(const std::string& pasted) {
        // A poll happens on each tick (a clock that moves on between ticks).
        SetDictationClock({}, [this] { return ++ms; });
        platform::SetClipboardText1252(pasted);
        OnDictationCycleTick();
    }
    platform::input::FakeInput* input = nullptr;
    int64_t ms = 1000000;
};

TEST_F(DictationEditorTest, TheTextGoesInAtTheCaretAndSpokenLayoutCommandsChooseTheirItem) {
    struct Case {
        const char* said;
        int combo;
        int item;
    };
    const Case cases[] = {{"$1bonjour interligne 2", layoutid::kLineSpacing, 1},
                          {"$1bonjour espace 4", layoutid::kWordSpacing, 3},
                          {"$1bonjour espace caract\xE8re de", layoutid::kLetterSpacing, 1}};
    ASSERT_NE(TextSpacingWindow, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TextSpacingWindow->SetCurSel(c.combo, 0);
        View()->SetSel(0, -1);
        View()->ReplaceSel("");
        g_dictation.handOver = {};
        Poll("$1");
        Poll(c.said);
        EXPECT_EQ(View()->GetText().rfind("bonjour", 0), 0u) << View()->GetText();
        EXPECT_EQ(TextSpacingWindow->CurSel(c.combo), c.item);
        // The page keeps the same text for the next polls: the command is not given again.
        TextSpacingWindow->SetCurSel(c.combo, 0);
        Poll(c.said);
        EXPECT_EQ(TextSpacingWindow->CurSel(c.combo), 0);
        ResetDictationSession();
        SetRecognitionBrowserProgram(std::string("/usr/bin/chromium"));
        LaunchRecognitionBrowser("/usr/bin/chromium", "file:///page", 1280);
        StartDictation();
        StartDictation();
        input->SetForegroundWindow(platform::input::WindowId(Frame()->internalWinId()));
        OnDictationPageSearchTick();
        g_lastRecognitionTime = DictationNowSeconds();
    }
}

TEST_F(DictationEditorTest, TheEditorGetsOnlyWhatChangedFromPollToPoll) {
    Poll("$1");
    Poll("$1le chat");
    Poll("$1le chat dort");
    Poll("$1le chien dort");
    EXPECT_EQ(View()->GetText(), "le chien dort ");
}

// The frame's wait for the page with a real process in the browser's place: a script that only sleeps, so the
// page never shows. The test takes the place of the system's process reaper: the browser, started detached,
// becomes its child, and is removed from the process table once killed, as on a desktop.
class DictationPageWaitTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto fake = std::make_unique<platform::input::FakeInput>();
        platform::input::InstallInput(std::move(fake));
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([] { return g_configurationSaveEnabled == 1; }, 15000));
        ResetDictationSession();
        ASSERT_TRUE(bin.isValid());
        const QString browser = bin.path() + QStringLiteral("/chromium");
        QFile script(browser);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec sleep 60\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetRecognitionBrowserProgram(browser.toStdString());
        platform::SetProcesses(nullptr);
        savedTimeout = g_dictationPageTimeout;
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override {
        if (browserPid > 0 && ::kill(pid_t(browserPid), SIGKILL) == 0) ::waitpid(pid_t(browserPid), nullptr, 0);
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        g_dictationPageTimeout = savedTimeout;
        ResetDictationSession();
        SetRecognitionBrowserProgram(std::nullopt);
        platform::SetProcesses(&processes);
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    QTemporaryDir bin;
    int64_t browserPid = 0;
    int savedTimeout = 0;
};

TEST_F(DictationPageWaitTest, ABrowserKilledWhileThePageIsAwaitedEndsTheWaitAtOnce) {
    g_dictationPageTimeout = 40; // the wait's own bound is far away
    StartDictation();
    ASSERT_EQ(g_waitingForPage, 1);
    browserPid = RecognitionBrowserProcess();
    ASSERT_GT(browserPid, 0);
    tellaro_test::RunEventsFor(300);
    EXPECT_EQ(g_waitingForPage, 1) << "the wait goes on while the browser runs";
    ASSERT_EQ(::kill(pid_t(browserPid), SIGKILL), 0);
    ASSERT_EQ(::waitpid(pid_t(browserPid), nullptr, 0), pid_t(browserPid));
    browserPid = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(WaitFor([] { return g_waitingForPage == 0; }, 2000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(RecognitionBrowserProcess(), 0);
    EXPECT_FALSE(DictationCycleRunning());
    EXPECT_FALSE(DictationTimerArmed(kCycleTimer));
}

} // namespace
