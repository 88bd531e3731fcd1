// The dictation session: preconditions, the page found or launched and placed off-screen, the listening cycle
// and its clipboard poll, the status protocol with its counters and restarts, and the ends of a session.
#include "morello2/dictation/dictation_session.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/dictation/dictation_addresses.h"
#include "morello2/dictation/dictation_bar.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_bar.h"
#include "morello2/speech/typing_echo.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"
#include "platform/system/network.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_timers.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <memory>

namespace vk = platform::input::vk;
using platform::input::WindowId;

DictationSession g_dictation;
WindowId g_recognitionPageWindow = 0;
WindowId g_lastRecognitionPageWindow = 0;
int g_waitingForPage = 0;
int g_pageFound = 0;
int g_pageSearchTicks = 0;
WindowId g_targetWindow = 0;
int64_t g_lastRecognitionTime = 0;
int g_statusBCount = 0, g_statusBRestarts = 0;
int g_status5Count = 0, g_status5Restarts = 0;
int g_micStatusCount = 0, g_micStatusRestarts = 0;
int g_copyFailCount = 0;
int g_pollCount = 0;
int g_imageToggle = 0;

void RunDictationCommand(const PreparedText& prepared); // dictation_poll.cpp
void ResetDictationPoll();                              // dictation_poll.cpp

namespace {

// The reading bar's two dictation timers, by their ids.
class SessionTimers : public platform::ui::WindowTimers {
protected:
    void OnTimer(unsigned id) override {
        if (id == kPageSearchTimer)
            OnDictationPageSearchTick();
        else
            OnDictationCycleTick();
    }
};

SessionTimers& Timers() {
    static SessionTimers* timers = new SessionTimers;
    return *timers;
}

std::function<int64_t()> g_seconds;
std::function<int64_t()> g_milliseconds;
std::function<bool()> g_connected;
std::function<std::string(int, int)> g_pageAddress;
// A tick of a timer runs while another one waits (the waits run the event loop): the second one returns at once.
bool g_inTick = false;
// Ticks of the frame's wait for the page (the start pictures blink every fifth).
int g_frameWaitTicks = 0;
bool g_frameWaitPictureReady = false;
// The browser ended while the frame waited for its page.
bool g_browserGone = false;
// What the poll read from the clipboard.
std::string g_pasted;

int64_t NowSeconds() {
    return g_seconds ? g_seconds() : static_cast<int64_t>(std::time(nullptr));
}

int64_t NowMs() {
    if (g_milliseconds) return g_milliseconds();
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() + 1;
}

struct TickGuard {
    bool entered = false;
    TickGuard() {
        if (g_inTick) return;
        g_inTick = entered = true;
    }
    ~TickGuard() {
        if (entered) g_inTick = false;
    }
};

int ScreenWidth() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->virtualGeometry().right() + 1;
    return 1280;
}

QRect FullScreenArea() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
    return QRect(0, 0, 1280, 1024);
}

// One key event to the page, then a short pause: the browser takes a key press and its release that come at the
// same moment for nothing.
void PageKey(int key, bool down) {
    platform::input::Input().SendKeyEvent(key, down);
    WaitWithoutInput(15);
}

void Tap(int key) {
    PageKey(key, true);
    PageKey(key, false);
}

// A window manager keeps a strip of a window moved off-screen on the screen, so the placed page is also put on a
// desktop the user does not look at (still shown to its browser, which goes on recognising; a minimised page
// would stop). It comes back to the user's desktop, off-screen, only while it takes keys: asked to the front on
// another desktop, the window manager would switch the user's screen to it.
bool g_pageOnHiddenDesktop = false;

void PutPageOnHiddenDesktop(WindowId page, bool hidden) {
    if (page && g_pageOnHiddenDesktop) platform::input::Input().PutWindowOnHiddenDesktop(page, hidden);
}

