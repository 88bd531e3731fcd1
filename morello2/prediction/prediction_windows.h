// The tool windows of word prediction, dictionaries and the on-screen keyboard, created once by the main frame.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/richedit/formats.h"
#include "platform/ui/dialog.h"
#include "platform/ui/lazy_window.h"

#include <array>
#include <string>
#include <vector>

// The window of the abbreviations (dialog 203): the short forms in table order, the one being edited and its text.
// Every change is saved at once, so the file always holds the table.
class DialogAbr : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = abbrevid::kDialog;
    explicit DialogAbr(QWidget* parent = nullptr);

    void OnSave();
    void OnDeleteSelection();
    void OnDeleteAll();
    void OnNewAbbreviation();
    void OnSelectAbbreviation();
    // Fills the list from the table.
    void FillList();

protected:
    void OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;
};
// Reads the abbreviation file into the table (g_abbreviations) and the window's list; a missing file leaves the
// table as it is.
void LoadAbbreviations();
// Writes the table to the file; a failure is written to the trace log and the table keeps the change.
void SaveAbbreviations();

// The window of the on-screen keyboard (dialog 109).
#include "morello2/prediction/on_screen_keyboard.h"

// The window of the on-screen keyboard settings (dialog 339): its boxes are the settings, read by the keyboard
// and copied into it by the handlers; "Sauvegarde par defaut" keeps them in "defautK2.cm".
class CDialkey : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = keyboardsetid::kDialog;
    explicit CDialkey(QWidget* parent = nullptr);

    void OnDwell();
    void OnScanning();
    void OnTurbo();
    void OnDwellDelay();
    void OnScanDelay();
    void OnHighlight();
    void OnAbbreviations();
    void OnFont();
    void OnTextColour();
    void OnBackColour();
    void OnDictionary();
    void OnManageDictionaries();
    // The boxes as the main frame sets them when it creates the window, from the keyboard's own fields.
    void SetStartValues();

protected:
    void closeEvent(QCloseEvent* event) override;
};
// "Sauvegarde par defaut": the settings written to "defautK2.cm"; nothing is shown.
void SaveKeyboardSettings();
// The settings read back from "defautK2.cm" at start-up; a missing file keeps everything as it is, a short one
// gives what it holds.
void LoadKeyboardSettings();

// The window of the dictionary manager (dialog 13330): a dictionary file shown as text, written back, and new
// dictionaries created or the user's own deleted.
class GestionDico : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = dictmgrid::kDialog;
    explicit GestionDico(QWidget* parent = nullptr);

    // Loads the dictionary selected in the combo into the text box (the name box is emptied).
    void OnSelectDictionary();
    // Creates an empty dictionary named after the name box, unless the name is refused, and shows it.
    void OnCreateDictionary();
    // Deletes the user's own copy of the selected dictionary after a question.
    void OnDeleteDictionary();
};
// Shows a dictionary file in the manager's text box; a file that cannot be read is reported and the box keeps
// its text.
void LoadDictionaryIntoEditor(const std::string& path);
// Writes the manager's text back to the selected dictionary (the user's copy of it).
void UpdateDictionaryFile();

// The window of the prediction settings (dialog 195): the suggestion list's colours, the options of the
// prediction and the numbering of the suggestion window. Its boxes are read by the configuration file too.
class CDialogDC : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = predictid::kDialog;
    explicit CDialogDC(QWidget* parent = nullptr);

    platform::ColorRef listTextColour = platform::Rgb(100, 100, 180); // swatch 1151
    platform::ColorRef listBackColour = platform::Rgb(255, 255, 255); // swatch 1152

    // The handlers the configuration reader also calls after it has set their boxes.
    void OnSpaceSelectsFirst();
    void OnNoRepeatList();
    void OnNoRepeatFirstWord();
    void OnLimitSuggestions();
    // The dictionary of the prediction, as chosen in combo 1207: the main dictionary at position 0, else the
    // language or user dictionary file of that position.
    void OnDictionaryChange();

protected:
    void OnInitDialog() override;
};

// The "*.dic" files of the program folder listed in the dictionary combos (prediction settings 1207, keyboard
// settings 1280, dictionary manager 1181), after "Dictionnaire principal" in the first two; the main dictionary
// is chosen again. Nothing changes when the folder holds no dictionary file.
void FillDictionaryCombos();
// The full path of the file of each combo position from 1 (entry p - 1); at most kDictionaryPathsLimit files.
inline constexpr int kDictionaryPathsLimit = 250;
extern std::vector<std::string> g_dictionaryPaths;

