// The OCR settings window (dialog 362): the rules that keep one launch and one cancel gesture of the zone
// selection, the automatic start after the mouse has been still, and the saving of every choice.
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/frame/main_frame.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/ui/dialog_service.h"

#include <array>

namespace {

// Idle ticks of 100 ms before the automatic start, by item: "Désactivé", 3 s, 5 s, 10 s.
constexpr std::array<int, 4> kIdleLimits{0, 30, 50, 100};

// The French messages hold accented letters in UTF-8, so they are decoded as such before they are
// shown.
void Warn(const char* text) {
    platform::ui::Warning(QString::fromUtf8(text));
}

} // namespace

CDialSuppr::CDialSuppr(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::SelChange, ocrid::kQuality, [this] { OnQualityOrLanguageChange(); });
    On(Notify::SelChange, ocrid::kLanguage, [this] { OnQualityOrLanguageChange(); });
    On(Notify::SelChange, ocrid::kAutoLaunch, [this] { OnAutoLaunchChange(); });
    On(Notify::Clicked, ocrid::kLaunchDoubleClick, [this] { OnLaunchDoubleClick(); });
    On(Notify::Clicked, ocrid::kLaunchRightButton, [this] { OnLaunchRightButton(); });
    On(Notify::Clicked, ocrid::kCancelEscape, [this] { OnCancelEscape(); });
    On(Notify::Clicked, ocrid::kCancelRightButton, [this] { OnCancelRightButton(); });
    On(Notify::Clicked, ocrid::kNewWindowEachTime, [this] { Save(); });
}

// The starting state already meets the rules the click handlers keep: at least one launch box and
// one cancel box are ticked, and the right button serves to launch but not to cancel.
void CDialSuppr::OnInitDialog() {
    autoLaunchIndex = 0;
    SetCheck(ocrid::kLaunchDoubleClick, true);
    SetCheck(ocrid::kLaunchRightButton, true);
    SetCheck(ocrid::kCancelRightButton, false);
    SetCheck(ocrid::kCancelEscape, true);
    SetCurSel(ocrid::kQuality, 0);
    SetCurSel(ocrid::kAutoLaunch, 0);
    SetCurSel(ocrid::kLanguage, 0);
    // The language list and its label appear when "cext7" is found by its bare name or in the
    // application folder; otherwise both are hidden.
    const bool languages = FileExists("cext7") || FileExists(g_appFolder + "/cext7");
    ShowControl(ocrid::kLanguage, languages);
    ShowControl(ocrid::kLanguageLabel, languages);
    idleLimit = 0;
    idleTicks = 0;
}

// The main frame does the writing, so a change made while there is none is not stored.
void CDialSuppr::Save() {
    if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
}

void CDialSuppr::OnQualityOrLanguageChange() {
    Save();
}

void CDialSuppr::FollowAutoLaunchChoice() {
    // Item 2 gives 50 ticks, which is 5 s. An index outside 0 to 3 gives 0, the same value as the
    // disabled item, so the table is not read out of bounds.
    autoLaunchIndex = CurSel(ocrid::kAutoLaunch);
    idleLimit =
        autoLaunchIndex >= 0 && autoLaunchIndex < int(kIdleLimits.size()) ? kIdleLimits[size_t(autoLaunchIndex)] : 0;
}

void CDialSuppr::OnAutoLaunchChange() {
    FollowAutoLaunchChoice();
    Save();
}

void CDialSuppr::OnLaunchDoubleClick() {
    // The box has already changed when this runs. Unticking the last launch gesture ticks it again
    // and returns before Save, as the choice is back to what it was.
    if (!IsChecked(ocrid::kLaunchDoubleClick) && !IsChecked(ocrid::kLaunchRightButton)) {
        SetCheck(ocrid::kLaunchDoubleClick, true);
        Warn("Vous devez sélectionner au moins une optionn de lancement de l'OCR");
        return;
    }
    Save();
}

void CDialSuppr::OnLaunchRightButton() {
    // The clash with the cancel gesture is tested first: with both right button boxes ticked, the
    // later test would pass and save one button for two opposite actions. Unticking the box just
    // clicked restores the former choice, so nothing is saved.
    if (IsChecked(ocrid::kLaunchRightButton) && IsChecked(ocrid::kCancelRightButton)) {
        SetCheck(ocrid::kLaunchRightButton, false);
        Warn("Ce boutton est déjà utilisé pour l'annulation");
    } else if (IsChecked(ocrid::kLaunchDoubleClick) || IsChecked(ocrid::kLaunchRightButton)) {
        Save();
    } else {
        SetCheck(ocrid::kLaunchRightButton, true);
        Warn("Vous devez sélectionner au moins une option de lancement de l'OCR");
    }
}

void CDialSuppr::OnCancelEscape() {
    Save();
    if (!IsChecked(ocrid::kCancelRightButton) && !IsChecked(ocrid::kCancelEscape)) {
        SetCheck(ocrid::kCancelEscape, true);
        Warn("Vous devez sélectionner au moins une option d'annulation");
        return;
    }
    Save();
}

void CDialSuppr::OnCancelRightButton() {
    // This mirrors OnLaunchRightButton: the box just clicked gives way, and the launch choice made
    // earlier stands.
    if (IsChecked(ocrid::kLaunchRightButton) && IsChecked(ocrid::kCancelRightButton)) {
        SetCheck(ocrid::kCancelRightButton, false);
        Warn("Ce boutton est déjà utilisé pour le lancement de l'OCR");
    } else if (IsChecked(ocrid::kCancelRightButton) || IsChecked(ocrid::kCancelEscape)) {
        Save();
    } else {
        SetCheck(ocrid::kCancelRightButton, true);
        Warn("Vous devez sélectionner au moins une option d'annulation");
        Save();
    }
}
