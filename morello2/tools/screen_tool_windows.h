// The tool windows of speech recognition and the screen tools, created once by the main frame.
#pragma once

#include "morello2/app/control_ids.h"
#include "morello2/dictation/dictation_bar.h"
#include "morello2/tools/calculator.h"
#include "morello2/tools/magnifier_windows.h"
#include "morello2/tools/prompter.h"
#include "platform/richedit/formats.h"
#include "platform/ui/dialog.h"
#include "platform/ui/lazy_window.h"

#include <string>

// The window of the speech recognition settings (dialog 470).
class CCABR2 : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = recoid::kDialog;
    explicit CCABR2(QWidget* parent = nullptr); // morello2/dictation/recognition_settings_window.cpp

    int m_startTimeout = 70; // seconds, slider 13070

    // The voice-command list editor: its list box 1358 and edits 1357, 13060, 1354, 1356 and check box 1380.
    void ShowVoiceCommands();
    void OnSaveCommand();
    void OnNewCommand();
    void OnDeleteSelection();
    void OnDeleteAll();
    void OnSelectCommand();
    // "Tester": runs the chosen command as saying it would.
    void OnTestCommand();
    // The waiting delay of the recognition page follows the slider.
    void OnWaitSliderMove();
};

// The window of the OCR settings (dialog 362): the gestures that start and cancel a zone selection, its
// automatic start, and what becomes of the recognised text. Its controls are the settings.
class CDialSuppr : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = ocrid::kDialog;
    explicit CDialSuppr(QWidget* parent = nullptr); // ocr_settings_window.cpp

    void OnQualityOrLanguageChange();
    // The automatic start follows the chosen delay, and the configuration is saved.
    void OnAutoLaunchChange();
    // The same without saving: the configuration reader calls it once the stored choice is back.
    void FollowAutoLaunchChoice();
    void OnLaunchDoubleClick();
    void OnLaunchRightButton();
    void OnCancelEscape();
    void OnCancelRightButton();

    int autoLaunchIndex = 0; // item of the automatic-start list
    int idleTicks = 0;       // 100 ms ticks without mouse activity, counted by the zone selection
    int idleLimit = 0;       // idle ticks before the selection starts the OCR by itself: 0 (off), 30, 50 or 100

protected:
    void OnInitDialog() override;

private:
    void Save();
};

// The help window of the dictation (dialog 492): what went wrong at which stage, and the way to the settings.
class CCDelayOpen : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = recofailid::kDialog;
    explicit CCDelayOpen(QWidget* parent = nullptr); // morello2/dictation/dictation_bar_display.cpp
    // Button 1154: the recognition settings in place of this window.
    void OnOpenSettings();
};

// The window of the OCR zone (dialog 776).
class DialogHook : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = ocrimageid::kDialog;
    explicit DialogHook(QWidget* parent = nullptr); // ocr_zone_window.cpp

    // Button 1519: runs a zone selection over a frozen picture of the screen.
    void OnSelectZone();
    // Button 13180: shows the OCR settings.
    void OnOpenSettings();

protected:
    void OnInitDialog() override;
};

// The windows, created once and hidden by the main frame; null before.
extern platform::ui::LazyWindow<CCABR2> RecognitionSettingsWindow;
extern platform::ui::LazyWindow<CDialSuppr> OcrSettingsWindow;
extern platform::ui::LazyWindow<CCDelayOpen> DelayOpenWindow;
extern platform::ui::LazyWindow<CCalc2> CalculatorWindow;
extern platform::ui::LazyWindow<CColorcue> PrompterColourWindow;
extern platform::ui::LazyWindow<CCOMMA> RecognitionBar;
extern platform::ui::LazyWindow<DialogHook> OcrZoneWindow;
extern platform::ui::LazyWindow<CDialogLoupe> MagnifierWindow;
extern platform::ui::LazyWindow<CCue> PrompterWindow;

// The screen rectangle the OCR zone window starts with.
struct OcrZoneRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
extern OcrZoneRect g_ocrZoneRect;
// Puts the group back to its start values (tests).
void ResetScreenToolState();
