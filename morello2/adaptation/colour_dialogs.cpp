// The word, consonant/vowel and alternating-line colour windows: their buttons start the treatments on the
// active view, and each colour change is kept at once.
#include "morello2/adaptation/colouring_file.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/adaptation/word_engines.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"

namespace {

using platform::ui::Notify;

void ResetThenFront(platform::ui::Dialog& window) {
    if (CMorello2View* view = GetActiveEditView()) ResetFormatting(*view);
    window.ShowWindow();
}

void CloseToEditor(platform::ui::Dialog& window) {
    window.HideWindow();
    if (CMorello2View* view = GetActiveEditView()) {
        view->window()->raise();
        view->setFocus();
    }
}

} // namespace

CColorMot::CColorMot(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    // Each change rewrites the colouring configuration file; the next word treatment reads the buttons.
    for (int id : {kWord1, kWord2, kWordBack1, kWordBack2})
        On(Notify::Clicked, id, [] { SaveDefaultSylConfig(); });
    On(Notify::SelChange, kMode, [] { SaveDefaultSylConfig(); });
    On(Notify::Clicked, kExecute, [this] {
        if (g_mainFrame)
            g_mainFrame->SendCommand(kIdAlternateWords);
        else if (CMorello2View* view = GetActiveEditView())
            FormatWords(*view);
        ShowWindow();
    });
    On(Notify::Clicked, kReset, [this] { ResetThenFront(*this); });
    On(Notify::Clicked, kClose, [this] { CloseToEditor(*this); });
}

ConfigCV::ConfigCV(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    auto keep = [this](int id, platform::ColorRef ConfigCV::*colour) {
        On(Notify::Clicked, id, [this, id, colour] {
            this->*colour = ToColorRef(Colour(id));
            SaveDefaultSylConfig();
        });
    };
    keep(kVowelText, &ConfigCV::vowelText);
    keep(kConsonantText, &ConfigCV::consonantText);
    keep(kVowelBack, &ConfigCV::vowelBack);
    keep(kConsonantBack, &ConfigCV::consonantBack);
    On(Notify::Clicked, kExecute, [this] {
        if (CMorello2View* view = GetActiveEditView()) {
            vowelText = ToColorRef(Colour(kVowelText));
            consonantText = ToColorRef(Colour(kConsonantText));
            vowelBack = ToColorRef(Colour(kVowelBack));
            consonantBack = ToColorRef(Colour(kConsonantBack));
            ColourConsonantsVowels(*view, CurSel(kStyle), 1, 1, vowelText, consonantText, vowelBack, consonantBack, 1);
        }
        ShowWindow();
    });
    On(Notify::Clicked, kReset, [this] { ResetThenFront(*this); });
    On(Notify::Clicked, kClose, [this] { CloseToEditor(*this); });
}

CLignes::CLignes(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    for (int k = 0; k < 6; ++k)
        On(Notify::Clicked, kColourButtons[k], [this, k] {
            colours[k] = ToColorRef(Colour(kColourButtons[k]));
            if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
        });
    On(Notify::Clicked, kExecute2, [this] {
        if (g_mainFrame) g_mainFrame->SendCommand(kIdAlternateLines2);
        ShowWindow();
    });
    On(Notify::Clicked, kExecute3, [this] {
        if (g_mainFrame) g_mainFrame->SendCommand(kIdAlternateLines3);
        ShowWindow();
    });
    On(Notify::Clicked, kReset, [this] { ResetThenFront(*this); });
    On(Notify::Clicked, kClose, [this] { CloseToEditor(*this); });
}
