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
constexpr MaskButton kMaskButtonPictures[] = {{kIdMaskButtonEdition, 4, 5},
                                              {kIdMaskButtonSyllables, 19, 20},
                                              {kIdMaskButtonReading, 30, 31},
                                              {kIdMaskButtonExtendedReading, 30, 31}};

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

// The four menus' line masks, and their word masks, have ids that follow each other.
static_assert(kIdLineMaskExtendedReading - kIdLineMaskEdition == 3 &&
              kIdWordMaskExtendedReading - kIdWordMaskEdition == 3);

void InstallReadingMaskCommands(CMainFrame& frame) {
    frame.OnCommandRange(kIdLineMaskEdition, kIdLineMaskExtendedReading, [&frame](int) { ApplyMask(frame, false); });
    frame.OnCommandRange(kIdWordMaskEdition, kIdWordMaskExtendedReading, [&frame](int) { ApplyMask(frame, true); });
    frame.OnCommand(kIdMaskOff, [&frame] {
        g_readingMaskOn = 0;
        g_readingMaskByWord = 0;
        RunReadingAction(ReadingAction::StopReading);
        ClearMasksOfEveryView(frame);
        ShowReadingMaskPictures(frame, false);
    });
}
