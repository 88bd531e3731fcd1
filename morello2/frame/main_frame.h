// CMainFrame: the main window of Morello2 with its tabbed documents, its timers by id and the ribbon's state.
#pragma once

#include "morello2/frame/ribbon_controls.h"
#include "platform/input/input_service.h"
#include "platform/ui/mdi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMorello2View;
class CMainFrame;
class QFileSystemWatcher;
class QUrl;
namespace platform {
struct RtfReadReport;
namespace ui {
class RibbonElement;
}
} // namespace platform

// The frame pointer stored by the frame's constructor; null before and after the frame's life.
extern CMainFrame* g_mainFrame;
// The frame's window as the input layer names it; 0 while there is no frame.
platform::input::WindowId MainWindow();

// ---- reading masks (ribbon mask commands) ----
extern int g_readingMaskOn;     // a mask is chosen
extern int g_readingMaskByWord; // 1 word mask, 0 line mask

// ---- configuration ----
extern int g_configurationSaveEnabled; // saving the configuration is refused until the delayed start-up ran

// Puts the frame group back to its start values (tests).
void ResetFrameGlobals();

// Frame timer ids armed by the editor.
inline constexpr unsigned kTimerDelayedStart = 222;
inline constexpr unsigned kTimerWorkBackup = 333;
inline constexpr unsigned kTimerRefresh = 888;
inline constexpr unsigned kTimerWatch = 7777;
inline constexpr unsigned kTimerProgress = 245;
inline constexpr unsigned kTimerReadSentence = 101;
inline constexpr unsigned kTimerReadWord = 102;
// Frame timer ids of reading aloud: the reading clock, the next segment, a scheduled document load.
inline constexpr unsigned kTimerReadingClock = 1;
inline constexpr unsigned kTimerNextSegment = 100333;
inline constexpr unsigned kTimerScheduledLoad = 100001;

// When set, closing the main frame does not ask first.
extern int g_quitWithoutAsking;

// How the spoken word is followed: the six modes of the synthesis settings, or none.
enum class FollowMode { Selection, WordColour, WordAndLine, Karaoke, TextColour, Magnifier, None };
FollowMode CurrentFollowMode();

// Types one character (a 1252 byte, only the low 8 bits count) into the focused application: digits and the
// accented letters of the keypad's character codes; 1 when typed, 0 for a character it does not handle.
int TypeCharacter(int character);

class CMainFrame : public platform::ui::MdiFrame {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The ribbon's combos and colour buttons.
    RibbonControls& Ribbon() { return m_ribbon; }

    // True once the first view's initial update has shown (or left hidden) the frame.
    bool WasShown() const { return m_shown; }
    void MarkShown() { m_shown = true; }

    // Writes the general configuration file; refused until the delayed start-up read it.
    virtual void SaveDefaultConfiguration();

    // When reset is non-zero and a mask is on: turns the mask off, takes it off every view (the text keeps its
    // colours) and gives the mask buttons their normal pictures. The close calls it with 1.
    virtual void ResetReadingMasks(int reset);

    // The frame's close: closes the documents (each asked about saving) and then the window.
    virtual void OnClose();

    // The delayed start-up of timer 222 (hides the splash screen, enables configuration saving).
    virtual void DelayedStartUp();

    // Called by OnTimer for every tick; the frame's timer work.
    void OnTimer(unsigned id) override;

    // Watches the program folder and every folder above it: the system tells when one of them changes, and the
    // program ends (its work backed up) once the program folder is gone. Where the folders cannot be watched,
    // timer 7777 looks every 500 ms instead. Called again, it only watches what is not watched yet.
    void WatchProgramFolder();
    // Whether the system watches the program folder for the frame (rather than the timer).
    bool WatchesProgramFolder() const;

    // Optional commands are enabled by their menu-customisation flags before the usual chain is asked.
    bool HandleUpdate(platform::ui::CommandUI& ui) override;

