// The tool windows of speech recognition and the screen tools, created once by the main frame.
#pragma once

#include "platform/richedit/formats.h"
#include "platform/ui/dialog.h"

#include <string>

// The window of the speech recognition settings (dialog 470).
class CCABR2 : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 470;
    explicit CCABR2(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}

    static constexpr int kUseTarget = 13124; // "Utiliser la cible"

    int m_startTimeout = 40; // seconds, slider 13070
};

// The window of the OCR settings (dialog 362).
class CDialSuppr : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 362;
    explicit CDialSuppr(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}

    static constexpr int kAdaptToProfile = 1537;    // adapt the text to the chosen profile
    static constexpr int kKeepEditorHidden = 13201; // keep the editor out of sight (several selections in a text)
};

// The window of the slow dictation start notice (dialog 492).
class CCDelayOpen : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 492;
    explicit CCDelayOpen(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the speaking calculator (dialog 108).
class CCalc2 : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 108;
    explicit CCalc2(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the prompter colours (dialog 13034).
class CColorcue : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 13034;
    explicit CColorcue(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the dictation bar (dialog 457).
class CCOMMA : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 457;
    explicit CCOMMA(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the OCR zone (dialog 776).
class DialogHook : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 776;
    explicit DialogHook(QWidget* parent = nullptr); // ocr_zone_window.cpp

    // Button 1519: runs a zone selection over a frozen picture of the screen.
    void OnSelectZone();
    // Button 13180: shows the OCR settings.
    void OnOpenSettings();

protected:
    void OnInitDialog() override;
};

// The window of the built-in magnifier (dialog 752).
class CDialogLoupe : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 752;
    explicit CDialogLoupe(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the prompter (dialog 700).
class CCue : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 700;
    explicit CCue(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The windows, created once and hidden by the main frame; null before.
extern CCABR2* RecognitionSettingsWindow;
extern CDialSuppr* OcrSettingsWindow;
extern CCDelayOpen* DelayOpenWindow;
extern CCalc2* CalculatorWindow;
extern CColorcue* PrompterColourWindow;
extern CCOMMA* RecognitionBar;
extern DialogHook* OcrZoneWindow;
extern CDialogLoupe* MagnifierWindow;
extern CCue* PrompterWindow;

// The screen rectangle the OCR zone window starts with.
struct OcrZoneRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
extern OcrZoneRect g_ocrZoneRect;
// Puts the group back to its start values (tests).
void ResetScreenToolState();
