// CMorello2View: the editor of one document, a rich-text control with the editor's commands and state.
#pragma once

#include "morello2/app/control_ids.h"
#include "morello2/app/project_file.h"
#include "platform/richedit/rich_edit.h"
#include "platform/ui/mdi.h"

#include <QPixmap>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

class CMainFrame;
class CMorello2Doc;
class QKeyEvent;
class QLabel;
class QPainter;
class QPrinter;

// A word of the text with its bounds [start, end).
struct WordRange {
    std::string word;
    int start = -1;
    int end = -1;
};

// A mark the word follower draws over the text while it is read; the text's own formats are not touched.
struct FollowMark {
    enum Kind { Background, TextColour };
    int start = 0;
    int end = 0;
    platform::ColorRef colour = 0;
    Kind kind = Background;
    bool operator==(const FollowMark&) const = default;
};

class CMorello2View : public platform::RichEdit, public platform::ui::View {
    Q_OBJECT
public:
    explicit CMorello2View(QWidget* parent = nullptr);
    ~CMorello2View() override;

    QWidget* Widget() override { return this; }
    CMorello2Doc* GetDocument() const;
    void OnInitialUpdate() override;

    // ---- fields read and written by the other subsystems ----
    int rightClickPos = 0;
    int maskActive = 0;
    int maskedLine = -1;
    int maskedWordStart = -1;
    int maskedWordEnd = -1;
    int spellCheckPos = 0;
    int pageMargin = 0;
    int spellMarksShown = 0;
    int spellCheckRunning = 0;
    int spellCheckEnd = -1; // where the step-by-step check stops: the end of its selection, -1 the whole text
    int pageViewLaidOut = 0;
    int clickCaretX = 0;
    int clickCaretY = 0;
    QRect formatRect;
    std::string filePath;     // the file "Enregistrer" writes to (1252)
    std::string documentName; // the document window's name; "xxxx" for none
    std::string fileTitle;    // file name of the last save-as

    // ---- files ----
    // Loads an RTF file into the control. Retries for a while only when the file exists but cannot be read
    // yet; a missing file or one that is not RTF leaves the text unchanged. True when the text was loaded.
    bool LoadRtfFile(const std::string& path);
    // Writes the text as RTF to path (".rtf" appended by RtfSaveName); false when the file cannot be written.
    bool SaveRtfFile(const std::string& path);
    // Writes the text as plain 1252 text; false when the file cannot be written.
    bool SaveTextFile(const std::string& path);
    void OnFileSave();
    // Save as RTF; false when cancelled or not written.
    bool OnFileSaveAsRtf();
    void OnFileSaveAsText();
    void OnNewText();
    void OnHideDocument();

    // ---- projects ----
    void OnSaveProject();
    void OnOpenProject();
    // The two halves of the project commands, for a chosen path.
    bool SaveProject(const std::string& path);
    bool OpenProject(const std::string& path);

    // ---- character formatting ----
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void OnStrikeOut();
    void OnSuperscript();
    void OnSubscript();
    void OnCapitals();
    void OnCapitalsOff();
    void OnFontLarger();
    void OnFontSmaller();
    void OnClearFormatting();
    void OnFontSize();
    void OnFontName();
    void OnTextColour();
    void OnTextColour2();
    void OnHighlightColour();
    void ApplyFontSizeFromCombo();
    void ApplyFontSize(const std::string& sizeText);
    void ApplyDefaultFontSize();
    void ApplyFontNameFromCombo();
    void ApplyFontName(const std::string& name);
    void ApplyDefaultFontName(const std::string& name);
    void ApplyDefaultTextColour();
    void ApplyHighlightColourFromButton();
    void SetHighlightColour(platform::ColorRef colour);
    void SetFontName(const std::string& name);
    void SetFontSizePoints(int points);
    void SetFontSizeAndColour(const std::string& name, int points, platform::ColorRef colour);
    void MarkMisspelled(int start, int end, bool mark, bool freezeRedraw);
    void SetColouredUnderline(int type, bool clear);
    void ApplyCharSpacingPreset(int preset);
    void OnCharSpacing();
    void ApplyCharSpacingFromCombo();
    void SyncCharSpacingCombo();
    void UpdateFormatControls();
    // The ribbon's format controls (font, size, colours, spacings, word spacing) brought to the text at the
    // caret, without taking the focus: runs after each caret move, undo or activation of the view.
    void SyncFormatControls();
    // Runs SyncFormatControls once the current event is over, coalescing the caret moves of one event.
    void ScheduleFormatSync();
    // Selects the run of word characters around the caret.
    void SelectWordAtCaret();

