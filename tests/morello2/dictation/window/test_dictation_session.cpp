// The dictation session against a fake page: a window of the started browser's process that the test makes
// write its status marker and text to the clipboard, poll by poll.
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/dictation/dictation_addresses.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/dictation/dictation_session.h"
#include "morello2/dictation/voice_command_list.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/speech/typing_echo.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/clipboard.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"
#include "support/bounded_wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace vk = platform::input::vk;
using platform::input::FakeInput;
using platform::input::WindowId;
using Kind = platform::RecordingProcessRunner::Kind;

// The fake process runner hands this id out for each launch, and the page windows carry it too.
// That match makes a window count as one of the started browser's.
constexpr int64_t kBrowserPid = 4242;
constexpr WindowId kUser = 21, kPage = 31, kOtherBrowser = 41, kOtherPage = 42;

// Each test gets a fake input layer, a recording process runner, fake dialogs, a clock it sets
// itself and a temporary folder for the trace. Nothing waits for the session's timers to fire:
// Poll puts the page's text on the clipboard and calls the cycle tick directly. What happened is
// then read from the windows, the keys sent, the recorded launches and the trace.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeInput>();
        // Ownership goes to the input layer two lines down, so this raw pointer is good only until
        // TearDown installs the default input.
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        platform::SetProcesses(&runner);
        runner.startResult = kBrowserPid;
        dialogs = &platform::ui::InstallFakeDialogs();
        ResetDictationSession();
        SetRecognitionBrowserProgram(std::string("/usr/bin/chromium"));
        // The seconds stand still until a test moves them, so idle times are exact. The
        // milliseconds go up by one at each reading.
        SetDictationClock([this] { return now; }, [this] { return ++ms; });
        ASSERT_TRUE(dir.isValid());
        // These globals outlive the fixture. With the log in a temporary folder of its own, Trace
        // reads only what the running test wrote.
        savedLog = g_debugLogPath;
        savedFolder = g_appFolder;
        g_debugLogPath = (dir.path() + "/debug.txt").toStdString();
        g_appFolder = dir.path().toStdString();
        g_nostopMode = 0;
        g_escapePressed = 0;
        input->AddWindow(kUser, QStringLiteral("Notes"), QStringLiteral("notes"));
        input->SetForegroundWindow(kUser);
    }
    void TearDown() override {
        ResetDictationSession();
        SetRecognitionBrowserProgram(std::nullopt);
        // The runner is a member of the fixture, so the global pointer to it has to go before the
        // fixture is destroyed.
        platform::SetProcesses(nullptr);
        platform::input::InstallDefaultInput();
        g_debugLogPath = savedLog;
        g_appFolder = savedFolder;
        g_nostopMode = 0;
        g_voiceCommands.clear();
    }

    // The browser shows the page (a window of its process with the page's title).
    void ShowPage(WindowId window = kPage) {
        input->AddWindow(window, QStringLiteral("Quenmar-Speech"), QStringLiteral("Chromium"), 980, 70, 300, 300);
        input->SetWindowProcess(window, kBrowserPid);
        // The user's window is in front, since dictated text goes to the window in front and the
        // tests expect kUser as the target.
        input->SetForegroundWindow(kUser);
    }
    // A session listening on an open page, started as the dictation button does.
    void StartListening() {
        ShowPage();
        LaunchRecognitionBrowser("/usr/bin/chromium", "file:///page", 1280); // the browser we started
        StartDictation();                                                    // finds the page
        // The first call only finds the page; this second one starts the cycle, which then waits
        // for the page search tick below before its own timer is armed.
        StartDictation();                                                    // starts a cycle on it
        g_lastRecognitionTime = now;                                         // as the button does
        OnDictationPageSearchTick();
        ASSERT_TRUE(DictationCycleRunning());
        ASSERT_TRUE(DictationTimerArmed(kCycleTimer));
        // The launch and the keys used to get this far are dropped, so Starts and Sent count only
        // what the test itself causes. A single restart then reads as 1, not 2.
        input->ClearRecord();
        runner.calls.clear();
    }
    // A new session on a new page, as after the program's start.
    void StartListeningAfresh() {
        ResetDictationSession();
        SetDictationClock([this] { return now; }, [this] { return ++ms; });
        // A closed window keeps its record, which is how PageClosed can see it. The old record
        // must go before ShowPage adds a window under the same id.
        input->RemoveWindow(kPage);
        StartListening();
    }
    // One cycle tick with the page's clipboard text.
    void Poll(const std::string& pasted) {
        // The clipboard text is in Windows-1252, so accented letters in the tests are single
        // bytes, such as \xE9 for é.
        platform::SetClipboardText1252(pasted);
        OnDictationCycleTick();
    }
    // Counts launches since the calls were last cleared. The runner also records ended processes,
    // which must not be taken for a new page.
    int Starts() const {
        int n = 0;
        for (const auto& call : runner.calls)
            if (call.kind == Kind::StartDetached) ++n;
        return n;
    }
    // False for an open window and also for one without a record, so a test that expects false has
    // to have added the window first.
    bool PageClosed(WindowId window = kPage) const {
        const FakeInput::Window* record = input->FindWindowRecord(window);
        return record && record->closed;
    }
    // Returns the whole log since SetUp, or an empty text when there is none yet. StartListening
    // does not clear it, so lines from an earlier round of the same test are still found.
    std::string Trace() const {
        QFile file(QString::fromStdString(g_debugLogPath));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    QString Typed() const { return QString::fromStdU32String(input->TypedCharacters()); }
    // Looks at key presses only, not releases, since the record was last cleared.
    bool Sent(int key) const {
        for (const auto& sent : input->SentKeys())
            if (sent.virtualKey == key && sent.down) return true;
        return false;
    }

    FakeInput* input = nullptr;
    platform::RecordingProcessRunner runner;
    platform::ui::FakeDialogService* dialogs = nullptr;
    QTemporaryDir dir;
    std::string savedLog, savedFolder;
    int64_t now = 1000000;
    int64_t ms = 0;
};

