// The full-screen magnifier window: painting the frozen picture and the lens, and passing on its events.
#include "clasper/loupe_window.h"

#include "clasper/loupe.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace clasper {

namespace {

constexpr int kWheelNotch = 120;

QRect BoxToRect(const Box& box) {
    return QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
}

// An outline of a box whose right and bottom are excluded, with a one-pixel pen.
void DrawOutline(QPainter& painter, const Box& box, bool elliptic, Qt::GlobalColor colour) {
    painter.setPen(QPen(colour, 0));
    const QRect rect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
    if (elliptic)
        painter.drawEllipse(rect);
    else
        painter.drawRect(rect);
}

} // namespace

void PaintLens(QPainter& painter, const QImage& snapshot, const QImage& inverted, QSize pictureSize,
               const LensPicture& lens) {
    const LoupeConfig& config = lens.config;
    const QRect lensRect = lens.rect.ToQRect();
    if (lensRect.isEmpty()) return;

    painter.save();
    painter.setClipRegion(QRegion(lensRect, config.elliptic ? QRegion::Ellipse : QRegion::Rectangle));
    const StretchPlan plan = config.lensMode != 0 ? PlanAreaStretch(lens.rect, lens.centre, config.zoom, pictureSize)
                                                  : PlanWholeStretch(lens.rect, lens.centre, config.zoom, pictureSize);
    const StretchPlan shown = CropToPicture(plan, pictureSize);
    // Beyond the edges of the picture there is nothing to magnify.
    painter.fillRect(lensRect, Qt::black);
    if (!shown.empty) {
        const qreal ratio = snapshot.devicePixelRatio();
        const QRectF source(shown.source.topLeft() * ratio, shown.source.size() * ratio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(shown.target, config.invertColours ? inverted : snapshot, source);
    }
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    if (config.drawFrame) {
        const FrameBoxes frame = LensFrame(lens.rect, config.elliptic != 0);
        DrawOutline(painter, frame.black, config.elliptic != 0, Qt::black);
        DrawOutline(painter, frame.white, config.elliptic != 0, Qt::white);
    }
    const CrosshairBoxes cross = LensCrosshair(lens.rect);
    painter.fillRect(BoxToRect(cross.horizontal), Qt::black);
    painter.fillRect(BoxToRect(cross.vertical), Qt::black);
    painter.restore();
}

LoupeWindow::LoupeWindow(QImage snapshot, QRect screenGeometry)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint),
      m_snapshot(std::move(snapshot)) {
    setObjectName(QStringLiteral("Classecapture"));
    // Closing it must never end the caller's program, whatever other windows it shows.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const qreal ratio = m_snapshot.devicePixelRatio();
    m_pictureSize = (QSizeF(m_snapshot.size()) / ratio).toSize();
    setGeometry(screenGeometry);
}

LoupeWindow::~LoupeWindow() {
    Dismiss();
}

void LoupeWindow::ShowLens(const LensPicture& lens) {
    QRegion dirty(LensBounds(lens));
    if (m_lens) dirty += LensBounds(*m_lens);
    m_lens = lens;
    update(dirty);
}

void LoupeWindow::SetActive(bool active) {
    setCursor(active ? Qt::BlankCursor : Qt::CrossCursor);
}

void LoupeWindow::Dismiss() {
    if (m_grabbed) {
        releaseKeyboard();
        releaseMouse();
        m_grabbed = false;
    }
    hide();
}

QRect LoupeWindow::LensBounds(const LensPicture& lens) const {
    const CrosshairBoxes cross = LensCrosshair(lens.rect);
    return lens.rect.ToQRect() | BoxToRect(cross.horizontal) | BoxToRect(cross.vertical);
}

const QImage& LoupeWindow::InvertedSnapshot() {
    if (m_inverted.isNull()) {
        m_inverted = m_snapshot.convertToFormat(QImage::Format_RGB32);
        m_inverted.invertPixels(QImage::InvertRgb);
    }
    return m_inverted;
}

void LoupeWindow::paintEvent(QPaintEvent*) {
    if (!m_grabbed && isVisible()) {
        // The first paint comes once the window is on the screen, which is when X lets it take the input.
        grabKeyboard();
        grabMouse();
        activateWindow();
        m_grabbed = true;
    }
    QPainter painter(this);
    // Outside the lens the screen shows the picture in its normal colours.
    painter.drawImage(QPoint(0, 0), m_snapshot);
    if (m_lens)
        PaintLens(painter, m_snapshot, m_lens->config.invertColours ? InvertedSnapshot() : m_snapshot, m_pictureSize,
                  *m_lens);
}

void LoupeWindow::mouseMoveEvent(QMouseEvent* event) {
    OnLoupeMouseMove(event->pos());
}

void LoupeWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLoupeLeftDown();
}

void LoupeWindow::mouseReleaseEvent(QMouseEvent*) {}

void LoupeWindow::wheelEvent(QWheelEvent* event) {
    // Only the vertical wheel zooms. A mouse wheel's notch is 120; a touchpad sends the same turn in small
    // pieces, which are gathered into notches so that one gesture is not dozens of zoom steps.
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    if ((delta > 0) != (m_wheelAngle > 0)) m_wheelAngle = 0;
    m_wheelAngle += delta;
    const QPoint at = event->position().toPoint();
    for (; m_wheelAngle >= kWheelNotch; m_wheelAngle -= kWheelNotch)
        OnLoupeWheel(kWheelNotch, at);
    for (; m_wheelAngle <= -kWheelNotch; m_wheelAngle += kWheelNotch)
        OnLoupeWheel(-kWheelNotch, at);
}

void LoupeWindow::keyPressEvent(QKeyEvent* event) {
    OnLoupeKey(event->key());
}

void LoupeWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    OnLoupeClosed(this);
}

} // namespace clasper
