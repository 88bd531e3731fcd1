// RichEdit: selection, formats, lines, links, zoom, clipboard and printing of the editor control.
#include "platform/richedit/rich_edit.h"

#include "platform/richedit/qt_formats.h"
#include "platform/richedit/text_direction.h"
#include "platform/system/cp1252.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>

namespace platform {

using namespace richedit_detail;

/// A paint device that only tells its resolution: the layout measures fonts, margins and pictures for it,
/// so the screen's resolution times the zoom lays the text out zoomed while it is painted on the screen.
class RichEdit::ZoomDevice : public QPaintDevice {
public:
    double dpi = 96.0; // the screen's resolution times the zoom
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    // The four resolution metrics share one value, dpi rounded to the nearest whole number and at
    // least 1: a 96 dpi screen zoomed to 150 % gives 144. The size is a fixed large square, since
    // nothing is painted here.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return std::max(1, static_cast<int>(dpi + 0.5));
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            // The width of 100000 dots in millimetres at 96 dots per inch, in whole numbers: 25.4
            // / 96 is 254 / 960, which gives 26458. The product before the division, 25400000,
            // fits an int.
            return 100000 * 254 / 960;
        case PdmNumColors:
            return 0x7FFFFFFF;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by the same scale to get the ratio, so handing the scale back
            // means a ratio of exactly 1.
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }
};

namespace {

// Compiled once, at the first call, and shared from then on. The characters that stop a match here
// must go with those of EndsAddresses below: UpdateLinks cuts the text at those characters and
// counts on no address crossing them.
const QRegularExpression& UrlPattern() {
    static const QRegularExpression re(
        QStringLiteral("(?:(?:https?|ftp|file)://|mailto:|www\\.)[^\\s<>\"\\x{2028}\\x{2029}]+"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setTabChangesFocus(false);
    // A vertical scroll bar that comes and goes changes the width of the lines, and so lays the whole text
    // out again each time (a long document loaded, or the first page filled while typing): it stays.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The RichDocument works on the widget's own QTextDocument and does not own it; as a child of
    // the editor it is deleted with it.
    m_rich = new RichDocument(document(), this);
    richedit_detail::KeepLeftToRightWhileNoRightToLeft(document());
    // Even the empty text is set through the RichDocument, so the editor starts in the layer's
    // default format, with no undo history and the modify flag clear.
    m_rich->SetText({});
    setCurrentCharFormat(CharFormatToQt(m_rich->DefaultCharFormat()));
    m_zoomDevice = new ZoomDevice;
    // This runs while Qt is still inside the edit, so the stretch is only noted here; searching
    // links and redrawing marks wait for the event loop. NoteLinkChange needs each single change,
    // in order, to carry its stretch along with the text.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        InvalidateLines();
        NoteLinkChange(position, removed, added);
        ScheduleLinkUpdate();
        if (!m_viewMarks.empty()) RequestViewMarkRefresh();
    });
    // A new width or font can wrap the text differently without any change of its contents, and
    // the table of first lines would then be out of date.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF&) { InvalidateLines(); });
    // While the selection is hidden the widget's cursor holds just the caret and its moves are not
    // reported as changes of the selection. The same holds for the next connection.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this]() {
        if (!m_hideSelection) emit SelectionChanged(GetSel());
    });
    connect(this, &QTextEdit::selectionChanged, this, [this]() {
        if (!m_hideSelection) emit SelectionChanged(GetSel());
    });
    SetBackgroundColor(false, Rgb(255, 255, 255));
}

// The layout keeps a plain pointer to the zoom device, and the document outlives this body, being
// the base class's. The device is therefore taken off the layout before it is deleted.
RichEdit::~RichEdit() {
    document()->documentLayout()->setPaintDevice(nullptr);
    delete m_zoomDevice;
}

// ---- positions ----

int RichEdit::GetTextLength() const {
    return m_rich->Length();
}

std::string RichEdit::GetText() const {
    return m_rich->Text();
}

std::string RichEdit::GetTextRange(int start, int end) const {
    return m_rich->TextRange(start, end);
}

// The order matters: moving a cursor drops the format set for the next typed character, so the
// default format is given after SetSel. Without it, typing could go on in a format of the former
// text.
void RichEdit::SetText(std::string_view text1252) {
    m_rich->SetText(text1252);
    SetSel(0, 0);
    setCurrentCharFormat(CharFormatToQt(m_rich->DefaultCharFormat()));
}

// ---- selection ----
//
// While redraw is off or the selection is hidden, the selection lives in a cursor of our own (which follows
// edits like any cursor of the document) and the widget is not told: moving the widget's cursor costs a
// layout query and signals, which a treatment selecting word after word must not pay. The widget shows the
// selection again when redraw is on and the selection is shown.

CharRange RichEdit::QtSelection() const {
    // Both ends are turned from Qt's positions into the document's, where a character outside the
    // BMP counts once. The smaller comes first, so the side the caret is on is lost here.
    const QTextCursor c = textCursor();
    return {m_rich->FromQt(c.selectionStart()), m_rich->FromQt(c.selectionEnd())};
}