// The suggestion window with another font (face in code page 1252, size in points); its rows stay.
void RecreateSuggestionWindow(const std::string& face, int points);
// The keypad choice of the suggestions (box 1184), then the numbering that fits the limit.
void SetDictionaryOption(int flag);

struct PredictionRows;

// The window of the suggestion list (dialog 134): the words proposed while typing, the paging buttons, the
// labels of the keys that choose the rows, the button that reads the selected word, and a context menu.
class CDialogDico : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = suggestid::kDialog;
    explicit CDialogDico(QWidget* parent = nullptr);

    // Puts the rows of a fill into the list and selects the first.
    void ShowRows(const PredictionRows& rows);
    // Empties the list.
    void ClearRows();
    // The label that tells which keys choose the rows: five rows or ten, F-keys or digits.
    void ShowSuggestionNumbering(bool limit);
    void OnSelectSuggestion();
    void OnSpeakSuggestion();
    // The context menu of prediction commands at a screen position.
    void ShowContextMenu(const QPoint& globalPosition);

protected:
    void OnInitDialog() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The window of the spelling suggestions (dialog 762): the line around the unknown word with the word in bold
// red, its sound-alike suggestions, and the buttons that ignore, correct, add or speak it.
class CHortho : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = spellid::kDialog;
    explicit CHortho(QWidget* parent = nullptr);

    void OnIgnore();
    void OnIgnoreAll();
    void OnCorrect();
    void OnCorrectAll();
    void OnAddWord();
    void OnSpeakWord();
};

// 1 while the limit of five suggestions is on; set by ShowSuggestionNumbering.
extern int g_limitToFiveSuggestions;
// 1 while the suggestion window speaks its selected word; a typed key purges that speech.
extern int g_suggestionSpeaking;

// 1 once the editor was opened from the suggestion window's menu ("Ouvrir le traitement de texte"); the editor's
// close command clears it. The suggestion window's display state (1 to 3): the opening sets it to 2 unless it is 3.
extern int g_editorOpened;
extern int g_suggestionDisplayState;
// "Ouvrir le traitement de texte": the main window shown normally; the first time, an unchanged text is emptied.
void OpenEditorFromSuggestions();
// The editor's close command: the flag cleared, the window's button 2066 pressed unless the display state is 3.
void NoteEditorClosed();

// Chooses row n (from 0) of the suggestion window: the word is inserted in the active editor view. False when n
// is outside the list or the row is empty.
bool ChooseSuggestion(int n);
// The word replaces the part of the word being typed at the caret, followed by a blank unless it ends with an
// apostrophe; the suggestion list is emptied.
class CMorello2View;
void InsertChosenWord(const std::string& word, CMorello2View* view);
// Speaks a short text that is not part of the document (a word of a list), cutting off what is spoken.
void SpeakShortText(const std::string& text1252);
// The word of the row selected in the suggestion window, spoken outside the document (nothing is followed).
void SpeakSelectedSuggestion();

// The window of the new words to add (dialog 364): the word shown by its caller, its priority and "Ajout".
class CDialogAjout2 : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = addwordid::kDialog;
    explicit CDialogAjout2(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
};
// "Ajout": the word of the add-word window joins the dictionary in memory at priority x 3,000 and is appended to
// the dictionary chosen in the prediction settings (the user dictionary for "Dictionnaire principal"); the
// window hides.
void AddNewWordToDictionary();

// The windows, created once and hidden by the main frame; null before.
extern platform::ui::LazyWindow<DialogAbr> AbbreviationsWindow;
extern platform::ui::LazyWindow<CClavier> VirtualKeyboardWindow;
extern platform::ui::LazyWindow<CDialkey> KeyboardSettingsWindow;
extern platform::ui::LazyWindow<GestionDico> DictionaryManagerWindow;
extern platform::ui::LazyWindow<CDialogDC> PredictionSettingsWindow;
extern platform::ui::LazyWindow<CDialogDico> SuggestionWindow;
extern platform::ui::LazyWindow<CHortho> SpellingWindow;
extern platform::ui::LazyWindow<CDialogAjout2> AddWordWindow;

