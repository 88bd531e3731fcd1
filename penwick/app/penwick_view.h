// Penwick's editor view: the hidden text that mirrors the typing, the suggestion state and modes, the hook mode,
// the hot keys, and the windows it owns (the suggestion window and its settings).
#pragma once

#include "penwick/app/control_ids.h"
#include "penwick/app/keyboard_hook.h"
#include "penwick/engine/writing_aid_config.h"
#include "penwick/reading/reading_state.h"
#include "penwick/sounds/sound_engines.h"
#include "platform/richedit/rich_edit.h"
#include "platform/ui/window_timers.h"

#include <QListWidget>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace penwick {

class CDialogDico;
class CDialogDC;
class CHTMLDialog;
class CDialogToolBara;
class CEditorFrame;
struct ProjectSettings;

// Hot-key ids of the suggestions, registered without modifiers on the desktop.
namespace hotkey {
inline constexpr int kChooseFirst = 391; // 391 .. 400: choose suggestion 1 .. 10
inline constexpr int kChooseLast = 400;
inline constexpr int kUnregisterLast = 402; // 401 and 402 are unregistered with the others, never registered
inline constexpr int kUp = 411, kDown = 412, kPageUp = 413, kPageDown = 414, kReadAll = 415;
} // namespace hotkey

// Pictures of the view's states, shown in the suggestion window's on/off switch (1154).
namespace picture {
inline constexpr int kSuggestionsOn = 151, kSuggestionsOff = 209, kOwnEditor = 220;
inline constexpr int kEditorBar = 246, kOffBar = 247;
inline constexpr int kMainDictionary = 238; // 239 .. 243: English, German, Spanish, Italian, Portuguese
} // namespace picture

// The suggestion states.
enum SuggestionState : int { kNotStarted = 0, kOnHookMode = 1, kOnEditor = 2, kOff = 3 };

// The font of a list or a text: face (1252) and height in twips, as a character format gives them.
struct FontSpec {
    std::string faceName = "Comic Sans MS";
    int heightTwips = 240;
};

// The view. Its text is Penwick's own editor when the user opens it, and in hook mode the mirror of what the
// user types in another application (the keys the observer reports are replayed into it). The view owns every
// dialog; the dialogs reach each other through it.
//
// Hook mode on this desktop: the observer sees every key but cannot take one away from the application that has
// the focus, so every key the user types has already reached that application when the view replays it. The
// replay enters each key once into the mirror (m_replayingHookKey is set meanwhile). Only what the view types
// itself goes to the other application (the rest of a chosen word, through TypeTargetCharacter).
class CMorello2View : public platform::RichEdit, public platform::ui::WindowTimers {
    Q_OBJECT
public:
    explicit CMorello2View(QWidget* parent = nullptr);
    ~CMorello2View() override;

    CEditorFrame* Frame() const { return m_frame; }
    void SetFrame(CEditorFrame* frame) { m_frame = frame; }

    // ---- start-up and shutdown ----
    // The window exists: arms timer 222, which runs the delayed start-up one second later.
    void OnCreate();
    // Hook mode on, the suggestion window shown, the default configuration applied.
    void DelayedStartup();
    // Purges the voice; the hot keys and the hook are released by the destructor.
    void OnDestroy();
    void ReadDefaultConfiguration(int apply);
    // The configuration file: read and applied, or written from the dialogs' state.
    bool ReadConfiguration(const std::string& path, int apply);
    bool WriteConfiguration(const std::string& path);
    // What start-up found missing (dictionaries, a damaged configuration, an unwritable folder), in French; the
    // delayed start-up tells it once.
    const QStringList& StartupProblems() const { return m_startupProblems; }
    void AddStartupProblem(const QString& text) { m_startupProblems << text; }

    // ---- the dictionaries ----
    void LoadMainDictionary();
    void LoadUserDictionary(const std::string& path);

    // ---- suggestion keys and modes ----
    void RegisterSuggestionHotKeys(int enable);
    void SetKeypadMode(int mode);
    int StartKeyboardHook();
    int StopKeyboardHook();
    void ToggleSuggestions();
    void SwitchToEditorMode();
    void OnHotKey(int id);
    void MoveInSuggestionList(int direction, int single);
    void RecreateSuggestionWindow(const std::string& fontName, int size);
    // Opens the editor frame (the suggestion window's command 215).
    void OpenEditor();
    // Unregisters the hot keys, stops the hook and ends the program ("Quitter") through endProgram.
    void QuitProgram();
    // What ends the program: the application's event loop quits (a test that must go on puts its own).
    std::function<void()> endProgram;