// start becomes the anchor and end the caret, so start may be greater than end for a selection
// made backwards.
void RichEdit::SetQtSelection(int start, int end, bool scroll) {
    QTextCursor c(document());
    c.setPosition(m_rich->ToQt(start));
    c.setPosition(m_rich->ToQt(end), QTextCursor::KeepAnchor);
    if (scroll) {
        setTextCursor(c);
        return;
    }
    // setTextCursor scrolls the caret into view by itself. The bars are read before it and put
    // back after it, so a selection shown without scroll leaves the view where it was.
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    setTextCursor(c);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

void RichEdit::Detach() {
    // A second call must not copy the widget's cursor again: it may hold only the caret by then,
    // and the logical selection would be lost.
    if (m_detachedActive) return;
    m_detached = QTextCursor(document());
    const QTextCursor w = textCursor();
    // Anchor and position are copied one by one, instead of start and end, so that the caret stays
    // on its side of the selection.
    m_detached.setPosition(w.anchor());
    m_detached.setPosition(w.position(), QTextCursor::KeepAnchor);
    m_detachedActive = true;
}

// Brings the widget in line with our own cursor after a change of m_redraw or m_hideSelection;
// both flags must be set before the call. With redraw off it does nothing, and SetRedraw calls it
// again later. With the selection hidden our cursor stays the one in charge.
void RichEdit::ShowLogicalSelection() {
    if (!m_detachedActive || !m_redraw) return;
    const int anchor = m_rich->FromQt(m_detached.anchor());
    const int caret = m_rich->FromQt(m_detached.position());
    if (m_hideSelection) {
        SetQtSelection(caret, caret, false); // only the caret shows
        return;
    }
    m_detachedActive = false;
    SetQtSelection(anchor, caret, false);
}

// Puts the logical selection into the widget before Qt handles a key or a mouse press.
// m_detachedActive stays set, so that SyncAfterUserInput knows it has to copy the result back.
void RichEdit::SyncBeforeUserInput() {
    if (!m_detachedActive) return;
    // The user acts on the real selection, hidden or not.
    const int anchor = m_rich->FromQt(m_detached.anchor());
    const int caret = m_rich->FromQt(m_detached.position());
    SetQtSelection(anchor, caret, false);
}

// The second half of the pair: takes over what the key or the mouse made of the widget's
// selection. Without it GetSel would go on giving the selection from before the input.
void RichEdit::SyncAfterUserInput() {
    if (!m_detachedActive) return;
    const QTextCursor w = textCursor();
    m_detached.setPosition(w.anchor());
    m_detached.setPosition(w.position(), QTextCursor::KeepAnchor);
    // The widget showed the whole selection for the time of the input; it is reduced to its caret
    // again.
    if (m_hideSelection && m_redraw) {
        const int caret = m_rich->FromQt(w.position());
        SetQtSelection(caret, caret, false);
    }
}

CharRange RichEdit::GetSel() const {
    // Our own cursor wins whenever it is active, since the widget may then show just a caret or an
    // older selection.
    if (m_detachedActive)
        return {m_rich->FromQt(m_detached.selectionStart()), m_rich->FromQt(m_detached.selectionEnd())};
    return QtSelection();
}

void RichEdit::GetSel(int& start, int& end) const {
    const CharRange r = GetSel();
    start = r.min;
    end = r.max;
}

// Takes the usual special values. In a text of 10 positions, (0, -1) and (3, -1) select up to 10,
// and a negative start with 2 to 6 selected leaves the caret at 6. An end past the text is cut to
// its length. start may lie after end: the caret then stands before the anchor.
void RichEdit::SetSel(int start, int end) {
    const int len = GetTextLength();
    if (start == 0 && end == -1) {
        end = len;
    } else if (start < 0) {
        // Deselect: the caret stays at the end of the former selection.
        const CharRange r = GetSel();
        start = end = r.max;
    }
    if (end < 0 || end > len) end = len;
    start = std::clamp(start, 0, len);
    // The selection goes to our own cursor here; the widget gets the caret alone if redraw is on,
    // and nothing if it is off.
    if (!m_redraw || m_hideSelection) {
        Detach();
        m_detached.setPosition(m_rich->ToQt(start));
        m_detached.setPosition(m_rich->ToQt(end), QTextCursor::KeepAnchor);
        if (m_redraw) SetQtSelection(end, end, true);
        return;
    }
    // Redraw is on and the selection shown, so the widget's cursor becomes the one in charge
    // again.
    m_detachedActive = false;
    SetQtSelection(start, end, true);
}

std::string RichEdit::GetSelText() const {
    const CharRange r = GetSel();
    return m_rich->TextRange(r.min, r.max);
}

bool RichEdit::ReplaceSel(std::string_view text1252, bool canUndo) {
    const CharRange r = GetSel();
    const int before = GetTextLength();
    // A refusal because of protected text leaves both the text and the selection as they were. No
    // signal is sent from here, unlike EditAllowed.
    if (!m_rich->ReplaceRange(r.min, r.max, text1252, canUndo, true)) return false;
    // The inserted length is taken from the growth of the text, not from the size of text1252,
    // because "\r\n" is two bytes but one position. Replacing 5 to 8 by "ab\r\n" leaves the length
    // the same, so the caret goes to 5 + 0 + 3 = 8.
    const int caret = r.min + (GetTextLength() - before) + (r.max - r.min);
    SetSel(caret, caret);
    return true;
}

void RichEdit::HideSelection(bool hide) {
    if (hide == m_hideSelection) return;
    if (hide) {
        // The selection is copied before the widget loses it: ShowLogicalSelection then reduces
        // the widget to the caret, and GetSel goes on giving the full range.
        Detach();
        m_hideSelection = true;
        ShowLogicalSelection();
    } else {
        m_hideSelection = false;
        ShowLogicalSelection();
    }
}

int RichEdit::GetSelectionType() const {
    const CharRange r = GetSel();
    if (r.max <= r.min) return kSelEmpty;
    const QString t = m_rich->TextRangeUnicode(r.min, r.max);
    int objects = 0;
    for (QChar c : t)
        objects += c == QChar::ObjectReplacementCharacter;
    // Counted from positions and not from the size of the string, where a character outside the
    // BMP takes two units. Paragraph ends count as characters. Two letters and a picture give 3 -
    // 1 = 2 characters and one object, so kSelText, kSelMultiChar and kSelObject are set.
    const int chars = (r.max - r.min) - objects;
    int type = 0;
    if (chars > 0) type |= kSelText;
    if (chars > 1) type |= kSelMultiChar;
    if (objects > 0) type |= kSelObject;
    if (objects > 1) type |= kSelMultiObject;
    return type;
}

// ---- character formats ----

CharFormat RichEdit::GetSelectionCharFormat() const {
    const CharRange r = GetSel();
    // For a range the mask names just the attributes that are the same all over it, while an empty
    // selection below gives every attribute.
    if (r.max > r.min) return m_rich->GetCharFormat(r.min, r.max);
    const QTextCharFormat f = m_detachedActive ? m_detached.charFormat() : textCursor().charFormat();
    // The cursor may carry a format chosen for the next typed character, which the text around it
    // does not show. A format without the kPropOurs mark was not made by this layer, so the
    // document's format at the caret is used in its place.
    CharFormat out = f.boolProperty(kPropOurs) ? CharFormatFromQt(f) : m_rich->GetCharFormat(r.min, r.min);
    out.mask = kCfmAll;
    return out;
}

bool RichEdit::SetSelectionCharFormat(const CharFormat& format) {
    const CharRange r = GetSel();
    if (r.max > r.min) {
        m_rich->SetCharFormat(r.min, r.max, format);
        return true;
    }
    // With nothing selected the text stays as it is. The change is laid over the format in force
    // at the caret, so attributes outside its mask are kept, and the result applies to what is
    // typed next.
    const QTextCharFormat next = CharFormatToQt(MergeCharFormat(GetSelectionCharFormat(), format));
    if (m_detachedActive) {
        m_detached.setCharFormat(next);
        // The widget's caret is moved first, because moving it after setCurrentCharFormat would
        // drop the format just set.
        SyncBeforeUserInput(); // typing goes on at the widget's caret
    }
    setCurrentCharFormat(next);
    return true;
}

CharFormat RichEdit::GetDefaultCharFormat() const {
    return m_rich->DefaultCharFormat();
}

void RichEdit::SetDefaultCharFormat(const CharFormat& format) {
    m_rich->SetDefaultCharFormat(format);
    // An empty text has no character to take a format from, so the widget has to be told the new
    // default; otherwise the first key would still use the old one.
    if (GetTextLength() == 0) setCurrentCharFormat(CharFormatToQt(m_rich->DefaultCharFormat()));
}

CharFormat RichEdit::GetCharFormatAt(int pos) const {
    return m_rich->CharFormatAt(pos);
}

CharFormat RichEdit::GetCharFormatRange(int start, int end) const {
    return m_rich->GetCharFormat(start, end);
}

void RichEdit::SetCharFormatRange(int start, int end, const CharFormat& format) {
    m_rich->SetCharFormat(start, end, format);
}

RichEdit::BulkFormatScope::BulkFormatScope(RichEdit& edit) : m_edit(edit) {
    m_edit.BeginBulk();
}
RichEdit::BulkFormatScope::~BulkFormatScope() {
    m_edit.EndBulk();
}

// Each call opens one deferral of the document, and the outermost also stops painting. Every
// BeginBulk needs its EndBulk, which BulkFormatScope sees to even when a function returns early.
void RichEdit::BeginBulk() {
    if (m_bulkDepth++ == 0) viewport()->setUpdatesEnabled(false);
    m_rich->BeginDeferred();
}

void RichEdit::EndBulk() {
    // An EndBulk without its BeginBulk is ignored, so it cannot close a deferral that SetRedraw
    // opened.
    if (m_bulkDepth == 0) return;
    m_rich->EndDeferred();
    // If redraw was turned off in the meantime, painting stays off and SetRedraw(true) turns it
    // on. SetRedraw looks at m_bulkDepth in the same way, so whichever of the two ends last starts
    // painting again.
    if (--m_bulkDepth == 0 && m_redraw) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

// ---- paragraph formats ----

ParaFormat RichEdit::GetParaFormat() const {
    const CharRange r = GetSel();
    return m_rich->GetParaFormat(r.min, r.max);
}

bool RichEdit::SetParaFormat(const ParaFormat& format) {
    const CharRange r = GetSel();
    m_rich->SetParaFormat(r.min, r.max, format);
    return true;
}

ParaFormat RichEdit::GetParaFormatRange(int start, int end) const {
    return m_rich->GetParaFormat(start, end);
}

void RichEdit::SetParaFormatRange(int start, int end, const ParaFormat& format) {
    m_rich->SetParaFormat(start, end, format);
}

// ---- display lines ----

void RichEdit::EnsureLayout() const {
    m_rich->FlushFormatBatch();
    // The noted formats were written just before, so this layout takes them in too. The deferral
    // goes on after the flush; its owner still has to end it.
    if (m_rich->IsDeferred()) m_rich->FlushDeferred();
    document()->documentLayout()->documentSize(); // lays out the whole text
}

// Fills m_blockFirstLine, where entry i is the number of the first display line of paragraph i.
// Paragraphs of 3, 1 and 2 lines give 0, 3, 4 and a line count of 6. The line queries below rest
// on this table.
void RichEdit::BuildLines() const {
    // Runs before the test of m_linesValid, because laying out the text can change its size, and
    // that signal marks the table as out of date.
    EnsureLayout();
    if (m_linesValid) return;
    m_blockFirstLine.clear();
    m_blockFirstLine.reserve(static_cast<size_t>(document()->blockCount()));
    int line = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        m_blockFirstLine.push_back(line);
        // A paragraph without a layout or without lines still counts as one line. The entries
        // therefore rise strictly, which the binary searches in LineIndex and LineTop need to find
        // a single paragraph.
        line += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    }
    m_lineCount = std::max(1, line);
    m_linesValid = true;
}

int RichEdit::GetLineCount() const {
    BuildLines();
    return m_lineCount;
}

int RichEdit::LineFromChar(int pos) const {
    // A negative position stands for the start of the selection.
    if (pos < 0) pos = GetSel().min;
    BuildLines();
    const int qt = m_rich->ToQt(std::clamp(pos, 0, GetTextLength()));
    const QTextBlock b = document()->findBlock(qt);
    const int first = m_blockFirstLine[static_cast<size_t>(b.blockNumber())];
    const QTextLayout* layout = b.layout();
    if (!layout || layout->lineCount() == 0) return first;
    const QTextLine l = layout->lineForTextPosition(qt - b.position());
    // When the layout has no line for the position, the last line of the paragraph is taken.
    return first + (l.isValid() ? l.lineNumber() : layout->lineCount() - 1);
}

// Gives the position of the first character of a display line. A negative line means the line of
// the selection's start, and a line past the last gives -1, which GetLine and LineLength use as
// their end mark.
int RichEdit::LineIndex(int line) const {
    if (line < 0) line = LineFromChar(-1);
    BuildLines();
    if (line >= m_lineCount) return -1;
    const auto it = std::upper_bound(m_blockFirstLine.begin(), m_blockFirstLine.end(), line);
    const int blockNumber = static_cast<int>(it - m_blockFirstLine.begin()) - 1;
    const QTextBlock b = document()->findBlockByNumber(blockNumber);
    const int within = line - m_blockFirstLine[static_cast<size_t>(blockNumber)];
    const QTextLayout* layout = b.layout();
    if (!layout || within >= layout->lineCount()) return m_rich->FromQt(b.position());
    return m_rich->FromQt(b.position() + layout->lineAt(within).textStart());
}

int RichEdit::LineLength(int pos) const {
    const int line = LineFromChar(pos);
    const int start = LineIndex(line);
    if (start < 0) return 0;
    const int qs = m_rich->ToQt(start);
    const QTextBlock b = document()->findBlock(qs);
    const QTextLayout* layout = b.layout();
    // The length of a Qt block counts its paragraph end, which is left out here. This is also the
    // limit for the last line of the paragraph.
    int qe = b.position() + b.length() - 1;
    if (layout && layout->lineCount() > 0) {
        const QTextLine l = layout->lineForTextPosition(qs - b.position());
        if (l.isValid()) {
            qe = b.position() + l.textStart() + l.textLength();
            // A line break inside a paragraph belongs to the text of the line it ends, but not to
            // the line's length.
            if (qe > qs && document()->characterAt(qe - 1) == QChar::LineSeparator) --qe;
            qe = std::min(qe, b.position() + b.length() - 1);
        }
    }
    // Turned back into document positions before subtracting, so a character outside the BMP
    // counts as one.
    return m_rich->FromQt(qe) - start;
}

// The line runs up to the start of the next one, so unlike LineLength it includes the "\r" or "\v"
// that ends it. The last line goes to the end of the text, and a line that does not exist gives an
// empty string.
std::string RichEdit::GetLine(int line) const {
    const int start = LineIndex(line);
    if (start < 0) return {};
    const int next = LineIndex(line + 1);
    return m_rich->TextRange(start, next < 0 ? GetTextLength() : next);
}

// The top of a line in the document's pixels, the unit of the vertical scroll bar; a line number
// outside the text is moved to the nearest one. The line's own y counts from the top of its
// paragraph, so the paragraph's top is added.
int RichEdit::LineTop(int line) const {
    BuildLines();
    line = std::clamp(line, 0, m_lineCount - 1);
    const auto it = std::upper_bound(m_blockFirstLine.begin(), m_blockFirstLine.end(), line);
    const int blockNumber = static_cast<int>(it - m_blockFirstLine.begin()) - 1;
    const QTextBlock b = document()->findBlockByNumber(blockNumber);
    const QRectF box = document()->documentLayout()->blockBoundingRect(b);
    const int within = line - m_blockFirstLine[static_cast<size_t>(blockNumber)];
    const QTextLayout* layout = b.layout();
    double y = box.top();
    if (layout && within < layout->lineCount()) y += layout->lineAt(within).y();
    return static_cast<int>(y + 0.5);
}

int RichEdit::GetFirstVisibleLine() const {
    EnsureLayout();
    const int top = verticalScrollBar()->value();
    // Tests one pixel below the top edge. The fuzzy test takes the nearest text when the point
    // itself falls on none, such as a gap between paragraphs, so the line found can lie below the
    // top; the loop then steps back.
    const int pos = m_rich->FromQt(document()->documentLayout()->hitTest(QPointF(1, top + 1), Qt::FuzzyHit));
    int line = LineFromChar(std::max(0, pos));
    // A line only partly visible at the top counts when its top is above the viewport's.
    while (line > 0 && LineTop(line) > top + 1)
        --line;
    return line;
}

void RichEdit::LineScroll(int lines, int chars) {
    if (lines != 0) {
        // The target is kept between the first line and the last, so scrolling too far stops at an
        // end of the text.
        const int target = std::clamp(GetFirstVisibleLine() + lines, 0, GetLineCount() - 1);
        verticalScrollBar()->setValue(LineTop(target));
    }
    if (chars != 0) {
        // Sideways a step is the average character width of the widget's font, whatever fonts the
        // text itself has.
        const int w = QFontMetrics(font()).averageCharWidth();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + chars * w);
    }
}

