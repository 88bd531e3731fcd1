// The zone selection of screen OCR on a real X display: the handles a press takes, the zone's minimum size, the
// OCR program started by a double click with its exact arguments, and the gestures that cancel.
#include "frame_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/outside_tools.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_selection.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/clipboard.h"
#include "platform/system/paths.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace frametest;

namespace {

// Runs the screen selection on a real display and checks the way from a mouse gesture to the zone,
// the OCR program's arguments, the clipboard and the polling timer. The zone, its handle and the
// drag, launch and pending flags are globals shared by the program and the tests, so each test
// sets what it needs and TearDown clears the flags. Process starts and sent keys are recorded
// instead of carried out. Where a command opens the selection, a handler queued beforehand stands
// for the modal run, makes the gesture and returns the dialog's result.
std::string ZoneText(const OcrZoneRect& z) {
    return std::to_string(z.left) + " " + std::to_string(z.top) + " " + std::to_string(z.right) + " " +
           std::to_string(z.bottom);
}

// Works from the real screen size, so the expected zone fits whatever display runs the tests. A
// 1920 by 1080 screen gives 660, 320, 1260, 720, a zone of 600 by 400.
OcrZoneRect ScreenCentredZone() {
    const QSize size = QGuiApplication::primaryScreen()->size();
    return CentredOcrZone(size.width(), size.height());
}

} // namespace

class SelectionTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto fake = std::make_unique<platform::input::FakeInput>();
        // InstallInput takes ownership; this plain pointer stays usable until TearDown installs
        // null.
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        ResetFrameWaits();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(Start());
        // The delayed start-up empties the clipboard: it is not to run in the middle of a selection.
        Frame()->KillTimer(kTimerDelayedStart);
        ASSERT_NE(OcrSettingsWindow, nullptr);
        // Item 0 means no automatic start. With another item a slow test could launch the OCR by
        // itself.
        OcrSettingsWindow->SetCurSel(ocrid::kAutoLaunch, 0);
        // A known text, so that a test can tell a clipboard left alone from one that was
        // overwritten.
        platform::SetClipboardText1252("texte de l'élève");
    }
    void TearDown() override {
        ResetFrameWaits();
        // These globals outlive the fixture; a flag left set would leak into the next test, for
        // instance ending the wait on g_ocrLaunched at once.
        g_ocrLaunched = g_ocrPending = g_ocrZoneDragging = 0;
        g_ocrZoneHandle = kHandleNone;
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    // A selection over the screen, shown as the modal run shows it.
    std::unique_ptr<CScreenSelectionDialog> ShownSelection() {
        auto selection = std::make_unique<CScreenSelectionDialog>(nullptr);
        selection->PrepareSelection();
        selection->Create();
        EXPECT_FALSE(selection->Picture().Image().isNull());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(selection.get()));
        return selection;
    }
    std::vector<platform::RecordingProcessRunner::Call> OcrStarts() const {
        std::vector<platform::RecordingProcessRunner::Call> starts;
        // Other processes may be recorded as well, so only detached starts of the OCR program in
        // the application folder count.
        for (const auto& call : processes.calls)
            if (call.kind == platform::RecordingProcessRunner::Kind::StartDetached &&
                call.program == platform::InAppFolder(kOcrProgram))
                starts.push_back(call);
        return starts;
    }
    platform::input::FakeInput* input = nullptr;
};

