// The frame's waits on outside programs: the OCR program's text on the clipboard and the windows of started tools.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Frame timers that poll the clipboard for the OCR program's text: a zone chosen by hand (into the OCR document),
// an image file (into the active document), a preset zone (closing the image viewer afterwards).
inline constexpr unsigned kTimerOcrZone = 345;
inline constexpr unsigned kTimerOcrImage = 346;
inline constexpr unsigned kTimerOcrPresetZone = 347;

// Frame timers that wait for an outside window: the offline reader, the encyclopedia page, the dictation page,
// the definition page, the synonyms page, the PDF viewer, the grammar tool.
inline constexpr unsigned kTimerWaitOfflineReader = 678;
inline constexpr unsigned kTimerWaitEncyclopedia = 679;
inline constexpr unsigned kTimerWaitDictationPage = 680;
inline constexpr unsigned kTimerWaitDefinition = 681;
inline constexpr unsigned kTimerWaitSynonyms = 682;
inline constexpr unsigned kTimerWaitPdfViewer = 683;
inline constexpr unsigned kTimerWaitGrammarTool = 685;

// The text put on the clipboard before the OCR program starts; the program replaces it with what it read.
inline constexpr const char* kOcrSentinel = "1111";
// Ticks a wait lasts at most (30 s at 100 ms a tick).
inline constexpr int kWaitTickLimit = 300;

// ---- OCR polling state ----
extern int g_ocrInProgress;                   // 1 while a clipboard poll runs
extern int g_clipboardResultReady;            // the poll found the OCR text
extern int g_ocrBannerShown;                  // the recognition banner shows
extern int g_ocrErrorReported;                // the OCR program put an error report on the clipboard
extern int g_readingBarHiddenForOcr;          // the reading bar was hidden for a preset-zone OCR
extern QPointer<QWidget> g_imageViewerWindow; // the image viewer opened for a preset-zone OCR
extern int64_t g_ocrProcessId;                // the OCR program being waited for; 0 when it could not be started
extern std::string g_lastOpenFileName;        // the image being read (shown full screen when the OCR reports an error)
extern std::string g_lastOpenFolder;

// Puts the sentinel on the clipboard, starts the OCR program of the suite with these arguments (working folder:
// the program folder) and arms the frame's poll timerId at periodMs. Returns the program's process id, 0 when it
// could not be started (the poll then reports the failure at its first tick).
int64_t StartOcrProgram(const std::vector<std::string>& arguments, unsigned timerId, int periodMs);

// ---- outside windows ----
extern int g_dictationPageWaiting; // timer 680 runs
extern int g_dictationPageTimeout; // seconds the dictation page is waited for (default 70)
extern int g_antidoteTool;         // the grammar tool's requested tool, by index

// The finder of a waiting timer: true once the awaited window exists. None is installed on Linux, where the
// outside programs of these waits do not exist, so each wait takes its not-found path after its tick limit.
using WindowFinder = std::function<bool()>;
void SetWindowFinder(unsigned timerId, WindowFinder finder);

// The name of the grammar tool's tool of an index ("Definitions" for an unknown index).
const char* GrammarToolName(int index);

// Called when timer 680 ends, found or not (the reading bar places the page or reports it missing).
extern std::function<void(bool found)> g_placeDictationPage;

// The tick count of the running wait (the waiting window's counter).
int WaitTickCount();
// Puts the waiting window at this place of the screen, its counters reset; it shows from the wait's next tick.
void PlaceWaitWindow(const QRect& place);
// Hides the waiting window, its counters reset (a wait ended by its owner before its last tick).
void HideWaitingWindow();
// Where the waiting window is (an empty rectangle before it exists).
QRect WaitWindowGeometry();

// Puts the group back to its start values (tests).
void ResetFrameWaits();
