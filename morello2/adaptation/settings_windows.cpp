// The pointers of the adaptation display, tool and profile windows, and their settings outside the controls.
#include "morello2/adaptation/settings_windows.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/profile_apply.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"

// Defines the shared window pointers and the settings kept outside the controls, and ties the text
// layout window to the document. That window holds no layout state of its own: a spacing change
// goes straight to the active editor view, while the two line boxes also update the main frame's
// flags so that its commands agree.
platform::ui::LazyWindow<Cpronon> PronunciationsWindow;
platform::ui::LazyWindow<CConsigne> InstructionWindow;
platform::ui::LazyWindow<ConfigCV> ConsonantVowelWindow;
platform::ui::LazyWindow<CCursor> EnlargedCursorsWindow;
platform::ui::LazyWindow<CConfigMenu> MenuCustomisationWindow;
platform::ui::LazyWindow<CColorMot> WordColourWindow;
platform::ui::LazyWindow<CLignes> AlternateLinesWindow;
platform::ui::LazyWindow<CESPL> LetterSpacingWindow;
platform::ui::LazyWindow<CDialSpace> TextSpacingWindow;
platform::ui::LazyWindow<CDialConfigLoupe> MagnifierSettingsWindow;
platform::ui::LazyWindow<CCopy> CopyWindow;
platform::ui::LazyWindow<CProfils> ProfilesWindow;

int g_useCustomPronunciations = 1;
int g_enlargedCursor = 0;

// Any value other than 1 gives the colour of word 2.
platform::ColorRef CColorMot::TextColour(int word) const {
    return ToColorRef(Colour(word == 1 ? wordcolourid::kWord1 : wordcolourid::kWord2));
}

platform::ColorRef CColorMot::BackColour(int word) const {
    return ToColorRef(Colour(word == 1 ? wordcolourid::kWordBack1 : wordcolourid::kWordBack2));
}

// Resets tables and variables only; the controls of windows already made keep what they show.
void ResetAdaptationWindowState() {
    ResetProfileTables();
    ResetProfileApplyState();
    g_currentProfile = 0;
    g_useCustomPronunciations = 1;
    g_enlargedCursor = 0;
}

CDialSpace::CDialSpace(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    // Wraps an action on a view into a handler. The view is looked up at each change, so the
    // handler follows the active document and does nothing without one. The actions must capture
    // nothing, as they are passed as plain function pointers.
    auto onView = [](void (*action)(CMorello2View&)) {
        return [action] {
            if (CMorello2View* view = GetActiveEditView()) action(*view);
        };
    };
    On(Notify::SelChange, layoutid::kLineSpacing, onView([](CMorello2View& v) { v.ApplyLineSpacingFromCombo(); }));
    On(Notify::SelChange, layoutid::kWordSpacing, onView([](CMorello2View& v) { v.ApplyWordSpacingFromCombo(); }));
    On(Notify::SelChange, layoutid::kLetterSpacing, onView([](CMorello2View& v) { v.ApplyLetterSpacingFromCombo(); }));
    // The two boxes and the frame's line commands show the same state.
    On(Notify::Clicked, layoutid::kLineDelimiters, [this] {
        if (!g_mainFrame) return;
        // The flag is set first, so that the synchronisation works from the new state.
        g_mainFrame->lineMarkersOn = IsChecked(layoutid::kLineDelimiters) ? 1 : 0;
        g_mainFrame->SyncLineMarkers();
    });
    On(Notify::Clicked, layoutid::kAlternateUnderlines, [this] {
        const bool ticked = IsChecked(layoutid::kAlternateUnderlines);
        if (g_mainFrame) g_mainFrame->lineUnderliningOn = ticked ? 1 : 0;
        // The argument is the reverse of the box: 0 when ticked, 1 when not.
        if (CMorello2View* view = GetActiveEditView()) AlternateLineUnderlines(*view, ticked ? 0 : 1);
    });
}

CDialSpace::~CDialSpace() {
    TraceLine("kill dial space\n");
}
