// libClasper.so as a Qt program loads and drives it: the lens over a known full-screen picture, checked on the
// X server's screen, with the pointer, wheel, clicks and keys of a user.
#include "screen_fixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace clasper_test;

namespace {

using SetConfFn = int (*)(int, int, float, int, int, int, int);
using StartloupeFn = int (*)();
using StartMMFn = int (*)(int, int, int, int, int, int, int, int, int);
using GetFFn = int (*)();

// Loads libClasper.so with dlopen, calls its four functions and judges them by the pixels on the
// screen. The picture window and the library are set up once and shared by the tests. Each test
// starts with the pointer at (200, 200), and most of them set up a lens, start it and poll the
// screen until the lens appears and later goes away. A test must therefore leave the magnifier
// ended and the library loaded for the next one.
struct Library {
    void* handle = nullptr;
    SetConfFn SetConf = nullptr;
    StartloupeFn Startloupe = nullptr;
    StartMMFn StartMM = nullptr;
    GetFFn GetF = nullptr;
};

class ClasperLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        s_window = new PictureWindow(KnownPicture(screen));
        s_window->show();
        // At least 100 samples must match before the library is loaded, since the later checks all
        // compare the screen with this picture.
        ASSERT_TRUE(WaitFor([] { return CheckScreenShows(GrabScreen(), s_window->Picture()).Passed(100); }))
            << "the known picture never reached the screen";
        Load();
    }

    static void Load() {
        // RTLD_NOW resolves the library's symbols here, so a missing one fails the load and not a
        // later call. RTLD_LOCAL keeps its names from serving other libraries, so the functions
        // are reached through dlsym.
        s_library.handle = dlopen(TELLARO_BIN_DIR "/libClasper.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(s_library.handle, nullptr) << dlerror();
        s_library.SetConf = reinterpret_cast<SetConfFn>(dlsym(s_library.handle, "SetConf"));
        s_library.Startloupe = reinterpret_cast<StartloupeFn>(dlsym(s_library.handle, "Startloupe"));
        s_library.StartMM = reinterpret_cast<StartMMFn>(dlsym(s_library.handle, "StartMM"));
        s_library.GetF = reinterpret_cast<GetFFn>(dlsym(s_library.handle, "GetF"));
        ASSERT_TRUE(s_library.SetConf && s_library.Startloupe && s_library.StartMM && s_library.GetF);
    }

    static void TearDownTestSuite() {
        // The library is closed while the window and the QApplication still exist.
        if (s_library.handle) dlclose(s_library.handle);
        delete s_window;
    }

    void SetUp() override {
        // Stops the test before it calls through a null pointer when no library is loaded.
        ASSERT_TRUE(s_library.handle);
        // The tests expect their first lens around this point.
        m_input.MovePointer(200, 200);
    }

    void TearDown() override {
        // A test that failed halfway may leave its lens up. GetF ends it so that the next test
        // finds the bare picture.
        if (ShownMagnifier()) s_library.GetF();
        EXPECT_TRUE(WaitFor([] { return ShownMagnifier() == nullptr; }));
        EXPECT_TRUE(WaitFor([] { return CheckScreenShows(GrabScreen(), Picture()).Passed(100); }))
            << "the screen did not come back to the picture";
    }

    static const QImage& Picture() { return s_window->Picture(); }

    // Waits until the screen shows `lens` over the picture, inside and around it.
    static ::testing::AssertionResult ShowsLens(const LensExpectation& lens, int atLeast = 30) {
        // These outlive the polling, so a failure saves and describes the last frame that was
        // judged.
        CheckReport inside, around;
        QImage screen;
        const bool shown = WaitFor([&] {
            screen = GrabScreen();
            inside = CheckLensInside(screen, Picture(), lens);
            around = CheckAroundLens(screen, Picture(), lens);
            return inside.Passed(atLeast) && around.Passed(10);
        });
        if (shown) return ::testing::AssertionSuccess();
        screen.save(QStringLiteral("clasper-failure.png"));
        return ::testing::AssertionFailure()
               << "lens at (" << lens.centre.x() << ", " << lens.centre.y() << "): inside " << inside.checked
               << " checked, " << inside.mismatches << " wrong " << inside.first.toStdString() << "; around "
               << around.checked << " checked, " << around.mismatches << " wrong " << around.first.toStdString();
    }

    static QRgb ScreenPixel(int x, int y) { return GrabScreen().pixel(x, y); }

    // Waits until the magnifier window is gone and the screen shows the picture again.
    static bool Ends() {
        // The window can be gone before the screen is repainted, so the two are awaited one after
        // the other.
        return WaitFor([] { return ShownMagnifier() == nullptr; }) &&
               WaitFor([] { return CheckScreenShows(GrabScreen(), Picture()).Passed(100); });
    }

    static inline PictureWindow* s_window = nullptr;
    static inline Library s_library;
    FakeInput m_input;
};