void RichEdit::ScrollCaret() {
    ensureCursorVisible();
}

// ---- points ----

int RichEdit::CharFromPos(const QPoint& point) const {
    EnsureLayout();
    return m_rich->FromQt(cursorForPosition(point).position());
}

QPoint RichEdit::PosFromChar(int pos) const {
    EnsureLayout();
    QTextCursor c(document());
    // Turned to Qt's positions after clamping, as setPosition expects a place inside the document.
    // The result is relative to the viewport and can lie outside the visible part.
    c.setPosition(m_rich->ToQt(std::clamp(pos, 0, GetTextLength())));
    return cursorRect(c).topLeft();
}

// ---- find ----

int RichEdit::FindText(std::string_view text1252, int start, int end, int flags, CharRange* found) const {
    const int at = m_rich->Find(text1252, start, end, flags);
    // In 1252 each byte is one position, so the size of the searched text is the length of the
    // match. When nothing is found, the caller's range is left as it was.
    if (found && at >= 0) *found = {at, at + static_cast<int>(text1252.size())};
    return at;
}

// ---- display ----

void RichEdit::SetRedraw(bool on) {
    if (on == m_redraw) return;
    if (!on) {
        // Done while the widget still holds the true selection; from here on SetSel moves just our
        // own cursor.
        Detach();
        m_redraw = false;
        viewport()->setUpdatesEnabled(false);
        m_rich->BeginDeferred();
        m_redrawDeferring = true;
    } else {
        if (m_redrawDeferring) {
            // The deferral ends before painting starts again, so the changes made meanwhile are
            // laid out once and the first paint shows the finished text.
            m_rich->EndDeferred();
            m_redrawDeferring = false;
        }
        // Must be set before ShowLogicalSelection below, which returns at once while redraw is
        // off.
        m_redraw = true;
        if (m_bulkDepth == 0) {
            viewport()->setUpdatesEnabled(true);
            viewport()->update();
        }
        ShowLogicalSelection();
    }
}