TEST_F(SessionTest, ThePagesTextIsTypedIntoTheWindowInFrontAndAStatusOneResetsTheCounts) {
    StartListening();
    // Three counts of 7 make 21, so a sum of 0 after the poll shows that each one was reset, as
    // long as none is negative.
    g_statusBCount = g_status5Count = g_micStatusCount = 7;
    Poll("$1");
    EXPECT_EQ(g_statusBCount + g_status5Count + g_micStatusCount, 0);
    Poll("$1Bonjour virgule je");
    // The page sends its whole text again at each poll. The literal is split after \xE9 because
    // the a that follows is a hex digit and would become part of the escape.
    Poll("$1Bonjour virgule je m'appelle L\xE9"
         "a.");
    // "Bonjour, je" appears once although two polls carried it: only the part that is new gets
    // typed. The spoken "virgule" has become a comma joined to the word before it.
    EXPECT_EQ(Typed(), QString::fromUtf8("Bonjour, je m'appelle Léa. ")) << Trace();
    EXPECT_EQ(g_dictation.pageState, 1);
    EXPECT_EQ(g_targetWindow, kUser);
    // The page stays beyond the right edge of the screen.
    EXPECT_GT(input->FindWindowRecord(kPage)->x, QGuiApplication::primaryScreen()->virtualGeometry().right());
}

