// Lens geometry: the lens rectangle, the stretch plans of both lens modes, frame, crosshair, zoom steps, bounds.
#include "clasper/loupe_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace clasper;

namespace {

// The picture size behind the edge cases below: columns run from 0 to 1279 and rows from 0 to
// 1023. A lens rectangle feeds a stretch plan, which pairs a target on the screen with a source in
// this picture.
const QSize kScreen(1280, 1024);

// Right and bottom are inclusive, so right = left + width - 1. For 101x51 at (10,10) the halves
// are 50 and 25, which gives left -40, top -15, right 60 and bottom 35. Width() and Height() must
// add the 1 back.
TEST(LensRectAt, CentresTheLensWithHalvesTruncatedTowardZero) {
    struct Case {
        int x, y, w, h;
        LensRect expected;
    };
    const Case cases[] = {
        {200, 200, 500, 400, {-50, 0, 449, 399}}, // the first lens of a start with the default settings
        {10, 10, 101, 51, {-40, -15, 60, 35}},
        {0, 0, 1, 1, {0, 0, 0, 0}},
        {640, 512, 100, 100, {590, 462, 689, 561}},
    };
    for (const Case& c : cases) {
        const LensRect lens = LensRectAt(c.x, c.y, c.w, c.h);
        EXPECT_EQ(lens, c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(lens.Width(), c.w);
        EXPECT_EQ(lens.Height(), c.h);
    }
}

// The source is the lens size divided by the zoom, truncated, and centred with a truncated half:
// 500 / 3 gives 166, and 200 - 83 gives 117. Only the right and bottom edges cut here; the first
// case keeps its target at x = -50. At the right edge 1280 - 950 leaves 330 of 500 target columns,
// so the source shrinks from 250 to 250 * 330 / 500 = 165. Without that proportion the picture
// would be squeezed at the edge.
TEST(PlanAreaStretch, StretchesTheAreaAroundTheCentreAndCutsItInProportionAtTheEdges) {
    struct Case {
        const char* name;
        QPoint centre;
        int w, h;
        float zoom;
        QRectF target, source;
    };
    const Case cases[] = {
        {"500x400 x3 at (200,200)", {200, 200}, 500, 400, 3.0f, {-50, 0, 500, 400}, {117, 134, 166, 133}},
        {"cut at the right edge", {1200, 500}, 500, 400, 2.0f, {950, 300, 330, 400}, {1075, 400, 165, 200}},
        {"cut at the bottom edge", {600, 1000}, 400, 300, 2.5f, {400, 850, 400, 174}, {520, 940, 160, 69}},
        {"cut at both", {1279, 1023}, 200, 100, 4.0f, {1179, 973, 101, 51}, {1254, 1011, 25, 12}},
    };
    for (const Case& c : cases) {
        const StretchPlan plan =
            PlanAreaStretch(LensRectAt(c.centre.x(), c.centre.y(), c.w, c.h), c.centre, c.zoom, kScreen);
        ASSERT_FALSE(plan.empty) << c.name;
        EXPECT_EQ(plan.target, c.target) << c.name;
        EXPECT_EQ(plan.source, c.source) << c.name;
    }
}

// The lens starts at x = 1950 in the first case and at y = 1150 in the second, past the last
// column or row, so no target is left.
TEST(PlanAreaStretch, ALensBeyondTheScreenDrawsNothing) {
    EXPECT_TRUE(PlanAreaStretch(LensRectAt(2000, 500, 100, 100), {2000, 500}, 2.0f, kScreen).empty);
    EXPECT_TRUE(PlanAreaStretch(LensRectAt(500, 1200, 100, 100), {500, 1200}, 2.0f, kScreen).empty);
}

// 100 / 256 truncates to 0, and a source of no size could not be stretched, so it is raised to 1.
// Half of 1 truncates to 0, which leaves the source at the centre itself.
TEST(PlanAreaStretch, AHugeZoomStillStretchesOnePixel) {
    const StretchPlan plan = PlanAreaStretch(LensRectAt(300, 300, 100, 100), {300, 300}, 256.0f, kScreen);
    ASSERT_FALSE(plan.empty);
    EXPECT_EQ(plan.source, QRectF(300, 300, 1, 1));
}

// Here the whole picture is thought of as enlarged about the centre, and the lens is a window onto
// it. For (200,200) at zoom 2 the enlarged picture starts at 200 - 400 = -200, so the lens edge at
// 150 shows source column (150 + 200) / 2 = 175. The source stays fractional and may begin outside
// the picture, as with y = -2 in the last case; CropToPicture deals with that.
TEST(PlanWholeStretch, KeepsThePointAtTheCentreInPlace) {
    struct Case {
        QPoint centre;
        int w, h;
        float zoom;
        QRectF source;
    };
    const Case cases[] = {
        {{200, 200}, 100, 100, 2.0f, {175, 175, 50, 50}},
        {{640, 512}, 300, 300, 3.0f, {590, 462, 100, 100}},
        // The picture's origin (101 - 101 * 2.5 = -151.5) truncates toward zero, to -151.
        {{101, 0}, 10, 10, 2.5f, {98.8, -2, 4, 4}},
    };
    for (const Case& c : cases) {
        const LensRect lens = LensRectAt(c.centre.x(), c.centre.y(), c.w, c.h);
        const StretchPlan plan = PlanWholeStretch(lens, c.centre, c.zoom, kScreen);
        ASSERT_FALSE(plan.empty);
        EXPECT_EQ(plan.target, QRectF(lens.ToQRect()));
        // Values such as (96 + 151) / 2.5 = 98.8 have no exact binary form, hence the tolerance.
        EXPECT_NEAR(plan.source.x(), c.source.x(), 1e-9);
        EXPECT_NEAR(plan.source.y(), c.source.y(), 1e-9);
        EXPECT_NEAR(plan.source.width(), c.source.width(), 1e-9);
        EXPECT_NEAR(plan.source.height(), c.source.height(), 1e-9);
    }
}

// Source and target must shrink together to keep the scale. 100 target pixels show 50 source
// pixels, so cutting 10 source pixels on the left and top moves the target by 20. A source wholly
// outside gives an empty plan, and one wholly inside leaves the target alone.
TEST(CropToPicture, ShrinksTheTargetWhereTheSourceLeavesThePicture) {
    StretchPlan plan;
    plan.target = QRectF(0, 0, 100, 100);
    plan.source = QRectF(-10, -10, 50, 50);
    plan.empty = false;
    const StretchPlan cropped = CropToPicture(plan, kScreen);
    ASSERT_FALSE(cropped.empty);
    EXPECT_EQ(cropped.source, QRectF(0, 0, 40, 40));
    EXPECT_EQ(cropped.target, QRectF(20, 20, 80, 80));

    plan.source = QRectF(1300, 0, 50, 50);
    EXPECT_TRUE(CropToPicture(plan, kScreen).empty);
    plan.source = QRectF(100, 100, 50, 50);
    EXPECT_EQ(CropToPicture(plan, kScreen).target, plan.target);
}

// The black outline is inset by 1 for the ellipse and by 0 for the rectangle; the white one is
// inset by 2 for both.
TEST(LensFrame, OutlinesBothShapes) {
    const LensRect lens{10, 20, 109, 119};
    const FrameBoxes ellipse = LensFrame(lens, true);
    EXPECT_EQ(ellipse.black, (Box{11, 21, 108, 118}));
    EXPECT_EQ(ellipse.white, (Box{12, 22, 107, 117}));
    const FrameBoxes rectangle = LensFrame(lens, false);
    EXPECT_EQ(rectangle.black, (Box{10, 20, 109, 119}));
    EXPECT_EQ(rectangle.white, (Box{12, 22, 107, 117}));
}

// The centre is the truncated mean of the inclusive edges: (-50 + 449) / 2 gives 199, and each bar
// reaches from 10 before it to 10 after it, one pixel thick. In the last case -51 / 2 gives -25,
// where rounding down would give -26.
TEST(LensCrosshair, DrawsTwentyPixelBarsThroughTheCentre) {
    struct Case {
        LensRect lens;
        Box horizontal, vertical;
    };
    const Case cases[] = {
        {{-50, 0, 449, 399}, {189, 199, 209, 200}, {199, 189, 200, 209}},
        {{0, 0, 100, 100}, {40, 50, 60, 51}, {50, 40, 51, 60}},
        {{-30, -30, -21, -21}, {-35, -25, -15, -24}, {-25, -35, -24, -15}}, // truncation toward zero
    };
    for (const Case& c : cases) {
        const CrosshairBoxes cross = LensCrosshair(c.lens);
        EXPECT_EQ(cross.horizontal, c.horizontal);
        EXPECT_EQ(cross.vertical, c.vertical);
    }
}

TEST(ZoomAfterWheel, MultipliesOrDividesByOnePointTwo) {
    EXPECT_FLOAT_EQ(ZoomAfterWheel(2.0f, 120), 2.4f);
    EXPECT_FLOAT_EQ(ZoomAfterWheel(2.0f, -120), 2.0f / 1.2f);
    // Only the sign of the turn counts here: 15 zooms as far as 120. Gathering small turns into
    // whole notches is the window's job.
    EXPECT_FLOAT_EQ(ZoomAfterWheel(2.0f, 15), 2.4f);

    float zoom = 3.0f;
    for (int i = 0; i < 20; ++i)
        zoom = ZoomAfterWheel(zoom, 120);
    // Twenty notches reach about 115, still below the upper bound of 256. A clamp on the way up
    // would make the way back miss 3.0.
    EXPECT_NEAR(zoom, 3.0f * std::pow(1.2f, 20.0f), 1e-3);
    for (int i = 0; i < 20; ++i)
        zoom = ZoomAfterWheel(zoom, -120);
    EXPECT_NEAR(zoom, 3.0f, 1e-5);
}

TEST(ZoomAfterWheel, StopsAtTheBounds) {
    float zoom = 1.5f;
    for (int i = 0; i < 50; ++i)
        zoom = ZoomAfterWheel(zoom, -120);
    // The third notch down would give about 0.87 and is held at the bound. From there the 31st
    // notch up passes 256. Clamped values are exact, so no tolerance is needed.
    EXPECT_EQ(zoom, kMinZoom);
    for (int i = 0; i < 100; ++i)
        zoom = ZoomAfterWheel(zoom, 120);
    EXPECT_EQ(zoom, kMaxZoom);
}

// NaN compares false with everything, so a plain comparison against the bounds could let it
// through; it has to come out as the lowest zoom.
TEST(Bounds, BringZoomsAndSizesIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> zooms[] = {{0.0f, 1.0f}, {-3.0f, 1.0f}, {0.5f, 1.0f},   {nan, 1.0f},
                                             {-inf, 1.0f}, {inf, 256.0f}, {1e9f, 256.0f}, {3.5f, 3.5f}};
    for (auto [in, out] : zooms)
        EXPECT_EQ(ClampZoom(in), out) << in;
    const std::pair<int, int> sizes[] = {{0, 1}, {-5, 1}, {100000, 8192}, {500, 500}, {1, 1}, {8192, 8192}};
    for (auto [in, out] : sizes)
        EXPECT_EQ(ClampLensSize(in), out) << in;
}

} // namespace
