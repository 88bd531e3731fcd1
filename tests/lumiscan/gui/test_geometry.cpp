// Geometry of the capture box, the preview placements, the sample, and the regions around the pointer.
#include "gui_test_support.h"
#include "lumiscan/gui/capture_box.h"
#include "lumiscan/gui/hotkey.h"
#include "lumiscan/gui/main_window.h"
#include "lumiscan/gui/preview.h"
#include "platform/input/fake_input.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Pins down the rectangles worked out for capturing, previewing and sampling, using fixed numbers
// in place of a real mouse and keyboard. The box tests share a fixture with a fake input service
// and a settable pointer: begin() takes its start point from that pointer, moveTo() changes it and
// makes the box recompute, and end() hides the box but leaves its geometry. Keys and buttons are
// injected through the fake, mostly followed by processEvents() so that pending work is done
// before the checks. The other tests need no fixture: they call placement functions with plain
// rectangles, or build a widget and read its size, text or pixels.
class CaptureBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<platform::input::FakeInput>();
        // Ownership passes to InstallInput() on the next line, so this plain pointer is only for
        // use until TearDown() installs nullptr.
        m_input = fake.get();
        platform::input::InstallInput(std::move(fake));
        // The lambda reads m_cursor through this, so TearDown() has to clear the source before the
        // fixture object goes away.
        CaptureBox::setCursorSource([this] { return m_cursor; });
    }
    void TearDown() override {
        CaptureBox::setCursorSource(nullptr);
        KeyboardHook::instance()->stop();
        platform::input::InstallInput(nullptr);
    }
    // Sets the pointer first and then calls followMouse() directly, so a test decides exactly when
    // the box reads the new position.
    void moveTo(int x, int y, CaptureBox& box) {
        m_cursor = QPoint(x, y);
        box.followMouse();
    }
    QPoint m_cursor{100, 100};
    platform::input::FakeInput* m_input = nullptr;
};

} // namespace

TEST_F(CaptureBoxTest, StretchesFromTheStartPointToThePointerOnEitherSide) {
    CaptureBox box;
    box.begin();
    moveTo(300, 200, box);
    EXPECT_EQ(box.geometry(), QRect(100, 100, 200, 100));
    // The pointer is now left of and above the start point (100, 100), so it supplies the top left
    // corner, and the size is 100 - 50 = 50 by 100 - 60 = 40.
    moveTo(50, 60, box);
    EXPECT_EQ(box.geometry(), QRect(50, 60, 50, 40));
    box.end();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.geometry(), QRect(50, 60, 50, 40)); // kept for a re-capture
}

TEST_F(CaptureBoxTest, TheRightButtonDragsTheBoxAtItsSizeThenResizingGoesOnFromTheMovedAnchor) {
    using platform::input::MouseEvent;
    CaptureBox box;
    box.begin();
    moveTo(300, 200, box);
    m_input->InjectMouse({MouseEvent::ButtonDown, 3, 300, 200, false});
    // Pending events run before the pointer moves, so that the drag is measured from (300, 200).
    QCoreApplication::processEvents();
    // The pointer moves by (30, 10), which shifts the corner from (100, 100) to (130, 110) and
    // leaves the size at 200 by 100.
    moveTo(330, 210, box);
    EXPECT_EQ(box.geometry(), QRect(130, 110, 200, 100));
    m_input->InjectMouse({MouseEvent::ButtonUp, 3, 330, 210, false});
    // After the release the start point is the shifted corner (130, 110), not the original (100,
    // 100): 350 - 130 = 220 and 260 - 110 = 150.
    moveTo(350, 260, box);
    EXPECT_EQ(box.geometry(), QRect(130, 110, 220, 150));
    box.end();
}

TEST_F(CaptureBoxTest, KeysNudgeConfirmAndCancelAndStopMovingFiresAfterTheLastChange) {
    CaptureBox box;
    QSignalSpy captured(&box, &CaptureBox::captured);
    QSignalSpy cancelled(&box, &CaptureBox::cancel);
    QSignalSpy stopped(&box, &CaptureBox::stoppedMoving);
    box.begin();
    moveTo(300, 200, box);
    // The capture keys are taken from the desktop while the box is active.
    EXPECT_EQ(KeyboardHook::instance()->hotkeys().keys(), (QList<int>{100, 101, 102, 103, 104, 105}));
    // Each arrow key shifts the box by one pixel, so Right and Down together take it from (100,
    // 100) to (101, 101).
    m_input->PressHotKey(0, 0x27); // Right
    m_input->PressHotKey(0, 0x28); // Down
    QCoreApplication::processEvents();
    EXPECT_EQ(box.pos(), QPoint(101, 101));
    EXPECT_TRUE(WaitFor([&] { return stopped.size() == 1; }));
    m_input->PressHotKey(0, 0x0D); // Enter
    // A left press confirms just as Enter does, which makes two captured signals. The box stays
    // active after a capture, so Esc below still reaches it.
    m_input->InjectMouse({platform::input::MouseEvent::ButtonDown, 1, 0, 0, false});
    QCoreApplication::processEvents();
    EXPECT_EQ(captured.size(), 2);
    m_input->PressHotKey(0, 0x1B); // Esc
    QCoreApplication::processEvents();
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_FALSE(box.isVisible());
    // Cancelling has to give back both the capture keys and the mouse grab, or the desktop would
    // go on without them.
    EXPECT_TRUE(KeyboardHook::instance()->hotkeys().isEmpty());
    EXPECT_FALSE(m_input->MouseGrabbed());
}

