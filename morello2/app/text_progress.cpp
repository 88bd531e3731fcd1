// CTextProgressCtrl: range and position rules, the marquee, and the painting of bar, background and text.
#include "morello2/app/text_progress.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

// Keeps a progress bar's range, position, colours and text, and paints them. Position changes from
// DeltaPos, StepIt and the marquee timer all go through SetPos, so clamping happens in one place.
// Visible settings are stored and then repainted at once; painting derives the bar rectangle from
// the position and draws the text in two colours, split at the bar's edge. In marquee mode the
// position may run past the upper bound, which lets the block slide out of view. The direction
// below is shared, so one bar reaching its end turns the others too.
int g_marqueeDirection = 1;

namespace {

QColor ToQColor(platform::ColorRef c) {
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

platform::ColorRef FromQColor(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

// The default marker is compared in full before masking, so plain black, 0, remains a colour of
// its own. Looking up the palette on each call lets the control follow palette changes.
platform::ColorRef Resolve(std::uint32_t colour, QPalette::ColorRole role, const QWidget& widget) {
    if (colour == CTextProgressCtrl::kDefaultColour) return FromQColor(widget.palette().color(role));
    return colour & 0xFFFFFF;
}

} // namespace

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent, bool vertical) : QWidget(parent), m_vertical(vertical) {
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CTextProgressCtrl::MarqueeTick);
}

void CTextProgressCtrl::Repaint() {
    // Unlike update, repaint paints a visible widget before returning, so progress shows even
    // while the caller keeps the event loop waiting.
    repaint();
}

int CTextProgressCtrl::SetRange(int lower, int upper) {
    // The mask stops the sign bits of a negative lower bound from overwriting the upper half. A
    // range of 0 to 100 gives 6553600.
    const int previous = (m_upper << 16) | (m_lower & 0xFFFF);
    m_lower = lower;
    m_upper = upper;
    Repaint();
    return previous;
}

int CTextProgressCtrl::MarqueeLimit() const {
    // With size 20 and upper 100 the limit is 120: the extra 20 is the distance the block needs to
    // leave the bar completely.
    return static_cast<int>(((m_marqueeSize + 100) * static_cast<double>(m_upper) + 0.5) / 100);
}

int CTextProgressCtrl::SetPos(int position) {
    const int previous = m_position;
    const int upper = m_marquee ? MarqueeLimit() : m_upper;
    // The upper limit is applied last, so it wins when the bounds are reversed.
    m_position = std::min(std::max(position, m_lower), upper);
    Repaint();
    return previous;
}

int CTextProgressCtrl::DeltaPos(int delta) {
    return SetPos(m_position + delta);
}

int CTextProgressCtrl::SetStep(int step) {
    const int previous = m_step;
    m_step = step;
    return previous;
}

int CTextProgressCtrl::StepIt() {
    int next = m_position + m_step;
    // Overshoot wraps round to the other end instead of stopping. In 0 to 100, 95 plus 10 gives
    // 105 and becomes 5; 5 with a step of -10 gives -5 and becomes 95.
    if (next < m_lower) next = m_upper - (m_lower - next);
    if (next > m_upper) next = m_lower + (next - m_upper);
    return SetPos(next);
}

int CTextProgressCtrl::GetRange(bool lower, int* lowerOut, int* upperOut) const {
    if (lowerOut) *lowerOut = m_lower;
    if (upperOut) *upperOut = m_upper;
    return lower ? m_lower : m_upper;
}

std::uint32_t CTextProgressCtrl::SetBarColour(std::uint32_t colour) {
    const std::uint32_t previous = m_barColour;
    m_barColour = colour;
    Repaint();
    return previous;
}

std::uint32_t CTextProgressCtrl::SetBackgroundColour(std::uint32_t colour) {
    const std::uint32_t previous = m_backColour;
    m_backColour = colour;
    Repaint();
    return previous;
}

std::uint32_t CTextProgressCtrl::SetTextBackgroundColour(std::uint32_t colour) {
    const std::uint32_t previous = m_textBackColour;
    m_textBackColour = colour;
    Repaint();
    return previous;
}

std::uint32_t CTextProgressCtrl::SetTextBarColour(std::uint32_t colour) {
    const std::uint32_t previous = m_textBarColour;
    m_textBarColour = colour;
    Repaint();
    return previous;
}

platform::ColorRef CTextProgressCtrl::GetBackgroundColour() const {
    // The four getters return the colour actually painted, with the default resolved through the
    // palette, whereas the setters return the raw stored value, which may be the default marker.
    return Resolve(m_backColour, QPalette::Button, *this);
}

platform::ColorRef CTextProgressCtrl::GetBarColour() const {
    return Resolve(m_barColour, QPalette::Highlight, *this);
}

platform::ColorRef CTextProgressCtrl::GetTextBackgroundColour() const {
    return Resolve(m_textBackColour, QPalette::WindowText, *this);
}

platform::ColorRef CTextProgressCtrl::GetTextBarColour() const {
    return Resolve(m_textBarColour, QPalette::Window, *this);
}

int CTextProgressCtrl::SetShowPercent(int show) {
    const int previous = m_showPercent;
    m_showPercent = show;
    Repaint();
    return previous;
}

int CTextProgressCtrl::SetTextAlignment(int alignment) {
    const int previous = m_alignment;
    m_alignment = alignment;
    Repaint();
    return previous;
}

