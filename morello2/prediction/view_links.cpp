// CMorello2View's removal of link markup: the marks, web prefixes, word-processor link fields and tags that an
// imported document brings, taken out of the whole text.
#include "morello2/app/morello2_view.h"

#include "morello2/adaptation/treatment_frame.h"
#include "morello2/adaptation/treatments.h"

#include <algorithm>
#include <string_view>

namespace {

// Removed first, in this order: the marks of a kept link's text, then the web prefixes, longest first.
constexpr std::string_view kRemovedMarkup[] = {"$$", "http://www.", "https://www.", "http://", "https://", "www."};
// A word-processor link field: the word, a blank and the opening quote of the target.
constexpr std::string_view kLinkField = "HYPERLINK \"";

} // namespace

void CMorello2View::RemoveLinkMarkup() {
    for (std::string_view markup : kRemovedMarkup)
        ReplaceAllKeepView(*this, markup, "", false);

    const int firstLine = GetFirstVisibleLine();
    const platform::CharRange selection = GetSel();
    SetRedraw(false);
    platform::RichDocument& document = Document();
    const int down = platform::kFindDown;

    // Each field, from its word up to the target's closing quote, becomes one blank.
    for (int from = 0;;) {
        const int field = document.Find(kLinkField, from, -1, down | platform::kFindMatchCase);
        if (field < 0) break;
        const int quote = document.Find("\"", field + int(kLinkField.size()), -1, down);
        if (quote >= 0) document.ReplaceRange(field, quote + 1, " ", true, true);
        from = field + 1;
    }

    // Every span from a "<" to the next ">" goes. The search goes on where the span stood, so that a tag
    // directly after another ("<b><i>") goes too; a "<" without a ">" after it stays, and ends the removal.
    for (int from = 0;;) {
        const int open = document.Find("<", from, -1, down);
        if (open < 0) break;
        const int close = document.Find(">", open + 1, -1, down);
        if (close < 0) break;
        // Protected text refuses the edit and is passed over.
        from = document.ReplaceRange(open, close + 1, "", true, true) ? open : open + 1;
    }

    const int length = GetTextLength();
    SetSel(std::min(selection.min, length), std::min(selection.max, length));
    RestoreFirstVisibleLine(*this, firstLine);
    SetRedraw(true);
    viewport()->update();
}
