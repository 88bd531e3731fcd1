// Capture box: anchored at the pointer's start, stretched or dragged by the pointer, confirmed by click or keys.
#include "lumiscan/gui/capture_box.h"

#include "lumiscan/gui/hotkey.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QX11Info>

namespace {

// Runs a screen-selection box from begin() to end(). begin() takes the mouse and six keys through
// the two hooks, anchors a corner at the pointer and starts the follow timer. When the pointer has
// moved, a tick of followMouse() works out the rectangle between anchor and pointer, and
// placeBox() applies it and emits moved(). Hook identifiers arrive in onInput(), which treats the
// box as active while the follow timer runs. flash() shows the same window without starting that
// timer.
std::function<QPoint()>& cursorSource() {
    static std::function<QPoint()> source;
    return source;
}

// The capture keys, registered without modifiers while a box is active.
constexpr int kIdEsc = 100;
constexpr int kIdEnter = 101;
constexpr int kIdLeft = 102;
constexpr int kIdRight = 103;
constexpr int kIdUp = 104;
constexpr int kIdDown = 105;

} // namespace

void CaptureBox::setCursorSource(std::function<QPoint()> source) {
    cursorSource() = std::move(source);
}

QPoint CaptureBox::cursorPosition() {
    return cursorSource() ? cursorSource()() : QCursor::pos();
}

CaptureBox::CaptureBox() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowTitle(QStringLiteral("Lumiscan Capture"));
    setFixedSize(1, 1);
    followTimer.setInterval(10);
    connect(&followTimer, &QTimer::timeout, this, &CaptureBox::followMouse);
    flashTimer.setSingleShot(true);
    connect(&flashTimer, &QTimer::timeout, this, [this] {
        flashTimer.stop();
        hide();
    });
    stopTimer.setSingleShot(true);
    connect(&stopTimer, &QTimer::timeout, this, [this] {
        stopTimer.stop();
        emit stoppedMoving();
    });
    connect(KeyboardHook::instance(), &KeyboardHook::keyPressed, this, &CaptureBox::onInput);
    connect(MouseHook::instance(), &MouseHook::buttonPressed, this, &CaptureBox::onInput);
}

void CaptureBox::begin() {
    MouseHook::instance()->start();
    // The order must match kIdEsc to kIdDown, as each identifier is kIdEsc plus the index: Left is
    // 102. end() releases the same range.
    static const char* const keys[] = {"Esc", "Enter", "Left", "Right", "Up", "Down"};
    for (int i = 0; i < 6; ++i)
        KeyboardHook::instance()->setHotkey(kIdEsc + i, Hotkey(QString::fromLatin1(keys[i])));
    const QPoint cursor = cursorPosition();
    anchorX = cursor.x();
    anchorY = cursor.y();
    move(cursor);
    setFixedSize(1, 1);
    show();
    raise();
    // Comes after the anchor is set and the box shown, since a hidden box is not followed; it
    // places the first 1 x 1 box without waiting for a tick.
    followMouse();
    followTimer.start(10);
}

void CaptureBox::end() {
    MouseHook::instance()->stop();
    for (int id = kIdEsc; id <= kIdDown; ++id)
        KeyboardHook::instance()->removeHotkey(id);
    stopTimer.stop();
    followTimer.stop();
    // Forgets the last position, so that the next begin() places its box even if the pointer has
    // not moved.
    lastCursorX = -1;
    lastCursorY = -1;
    hide();
}

QRect CaptureBox::captureRect() const {
    // A box of 42 x 22 at (100, 50) gives 40 x 20 at (101, 51), and flash() adds the same border
    // back. A side of 2 or less leaves an empty rectangle.
    return QRect(x() + 1, y() + 1, width() - 2, height() - 2);
}

void CaptureBox::flash(const QRect& rect) {
    setFixedSize(rect.width() + 2, rect.height() + 2);
    updateShape();
    move(rect.x() - 1, rect.y() - 1);
    show();
    raise();
    flashTimer.start(500);
}

