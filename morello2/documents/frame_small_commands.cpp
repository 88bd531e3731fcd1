// CMainFrame's small commands that belong to no tool: the page colour of every open text, the "AUTO" profile
// box, the formatting reset button and the reading bar brought by the reading categories of the ribbon.
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "platform/ui/ribbon.h"

namespace {

constexpr int kIdResetFormatting = 1643;
constexpr int kIdResetFormattingButton = 22991;
// The categories "Lecture étendue" and "Mots", in the order the ribbon builds them.
constexpr int kReadingCategories[] = {3, 4};

} // namespace

void CMainFrame::BindSmallFrameCommands() {
    OnCommand(kIdAutoProfileCheck, [this] { OnToggleRealTimeProfile(); });
    OnUpdateCommand(kIdAutoProfileCheck,
                    [](platform::ui::CommandUI& ui) { ui.SetCheck(g_liveProfileApply ? 1 : 0); });
    OnCommand(kIdResetFormattingButton, [this] { SendCommand(kIdResetFormatting); });
    if (platform::ui::Ribbon* ribbon = FrameRibbon(*this))
        connect(ribbon, &platform::ui::Ribbon::activeCategoryChanged, this,
                [this](int index) { OnRibbonCategoryChanged(index); });
}

void CMainFrame::OnApplyPageColourToAll() {
    // The active text takes the colour (it becomes the page colour of the program and is saved), the others follow.
    if (CMorello2View* active = GetActiveEditView()) active->ApplyPageColourFromButton();
    for (platform::ui::Document* document : Documents())
        for (platform::ui::View* view : document->Views())
            if (auto* edit = dynamic_cast<CMorello2View*>(view)) {
                edit->SetBackgroundColor(false, g_defaultBackColour);
                edit->viewport()->update();
            }
}

void CMainFrame::OnToggleRealTimeProfile() {
    g_liveProfileApply = g_liveProfileApply ? 0 : 1;
    SaveDefaultConfiguration();
}

void CMainFrame::OnRibbonCategoryChanged(int index) {
    for (int category : kReadingCategories)
        if (index == category) OnShowReadingBar();
}
