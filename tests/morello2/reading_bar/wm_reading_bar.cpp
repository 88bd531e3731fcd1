// The reading bar under a real window manager: after a quick click on its stop button, the letters typed go to the
// editor and its Ctrl shortcuts still work.
#include "frame_fixture.h"

#include "morello2/speech/reading_bar.h"
#include "morello2/speech/speech_windows.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"

#include <QProcess>
#include <QWindow>

using namespace frametest;

namespace {

class ReadingBarWindowManagerTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnX11());
        ASSERT_NE(ReadingBar, nullptr);
        ReadingBar->ShowNoActivate();
        platform::input::InputService& input = platform::input::Input();
        // The test goes on once the window manager has framed the bar and the display and the program agree on
        // where it is.
        ASSERT_TRUE(shelltest::WaitFor([&] {
            const QRect onScreen = input.WindowGeometry(ReadingBar->winId());
            return onScreen.isValid() && onScreen == QRect(ReadingBar->mapToGlobal(QPoint()), ReadingBar->size());
        }));
        ASSERT_TRUE(shelltest::WaitFor([&] {
            input.ActivateWindow(Frame()->winId());
            return Frame()->isActiveWindow();
        }));
        view = GetActiveEditView();
        ASSERT_NE(view, nullptr);
        view->setFocus();
        view->SetText("");
        ReadingBar->On(platform::ui::Notify::Clicked, readbarid::kStop, [this] { ++stops; });
    }
    void TearDown() override {
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    bool Types(const std::string& letters) {
        const std::string before = view->GetText();
        for (const char letter : letters)
            platform::input::Input().TypeCharacter(char32_t(letter));
        return shelltest::WaitFor([&] { return view->GetText() == before + letters; }, 3000);
    }

    CMorello2View* view = nullptr;
    int stops = 0;
};

TEST_F(ReadingBarWindowManagerTest, AQuickClickOnTheStopButtonLeavesTheKeysToTheEditor) {
    ASSERT_TRUE(Types("le"));
    QWidget* stop = ReadingBar->Control(readbarid::kStop);
    ASSERT_NE(stop, nullptr);
    platform::input::InputService& input = platform::input::Input();
    const QPoint point =
        input.WindowGeometry(ReadingBar->winId()).topLeft() + stop->mapTo(ReadingBar, stop->rect().center());
    // Down and up before the program reads either, as a quick click or a tap on a touchpad.
    input.MoveCursor({point.x(), point.y()});
    input.SendMouseButton(platform::input::kButtonLeft, true);
    input.SendMouseButton(platform::input::kButtonLeft, false);
    EXPECT_TRUE(shelltest::WaitFor([this] { return stops == 1; }));
    shelltest::RunEventsFor(300);
    EXPECT_FALSE(ReadingBar->isActiveWindow());
    EXPECT_TRUE(Types(" chat")) << "the editor holds: " << view->GetText();
    // Ctrl+A selects the whole text.
    input.SendKeyEvent(platform::input::vk::kControl, true);
    input.SendKeyEvent('A', true);
    input.SendKeyEvent('A', false);
    input.SendKeyEvent(platform::input::vk::kControl, false);
    const int length = int(view->GetText().size());
    EXPECT_TRUE(shelltest::WaitFor([&] { return view->GetSel().min == 0 && view->GetSel().max == length; }));
}

// The bar stays above the application it reads, but gives way to a window of the launcher: put over it, the bar
// moves off it, and goes back to where it was once the launcher has gone.
TEST_F(ReadingBarWindowManagerTest, TheBarGivesWayToTheLaunchersWindowAndComesBack) {
    platform::input::InputService& input = platform::input::Input();
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(QStringLiteral(TELLARO_BIN_DIR "/Portalis"), QStringList());
    ASSERT_TRUE(launcher.waitForStarted(10000));
    platform::input::WindowId panel = 0;
    ASSERT_TRUE(shelltest::WaitFor(
        [&] {
            for (const platform::input::WindowId window : input.TopLevelWindows())
                if (input.WindowClass(window) == QStringLiteral("Portalis") && !input.WindowGeometry(window).isEmpty())
                    panel = window;
            return panel != 0;
        },
        15000));
    const QRect panelRect = input.WindowGeometry(panel);
    // The pupil puts the bar over the middle of the launcher's window.
    const QPoint home = panelRect.center() - QPoint(ReadingBar->width() / 2, ReadingBar->height() / 2);
    ReadingBar->move(home);
    const auto barRect = [&] { return input.WindowGeometry(ReadingBar->winId()); };
    EXPECT_TRUE(shelltest::WaitFor([&] { return ReadingBar->GivingWay() && !barRect().intersects(panelRect); }, 5000))
        << "the bar still covers the launcher's window";
    EXPECT_TRUE(ReadingBar->isVisible());
    launcher.kill();
    launcher.waitForFinished(5000);
    EXPECT_TRUE(shelltest::WaitFor([&] { return !ReadingBar->GivingWay(); }, 5000));
    EXPECT_LE((ReadingBar->frameGeometry().topLeft() - home).manhattanLength(), 8);
}

} // namespace
