// The dictation bar's target: dragged onto a window, it makes that window the fixed target of the dictation or
// pastes the editor's text into it.
#include "morello2/dictation/dictation_bar.h"

#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/external_reading.h"
#include "morello2/speech/reading_bar.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace {

// How long an activated window may take to get the focus, and the other program to fetch the pasted text.
constexpr int kActivationMs = 1000;
constexpr int kPasteFetchMs = 3000;
// Where the pointer goes on the target button when the drag starts.
const QPoint kPointerOnButton(15, 18);

// The hover frame's colour.
const QColor kBlue(0, 0, 255);

bool ActivateAndWait(platform::input::WindowId window) {
    platform::input::InputService& input = platform::input::Input();
    if (!window || !input.ActivateWindow(window)) return false;
    QElapsedTimer clock;
    clock.start();
    while (input.ForegroundWindow() != window && clock.elapsed() < kActivationMs)
        WaitForOtherApplication(20);
    return input.ForegroundWindow() == window;
}

// The topmost shown window under a point of the screen; the frames and tooltips never count, they take no part
// in the window list.
platform::input::WindowId TopmostWindowAt(const QPoint& screenPoint) {
    platform::input::InputService& input = platform::input::Input();
    const std::vector<platform::input::WindowId> windows = input.TopLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (input.WindowGeometry(*it).contains(screenPoint)) return *it;
    return input.WindowAt({screenPoint.x(), screenPoint.y()});
}

} // namespace

// ---- the drag ----

void CCOMMA::OnTargetButton() {
    if (m_pickingTarget) return;
    m_pickingTarget = 1;
    m_pickedWindow = 0;
    m_captureActive = true;
    QWidget* button = Control(dictbarid::kTarget);
    const QPoint onButton = button ? button->mapToGlobal(kPointerOnButton) : QPoint();
    ShowControl(dictbarid::kTarget, false);
    QApplication::setOverrideCursor(m_targetCursor);
    if (button) platform::input::Input().MoveCursor({onButton.x(), onButton.y()});
    // Every move and the release come to the bar, wherever the pointer goes, the button held or not.
    setMouseTracking(true);
    grabMouse(m_targetCursor);
}

platform::input::WindowId CCOMMA::FindWindowUnderCursor(const QPoint& screenPoint) {
    platform::input::InputService& input = platform::input::Input();
    const platform::input::WindowId found = TopmostWindowAt(screenPoint);
    if (!found || found == m_hoverWindow || found == internalWinId()) return 0;
    if (input.WindowGeometry(found).isEmpty()) return 0;
    // A window that belongs to the bar (a tooltip, a frame) is the bar.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == found &&
            (widget->parentWidget() == this || widget->testAttribute(Qt::WA_TransparentForMouseEvents)))
            return 0;
    return found;
}

void CCOMMA::TrackTarget(const QPoint& screenPoint) {
    if (!m_pickingTarget) return;
    const platform::input::WindowId found = FindWindowUnderCursor(screenPoint);
    if (!found) return;
    if (m_hoverWindow) RefreshWindowArea(m_hoverWindow);
    if (!m_hoverFrame) m_hoverFrame = new TargetFrame();
    m_hoverFrame->SetColour(kBlue);
    m_hoverFrame->FrameRect(platform::input::Input().WindowGeometry(found));
    m_hoverWindow = found;
    m_pickedWindow = found;
}

void CCOMMA::OnTargetDrop() {
    platform::input::InputService& input = platform::input::Input();
    const platform::input::ScreenPoint cursor = input.CursorPosition();
    // The mouse is given back first: the click and the keys below are for the picked window, not for the bar.
    releaseMouse();
    setMouseTracking(false);
    m_captureActive = false;
    const bool useTarget = RecognitionSettingsWindow && RecognitionSettingsWindow->IsChecked(recoid::kUseTarget);
    const platform::input::WindowId picked = m_pickedWindow;
    if (picked && useTarget) {
        // The fixed target of the dictation: the window gets the focus, and the caret where the target was let go.
        ActivateAndWait(picked);
        if (TopmostWindowAt(QPoint(cursor.x, cursor.y)) == picked) {
            input.SendMouseButton(platform::input::kButtonLeft, true);
            input.SendMouseButton(platform::input::kButtonLeft, false);
        }
        const platform::input::WindowId front = input.ForegroundWindow();
        if (front) m_pickedWindow = front;
    } else if (picked) {
        PasteEditorTextInto(picked);
    }
    if (m_pickedWindow) {
        g_framedWindow = m_pickedWindow;
        RefreshWindowArea(m_pickedWindow);
    }
    QApplication::restoreOverrideCursor();
    if (m_hoverWindow) RefreshWindowArea(m_hoverWindow);
    m_hoverWindow = 0;
    ShowControl(dictbarid::kTarget, true);
    m_pickingTarget = 0;
}

void CCOMMA::PasteEditorTextInto(platform::input::WindowId window) {
    // The editor's text goes to another program; into the program itself it would only double it.
    if (!window || window == MainWindow() || CDialogToolBara::IsOwnWindow(window)) return;
    QPointer<CMorello2View> view = GetActiveEditView();
    if (!view || view->GetTextLength() == 0) return;
    BorrowedClipboard borrowed;
    const platform::CharRange selection = view->GetSel();
    const bool wholeText = selection.min >= selection.max;
    if (wholeText) view->SetSel(0, -1);
    view->OnEditCopy();
    if (wholeText) view->SetSel(selection);
    // The copy is watched: the user's clipboard comes back once the other program has fetched the text.
    auto* watched = new WatchedMimeData;
    if (const QMimeData* copied = QGuiApplication::clipboard()->mimeData())
        for (const QString& format : copied->formats())
            watched->setData(format, copied->data(format));
    QPointer<WatchedMimeData> watch(watched);
    platform::SetClipboardMimeData(watched);
    if (!ActivateAndWait(window)) return;
    WaitForOtherApplication(300);
    PressCtrlLetter('v');
    QElapsedTimer clock;
    clock.start();
    while (watch && !watch->Fetched() && clock.elapsed() < kPasteFetchMs)
        WaitForOtherApplication(20);
    WaitForOtherApplication(200);
}

// ---- what the session asks of the bar ----

platform::input::WindowId PickedDictationWindow() {
    return RecognitionBar ? RecognitionBar->m_pickedWindow : 0;
}

void ClearDictationHoverWindow() {
    if (RecognitionBar) RecognitionBar->m_hoverWindow = 0;
}