TEST_F(SessionTest, RepeatedFailingStatusesRestartThePageABoundedNumberOfTimesThenShowTheirStage) {
    // limit is the highest count that is still put up with, and restartLimit the number of
    // restarts at which the stage message takes over. The pointers name the globals that the
    // status works on.
    struct Case {
        char status;
        int limit;
        int restartLimit;
        int* count;
        int* restarts;
        const char* stage;
    };
    const Case cases[] = {{'B', 30, 5, &g_statusBCount, &g_statusBRestarts, "BZ"},
                          {'5', 10, 2, &g_status5Count, &g_status5Restarts, "5Z"},
                          {'3', 10, 2, &g_micStatusCount, &g_micStatusRestarts, "4Z"},
                          {'4', 10, 2, &g_micStatusCount, &g_micStatusRestarts, "4Y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Statuses 3 and 4 use the same two counters, so each row needs a reset session for its
        // restart count to be exactly 1.
        StartListeningAfresh();
        const std::string pasted = std::string("$") + c.status;
        for (int k = 0; k < c.limit; ++k)
            Poll(pasted);
        // The limit itself is still allowed. For B, 30 polls bring the count to 30 and the page
        // stays open; the 31st is the one that closes it.
        EXPECT_EQ(*c.count, c.limit);
        EXPECT_FALSE(PageClosed());
        EXPECT_EQ(Starts(), 0);
        // One poll more: the page is closed and the dictation starts again.
        Poll(pasted);
        EXPECT_TRUE(PageClosed());
        EXPECT_EQ(Starts(), 1) << "a new page is launched";
        EXPECT_EQ(*c.restarts, 1);
        // The overflow that reaches the limit of restarts shows the stage message instead of restarting.
        input->RemoveWindow(kPage);
        StartListening();
        *c.restarts = c.restartLimit - 1;
        *c.count = c.limit;
        // For B the count goes from 30 to 31, which calls for a restart, and with 4 restarts
        // already made this would be the fifth, equal to the limit. The message comes instead, the
        // restart count goes back to 0 and the cycle ends.
        Poll(pasted);
        EXPECT_EQ(Starts(), 0);
        EXPECT_EQ(*c.restarts, 0);
        EXPECT_NE(Trace().find(std::string("Reco PB \xE9tape ") + c.stage), std::string::npos);
        EXPECT_FALSE(DictationCycleRunning());
    }
}

TEST_F(SessionTest, StatusesThreeAndFourShareOneCount) {
    StartListening();
    for (int k = 0; k < 6; ++k)
        Poll("$3");
    // Six polls of one status and four of the other make 10, the limit. With separate counts the
    // eleventh poll below would reach only 5 for status 4 and leave the page open.
    for (int k = 0; k < 4; ++k)
        Poll("$4");
    EXPECT_FALSE(PageClosed());
    Poll("$4");
    EXPECT_TRUE(PageClosed());
    EXPECT_EQ(g_micStatusRestarts, 1);
}

TEST_F(SessionTest, StatusZeroEndsTheCycleAndTwoStartsThePageAgain) {
    StartListening();
    Poll("$0");
    EXPECT_FALSE(DictationCycleRunning());
    EXPECT_FALSE(DictationTimerArmed(kCycleTimer));
    // The clipboard is emptied at the end, so the page's marker text is not left there for the
    // user to paste.
    EXPECT_TRUE(platform::GetClipboardText1252().empty());
    EXPECT_TRUE(Sent(vk::kHome)) << "the page is told to stop listening";
    EXPECT_FALSE(PageClosed()) << "the page stays open";

    input->RemoveWindow(kPage);
    StartListening();
    // Unlike the counted statuses, 2 closes and relaunches the page at its first poll.
    Poll("$2");
    EXPECT_TRUE(PageClosed());
    EXPECT_EQ(Starts(), 1);
}

TEST_F(SessionTest, StatusSixBringsThePageOnScreenAndAsksForTheMicrophone) {
    StartListening();
    // The state starts at 1, so the 6 checked below can only come from this poll.
    g_dictation.pageState = 1;
    Poll("$6");
    const FakeInput::Window* page = input->FindWindowRecord(kPage);
    // The page is normally kept beyond the right edge of the screen, where the user could not
    // answer the browser's question about the microphone.
    EXPECT_EQ(QRect(page->x, page->y, page->width, page->height), QRect(100, 200, 500, 400));
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_EQ(dialogs->LastMessageBox()->caption, QStringLiteral("Tellaro"));
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("autorisation d'utiliser le micro")));
    EXPECT_EQ(g_dictation.pageState, 6);
    EXPECT_FALSE(DictationCycleRunning());
}