// Brings the page in front and waits (bounded) until it has the keyboard; keys are sent to it only then, so they
// never reach the user's window instead.
bool PageInFront(WindowId page) {
    platform::input::InputService& input = platform::input::Input();
    PutPageOnHiddenDesktop(page, false);
    if (!page || !input.ActivateWindow(page)) return false;
    QElapsedTimer timer;
    timer.start();
    while (input.ForegroundWindow() != page) {
        if (timer.elapsed() > 1000) {
            TraceLine(FormatText("Reco page not in front %lu %lu\n", page, input.ForegroundWindow()));
            return false;
        }
        WaitWithoutInput(20);
    }
    // The browser hands the keyboard to the page a moment after its window got it; the first time a window of
    // the browser gets the keyboard that moment is long, and keys sent sooner are lost.
    static WindowId focusedBefore = 0;
    WaitWithoutInput(page == focusedBefore ? 200 : 1500);
    focusedBefore = page;
    return true;
}

// Gives the keyboard back to a window of the user's (never to the page).
void GiveForegroundBack(WindowId window, WindowId page) {
    if (window && window != page) platform::input::Input().ActivateWindow(window);
    if (page == g_recognitionPageWindow) PutPageOnHiddenDesktop(page, true);
}

void KillCycleTimer() {
    Timers().KillTimer(kCycleTimer);
}

void RefreshFramed() {
    if (g_framedWindow) RefreshWindowArea(g_framedWindow);
    g_framedWindow = 0;
}

void ShowIdlePictures() {
    SetDictationPicture(DictationPicture::Idle);
    SetVoiceCommandPicture(DictationPicture::CommandIdle);
}

bool UseTargetTicked() {
    return RecognitionSettingsWindow && RecognitionSettingsWindow->IsChecked(recoid::kUseTarget);
}

bool IsProgramWindow(WindowId window) {
    return window == MainWindow() || window == g_recognitionPageWindow || CDialogToolBara::IsOwnWindow(window);
}

std::string PageAddress() {
    const int server = RecognitionSettingsWindow ? std::max(0, RecognitionSettingsWindow->CurSel(recoid::kServer)) : 0;
    const int language = RecognitionSettingsWindow ? RecognitionSettingsWindow->CurSel(recoid::kLanguage) : 9;
    const int item = language < 0 ? 9 : language;
    return g_pageAddress ? g_pageAddress(server, item) : RecognitionPageAddress(g_appFolder, server, item);
}

bool Connected() {
    return g_connected ? g_connected() : platform::HasDefaultRoute();
}

void EmptyDictationClipboard() {
    platform::EmptyClipboard();
}

// The end of the frame's wait for the page, found or not.
void EndFrameWait(bool found) {
    if (g_browserGone) found = false;
    g_browserGone = false;
    g_waitingForPage = 0;
    g_dictationPageWaiting = 0;
    if (!g_dictation.commandMode) SetDictationPicture(found ? DictationPicture::Listening : DictationPicture::Idle);
    g_frameWaitTicks = 0;
    g_pageFound = 0;
    PlaceDictationPage();
}

// One tick of the frame's wait: the pictures blink, and the page is looked for.
bool FrameWaitTick() {
    if (!g_dictation.commandMode && g_frameWaitTicks % 5 == 0) {
        g_frameWaitPictureReady = !g_frameWaitPictureReady;
        SetDictationPicture(g_frameWaitPictureReady ? DictationPicture::Ready : DictationPicture::Idle);
        SetLevelBars(0);
    }
    ++g_frameWaitTicks;
    g_pageFound = FindRecognitionPageWindow(false) != 0 ? 1 : 0;
    g_recognitionPageWindow = FindRecognitionPageWindow(true);
    // A browser that has ended shows no page any more: the wait ends now, as not found.
    if (!g_pageFound && RecognitionBrowserProcess() == 0) {
        g_browserGone = true;
        return true;
    }
    return g_pageFound != 0;
}

// A status that counts its polls and restarts the page when it repeats: its two counters (statuses 3 and 4 share
// theirs), the limits, the stage message it ends on and its trace lines (each written with its own count).
struct FailingStatus {
    char status;
    int* count;
    int* restarts;
    int limit;
    int restartLimit;
    const char* stage;
    const char* countLine;
    const char* restartLine;
};