// The prediction settings kept outside the controls.
#include "morello2/prediction/prediction_settings.h"

// ---- prediction while typing in the editor ----
class QKeyEvent;
// After a key has changed the editor's text: the context and the list for the word at the caret, shown in the
// suggestion window (which appears beside the caret, without taking the focus, when it has rows).
void UpdateEditorPrediction(CMorello2View& view);
// The list under the caret (control 1197): the rows of the last list with their choice numbers, shown under the
// caret and following it while "La liste est placée sous le texte en cours..." is checked; null before its first
// use. Hiding it also empties it.
class QListWidget;
QListWidget* PredictionListBox();
void HidePredictionListBox();
// Inserts the word of the row selected in the list under the caret.
void InsertSelectedSuggestion();
// Before the editor handles a key: F1 to F10 (or the keypad digits with the keypad choice) choose a row while the
// suggestion window shows words. True when the key was used.
bool HandleSuggestionChoiceKey(CMorello2View& view, const QKeyEvent& event);

// ---- the spelling window ----
// Whole-word occurrences of word in the view from start (without regard to case): each loses its spelling mark,
// and with doReplace becomes replacement in the case form of the occurrence; only the first unless replaceAll.
// Returns the number of occurrences met.
int ReplaceWordOccurrences(CMorello2View& view, bool replaceAll, int start, const std::string& word,
                           const std::string& replacement, bool doReplace);
// Fills the spelling window for the unknown word that begins at position of the view: its line with the word
// in bold red, its suggestions ("Aucune suggestion" when none), the first selected; the word is selected.
void FillSpellingWindow(CMorello2View& view, const std::string& word, int position);

// ---- the editor's context menu and the look-ups ----
// The word of the last right click in the editor, its range, whether it is unknown (then also lower-cased in
// g_unknownMenuWord), and how many suggestions its menu shows (5, or 10 after "Plus de suggestions...").
extern std::string g_menuWord;
extern int g_menuWordStart;
extern int g_menuWordEnd;
extern int g_menuWordUnknown;
extern std::string g_unknownMenuWord;
extern int g_menuSuggestionLimit;
struct WordRange;
class QPoint;
// The word at a point of the view: word characters and syllable separators; a point on the blank or the
// punctuation just after a word takes that word.
WordRange WordAtPoint(CMorello2View& view, const QPoint& point);
// Adds a word to the user dictionary file (priority 5) and to the spelling list; false when the file could not
// be written.
bool AddUserWord(const std::string& word);
namespace platform::ui {
class CommandTarget;
}
// The frame's look-ups of the selection or the word at the caret: encyclopedia (1595 and 12015), definition
// (1596), synonyms (1597), opened in the desktop's browser; and the PDF viewer (1594).
void BindWordLookupCommands(platform::ui::CommandTarget& frame);
// Starts the desktop's PDF viewer, on a document when path is not empty, and shows the waiting window until the
// viewer's window appears (30 s at most). False, with a message, when no viewer is installed.
bool OpenPdfInViewer(const std::string& path);

// ---- voice-note tags and links ----
// 1 while the mouse is over a voice-note tag (the hint "Cliquez pour écouter la note vocale" shows).
extern int g_voiceNoteHover;
// The view's link clicks: a voice-note tag plays its note; another link asks "Voulez vous ouvrir ce lien ?"
// and opens only web and mail addresses.
void InstallViewLinkHandler(CMorello2View& view);
// Shows the voice-note tags of the whole text (or the first one near position) as one clickable symbol.
void FormatVoiceNoteTags(CMorello2View& view, bool onlyNear, int position);
// Turns the damaged tags "y <" (mode 1) or "y  <" (mode 2) back into "E<".
void RepairVoiceNoteTags(CMorello2View& view, int mode);
// Turns the link markup of an imported text into links: each word-processor field becomes a blank; in each group
// "$$", text, "<", target, ">" the marks and the target are hidden and the text shows as a link to the target;
// a "$$" that opens no group becomes two blanks.
void ApplyLinkFormatting(CMorello2View& view, bool quiet);
// Inserts the tag of note `number` at the selection, the caret before it, and saves the configuration (which
// keeps the note counter); the spoken-note window calls it once the note's recording has started.
void InsertVoiceNoteTag(CMorello2View& view, int number);
