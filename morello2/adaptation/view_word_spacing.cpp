// CMorello2View's spacing commands: the ribbon's word-spacing combo, and the line, word and letter spacing of the
// text layout window's combos.
#include "morello2/app/morello2_view.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/adaptation/view_treatments.h"
#include "morello2/frame/main_frame.h"

#include <algorithm>

namespace {

// The ribbon's word-spacing combo: "Espace mots x 1" to "Espace mots x 4".
constexpr int kIdWordSpacingCombo = viewcmd::kWordSpacing;
constexpr int kWordSpacingItems = 4;

// The text layout window's combos, item 0 when the window does not exist.
int TextLayoutItem(int id) {
    return TextSpacingWindow ? std::max(0, TextSpacingWindow->CurSel(id)) : 0;
}

} // namespace

void CMorello2View::OnWordSpacingCombo() {
    // Without the combo (no frame, or no such element) there is no count to apply.
    if (!g_mainFrame || g_mainFrame->Ribbon().Items(kIdWordSpacingCombo).empty()) return;
    const int item = g_mainFrame->Ribbon().Selection(kIdWordSpacingCombo);
    if (item < 0 || item >= kWordSpacingItems) return;
    SetWordSpacingLevel(*this, item + 1);
}

void CMorello2View::ApplyLineSpacingFromCombo() {
    SetRedraw(false);
    const platform::CharRange saved = GetSel();
    if (saved.min == saved.max) SetSel(0, -1);
    ApplyLineSpacingLevel(*this, TextLayoutItem(layoutid::kLineSpacing));
    SetSel(saved);
    SetRedraw(true);
    viewport()->update();
}

void CMorello2View::ApplyWordSpacingFromCombo() {
    ApplyWordSpacingFromLevel(*this, std::min(TextLayoutItem(layoutid::kWordSpacing), 3) + 1);
}

void CMorello2View::ApplyLetterSpacingFromCombo() {
    ApplyLetterSpacingFromItem(*this, std::min(TextLayoutItem(layoutid::kLetterSpacing), 4));
    viewport()->update();
}

void CMorello2View::OnAdaptText() {
    if (SyllableToolBar) SyllableToolBar->Notify(sylbarid::kTextSpacing, platform::ui::Notify::Clicked);
    if (TextSpacingWindow) TextSpacingWindow->SetCurSel(layoutid::kLetterSpacing, 0);
}