// 0/0 turns the zoom off. Otherwise the factor must lie from 1/64 to 64, both allowed; a refused
// value returns false with nothing changed. 3/2 on a 96 dpi screen makes the layout measure for
// 144 dpi.
bool RichEdit::SetZoom(int numerator, int denominator) {
    if (numerator == 0 && denominator == 0) {
        m_zoomNum = m_zoomDen = 0;
        document()->documentLayout()->setPaintDevice(nullptr);
    } else {
        if (numerator <= 0 || denominator <= 0) return false;
        const double f = static_cast<double>(numerator) / denominator;
        if (f < 1.0 / 64 || f > 64) return false;
        m_zoomNum = numerator;
        m_zoomDen = denominator;
        m_zoomDevice->dpi = viewport()->logicalDpiY() * f;
        document()->documentLayout()->setPaintDevice(nullptr);
        document()->documentLayout()->setPaintDevice(m_zoomDevice);
    }
    // A fixed line width is scaled by the zoom, so it has to be worked out again from the new
    // numbers.
    ApplyWrap();
    // A new paint device does not change the text, so the whole contents are marked as changed to
    // have them measured again at the new resolution.
    document()->markContentsDirty(0, document()->characterCount());
    InvalidateLines();
    viewport()->update();
    return true;
}

void RichEdit::GetZoom(int& numerator, int& denominator) const {
    numerator = m_zoomNum;
    denominator = m_zoomDen;
}

// m_lineWidth has two special values: 0 wraps at the widget's width and 1 does not wrap. Larger
// values are a line width in twips.
void RichEdit::ApplyWrap() {
    if (m_lineWidth == 0) {
        setLineWrapMode(QTextEdit::WidgetWidth);
    } else if (m_lineWidth == 1) {
        setLineWrapMode(QTextEdit::NoWrap);
    } else {
        const double zoom = m_zoomDen > 0 ? static_cast<double>(m_zoomNum) / m_zoomDen : 1.0;
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        // The width grows with the zoom just as the fonts do, so that lines keep breaking at about
        // the same words: 600 pixels become 900 at 3/2. It is kept at 1 pixel or more.
        setLineWrapColumnOrWidth(std::max(1, static_cast<int>(TwipsToPixels(m_lineWidth) * zoom + 0.5)));
    }
    InvalidateLines();
}

void RichEdit::SetTargetDevice(int lineWidthTwips) {
    m_lineWidth = std::max(0, lineWidthTwips);
    ApplyWrap();
}

QRect RichEdit::GetRect() const {
    if (m_hasFormatRect) return m_formatRect;
    return viewport()->geometry();
}

// The rectangle is kept as viewport margins, one per side. With a contents area ending at x = 399
// and a rectangle ending at 389, the right margin is 10. A side lying outside the contents area
// gets a margin of 0.
void RichEdit::SetRect(const QRect& rect) {
    m_formatRect = rect;
    m_hasFormatRect = true;
    const QRect client = contentsRect();
    setViewportMargins(std::max(0, rect.left() - client.left()), std::max(0, rect.top() - client.top()),
                       std::max(0, client.right() - rect.right()), std::max(0, client.bottom() - rect.bottom()));
    InvalidateLines();
}

ColorRef RichEdit::SetBackgroundColor(bool useSystem, ColorRef color) {
    const ColorRef previous = m_background;
    QPalette pal = palette();
    QColor c;
    if (useSystem) {
        c = QApplication::palette().color(QPalette::Base);
        // The colour found in the palette is stored, not the wish for the system's colour. The
        // next call can then return a real colour as the previous one, but the background does not
        // follow a later change of the desktop's palette.
        m_background = Rgb(c.red(), c.green(), c.blue());
    } else {
        m_background = color;
        c = QColor(RedOf(color), GreenOf(color), BlueOf(color));
    }
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    setAutoFillBackground(true);
    return previous;
}

// ---- links ----