    // ---- typing follow-up and word insertion ----
    void OnTextChanged();
    void InsertChosenSuggestion(const std::string& word, int kind);
    void GetWordBoundsAtCaret(int& start, int& end) const;
    void GetWordBoundsWithSpaces(int& start, int& end) const;
    void UpdatePredictionContext();
    // Removes the end of a suggestion the typing handler showed after the caret in the editor's text (word
    // ends, Backspace, a click elsewhere); the pupil's own text is never touched.
    void RemoveShownCompletion();
    void SelectFontInCombo(const std::string& face, int size, int plain, int italic, int underline,
                           platform::ColorRef colour);

    // ---- keyboard hook records ----
    // A report of the observer: a 16-byte key record (any other size or kind is not a key) and the character
    // the layout makes of the key, as the message loop's translation would.
    bool OnHookKey(const HookReport& report);
    // An event of the observer (the accent codes, clear, space, remove a character).
    long OnHookMessage(unsigned long key, long code);

    // ---- keystroke synthesis into the application that has the focus ----
    // 1 when the character was typed from the Alt-code table (or is ç), 0 when nothing was sent.
    int TypeCharacter(char ch);
    // Types any character: the Alt-code table first (then altCodeUsed is set), else the layout's key, else the
    // character itself when no key of the layout types it.
    void TypeTargetCharacter(char ch, bool* altCodeUsed = nullptr);

    // ---- typing in the editor (defined with the editor's commands) ----
    void OnChar(unsigned ch, unsigned repeatCount, unsigned flags);
    void EchoTypedCharacter(unsigned ch);
    void OnSpaceTyped();
    void ClearSuggestions();
    // What the rich edit itself does with a character (insert it, or delete the one before the caret for a
    // Backspace): the character handler's "the view inserts the character".
    void DefaultCharProcessing(unsigned ch);

    // ---- editor commands (defined with the editor's commands) ----
    void OnChooseSuggestion(int command); // 3001 .. 3011
    void OnSuggestionListSelChange();
    void ShowSuggestionWindow();
    void ShowSuggestionConfig();
    void ShowAbbreviations();
    void ShowSpeechSettings();
    void PlaceSuggestionListAtCaret();
    void ChooseSuggestionTextFont();
    void ChooseSuggestionListFont();
    // Runs a command id of the menus and accelerators; false when the view has no handler for it.
    bool OnCommand(int id);
    // The commands of the editor's context menu (the reading tags); false for another id.
    bool OnEditorCommand(int id);
    void OnInsertTag(int command);
    void OnHideTags();
    void OnShowTags();
    void OnRemoveAllTags();
    void RemoveTagsOnce();
    // The first sub-menu of menu 202 at a screen position; the chosen command runs.
    void OnContextMenuAt(const QPoint& globalPosition);
    // The colours of the suggestion settings on the list under the caret.
    void ApplyCaretListColours();
    // Creates the abbreviations window (its file read), the add-word window and the dictionary manager (the
    // first dictionary shown), hidden.
    void CreateWordListWindows();

    // ---- reading aloud, voices and speech settings (penwick/reading) ----
    bool OnReadingCommand(int id);
    void ReadRange(int start, int end);
    void StopReading();
    void StopSpeaking();
    void OnSpeechEvent();
    void OnGoToTextStart();
    void OnReadNextWord();
    // "LIGNE" of the reading bar: the line of the text's first word is read, the caret just after that word.
    void ReadFromWordCursor();
    void OnSpellNextWord();
    void OnRepeatLastReading();
    void OnReadNextTextRun();
    void SpeakTextRun(int n);
    void OnRecordToWav();
    // Reads the selection (or from the caret) into a WAV file; false when the file cannot be created.
    bool SaveSpeechToWav(const std::string& path);
    void PopulateVoices();
    void SelectVoice(int index, int withDefaults);
    // The speech settings held in m_configuration, on the voice: the stored voice line when it is a listed
    // voice (another leaves the voice as it is), then the rate and volume; the settings window shows them.
    // Nothing is saved.
    void ApplyStoredVoice();
    void ApplySpeechRateAndVolume();
    void SetReadingRate(int rate, int boosted);
    // Reads the suggestions aloud one a second (the suggestion window's speaker; the keypad's "+" when its
    // option is on).
    void ToggleReadAllSuggestions();
    void ReadAllSuggestionsIfEnabled();
    void OnReadAllSuggestionsTick();
    // The speech settings window (created on first use) and the reading tool bar.
    QWidget* SpeechSettingsDialog();
    void OpenSpeechSettings();
    QWidget* ReadingToolBar();
    // The second reading bar with the word box (created hidden with the view).
    CDialogToolBara* SecondReadingBar() const { return m_pReadingBar; }
    ReadingState m_reading;