TEST(CaptureBoxGeometry, CaptureRectIsTheInteriorAndAFlashFramesTheRectangle) {
    CaptureBox box;
    box.setFixedSize(100, 50);
    box.move(10, 20);
    // The border is one pixel wide on each side, so a 100 by 50 box at (10, 20) captures 98 by 48
    // from (11, 21).
    EXPECT_EQ(box.captureRect(), QRect(11, 21, 98, 48));
    CaptureBox found;
    found.flash(QRect(40, 40, 100, 20));
    // flash() does the reverse and grows the rectangle by one pixel on each side, so the border
    // lies around the found area and not on it.
    EXPECT_EQ(found.geometry(), QRect(39, 39, 102, 22));
    EXPECT_TRUE(found.isVisible());
    EXPECT_TRUE(WaitFor([&] { return !found.isVisible(); }));
    CaptureBox untouched; // never moved: an empty capture rectangle
    EXPECT_TRUE(untouched.captureRect().isEmpty());
}

TEST(PreviewPlacement, EachPositionFromTheCaptureRectangleOrTheScreen) {
    const QRect r(200, 300, 100, 40); // right 299, bottom 339, centre y 319
    const QRect a(0, 0, 1280, 1000);
    const int h = 25;
    // The Dynamic rows keep a gap of 5 from the capture rectangle: 300 - 25 - 5 = 270 above, 339 +
    // 5 = 344 below, 299 + 5 = 304 to the right. Along the right edge the bottom row is 339 - 25 =
    // 314 and the centre row 319 - 12 = 307, as 25 / 2 rounds down. Fixed bottom is 999 - 25 =
    // 974, and an unknown name falls back to the screen's top left corner.
    const struct {
        const char* position;
        QPoint expected;
    } cases[] = {
        {"Dynamic - Top Left", {200, 270}},
        {"Dynamic - Bottom Left", {200, 344}},
        {"Dynamic - Right Edge Top", {304, 300}},
        {"Dynamic - Right Edge Bottom", {304, 314}},
        {"Dynamic - Right Edge Center", {304, 307}},
        {"Fixed - Bottom Left", {0, 974}},
        {"Fixed - Top Left", {0, 0}},
        {"Somewhere else", {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(previewPosition(QString::fromLatin1(c.position), r, h, a), c.expected) << c.position;
}

TEST(PreviewPlate, AnEmptyTextDrawsNothingAndAWideTextIsCutAtTheScreenWidth) {
    Preview preview;
    preview.setText(QString());
    // grab() renders the widget without showing it, so the size is checked after a paint with
    // empty text.
    preview.grab();
    EXPECT_EQ(preview.size(), QSize(1, 1));
    preview.setText(QString(400, QLatin1Char('W')));
    EXPECT_EQ(preview.plateSize(1280).width(), 1280);
    preview.setText(QStringLiteral("Hi"));
    EXPECT_LT(preview.plateSize(1280).width(), 100);
    EXPECT_EQ(preview.plateSize(1280).height(), preview.boxHeight());
}

TEST(PreviewPlate, AStatusMessageStandsInTheBottomRightCornerAndHidesAfterItsTime) {
    Preview message;
    message.showMessage(QStringLiteral("Whitelist Enabled"));
    EXPECT_TRUE(message.isVisible());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::bottom() is the last row inside the rectangle, so the top of the plate is the font
    // height plus 6 above that row.
    EXPECT_EQ(message.y(), available.bottom() - QFontMetrics(message.font()).height() - 6);
    EXPECT_TRUE(WaitFor([&] { return !message.isVisible(); }));
    EXPECT_EQ(message.text(), QStringLiteral("Whitelist Enabled"));
}

TEST(SampleBoxGeometry, CaptureModeFillAndFrameOnA200By100Widget) {
    SampleBox sample;
    sample.resize(200, 100);
    EXPECT_EQ(sample.captureFillRect(), QRect(21, 11, 158, 78));
    // A one-pixel QPainter outline covers one pixel more than its rectangle each way, here 160 by
    // 80, so the 158 by 78 fill starting one pixel further in just fits inside it.
    EXPECT_EQ(sample.captureFrameRect(), QRect(20, 10, 159, 79));
    const QImage image = sample.grab().toImage();
    // Both checkerboard samples are taken at y = 2, above the frame's top at y = 10, so neither
    // the fill nor the frame covers them.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255));  // checkerboard, row 0 column 0
    EXPECT_EQ(image.pixelColor(22, 2), QColor(200, 200, 200)); // row 0 column 1
    EXPECT_EQ(image.pixelColor(20, 10), QColor(255, 0, 0));    // frame
}

TEST(PointerCaptures, RegionsWithTheDefaultsAndTheirClampToTheScreen) {
    const QRect single(0, 0, 1920, 1080);
    // The first two sizes run across and along the text, and the third reaches back behind the
    // pointer in a forward capture. Half of a size goes to each side, and both end pixels count,
    // so 1500 gives 1501.
    const PointerCaptureSizes line{70, 1500, 0};
    const PointerCaptureSizes forward{70, 750, 25};
    const PointerCaptureSizes bubble{500, 500, 0};
    // Unclamped sizes: 1501 x 71, 776 x 71, 501 x 501.
    EXPECT_EQ(pointerCaptureRect(PointerCapture::TextLine, {960, 540}, false, line, single).size(), QSize(1501, 71));
    // Forward capture runs from 960 - 25 = 935 to 960 + 750 = 1710, and half of 70 on either side
    // of 540 gives 505 to 575.
    EXPECT_EQ(pointerCaptureRect(PointerCapture::ForwardTextLine, {960, 540}, false, forward, single),
              QRect(QPoint(935, 505), QPoint(1710, 575)));
    EXPECT_EQ(pointerCaptureRect(PointerCapture::Bubble, {960, 540}, false, bubble, single).size(), QSize(501, 501));
    // The left end would be 10 - 750 = -740 and is cut to 0. The right end stays at 760, so the
    // region shrinks instead of sliding.
    EXPECT_EQ(pointerCaptureRect(PointerCapture::TextLine, {10, 400}, false, line, single),
              QRect(QPoint(0, 365), QPoint(760, 435)));
    // For vertical text the two sizes swap axes: x is 960 - 35 to 960 + 35, while y would be -210
    // to 1290 and is cut to the screen.
    EXPECT_EQ(pointerCaptureRect(PointerCapture::TextLine, {960, 540}, true, line, single),
              QRect(QPoint(925, 0), QPoint(995, 1079)));
    EXPECT_EQ(pointerCaptureRect(PointerCapture::Bubble, {1900, 1070}, false, bubble, single),
              QRect(QPoint(1650, 820), QPoint(1919, 1079)));
    // A screen below the primary one: the region stays on that screen instead of being cut to nothing.
    const QRect below(0, 1080, 1920, 1080);
    EXPECT_EQ(pointerCaptureRect(PointerCapture::TextLine, {10, 1500}, false, line, below),
              QRect(QPoint(0, 1465), QPoint(760, 1535)));
    // The right-hand screen of two side by side.
    const QRect right(1920, 0, 1920, 1080);
    EXPECT_EQ(pointerCaptureRect(PointerCapture::TextLine, {3000, 500}, false, line, right),
              QRect(QPoint(2250, 465), QPoint(3750, 535)));
}

TEST(PointerCaptures, FirstWordOnlyAndTheVerticalDecisionOfTheBox) {
    EXPECT_EQ(firstWordOf(QStringLiteral("Hello, world")), QStringLiteral("Hello"));
    // Text made of punctuation alone comes back as it is, not as an empty word.
    EXPECT_EQ(firstWordOf(QStringLiteral("!")), QStringLiteral("!"));
    EXPECT_EQ(firstWordOf(QStringLiteral("fin.")), QStringLiteral("fin"));
    // Auto goes by the shape of the box and does not need it to be taller than wide: 100 by 60
    // already counts as vertical, 100 by 50 does not. An explicit direction overrides the shape,
    // and French stays horizontal even when Vertical is chosen.
    EXPECT_TRUE(isVerticalCaptureFor(QStringLiteral("Japanese"), QStringLiteral("Auto"), {100, 60}));
    EXPECT_FALSE(isVerticalCaptureFor(QStringLiteral("Japanese"), QStringLiteral("Auto"), {100, 50}));
    EXPECT_TRUE(isVerticalCaptureFor(QStringLiteral("Chinese - Simplified"), QStringLiteral("Vertical"), {400, 10}));
    EXPECT_FALSE(isVerticalCaptureFor(QStringLiteral("Japanese"), QStringLiteral("Horizontal"), {10, 100}));
    EXPECT_FALSE(isVerticalCaptureFor(QStringLiteral("French"), QStringLiteral("Vertical"), {10, 100}));
}
