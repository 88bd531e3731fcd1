// Preview plate painting and placement, status messages, and the sample on a checkerboard.
#include "lumiscan/gui/preview.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

// Paints a one-line text plate that floats above other windows, computes where it goes, and draws
// a sample of the same look for the settings dialog. The plate's size follows from the text and
// font: setText only stores the text, and paintEvent resizes the window to fit. showMessage
// instead sizes, places, shows and paints in one go and starts a timer that hides the plate. The
// names in this table are also the values previewPosition compares with, so the spelling must
// agree in both places.
const PreviewPositionChoice kPreviewPositions[7] = {
    {"Fixed - Top Left", ":/img/img/Preview_Fixed_TopLeft.png"},
    {"Fixed - Bottom Left", ":/img/img/Preview_Fixed_BottomLeft.png"},
    {"Dynamic - Top Left", ":/img/img/Preview_Dynamic_TopLeft.png"},
    {"Dynamic - Bottom Left", ":/img/img/Preview_Dynamic_BottomLeft.png"},
    {"Dynamic - Right Edge Top", ":/img/img/Preview_Dynamic_RightEdgeTop.png"},
    {"Dynamic - Right Edge Center", ":/img/img/Preview_Dynamic_RightEdgeCenter.png"},
    {"Dynamic - Right Edge Bottom", ":/img/img/Preview_Dynamic_RightEdgeBottom.png"},
};

Preview::Preview() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The plate appears while the user works in another window, which must keep the keyboard
    // focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Lumiscan Preview"));
    // A placeholder size until there is a text to measure.
    setFixedSize(1, 1);
    hideTimer.setSingleShot(true);
    connect(&hideTimer, &QTimer::timeout, this, [this] {
        hideTimer.stop();
        hide();
    });
}

void Preview::hideAndClear() {
    hide();
    m_text.clear();
}

int Preview::boxHeight() const {
    return QFontMetrics(textFont).height() + verticalPadding;
}

QSize Preview::plateSize(int maxWidth) const {
    // The padding is the total for both sides. With a text 200 pixels wide the plate is 210 wide,
    // or maxWidth if that is smaller.
    const int width = QFontMetrics(textFont).horizontalAdvance(m_text) + horizontalPadding;
    return QSize(qMin(width, maxWidth), boxHeight());
}

void Preview::showMessage(const QString& text) {
    m_text = text;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics(textFont);
    const QSize plate = plateSize(available.width());
    setFixedSize(plate);
    // right() is the last pixel inside the area. For an area ending at 1023 and a text 200 wide,
    // the plate starts at 1023 - 10 - 200 = 813 and ends at 1022.
    move(available.right() - horizontalPadding - metrics.horizontalAdvance(text),
         available.bottom() - metrics.height() - verticalPadding);
    show();
    raise();
    // Paints now rather than when control returns to the event loop.
    repaint();
    // Starting a running timer restarts it, so a new message gets its full 1500 ms.
    hideTimer.start(1500);
}

void Preview::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty()) return;
    const QScreen* screen = QGuiApplication::screenAt(pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const int maxWidth = screen ? screen->geometry().width() : 4096;
    const QSize plate = plateSize(maxWidth);
    // setText does not resize, so a new text gets its size here. The comparison keeps an unchanged
    // plate from being resized on each paint.
    if (size() != plate) setFixedSize(plate);
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), plate), backgroundColor);
    painter.setPen(QPen(borderColor, 0));
    // drawRect's outline reaches one pixel beyond the given width and height, hence the - 1.
    painter.drawRect(0, 0, plate.width() - 1, plate.height() - 1);
    painter.setPen(textColor);
    painter.setFont(textFont);
    painter.drawText(QRect(horizontalPadding / 2, 0, plate.width(), plate.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

// The dynamic positions depend only on r and h, the fixed ones only on a and h. For r at (100,
// 200) sized 300 x 50 and h = 30, right() is 399 and bottom() is 249: top left gives (100, 165),
// bottom left (100, 254), right edge top (404, 200), center (404, 209) and bottom (404, 219).
QPoint previewPosition(const QString& position, const QRect& r, int h, const QRect& a) {
    if (position == QLatin1String("Dynamic - Top Left")) return {r.left(), r.top() - h - 5};
    if (position == QLatin1String("Dynamic - Bottom Left")) return {r.left(), r.bottom() + 5};
    if (position == QLatin1String("Dynamic - Right Edge Top")) return {r.right() + 5, r.top()};
    if (position == QLatin1String("Dynamic - Right Edge Bottom")) return {r.right() + 5, r.bottom() - h};
    if (position == QLatin1String("Dynamic - Right Edge Center")) return {r.right() + 5, r.center().y() - h / 2};
    if (position == QLatin1String("Fixed - Bottom Left")) return {a.left(), a.bottom() - h};
    return {a.left(), a.top()};
}

SampleBox::SampleBox(QWidget* parent) : QWidget(parent) {
    setMinimumSize(120, 60);
}

// Lies one pixel inside the frame. At 200 x 100 the fill is x 21, y 11, 158 x 78, covering columns
// 21 to 178, while captureFrameRect's outline runs along columns 20 and 179.
QRect SampleBox::captureFillRect() const {
    const float w = static_cast<float>(width());
    const float h = static_cast<float>(height());
    return QRect(static_cast<int>(0.1f * w + 1), static_cast<int>(0.1f * h + 1), static_cast<int>(0.8f * w - 2),
                 static_cast<int>(0.8f * h - 2));
}

QRect SampleBox::captureFrameRect() const {
    const float w = static_cast<float>(width());
    const float h = static_cast<float>(height());
    return QRect(static_cast<int>(0.1f * w), static_cast<int>(0.1f * h), static_cast<int>(0.8f * w - 1),
                 static_cast<int>(0.8f * h - 1));
}

void SampleBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The extra column and row cover the remainder when the size is no multiple of 20.
    const int columns = width() / 20 + 1;
    const int rows = height() / 20 + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            painter.fillRect(c * 20, r * 20, 20, 20,
                             (r + c) % 2 == 0 ? QColor(255, 255, 255, 255) : QColor(200, 200, 200, 255));
    painter.setPen(QPen(QColor(128, 128, 128, 255), 0));
    painter.drawRect(0, 0, width() - 1, height() - 1);

    const float w = static_cast<float>(width());
    const float h = static_cast<float>(height());
    if (captureBoxMode) {
        painter.fillRect(captureFillRect(), backgroundColor);
        painter.setPen(QPen(borderColor, 0));
        painter.drawRect(captureFrameRect());
        return;
    }
    const QFontMetrics metrics(textFont);
    // Unlike Preview, a long sample is limited to this widget's own width.
    const int tw = qMin(metrics.horizontalAdvance(text) + horizontalPadding, width());
    const int th = metrics.height() + verticalPadding;
    const int x = static_cast<int>(0.1f * w);
    const int y = static_cast<int>(0.1f * h);
    painter.fillRect(QRect(static_cast<int>(0.1f * w + 1), static_cast<int>(0.1f * h + 1), tw, th), backgroundColor);
    painter.setPen(QPen(borderColor, 0));
    // The outline is one larger than the fill on each side, so it surrounds the fill without
    // painting over it.
    painter.drawRect(QRect(x, y, tw + 1, th + 1));
    painter.setPen(textColor);
    painter.setFont(textFont);
    painter.drawText(QRect(static_cast<int>(horizontalPadding / 2 + 0.1f * w), y, tw, th),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}
