// CCOMMA: the floating dictation bar (dialog 457) and what the dictation session shows through it: the start
// pictures, the level bars, the frames around the target window and the help window's stage messages.
#pragma once

#include "platform/input/input_service.h"
#include "platform/ui/dialog.h"

class QString;

// The pictures of the two start buttons (and of the reading bar's dictation picture).
enum class DictationPicture : int {
    Idle = 26230,
    Listening = 456,
    Ready = 2287,
    CommandIdle = 468,
    CommandListening1 = 469,
    CommandListening2 = 478,
};

class CCOMMA : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 457;
    static constexpr int kStartDictation = 1346, kStartCommands = 13089, kTarget = 13082;
    static constexpr int kSettings = 1361, kManual = 1362, kHide = 1348, kMinimise = 1349, kLevel = 13226;
    explicit CCOMMA(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}

    // Button 1346 (also the reading bar's 13224 and the "²" key): starts or stops dictation.
    void OnStartDictation(); // dictation_session_start.cpp
    // Button 13089: starts or stops voice commands.
    void OnStartVoiceCommands(); // dictation_session_start.cpp
};

// The dictation button 1346 and the reading bar's dictation picture 13224 show this picture.
void SetDictationPicture(DictationPicture picture);
// The voice-command button 13089 shows this picture.
void SetVoiceCommandPicture(DictationPicture picture);
// Both level bars (the dictation bar's 13226 and the reading bar's 13228) to this position, redrawn at once;
// green gives them step 1 and the colour RGB(0, 200, 0).
void SetLevelBars(int position, bool green = false);
// The window picked with the target button, or 0.
platform::input::WindowId PickedDictationWindow();
// Forgets the window framed during a target drag.
void ClearDictationHoverWindow();
// The cycle's frames: blue around the target window, red (own) around the program's own window in front.
void DrawDictationFrame(platform::input::WindowId window, bool own);
// Erases any frame drawn over the window.
void RefreshWindowArea(platform::input::WindowId window);
// Shows a stage message as the text of the help window (dialog 492).
void ShowDictationHelp(const QString& text);
