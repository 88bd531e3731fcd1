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

// The window is shown even when there is no active view; only the reset is skipped then.
void ResetThenFront(platform::ui::Dialog& window) {
    if (CMorello2View* view = GetActiveEditView()) ResetFormatting(*view);
    window.ShowWindow();
}

// Hides the window first, then raises the editor and gives it the focus, so that typing goes to
// the text again. The window object stays, and its controls can still be read when the
// configuration is written.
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
    for (int id : {wordcolourid::kWord1, wordcolourid::kWord2, wordcolourid::kWordBack1, wordcolourid::kWordBack2})
        On(Notify::Clicked, id, [] { SaveDefaultSylConfig(); });
    // The mode is stored in the same section of the file as the four colours, so it is saved in
    // the same way.
    On(Notify::SelChange, wordcolourid::kMode, [] { SaveDefaultSylConfig(); });
    On(Notify::Clicked, wordcolourid::kExecute, [this] {
        // The main frame's command is preferred; the direct call serves only when there is no
        // frame.
        if (g_mainFrame)
            g_mainFrame->SendCommand(kIdAlternateWords);
        else if (CMorello2View* view = GetActiveEditView())
            FormatWords(*view);
        ShowWindow();
    });
    On(Notify::Clicked, wordcolourid::kReset, [this] { ResetThenFront(*this); });
    On(Notify::Clicked, wordcolourid::kClose, [this] { CloseToEditor(*this); });
}

ConfigCV::ConfigCV(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    // One handler for the four buttons, each given the member it fills. The inner lambda copies id
    // and colour because it runs long after this call has returned.
    auto keep = [this](int id, platform::ColorRef ConfigCV::*colour) {
        On(Notify::Clicked, id, [this, id, colour] {
            this->*colour = ToColorRef(Colour(id));
            SaveDefaultSylConfig();
        });
    };
    keep(vowelid::kVowelText, &ConfigCV::vowelText);
    keep(vowelid::kConsonantText, &ConfigCV::consonantText);
    keep(vowelid::kVowelBack, &ConfigCV::vowelBack);
    keep(vowelid::kConsonantBack, &ConfigCV::consonantBack);
    On(Notify::Clicked, vowelid::kExecute, [this] {
        if (CMorello2View* view = GetActiveEditView()) {
            // All four colours are read again from the buttons, so the treatment uses what the
            // window shows even if a button was never clicked.
            vowelText = ToColorRef(Colour(vowelid::kVowelText));
            consonantText = ToColorRef(Colour(vowelid::kConsonantText));
            vowelBack = ToColorRef(Colour(vowelid::kVowelBack));
            consonantBack = ToColorRef(Colour(vowelid::kConsonantBack));
            ColourConsonantsVowels(*view, CurSel(vowelid::kStyle), 1, 1, vowelText, consonantText, vowelBack,
                                   consonantBack, 1);
        }
        ShowWindow();
    });
    On(Notify::Clicked, vowelid::kReset, [this] { ResetThenFront(*this); });
    On(Notify::Clicked, vowelid::kClose, [this] { CloseToEditor(*this); });
}

CLignes::CLignes(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    for (int k = 0; k < 6; ++k)
        On(Notify::Clicked, linecolourid::kColourButtons[k], [this, k] {
            // The same k indexes the button and its colour, so the order of kColourButtons fixes
            // the meaning of each entry in colours.
            colours[k] = ToColorRef(Colour(linecolourid::kColourButtons[k]));
            // These colours go through the main frame's configuration, not the colouring file;
            // without a frame they stay in memory only.
            if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
        });
    On(Notify::Clicked, linecolourid::kExecute2, [this] {
        // Unlike the word window there is no direct call to fall back on: without a main frame the
        // button only shows the window again.
        if (g_mainFrame) g_mainFrame->SendCommand(kIdAlternateLines2);
        ShowWindow();
    });
    On(Notify::Clicked, linecolourid::kExecute3, [this] {
        if (g_mainFrame) g_mainFrame->SendCommand(kIdAlternateLines3);
        ShowWindow();
    });
    On(Notify::Clicked, linecolourid::kReset, [this] { ResetThenFront(*this); });
    On(Notify::Clicked, linecolourid::kClose, [this] { CloseToEditor(*this); });
}