TEST_F(SessionTest, PageStatesSevenAndEightRestartThePageAtEachPollUnlessNostop) {
    for (const bool nostop : {false, true}) {
        SCOPED_TRACE(nostop);
        StartListeningAfresh();
        g_nostopMode = nostop ? 1 : 0;
        Poll("$7");
        EXPECT_EQ(PageClosed(), !nostop);
        // A single poll is enough for the restart, with no count to fill first. In nostop mode the
        // same status neither closes the page nor launches another.
        EXPECT_EQ(Starts(), nostop ? 0 : 1);
    }
}

TEST_F(SessionTest, PageStateNineSuppressesTheHandOverUntilStatusOne) {
    StartListening();
    g_dictation.pageState = 9; // left by an earlier session
    // The polls carry the same word each time, so only the status decides. Nothing is typed until
    // status 1 arrives, and then the word is typed once, as new text.
    Poll("$Xbonjour");
    EXPECT_TRUE(Typed().isEmpty());
    Poll("$9bonjour");
    EXPECT_TRUE(Typed().isEmpty());
    Poll("$1bonjour");
    EXPECT_EQ(Typed(), QStringLiteral("bonjour "));
}

TEST_F(SessionTest, BadClipboardTextsAreNeverTyped) {
    StartListening();
    // With the state at 1 the hand-over is open, so it is the clipboard text itself that keeps
    // these cases from being typed.
    g_dictation.pageState = 1;
    // Text without the marker (a copy the user made), a marker cut short, and an unknown status.
    for (const char* pasted : {"mot de passe", "$", "texte$", "$Zbonjour"}) {
        SCOPED_TRACE(pasted);
        Poll(pasted);
        EXPECT_TRUE(Typed().isEmpty());
        EXPECT_TRUE(DictationCycleRunning());
    }
    // Kept up for 21 polls in a row, it shows stage 4W.
    g_copyFailCount = 0;
    for (int k = 0; k < 21; ++k)
        Poll("pas de marque");
    EXPECT_NE(Trace().find("Reco PB COPY etape 4W"), std::string::npos);
    // The 0 right after the 21st poll places the message at that poll. Had the count been reset
    // one poll earlier, it would stand at 1 here.
    EXPECT_EQ(g_copyFailCount, 0);
    Poll("$1");
    EXPECT_EQ(g_copyFailCount, 0);
}

TEST_F(SessionTest, EscapeRestartsTheCycleExceptOnStatusB) {
    StartListening();
    g_escapePressed = 1;
    Poll("$B");
    // Status B uses up the Escape without acting on it: the flag is cleared, no stop key is sent
    // and the poll still counts as a B.
    EXPECT_EQ(g_escapePressed, 0);
    EXPECT_FALSE(Sent(vk::kHome));
    EXPECT_EQ(g_statusBCount, 1);

    g_escapePressed = 1;
    Poll("$1bonjour");
    EXPECT_TRUE(Sent(vk::kHome)) << "stopped";
    EXPECT_TRUE(Sent(vk::kLeft)) << "and started again";
    EXPECT_TRUE(DictationTimerArmed(kPageSearchTimer));
    // The text that came with the Escape is dropped, not typed into the user's window before the
    // new cycle.
    EXPECT_TRUE(Typed().isEmpty());
}

TEST_F(SessionTest, TheStatusBTraceCountsStatusB) {
    StartListening();
    // The other counter is given a value that differs from the two B polls, so a trace that
    // printed the wrong one would show 7 instead of 2.
    g_status5Count = 7;
    Poll("$B");
    Poll("$B");
    EXPECT_NE(Trace().find("$B   NN5B 2"), std::string::npos) << Trace();
    EXPECT_EQ(g_status5Count, 7);
}