    // ---- syllables and sounds (penwick/sounds) ----
    bool OnColouringCommand(int id);
    void CutSyllables();
    std::string SegmentWord(const std::string& word, int start, int colour);
    void ColourRangeWithSet(int start, int end, int set);
    void ApplyColourSets(int start, const ColourSets& sets, bool plainForZero);
    void OnColourComplexSounds();
    void ColourLines(int colours);
    void OnColourLines2();
    void OnColourLines3();
    void OnColourVowelsConsonants();
    void OnResetColours();
    void ColourSelectionWithSet(int set);
    // The colouring settings window and the complex-sound choice (created on first use).
    void ShowColourSettings();
    void ShowComplexSoundChoice();
    // The layout options of the whole text: double line spacing, every blank doubled (or every two blanks made
    // one), numbered lines.
    void SetDoubleLineSpacing(int on);
    void SetDoubleSpaces(int on);
    void SetLineNumbering(int on);

    // ---- formatting commands (penwick/documents) ----
    bool OnFormattingCommand(int id);
    void ShowFormattingButton(int command, int on);
    void ToggleCharEffect(std::uint32_t effect, int& flag, int command);
    void OnAlign(int command);
    void OnIndent(int more);
    void OnBulletList();
    void OnNumberedList();
    void OnTextColour();
    void OnEditorFont();
    void ApplyFontAroundCaret(const platform::CharFormat& format);
    void OnFontNameCombo(const QString& face);
    void OnFontSizeCombo(const QString& size);
    // The spelling check's mark over [start, end) (end -1: the end of the text): a wave underline when mark is
    // 1, none when 0. The mark is drawn by the view over the text: the text, its formats, the undo history and
    // the selection stay as they were, and a saved file never holds it.
    void MarkMisspelled(int start, int end, int mark);

    // ---- files, projects and PDF import (penwick/documents) ----
    bool OnDocumentCommand(int id);
    // Loads a file by its kind: a PDF's text goes in at the caret, an RTF or text file replaces the text.
    void ImportPdfAsText(const std::string& path);
    bool SaveRtf(const std::string& path);
    bool LoadRtfWithRetry(const std::string& path);
    void OnOpenTextOrRtf();
    void OnOpenPdfAsText();
    void OnSaveAsRtf();
    // The save dialog and the RTF file; true once the text is saved.
    bool SaveAsRtf();
    void OnSaveAsText();
    // Before the pupil's text goes (the editor closed, another file opened, the program ended): a text changed
    // since it was last saved or opened brings the question whether to save it. True when the text may go
    // (saved, or the pupil said no); false when it stays (cancelled, or the save did not happen).
    bool LetTextGo();
    // "Fermer" of the editor (command 2002, and closing its window): after that question, the text is emptied,
    // the window hidden, and the suggestions that followed the editor follow the other applications again.
    void OnCloseEditor();
    void OnSaveProject();
    void OnOpenProject();
    // A project: its text in path + ".rtf" and its settings in path; false when the text cannot be written or
    // read.
    bool SaveProject(const std::string& path);
    bool OpenProject(const std::string& path);
    ProjectSettings CurrentProjectSettings() const;
    // The web browser window (created hidden with the view) and the editor's "Ouvrir URL", which shows it on
    // its stored address.
    CHTMLDialog* HtmlDialog() const { return m_pHtmlDialog; }
    void OnOpenUrl();
    void ApplyProjectSettings(const ProjectSettings& settings);

    // ---- windows owned by the view ----
    CDialogDico* SuggestionWindow() const { return m_pSuggestionWindow; }
    CDialogDC* SuggestionConfig() const { return m_pSuggestionConfig.get(); }
    // The list shown under the caret (created hidden, as a floating list).
    QListWidget* PredictionListBox() const { return m_predictionListBox; }
    // The windows of the dictionaries and abbreviations, created and owned by their own code (null until then):
    // the dictionary manager (GestionDico, dialog 207), the add-word dialog (DialogAjout, 204) and the
    // abbreviations (DialogAbr, 203). Keys are not followed while the first or the last is shown.
    QPointer<QWidget> m_pDictionaryManager;
    QPointer<QWidget> m_pAddWordDialog;
    QPointer<QWidget> m_pAbbreviationsDialog;
    // True while the dictionary manager or the abbreviations window is shown.
    bool DictionaryWindowsShown() const;

    // ---- fonts and colours ----
    FontSpec m_listCharFormat{"Comic Sans MS", 240};
    FontSpec m_textCharFormat{"Comic Sans MS", 280};
    platform::ColorRef m_listFontColour = platform::Rgb(0, 0, 180);

