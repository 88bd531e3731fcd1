// ShowKeyboardSettings: the on-screen keyboard's settings window, opened from the keyboard itself.
#include "morello2/frame/main_frame.h"

#include "morello2/frame/tool_windows.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/ui/controls.h"

namespace {
constexpr int kKeyboardSettingsWindowNumber = 7; // CDialkey, dialog 339, in the table of tool windows
}

void ShowKeyboardSettings() {
    if (!KeyboardSettingsWindow) CreateToolWindow(kKeyboardSettingsWindowNumber);
    if (!KeyboardSettingsWindow) return;
    // The keyboard shows a border for a moment, so the pupil sees which window the settings belong to.
    if (VirtualKeyboardWindow) platform::ui::FlashBorder(VirtualKeyboardWindow);
    // The keyboard stays above every window; its settings must come above it, or the pupil could not reach them.
    const bool keyboardOnTop = VirtualKeyboardWindow && VirtualKeyboardWindow->isVisible() &&
                               VirtualKeyboardWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (keyboardOnTop && !KeyboardSettingsWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        KeyboardSettingsWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    KeyboardSettingsWindow->showNormal();
    KeyboardSettingsWindow->raise();
    KeyboardSettingsWindow->activateWindow();
}