const FailingStatus kFailingStatuses[] = {
    {'B', &g_statusBCount, &g_statusBRestarts, kStatusBLimit, kStatusBRestartLimit, "BZ", "$B   NN5B %d",
     "YYYYYYYNN5   %d\n"},
    {'5', &g_status5Count, &g_status5Restarts, kStatus5Limit, kStatus5RestartLimit, "5Z", "$5   NN5 %d",
     "YYYYYYYNN5   %d\n"},
    {'3', &g_micStatusCount, &g_micStatusRestarts, kMicStatusLimit, kMicStatusRestartLimit, "4Z", "$3   NN4 %d",
     "YYYYYYYNNN3   %d\n"},
    {'4', &g_micStatusCount, &g_micStatusRestarts, kMicStatusLimit, kMicStatusRestartLimit, "4Y", "$4   NN4 %d",
     "YYYYYYYNN4   %d\n"},
};

const FailingStatus* FindFailingStatus(char status) {
    for (const FailingStatus& row : kFailingStatuses)
        if (row.status == status) return &row;
    return nullptr;
}

// Counts one poll of a failing status; past its limit, the page is closed and started again, or, once the
// restarts reach theirs, the stage message is shown.
void CountFailingStatus(const FailingStatus& row) {
    int& count = *row.count;
    int& restarts = *row.restarts;
    if (count < row.limit) {
        ++count;
        TraceLine(FormatText(row.countLine, count));
        return;
    }
    ++restarts;
    count = 0;
    CloseRecognitionBrowser();
    if (restarts < row.restartLimit) {
        RestartDictation();
    } else {
        ShowDictationHelp(DictationStageMessage(row.stage));
        TraceLine(std::string("Reco PB \xE9tape ") + row.stage + " \n");
        restarts = 0;
    }
    TraceLine(FormatText(row.restartLine, count));
}

} // namespace

QString DictationStageMessage(const char* stage) {
    const QString s = QString::fromLatin1(stage);
    const QString antivirus = QString::fromUtf8(
        "\n\n\nAttention : certains anti-virus comme BitDefender peuvent bloquer le processus !!\n\nOuvrez BitDefender "
        "- Configuration-Protection Web - désactivez Analyse SSL \n\n ( si vous utilisez un autre anti-virus "
        "désactivez l'analyse SSL ou HTTPS )\n\n\nSi le problème persiste, supprimez totalement le répertoire "
        "\n\nd'installation de Tellaro ( habituellement C:\\Tellaro )\n\n puis réinstallez Tellaro");
    if (s == "BZ")
        return QString::fromUtf8("\nLe processus de reconnaissance vocale (étape BZ) semble rencontrer \n un problème "
                                 "de capture audio\n\nLe son du micro est peut-êre réglé trop bas,\n sinon consultez "
                                 "la FAQ sur le site ") +
               QStringLiteral("https://www.tellaro.fr/faq");
    if (s == "5Z")
        return QString::fromUtf8("\nLe processus de reconnaissance vocale (étape 5Z) semble rencontrer \n un problème "
                                 "de connexion réseau\n\n");
    if (s == "4Z" || s == "4Y")
        return QString::fromUtf8("\nLe processus de reconnaissance vocale (étape %1) semble rencontrer un problème."
                                 "\n\nL'utilisation du micro est bloquée, probablement dû à un anti-virus")
                   .arg(s) +
               antivirus + QStringLiteral("\n\n");
    if (s == "4W")
        return QString::fromUtf8("\nLe processus de reconnaissance vocale (étape 4W) semble rencontrer un problème."
                                 "\n\nUn des composants n'est pas accessible, peut-être dû à un anti-virus") +
               antivirus;
    // 3a, 3b, 3c
    return QString::fromUtf8("\nLe processus de reconnaissance vocale (étape %1) semble rencontrer un problème.\n\n"
                             "Un des composants n'est pas accessible, probablement dû à un anti-virus")
               .arg(s) +
           antivirus + QStringLiteral("\n\n");
}

int64_t DictationNowSeconds() {
    return NowSeconds();
}

bool DictationCycleRunning() {
    return g_dictation.dictationActive != 0;
}

