// What the dictation shows: the pictures of the start buttons on both bars, their level bars, the coloured frames
// around the dictation's target window, and the help window that says at which stage the recognition went wrong.
#include "morello2/dictation/dictation_bar.h"

#include "morello2/speech/reading_bar.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

platform::input::WindowId g_userWindow = 0;
platform::input::WindowId g_savedUserWindow = 0;
platform::input::WindowId g_framedWindow = 0;

namespace {

DictationPicture g_dictationPicture = DictationPicture::Idle;
DictationPicture g_voiceCommandPicture = DictationPicture::CommandIdle;

// The cycle's frames lie this far inside the window's edge, and look where their window went this often.
constexpr int kCycleFrameInset = 2;
constexpr int kFollowMs = 250;
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// The overlay of the dictation cycle's frame and the window it frames.
QPointer<TargetFrame>& CycleFrame() {
    static QPointer<TargetFrame> frame;
    return frame;
}
platform::input::WindowId g_cycleFramed = 0;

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

void ResetDictationBarState() {
    g_userWindow = 0;
    g_savedUserWindow = 0;
    g_framedWindow = 0;
    g_dictationPicture = DictationPicture::Idle;
    g_voiceCommandPicture = DictationPicture::CommandIdle;
    delete CycleFrame().data();
    g_cycleFramed = 0;
}

void SetDictationPicture(DictationPicture picture) {
    g_dictationPicture = picture;
    if (RecognitionBar) RecognitionBar->SetPicture(dictbarid::kStartDictation, int(picture));
    if (ReadingBar) ReadingBar->SetPicture(readbarid::kDictation, int(picture));
}

void SetVoiceCommandPicture(DictationPicture picture) {
    g_voiceCommandPicture = picture;
    if (RecognitionBar) RecognitionBar->SetPicture(dictbarid::kStartCommands, int(picture));
}

DictationPicture DictationPictureShown() {
    return g_dictationPicture;
}

DictationPicture VoiceCommandPictureShown() {
    return g_voiceCommandPicture;
}

void SetLevelBars(int position, bool green) {
    SetLevel(RecognitionBar, dictbarid::kLevel, position, green);
    SetLevel(ReadingBar, readbarid::kDictationProgress, position, green);
}

// ---- the frames ----

void DrawDictationFrame(platform::input::WindowId window, bool own) {
    QPointer<TargetFrame>& frame = CycleFrame();
    const QRect place = window ? platform::input::Input().WindowGeometry(window) : QRect();
    if (place.isEmpty()) {
        if (frame) frame->FrameRect(QRect());
        g_cycleFramed = 0;
        return;
    }
    if (!frame) {
        frame = new TargetFrame();
        // A frame drawn on a window goes with it: the overlay follows the window when it is moved or resized,
        // and goes when the window does.
        auto* follow = new QTimer(frame);
        QObject::connect(follow, &QTimer::timeout, frame, [] {
            TargetFrame* shown = CycleFrame();
            if (!shown || !g_cycleFramed || shown->isHidden()) return;
            const QRect now = platform::input::Input().WindowGeometry(g_cycleFramed);
            const QRect framed = now.adjusted(kCycleFrameInset, kCycleFrameInset, -kCycleFrameInset, -kCycleFrameInset);
            if (now.isEmpty()) {
                shown->FrameRect(QRect());
                g_cycleFramed = 0;
            } else if (framed != shown->Framed()) {
                shown->FrameRect(framed);
            }
        });
        follow->start(kFollowMs);
    }
    frame->SetColour(own ? kRed : kBlue);
    frame->FrameRect(place.adjusted(kCycleFrameInset, kCycleFrameInset, -kCycleFrameInset, -kCycleFrameInset));
    g_cycleFramed = window;
    g_framedWindow = window;
}

void RefreshWindowArea(platform::input::WindowId window) {
    if (!window) return;
    if (g_cycleFramed == window && CycleFrame()) {
        CycleFrame()->FrameRect(QRect());
        g_cycleFramed = 0;
    }
    if (RecognitionBar && RecognitionBar->m_hoverWindow == window && RecognitionBar->HoverFrame())
        RecognitionBar->HoverFrame()->FrameRect(QRect());
    // A window of ours is drawn again at once, frame and controls included.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == window) widget->repaint();
}

const TargetFrame* DictationFrame() {
    return CycleFrame();
}

// ---- the help window ----

CCDelayOpen::CCDelayOpen(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(platform::ui::Notify::Clicked, recofailid::kOpenSettings, [this] { OnOpenSettings(); });
}

void CCDelayOpen::OnOpenSettings() {
    if (RecognitionSettingsWindow) RecognitionSettingsWindow->ShowWindow();
    HideWindow();
}

void ShowDictationHelp(const QString& text) {
    CCDelayOpen* help = DelayOpenWindow;
    if (!help) return;
    help->SetText(recofailid::kMessage, text);
    help->ShowWindow();
}