    // ---- construction (main_frame_construction.cpp) ----
    // The constructor's start-up work: start values, tool windows, voices, data files.
    void Construct();
    // Creates the tool windows and loads the start-up data; called once by the constructor.
    void InitMainFrame();
    // Builds the voice list and reads the remaining data files; called once by the constructor.
    void FinishMainFrameCreation();
    // Fills the ribbon categories and makes the tool windows that wait for their first use, one per turn of the
    // event loop, from the window's first paint on (at once when the window stays hidden).
    void MakeWaitingToolWindowsAfterFirstPaint();

    // ---- the general configuration file (main_frame_config.cpp) ----
    // "defaut2.cm" in the user's configuration folder (the program folder when it is a portable one), or in the
    // user's documents when the work is kept there.
    std::string DefaultConfigurationPath() const;
    // Reads the default configuration, then the keyboard settings and the profiles.
    void LoadDefaultConfiguration();
    // Writes the whole configuration to path; nothing while saving is refused. False when nothing was written.
    bool WriteConfiguration(const std::string& path);
    // Reads and applies the configuration at path; a file that cannot be a configuration changes nothing.
    // False when nothing was applied.
    bool ReadConfiguration(const std::string& path);
    // The commands of the quick-access bar, as the configuration keeps them.
    const std::vector<int>& QuickAccessCommands() const { return m_quickAccessCommands; }
    void SetQuickAccessCommands(std::vector<int> ids);
    // The view's line markers (green and red margin bars) are on.
    int lineMarkersOn = 0;

    // ---- voices (main_frame_voices.cpp) ----
    // Fills the voice tables and combo 1049 of the synthesis settings from the speech engine's voices, and
    // selects the start voice.
    void PopulateVoices();
    // Makes entry index of the voice list the engine's voice; with atStartUp, rate -4 and volume 60.
    void SelectVoice(int index, int atStartUp);
    // Sets the engine's rate with the adjustment of the current voice.
    void SetVoiceRate(int rate);
    // The picture of the selected voice's language (the reading panel shows it).
    void SyncVoiceLanguageImage();
    // Gives the ribbon's voice combo, made after the last sync, the picture of the selected voice's language.
    void ShowVoiceLanguageImage(platform::ui::RibbonElement& voices) const;

    // ---- commands, hot keys, timers and closing (main_frame_commands.cpp, main_frame_timers.cpp) ----
    // Registers the keypad hot keys 490-499 when enable is non-zero, frees them otherwise.
    void RegisterNumpadHotKeys(int enable);
    // A hot key of the frame: the keypad's reading actions.
    void OnHotKey(int id);
    // Shows the reading bar without activating it (unless the marker files or the menu customisation hide it).
    void OnShowReadingBar();
    // The update of the optional commands: enabled while their menu-customisation flag is set. False for a
    // command that has no flag.
    bool UpdateByRibbonFlag(platform::ui::CommandUI& ui) const;
    // The position the status bar's progress bar shows (0 when idle).
    int ProgressBarPosition() const { return m_progressBarPosition; }
    int lineUnderliningOn = 0;
    int spellingCheckOn = 0;

    // ---- tool windows and outside programs (main_frame_tools.cpp) ----
    // Binds the commands that show the tool windows and start the outside programs; called once by Construct.
    void BindToolCommands();
    // Shows the dictation bar when the portable browser it needs is installed, else says the installation is
    // incomplete.
    void OnSpeechRecognitionBar();
    // Opens the dictation program, or else the first video of the folder "videod".
    void OnDictationProgram();
    // Starts the suite's writing aid, without arguments and without waiting.
    void OnStartWritingAid();
    // Opens the user manual with the desktop's PDF viewer.
    void OnUserManual();