bool DictationCommandMode() {
    return g_dictation.commandMode != 0;
}

void SetDictationCommandMode(bool commandMode) {
    g_dictation.commandMode = commandMode ? 1 : 0;
}

bool DictationTimerArmed(int id) {
    return Timers().IsTimerArmed(unsigned(id));
}

void SetDictationClock(std::function<int64_t()> seconds, std::function<int64_t()> milliseconds) {
    g_seconds = std::move(seconds);
    g_milliseconds = std::move(milliseconds);
}

void SetDictationConnectivity(std::function<bool()> connected) {
    g_connected = std::move(connected);
}

void SetDictationPageAddress(std::function<std::string(int, int)> address) {
    g_pageAddress = std::move(address);
}

std::string ReadDictationClipboard() {
    // Another program's text (the page's) is asked for on a connection of our own, so that each poll gets what
    // the page wrote last; what this program put there itself is read from the toolkit.
    QClipboard* clipboard = QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
    if (clipboard && QGuiApplication::platformName() == QLatin1String("xcb") && !clipboard->ownsClipboard())
        return platform::ReadForeignClipboardText1252(1000);
    return platform::GetClipboardText1252();
}

namespace {
void StopMicrophoneTestSearch(); // the microphone test, below
} // namespace

void ResetDictationSession() {
    Timers().KillAllTimers();
    g_dictation = DictationSession{};
    g_recognitionPageWindow = g_lastRecognitionPageWindow = 0;
    g_pageOnHiddenDesktop = false;
    g_waitingForPage = g_pageFound = g_pageSearchTicks = 0;
    g_targetWindow = 0;
    ResetDictationBarState();
    g_lastRecognitionTime = 0;
    g_statusBCount = g_statusBRestarts = g_status5Count = g_status5Restarts = 0;
    g_micStatusCount = g_micStatusRestarts = 0;
    g_copyFailCount = g_pollCount = g_imageToggle = 0;
    g_seconds = {};
    g_milliseconds = {};
    g_connected = {};
    g_pageAddress = {};
    g_inTick = false;
    g_frameWaitTicks = 0;
    g_frameWaitPictureReady = false;
    g_browserGone = false;
    g_pasted.clear();
    ResetRecognitionBrowser();
    ResetDictationPoll();
    StopMicrophoneTestSearch();
}

// ---- starting ----