namespace {

// The end of the stretch to search when it is the whole text.
constexpr int kWholeText = std::numeric_limits<int>::max();

// Characters no address holds and none begins with: the address pattern stops before them. An address found
// in the whole text never crosses one, so the text can be searched from just after one of them, or up to one,
// with the same addresses found there.
bool EndsAddresses(QChar c) {
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case '<':
    case '>':
    case '"':
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

// Marks the whole text for the search and runs it at once. Turned off, the same call takes the
// links away, since UpdateLinks looks at m_autoUrl before it searches.
void RichEdit::SetAutoUrlDetect(bool on) {
    m_autoUrl = on;
    m_linkDirtyFrom = 0;
    m_linkDirtyTo = kWholeText;
    UpdateLinks();
}

// Keeps a single stretch covering the edits made since the last search, in positions of the text
// as it is now. Once the whole text is marked there is nothing to widen.
void RichEdit::NoteLinkChange(int position, int removed, int added) {
    if (!m_autoUrl || m_linkDirtyTo == kWholeText) return;
    const int delta = added - removed;
    // A position after the edit moves with the text; one inside the removed stretch goes to its start.
    const auto moved = [&](int p) { return p >= position + removed ? p + delta : std::min(p, position); };
    if (m_linkDirtyFrom < 0) {
        m_linkDirtyFrom = position;
        m_linkDirtyTo = position + added;
    } else {
        // With 10 to 14 noted, an edit at 4 that removes 2 and adds 5 moves the stretch by 3 to 13
        // to 17, then widens it to cover the edit: 4 to 17.
        m_linkDirtyFrom = std::min(moved(m_linkDirtyFrom), position);
        m_linkDirtyTo = std::max(moved(m_linkDirtyTo), position + added);
    }
}

// However many edits come before the event loop runs again, one search answers them; the flag is
// cleared just before it, so an edit made afterwards asks for a new one.
void RichEdit::ScheduleLinkUpdate() {
    if (!m_autoUrl || m_linkUpdatePending) return;
    m_linkUpdatePending = true;
    QTimer::singleShot(0, this, [this]() {
        m_linkUpdatePending = false;
        UpdateLinks();
    });
}

// The addresses of the stretch edited since the last search (of the whole text the first time), found again
// from the paragraph before to the paragraph after: a key typed in a long text searches its paragraph, not the
// whole text. The addresses elsewhere kept their places through the edits (their cursors follow the text).
void RichEdit::UpdateLinks() {
    // The noted stretch is taken and cleared before the search, so that the next edit starts a new
    // one.
    const int from = m_linkDirtyFrom, to = m_linkDirtyTo;
    m_linkDirtyFrom = m_linkDirtyTo = -1;
    if (!m_autoUrl) {
        m_urls.clear();
        m_linkSelections.clear();
        ShowExtraSelections();
        return;
    }
    QTextDocument* doc = document();
    const int textEnd = doc->characterCount() - 1; // the raw text ends before the last paragraph's own end
    // With no stretch noted, the whole text is searched.
    const bool whole = from < 0 || to == kWholeText;
    // The clamping comes before findBlock, so that it is asked for a place that exists, also when
    // the text became shorter.
    int start = whole ? 0 : std::clamp(from, 0, textEnd);
    int end = whole ? textEnd : std::clamp(to, start, textEnd);
    start = doc->findBlock(start).position();
    // Usually the character before a paragraph is a paragraph end and the loop does not run. It
    // goes further back when that character is one the pattern would accept, as an address could
    // then reach across. The loop for the end does the same forwards.
    while (start > 0 && !EndsAddresses(doc->characterAt(start - 1)))
        start = doc->findBlock(start - 1).position();
    QTextBlock last = doc->findBlock(end);
    end = std::min(textEnd, last.position() + last.length() - 1);
    while (end < textEnd && !EndsAddresses(doc->characterAt(end))) {
        last = last.next();
        if (!last.isValid()) {
            end = textEnd;
            break;
        }
        end = std::min(textEnd, last.position() + last.length() - 1);
    }
    // The raw text of [start, end): each paragraph's text and the character that ends it.
    QString text;
    if (start == 0 && end == textEnd) {
        // Both ways give one character per Qt position, so index i of the text is position start +
        // i of the document. The cursors made from the matches below depend on that.
        text = doc->toRawText();
    } else {
        for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
            text += b.text();
            const int separator = b.position() + b.length() - 1;
            if (separator < end) text += doc->characterAt(separator);
        }
    }
    QList<QTextEdit::ExtraSelection> found;
    QRegularExpressionMatchIterator it = UrlPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int stop = m.capturedEnd();
        // Trailing punctuation ends a sentence, not the address.
        while (stop > m.capturedStart() && QStringLiteral(".,;:!?)'").contains(text.at(stop - 1)))
            --stop;
        if (stop - m.capturedStart() < 5) continue;
        QTextEdit::ExtraSelection sel;
        sel.cursor = QTextCursor(doc);
        sel.cursor.setPosition(start + m.capturedStart());
        sel.cursor.setPosition(start + stop, QTextCursor::KeepAnchor);
        sel.format.setForeground(QColor(0, 0, 255));
        sel.format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        found.push_back(sel);
    }
    // The addresses of the stretch searched give way to those found now, in the order of the text.
    QList<QTextEdit::ExtraSelection> shown;
    bool placed = false;
    for (const QTextEdit::ExtraSelection& sel : std::as_const(m_linkSelections)) {
        const int at = sel.cursor.selectionStart();
        // An old address that begins in the stretch was either found again or is gone, so it is
        // dropped; both ends count as inside.
        if (at >= start && at <= end) continue;
        // The first old address past the stretch is where the new ones go in, which keeps the list
        // in text order. If there is none, they are added after the loop.
        if (!placed && at > end) {
            shown += found;
            placed = true;
        }
        shown.push_back(sel);
    }
    if (!placed) shown += found;
    m_linkSelections = shown;
    // LinkAt reads these plain numbers. They are Qt positions as of this search and do not follow
    // edits as the cursors do, so they are rebuilt together with the list.
    m_urls.clear();
    m_urls.reserve(static_cast<size_t>(m_linkSelections.size()));
    for (const QTextEdit::ExtraSelection& sel : std::as_const(m_linkSelections))
        m_urls.push_back({sel.cursor.selectionStart(), sel.cursor.selectionEnd()});
    ShowExtraSelections();
}

// The highlight is drawn over the text and leaves the document, its undo history and its modify
// flag alone. An empty or reversed range removes it, because end is first raised to at least
// start.
void RichEdit::SetReadingHighlight(int start, int end, ColorRef colour) {
    const int length = GetTextLength();
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    m_readingHighlight = QTextCursor();
    if (start < end) {
        m_readingHighlight = QTextCursor(document());
        m_readingHighlight.setPosition(m_rich->ToQt(start));
        m_readingHighlight.setPosition(m_rich->ToQt(end), QTextCursor::KeepAnchor);
    }
    m_readingHighlightColour = colour;
    ShowExtraSelections();
}

CharRange RichEdit::ReadingHighlight() const {
    // The range can also become empty by itself, when the text under the highlight is deleted.
    if (m_readingHighlight.isNull() || !m_readingHighlight.hasSelection()) return {0, 0};
    return {m_rich->FromQt(m_readingHighlight.selectionStart()), m_rich->FromQt(m_readingHighlight.selectionEnd())};
}

// setExtraSelections replaces the whole list of the widget, so the reading highlight, the links
// and the view marks are gathered here each time. Code that changes one of the three has to come
// through here instead of setting its own list.
void RichEdit::ShowExtraSelections() {
    QList<QTextEdit::ExtraSelection> shown;
    if (!m_readingHighlight.isNull() && m_readingHighlight.hasSelection()) {
        QTextEdit::ExtraSelection sel;
        sel.cursor = m_readingHighlight;
        sel.format.setBackground(QColor(RedOf(m_readingHighlightColour), GreenOf(m_readingHighlightColour),
                                        BlueOf(m_readingHighlightColour)));
        shown.push_back(sel);
    }
    shown += m_linkSelections;
    for (const ViewMark& mark : m_viewMarks) {
        if (!mark.Live()) continue;
        QTextEdit::ExtraSelection sel;
        sel.cursor = QTextCursor(document());
        sel.cursor.setPosition(mark.start.position());
        sel.cursor.setPosition(mark.end.position(), QTextCursor::KeepAnchor);
        SetUnderlineLook(sel.format, mark.underlineType);
        shown.push_back(sel);
    }
    setExtraSelections(shown);
}

// ---- view marks ----

RichEdit::ViewMark RichEdit::MakeViewMark(int qtStart, int qtEnd, std::uint8_t underlineType) const {
    ViewMark mark{QTextCursor(document()), QTextCursor(document()), underlineType};
    mark.start.setPosition(qtStart);
    mark.end.setPosition(qtEnd);
    // A cursor normally moves behind text inserted at its place. The start does so and the end
    // does not, so text typed at either edge of a mark stays outside it.
    mark.end.setKeepPositionOnInsert(true);
    return mark;
}

void RichEdit::RequestViewMarkRefresh() {
    if (m_viewMarkRefreshPending) return;
    m_viewMarkRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // paintEvent may have done the refresh already and cleared the flag; the timer then has
        // nothing left to do.
        if (m_viewMarkRefreshPending) RefreshViewMarks();
    });
}