    // ---- the text commands (main_frame_text_commands.cpp) ----
    // Binds the commands on the active view's text (spelling, word cuts, links, line markers and underlining),
    // the work-location combo, the drop target and the tutorials, with the check states the ribbon shows.
    void BindTextCommands();
    // 1640: switches the spelling check on (every unknown word marked) or off (the marks taken away); ribbon
    // button 1640 shows which with its picture and text.
    void OnToggleSpellingCheck();
    // 1639: the step-by-step spelling check of the active view.
    void OnCorrectSpelling();
    // 1652: joins the words cut by a hyphen or a dash at a line end.
    void OnJoinCutWords();
    // 31101: the line markers on or off; 31102: the alternating line underlining on or off.
    void OnToggleLineMarkers();
    void OnToggleLineUnderlining();
    // Ticks box 2045 of the text layout window as lineMarkersOn says and shows or hides the active view's line
    // delimiters accordingly.
    void SyncLineMarkers();
    // 13341: the work's storage place changed; the configuration is written at the new place.
    void OnWorkLocation();
    // 26170, 26180: the tutorials page when the internet is reachable, else the video saying there is none.
    void OnTutorials();

    // True when combo 13341 puts the configuration and the work backup in the user's documents.
    bool WorkspaceInDocuments() const;

    // ---- the treatment commands (main_frame_treatments.cpp) ----
    // Binds the colouring treatments of the ribbon (syllables, consonants and vowels, complex sounds, alternating
    // lines, the reset), the syllable tool bar's two modes and the commands that show the colouring settings
    // windows; and sends the treatments those windows start to the active view.
    void BindTreatmentCommands();
    // 2235: colours the syllables of the active view (text and highlight colours); ignored while a treatment runs.
    void OnSyllableImpregnation();
    // 2224, 2225: the manual cutting mode and the label mode of the syllable tool bar, on or off.
    void OnManualCutMode();
    void OnLabelMode();

    // ---- the application looks (application_looks.cpp) ----
    // Applies look id (205 to 219, the "Style" menu; any other id the default colours), keeps it for the radio
    // mark of the menu and writes it to the profile value "ApplicationLook".
    void OnApplicationLook(int id);
    int ApplicationLook() const { return m_applicationLook; }

    // ---- the reading fonts (reading_fonts.cpp) ----
    // 22858, 22828: the font made for weak readers, on the selection or the whole text, keeping the view; the
    // font chosen before is kept as the normal font. 22829: the Alphas font, or the offer to install it.
    // 22821, 22857: back to the normal font (the second keeping the view).
    void OnAccessibleDfaFont();
    void OnOpenDyslexicFont();
    void OnAlphasFont();
    void OnNormalFont();
    void OnNormalFontKeepView();

    // ---- waits on outside programs (main_frame_waits.cpp) ----
    // A tick of the clipboard polls 345, 346, 347 after OCR.
    void OnOcrPollTimer(unsigned id);
    // Ends a clipboard poll: timer killed, waiting window and banner hidden.
    void StopOcrPoll(unsigned id);
    // A tick of the waits 678 to 685 for an outside window.
    void OnWindowWaitTimer(unsigned id);