    // ---- paragraph formatting ----
    void OnAlignLeft();
    void OnAlignCentre();
    void OnAlignRight();
    void OnJustify();
    void LeftAlignToggle();
    void OnIndentUp();
    void OnIndentDown();
    void OnBullets();
    void SetNumbering(int type);
    void OnLineSpacing();
    void SetLineSpacing(int type);
    void ApplyLineSpacingToAll();
    void SyncLineSpacingCombo();

    // ---- page view and page colour ----
    void ApplyPageView();
    void ApplyPageColourFromButton();
    void SetPageColour(platform::ColorRef colour);

    // ---- masks, reading highlight and margin markers ----
    void ApplyLineMask();
    void ApplyWordMask();
    void ClearCaretLineHighlight();
    void ClearCaretWordHighlight();
    void SetCaretLineBackColour(platform::ColorRef colour);
    void DrawMarginMarkers();
    // Takes masks and reading highlights off (the frame's mask reset).
    void RemoveMasks(bool repaint);

    // ---- printing ----
    // Prints on a printer or PDF writer: the page prints white, then gets its colour back.
    void PrintTo(QPrinter& printer);
    void OnPrint();
    void OnPrintPreview();
    void PrintText();

    // ---- outside tools ----
    // Starts the OCR program on an image; its text comes back through the clipboard (frame timer 346).
    bool OcrImageFile(const std::string& folder, const std::string& file);
    // Shows an image full screen in our own viewer.
    bool ShowImageFullScreen(const std::string& folder, const std::string& file);
    // The PDF viewer's OCR: the viewer does not exist on Linux; returns 0.
    int OcrWithPdfViewer(const std::string& folder, const std::string& file);
    // Converts a foreign document to RTF with LibreOffice's converter and loads it; false (with the message
    // "Tellaro ne peut pas ouvrir ce fichier") when it cannot.
    bool ImportThroughWordPad(const std::string& path, const std::string& name, bool keepLinks, bool doNotAsk,
                              bool removeUnderline);

    // ---- standard editing commands ----
    // Cut, copy and paste go through the control and the clipboard. Paste takes RTF first, else the plain text
    // in the format at the caret; cut, paste, undo and redo change nothing while the text is read-only (a
    // treatment holds it) or the edit touches protected text.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditUndo();
    void OnEditRedo();
    void OnEditSelectAll();
    // The find-and-replace window, working on this view.
    void OnEditFindReplace();
    // True while the user may change the text: not read-only and no treatment running.
    bool CanEditText() const;

    // ---- small commands ----
    // The "Enregistrement" notice, created the first time, then shown in front; hidden once the WAV file is written.
    void ShowRecordingWindow();
    static void HideRecordingWindow();
    void ReplaceTextFromClipboard();
    void OnLaunchWord();

    // ---- services of other subsystems on the view ----
    // The selected text, or the word around the caret (letters, stopping at an apostrophe).
    WordRange GetSelectionOrCaretWord();
    // The word containing pos, apostrophes counting as word characters.
    WordRange WordWithApostropheAt(int pos);
    WordRange WordWithApostropheAtPoint(const QPoint& point);
    // Line of the selection start; gives the view the focus.
    int GetCaretLine();
    // Whole-text colours of the adaptation engines.
    void SetTextColourRGB(int r, int g, int b);
    void SetTextBackColour(platform::ColorRef colour);
    void SetLineNumbering(bool on);
    // True when the character at pos is a word character (letters and digits of code page 1252).
    bool IsWordCharAt(int pos) const;
    // The spelling checks: the pass that marks every unknown word up to the end of the selection (the whole
    // text without one), and the step-by-step check that stops at each unknown word in turn; with ignorePending
    // the word it stopped at is ignored from then on.
    void CheckSpelling();
    // Takes every spelling mark off the text a few paragraphs at a time, the window repainted between them (the
    // pupil's input waits for the end), keeping the first visible line and the selection. False when the text was
    // closed meanwhile.
    bool RemoveSpellingMarks();
    void FindFirstMisspelling();
    void FindNextMisspelling(int ignorePending);
    // View command 31100: every run of blanks of the selection (the whole text without one) made as many blanks
    // long as the item of the ribbon's word-spacing combo says, 1 to 4.
    void OnWordSpacingCombo();
    // The text layout window's combos applied: 1325 the line spacing of the selection (or the whole text), 1322
    // the word spacing of the whole text, 2102 the letter spacing of the selection (or the whole text).
    void ApplyLineSpacingFromCombo();
    void ApplyWordSpacingFromCombo();
    void ApplyLetterSpacingFromCombo();
    // Command 22827: the text layout window shown, its letter-spacing list on "1" without applying it.
    void OnAdaptText();
    // Removes the link markup of the whole text ("$$" marks, web prefixes, word-processor link fields and every
    // span between angle brackets), keeping the selection and the scroll position.
    void RemoveLinkMarkup();

