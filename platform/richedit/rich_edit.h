// RichEdit: the suite's rich-text editor control on QTextEdit, with the operations the editor view uses.
#pragma once

#include "platform/richedit/formats.h"
#include "platform/richedit/rich_document.h"

#include <QPoint>
#include <QRect>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPagedPaintDevice;

namespace platform {

/// A range of positions [min, max), as the control's selection.
struct CharRange {
    int min = 0;
    int max = 0;
    bool operator==(const CharRange&) const = default;
};

/// Flags of RichEdit::GetSelectionType.
inline constexpr int kSelEmpty = 0x0;
inline constexpr int kSelText = 0x1;
inline constexpr int kSelObject = 0x2;
inline constexpr int kSelMultiChar = 0x4;
inline constexpr int kSelMultiObject = 0x8;

/// A mouse event over a link, given to the link handler.
struct LinkNotification {
    enum class Kind { MouseMove, LeftButtonDown, LeftButtonUp, RightButtonDown, RightButtonUp, DoubleClick };
    Kind kind = Kind::MouseMove;
    CharRange range;        ///< the whole link: the run of link characters around the mouse
    std::string text;       ///< its text in 1252 (hidden characters included)
    std::string target;     ///< the address of a link read from a HYPERLINK field, else empty
    bool automatic = false; ///< an address found by automatic URL detection
    QPoint point;           ///< mouse position in viewport pixels
};

/// The editor control. Positions are those of RichDocument: one per 1252 character (a character outside the
/// BMP is one), one "\r" per paragraph end; hidden characters keep their positions and show nothing;
/// protected characters refuse the user's edits and ReplaceSel. Colours are ColorRef (0x00BBGGRR), sizes and
/// spacings twips. Lines are display lines of the current layout.
///
/// The view (the editor of a document) derives from it or holds it; the keyboard and mouse handlers of
/// QTextEdit stay available for it to override. The Qt document of the control is the one it was created
/// with: do not replace it with setDocument (Document() works on it). Text and formats go through these
/// operations (or Document()), never through QTextCursor edits of Qt positions, which count a character
/// outside the BMP twice.
class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);
    ~RichEdit() override;

    /// The document with its position-based operations (formats, find, RTF), for work that needs no view.
    RichDocument& Document() { return *m_rich; }
    const RichDocument& Document() const { return *m_rich; }

    // ---- text ----

    /// Number of positions of the text (characters and paragraph ends, not the last paragraph's end).
    int GetTextLength() const;
    /// The whole text in 1252 with "\r" per paragraph end (see RichDocument::Text).
    std::string GetText() const;
    /// The text of [start, end); end -1 means the end of the text.
    std::string GetTextRange(int start, int end) const;
    /// Replaces everything by plain 1252 text; empties the undo history; clears the modify flag.
    void SetText(std::string_view text1252);

    // ---- selection ----

    /// The selection [min, max); min == max is the caret.
    CharRange GetSel() const;
    void GetSel(int& start, int& end) const;
    /// Selects [start, end): (0, -1) selects everything; a start of -1 removes the selection (caret at its
    /// end). The caret goes to end, which may be before start. Scrolls the caret into view unless redraw is
    /// off.
    void SetSel(int start, int end);
    void SetSel(const CharRange& range) { SetSel(range.min, range.max); }
    /// The selected text in 1252.
    std::string GetSelText() const;
    /// Replaces the selection by 1252 text and puts the caret after it. The new text takes the format of the
    /// first replaced character, or the insertion format when nothing is selected. Returns false, changing
    /// nothing, when the selection touches protected text. Without canUndo the change is not undoable
    /// (and the undo history is emptied).
    bool ReplaceSel(std::string_view text1252, bool canUndo = true);
    /// Hides or shows the selection highlight (the selection itself stays).
    void HideSelection(bool hide);
    /// kSelEmpty, or kSelText / kSelObject with kSelMultiChar / kSelMultiObject for more than one.
    int GetSelectionType() const;

    // ---- character formats ----

    /// The format of the selection: mask names what is uniform. With no selection, the insertion format.
    CharFormat GetSelectionCharFormat() const;
    /// Gives the selection the attributes of the mask; with no selection, sets the insertion format for
    /// what is typed next. Undoable. Returns false when nothing could be set.
    bool SetSelectionCharFormat(const CharFormat& format);
    /// The default format (what new text and an emptied text start with).
    CharFormat GetDefaultCharFormat() const;
    /// Changes the default format; the current text keeps its formats.
    void SetDefaultCharFormat(const CharFormat& format);
    /// The format of the character at pos (mask kCfmAll).
    CharFormat GetCharFormatAt(int pos) const;
    /// The format of [start, end), mask naming what is uniform.
    CharFormat GetCharFormatRange(int start, int end) const;
    /// The bulk path: gives [start, end) the attributes of the mask without touching the selection or
    /// scrolling. Inside a BulkFormatScope (or with redraw off) nothing is laid out until the scope ends.
    void SetCharFormatRange(int start, int end, const CharFormat& format);

    /// Formatting of many ranges at once: while the scope lives, changes are neither laid out nor repainted
    /// and they form one undo step; the layout is done once when the last scope ends. Queries of lines and
    /// pixels inside the scope lay out what is needed first.
    class BulkFormatScope {
    public:
        explicit BulkFormatScope(RichEdit& edit);
        ~BulkFormatScope();
        BulkFormatScope(const BulkFormatScope&) = delete;
        BulkFormatScope& operator=(const BulkFormatScope&) = delete;

    private:
        RichEdit& m_edit;
    };

    // ---- paragraph formats ----

    /// The paragraph format of the selection's paragraphs; mask names what is uniform.
    ParaFormat GetParaFormat() const;
    /// Gives the selection's paragraphs the attributes of the mask.
    bool SetParaFormat(const ParaFormat& format);
    ParaFormat GetParaFormatRange(int start, int end) const;
    void SetParaFormatRange(int start, int end, const ParaFormat& format);

    // ---- display lines ----

    /// Number of display lines (at least 1).
    int GetLineCount() const;
    /// The display line holding pos; -1 means the selection start.
    int LineFromChar(int pos) const;
    /// Position of the first character of a display line (-1: the caret's line); -1 past the last line.
    int LineIndex(int line) const;
    /// Number of characters of the display line holding pos (-1: the caret's line), without its paragraph end.
    int LineLength(int pos) const;
    /// The text of a display line in 1252 (with its "\r" when the line ends a paragraph).
    std::string GetLine(int line) const;
    /// The first display line that is visible (at least partly) at the top.
    int GetFirstVisibleLine() const;
    /// Scrolls by a number of display lines (negative: up) and horizontal characters.
    void LineScroll(int lines, int chars = 0);
    /// Scrolls so that the caret is visible.
    void ScrollCaret();

    // ---- points ----

    /// The position nearest to a point in viewport pixels.
    int CharFromPos(const QPoint& point) const;
    /// The top-left corner of the character at pos, in viewport pixels.
    QPoint PosFromChar(int pos) const;

    // ---- find ----

    /// Finds text in [start, end) (flags kFindDown, kFindWholeWord, kFindMatchCase; without kFindDown the
    /// search runs from start backwards to end). Returns the position of the match or -1; found gets its
    /// range when given.
    int FindText(std::string_view text1252, int start, int end, int flags, CharRange* found = nullptr) const;

    // ---- display ----

    /// Redraw off: nothing is repainted and formatting is not laid out until redraw is on again (like a
    /// BulkFormatScope). Redraw on repaints.
    void SetRedraw(bool on);
    bool IsRedrawOn() const { return m_redraw; }
    /// Zoom ratio numerator / denominator (between 1/64 and 64); 0, 0 means no zoom. Returns false, keeping
    /// the zoom, when the ratio is out of range (0/100 included). Text and pictures are zoomed; paragraph
    /// indents and spacing keep their size on the screen.
    bool SetZoom(int numerator, int denominator);
    void GetZoom(int& numerator, int& denominator) const;
    /// Where lines wrap: lineWidthTwips > 1 wraps at that width (the page's width, as for a printer), 0 at
    /// the window's width, 1 never.
    void SetTargetDevice(int lineWidthTwips);
    int TargetLineWidth() const { return m_lineWidth; }
    /// The formatting rectangle: where text is laid out, in pixels of the control's client area.
    QRect GetRect() const;
    void SetRect(const QRect& rect);
    /// Background colour of the page; useSystem picks the system's window colour. Returns the former colour.
    ColorRef SetBackgroundColor(bool useSystem, ColorRef color);
    ColorRef GetBackgroundColor() const { return m_background; }

    // ---- links ----

    /// Automatic URL detection: addresses typed in the text (http://, https://, ftp://, mailto:, www., file:)
    /// show as links and give link notifications.
    void SetAutoUrlDetect(bool on);
    bool GetAutoUrlDetect() const { return m_autoUrl; }
    /// The handler of mouse events over links (explicit link effect or detected addresses). It returns true
    /// when it handled the event, which is then not given to the editor.
    void SetLinkHandler(std::function<bool(const LinkNotification&)> handler) { m_linkHandler = std::move(handler); }

    // ---- view marks ----

    /// Marks [start, end) with an underline drawn over the text (a spelling check's wave underline), type and
    /// colour as CharFormat::underlineType gives them; type kCfuNone takes every mark off the range. A mark
    /// belongs to the view, not to the document: it changes neither the text, its formats, the undo history
    /// nor the selection, and it is never saved. It follows the edits: text typed inside a mark is marked,
    /// text typed at either end of it is not, and deleted text takes its mark with it.
    void SetViewMark(int start, int end, std::uint8_t underlineType);
    /// The underline type of the mark over the character at pos (kCfuNone when it has none).
    std::uint8_t ViewMarkAt(int pos) const;
    /// The marked ranges, in text order.
    std::vector<CharRange> ViewMarks() const;
    /// Draws [start, end) on a background of `colour` (the word being read aloud), or nothing for an empty
    /// range. Like a mark it belongs to the view: the text's own formats, the undo history and a saved file
    /// never see it, and the text's own highlight colours are there again once it moves on.
    void SetReadingHighlight(int start, int end, ColorRef colour);
    void ClearReadingHighlight() { SetReadingHighlight(0, 0, 0); }
    /// The range drawn so, empty when none.
    CharRange ReadingHighlight() const;

    // ---- state ----

    bool GetModify() const;
    void SetModify(bool modified);
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    /// The user's undo and redo: the change is undone (or done again) and the caret put at its end, never past the
    /// end of the text (the document's own answer can lie beyond the text after a step that changed its length).
    void UndoMovingCaret();
    void RedoMovingCaret();
    /// Forgets the undo history (not while redraw is off or a BulkFormatScope is open: those changes are
    /// one undo step being built).
    void EmptyUndoBuffer();
    /// Whether the clipboard holds something the control can paste.
    bool CanPaste() const;
    /// Pastes the clipboard (RTF first, else plain text, else a picture) over the selection; refused over
    /// protected text.
    void Paste();
    /// Pastes the clipboard's plain text only.
    void PastePlainText();
    void Copy();
    void Cut();
    /// Read-only refuses every edit of the user (programmatic changes still work).
    void SetReadOnly(bool on) { setReadOnly(on); }

    // ---- files ----

    /// The whole text (or the selection) as RTF.
    std::string StreamOutRtf(bool selectionOnly = false) const;
    /// Replaces the whole text (or the selection) by RTF; the caret goes to 0 after a whole load. Loading
    /// the whole text clears the undo history and the modify flag. Input that is not RTF changes nothing.
    RtfReadReport StreamInRtf(std::string_view rtf, bool selectionOnly = false);
    /// The whole text replaced as StreamInRtf does, read and shown a part at a time with betweenParts run between
    /// the parts (RichDocument::LoadRtfInParts). When betweenParts closes the control, it returns at once.
    RtfReadReport StreamInRtfInParts(std::string_view rtf, const std::function<void()>& betweenParts);
    /// The text as plain 1252 with "\r\n" line ends.
    std::string StreamOutText(bool selectionOnly = false) const;
    /// Replaces the whole text (or the selection) by plain 1252 text.
    void StreamInText(std::string_view text1252, bool selectionOnly = false);
    /// The whole text as Unicode, paragraph ends as "\r" and line breaks as "\v", for text files written in
    /// UTF-8; every character is kept, also those code page 1252 has not.
    QString StreamOutUnicodeText() const;
    /// Replaces the whole text by Unicode text, as a whole StreamInText does.
    void StreamInUnicodeText(const QString& text);

    // ---- printing ----

    /// Prints the text on a printer or PDF writer with the given page margins (twips), on a white page.
    void Print(QPagedPaintDevice* device, int marginTwips = 720) const;

