// CMorello2View: the page view with its margin, the page colour, the reading masks, the reading highlight and
// the margin markers. Masks and page colour are drawn by the view: the text's own colours never change.
#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/view_reading_tools.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

namespace {
constexpr int kA4LineWidthTwips = 11906 - 2 * 720;
} // namespace

// ---- page view ----

void CMorello2View::ApplyPageView() {
    const QRect client = rect();
    pageMargin = PageMargin(client.width());
    if (formatRect.left() > 0) formatRect.moveLeft(0);
    QRect layout;
    if (g_a4PageView) {
        SetTargetDevice(kA4LineWidthTwips);
        // The first layout's rectangle moved right by the margin; it reaches the window's right edge, and the
        // lines wrap at the page's width inside it.
        layout = formatRect.translated(pageMargin, 0);
        layout.setTop(30);
        layout.setBottom(client.height());
        layout.setRight(client.right());
    } else {
        SetTargetDevice(0);
        layout = client.adjusted(50, 30, -50, 0);
        // After a zoom step the margins are the step's, so that they keep their size on the screen.
        if (m_zoomStepApplied) {
            const ZoomMargins margins = MarginsOfZoomStep(g_textZoomIndex);
            layout = QRect(QPoint(margins.side, margins.top), QPoint(client.right() - margins.side, layout.bottom()));
        }
    }
    SetRect(layout);
    pageViewLaidOut = g_a4PageView;
    viewport()->update();
    update();
}

void CMorello2View::ApplyPageColourFromButton() {
    if (!g_mainFrame) return;
    const RibbonControls& ribbon = g_mainFrame->Ribbon();
    const platform::ColorRef colour =
        ribbon.IsAutomatic(kIdPageColourButton) ? platform::Rgb(255, 255, 255) : ribbon.Colour(kIdPageColourButton);
    if ((colour & 0xFFFFFF) == (g_defaultBackColour & 0xFFFFFF)) return;
    SetPageColour(colour);
    g_mainFrame->SaveDefaultConfiguration();
}

void CMorello2View::SetPageColour(platform::ColorRef colour) {
    if ((colour & 0xFFFFFF) == (g_defaultBackColour & 0xFFFFFF)) return;
    const int firstLine = GetFirstVisibleLine();
    g_defaultBackColour = colour & 0xFFFFFF;
    g_pageIsWhite = g_defaultBackColour == platform::Rgb(255, 255, 255) ? 1 : 0;
    // The page is the control's background: highlights the text has of its own stay as they are.
    SetBackgroundColor(false, g_defaultBackColour);
    RestoreFirstLine(firstLine);
    viewport()->repaint();
}

// ---- geometry of ranges ----

QRegion CMorello2View::RangeRegion(int start, int end) const {
    QRegion region;
    if (start < 0 || end < start) return region;
    QTextDocument* doc = document();
    const int qStart = Document().ToQt(start);
    const int qEnd = Document().ToQt(end);
    for (QTextBlock block = doc->findBlock(qStart); block.isValid() && block.position() <= qEnd; block = block.next()) {
        QTextLayout* layout = block.layout();
        if (!layout) continue;
        const QPointF origin = doc->documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = block.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            if (lineEnd < qStart || lineStart > qEnd) continue;
            // A range that only touches a line (a word starting the next one) leaves no sliver on it.
            if (qEnd > qStart && (lineEnd == qStart || lineStart == qEnd)) continue;
            const int from = std::max(qStart, lineStart) - block.position();
            const int to = std::min(qEnd, lineEnd) - block.position();
            const qreal x1 = line.cursorToX(from);
            const qreal x2 = line.cursorToX(to);
            QRectF r(origin.x() + std::min(x1, x2), origin.y() + line.y(), std::abs(x2 - x1), line.height());
            if (r.width() < 1) r.setWidth(1);
            region += r.toAlignedRect();
        }
    }
    return region;
}

QRect CMorello2View::MaskClearRect() const {
    if (!maskActive) return {};
    const int start = maskedLine >= 0 ? LineIndex(maskedLine) : maskedWordStart;
    const int end = maskedLine >= 0 ? start + LineLength(start) : maskedWordEnd;
    return RangeRegion(start, end).boundingRect();
}

// ---- masks ----

void CMorello2View::ApplyLineMask() {
    const int line = GetCaretLine();
    if (line == maskedLine && m_maskOverlay) return;
    maskedLine = line;
    maskActive = 1;
    m_maskOverlay = true;
    viewport()->repaint();
}

void CMorello2View::ApplyWordMask() {
    const QRect caret = cursorRect();
    const WordRange word = WordWithApostropheAtPoint(caret.center());
    if (word.start == maskedWordStart && word.end == maskedWordEnd && m_maskOverlay) return;
    maskedLine = -1;
    maskedWordStart = word.start;
    maskedWordEnd = word.end;
    maskActive = 1;
    m_maskOverlay = true;
    viewport()->repaint();
}

void CMorello2View::ClearCaretLineHighlight() {
    maskedLine = GetCaretLine();
    maskActive = 1;
    const int start = LineIndex(maskedLine);
    m_readingHighlight = RangeRegion(start, start + LineLength(start));
    m_readingColour = g_defaultBackColour;
    m_readingHighlightOn = true;
    viewport()->repaint();
}

void CMorello2View::ClearCaretWordHighlight() {
    const WordRange word = WordWithApostropheAtPoint(cursorRect().center());
    if (word.start == maskedWordStart && word.end == maskedWordEnd) return;
    maskedWordStart = word.start;
    maskedWordEnd = word.end;
    maskedLine = -1;
    maskActive = 1;
    m_readingHighlight = RangeRegion(word.start, word.end);
    m_readingColour = g_defaultBackColour;
    m_readingHighlightOn = true;
    viewport()->repaint();
}

void CMorello2View::SetCaretLineBackColour(platform::ColorRef colour) {
    const int line = LineFromChar(-1);
    const int start = LineIndex(line);
    m_readingHighlight = RangeRegion(start, start + LineLength(start));
    m_readingColour = colour;
    m_readingHighlightOn = true;
    viewport()->update();
}

void CMorello2View::RemoveMasks(bool repaint) {
    maskActive = 0;
    maskedLine = -1;
    maskedWordStart = -1;
    maskedWordEnd = -1;
    m_maskOverlay = false;
    m_readingHighlightOn = false;
    m_readingHighlight = QRegion();
    if (repaint) viewport()->repaint();
}

void CMorello2View::DrawMarginMarkers() {
    if (m_marginMarkers) return;
    m_marginMarkers = true;
    ShowMarginOverlay(true);
}