    // ---- word prediction ----
    // Commands 3001 to 3011: row n (0 to 10) of the suggestion window chosen while it shows.
    void OnChooseSuggestion(int n);
    // Command 3014: while suggestions show, the rest of the word after the caret is deleted and the lists emptied;
    // otherwise, with "Lire le mot saisi", the word before the caret is read.
    void ClearSuggestions();
    // The unknown word last typed on the on-screen keyboard offered in the add-word window (once in a row).
    void CheckTypedWord();
    // Speaks a text (1252) into a WAV file, PCM 16 bits, 2 channels at 16,000 Hz, and gives the voice back to the
    // sound card. Nothing is written without a voice or when the file cannot be created; false then.
    bool SpeakToWaveFile(const std::string& path, const std::string& text);

    // ---- reading aloud ----
    // Reads [start, end) aloud: -3 the selection (from the caret to the end without one), -4 the whole text.
    void ReadRange(int start, int end);
    // Cuts the prepared text that starts at editor offset start into segments and starts speaking them (or
    // writes them into the WAV file of a recording). offsetMode 0 gives every character the start offset.
    void BuildSpeechUnits(const std::string& text, int start, int offsetMode);
    void OnStartReading();
    void OnStartSyllableReading();
    void StartReadingCommand(bool bySyllables);
    void RepeatLastReading();
    void OnGoToTextStart();
    void OnRecordTextToWaveCommand();
    void RecordTextToWave();
    void ReadNextWord();
    void ReadNextWordBySyllables();
    void ReadNextWordSpelled();
    // The same spelled reading for the editor's context menu: at its end the caret goes to g_readingEndOffset.
    void ReadNextWordSpelledAlt();
    void ReadWordAtCaret();
    void ReadSentenceAtCaret();
    void OnSpeakNextWordCommand();
    // Speaks word number n of the text (0 the first); returns n + 1.
    int SpeakWordByIndex(int n);
    // The click-to-read modes (commands 22838, 22844, 22845, 22846): each turns its mode on or off and the
    // three others off.
    void OnClickReadWord();
    void OnHoverRead();
    void OnClickReadLine();
    void OnClickReadSentence();
    // The reading tags (menu 202): a tag in place of the selection (at the caret without one); every tag of the
    // text hidden again or shown (158), shown (159), deleted (160). Only the exact tag forms count, so that
    // "3 < 5 et 7 > 2" is left alone.
    void InsertReadingTag(const char* tag);
    void HideReadingTags();
    void ShowReadingTags();
    void DeleteReadingTags();
    // Removes every reading tag with the blank before it, keeping the first visible line; the caret goes to the
    // selection start. For text pasted from another application before it is read.
    void StripReadingTags();
    // ---- typing (speech/view_typing.cpp) ----
    // True for a key that types a character (or erases one with Backspace), not a shortcut.
    static bool IsTypedCharacterKey(const QKeyEvent& event);
    // A typed character: its echo, the word and sentence echoes, the spelling mark and the profile on the word.
    void OnChar(QKeyEvent* event);
    // The word just typed (two word characters at least), spoken at once: the echo after a blank.
    void SpeakWordBeforeCaret();
    // Reads the word that ends at the caret with the character after it; the caret goes one character on.
    void ReadWordBeforeCaret();
    // The word around the caret (hyphens and numbers included); the end is the caret when a blank follows it.
    void GetWordBoundsAtCaret(int& start, int& end);
    // With the spelling check on, the word at the caret gets the wavy mark when unknown, loses it when known.
    void CheckSpellingAtCaret();
    void TakeSpellingMarkOffTypedSign();
    // The word [start, end) around pos (or ending just before it), by the word and symbol characters; false
    // when there is none.
    bool ReadableWordAround(int pos, int& start, int& end) const;
    // The syllable cut of the word at or after pos, as the syllable treatment returns it (the separator at each
    // cut, from the last letter to the first). mark = 1 writes the cut into the text; 0 leaves it unchanged.
    std::string CutWordSyllablesAt(int pos, int mark, int showProgress);
    // The label over the text that shows the clicked word cut into syllables (control 4002); created hidden.
    QLabel* ViewTip();