    // ---- reading aloud (main_frame_reading.cpp) ----
    // Arms the timer of the next reading segment after the pause between words, or ends the reading when no
    // segment is left (the reading clock runs again).
    void ScheduleNextSegment();
    // A tick of timer 100333: once the segment's due time has come, speaks the next segment.
    void OnNextSegmentTimer();
    // A tick of timer 1: the reading clock; while the reading is recorded into a WAV file it drives the segments.
    void OnReadingClockTimer();
    // Takes the speech engine's waiting events; the end of a spoken segment schedules the next one.
    void OnSpeechEvent();
    // Cuts the speech off before a new reading, keeping the caret end as where reading resumes.
    void PauseReading();
    // The same purge, keeping the end of the word being spoken as the next start.
    void StopSpeaking();
    // The speech part of a stop: no further segment, the voice purged, the view's reading colours reset.
    void StopSpeechAndRestore();
    // Cuts the speech off at once.
    void PurgeSpeech();
    // Stops everything and resets the reading state; the stop command (22777, 22880) also takes the masks off.
    void StopReading();
    void OnStopReading();
    // 22983, 22984, 22879: pauses the reading, or resumes it from the caret when paused.
    void OnPauseResume();
    // The read, syllable-read and pause buttons show their reading on (1) or idle (0).
    void SetReadingButtons(int reading, int syllableReading, int paused);
    // 22790, 1100, 22988: the synthesis settings window, restored and in front.
    void ShowSynthesisSettings();
    // Binds the reading commands, the ribbon's reading settings and the synthesis settings window's controls.
    void BindReadingCommands();
    // A follow box of the synthesis settings (in the ribbon's order) was checked or unchecked.
    void OnFollowBoxChanged(int index);
    // The voice chosen in combo 1049 of the synthesis settings becomes the voice.
    void OnVoiceChanged();
    // The project files take their values from the windows and give them back through these hooks.
    void InstallProjectSettingsHooks();
    // 3024-3030: the last voice of the language (1 French ... 7 Dutch) becomes the voice; without one the
    // missing voice is reported.
    void OnVoiceLanguage(int code);
    // Reports that the voice package of a language is missing; false (nothing can be installed here).
    bool EnsureVoiceInstalled(int code);
    // The word follower: the word at [position, position + length) of the segment being spoken is shown.
    void FollowSpokenWord(CMorello2View& view, int position, int length);
    // False for a word boundary the first-word guard drops (it remembers the boundary either way).
    bool PassesFirstWordGuard(int position, int length);
    // The four click-to-read buttons show which mode is on.
    void ShowClickReadModes();
    // The end of a spoken segment: the next one, or the end of the reading with the caret after it.
    void OnSegmentSpoken(CMorello2View* view, bool interrupted);
    // The ribbon's word processor button shows the word processor mode on (1) or off (0).
    void SetWordButtonState(int on);
    int WordButtonState() const { return m_wordButtonState; }
    // Command 31105: opens the desktop's word processor, or says it was not found.
    void OnOpenWordProcessor();
    // Command 13174: the system's own speech recognition, which this system does not have.
    void OnSystemSpeechRecognition();
    // Commands 26200 and 26210: a zone of the screen chosen by hand for OCR, starting from the centred zone.
    void OnOcrZone();

    // ---- opening documents (documents/document_opener.cpp, documents/frame_document_commands.cpp) ----
    // The one road from a file to the active view: g_documentPath streams in as RTF, goes through the word
    // processor's import, the e-book converter or the PDF text test, or loads as plain text (flags as named).
    // True when the text is in the editor.
    bool OpenDocumentWithConversion(int pdfAsPlainText, int pdfTextChecked, int utf8Text, int noLinks, int keepLinks,
                                    int fromUser);
    // An opened RTF file's text read into the view a part at a time, the window answering meanwhile (the view may
    // be closed by then); a close of the window asked meanwhile is carried out once the text is whole.
    platform::RtfReadReport ReadRtfInParts(CMorello2View& view, const std::string& rtf);
    // The close of the window asked while texts were read, carried out once none is read any more.
    void CloseIfAskedWhileOpening();
    // Binds the scanned-image and PDF commands (4168-4171) and accepts dropped files; called once by Construct.
    void BindDocumentCommands();
    // 57601: the File Open dialog, then the checks, a new document named after the file, and its road.
    void OnFileOpen();
    void OpenChosenFile(const std::string& path);
    // 57616-57631: the recent file of that index, in a new document.
    void OpenRecentFile(int index);
    // Dropped files: the first one opens.
    void OnDropFiles(const QStringList& paths);
    // 4168: an image to OCR (any other file to the opener).
    void OnOpenScannedImage();
    // 4169, 4170: a PDF in the reading window, without or with formatting; 4171: by its font test.
    void OnOpenPdfPlainText();
    void OnOpenPdfFormatted();
    void OnOpenPdfByFontTest();
    // ---- small frame commands (documents/frame_small_commands.cpp) ----
    // Binds 30060, 22991, 1999 and the ribbon's category change; called once by Construct.
    void BindSmallFrameCommands();
    // 30846 "Couleur Page": every view of every open document takes the button's page colour.
    void OnApplyPageColourToAll();
    // 30060 "AUTO": the selected profile applied while typing, on or off; the configuration is saved.
    void OnToggleRealTimeProfile();
    // 1999 "Fermer tous les documents": every text closed, a changed one after its save question; a new empty
    // text when none is left; then the work backup.
    void OnCloseAllDocuments();
    // The live preview of the font name, font size and line spacing lists: the item under the mouse (item 0 or
    // more) is applied to the active text and named in the status bar; item -1 (the list closed) applies the
    // list's own value again.
    void OnRibbonListItemHighlight(int item, int id, const QString& text);
    // The ribbon showed another category: "Lecture étendue" (3) and "Mots" (4) bring the reading bar.
    void OnRibbonCategoryChanged(int index);
    // The web-page import's open of a local file into a new document, its links kept.
    bool OpenFileInNewDocument(const std::string& path, int utf8Text, int noLinks);

