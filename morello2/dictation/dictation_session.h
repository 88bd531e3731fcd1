// The dictation session: the recognition page in a browser of its own kept off-screen, the listening cycle that
// polls the clipboard, the page's status protocol, and the hand-over of what it recognised.
#pragma once

#include "morello2/dictation/dictation_bar.h"
#include "morello2/dictation/recognized_text.h"
#include "platform/input/input_service.h"

#include <cstdint>
#include <functional>
#include <string>

class QString;

// Starts or restarts a listening cycle on the page, or connects to it from nothing.
void StartDictation();
// The dictation start of the bar without its browser test and its question (after repeated page failures).
void RestartDictation();
// Closes the page's browser and ends the session.
void CloseRecognitionBrowser();
// Ends the session's listening; the page stays open.
void StopDictation(int keepCaret);
// True while a listening cycle runs, and whether it is a voice-command cycle.
bool DictationCycleRunning();
bool DictationCommandMode();

// ---- the steps of the session (the bar's buttons, the frame's wait and the settings window call them) ----
// Starts from nothing: the preconditions, then the page found or launched.
void ConnectDictation();
// Closes any open page and launches it again.
void StartDictationPage();
// Places the found page off-screen and starts the cycle, or reports that the page never came (stages 3a, 3b).
void PlaceDictationPage();
// Ends a cycle without closing the page.
void StopDictationPage();
// Shows the waiting window and launches the page in the browser, or places a page that is already there.
void LaunchDictationPage(const std::string& program, const std::string& address);
// The status check of one poll on the page window the cycle's tick found: 0 when nothing is to be handed over, 1
// when the poll goes on.
int HandleDictationError(platform::input::WindowId page);
// One poll of a cycle on the page window its tick found: the session's age, the status check, then the hand-over
// and the voice commands.
void PollRecognizedText(platform::input::WindowId page);
// The ticks of the session's timers (bar timer 222: the search for the page; bar timer 1: the cycle).
void OnDictationPageSearchTick();
void OnDictationCycleTick();
// Sets the session's mode (the two start buttons).
void SetDictationCommandMode(bool commandMode);
// The settings window's microphone test: the test page opened on the screen in the recognition browser, or the
// stage 3c message when it never shows.
void RunMicrophoneTest();
// The voice-command stage: the user's list, the mail command, the web search (1 when one ran).
int RunUserVoiceCommand(const std::string& text);
int HandleMailCommand(const std::string& text);
int HandleSearchCommand(const std::string& text);

// ---- the session's state ----
// Page states taken from the status marker: 0 at the start, then 1, 6, 7, 8 or 9; it survives cycles.
struct DictationSession {
    HandOverState handOver;    // what the current cycle has handed over, and to which window
    int dictationActive = 0;   // a listening cycle runs
    int pageState = 0;         // last page state
    int commandMode = 0;       // the session was started with the voice-command button
    int64_t lastPollClock = 0; // the clock of the last poll (ms)
};
extern DictationSession g_dictation;

extern platform::input::WindowId g_recognitionPageWindow;     // the page window, or 0; refreshed by every search
extern platform::input::WindowId g_lastRecognitionPageWindow; // the last page window the cycle saw
extern int g_waitingForPage;                                  // frame timer 680 waits for a launched page
extern int g_pageFound;                                       // the window search found the page
extern int g_pageSearchTicks;                                 // ticks of bar timer 222
extern platform::input::WindowId g_targetWindow;              // receives this tick's text; 0: the editor
extern int64_t g_lastRecognitionTime;                         // seconds: the session start or the last text
extern int g_statusBCount, g_statusBRestarts;                 // status "B" (audio capture)
extern int g_status5Count, g_status5Restarts;                 // status "5" (network)
extern int g_micStatusCount, g_micStatusRestarts;             // statuses "3" and "4" (microphone blocked)
extern int g_copyFailCount;                                   // polls in a row without a status marker
extern int g_pollCount;                                       // polls of the level bars
extern int g_imageToggle;                                     // the voice-command picture of this tick

// Counts and limits of the status protocol: polls of a status before the page is restarted, and restarts in a row
// before the stage message.
inline constexpr int kStatusBLimit = 30, kStatusBRestartLimit = 5;
inline constexpr int kStatus5Limit = 10, kStatus5RestartLimit = 2;
inline constexpr int kMicStatusLimit = 10, kMicStatusRestartLimit = 2;
inline constexpr int kCopyFailLimit = 20;
// Seconds without recognised text after which the session ends by itself (unless "nostop.txt").
inline constexpr int64_t kSessionIdleSeconds = 1800;
// Ticks of bar timer 222 (50 ms) after which the page is looked for from the start again.
inline constexpr int kPageSearchTickLimit = 100;
// Periods of the session's timers.
inline constexpr int kCycleTimer = 1, kPageSearchTimer = 222;
inline constexpr int kCyclePeriodMs = 300, kPageSearchPeriodMs = 50;

// The stage messages shown in the help window.
QString DictationStageMessage(const char* stage);

// ---- seams ----
// The clock of the session, in seconds (time()) and in milliseconds (a steady clock); tests install their own.
void SetDictationClock(std::function<int64_t()> seconds, std::function<int64_t()> milliseconds = {});
// The session clock's seconds.
int64_t DictationNowSeconds();
// The text the page left on the clipboard (1252); tests may read it from elsewhere.
std::string ReadDictationClipboard();
// Whether the system is connected to a network (the marker "ConnectedState" makes it a precondition).
void SetDictationConnectivity(std::function<bool()> connected);
// The address of the page for the chosen server and language (tests point it at a page of their own).
void SetDictationPageAddress(std::function<std::string(int server, int language)> address);
// True while bar timer 1 or 222 is armed.
bool DictationTimerArmed(int id);
// Puts the whole session back to its start values, its timers stopped (tests).
void ResetDictationSession();