    // ---- view commands of the reading tools ----
    // 22809: the document's window minimised.
    void OnMinimizeEditor();
    // 22774: the font dialog, applied to the selection (at the caret without one); it opens with the last choice.
    void OnChooseFont();
    // 22847, 22848: one zoom step up or down, with the margins of the step.
    void OnEnlargeText();
    void OnReduceText();
    // 13239, 22831: the syllable treatment of the view.
    void OnCutSyllables();
    // The reading bar's zoom buttons: a Ctrl + wheel and a Ctrl + keypad plus (or minus) for the application in
    // front.
    void ZoomForegroundWindow(bool enlarge);
    // The prediction settings' "Police" buttons: the font of the completions shown in the text (1158) and the
    // font of the suggestion lists (2062).
    void ChooseDictionaryEditFont();
    void ChooseDictionaryListFont();

    // The follower's marks over the text (empty: none).
    void SetFollowMarks(std::vector<FollowMark> marks);
    const std::vector<FollowMark>& FollowMarks() const { return m_followMarks; }

    // How the print command asks for the printer: true prints. Tests set one that picks a PDF file.
    static void SetPrintDialogHook(std::function<bool(QPrinter&)> hook);

    // What the overlay paints: for tests and screenshots.
    bool MaskShown() const { return maskActive != 0 && m_maskOverlay; }
    bool MarginMarkersShown() const { return m_marginMarkers; }
    QRect MaskClearRect() const;

protected:
    // Files dropped on the text are opened by the frame, as on the frame itself; other drops edit the text.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Ctrl + wheel: the zoom steps.
    void wheelEvent(QWheelEvent* event) override;
    // The word tools and, for an unknown word, its spelling suggestions.
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_formatSyncPending = false;
    CMainFrame* MainFrame() const;
    void BindCommands();
    void BindEditCommands();
    // The word frames of the character commands: A keeps the first visible line too.
    void WordFrameA(const std::function<void()>& operation, bool restoreScroll = true);
    void WordFrameB(const std::function<void()>& operation);
    void ToggleEffect(std::uint32_t mask, std::uint32_t effect);
    void ToggleCharEffect(std::uint32_t mask, std::uint32_t effect);
    void RestoreFirstLine(int firstLine);
    void SetAlignment(int alignment);
    void ApplyLineSpacingItem(int item);
    void ApplyCharFormatAroundCaret(const platform::CharFormat& format);
    QRect CaretLineRect() const;
    QRegion RangeRegion(int start, int end) const;

    void ToggleClickReadMode(int& mode);
    // Click-to-read at a viewport point: the word (press), the line or the sentence (release); the hover mode
    // on a mouse move.
    void ClickReadAtPress(const QPoint& point);
    void ClickReadAtRelease();
    void HoverReadAt(const QPoint& point);
    // What a left click does after the caret moved: the recorder stops (when it was playing before the click),
    // the spelling marks follow the frame's button, the syllable label, the word read, the manual cut.
    void ClickToolsAtPress(const QPoint& point, bool recorderWasPlaying);
    // The label mode of the syllable tool bar: the word clicked shown cut into syllables over it; hidden outside
    // that mode or off the word.
    void ShowSyllableLabelAt(int pos, const QPoint& point);
    // The zoom step's factor and margins applied to the control.
    void ApplyZoomStep();
    QLabel* m_viewTip = nullptr;
    bool m_zoomStepApplied = false;
    QPoint m_lastMousePoint;
    QRect m_hoverWordBox; // the box of the word last read by hovering (document coordinates)

    std::vector<FollowMark> m_followMarks;
    void PaintFollowMarks(QPainter& painter, const QPoint& scroll);
    bool m_maskOverlay = false; // the mask veil is drawn
    QRegion m_readingHighlight; // the reading highlight of a line or word (document coordinates)
    platform::ColorRef m_readingColour = 0;
    bool m_readingHighlightOn = false;
    bool m_marginMarkers = false;
    QWidget* m_markerOverlay = nullptr;
    void ShowMarginOverlay(bool show);
};