TEST_F(SessionTest, ThirtyMinutesWithoutTextEndTheSessionUnlessNostop) {
    StartListening();
    g_lastRecognitionTime = now;
    now += 1800;
    // A status without text is no activity. If this poll renewed the recognition time, the session
    // would not end one second later.
    Poll("$1");
    EXPECT_TRUE(DictationCycleRunning()) << "1800 s are not more than 1800 s";
    now += 1;
    g_nostopMode = 1;
    Poll("$1");
    EXPECT_TRUE(DictationCycleRunning());
    g_nostopMode = 0;
    // 1801 s have now passed since the last text. The poll just before, at the same time, was
    // spared only by nostop mode.
    Poll("$1");
    EXPECT_FALSE(DictationCycleRunning());
    EXPECT_TRUE(PageClosed());
    EXPECT_NE(Trace().find("END TIME MIC  1"), std::string::npos);
    // The idle end only writes down its end: the page's last status is not acted on.
    StartListeningAfresh();
    g_lastRecognitionTime = now - 1801;
    Poll("$2");
    EXPECT_EQ(Starts(), 0) << "no new page for a session that ends";
    EXPECT_FALSE(DictationCycleRunning());
    // A text handed over counts as activity.
    StartListeningAfresh();
    g_lastRecognitionTime = now - 1000;
    // 1000 s is under the limit, so the session is still running and the text moves the
    // recognition time up to now.
    Poll("$1bonjour");
    EXPECT_EQ(g_lastRecognitionTime, now);
}

TEST_F(SessionTest, ABrowserThatNeverStartsEndsTheSessionWithStage3a) {
    // A process id of 0 stands for a launch that failed.
    runner.startResult = 0;
    StartDictation();
    EXPECT_EQ(Starts(), 1);
    EXPECT_NE(Trace().find("Reco hWnd5 not found"), std::string::npos);
    EXPECT_FALSE(DictationCycleRunning());
    EXPECT_FALSE(DictationTimerArmed(kCycleTimer));
    EXPECT_FALSE(DictationTimerArmed(kPageSearchTimer));
    // Everything is already at rest when StartDictation returns: no timer is left armed and no
    // wait for a page is pending, so a later start begins from nothing.
    EXPECT_EQ(g_waitingForPage, 0);
    EXPECT_EQ(g_recognitionPageWindow, 0u);
}

TEST_F(SessionTest, WithoutAPageOnlyOurOwnBrowsersWindowsAreClosed) {
    // The user's own browser windows, one of them even titled like the page: never touched.
    input->AddWindow(kOtherBrowser, QStringLiteral("Courrier - Chromium"), QStringLiteral("Chromium"));
    // Process 777 is not the one the runner hands out. The process decides whether a window is
    // ours; the title alone does not.
    input->SetWindowProcess(kOtherBrowser, 777);
    input->AddWindow(kOtherPage, QStringLiteral("Quenmar-Speech"), QStringLiteral("Chromium"));
    input->SetWindowProcess(kOtherPage, 777);
    StartDictation();
    EXPECT_NE(Trace().find("Reco hWnd5 not found"), std::string::npos);
    EXPECT_FALSE(PageClosed(kOtherBrowser));
    EXPECT_FALSE(PageClosed(kOtherPage));

    // Our browser shows a window that is not the page (stage 3b): that one alone is closed.
    constexpr WindowId kOurs = 51;
    input->AddWindow(kOurs, QStringLiteral("Restaurer les pages ?"), QStringLiteral("Chromium"));
    input->SetWindowProcess(kOurs, kBrowserPid);
    LaunchRecognitionBrowser("/usr/bin/chromium", "file:///page", 1280);
    PlaceDictationPage();
    EXPECT_TRUE(PageClosed(kOurs));
    // The trace still holds the "not found" line of the first part, but that line does not contain
    // this text, so the match comes from PlaceDictationPage.
    EXPECT_NE(Trace().find("Reco hWnd5 found"), std::string::npos);
    EXPECT_FALSE(PageClosed(kOtherBrowser));
    EXPECT_FALSE(PageClosed(kOtherPage));
}

