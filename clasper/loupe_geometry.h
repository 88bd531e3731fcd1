// Geometry of the magnifier lens: its rectangle, what part of the screen picture it stretches, its frame and
// crosshair, the wheel's zoom steps and the bounds of the settings.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace clasper {

// Bounds of the settings. Every lens drawing divides by the zoom, and the wheel multiplies or divides it by 1.2
// without end, so it is kept where the picture stays meaningful: never below 1 (the lens never shrinks the
// screen) and never above 256 (a 256-pixel lens still shows one screen pixel).
inline constexpr float kMinZoom = 1.0f;
inline constexpr float kMaxZoom = 256.0f;
inline constexpr int kMinLensSize = 1;
inline constexpr int kMaxLensSize = 8192;
inline constexpr double kWheelStep = 1.2;

/// A rectangle with inclusive corners: right = left + width - 1, bottom = top + height - 1.
struct LensRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    bool operator==(const LensRect&) const = default;
};

/// A box in the form (left, top, right, bottom) with right and bottom excluded, as outlines are specified.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Box&) const = default;
};

/// The lens of the given size centred on (x, y); halves truncate toward zero.
LensRect LensRectAt(int x, int y, int lensWidth, int lensHeight);

/// What one lens drawing stretches: `source` (in screen-picture pixels) onto `target` (in screen pixels).
/// `empty` when nothing of the lens reaches the picture.
struct StretchPlan {
    QRectF target;
    QRectF source;
    bool empty = true;
};

/// Lens mode non-zero: stretches the area around the centre only. The target is the lens with its right and
/// bottom limited to the screen; the source is (centre - (lens size / zoom) / 2) with the size of the target
/// divided by the zoom, so a lens cut at an edge has its source cut in proportion.
StretchPlan PlanAreaStretch(const LensRect& lens, QPoint centre, float zoom, QSize screen);

/// Lens mode 0: the whole picture stretched by the zoom onto ((int)(c - c * zoom), (int)(s * zoom)) per axis,
/// so the point at the centre stays in place; the plan holds the part of it that falls in the lens.
StretchPlan PlanWholeStretch(const LensRect& lens, QPoint centre, float zoom, QSize screen);

/// The plan cut to the picture's bounds: where the source leaves the picture the target shrinks in proportion.
StretchPlan CropToPicture(const StretchPlan& plan, QSize picture);

/// The outer (black) and inner (white) outline of the lens frame.
struct FrameBoxes {
    Box black;
    Box white;
};
FrameBoxes LensFrame(const LensRect& lens, bool elliptic);

/// The two one-pixel bars of the crosshair through the lens centre: horizontal, then vertical.
struct CrosshairBoxes {
    Box horizontal;
    Box vertical;
};
CrosshairBoxes LensCrosshair(const LensRect& lens);

/// The zoom after one wheel event: multiplied by 1.2 for a positive delta, else divided by 1.2; clamped.
float ZoomAfterWheel(float zoom, int delta);

/// The settings brought into their bounds.
float ClampZoom(float zoom);
int ClampLensSize(int size);

} // namespace clasper