void RichEdit::RefreshViewMarks() {
    m_viewMarkRefreshPending = false;
    // By now the edit that may have been running in SetViewMark is over, so the cursors set aside
    // there can be destroyed.
    m_retiredViewMarks.clear();
    std::erase_if(m_viewMarks, [](const ViewMark& mark) { return !mark.Live(); });
    // The drawn selections moved with the edits too, but one may have grown over text typed at a mark's end.
    ShowExtraSelections();
}

void RichEdit::paintEvent(QPaintEvent* event) {
    // A paint can come before the timer, so a waiting refresh is done first and the marks are
    // drawn where the text now stands.
    if (m_viewMarkRefreshPending) RefreshViewMarks();
    QTextEdit::paintEvent(event);
}

// Marks [start, end) with an underline, replacing whatever marks it had; a type of kCfuNone just
// removes them. An end of -1 means the end of the text, and ends given in the wrong order are
// swapped.
void RichEdit::SetViewMark(int start, int end, std::uint8_t underlineType) {
    const int length = GetTextLength();
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, length);
    if (end < start) std::swap(start, end);
    if (start == end) return;
    const int qs = m_rich->ToQt(start), qe = m_rich->ToQt(end);
    // The range loses its former marks (a mark across it keeps what lies on each side).
    std::vector<ViewMark> kept;
    bool changed = false;
    for (const ViewMark& mark : m_viewMarks) {
        const int a = mark.start.position(), b = mark.end.position();
        // The text of this mark was deleted, so both its cursors met; it is dropped on the way.
        if (a >= b) {
            changed = true;
            continue;
        }
        if (b <= qs || a >= qe) {
            kept.push_back(mark);
            continue;
        }
        changed = true;
        if (a < qs) kept.push_back(MakeViewMark(a, qs, mark.underlineType));
        if (qe < b) kept.push_back(MakeViewMark(qe, b, mark.underlineType));
    }
    // The low four bits alone decide whether there is an underline; the full value is what the
    // mark keeps.
    if ((underlineType & 0x0F) != kCfuNone) {
        kept.push_back(MakeViewMark(qs, qe, underlineType));
        changed = true;
    }
    if (!changed) return;
    // The former cursors are dropped later: this may run while Qt is inside an edit (a handler of the text's
    // change), where a cursor must not go.
    for (ViewMark& mark : m_viewMarks)
        m_retiredViewMarks.push_back(std::move(mark));
    m_viewMarks = std::move(kept);
    RequestViewMarkRefresh();
}

std::uint8_t RichEdit::ViewMarkAt(int pos) const {
    // Compared in Qt's positions, which the marks' cursors hold. The end of a mark is not part of
    // it.
    const int qp = m_rich->ToQt(pos);
    for (const ViewMark& mark : m_viewMarks)
        if (qp >= mark.start.position() && qp < mark.end.position()) return mark.underlineType;
    return kCfuNone;
}

std::vector<CharRange> RichEdit::ViewMarks() const {
    std::vector<CharRange> out;
    for (const ViewMark& mark : m_viewMarks)
        if (mark.Live()) out.push_back({m_rich->FromQt(mark.start.position()), m_rich->FromQt(mark.end.position())});
    // SetViewMark adds the newest mark at the end of the list, so the list itself is not in text
    // order.
    std::sort(out.begin(), out.end(), [](const CharRange& x, const CharRange& y) { return x.min < y.min; });
    return out;
}

// Finds the link under a point of the viewport. Addresses found automatically come first; after
// them come characters whose own format has the link effect, and just those fill in the target.
bool RichEdit::LinkAt(const QPoint& point, LinkNotification& out) const {
    const QPointF docPoint(point.x() + horizontalScrollBar()->value(), point.y() + verticalScrollBar()->value());
    // An exact hit gives -1 where there is no text, so the empty space beside a line does not
    // count as a link. The result is a Qt position and is compared with m_urls before any
    // conversion.
    const int hit = document()->documentLayout()->hitTest(docPoint, Qt::ExactHit);
    if (hit < 0) return false;
    for (const UrlRange& u : m_urls) {
        if (hit >= u.qtStart && hit < u.qtEnd) {
            out.range = {m_rich->FromQt(u.qtStart), m_rich->FromQt(u.qtEnd)};
            out.text = m_rich->TextRange(out.range.min, out.range.max);
            out.automatic = true;
            out.point = point;
            return true;
        }
    }
    const int len = GetTextLength();
    const int pos = m_rich->FromQt(hit);
    int at = -1;
    // The hit position is the caret place nearest to the point: the character is on one side of it.
    for (int candidate : {pos, pos - 1}) {
        if (candidate >= 0 && candidate < len && (m_rich->CharFormatAt(candidate).effects & kCfeLink)) {
            at = candidate;
            break;
        }
    }
    if (at < 0) return false;
    // Each step of the walks below asks for a character format, so they stop after 4096 characters
    // on either side. Of a longer link, the part around the point is reported.
    constexpr int kMaxLink = 4096;
    int a = at, b = at + 1;
    while (a > 0 && at - a < kMaxLink && (m_rich->CharFormatAt(a - 1).effects & kCfeLink))
        --a;
    while (b < len && b - at < kMaxLink && (m_rich->CharFormatAt(b).effects & kCfeLink))
        ++b;
    out.range = {a, b};
    out.text = m_rich->TextRange(a, b);
    out.target = m_rich->CharFormatAt(at).linkTarget;
    out.automatic = false;
    out.point = point;
    return true;
}

// True means that the handler took the event, and the mouse functions then keep it from QTextEdit.
// The pointer's shape follows the link on a move whether or not a handler is set.
bool RichEdit::DispatchLink(QMouseEvent* event, LinkNotification::Kind kind) {
    LinkNotification n;
    if (!LinkAt(event->pos(), n)) {
        if (kind == LinkNotification::Kind::MouseMove) viewport()->unsetCursor();
        return false;
    }
    if (kind == LinkNotification::Kind::MouseMove) viewport()->setCursor(Qt::PointingHandCursor);
    n.kind = kind;
    return m_linkHandler && m_linkHandler(n);
}

// ---- state ----

bool RichEdit::GetModify() const {
    return document()->isModified();
}
void RichEdit::SetModify(bool modified) {
    document()->setModified(modified);
}
bool RichEdit::CanUndo() const {
    return document()->isUndoAvailable();
}
bool RichEdit::CanRedo() const {
    return document()->isRedoAvailable();
}
void RichEdit::Undo() {
    // Noted formats are written first, so they are in the history before a step of it is undone.
    m_rich->FlushFormatBatch();
    document()->undo();
}
void RichEdit::Redo() {
    m_rich->FlushFormatBatch();
    document()->redo();
}

void RichEdit::UndoMovingCaret() {
    StepHistoryMovingCaret(false);
}
void RichEdit::RedoMovingCaret() {
    StepHistoryMovingCaret(true);
}

// Used for the undo and redo keys, and unlike Undo and Redo it places the caret. When there is
// nothing to undo or redo, the caret stays where it is.
void RichEdit::StepHistoryMovingCaret(bool redo) {
    m_rich->FlushFormatBatch();
    QTextDocument* doc = document();
    if (redo ? !doc->isRedoAvailable() : !doc->isUndoAvailable()) return;
    // The document says once what the step changed: the caret goes to the end of that stretch.
    int changeEnd = -1;
    const QMetaObject::Connection watch =
        connect(doc, &QTextDocument::contentsChange, this, [&](int from, int, int added) { changeEnd = from + added; });
    if (redo)
        doc->redo();
    else
        doc->undo();
    // The connected function writes to a local variable by reference, so the connection must be
    // gone before this function returns.
    disconnect(watch);
    if (changeEnd < 0) return;
    QTextCursor c(doc);
    // The changed stretch can include the last paragraph's own end, which is past the last place a
    // cursor can take.
    c.setPosition(std::clamp(changeEnd, 0, doc->characterCount() - 1));
    setTextCursor(c);
}

