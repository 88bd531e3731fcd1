// The dictation bar's pictures, level bars, frames and help window.
#include "morello2/dictation/dictation_bar.h"

#include <QString>

void SetDictationPicture(DictationPicture) {}
void SetVoiceCommandPicture(DictationPicture) {}
void SetLevelBars(int, bool) {}
platform::input::WindowId PickedDictationWindow() {
    return 0;
}
void ClearDictationHoverWindow() {}
void DrawDictationFrame(platform::input::WindowId, bool) {}
void RefreshWindowArea(platform::input::WindowId) {}
void ShowDictationHelp(const QString&) {}
