// The frame on a real X display: it starts, shows itself, keeps every tool window hidden and writes its
// construction steps to the trace log.
#include "frame_fixture.h"

#include "morello2/frame/tool_windows.h"

#include <QGuiApplication>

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
    EXPECT_EQ(shelltest::ReadFile(PathIn("defaut2.cm")).size(), 2405u);
}