TEST_F(SelectionTest, APressTakesTheNearestCornerOrTheEdgeOrInsideItLiesIn) {
    struct Case {
        QPoint point;
        int handle;
        int dragging;
    };
    // All points refer to the zone 100, 100, 400, 300. A corner is still taken 20 pixels out, at
    // 80, 80, but not 60 out, at 40, 40; an edge is taken 12 pixels away. A miss still names a
    // corner as the handle, so it is the dragging flag that tells whether anything was caught. The
    // point 500, 200 lies 100 across and 100 down or up from both right-hand corners, hence the
    // tie.
    const Case cases[] = {
        {{101, 102}, kHandleTopLeft, 1},
        {{398, 299}, kHandleBottomRight, 1},
        {{399, 101}, kHandleTopRight, 1},
        {{102, 298}, kHandleBottomLeft, 1},
        {{112, 112}, kHandleTopLeft, 1},
        {{80, 80}, kHandleTopLeft, 1},
        {{250, 150}, kHandleMove, 1},
        {{100, 200}, kHandleLeft, 1},
        {{412, 200}, kHandleRight, 1},
        {{250, 88}, kHandleTop, 1},
        {{250, 300}, kHandleBottom, 1},
        {{250, 203}, kHandleMove, 1},
        // As near the top-right as the bottom-right corner: the earlier choice stays, out of reach.
        {{500, 200}, kHandleBottomRight, 0},
        {{700, 700}, kHandleBottomRight, 0},
        {{40, 40}, kHandleTopLeft, 0},
    };
    auto selection = ShownSelection();
    for (const Case& c : cases) {
        g_ocrZoneRect = {100, 100, 400, 300};
        QTest::mousePress(selection.get(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(g_ocrZoneHandle, c.handle) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(g_ocrZoneDragging, c.dragging) << c.point.x() << "," << c.point.y();
        // The release ends the drag, so the dragging flag read in the next case comes from its own
        // press.
        QTest::mouseRelease(selection.get(), Qt::LeftButton, {}, c.point);
    }
    // A zone too thin for the inside band is moved by its middle line.
    g_ocrZoneRect = {100, 100, 400, 112};
    // The zone is 12 pixels high, so 106 is its middle, only 6 pixels from the top and the bottom
    // edge; the move must win over both.
    QTest::mousePress(selection.get(), Qt::LeftButton, {}, QPoint(250, 106));
    EXPECT_EQ(g_ocrZoneHandle, kHandleMove);
    QTest::mouseRelease(selection.get(), Qt::LeftButton, {}, QPoint(250, 106));
}

TEST_F(SelectionTest, ADragNeverMakesTheZoneSmallerThanTenPixels) {
    struct Case {
        QPoint press;
        QPoint to;
        OcrZoneRect zone;
    };
    // A step that would leave less than ten pixels is refused whole, not cut to the limit:
    // dragging the right edge to 105 leaves it at 400, while 110 gives a width of exactly 10 and
    // is accepted. For the corner dragged to 395, 150 the height would do, but the width of 5
    // makes the top stay as well.
    const Case cases[] = {
        {{400, 200}, {105, 200}, {100, 100, 400, 300}}, // right edge left of left + 10: unchanged
        {{400, 200}, {110, 200}, {100, 100, 110, 300}},
        {{250, 300}, {250, 109}, {100, 100, 400, 300}}, // bottom edge above top + 10
        {{250, 300}, {250, 110}, {100, 100, 400, 110}},
        {{100, 100}, {395, 150}, {100, 100, 400, 300}}, // a corner dragged past the other side never turns over
        {{250, 200}, {260, 215}, {110, 115, 410, 315}}, // moved whole
        {{700, 700}, {100, 100}, {100, 100, 400, 300}}, // a press that hit nothing drags nothing
    };
    auto selection = ShownSelection();
    for (const Case& c : cases) {
        g_ocrZoneRect = {100, 100, 400, 300};
        QTest::mousePress(selection.get(), Qt::LeftButton, {}, c.press);
        // The move is sent straight to the dialog with the left button marked as held, so it is
        // handled before sendEvent returns and does not depend on the real pointer.
        QMouseEvent move(QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(selection.get(), &move);
        QTest::mouseRelease(selection.get(), Qt::LeftButton, {}, c.to);
        const OcrZoneRect& z = g_ocrZoneRect;
        EXPECT_EQ(ZoneText(z), ZoneText(c.zone)) << "press " << c.press.x() << "," << c.press.y();
    }
    // Moving leaves the hint; the first resize takes it away for good.
    EXPECT_FALSE(selection->HintVisible());
    // The first dialog has already been resized and has lost its hint, so a new one is needed to
    // see that a move alone keeps it.
    auto fresh = ShownSelection();
    g_ocrZoneRect = {100, 100, 400, 300};
    QTest::mousePress(fresh.get(), Qt::LeftButton, {}, QPoint(250, 200));
    QMouseEvent move(QEvent::MouseMove, QPoint(255, 205), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fresh.get(), &move);
    EXPECT_TRUE(fresh->HintVisible());
}

TEST_F(SelectionTest, ADoubleClickStartsTheOcrProgramOnTheZoneAndArmsTheFramesPoll) {
    EXPECT_EQ(OcrZoneArguments(100, 200, 700, 600),
              (std::vector<std::string>{"-s", "100 200 700 600", "--clipboard", "--deskew", "-b", "-l", "French"}));
    // With this box clear the editor window comes back after the launch, which is checked at the
    // end.
    OcrSettingsWindow->SetCheck(ocrid::kKeepEditorHidden, false);
    g_ocrZoneRect = {1, 2, 30, 40}; // the command starts from the centred zone
    OcrZoneWindow->show();
    bool shownOverTheScreen = false;
    dialogs->modalHandlers.push_back([&](platform::ui::Dialog& dialog) {
        auto& selection = static_cast<CScreenSelectionDialog&>(dialog);
        // The state is noted inside the handler because it holds only during the modal run: the
        // frame is hidden while the selection covers the screen and is back once the command
        // returns.
        shownOverTheScreen = selection.isVisible() && selection.geometry().topLeft() == QPoint(0, 0) &&
                             !selection.Picture().Image().isNull() && !Frame()->isVisible();
        QTest::mouseDClick(&selection, Qt::LeftButton, {}, QPoint(300, 300));
        return selection.result();
    });
    Frame()->SendCommand(kIdOcr);
    EXPECT_TRUE(shownOverTheScreen);
    EXPECT_FALSE(OcrZoneWindow->isVisible());
    const auto starts = OcrStarts();
    ASSERT_EQ(starts.size(), 1u);
    const OcrZoneRect zone = ScreenCentredZone();
    EXPECT_EQ(starts[0].arguments,
              (std::vector<std::string>{"-s", ZoneText(zone), "--clipboard", "--deskew", "-b", "-l", "French"}));
    // The sentinel replaces the pupil's text at launch, so any other content found later can be
    // told apart as new.
    EXPECT_EQ(platform::GetClipboardText1252(), kOcrSentinel);
    EXPECT_EQ(Frame()->TimerPeriod(kTimerOcrZone), 100);
    EXPECT_EQ(g_ocrPending, 1);
    EXPECT_EQ(g_ocrLaunched, 1);
    EXPECT_TRUE(Frame()->isVisible());
    // The poll that ends the run clears the pending flag.
    Frame()->StopOcrPoll(kTimerOcrZone);
    EXPECT_EQ(g_ocrPending, 0);
}

TEST_F(SelectionTest, EscAndTheRightButtonCancelWithoutTouchingTheClipboard) {
    // Esc cancels even when only the right button is chosen for cancelling.
    OcrSettingsWindow->SetCheck(ocrid::kCancelEscape, false);
    OcrSettingsWindow->SetCheck(ocrid::kCancelRightButton, true);
    OcrSettingsWindow->SetCheck(ocrid::kLaunchRightButton, false);
    int result = -1;
    dialogs->modalHandlers.push_back([&](platform::ui::Dialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return result = dialog.result();
    });
    Frame()->SendCommand(kIdOcrTabRow);
    EXPECT_EQ(result, platform::ui::kIdCancel);
    // The right button cancels too, sends Esc on and puts the zone back in the centre.
    dialogs->modalHandlers.push_back([&](platform::ui::Dialog& dialog) {
        // The zone is moved away from the centre first, otherwise the check that cancelling
        // centres it again would prove nothing.
        g_ocrZoneRect = {10, 10, 200, 200};
        QTest::mouseClick(&dialog, Qt::RightButton, {}, QPoint(50, 50));
        return result = dialog.result();
    });
    Frame()->SendCommand(kIdOcrTabRow);
    // Cancelling with the right button ends the dialog with OK, unlike Esc, so the result code
    // does not tell whether the OCR was launched; the recorded starts do.
    EXPECT_EQ(result, platform::ui::kIdOk);
    EXPECT_EQ(ZoneText(g_ocrZoneRect), ZoneText(ScreenCentredZone()));
    // One press and one release for both runs together: only the right button sends Esc on, the
    // cancel by the Esc key itself sends nothing.
    const std::vector<platform::input::FakeInput::SentKey> esc{{platform::input::vk::kEscape, true, false},
                                                               {platform::input::vk::kEscape, false, false}};
    EXPECT_EQ(input->SentKeys(), esc);
    EXPECT_TRUE(OcrStarts().empty());
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerOcrZone));
    EXPECT_EQ(platform::GetClipboardText1252(), "texte de l'élève");
    EXPECT_TRUE(Frame()->isVisible());
}

TEST_F(SelectionTest, TheRightButtonStartsTheOcrWhenItIsTheLaunchGesture) {
    OcrSettingsWindow->SetCheck(ocrid::kLaunchRightButton, true);
    OcrSettingsWindow->SetCheck(ocrid::kCancelRightButton, false);
    dialogs->modalHandlers.push_back([](platform::ui::Dialog& dialog) {
        // On a 1920 by 1080 screen the zone begins at 660, 320, so this point lies outside it: the
        // gesture launches wherever it is made.
        QTest::mouseClick(&dialog, Qt::RightButton, {}, QPoint(50, 50));
        return dialog.result();
    });
    Frame()->SendCommand(kIdOcrTabRow);
    ASSERT_EQ(OcrStarts().size(), 1u);
    EXPECT_TRUE(Frame()->IsTimerArmed(kTimerOcrZone));
}

TEST_F(SelectionTest, AStillMouseStartsTheOcrAfterTheChosenDelay) {
    OcrSettingsWindow->SetCurSel(ocrid::kAutoLaunch, 1); // after 3 s
    QElapsedTimer clock;
    dialogs->modalHandlers.push_back([&](platform::ui::Dialog& dialog) {
        auto& selection = static_cast<CScreenSelectionDialog&>(dialog);
        // The limit counts ticks of 100 ms, so 30 stands for three seconds.
        EXPECT_EQ(selection.IdleLimit(), 30);
        clock.start();
        // The wait keeps the event loop running, without which the dialog's ticks would never
        // arrive. If nothing launches within eight seconds, the check of the starts fails.
        shelltest::WaitFor([] { return g_ocrLaunched != 0; }, 8000);
        return selection.result();
    });
    Frame()->SendCommand(kIdOcrTabRow);
    ASSERT_EQ(OcrStarts().size(), 1u);
    // 31 ticks of 100 ms without a gesture.
    EXPECT_GE(clock.elapsed(), 3000);
    EXPECT_EQ(OcrStarts()[0].arguments[1], ZoneText(ScreenCentredZone()));
}

TEST_F(SelectionTest, TheZoneWindowStartsASelectionAndOpensTheSettings) {
    Frame()->SendCommand(kIdOcrCentredZone);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(OcrZoneWindow));
    EXPECT_EQ(OcrZoneWindow->pos(), QPoint(500, 5));
    EXPECT_TRUE(OcrZoneWindow->IsStayOnTop());
    EXPECT_FALSE(OcrZoneWindow->ControlAs<QWidget>(ocrimageid::kSelectZone)->toolTip().isEmpty());
    OcrZoneWindow->Click(ocrimageid::kOpenSettings);
    ASSERT_TRUE(shelltest::WaitFor([] { return OcrSettingsWindow->isVisible(); }));
    int runs = 0;
    // Queued before the click below, since the selection that the button opens takes its handler
    // from this list.
    dialogs->modalHandlers.push_back([&](platform::ui::Dialog& dialog) {
        ++runs;
        EXPECT_EQ(dialog.TemplateId(), CScreenSelectionDialog::kTemplateId);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
    OcrZoneWindow->Click(ocrimageid::kSelectZone);
    ASSERT_TRUE(shelltest::WaitFor([&] { return runs == 1; }));
    EXPECT_TRUE(OcrStarts().empty());
    // The count goes up while the selection is still open, so the frame's return has to be waited
    // for separately.
    EXPECT_TRUE(shelltest::WaitFor([this] { return Frame()->isVisible(); }));
}

TEST_F(SelectionTest, APresetZoneStartsTheOcrWithoutASelectionAndHidesTheReadingBar) {
    ReadingBar->ShowNoActivate();
    OcrZoneWindow->show();
    processes.startResult = 0x7ffffff0; // no such process: the OCR program has ended
    ShowOcrZoneAt(100, 200, 700, 600);
    EXPECT_FALSE(OcrZoneWindow->isVisible());
    EXPECT_FALSE(ReadingBar->isVisible());
    // The flag records that the OCR hid the bar, which is shown again at the end of the run.
    EXPECT_EQ(g_readingBarHiddenForOcr, 1);
    // No selection is shown.
    for (const auto& shown : dialogs->shown)
        EXPECT_FALSE(std::holds_alternative<platform::ui::ModalDialogRecord>(shown));
    const auto starts = OcrStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments,
              (std::vector<std::string>{"-s", "100 200 700 600", "--clipboard", "--deskew", "-b", "-l", "French"}));
    EXPECT_EQ(platform::GetClipboardText1252(), kOcrSentinel);
    // A preset zone is polled by its own timer, so the one used after a selection must stay
    // unarmed.
    EXPECT_EQ(Frame()->TimerPeriod(kTimerOcrPresetZone), 100);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerOcrZone));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The top left corner, not the middle, of the 80 by 80 window sits at the centre of the screen
    // less 40 pixels of height: on 1920 by 1080 that is 960, 520.
    EXPECT_EQ(WaitWindowGeometry(), QRect(screen.width() / 2, (screen.height() - 40) / 2, 80, 80));
    // The text the program left goes into the active document; the reading bar and the editor come back.
    platform::SetClipboardText1252("Texte de l'image");
    // The tick is delivered by hand. The process counts as ended and the clipboard no longer holds
    // the sentinel, so this single poll finishes the run.
    Frame()->OnTimer(kTimerOcrPresetZone);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerOcrPresetZone));
    EXPECT_EQ(View()->GetText(), "Texte de l'image");
    EXPECT_TRUE(ReadingBar->isVisible());
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(g_ocrPending, 0);
}