void CTextProgressCtrl::SetMarqueeSize(int percent) {
    m_marqueeSize = percent;
    Repaint();
}

int CTextProgressCtrl::SetMarquee(bool on, int periodMs) {
    // Switching the marquee either way turns the percentage off, so DisplayText gives the window
    // title until SetShowPercent turns it on again.
    m_showPercent = 0;
    m_marquee = on;
    if (on)
        m_timer->start(std::max(1, periodMs));
    else
        m_timer->stop();
    Repaint();
    return on ? 1 : 0;
}

void CTextProgressCtrl::MarqueeTick() {
    // The turn is decided before the move, so the tick that finds the bar at a limit already steps
    // back. One tick moves one unit of the range, not one pixel.
    if (g_marqueeDirection == 1 && m_position >= MarqueeLimit())
        g_marqueeDirection = -1;
    else if (g_marqueeDirection == -1 && m_position <= m_lower)
        g_marqueeDirection = 1;
    SetPos(m_position + g_marqueeDirection);
}

QString CTextProgressCtrl::DisplayText() const {
    if (!m_showPercent) return windowTitle();
    // An empty or reversed range has no percentage; leaving here also avoids dividing by zero.
    if (m_lower >= m_upper) return {};
    const double fraction = static_cast<double>(m_position - m_lower) / (m_upper - m_lower);
    // Adding a half rounds to the nearest whole percent for positions inside the range: 2 of 0 to
    // 3 gives 67%.
    return QStringLiteral("%1%").arg(static_cast<int>(fraction * 100 + 0.5));
}

QRect CTextProgressCtrl::Inner() const {
    // Leaves out the one-pixel frame on all sides.
    return rect().adjusted(1, 1, -1, -1);
}

QRect CTextProgressCtrl::BarRect() const {
    const QRect inner = Inner();
    if (m_lower >= m_upper) return {};
    const double fraction = static_cast<double>(m_position - m_lower) / (m_upper - m_lower);
    if (!m_vertical) {
        // This is the column just behind the bar, hence the -1 below, since QRect corners are
        // inclusive. Half of an inner width of 200 fills 100 columns; fraction 0 gives an empty
        // rectangle.
        const int end = inner.left() + static_cast<int>(fraction * inner.width());
        int start = inner.left();
        // The block trails the leading edge by its own width and is cut at the left while
        // entering. With width 200 and size 20 it is 40 wide; at position 120 of 0 to 100, end and
        // start are 240 and 200 behind the left edge, so nothing is left to fill.
        if (m_marquee) start = std::max(inner.left(), end - (inner.width() * m_marqueeSize + 50) / 100);
        return QRect(QPoint(start, inner.top()), QPoint(std::min(end, inner.right() + 1) - 1, inner.bottom()));
    }
    // The vertical bar grows upwards from the bottom, so the leading edge is the top and the
    // marquee block trails below it.
    const int top = inner.bottom() + 1 - static_cast<int>(fraction * inner.height());
    int bottom = inner.bottom();
    if (m_marquee) bottom = std::min(inner.bottom(), top + (inner.height() * m_marqueeSize + 50) / 100 - 1);
    return QRect(QPoint(inner.left(), std::max(top, inner.top())), QPoint(inner.right(), bottom));
}

void CTextProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_lower >= m_upper) return;
    p.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline extends one pixel beyond the rectangle's size, so it is shrunk to keep
    // the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inner = Inner();
    const QRect bar = BarRect().intersected(inner);
    p.fillRect(inner, ToQColor(GetBackgroundColour()));
    p.fillRect(bar, ToQColor(GetBarColour()));
    const QString text = DisplayText();
    if (text.isEmpty()) return;
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text);
    auto drawText = [&](const QColor& colour, const QRegion& clip) {
        // Saving and restoring keeps the clip and the rotation of the first call out of the
        // second.
        p.save();
        p.setClipRegion(clip);
        p.setPen(colour);
        if (!m_vertical) {
            int x = inner.left() + (inner.width() - width) / 2;
            if (m_alignment == 0) x = inner.left() + 2;
            if (m_alignment == 2) x = inner.right() - width - 3;
            // The baseline is placed so that ascent and descent are centred together: height 20,
            // ascent 12 and descent 4 give 14, leaving 2 pixels above and below.
            const int y = inner.top() + (inner.height() + metrics.ascent() - metrics.descent()) / 2;
            p.drawText(x, y, text);
        } else {
            // Rotated by -90 degrees, the text reads upwards from y. Alignment 0 therefore starts
            // at the bottom, and 2 ends near the top.
            int y = inner.top() + (inner.height() + width) / 2;
            if (m_alignment == 0) y = inner.bottom() - 3;
            if (m_alignment == 2) y = inner.top() + width + 2;
            const int x = inner.left() + (inner.width() + metrics.ascent() - metrics.descent()) / 2;
            p.translate(x, y);
            p.rotate(-90);
            p.drawText(0, 0, text);
        }
        p.restore();
    };
    // The same text is drawn twice at the same place with complementary clips, so a letter crossed
    // by the bar's edge changes colour exactly there.
    drawText(ToQColor(GetTextBackgroundColour()), QRegion(inner).subtracted(bar));
    drawText(ToQColor(GetTextBarColour()), QRegion(bar));
}
