// What the dictation shows on the bars: the pictures of the start buttons on both bars, their level bars, and
// the help window that says at which stage the recognition went wrong.
#include "morello2/dictation/dictation_bar.h"

#include "morello2/speech/reading_bar.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"

#include <QProgressBar>

#include <algorithm>

namespace {

DictationPicture g_dictationPicture = DictationPicture::Idle;
DictationPicture g_voiceCommandPicture = DictationPicture::CommandIdle;

void SetLevel(platform::ui::Dialog* bar, int id, int position, bool green) {
    if (!bar) return;
    auto* level = bar->ControlAs<QProgressBar>(id);
    if (!level) return;
    if (green) SetProgressBarGreen(level);
    // A position past the end fills the bar, as the system's bar does; the toolkit's would ignore it.
    level->setValue(std::clamp(position, level->minimum(), level->maximum()));
    level->repaint();
}

} // namespace

void SetDictationPicture(DictationPicture picture) {
    g_dictationPicture = picture;
    if (RecognitionBar) RecognitionBar->SetPicture(CCOMMA::kStartDictation, int(picture));
    if (ReadingBar) ReadingBar->SetPicture(CDialogToolBara::kDictation, int(picture));
}

void SetVoiceCommandPicture(DictationPicture picture) {
    g_voiceCommandPicture = picture;
    if (RecognitionBar) RecognitionBar->SetPicture(CCOMMA::kStartCommands, int(picture));
}

DictationPicture DictationPictureShown() {
    return g_dictationPicture;
}

DictationPicture VoiceCommandPictureShown() {
    return g_voiceCommandPicture;
}

void SetLevelBars(int position, bool green) {
    SetLevel(RecognitionBar, CCOMMA::kLevel, position, green);
    SetLevel(ReadingBar, CDialogToolBara::kDictationProgress, position, green);
}

// ---- the help window ----

CCDelayOpen::CCDelayOpen(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(platform::ui::Notify::Clicked, kOpenSettings, [this] { OnOpenSettings(); });
}

void CCDelayOpen::OnOpenSettings() {
    if (RecognitionSettingsWindow) RecognitionSettingsWindow->ShowWindow();
    HideWindow();
}

void ShowDictationHelp(const QString& text) {
    CCDelayOpen* help = DelayOpenWindow;
    if (!help) return;
    help->SetText(CCDelayOpen::kMessage, text);
    help->ShowWindow();
}
