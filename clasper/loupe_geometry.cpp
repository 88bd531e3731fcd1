// Geometry of the magnifier lens: rectangles, stretch plans, frame, crosshair, zoom steps and bounds.
#include "clasper/loupe_geometry.h"

#include <algorithm>

namespace clasper {

// Works out, without touching shared state, the rectangles one lens drawing needs. PaintLens picks
// one of the two planners by lens mode, passes the plan through CropToPicture, then draws the
// frame and crosshair boxes over the result. LensRect corners are inclusive, so a 100-pixel lens
// at x = 200 spans 150 to 249.
LensRect LensRectAt(int x, int y, int lensWidth, int lensHeight) {
    LensRect lens;
    lens.left = x - lensWidth / 2;
    lens.top = y - lensHeight / 2;
    lens.right = lens.left + lensWidth - 1;
    lens.bottom = lens.top + lensHeight - 1;
    return lens;
}

StretchPlan PlanAreaStretch(const LensRect& lens, QPoint centre, float zoom, QSize screen) {
    StretchPlan plan;
    // Left and top may stay negative; CropToPicture cuts that side later. With a 1920-pixel
    // screen, centre 1900, lens 100 and zoom 2, the target is 1850 to 1919 and the source starts
    // at 1875, 35 wide.
    const int right = std::min(lens.right, screen.width() - 1);
    const int bottom = std::min(lens.bottom, screen.height() - 1);
    const int dw = right - lens.left + 1;
    const int dh = bottom - lens.top + 1;
    if (dw <= 0 || dh <= 0 || right < 0 || bottom < 0) return plan;
    // The source's origin follows the full lens size, its extent the part of the lens left on the screen.
    const int sw = static_cast<int>(lens.Width() / zoom);
    const int sh = static_cast<int>(lens.Height() / zoom);
    // A 100-pixel lens at zoom 256 would truncate to a source of 0, which CropToPicture treats as
    // empty, so at least one pixel is kept.
    const int sourceWidth = std::max(1, static_cast<int>(dw / zoom));
    const int sourceHeight = std::max(1, static_cast<int>(dh / zoom));
    plan.target = QRect(lens.left, lens.top, dw, dh);
    plan.source = QRectF(centre.x() - sw / 2, centre.y() - sh / 2, sourceWidth, sourceHeight);
    plan.empty = false;
    return plan;
}

StretchPlan PlanWholeStretch(const LensRect& lens, QPoint centre, float zoom, QSize screen) {
    StretchPlan plan;
    const int originX = static_cast<int>(centre.x() - centre.x() * zoom);
    const int originY = static_cast<int>(centre.y() - centre.y() * zoom);
    const int stretchedWidth = static_cast<int>(screen.width() * zoom);
    const int stretchedHeight = static_cast<int>(screen.height() * zoom);
    if (stretchedWidth <= 0 || stretchedHeight <= 0 || lens.Width() <= 0 || lens.Height() <= 0) return plan;
    // Maps stretched pixels back to the screen. Centre 200 at zoom 2 puts the origin at -200, so a
    // lens from 150 to 249 reads 50 pixels from (150 + 200) * 0.5 = 175.
    const double scaleX = static_cast<double>(screen.width()) / stretchedWidth;
    const double scaleY = static_cast<double>(screen.height()) / stretchedHeight;
    plan.target = lens.ToQRect();
    plan.source = QRectF((lens.left - originX) * scaleX, (lens.top - originY) * scaleY, lens.Width() * scaleX,
                         lens.Height() * scaleY);
    plan.empty = false;
    return plan;
}

StretchPlan CropToPicture(const StretchPlan& plan, QSize picture) {
    StretchPlan cropped;
    if (plan.empty || plan.source.width() <= 0 || plan.source.height() <= 0) return cropped;
    const QRectF kept = plan.source.intersected(QRectF(0, 0, picture.width(), picture.height()));
    if (kept.isEmpty()) return cropped;
    // Target pixels per source pixel: a source from -25, 50 wide, with a target from -50, 100
    // wide, keeps 0 to 25 and lands on 0 to 50.
    const double scaleX = plan.target.width() / plan.source.width();
    const double scaleY = plan.target.height() / plan.source.height();
    cropped.source = kept;
    cropped.target = QRectF(plan.target.left() + (kept.left() - plan.source.left()) * scaleX,
                            plan.target.top() + (kept.top() - plan.source.top()) * scaleY, kept.width() * scaleX,
                            kept.height() * scaleY);
    cropped.empty = false;
    return cropped;
}

FrameBoxes LensFrame(const LensRect& lens, bool elliptic) {
    const int l = lens.left, t = lens.top, r = lens.right, b = lens.bottom;
    FrameBoxes frame;
    frame.black = elliptic ? Box{l + 1, t + 1, r - 1, b - 1} : Box{l, t, r, b};
    frame.white = Box{l + 2, t + 2, r - 2, b - 2};
    return frame;
}

CrosshairBoxes LensCrosshair(const LensRect& lens) {
    const double mx = (lens.left + lens.right) * 0.5;
    const double my = (lens.top + lens.bottom) * 0.5;
    CrosshairBoxes cross;
    // The bars keep their 20-pixel length whatever the lens size, so they can stick out of a small
    // lens; LoupeWindow::LensBounds adds them to the repaint area for that reason.
    cross.horizontal =
        Box{static_cast<int>(mx - 10), static_cast<int>(my), static_cast<int>(mx + 10), static_cast<int>(my + 1)};
    cross.vertical =
        Box{static_cast<int>(mx), static_cast<int>(my - 10), static_cast<int>(mx + 1), static_cast<int>(my + 10)};
    return cross;
}

float ZoomAfterWheel(float zoom, int delta) {
    // Only the sign of delta counts, so a caller must make one call per notch.
    const double next = delta > 0 ? zoom * kWheelStep : zoom / kWheelStep;
    return ClampZoom(static_cast<float>(next));
}

float ClampZoom(float zoom) {
    if (!(zoom >= kMinZoom)) return kMinZoom; // also a zoom that is not a number
    return std::min(zoom, kMaxZoom);
}

int ClampLensSize(int size) {
    return std::clamp(size, kMinLensSize, kMaxLensSize);
}

} // namespace clasper
