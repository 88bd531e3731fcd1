// The reading-mask commands of the ribbon's four "Masque de lecture" buttons: line mask, word mask, mask off.
#include "morello2/frame/ribbon_builders.h"

#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_actions.h"
#include "platform/ui/ribbon.h"

namespace {

// The four mask buttons with their normal and active pictures (indexes of their categories' lists).
struct MaskButton {
    int id;
    int normalImage;
    int activeImage;
};
constexpr MaskButton kMaskButtonPictures[] = {{2279, 4, 5}, {2281, 19, 20}, {2282, 30, 31}, {2286, 30, 31}};

// The items of the four menus: line mask 2303-2306, word mask 2298-2301, and 2302 for all of them.
constexpr int kFirstLineMask = 2303, kLastLineMask = 2306;
constexpr int kFirstWordMask = 2298, kLastWordMask = 2301;
constexpr int kMaskOff = 2302;

void ApplyMask(CMainFrame& frame, bool byWord) {
    RunReadingAction(ReadingAction::StopReading);
    g_readingMaskByWord = byWord ? 1 : 0;
    g_readingMaskOn = 1;
    if (CMorello2View* view = GetActiveEditView()) {
        if (byWord)
            view->ApplyWordMask();
        else
            view->ApplyLineMask();
    }
    ShowReadingMaskPictures(frame, true);
}

} // namespace

void ShowReadingMaskPictures(const CMainFrame& frame, bool active) {
    platform::ui::Ribbon* ribbon = FrameRibbon(frame);
    if (!ribbon) return;
    for (const MaskButton& button : kMaskButtonPictures)
        for (platform::ui::RibbonElement* element : ribbon->FindElements(button.id))
            element->SetImage(active ? button.activeImage : button.normalImage);
}

void ClearMasksOfEveryView(const CMainFrame& frame) {
    // Our masks are drawn over the text and never recolour it, so taking them off leaves the text's own
    // colours (the adapted syllables) as they are.
    for (platform::ui::Document* document : frame.Documents())
        for (platform::ui::View* view : document->Views())
            if (auto* edit = dynamic_cast<CMorello2View*>(view);
                edit && (edit->maskActive || edit->maskedWordStart >= 0 || edit->maskedLine >= 0))
                edit->RemoveMasks(true);
}

void InstallReadingMaskCommands(CMainFrame& frame) {
    frame.OnCommandRange(kFirstLineMask, kLastLineMask, [&frame](int) { ApplyMask(frame, false); });
    frame.OnCommandRange(kFirstWordMask, kLastWordMask, [&frame](int) { ApplyMask(frame, true); });
    frame.OnCommand(kMaskOff, [&frame] {
        g_readingMaskOn = 0;
        g_readingMaskByWord = 0;
        RunReadingAction(ReadingAction::StopReading);
        ClearMasksOfEveryView(frame);
        ShowReadingMaskPictures(frame, false);
    });
}