    // ---- outside programs and the web (documents/web_commands.cpp, documents/web_import.cpp) ----
    // Binds the update check, the web-page import and browser windows, the quick-access launchers and the
    // grammar corrector's tools; starts the browser profile reset. Called once by Construct.
    void BindWebCommands();
    // Fetches the page into a private temporary file, rewrites its links and opens it in a new document (plain
    // text when textOnly). A page that cannot be fetched is reported and the address window shown again.
    bool ImportWebPage(const QUrl& address, bool textOnly, bool removeLinks);

    // The frame's placement written as "WP" of the settings, and taken back once, at its first showing.
    void SavePlacement();
    void RestorePlacementOnce();

    void setVisible(bool visible) override;

signals:
    // Timer 222 ran.
    void DelayedStartUpDone();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OpenPdfInReadingWindow(bool plainText);
    // The program folder has gone (renamed, removable disk taken out): the work is backed up before the program
    // ends, and the user is told why it ends.
    void ProgramFolderGone();
    QFileSystemWatcher* m_programFolderWatch = nullptr;
    bool m_programFolderGone = false;
    bool m_closeAskedWhileOpening = false; // the window was closed while a text was read: closed once it is
    bool m_placementApplied = false;
    // The segment timers stop and the reading clock runs again: the common start of every speech cut-off.
    void StopSegmentTimers();
    RibbonControls m_ribbon;
    std::vector<int> m_quickAccessCommands;
    int m_progressBarPosition = 0;
    int m_applicationLook = kIdLookAqua;
    bool m_shown = false;
    int m_wordButtonState = 0;
    uint32_t m_segmentStream = 0; // the speech stream of the segment being spoken
    int m_followLine = -1;        // the line last followed without a follow mode
    int m_followFirstStart = -1;  // where the colours of the segment's words read so far begin
    // The first-word guard of a range reading: the word boundary last taken, in the segment's text.
    int m_guardWordPosition = 0;
    int m_guardWordLength = 0;
    int m_readButtonsOn = 0;
    int m_syllableButtonsOn = 0;
    int m_pauseButtonsOn = 0;
};

// The path of the installed dictation program; empty when there is none.
extern std::string g_dictationProgramPath;

// The OCR zone of 600 x 400 pixels centred on a screen of cx x cy less 40 pixels at the bottom.
struct OcrZoneRect;
OcrZoneRect CentredOcrZone(int cx, int cy);

// Opens the on-screen keyboard's settings window (created when it does not exist yet), the keyboard flashing its
// border; called by the on-screen keyboard.
void ShowKeyboardSettings();

// The editor view of the active document window, or null.
CMorello2View* GetActiveEditView();

// Replaces the test of whether a folder can be written (the program folder's, for the configuration's place);
// an empty function puts the file system's own test back.
void SetFolderWritableTest(std::function<bool(const std::string&)> test);

// The features document shown once, at the first start: its file in the program folder.
inline constexpr const char* kFeaturesDocumentName = "Fonctionnalit\xE9s-Tellaro.rtf";
// At the first start (no "firstinfo" marker in the program folder), writes the marker and shows the features
// document in the reading window; nothing at later starts, nor when the marker cannot be written.
void ShowFirstRunInfo();

// Opens a file with the desktop's program for its type, through the process layer; false when the file or the
// opener is missing.
bool OpenWithDesktop(const std::string& path);

// The test of the internet connection that the tutorials command asks: IsInternetConnected until a test sets
// its own; an empty function puts IsInternetConnected back.
void SetInternetConnectionCheck(std::function<bool()> check);