TEST_F(SessionTest, ABrowserThatDiesMidSessionEndsTheSession) {
    StartListening();
    Poll("$1bonjour");
    input->RemoveWindow(kPage);
    // The text has grown, but with the page gone it is not handed over: only the first "bonjour"
    // was typed, and the clipboard is emptied.
    Poll("$1bonjour tout le monde");
    EXPECT_FALSE(DictationCycleRunning());
    EXPECT_FALSE(DictationTimerArmed(kCycleTimer));
    EXPECT_EQ(Typed(), QStringLiteral("bonjour "));
    EXPECT_TRUE(platform::GetClipboardText1252().empty());
}

TEST_F(SessionTest, ANewWindowInFrontGetsNoBackspacesForTextItNeverGot) {
    constexpr WindowId kSecond = 61;
    input->AddWindow(kSecond, QStringLiteral("Brouillon"), QStringLiteral("notes"));
    StartListening();
    Poll("$1le chat dort");
    input->SetForegroundWindow(kSecond);
    // In the first window this shorter text would be a correction that deletes "dort". In the
    // second window the same Backspaces would eat the user's own words.
    Poll("$1le chat");
    EXPECT_FALSE(Sent(vk::kBack));
}

TEST_F(SessionTest, SpokenStopEndsTheCycleAfterTheTextBeforeIt) {
    StartListening();
    Poll("$1bonjour arr\xEAt micro");
    // The text before the spoken stop is still handed over, while the stop words themselves are
    // not typed. The blank typed after a text is trimmed away, as it is not the point here.
    EXPECT_EQ(Typed().trimmed(), QStringLiteral("bonjour"));
    EXPECT_FALSE(DictationCycleRunning());
}

TEST_F(SessionTest, AVoiceCommandStartsItsProgramAndTypesNothing) {
    g_voiceCommands = {{"ouvre les notes", "/bin/true", "", "", 0}};
    SetDictationCommandMode(true);
    StartListening();
    Poll("$1ouvre les notes");
    EXPECT_TRUE(Typed().isEmpty());
    EXPECT_FALSE(DictationCycleRunning());
    // This is an ASSERT because the next line takes the last call, which must not be done on an
    // empty list.
    ASSERT_EQ(Starts(), 1);
    EXPECT_EQ(runner.calls.back().program, "/bin/true");
}

TEST_F(SessionTest, TheBrowserIsStartedWithItsOwnProfileAsAnApplicationWindowOffScreen) {
    LaunchRecognitionBrowser("/usr/bin/chromium", "file:///x/reconnaissance/cl9a4X.html", 1280);
    ASSERT_EQ(Starts(), 1);
    const auto& arguments = runner.calls.back().arguments;
    auto has = [&](const std::string& a) {
        return std::find(arguments.begin(), arguments.end(), a) != arguments.end();
    };
    // Chromium passes a launch on to an already running instance of the same profile. With a
    // profile of its own the started process stays alive and owns the page's window, which the
    // process check relies on.
    EXPECT_TRUE(has("--user-data-dir=" + RecognitionProfileFolder()));
    EXPECT_TRUE(has("--app=file:///x/reconnaissance/cl9a4X.html"));
    // The position is the screen width passed in plus 50: 1280 + 50 = 1330, so the window opens to
    // the right of the screen.
    EXPECT_TRUE(has("--window-position=1330,50"));
    EXPECT_TRUE(has("--load-extension=" + RecognitionRelayFolder()));
    EXPECT_EQ(runner.calls.back().program, "/usr/bin/chromium");
}

TEST_F(SessionTest, WithoutTheBrowserTheIncompleteVersionMessageIsShown) {
    SetRecognitionBrowserProgram(std::string());
    StartDictation();
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QString::fromUtf8("version incomplète")));
    EXPECT_EQ(Starts(), 0);
    EXPECT_NE(Trace().find("chromium not found"), std::string::npos);
}