void CaptureBox::placeBox(int left, int top, int width, int height) {
    setFixedSize(width, height);
    move(left, top);
    updateShape();
    emit moved();
}

bool CaptureBox::tintShown() const {
    // Without a compositing manager a translucent window is drawn opaque and would hide the text under it: the
    // box is then only its border.
    static const bool compositing =
        QGuiApplication::platformName() != QLatin1String("xcb") || QX11Info::isCompositingManagerRunning();
    return backgroundEnabled && compositing;
}

void CaptureBox::updateShape() {
    if (tintShown() || width() <= 2 || height() <= 2) {
        clearMask();
        return;
    }
    const QRect whole(0, 0, width(), height());
    setMask(QRegion(whole).subtracted(QRegion(whole.adjusted(1, 1, -1, -1))));
}

void CaptureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateShape();
}

void CaptureBox::followMouse() {
    if (isVisible()) raise();
    const QPoint cursor = cursorPosition();
    const int cx = cursor.x();
    const int cy = cursor.y();
    // An unmoved pointer changes nothing, so a box nudged by the arrow keys stays put and
    // stopTimer can run out 400 ms after the last move.
    if (!isVisible() || (cx == lastCursorX && cy == lastCursorY)) return;
    stopTimer.start(400);
    lastCursorX = cx;
    lastCursorY = cy;
    // While the right button is held, the anchor travels with the pointer at the saved size: with
    // anchorX 100 and width 200, a pointer going from 300 to 310 moves anchorX to 110. After
    // release, stretching goes on from there.
    const bool dragging = MouseHook::instance()->rightButtonDown() && savedSize.isValid();

    int left = 0;
    int right = 0;
    if (cx < anchorX) {
        if (dragging) anchorX = cx + savedSize.width();
        left = cx;
        right = anchorX;
    } else {
        if (dragging) anchorX = cx - savedSize.width();
        left = anchorX;
        right = cx;
    }
    int top = 0;
    int bottom = 0;
    if (cy < anchorY) {
        if (dragging) anchorY = cy + savedSize.height();
        top = cy;
        bottom = anchorY;
    } else {
        if (dragging) anchorY = cy - savedSize.height();
        top = anchorY;
        bottom = cy;
    }
    const int w = right > left ? right - left : 1;
    const int h = bottom > top ? bottom - top : 1;
    placeBox(left, top, w, h);
}

void CaptureBox::onInput(int id) {
    // Only an active box takes input; the flashed frame and a hidden box ignore the hooks.
    if (!followTimer.isActive()) return;
    switch (id) {
    case 1:
    case kIdEnter:
        emit captured();
        break;
    case 3:
        savedSize = size();
        break;
    case kIdEsc:
        // Ended before the signal, so listeners find the box hidden and the keys released.
        end();
        emit cancel();
        break;
    case kIdLeft:
    case kIdRight:
        move(x() + (id == kIdLeft ? -1 : 1), y());
        // The box's new left edge becomes the anchor, so the next pointer move stretches from it.
        anchorX = x();
        stopTimer.start(400);
        emit moved();
        break;
    case kIdUp:
    case kIdDown:
        move(x(), y() + (id == kIdUp ? -1 : 1));
        anchorY = y();
        stopTimer.start(400);
        emit moved();
        break;
    default:
        break;
    }
}

void CaptureBox::turnOnBackground() {
    backgroundEnabled = true;
    updateShape();
    repaint();
}

void CaptureBox::turnOffBackground() {
    backgroundEnabled = false;
    updateShape();
    repaint();
}

void CaptureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode overwrites the old pixels, alpha included; blending a transparent fill would
    // leave them there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), tintShown() ? backgroundColor : QColor(0, 0, 0, 0));
    if (borderEnabled) {
        painter.setPen(QPen(borderColor, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}