TEST_F(ClasperLibrary, FirstLensIsTheOutlinedEllipseOfTheSettingsAndFollowsThePointer) {
    // After the zoom come four switches. The second selects the ellipse, the third the lens mode
    // and the fourth the inverted colours, while the outline's pixels are checked with the first
    // set to 1.
    EXPECT_EQ(s_library.SetConf(500, 400, 3.0f, 1, 1, 1, 0), 1);
    ASSERT_NE(s_library.Startloupe(), 0);
    ASSERT_TRUE(ShowsLens({{200, 200}, {500, 400}, 3.0f, true, false}));

    const QImage screen = GrabScreen();
    // The crosshair through the centre, and the black and white outline at the top of the ellipse.
    EXPECT_EQ(screen.pixel(193, 199) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(screen.pixel(199, 193) & 0xFFFFFF, 0x000000u);
    // The lens is 400 high around row 200, so its box begins at row 0 and the outline shows in the
    // rows just below.
    EXPECT_EQ(screen.pixel(200, 1) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(screen.pixel(200, 2) & 0xFFFFFF, 0xFFFFFFu);

    m_input.MovePointer(700, 400);
    ASSERT_TRUE(ShowsLens({{700, 400}, {500, 400}, 3.0f, true, false}));
    // Where the first lens was, the picture is back.
    EXPECT_TRUE(CheckScreenShows(GrabScreen().copy(0, 0, 440, 190), Picture().copy(0, 0, 440, 190)).Passed(50));

    // Row 810 is the middle of the white band drawn from 720 to 899, so the screenshot shows
    // enlarged words.
    m_input.MovePointer(640, 810);
    ASSERT_TRUE(WaitFor([] { return ScreenPixel(639, 805) == 0xFF000000u; })); // its crosshair over the text
    SaveScreenshot(GrabScreen(), QStringLiteral("clasper-magnifier.png"));

    m_input.PressKey(platform::input::vk::kEscape);
    EXPECT_TRUE(Ends());
}

TEST_F(ClasperLibrary, RectangularInvertedLensWithItsFrameEndsOnALeftClick) {
    s_library.SetConf(300, 200, 2.0f, 1, 0, 1, 1);
    ASSERT_NE(s_library.Startloupe(), 0);
    // Inverted means 255 minus each channel: a block with blue 190 has to appear with blue 65.
    ASSERT_TRUE(ShowsLens({{200, 200}, {300, 200}, 2.0f, false, true}));
    m_input.MovePointer(600, 400);
    ASSERT_TRUE(ShowsLens({{600, 400}, {300, 200}, 2.0f, false, true}));
    // Lens 450..749 x 300..499: black outline on its first column and row, white two pixels in.
    const QImage screen = GrabScreen();
    EXPECT_EQ(screen.pixel(450, 350) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(screen.pixel(748, 350) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(screen.pixel(520, 300) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(screen.pixel(452, 350) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(screen.pixel(520, 302) & 0xFFFFFF, 0xFFFFFFu);
    SaveScreenshot(screen, QStringLiteral("clasper-inverted.png"));

    // Button 1 is the left one in X11's numbering, where 4 and 5 are the wheel.
    m_input.Click(1);
    EXPECT_TRUE(Ends());
}

TEST_F(ClasperLibrary, BothLensModesMagnifyAroundThePointerAndAreCutAtTheEdges) {
    struct Case {
        int lensMode;
        QPoint at;
        QSize size;
        float zoom;
    };
    // The lens of 300 pixels at (5, 5) would run from -145 to 154 in both directions, so its left
    // and top parts are cut. Both lens modes are held to the same expected picture.
    const Case cases[] = {
        {1, {640, 500}, {400, 300}, 2.5f},  {0, {640, 500}, {400, 300}, 2.5f},  {1, {1250, 300}, {500, 300}, 2.0f},
        {0, {1250, 300}, {500, 300}, 2.0f}, {1, {300, 1015}, {400, 400}, 2.0f}, {0, {5, 5}, {300, 300}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.lensMode << " at " << c.at.x() << "," << c.at.y());
        s_library.SetConf(c.size.width(), c.size.height(), c.zoom, 0, 0, c.lensMode, 0);
        ASSERT_NE(s_library.Startloupe(), 0);
        // Ten samples are enough here, because a lens cut by an edge leaves fewer pixels to
        // compare.
        ASSERT_TRUE(ShowsLens({{200, 200}, c.size, c.zoom, false, false}, 10));
        m_input.MovePointer(c.at.x(), c.at.y());
        EXPECT_TRUE(ShowsLens({c.at, c.size, c.zoom, false, false}, 10));
        // An ordinary letter key ends the magnifier too.
        m_input.PressKey('A');
        ASSERT_TRUE(Ends());
        // The next round expects its lens to start here again.
        m_input.MovePointer(200, 200);
    }
}

TEST_F(ClasperLibrary, TheWheelMultipliesOrDividesTheZoomByOnePointTwo) {
    s_library.SetConf(400, 300, 2.0f, 0, 0, 1, 0);
    ASSERT_NE(s_library.Startloupe(), 0);
    ASSERT_TRUE(ShowsLens({{200, 200}, {400, 300}, 2.0f}));
    m_input.MovePointer(600, 400);
    ASSERT_TRUE(ShowsLens({{600, 400}, {400, 300}, 2.0f}));
    m_input.Wheel(true);
    ASSERT_TRUE(ShowsLens({{600, 400}, {400, 300}, 2.4f}));
    // Two steps down from 2.4 give 2.0 and then about 1.67, which is the 2.0 / 1.2 expected below.
    m_input.Wheel(false);
    m_input.Wheel(false);
    ASSERT_TRUE(ShowsLens({{600, 400}, {400, 300}, 2.0f / 1.2f}));
    m_input.Click(1);
    EXPECT_TRUE(Ends());
}

TEST_F(ClasperLibrary, CtrlAndF1EndTheMagnifierButNotTheCallersEventLoop) {
    for (int key : {platform::input::vk::kControl, platform::input::vk::kF1}) {
        s_library.SetConf(300, 300, 2.0f, 1, 1, 1, 0);
        ASSERT_NE(s_library.Startloupe(), 0);
        ASSERT_TRUE(ShowsLens({{200, 200}, {300, 300}, 2.0f, true}));

        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Code 7 comes only from this poll, so it proves that the caller's loop was still
            // running after the magnifier had ended. A loop ended by the library would return
            // something else, and -1 means that five seconds passed.
            if (!ShownMagnifier()) loop.exit(7);
        });
        poll.start(10);
        // Both timers belong to this round's loop: one left over would fire on a loop long gone.
        QTimer::singleShot(0, &loop, [&] { m_input.PressKey(key); });
        QTimer::singleShot(5000, &loop, [&] { loop.exit(-1); });
        EXPECT_EQ(loop.exec(), 7) << "key " << key;
    }
}

TEST_F(ClasperLibrary, SettingsOutOfRangeAreBroughtIntoBounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zoom of zero or not a number becomes 1: the lens shows the picture as it is.
    for (float zoom : {0.0f, -2.0f, nan}) {
        // SetConf answers 1 for values it has to correct as well.
        EXPECT_EQ(s_library.SetConf(300, 300, zoom, 0, 0, 1, 0), 1);
        ASSERT_NE(s_library.Startloupe(), 0);
        EXPECT_TRUE(ShowsLens({{200, 200}, {300, 300}, 1.0f})) << zoom;
        m_input.PressKey(platform::input::vk::kEscape);
        ASSERT_TRUE(Ends());
    }
    // Sizes below one pixel become one; a lens larger than the screen covers it and is cut.
    s_library.SetConf(0, -5, 3.0f, 1, 1, 0, 0);
    ASSERT_NE(s_library.Startloupe(), 0);
    EXPECT_TRUE(WaitFor([] { return ScreenPixel(200, 200) == 0xFF000000u; })); // the crosshair alone
    m_input.PressKey(platform::input::vk::kEscape);
    ASSERT_TRUE(Ends());
    // A zoom of 1e9 becomes 256: around (220, 220), the middle of a block of the picture, a lens of 8192
    // pixels stretches 32 pixels of that block over the whole screen.
    s_library.SetConf(100000, 100000, 1e9f, 1, 0, 1, 0);
    ASSERT_NE(s_library.Startloupe(), 0);
    // ShowsLens cannot be used here: the ring around so large a lens lies wholly off the screen
    // and would give no samples.
    ASSERT_TRUE(WaitFor([] { return ShownMagnifier() != nullptr; }));
    m_input.MovePointer(220, 220);
    const QRgb block = Picture().pixel(220, 220);
    EXPECT_TRUE(WaitFor([&] {
        const QImage screen = GrabScreen();
        // Column 1200 is 980 to the right of the pointer, and 980 / 256 is less than 4, so it
        // still shows the block of columns 200 to 239.
        return screen.pixel(600, 700) == block && screen.pixel(1200, 30) == block && screen.pixel(5, 1000) == block;
    }));
    m_input.PressKey(platform::input::vk::kEscape);
    ASSERT_TRUE(Ends());
}

TEST_F(ClasperLibrary, StartMMDrawsOneLensWithItsOwnSettingsAndPutsTheStoredOnesBack) {
    s_library.SetConf(300, 300, 2.0f, 0, 1, 1, 0);
    ASSERT_NE(s_library.Startloupe(), 0);
    ASSERT_TRUE(ShowsLens({{200, 200}, {300, 300}, 2.0f, true}));
    // The second to sixth arguments are the centre (800, 400), the size 400 x 200 and the zoom 4.
    // The pointer stays at (200, 200), so the lens below can only come from this call.
    EXPECT_EQ(s_library.StartMM(0, 800, 400, 400, 200, 4, 0, 0, 0), 1);
    ASSERT_TRUE(ShowsLens({{800, 400}, {400, 200}, 4.0f, false}));
    // The next pointer move draws with the stored settings again: an ellipse of 300 x 300 at zoom
    // 2.
    m_input.MovePointer(500, 600);
    ASSERT_TRUE(ShowsLens({{500, 600}, {300, 300}, 2.0f, true}));
    m_input.PressKey(platform::input::vk::kEscape);
    EXPECT_TRUE(Ends());
}

TEST_F(ClasperLibrary, GetFEndsTheMagnifierAndTheLibraryStartsAgain) {
    s_library.SetConf(300, 300, 2.0f, 0, 0, 1, 0);
    ASSERT_NE(s_library.Startloupe(), 0);
    ASSERT_TRUE(ShowsLens({{200, 200}, {300, 300}, 2.0f}));
    EXPECT_EQ(s_library.GetF(), 3);
    // Checked without waiting: the window must be gone when GetF returns. Only the repainting of
    // the screen may take longer.
    EXPECT_EQ(ShownMagnifier(), nullptr);
    ASSERT_TRUE(WaitFor([] { return CheckScreenShows(GrabScreen(), Picture()).Passed(100); }));
    ASSERT_NE(s_library.Startloupe(), 0);
    ASSERT_TRUE(ShowsLens({{200, 200}, {300, 300}, 2.0f}));
    m_input.PressKey(platform::input::vk::kEscape);
    EXPECT_TRUE(Ends());
}

TEST_F(ClasperLibrary, UnloadingTheLibraryTakesItsWindowAway) {
    s_library.SetConf(300, 300, 2.0f, 1, 1, 1, 0);
    ASSERT_NE(s_library.Startloupe(), 0);
    ASSERT_TRUE(ShowsLens({{200, 200}, {300, 300}, 2.0f, true}));
    // A window that outlived its library would run unmapped code at its next event, so closing the
    // library has to remove it.
    ASSERT_EQ(dlclose(s_library.handle), 0);
    // The old handle and functions are no longer valid. With a null handle, a failed reload stops
    // the next test in SetUp and keeps the suite from closing the library twice.
    s_library = Library();
    EXPECT_EQ(ShownMagnifier(), nullptr);
    EXPECT_TRUE(Ends());
    Load();
}

TEST_F(ClasperLibrary, AStartFromAnotherThreadIsRefused) {
    int result = -1;
    // The worker is joined before the result is read, so the two threads never touch it at once.
    // The starting value of -1 tells a refusal, which is 0, from a call that never answered.
    std::thread worker([&] { result = s_library.Startloupe(); });
    worker.join();
    EXPECT_EQ(result, 0);
    // Gives anything the refused call may have queued a chance to show a window before the check
    // that there is none.
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownMagnifier(), nullptr);
}

} // namespace

// The QApplication comes first because the suite's setup asks for the screen and creates widgets,
// and it lives until the tests are over. Qt and GoogleTest each take their own options out of the
// arguments.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