TEST_F(SessionTest, TheConnectedStateMarkerRequiresANetwork) {
    // The marker lies in the program folder and is empty; its presence alone brings in the network
    // check.
    QFile marker(dir.path() + "/ConnectedState");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    SetDictationConnectivity([] { return false; });
    StartDictation();
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("connexion internet")));
    EXPECT_EQ(Starts(), 0);
    // The marker is still there, so only the answer about the network has changed, and the same
    // call now goes on to launch the browser.
    SetDictationConnectivity([] { return true; });
    StartDictation();
    EXPECT_EQ(Starts(), 1);
}

} // namespace

namespace {

TEST_F(SessionTest, MailAndSearchCommandsOpenTheirAddressesAndEndTheCycle) {
    g_voiceCommands = {{"papa", "", "", "papa@example.org", 0}};
    SetDictationCommandMode(true);
    StartListening();
    Poll("$1courrier papa sujet les devoirs ouvrir");
    EXPECT_FALSE(DictationCycleRunning());
    ASSERT_EQ(Starts(), 1);
    ASSERT_EQ(runner.calls.back().arguments.size(), 1u);
    // The phrase "papa" is looked up in the list and gives the address. The words between "sujet"
    // and "ouvrir" become the subject, with the blank written as %20.
    EXPECT_EQ(runner.calls.back().arguments[0], "mailto:papa@example.org?subject=les%20devoirs");

    input->RemoveWindow(kPage);
    ResetDictationSession();
    SetDictationClock([this] { return now; }, [this] { return ++ms; });
    // The command mode is set again after the reset, before the new session starts.
    SetDictationCommandMode(true);
    StartListening();
    Poll("$1chercher les volcans ouvrir");
    EXPECT_FALSE(DictationCycleRunning());
    ASSERT_EQ(Starts(), 1);
    // Here the blank between the words becomes a plus sign, and the closing "ouvrir" is not part
    // of the search.
    EXPECT_EQ(runner.calls.back().arguments.back(), "https://www.google.com/search?q=les+volcans");
}

TEST_F(SessionTest, AnAddressOfAWebServiceInTheTextRestartsThePage) {
    StartListening();
    Poll("$1regarde youtube.fr");
    // The whole poll is held back, including the ordinary word in front of the address.
    EXPECT_TRUE(Typed().isEmpty());
    EXPECT_TRUE(PageClosed());
    EXPECT_EQ(Starts(), 1);
}

} // namespace

namespace {

TEST_F(SessionTest, AnotherLanguageClosesTheOpenPageAndWaitsUntilItHasGone) {
    CCABR2 settings;
    ASSERT_TRUE(settings.Create());
    StartListening();
    g_dictation.pageState = 1;
    // The browser takes its time to close the page: the change returns once it is gone, its browser ended.
    input->SetCloseDelay(kPage, 300);
    settings.Choose(recoid::kLanguage, 5);
    EXPECT_FALSE(DictationCycleRunning());
    EXPECT_TRUE(PageClosed());
    EXPECT_EQ(g_recognitionPageWindow, 0u);
    EXPECT_EQ(RecognitionBrowserProcess(), 0);
    EXPECT_FALSE(Sent(vk::kHome)) << "no keys for a page that is closing";
}

TEST_F(SessionTest, ARestartOfThePageNeverTakesTheOneItHasJustClosed) {
    StartListening();
    // The closing page still has the right title, and its process id is the one the fake runner
    // gives the new browser as well. Neither can tell the old page from the new one, so the
    // session has to know which it closed.
    input->SetCloseDelay(kPage, 300);
    Poll("$2"); // the page asks to be started again
    EXPECT_TRUE(PageClosed());
    EXPECT_EQ(Starts(), 1) << "a new browser is launched for the new page";
    EXPECT_NE(g_recognitionPageWindow, kPage);
}

} // namespace

