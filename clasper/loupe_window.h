// The full-screen magnifier window: the frozen screen picture with the lens drawn over it.
#pragma once

#include "clasper/loupe_state.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace clasper {

/// One lens as drawn: where it is, around which point, and with which settings.
struct LensPicture {
    LensRect rect;
    QPoint centre;
    LoupeConfig config;
};

/// Paints `lens` over `snapshot` already drawn at (0, 0): the stretched picture clipped to the lens shape,
/// then the frame and the crosshair. `inverted` is the snapshot with its colours inverted, used when the lens
/// inverts them. `pictureSize` is the snapshot's size in screen pixels.
void PaintLens(QPainter& painter, const QImage& snapshot, const QImage& inverted, QSize pictureSize,
               const LensPicture& lens);

/// A frameless top-most window over the whole screen showing `snapshot`. While it is shown it holds the
/// keyboard and the pointer, so every key and click reaches it; its events go to the handlers of loupe.h.
class LoupeWindow : public QWidget {
    Q_OBJECT
public:
    LoupeWindow(QImage snapshot, QRect screenGeometry);
    ~LoupeWindow() override;

    /// Shows `lens` in place of the previous one: both areas are painted again.
    void ShowLens(const LensPicture& lens);
    /// While active the pointer is hidden; before, a cross shows where it is.
    void SetActive(bool active);
    /// Hides the window and lets the keyboard and the pointer go.
    void Dismiss();

    const std::optional<LensPicture>& Lens() const { return m_lens; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QRect LensBounds(const LensPicture& lens) const;
    const QImage& InvertedSnapshot();

    QImage m_snapshot;
    QImage m_inverted;
    QSize m_pictureSize; // the snapshot in screen (logical) pixels
    std::optional<LensPicture> m_lens;
    bool m_grabbed = false;
    int m_wheelAngle = 0; // wheel turn not yet making a whole notch
};

} // namespace clasper
