// The magnifier's state behind its window: wheel steps on the stored zoom, StartMM's borrowed settings, a
// second start, GetF, and the bounds of the stored settings.
#include "clasper/loupe.h"
#include "clasper/loupe_state.h"
#include "clasper/loupe_window.h"
#include "screen_fixture.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

using namespace clasper;
using namespace clasper_test;

namespace {

// Drives the real magnifier window and checks the globals behind it, g_loupeState for the settings
// and centre and g_loupeHandles for the window. Settings go in through SetLoupeConfig, Start opens
// the window, and input then arrives either from the faked pointer, wheel and keyboard or as a
// wheel event sent straight to the widget. The first way needs WaitFor, while the second has taken
// effect when the call returns. Since the state is global, it is reset before and after each test.
class LoupeWindowState : public testing::Test {
protected:
    void SetUp() override { ResetLoupeState(); }
    void TearDown() override { ResetLoupeState(); }

    // Starts the magnifier and waits until its window is on the screen.
    static LoupeWindow* Start() {
        if (StartLoupe() == 0) return nullptr;
        LoupeWindow* window = g_loupeHandles.window;
        // windowHandle() is null until the native window exists, so it is tested before
        // isExposed().
        const bool exposed = WaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); });
        return exposed ? window : nullptr;
    }

    // Counts by object name among the top-level widgets, so a second window would be found even if
    // g_loupeHandles no longer pointed to it.
    static int MagnifierWindows() {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("Classecapture")) ++count;
        return count;
    }

    static void SendWheel(QWidget* window, QPoint angle, QPoint at) {
        QWheelEvent event(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
    }

    FakeInput m_input;
};

TEST_F(LoupeWindowState, WheelNotchesOfTheUserMultiplyAndDivideTheStoredZoom) {
    SetLoupeConfig(300, 300, 3.0f, 0, 0, 1, 0);
    ASSERT_NE(Start(), nullptr);
    m_input.MovePointer(500, 400);
    m_input.Wheel(true);
    // Waits for the first notch, 3.0 * 1.2 = 3.6, before more are sent, so the centre is checked
    // after one known step.
    ASSERT_TRUE(WaitFor([] { return std::abs(g_loupeState.config.zoom - 3.6f) < 1e-5f; })) << g_loupeState.config.zoom;
    EXPECT_EQ(QPoint(g_loupeState.centreX, g_loupeState.centreY), QPoint(500, 400));

    // Starts at 1 because one notch has already been turned; the total is 20, the same number as
    // on the way back.
    for (int i = 1; i < 20; ++i)
        m_input.Wheel(true);
    const float top = 3.0f * std::pow(1.2f, 20.0f);
    ASSERT_TRUE(WaitFor([&] { return std::abs(g_loupeState.config.zoom - top) < 1e-3f; })) << g_loupeState.config.zoom;
    for (int i = 0; i < 20; ++i)
        m_input.Wheel(false);
    ASSERT_TRUE(WaitFor([] { return std::abs(g_loupeState.config.zoom - 3.0f) < 1e-5f; })) << g_loupeState.config.zoom;
    // The lens shown is drawn with the zoom of the last notch.
    EXPECT_NEAR(g_loupeHandles.window->Lens()->config.zoom, 3.0f, 1e-5f);
}

TEST_F(LoupeWindowState, OnlyTheVerticalWheelZoomsAndOnlyByWholeNotches) {
    SetLoupeConfig(300, 300, 2.0f, 0, 0, 1, 0);
    LoupeWindow* window = Start();
    ASSERT_NE(window, nullptr);
    // The horizontal part of the angle must leave the zoom alone.
    SendWheel(window, {120, 0}, {300, 300});
    EXPECT_EQ(g_loupeState.config.zoom, 2.0f);
    SendWheel(window, {0, -120}, {300, 300});
    EXPECT_FLOAT_EQ(g_loupeState.config.zoom, 2.0f / 1.2f);
    EXPECT_EQ(window->Lens()->centre, QPoint(300, 300));

    // A touchpad's small pieces of turn: four of 30 make one notch; a turn back starts a new notch.
    SetLoupeConfig(300, 300, 2.0f, 0, 0, 1, 0);
    for (int i = 0; i < 3; ++i)
        SendWheel(window, {0, 30}, {400, 300});
    EXPECT_EQ(g_loupeState.config.zoom, 2.0f);
    SendWheel(window, {0, 30}, {400, 300});
    EXPECT_FLOAT_EQ(g_loupeState.config.zoom, 2.4f);
    // The turn back drops the 90 gathered so far and begins again at -90, which is short of a
    // notch either way.
    SendWheel(window, {0, 90}, {400, 300});
    SendWheel(window, {0, -90}, {400, 300});
    EXPECT_FLOAT_EQ(g_loupeState.config.zoom, 2.4f);
    // The direction changes once more, so the waiting -90 is dropped and 360 makes three notches.
    // Had it been kept, 270 would make only two.
    SendWheel(window, {0, 360}, {400, 300});
    EXPECT_FLOAT_EQ(g_loupeState.config.zoom, 2.4f * 1.2f * 1.2f * 1.2f);
}

