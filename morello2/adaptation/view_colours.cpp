// CMorello2View: the whole-text colours, the numbering and the character class the adaptation engines give it.
#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"

// Formats the view's text by range without keeping a selection: both colour setters collapse it to
// its start. The text colour does nothing unless maskActive is set; the background always covers
// the whole text.
void CMorello2View::SetTextColourRGB(int r, int g, int b) {
    if (!maskActive) return;
    const platform::CharRange sel = GetSel();
    const int start = sel.min < sel.max ? sel.min : 0;
    const int end = sel.min < sel.max ? sel.max : GetTextLength();
    platform::CharFormat format;
    format.mask = platform::kCfmColor;
    format.textColor = platform::Rgb(r, g, b);
    // A red of exactly 200 also resets the highlight to the default; with 199 only the text colour
    // is written.
    if (r == 200) {
        format.mask |= platform::kCfmBackColor;
        format.backColor = g_defaultBackColour;
    }
    SetCharFormatRange(start, end, format);
    SetSel(sel.min, sel.min);
    viewport()->update();
}

void CMorello2View::SetTextBackColour(platform::ColorRef colour) {
    const platform::CharRange sel = GetSel();
    platform::CharFormat format;
    format.mask = platform::kCfmBackColor;
    format.backColor = colour;
    SetCharFormatRange(0, GetTextLength(), format);
    SetSel(sel.min, sel.min);
    viewport()->update();
    setFocus();
}

void CMorello2View::SetLineNumbering(bool on) {
    SetLineNumberingOn(*this, on);
}

bool CMorello2View::IsWordCharAt(int pos) const {
    // One character is fetched, hence index 0; the :: reaches past this member to the free
    // function.
    return ::IsWordCharAt(0, GetTextRange(pos, pos + 1));
}