signals:
    /// The selection or the caret moved (the control's selection-change notification).
    void SelectionChanged(platform::CharRange range);
    /// The user's edit was refused because it touched protected text.
    void ProtectedEditRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void dropEvent(QDropEvent* event) override;

private:
    void StepHistoryMovingCaret(bool redo);
    friend class BulkFormatScope;
    void BeginBulk();
    void EndBulk();
    void EnsureLayout() const;
    void ApplyWrap();
    void UpdateLinks();
    void NoteLinkChange(int position, int removed, int added);
    void ScheduleLinkUpdate();
    void ShowExtraSelections();
    bool LinkAt(const QPoint& point, LinkNotification& out) const;
    bool DispatchLink(QMouseEvent* event, LinkNotification::Kind kind);
    bool EditAllowed(int start, int end);
    void InvalidateLines() { m_linesValid = false; }
    void BuildLines() const;
    int LineTop(int line) const;
    CharRange QtSelection() const;
    void Detach();
    void ShowLogicalSelection();
    void SyncBeforeUserInput();
    void SyncAfterUserInput();
    void SetQtSelection(int start, int end, bool scroll);

    RichDocument* m_rich = nullptr;
    bool m_redraw = true;
    bool m_redrawDeferring = false;
    int m_bulkDepth = 0;
    int m_zoomNum = 0, m_zoomDen = 0;
    int m_lineWidth = 0;
    QRect m_formatRect;
    bool m_hasFormatRect = false;
    ColorRef m_background = 0xFFFFFF;
    bool m_autoUrl = false;
    bool m_linkUpdatePending = false;
    bool m_hideSelection = false;
    std::function<bool(const LinkNotification&)> m_linkHandler;
    struct UrlRange {
        int qtStart, qtEnd;
    };
    std::vector<UrlRange> m_urls;
    QList<QTextEdit::ExtraSelection> m_linkSelections;
    // The stretch of the text (Qt positions) edited since the addresses were last looked for; -1 when none.
    int m_linkDirtyFrom = -1, m_linkDirtyTo = -1;
    // The view marks, each between two cursors of Qt's that follow the edits: text inserted at the start moves
    // the start, text inserted at the end leaves the end; a mark whose start passed its end was replaced.
    struct ViewMark {
        QTextCursor start, end;
        std::uint8_t underlineType;
        bool Live() const { return start.position() < end.position(); }
    };
    ViewMark MakeViewMark(int qtStart, int qtEnd, std::uint8_t underlineType) const;
    void RequestViewMarkRefresh();
    void RefreshViewMarks();
    std::vector<ViewMark> m_viewMarks;
    std::vector<ViewMark> m_retiredViewMarks; // replaced marks, dropped once Qt's edit is over
    bool m_viewMarkRefreshPending = false;
    QTextCursor m_readingHighlight; // a selection of Qt's, so it follows the edits; none when it has no selection
    ColorRef m_readingHighlightColour = 0;
    mutable std::vector<int> m_blockFirstLine; // display line of each paragraph's first line
    mutable int m_lineCount = 1;
    mutable bool m_linesValid = false;
    // CanPaste's answer for the clipboard's content of that generation (asking the clipboard's owner is a round
    // trip to the display, and the commands' update asks at every activity).
    mutable int m_canPasteGeneration = -1;
    mutable bool m_canPaste = false;
    QTextCursor m_detached; // the selection while redraw is off or the selection is hidden
    bool m_detachedActive = false;
    class ZoomDevice;
    ZoomDevice* m_zoomDevice = nullptr;
};

} // namespace platform
