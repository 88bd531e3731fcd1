// The frame on a real X display: it starts, shows itself, keeps every tool window hidden and writes its
// construction steps to the trace log.
#include "frame_fixture.h"

#include "morello2/frame/tool_windows.h"
#include "morello2/frame/window_placement.h"
#include "morello2/speech/reading_actions.h"
#include "morello2/speech/speech_windows.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/settings.h"

#include <QGuiApplication>
#include <QScreen>

using namespace frametest;

TEST_F(FrameTest, TheFrameStartsWithEveryToolWindowHidden) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->isVisible(); }));
    for (const ToolWindowEntry& entry : kToolWindowTable) {
        platform::ui::Dialog* window = ToolWindow(entry.number);
        ASSERT_NE(window, nullptr) << entry.pointerName;
        EXPECT_FALSE(window->isVisible()) << entry.pointerName;
    }
    const std::string log = shelltest::ReadFile(PathIn("debug.txt"));
    size_t at = 0;
    for (const char* step : {"Start Find Av", "Start End Av", "start list Framework", "Font Arial", "End ReadPH"}) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step;
        at = found;
    }
    // The delayed start-up reads the configuration and lets it be saved from then on.
    Frame()->DelayedStartUp();
    Frame()->SaveDefaultConfiguration();
    // The reading bar waits until it is asked for, so its two rectangles are not in the file.
    EXPECT_FALSE(ReadingBar->isVisible());
    EXPECT_EQ(shelltest::ReadFile(PathIn("defaut2.cm")).size(), 2405u);
}

TEST_F(FrameTest, AKeypadHotKeyReachesItsReadingAction) {
    platform::input::InstallDefaultInput();
    ASSERT_TRUE(Start());
    g_readingActionsRun.clear();
    Frame()->RegisterNumpadHotKeys(1);
    // Keypad 1 pressed anywhere: the frame's hot key 491 shows the reading bar and reads the text.
    platform::input::Input().SendKeyEvent(platform::input::vk::kNumpad1, true);
    platform::input::Input().SendKeyEvent(platform::input::vk::kNumpad1, false);
    ASSERT_TRUE(shelltest::WaitFor([] { return !g_readingActionsRun.empty(); }));
    EXPECT_EQ(g_readingActionsRun.front(), ReadingAction::ReadText);
    EXPECT_TRUE(ReadingBar->isVisible());
    // Once the option is off the key is left to the other programs.
    Frame()->RegisterNumpadHotKeys(0);
    g_readingActionsRun.clear();
    platform::input::Input().SendKeyEvent(platform::input::vk::kNumpad2, true);
    platform::input::Input().SendKeyEvent(platform::input::vk::kNumpad2, false);
    shelltest::WaitFor([] { return !g_readingActionsRun.empty(); }, 500);
    EXPECT_TRUE(g_readingActionsRun.empty());
    platform::input::InstallInput(nullptr);
}

// The placement the frame had when it was closed comes back at the next start; one that starts outside the
// screen (another, larger screen before) is left aside.
TEST_F(FrameTest, ThePlacementComesBackAfterARestart) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->isVisible(); }));
    const QRect placed(140, 110, 900, 640);
    Frame()->setGeometry(placed);
    ASSERT_TRUE(shelltest::WaitFor([&] { return Frame()->geometry() == placed; }));
    dialogs->answers.push_back(platform::ui::Answer::No);
    Frame()->OnClose();
    const std::string record = platform::SettingsStore("Kvx").GetBinary("1.2", "WP");
    ASSERT_EQ(record.size(), 44u);
    EXPECT_EQ(IntAt(record, 0), 44);
    EXPECT_EQ(IntAt(record, 28), 140);
    EXPECT_EQ(IntAt(record, 36), 140 + 900);
    Stop();

    ASSERT_TRUE(Start());
    ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->isVisible(); }));
    EXPECT_TRUE(shelltest::WaitFor([&] { return Frame()->geometry() == placed; })) << Frame()->geometry().x();
    Stop();

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    WindowPlacement outside;
    outside.normal = QRect(screen.width() - 150, 50, 600, 400);
    platform::SettingsStore("Kvx").WriteBinary("1.2", "WP", EncodeWindowPlacement(outside));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->isVisible(); }));
    EXPECT_LT(Frame()->geometry().x(), screen.width() - 150);
}
