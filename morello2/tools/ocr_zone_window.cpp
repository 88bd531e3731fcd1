// The OCR zone window (dialog 776): a small floating window whose buttons start a zone selection and open the OCR
// settings.
#include "morello2/frame/main_frame.h"
#include "morello2/tools/screen_selection.h"
#include "morello2/tools/screen_tool_windows.h"

#include <QPalette>

namespace {

const QPoint kWindowPlace(500, 5);
const QColor kBackground(200, 208, 222);

} // namespace

DialogHook::DialogHook(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(platform::ui::Notify::Clicked, ocrimageid::kSelectZone, [this] { OnSelectZone(); });
    On(platform::ui::Notify::Clicked, ocrimageid::kOpenSettings, [this] { OnOpenSettings(); });
    // A press on the window's body moves the window, as its caption does.
    SetMovedByAnySpot(true);
}

void DialogHook::OnInitDialog() {
    ShowControl(ocrimageid::kOpenSettings, true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);
    SetStayOnTop(true);
    move(kWindowPlace);
}

void DialogHook::OnSelectZone() {
    // With the editor kept out of sight, the reading bar stays to bring it back.
    if (OcrSettingsWindow && OcrSettingsWindow->IsChecked(ocrid::kKeepEditorHidden) && g_mainFrame) {
        g_mainFrame->OnShowReadingBar();
        g_mainFrame->showMinimized();
    }
    {
        CScreenSelectionDialog selection(nullptr);
        selection.PrepareSelection();
        selection.Run();
    }
    ShowMainWindowAgain();
}

void DialogHook::OnOpenSettings() {
    if (OcrSettingsWindow) OcrSettingsWindow->showNormal();
}