// Qt forgets its history when undo is switched off. While the document is deferred nothing is
// done, because an edit block is open then and the document has noted the number of commands on
// the stack.
void RichEdit::EmptyUndoBuffer() {
    if (m_rich->IsDeferred()) return;
    document()->setUndoRedoEnabled(false);
    document()->setUndoRedoEnabled(true);
}

namespace {

// Counts the clipboard's changes: every new content, ours or another program's, and every return to the program
// (a display that does not tell of another program's copies is asked again then).
int ClipboardGeneration() {
    static int generation = 0;
    // The connections are made once, at the first call, and last as long as the program. Changes
    // are counted from then on.
    static const bool watched = [] {
        QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, [] { ++generation; });
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) ++generation;
        });
        return true;
    }();
    (void)watched;
    return generation;
}

} // namespace

bool RichEdit::CanPaste() const {
    // The answer is kept until the generation changes, because looking at the clipboard may mean
    // asking another program, too slow for a menu or toolbar that asks often. The number is read
    // before the clipboard, so a change during the query makes the next call ask again.
    const int generation = ClipboardGeneration();
    if (generation != m_canPasteGeneration) {
        const QMimeData* m = QApplication::clipboard()->mimeData();
        m_canPaste = m && canInsertFromMimeData(m);
        m_canPasteGeneration = generation;
    }
    return m_canPaste;
}

void RichEdit::Paste() {
    const QMimeData* m = QApplication::clipboard()->mimeData();
    if (m) insertFromMimeData(m);
}

void RichEdit::PastePlainText() {
    const QMimeData* m = QApplication::clipboard()->mimeData();
    if (!m || !m->hasText()) return;
    const CharRange r = GetSel();
    if (!EditAllowed(r.min, r.max)) return;
    const int before = GetTextLength();
    QString t = m->text();
    // U+2028 is Qt's line break inside a paragraph, so a "\v" of the text does not end its
    // paragraph.
    t.replace(QChar(0x0B), QChar::LineSeparator);
    // The protection is not tested again, as EditAllowed has just done it and told the user.
    m_rich->ReplaceRangeUnicode(r.min, r.max, t, true, false);
    const int caret = r.min + (GetTextLength() - before) + (r.max - r.min);
    SetSel(caret, caret);
}

void RichEdit::Copy() {
    copy();
}

void RichEdit::Cut() {
    const CharRange r = GetSel();
    if (!EditAllowed(r.min, r.max)) return;
    cut();
}

// Besides answering, this sends the signal when it refuses, so one attempt to edit should ask
// once.
bool RichEdit::EditAllowed(int start, int end) {
    if (!m_rich->IsProtected(start, end)) return true;
    emit ProtectedEditRefused();
    return false;
}

// ---- files ----

std::string RichEdit::StreamOutRtf(bool selectionOnly) const {
    if (!selectionOnly) return m_rich->ToRtf();
    const CharRange r = GetSel();
    return m_rich->ToRtf(r.min, r.max);
}

RtfReadReport RichEdit::StreamInRtf(std::string_view rtf, bool selectionOnly) {
    if (!selectionOnly) {
        const RtfReadReport report = m_rich->LoadRtf(rtf);
        // Input that is not RTF leaves the text as it was, and so the selection stays too.
        if (report.ok) {
            SetSel(0, 0);
        }
        return report;
    }
    const CharRange r = GetSel();
    int end = r.min;
    const RtfReadReport report = m_rich->InsertRtf(r.min, r.max, rtf, &end);
    if (report.ok) SetSel(end, end);
    return report;
}

RtfReadReport RichEdit::StreamInRtfInParts(std::string_view rtf, const std::function<void()>& betweenParts) {
    // betweenParts lets events through, and one of them may close the editor. The pointer becomes
    // null then, and no member is touched after the reading stops.
    const QPointer<RichEdit> self(this);
    const RtfReadReport report = m_rich->LoadRtfInParts(rtf, betweenParts);
    if (self && report.ok) SetSel(0, 0);
    return report;
}

std::string RichEdit::StreamOutText(bool selectionOnly) const {
    if (!selectionOnly) return m_rich->ToPlainText();
    const std::string t = GetSelText();
    std::string out;
    for (char ch : t) {
        // A paragraph end of the selection becomes "\r\n", as ToPlainText writes it for the whole
        // document; a "\v" stays as it is.
        if (ch == '\r')
            out += "\r\n";
        else
            out.push_back(ch);
    }
    return out;
}

QString RichEdit::StreamOutUnicodeText() const {
    return m_rich->TextRangeUnicode(0, -1);
}

void RichEdit::StreamInUnicodeText(const QString& text) {
    m_rich->SetTextUnicode(text);
    SetSel(0, 0);
    setCurrentCharFormat(CharFormatToQt(m_rich->DefaultCharFormat()));
}

void RichEdit::StreamInText(std::string_view text1252, bool selectionOnly) {
    if (!selectionOnly) {
        SetText(text1252);
        return;
    }
    ReplaceSel(text1252, true);
}

// ---- printing ----

void RichEdit::Print(QPagedPaintDevice* device, int marginTwips) const {
    m_rich->FlushFormatBatch();
    if (!device) return;
    // 1440 twips are an inch, or 25.4 mm, so a margin of 720 gives 12.7 mm.
    const double mm = marginTwips * 25.4 / 1440.0;
    device->setPageMargins(QMarginsF(mm, mm, mm, mm), QPageLayout::Millimeter);
    // A copy is printed, so laying out for the printer leaves the document on the screen, with its
    // zoom and its wrapping, as it is.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->print(device);
}

// ---- events ----

void RichEdit::keyPressEvent(QKeyEvent* event) {
    SyncBeforeUserInput();
    // Ctrl+Y redoes, as in every rich-text control pupils meet at school, beside the desktop's Ctrl+Shift+Z.
    const bool ctrlY = event->key() == Qt::Key_Y && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    // Handled here and not by QTextEdit, so that noted formats are written first and the caret
    // goes to the changed place. In a read-only editor the keys are taken without any effect.
    if (ctrlY || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        if (!isReadOnly()) StepHistoryMovingCaret(ctrlY || event->matches(QKeySequence::Redo));
        event->accept();
        SyncAfterUserInput();
        return;
    }
    if (!isReadOnly()) {
        // The widget holds the true selection since SyncBeforeUserInput. What follows works out
        // which range the key would change, to test it for protection before Qt acts.
        const CharRange r = QtSelection();
        int a = r.min, b = r.max;
        bool edits = false;
        if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
            edits = true;
        } else if (event->key() == Qt::Key_Backspace) {
            edits = true;
            // With no selection, Backspace removes the character before the caret, so [a - 1, a)
            // is tested. Delete below tests the one after it.
            if (a == b) a = std::max(0, a - 1);
        } else if (event->key() == Qt::Key_Delete) {
            edits = true;
            if (a == b) b = std::min(GetTextLength(), b + 1);
        } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab) {
            edits = true;
        } else if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
                   !(event->modifiers() & Qt::ControlModifier)) {
            edits = true;
        }
        if (edits && !EditAllowed(a, b)) {
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
    // The caret steps over hidden text as if it were not there.
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) {
        const bool right = event->key() == Qt::Key_Right;
        QTextCursor c = textCursor();
        const auto mode = (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
        const int len = GetTextLength();
        int moved = 0;
        for (;;) {
            const int pos = m_rich->FromQt(c.position());
            // Moving right, the character after the caret decides, and moving left the one before
            // it. With 2 to 4 hidden, Right from 1 brings the caret to 2, and the loop takes it on
            // to 5.
            const int probe = right ? pos : pos - 1;
            if (probe < 0 || probe >= len || !(m_rich->CharFormatAt(probe).effects & kCfeHidden) || moved > 100000)
                break;
            c.movePosition(right ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter, mode);
            ++moved;
        }
        // With Shift held the anchor was kept, so the hidden characters passed over join the
        // selection.
        if (moved > 0) setTextCursor(c);
    }
    SyncAfterUserInput();
}