    // ---- the suggestion options (0 or 1) ----
    int m_noRepeatList = 0;
    int m_noRepeatFirstWord = 0;
    int m_listFollowsCaret = 0;
    int m_spellCheckWhileTyping = 0;
    int m_spaceSelectsFirst = 0;
    int m_insertWithSpace = 0;
    int m_useAbbreviations = 0;
    int m_addNewWords = 0;
    int m_fiveSuggestions = 0;
    int m_keypadMode = 0;

    // ---- the modes ----
    int m_hookInstalled = 0;
    int m_suggestionsActive = 0;
    int m_suggestionState = kNotStarted;
    int m_editorOpen = 0;
    int m_hookActive = 0;
    int m_suggestionListLayout = 10;
    int m_listOffset = 0;
    int m_paging = 0;
    int m_repeatCount = 0;
    int m_readingSuggestions = 0;
    int m_numberingShown = 1;
    int m_followWord = 0;
    int m_followInternetExplorer = 0;
    // Set while a key of the other application is being replayed into the mirror.
    bool m_replayingHookKey = false;
    // The last word offered for the dictionary (the add-word offer is not repeated for the same word).
    std::string m_lastOfferedWord;
    // The settings of the configuration file that no window of the view holds (syllable colours, the speech
    // options, the voice), kept as read so that a save writes them back unchanged.
    WritingAidConfig m_configuration;

protected:
    void OnTimer(unsigned id) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The right button opens the context menu at the character clicked; a left click away from where the
    // selection began leaves the word being typed.
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateChildWindows();
    void ShowStatePicture(int pictureId);
    void ShowStateBars(bool editorBar, bool offBar);
    void ReplayHookKey(int virtualKey, bool down, char32_t character);

public:
    // Tells what start-up (or a later switch) found missing, once.
    void ShowStartupProblems();

private:
    CEditorFrame* m_frame = nullptr;
    CHTMLDialog* m_pHtmlDialog = nullptr;       // a window of its own, deleted with the view
    CDialogToolBara* m_pReadingBar = nullptr;   // likewise
    CDialogDico* m_pSuggestionWindow = nullptr; // the window in use; former ones stay hidden
    std::vector<std::unique_ptr<CDialogDico>> m_suggestionWindows;
    std::unique_ptr<CDialogDC> m_pSuggestionConfig;
    QListWidget* m_predictionListBox = nullptr;
    KeyboardHook m_hook;
    QStringList m_startupProblems;
    bool m_deleteAlternate = false; // code 13222 removes a character on every second message
    bool m_delayedStartupDone = false;
    bool m_saveFailureShown = false; // a configuration that cannot be saved is said once
    // While a typed character goes into the text, the typing handler waits until the edit is whole (it edits
    // the text itself, which must not happen inside another edit).
    bool m_holdTextChanged = false;
    bool m_textChangedHeld = false;
    bool m_textChangedQueued = false;
    WritingAidConfig CurrentConfiguration() const;
    void ApplyConfiguration(const WritingAidConfig& config, int apply);
};

// Global state of the typing follow-up.
extern std::string g_typedWord;   // the letters from the start of the word to the caret
extern int g_letterTyped;         // a character was typed since the last insertion or word end
extern int g_insertingSuggestion; // guards of the typing handler
extern int g_refreshingSuggestions;
extern int g_autoSaveEnabled; // the configuration is saved after each change once start-up is over
extern int g_applyingStoredFont;
// The colour of what is typed after a word ends.
extern platform::ColorRef g_typingColour;
// Dead-key flags of the hook records: Right Alt + 7 (grave) and Right Alt + 2 (tilde) seen.
extern int g_graveDeadKeyPending;
extern int g_tildeDeadKeyPending;

// The font of the suggestion window's text (the end of a suggestion shown in the editor's text).
extern std::string g_suggestionTextFontName; // 1252
extern int g_suggestionTextFontSize;         // points
extern platform::ColorRef g_suggestionTextColour;

// The program folder (no trailing slash) and the trace log, which is always written.
extern std::string g_appFolder;
extern std::string g_debugLogPath;
// Appends text to a file (the trace log); a file that cannot be opened is ignored.
void AppendDebugText(const std::string& path, std::string_view text);
// Writes the trace log anew with "Start test \n".
void StartDebugLog();

// Saves the configuration into the default file, once start-up is over.
void AutoSaveConfiguration();
// Saves the configuration into the default file (the settings dialog's handlers).
void SaveDefaultConfiguration();

// The view of the running program (null before it exists).
CMorello2View* TheView();

// Puts the globals of this file back to their start values (tests).
void ResetViewGlobals();

} // namespace penwick
