// Clicks of the real mouse on the editor, on a real X display: the word clicked is read in the word mode, and the
// syllable label shows over the word clicked.
#include "frame_fixture.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/app/morello2_view.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/view_reading_tools.h"
#include "platform/input/input_service.h"

#include <QGuiApplication>
#include <QLabel>

using namespace frametest;

namespace {

// A press and release of the left button of the real mouse over the character at pos.
void ClickOnChar(CMorello2View& view, int pos) {
    const QPoint inside = view.PosFromChar(pos) + QPoint(2, view.fontMetrics().height() / 2);
    const QPoint screen = view.viewport()->mapToGlobal(inside);
    platform::input::InputService& input = platform::input::Input();
    input.MoveCursor({screen.x(), screen.y()});
    shelltest::RunEventsFor(50);
    input.SendMouseButton(platform::input::kButtonLeft, true);
    input.SendMouseButton(platform::input::kButtonLeft, false);
}

} // namespace

class X11ReadingToolsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        platform::input::InstallDefaultInput();
        ResetReadingSegments();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->isVisible(); }));
        view = View();
        ASSERT_NE(view, nullptr);
        engine->SetAutoPlay(true);
    }
    void TearDown() override {
        ResetReadingSegments();
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    CMorello2View* view = nullptr;
};

TEST_F(X11ReadingToolsTest, ARealClickReadsTheFirstWordAndShowsTheSyllableLabel) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    view->SetText("Le chapeau.");
    Frame()->SendCommand(kIdClickReadWord);
    ClickOnChar(*view, 0);
    ASSERT_TRUE(shelltest::WaitFor([this] { return !SpokenTexts(*engine).empty(); }));
    EXPECT_EQ(SpokenTexts(*engine).back(), "Le ");
    Frame()->SendCommand(kIdClickReadWord);
    Frame()->SendCommand(kIdLabelMode);
    ClickOnChar(*view, 5);
    ASSERT_TRUE(shelltest::WaitFor([this] { return view->ViewTip()->isVisible(); }));
    EXPECT_EQ(view->ViewTip()->text(),
              QStringLiteral("cha%1peau").arg(QChar::fromLatin1(CurrentSyllableOptions().separator)));
    EXPECT_EQ(view->GetText(), "Le chapeau.");
}

TEST_F(X11ReadingToolsTest, TheZoomOfTheApplicationInFrontTakesOneEditorStepWhenMorello2IsInFront) {
    Frame()->activateWindow();
    ASSERT_TRUE(shelltest::WaitFor([this] {
        return platform::input::Input().ForegroundWindow() == static_cast<platform::input::WindowId>(Frame()->winId());
    }));
    const int before = g_textZoomIndex;
    view->ZoomForegroundWindow(true);
    EXPECT_EQ(g_textZoomIndex, before + 1);
    // No wheel or key comes back to zoom it further.
    shelltest::RunEventsFor(300);
    EXPECT_EQ(g_textZoomIndex, before + 1);
    view->ZoomForegroundWindow(false);
    EXPECT_EQ(g_textZoomIndex, before);
}