namespace {

// The settings window's microphone test: the test page comes on the screen, or the browser is closed and the
// stage message given when it never shows; without a browser, the incomplete-version message.
class MicrophoneTestTest : public SessionTest {
protected:
    // Compares whole arguments, and only those of launches.
    bool StartedWith(const std::string& wanted) const {
        for (const auto& call : runner.calls)
            if (call.kind == Kind::StartDetached)
                for (const std::string& argument : call.arguments)
                    if (argument == wanted) return true;
        return false;
    }
};

TEST_F(MicrophoneTestTest, TheTestPageComesOnTheScreenInOurBrowser) {
    ShowPage(); // a recognition page left open is closed first
    LaunchRecognitionBrowser("/usr/bin/chromium", "file:///page", 1280);
    g_recognitionPageWindow = kPage;
    // The launch above only made the browser ours. It is dropped so that StartedWith sees the test
    // page's launch alone.
    runner.calls.clear();
    constexpr WindowId kTest = 61;
    // The window is there before the test runs, off the screen and with the process id that the
    // next launch will return, so the search finds it as ours.
    input->AddWindow(kTest, QStringLiteral("Quenmar-TestMicro"), QStringLiteral("Chromium"), 1330, 50, 300, 300);
    input->SetWindowProcess(kTest, kBrowserPid);
    RunMicrophoneTest();
    EXPECT_TRUE(PageClosed(kPage));
    EXPECT_EQ(g_recognitionPageWindow, 0u);
    EXPECT_TRUE(StartedWith("--app=" + MicrophoneTestAddress(g_appFolder, 0)));
    // The page may be moved after RunMicrophoneTest has returned, so the position is waited for
    // before the full rectangle is compared.
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return input->FindWindowRecord(kTest)->x == 300; }));
    const FakeInput::Window* shown = input->FindWindowRecord(kTest);
    EXPECT_EQ(QRect(shown->x, shown->y, shown->width, shown->height), QRect(300, 200, 900, 800));
    // Both stage traces, "found" and "not found", begin with these words, so their absence rules
    // out either failure.
    EXPECT_EQ(Trace().find("Reco hWnd5"), std::string::npos);
}

TEST_F(MicrophoneTestTest, ATestPageThatNeverShowsClosesTheBrowserWithStage3c) {
    // TearDown does not restore this global, so the test saves it and puts it back at its end.
    const int savedWait = g_dictationPageTimeout;
    g_dictationPageTimeout = 1; // five looks, 200 ms apart
    // Another program's window with the test page's title is not ours.
    input->AddWindow(kOtherPage, QStringLiteral("Quenmar-TestMicro"), QStringLiteral("Chromium"));
    input->SetWindowProcess(kOtherPage, 777);
    RunMicrophoneTest();
    EXPECT_TRUE(tellaro_test::WaitFor([&] { return Trace().find("Reco hWnd5 found") != std::string::npos; }));
    // Our browser is ended; the other program's window is left where it is.
    const bool ourBrowserEnded = std::any_of(runner.calls.begin(), runner.calls.end(), [](const auto& call) {
        return call.kind == Kind::EndProcess && call.pid == kBrowserPid;
    });
    EXPECT_TRUE(ourBrowserEnded);
    EXPECT_EQ(RecognitionBrowserProcess(), 0);
    EXPECT_FALSE(PageClosed(kOtherPage));
    // The window was added without a position and still stands at 0, so it was not brought to x =
    // 300 as the test page would be.
    EXPECT_EQ(input->FindWindowRecord(kOtherPage)->x, 0);
    g_dictationPageTimeout = savedWait;
}

TEST_F(MicrophoneTestTest, WithoutTheBrowserTheIncompleteVersionMessageIsShown) {
    SetRecognitionBrowserProgram(std::string());
    RunMicrophoneTest();
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QString::fromUtf8("version incomplète")));
    EXPECT_EQ(Starts(), 0);
}

} // namespace
