// ReformatAllViews: links and voice-note tags put back on every open text.
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_opener.h"
#include "morello2/frame/main_frame.h"
#include "morello2/prediction/prediction_windows.h"

// Walks the views of every open document and, for each editor view with text, repairs the
// voice-note tags before formatting links and tags.
void ReformatAllViews() {
    if (!g_mainFrame) return;
    for (platform::ui::Document* document : g_mainFrame->Documents())
        for (platform::ui::View* view : document->Views()) {
            auto* edit = dynamic_cast<CMorello2View*>(view);
            // The cast yields null for a view of another kind, which is skipped.
            if (!edit || edit->GetTextLength() <= 1) continue;
            RepairVoiceNoteTags(*edit, 1);
            RepairVoiceNoteTags(*edit, 2);
            ApplyLinkFormatting(*edit, true);
            FormatVoiceNoteTags(*edit, false, 0);
        }
}