void ConnectDictation() {
    g_recognitionPageWindow = 0;
    if (FileExists(g_appFolder + "/ConnectedState") && !Connected()) {
        TraceLine("Reco No internet Connect\n");
        platform::ui::MessageBox(QString::fromUtf8(" Tellaro ne detecte pas de connexion internet\r Une connexion "
                                                   "internet est nécessaire pour le fonctionnement de la "
                                                   "reconnaissance vocale"),
                                 QString(), platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
        return;
    }
    const std::string program = RecognitionBrowserProgram();
    if (program.empty()) {
        IncompleteVersionMessage();
        return;
    }
    g_recognitionPageWindow = FindRecognitionPageWindow();
    if (g_recognitionPageWindow) return;
    LaunchDictationPage(program, PageAddress());
}

void LaunchDictationPage(const std::string& program, const std::string& address) {
    g_savedUserWindow = g_userWindow;
    g_pageFound = 0;
    g_waitingForPage = 0;
    if (g_mainFrame) g_mainFrame->KillTimer(kTimerWaitDictationPage);
    g_pageFound = FindRecognitionPageWindow(false) != 0 ? 1 : 0;
    g_recognitionPageWindow = FindRecognitionPageWindow(true);
    if (g_pageFound) {
        g_pageFound = 0;
        PlaceDictationPage();
        return;
    }
    const QRect area = FullScreenArea();
    PlaceWaitWindow(QRect(int(unsigned(area.width() - 40) >> 1), int(unsigned(area.height() - 35) >> 1), 80, 80));
    g_frameWaitTicks = 0;
    g_browserGone = false;
    SetWindowFinder(kTimerWaitDictationPage, [] { return FrameWaitTick(); });
    g_placeDictationPage = [](bool found) { EndFrameWait(found); };
    g_waitingForPage = 1;
    g_dictationPageWaiting = 1;
    if (LaunchRecognitionBrowser(program, address, ScreenWidth()) == 0) TraceLine("Reco browser not started\n");
    if (g_mainFrame)
        g_mainFrame->SetTimer(kTimerWaitDictationPage, 100);
    else
        EndFrameWait(false);
}

void StartDictationPage() {
    EmptyDictationClipboard();
    g_escapePressed = 0;
    const std::string program = RecognitionBrowserProgram();
    if (program.empty()) {
        IncompleteVersionMessage();
        return;
    }
    // The old page is closed and waited for: a page that is still closing must not be taken for the new one.
    if (g_recognitionPageWindow) CloseRecognitionBrowser();
    g_recognitionPageWindow = 0;
    const WindowId page = FindRecognitionPageWindow();
    if (page) {
        g_recognitionPageWindow = page;
        return;
    }
    LaunchDictationPage(program, PageAddress());
}

void StartDictation() {
    g_escapePressed = 0;
    if (g_waitingForPage) return;
    if (g_mainFrame && g_mainFrame->Documents().empty()) {
        if (CMorello2View* view = GetActiveEditView()) {
            view->OnFontName();
            view->OnFontSize();
        }
    }
    EmptyDictationClipboard();
    platform::input::InputService& input = platform::input::Input();
    const WindowId remembered = input.ForegroundWindow();
    if (!g_recognitionPageWindow) {
        ConnectDictation();
        return;
    }
    const WindowId page = g_recognitionPageWindow;
    if (PageInFront(page)) {
        input.MoveWindow(page, ScreenWidth() + 50, 50, 400, 400);
        // Tab, then Alt+Left: the page listens again.
        Tap(vk::kTab);
        PageKey(vk::kLMenu, true);
        Tap(vk::kLeft);
        PageKey(vk::kLMenu, false);
    }
    WaitWithoutInput(500);
    GiveForegroundBack(remembered, page);
    if (g_userWindow && g_userWindow != remembered) GiveForegroundBack(g_userWindow, page);
    g_pageSearchTicks = 0;
    Timers().SetTimer(kPageSearchTimer, kPageSearchPeriodMs);
}

void RestartDictation() {
    // The dictation button's start, without its browser test: always in dictation mode. The microphone's counts
    // are kept, unlike a press of the button: they count the restarts that lead to the stage message.
    g_dictation.commandMode = 0;
    SetVoiceCommandPicture(DictationPicture::CommandIdle);
    if (!g_dictation.dictationActive) {
        if (!g_recognitionPageWindow) ResetRecognitionProfile();
        StartDictation();
        g_lastRecognitionTime = NowSeconds();
    }
}

void OnDictationPageSearchTick() {
    TickGuard guard;
    if (!guard.entered) return;
    const WindowId page = FindRecognitionPageWindow();
    g_recognitionPageWindow = page;
    if (page) {
        Timers().KillTimer(kPageSearchTimer);
        g_dictation.dictationActive = 1;
        PlaceDictationPage();
        return;
    }
    if (g_pageSearchTicks++ > kPageSearchTickLimit) {
        Timers().KillTimer(kPageSearchTimer);
        ConnectDictation();
    }
}

void PlaceDictationPage() {
    platform::input::InputService& input = platform::input::Input();
    const WindowId page = g_recognitionPageWindow;
    if (page) {
        input.MoveWindow(page, ScreenWidth() + 50, 50, 300, 300);
        g_pageOnHiddenDesktop = input.PutWindowOnHiddenDesktop(page, true);
    }
    if (!page) {
        g_dictation.dictationActive = 0;
        ShowIdlePictures();
        const WindowId any = FindRecognitionBrowserWindow();
        g_recognitionPageWindow = any;
        EmptyDictationClipboard();
        QString message;
        if (any) {
            CloseRecognitionBrowser();
            message = DictationStageMessage("3b");
            TraceLine("Reco hWnd5 found \n");
        } else {
            // A browser that runs without showing the page is ended, so no hidden browser is left behind.
            EndRecognitionBrowser();
            message = DictationStageMessage("3a");
            TraceLine("Reco hWnd5 not found\n");
        }
        ShowDictationHelp(message);
        g_recognitionPageWindow = 0;
        EmptyDictationClipboard();
        return;
    }
    input.ClickInWindow(page, 10, 10);
    if (g_dictation.commandMode) {
        SetVoiceCommandPicture(DictationPicture::CommandListening1);
        SetDictationPicture(DictationPicture::Idle);
    } else {
        SetDictationPicture(DictationPicture::Listening);
    }
    g_dictation.handOver = HandOverState{};
    ResetDictationPoll();
    g_dictation.lastPollClock = NowMs();
    Timers().SetTimer(kCycleTimer, kCyclePeriodMs);
    if (g_savedUserWindow) g_userWindow = g_savedUserWindow;
    // A window manager gives the keyboard to a new window: the browser's is given back to the user's window.
    if (input.ForegroundWindow() == page) GiveForegroundBack(g_userWindow ? g_userWindow : MainWindow(), page);
    g_dictation.dictationActive = 1;
}

// ---- the cycle ----

void OnDictationCycleTick() {
    TickGuard guard;
    if (!guard.entered) return;
    platform::input::InputService& input = platform::input::Input();
    g_targetWindow = 0;
    WindowId taken = input.ForegroundWindow();
    const WindowId picked = PickedDictationWindow();
    if (picked && UseTargetTicked()) taken = picked;
    if (taken) {
        if (!IsProgramWindow(taken))
            g_targetWindow = taken;
        else
            ClearDictationHoverWindow();
        if (g_framedWindow && g_framedWindow != taken) RefreshWindowArea(g_framedWindow);
        if (!g_targetWindow) {
            DrawDictationFrame(taken, true);
        } else if ((picked && UseTargetTicked()) || g_targetWindow != g_framedWindow) {
            DrawDictationFrame(g_targetWindow, false);
        }
        g_framedWindow = taken;
    }
    const WindowId page = FindRecognitionPageWindow();
    g_recognitionPageWindow = page;
    if (page) g_lastRecognitionPageWindow = page;
    if (!page) {
        // The page has gone (closed, or its browser ended): the session ends.
        KillCycleTimer();
        if (g_lastRecognitionPageWindow) input.CloseWindow(g_lastRecognitionPageWindow);
        RefreshFramed();
        g_dictation.dictationActive = 0;
        ShowIdlePictures();
        g_dictation.handOver = HandOverState{};
        EmptyDictationClipboard();
        TraceLine("Reco page gone\n");
        return;
    }
    if (!g_dictation.commandMode) {
        SetDictationPicture(DictationPicture::Listening);
    } else {
        SetVoiceCommandPicture(g_imageToggle ? DictationPicture::CommandListening2
                                             : DictationPicture::CommandListening1);
        g_imageToggle = 1 - g_imageToggle;
    }
    const int64_t now = NowMs();
    if (now > g_dictation.lastPollClock) {
        g_dictation.lastPollClock = now;
        PollRecognizedText(page);
    }
}

void PollRecognizedText(WindowId page) {
    if (++g_pollCount >= 5) {
        SetLevelBars(10);
        g_pollCount = 0;
    }
    if (!g_nostopMode && NowSeconds() - g_lastRecognitionTime > kSessionIdleSeconds) {
        // The end is only written down with whether the page was there: the status check would act on the
        // page's last status (restart it, ask for the microphone) just before the session ends.
        TraceLine(FormatText("END TIME MIC  %d\n", page ? 1 : 0));
        StopDictation(1);
        if (g_recognitionPageWindow) platform::input::Input().CloseWindow(g_recognitionPageWindow);
        ShowIdlePictures();
        return;
    }
    if (HandleDictationError(page) == 0) return;
    // The page's text is prepared once for the whole poll: the commands and the hand-over share it.
    RunDictationCommand(PrepareRecognizedText(g_pasted));
}

int HandleDictationError(WindowId page) {
    if (!page) {
        TraceLine("NO hwnd5 \n ");
        return 0;
    }
    g_pasted = ReadDictationClipboard();
    const StatusMarker marker = FindStatusMarker(g_pasted);
    if (!marker.found) return 1;
    const char s = marker.status;
    if (g_escapePressed) {
        g_escapePressed = 0;
        if (s != 'B') {
            StopDictation(1);
            WaitWithoutInput(1000);
            StartDictation();
            return 1;
        }
    }
    if (const FailingStatus* failing = FindFailingStatus(s)) CountFailingStatus(*failing);
    switch (s) {
    case 'B':
    case '5':
    case '3':
    case '4':
        break;
    case '0':
        KillCycleTimer();
        StopDictation(1);
        g_dictation.handOver = HandOverState{};
        g_dictation.dictationActive = 0;
        SetVoiceCommandPicture(DictationPicture::CommandIdle);
        SetDictationPicture(DictationPicture::Idle);
        EmptyDictationClipboard();
        break;
    case '2':
        StartDictationPage();
        return 1;
    case '1':
        g_dictation.pageState = 1;
        g_micStatusCount = g_status5Count = g_statusBCount = 0;
        break;
    case '6': {
        // The browser asks for the microphone: the page comes on-screen so the pupil can allow it.
        if (g_recognitionPageWindow) {
            PutPageOnHiddenDesktop(g_recognitionPageWindow, false);
            g_pageOnHiddenDesktop = false;
            platform::input::Input().MoveWindow(g_recognitionPageWindow, 100, 200, 500, 400);
        }
        StopDictationPage();
        platform::ui::MessageBox(QString::fromUtf8("Le systeme demande l'autorisation d'utiliser le micro \n cliquez "
                                                   "sur le bouton Autoriser dans la fenêtre Google-Chrome \n ou voir "
                                                   "le manuel-utilisateurRECO.pdf dans le dossier Tellaro"),
                                 QStringLiteral("Tellaro"), platform::ui::MessageButtons::Ok);
        g_dictation.pageState = 6;
        break;
    }
    case '7':
    case '8':
    case '9':
        g_dictation.pageState = s - '0';
        break;
    default:
        // A status the page protocol does not have: the text is not the page's, and nothing is handed over.
        // Kept up, it shows the same stage message as a clipboard without the page's marker.
        TraceLine(FormatText("Reco unknown status %c\n", s));
        if (++g_copyFailCount > kCopyFailLimit) {
            g_copyFailCount = 0;
            ShowDictationHelp(DictationStageMessage("4W"));
        }
        return 0;
    }
    switch (g_dictation.pageState) {
    case 9:
        g_dictation.handOver = HandOverState{};
        return 0;
    case 7:
    case 8:
        if (g_nostopMode) return 1;
        KillCycleTimer();
        RefreshFramed();
        StartDictationPage();
        return 1;
    default:
        return 1;
    }
}

// ---- ending ----

void StopDictation(int) {
    if (g_mainFrame) g_mainFrame->KillTimer(kTimerWaitDictationPage);
    if (g_waitingForPage) HideWaitingWindow();
    g_waitingForPage = 0;
    g_dictationPageWaiting = 0;
    KillCycleTimer();
    // A search for a page that the user no longer wants must not start a cycle after the stop.
    Timers().KillTimer(kPageSearchTimer);
    RefreshFramed();
    if (g_recognitionPageWindow) {
        platform::input::InputService& input = platform::input::Input();
        const WindowId remembered = input.ForegroundWindow();
        const WindowId page = g_recognitionPageWindow;
        WaitWithoutInput(200);
        if (PageInFront(page)) {
            // Alt+Home: the page stops listening.
            PageKey(vk::kMenu, true);
            Tap(vk::kHome);
            PageKey(vk::kMenu, false);
        }
        GiveForegroundBack(remembered, page);
        SetDictationPicture(g_dictation.commandMode ? DictationPicture::Idle : DictationPicture::Ready);
        EmptyDictationClipboard();
        SetVoiceCommandPicture(DictationPicture::CommandIdle);
    }
    g_dictation.dictationActive = 0;
}

void StopDictationPage() {
    if (!g_dictation.dictationActive) return;
    g_dictation.handOver = HandOverState{};
    platform::input::InputService& input = platform::input::Input();
    const WindowId remembered = input.ForegroundWindow();
    const WindowId page = g_recognitionPageWindow;
    if (page) {
        if (g_dictation.pageState == 1) {
            const bool inFront = PageInFront(page);
            input.ClickInWindow(page, 10, 10);
            KillCycleTimer();
            RefreshFramed();
            if (inFront) {
                // Ctrl+L, Tab, Enter: the page stops listening.
                PageKey(vk::kControl, true);
                Tap('L');
                PageKey(vk::kControl, false);
                WaitWithoutInput(100);
                Tap(vk::kTab);
                WaitWithoutInput(100);
                Tap(vk::kReturn);
            }
        } else {
            KillCycleTimer();
            RefreshFramed();
        }
        ShowIdlePictures();
        g_dictation.dictationActive = 0;
    }
    EmptyDictationClipboard();
    GiveForegroundBack(remembered, page);
}

void CloseRecognitionBrowser() {
    platform::input::InputService& input = platform::input::Input();
    const WindowId page = g_recognitionPageWindow;
    if (page) input.CloseWindow(page);
    // The page is closing: the stop has no keys to send it.
    g_recognitionPageWindow = 0;
    StopDictation(1);
    SetDictationPicture(DictationPicture::Idle);
    SetVoiceCommandPicture(DictationPicture::CommandIdle);
    EmptyDictationClipboard();
    // The browser is gone before anything starts it again: a closing page must not be taken for a new one.
    QElapsedTimer timer;
    timer.start();
    while (RecognitionBrowserProcess() != 0 && FindRecognitionBrowserWindow() != 0 && timer.elapsed() < 3000)
        WaitWithoutInput(50);
    EndRecognitionBrowser();
}

// ---- the microphone test ----

namespace {

QPointer<QTimer> g_microphoneTestTimer;
int g_microphoneTestTries = 0;

void StopMicrophoneTestSearch() {
    if (g_microphoneTestTimer) g_microphoneTestTimer->stop();
    g_microphoneTestTries = 0;
}

// One look for the test page, every 200 ms, up to five times the page wait: on the screen once found, else the
// browser closed and the stage message shown.
void MicrophoneTestTick() {
    if (const WindowId page = FindRecognitionBrowserWindowTitled(kMicrophoneTestTitle)) {
        StopMicrophoneTestSearch();
        platform::input::Input().MoveWindow(page, 300, 200, 900, 800);
        return;
    }
    if (++g_microphoneTestTries < 5 * std::max(1, g_dictationPageTimeout)) return;
    StopMicrophoneTestSearch();
    CloseRecognitionBrowser();
    TraceLine("Reco hWnd5 found \n");
    ShowDictationHelp(DictationStageMessage("3c"));
}

} // namespace

void RunMicrophoneTest() {
    if (g_dictation.dictationActive) {
        KillCycleTimer();
        StopDictationPage();
    }
    const std::string program = RecognitionBrowserProgram();
    if (program.empty()) {
        IncompleteVersionMessage();
        return;
    }
    if (g_recognitionPageWindow) platform::input::Input().CloseWindow(g_recognitionPageWindow);
    g_recognitionPageWindow = 0;
    WaitWithoutInput(1000);
    // A browser started afresh gets the profile the pages need (the microphone allowed, no offer to translate).
    ResetRecognitionProfile();
    const int server = RecognitionSettingsWindow ? std::max(0, RecognitionSettingsWindow->CurSel(recoid::kServer)) : 0;
    LaunchRecognitionBrowser(program, MicrophoneTestAddress(g_appFolder, server), ScreenWidth());
    if (RecognitionSettingsWindow) RecognitionSettingsWindow->hide();
    if (!g_microphoneTestTimer) {
        g_microphoneTestTimer = new QTimer(QCoreApplication::instance());
        g_microphoneTestTimer->setInterval(200);
        QObject::connect(g_microphoneTestTimer, &QTimer::timeout, [] { MicrophoneTestTick(); });
    }
    g_microphoneTestTries = 0;
    g_microphoneTestTimer->start();
}
