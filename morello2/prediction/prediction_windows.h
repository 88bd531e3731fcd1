// The tool windows of word prediction, dictionaries and the on-screen keyboard, created once by the main frame.
#pragma once

#include "platform/richedit/formats.h"
#include "platform/ui/dialog.h"

#include <string>

// The window of the abbreviations (dialog 203).
class DialogAbr : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 203;
    explicit DialogAbr(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the on-screen keyboard (dialog 109).
class CClavier : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 109;
    explicit CClavier(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the on-screen keyboard settings (dialog 339).
class CDialkey : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 339;
    explicit CDialkey(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the dictionary manager (dialog 13330).
class GestionDico : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 13330;
    explicit GestionDico(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the prediction settings (dialog 195).
class CDialogDC : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 195;
    explicit CDialogDC(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}

    platform::ColorRef listTextColour = platform::Rgb(100, 100, 180); // swatch 1151
    platform::ColorRef listBackColour = platform::Rgb(255, 255, 255); // swatch 1152
};

// The window of the suggestion list (dialog 134).
class CDialogDico : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 134;
    explicit CDialogDico(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the spelling suggestions (dialog 762).
class CHortho : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 762;
    explicit CHortho(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the new words to add (dialog 364).
class CDialogAjout2 : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 364;
    explicit CDialogAjout2(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The windows, created once and hidden by the main frame; null before.
extern DialogAbr* AbbreviationsWindow;
extern CClavier* VirtualKeyboardWindow;
extern CDialkey* KeyboardSettingsWindow;
extern GestionDico* DictionaryManagerWindow;
extern CDialogDC* PredictionSettingsWindow;
extern CDialogDico* SuggestionWindow;
extern CHortho* SpellingWindow;
extern CDialogAjout2* AddWordWindow;

// The prediction settings kept outside the controls.
#include "morello2/prediction/prediction_settings.h"
