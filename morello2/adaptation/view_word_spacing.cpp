// CMorello2View's word-spacing command of the ribbon: every run of blanks made as long as the combo's item says.
#include "morello2/app/morello2_view.h"

#include "morello2/adaptation/treatments.h"
#include "morello2/frame/main_frame.h"

namespace {

// The ribbon's word-spacing combo: "Espace mots x 1" to "Espace mots x 4".
constexpr int kIdWordSpacingCombo = viewcmd::kWordSpacing;
constexpr int kWordSpacingItems = 4;

} // namespace

void CMorello2View::OnWordSpacingCombo() {
    // Without the combo (no frame, or no such element) there is no count to apply.
    if (!g_mainFrame || g_mainFrame->Ribbon().Items(kIdWordSpacingCombo).empty()) return;
    const int item = g_mainFrame->Ribbon().Selection(kIdWordSpacingCombo);
    if (item < 0 || item >= kWordSpacingItems) return;
    SetWordSpacingLevel(*this, item + 1);
}