// Each flag is passed as 1 minus its stored value, and the sizes and zoom differ from the stored
// ones too, so a borrowed value that stayed behind would show. The call returns the stored mode,
// not the borrowed one.
TEST_F(LoupeWindowState, StartMMLeavesTheStoredSettingsExactlyAsItFoundThem) {
    struct Stored {
        int w, h;
        float zoom;
        int frame, elliptic, mode, invert;
    };
    const Stored stored[] = {{500, 400, 3.0f, 1, 1, 1, 0}, {100, 25, 1.5f, 0, 0, 0, 1}, {2000, 1200, 5.0f, 1, 0, 0, 1}};
    for (const Stored& s : stored) {
        SetLoupeConfig(s.w, s.h, s.zoom, s.frame, s.elliptic, s.mode, s.invert);
        const LoupeConfig before = g_loupeState.config;
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(DrawLensOnce(700, 300, 240, 160, 4, 1 - s.frame, 1 - s.elliptic, 1 - s.mode), s.mode);
        EXPECT_EQ(g_loupeState.config, before);

        // The lens shown was drawn with the borrowed settings; the inversion is not one of them.
        const LensPicture& lens = *g_loupeHandles.window->Lens();
        EXPECT_EQ(lens.rect, LensRectAt(700, 300, 240, 160));
        EXPECT_EQ(lens.config.zoom, 4.0f);
        EXPECT_EQ(lens.config.drawFrame, 1 - s.frame);
        EXPECT_EQ(lens.config.elliptic, 1 - s.elliptic);
        EXPECT_EQ(lens.config.lensMode, 1 - s.mode);
        EXPECT_EQ(lens.config.invertColours, s.invert);
        // SetUp runs once for the whole loop, so each case needs its own reset. It comes after the
        // checks because they read the lens of the current window.
        ResetLoupeState();
    }
}

TEST_F(LoupeWindowState, StartMMWithAZeroZoomDrawsAtTheLowestZoom) {
    ASSERT_NE(Start(), nullptr);
    // The zoom is a whole number here and 0 can be passed. A source is sized by dividing by the
    // zoom, so the bound has to apply to borrowed settings as well as stored ones.
    DrawLensOnce(400, 400, 200, 200, 0, 0, 0, 1);
    EXPECT_EQ(g_loupeHandles.window->Lens()->config.zoom, kMinZoom);
}

TEST_F(LoupeWindowState, ASecondStartKeepsTheOneWindowAndDrawsTheLensAgainAt200200) {
    LoupeWindow* window = Start();
    ASSERT_NE(window, nullptr);
    // Moves the lens away first; otherwise a second start that drew nothing would still find it at
    // (200,200).
    DrawLensAt(800, 600);
    EXPECT_EQ(StartLoupe(), 1);
    EXPECT_EQ(g_loupeHandles.window, window);
    EXPECT_EQ(MagnifierWindows(), 1);
    EXPECT_EQ(window->Lens()->centre, QPoint(200, 200));
}

TEST_F(LoupeWindowState, GetFEndsTheWindowAtOnce) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(RestartLoupe(), 3);
    EXPECT_EQ(g_loupeHandles.window, nullptr);
    // No event loop runs between the call and this count, so a window merely marked with
    // deleteLater would still be listed. The second call shows that the answer is 3 without a
    // window too.
    EXPECT_EQ(MagnifierWindows(), 0);
    EXPECT_EQ(RestartLoupe(), 3);
}

TEST_F(LoupeWindowState, SettingsTakeEffectAtTheNextLensDrawing) {
    SetLoupeConfig(300, 300, 2.0f, 0, 0, 1, 0);
    LoupeWindow* window = Start();
    ASSERT_NE(window, nullptr);
    SetLoupeConfig(400, 100, 4.0f, 1, 1, 0, 1);
    // Storing settings draws nothing: the lens keeps its own copy of the old ones until the
    // pointer move below causes a drawing.
    EXPECT_EQ(window->Lens()->config.zoom, 2.0f);
    m_input.MovePointer(600, 500);
    ASSERT_TRUE(WaitFor([&] { return window->Lens()->centre == QPoint(600, 500); }));
    EXPECT_EQ(window->Lens()->config, g_loupeState.config);
    EXPECT_EQ(window->Lens()->rect, LensRectAt(600, 500, 400, 100));
}

TEST_F(LoupeWindowState, TheCallersWindowGetsTheKeyboardBackAtTheEnd) {
    QWidget editor;
    editor.setGeometry(100, 100, 400, 300);
    editor.show();
    editor.activateWindow();
    // Activation comes from the window system with a delay. The editor must hold it before the
    // magnifier starts, or there would be no earlier active window to return to.
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &editor; }));
    LoupeWindow* window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window; }));
    m_input.PressKey(platform::input::vk::kEscape);
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &editor; }));
    EXPECT_EQ(g_loupeHandles.window, nullptr);
}

TEST_F(LoupeWindowState, StoredSettingsAreInTheirBounds) {
    // The mode is stored and returned as given, even 7, while sizes and zoom are clamped.
    EXPECT_EQ(SetLoupeConfig(-1, 99999, 0.0f, 1, 0, 7, 0), 7);
    EXPECT_EQ(g_loupeState.config.lensWidth, kMinLensSize);
    EXPECT_EQ(g_loupeState.config.lensHeight, kMaxLensSize);
    EXPECT_EQ(g_loupeState.config.zoom, kMinZoom);
    SetLoupeConfig(500, 400, 1e30f, 1, 0, 1, 0);
    EXPECT_EQ(g_loupeState.config.zoom, kMaxZoom);
}

} // namespace

int main(int argc, char** argv) {
    // Widgets need a QApplication, so it is built before any test runs and outlives them. Qt takes
    // its own options out of argc and argv before GoogleTest reads the rest.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
