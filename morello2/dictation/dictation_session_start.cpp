// The dictation bar's two start buttons: dictation and voice commands.
#include "morello2/dictation/dictation_bar.h"

#include "morello2/app/helpers.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/dictation/dictation_session.h"
#include "platform/system/clipboard.h"
#include "platform/ui/dialog_service.h"

#include <QString>

namespace {

bool BrowserMissing() {
    if (!RecognitionBrowserProgram().empty()) return false;
    IncompleteVersionMessage();
    return true;
}

void BringUserWindowBack() {
    platform::input::InputService& input = platform::input::Input();
    if (g_userWindow && input.ForegroundWindow() != g_userWindow) input.ActivateWindow(g_userWindow);
}

} // namespace

void CCOMMA::OnStartDictation() {
    if (DictationCycleRunning() && DictationCommandMode()) return;
    g_micStatusCount = g_micStatusRestarts = 0;
    if (BrowserMissing()) return;
    SetDictationCommandMode(false);
    SetVoiceCommandPicture(DictationPicture::CommandIdle);
    if (!DictationCycleRunning()) {
        // The browser runs with a profile of its own, so a browser the user has open does not disturb it: the
        // user is not asked to close it.
        if (!g_recognitionPageWindow) ResetRecognitionProfile();
        StartDictation();
        g_lastRecognitionTime = DictationNowSeconds();
        return;
    }
    SetDictationPicture(DictationPicture::Idle);
    StopDictation(1);
    WaitWithoutInput(500);
    platform::EmptyClipboard();
    BringUserWindowBack();
}

void CCOMMA::OnStartVoiceCommands() {
    if (DictationCycleRunning() && !DictationCommandMode()) return;
    g_micStatusCount = g_micStatusRestarts = 0;
    g_status5Count = g_status5Restarts = 0;
    SetDictationCommandMode(true);
    SetDictationPicture(DictationPicture::Idle);
    if (!DictationCycleRunning()) {
        if (BrowserMissing()) return;
        if (!g_recognitionPageWindow) ResetRecognitionProfile();
        StartDictation();
        g_lastRecognitionTime = DictationNowSeconds();
        return;
    }
    SetVoiceCommandPicture(DictationPicture::CommandIdle);
    StopDictation(1);
    BringUserWindowBack();
}