void RichEdit::inputMethodEvent(QInputMethodEvent* event) {
    const CharRange r = QtSelection();
    // Text still being composed is let through; the protection is tested when the input method
    // commits text.
    if (!event->commitString().isEmpty() && !EditAllowed(r.min, r.max)) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void RichEdit::mousePressEvent(QMouseEvent* event) {
    const auto kind = event->button() == Qt::RightButton ? LinkNotification::Kind::RightButtonDown
                                                         : LinkNotification::Kind::LeftButtonDown;
    // The link handler is asked before the selection is touched, so a click it takes leaves caret
    // and selection alone. Any button but the right one is reported as the left.
    if (DispatchLink(event, kind)) {
        event->accept();
        return;
    }
    SyncBeforeUserInput();
    QTextEdit::mousePressEvent(event);
    SyncAfterUserInput();
}

void RichEdit::mouseReleaseEvent(QMouseEvent* event) {
    const auto kind = event->button() == Qt::RightButton ? LinkNotification::Kind::RightButtonUp
                                                         : LinkNotification::Kind::LeftButtonUp;
    if (DispatchLink(event, kind)) {
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void RichEdit::mouseMoveEvent(QMouseEvent* event) {
    if (DispatchLink(event, LinkNotification::Kind::MouseMove)) {
        event->accept();
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}

void RichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (DispatchLink(event, LinkNotification::Kind::DoubleClick)) {
        event->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void RichEdit::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // The margins are distances to the edges of the contents area, which just moved; they are
    // worked out again so that the rectangle itself stays the same.
    if (m_hasFormatRect) SetRect(m_formatRect);
    InvalidateLines();
}

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(QStringLiteral("text/rtf")) || source->hasFormat(QStringLiteral("application/rtf")) ||
           source->hasText() || source->hasHtml() || source->hasImage();
}

// Takes the richest form offered: RTF, then plain text, then the text of HTML, then a picture.
// HTML that comes with a picture but without plain text gives the picture. Paste ends up here, so
// the protection is tested once for them all.
void RichEdit::insertFromMimeData(const QMimeData* source) {
    const CharRange r = GetSel();
    if (!EditAllowed(r.min, r.max)) return;
    for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")}) {
        if (source->hasFormat(type)) {
            const QByteArray data = source->data(type);
            int end = r.min;
            // RTF that the reader refuses has inserted nothing, so the next type is tried, and
            // after that the plain forms below.
            if (m_rich
                    ->InsertRtf(r.min, r.max, std::string_view(data.constData(), static_cast<size_t>(data.size())),
                                &end)
                    .ok) {
                SetSel(end, end);
                return;
            }
        }
    }
    // A program that offers only HTML gives its text, in the format at the caret as any plain text.
    if (source->hasText() || (source->hasHtml() && !source->hasImage())) {
        const int before = GetTextLength();
        QString t = source->hasText() ? source->text() : QTextDocumentFragment::fromHtml(source->html()).toPlainText();
        // Pictures of the HTML stand as object marks in its text: they are left out.
        if (!source->hasText()) t.remove(QChar::ObjectReplacementCharacter);
        t.replace(QChar(0x0B), QChar::LineSeparator);
        m_rich->ReplaceRangeUnicode(r.min, r.max, t, true, false);
        // As in ReplaceSel, the caret's place comes from the change of the length, since paragraph
        // ends in the pasted text may be one or two characters.
        const int caret = r.min + (GetTextLength() - before) + (r.max - r.min);
        SetSel(caret, caret);
        return;
    }
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull()) {
            // The picture takes one position at the start of the former selection, so the caret
            // goes just behind it. An empty image is skipped before this, and the selection then
            // stays.
            m_rich->ReplaceRange(r.min, r.max, {}, true, false);
            m_rich->InsertPicture(r.min, image);
            SetSel(r.min + 1, r.min + 1);
        }
    }
}

namespace {

// The selection as the clipboard holds it. The text editor makes one at every change of the selection (the
// display's primary selection): the text and the RTF are taken at once, the HTML, the dearest, only when a program
// asks for it, from the copy of the selection taken with them (what it was made from before).
class SelectionMimeData : public QMimeData {
public:
    explicit SelectionMimeData(QTextDocumentFragment copy) : m_copy(std::move(copy)) {}

    // The HTML is not set as data, so it has to be named here and in hasFormat; otherwise no
    // program would know to ask for it.
    QStringList formats() const override {
        QStringList list = QMimeData::formats();
        if (!list.contains(QStringLiteral("text/html"))) list << QStringLiteral("text/html");
        return list;
    }
    bool hasFormat(const QString& format) const override {
        return format == QLatin1String("text/html") || QMimeData::hasFormat(format);
    }

protected:
    QVariant retrieveData(const QString& format, QVariant::Type type) const override {
        if (format != QLatin1String("text/html")) return QMimeData::retrieveData(format, type);
        // Made at the first request and kept for the next ones. It comes from the copy, so edits
        // made since do not show in it.
        if (!m_html) m_html = m_copy.toHtml("utf-8");
        return *m_html;
    }

private:
    QTextDocumentFragment m_copy;
    mutable std::optional<QString> m_html;
};

} // namespace

QMimeData* RichEdit::createMimeDataFromSelection() const {
    // The copied fragment is read from the Qt document itself, so noted formats must be written to
    // it first.
    m_rich->FlushFormatBatch();
    const CharRange r = GetSel();
    // Most programs of a Linux desktop (Qt and GTK ones, browsers) read no RTF: they take the colours and the
    // fonts from HTML. A paste here still prefers the RTF.
    QTextCursor selection(document());
    // The cursor is built from GetSel and not taken from the widget, whose own cursor may show
    // just the caret while the selection is hidden.
    selection.setPosition(m_rich->ToQt(r.min));
    selection.setPosition(m_rich->ToQt(r.max), QTextCursor::KeepAnchor);
    auto* mime = new SelectionMimeData(selection.selection());
    QString text = m_rich->TextRangeUnicode(r.min, r.max);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0x0B), QLatin1Char('\n'));
    // A picture has no plain text, so its mark is left out here; the RTF and the HTML are made
    // separately, from the selection itself.
    text.remove(QChar::ObjectReplacementCharacter);
    mime->setText(text);
    const std::string rtf = m_rich->ToRtf(r.min, r.max);
    mime->setData(QStringLiteral("text/rtf"), QByteArray(rtf.data(), static_cast<int>(rtf.size())));
    return mime;
}

void RichEdit::dropEvent(QDropEvent* event) {
    const CharRange r = QtSelection();
    if (m_rich->IsProtected(r.min, r.max)) {
        emit ProtectedEditRefused();
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

} // namespace platform
