// Colour resets on the editor, letter spacing and line delimiters on the view.
#include "morello2/adaptation/view_treatments.h"

#include "morello2/adaptation/treatment_frame.h"
#include "morello2/app/morello2_view.h"

using platform::CharFormat;
using platform::RichEdit;

namespace {

void WriteAll(RichEdit& edit, int start, int end, std::uint32_t mask, platform::ColorRef colour) {
    CharFormat f;
    f.mask = mask;
    f.textColor = colour;
    f.backColor = colour;
    edit.SetCharFormatRange(start, end, f);
}

} // namespace

void ResetBackColour(RichEdit& edit) {
    const int firstLine = edit.GetFirstVisibleLine();
    const platform::CharRange sel = edit.GetSel();
    WriteAll(edit, 0, edit.GetTextLength(), platform::kCfmBackColor, g_defaultBackColour);
    edit.SetSel(sel.max, sel.max);
    RestoreFirstVisibleLine(edit, firstLine);
}

void ResetBackColourAndRedraw(RichEdit& edit) {
    const int firstLine = edit.GetFirstVisibleLine();
    const platform::CharRange sel = edit.GetSel();
    WriteAll(edit, 0, edit.GetTextLength(), platform::kCfmBackColor, g_defaultBackColour);
    edit.SetSel(sel.min, sel.min);
    RestoreFirstVisibleLine(edit, firstLine);
    edit.viewport()->update();
}

void ResetTextColour(RichEdit& edit) {
    const int firstLine = edit.GetFirstVisibleLine();
    const platform::CharRange sel = edit.GetSel();
    WriteAll(edit, 0, edit.GetTextLength(), platform::kCfmColor, 0);
    edit.SetSel(sel.max, sel.max);
    RestoreFirstVisibleLine(edit, firstLine);
}

void ResetSelectionTextColour(RichEdit& edit) {
    const int firstLine = edit.GetFirstVisibleLine();
    const platform::CharRange sel = edit.GetSel();
    if (sel.min < sel.max)
        WriteAll(edit, sel.min, sel.max, platform::kCfmColor, 0);
    else
        WriteAll(edit, 0, edit.GetTextLength(), platform::kCfmColor, 0);
    edit.SetSel(sel.min, sel.min);
    RestoreFirstVisibleLine(edit, firstLine);
    edit.viewport()->update();
}

void ApplyLetterSpacingFromItem(CMorello2View& view, int item) {
    view.SetRedraw(false);
    view.ApplyCharSpacingPreset(item + 1);
    view.SetRedraw(true);
}

void ApplyLetterSpacing(CMorello2View& view, int level, int repaint) {
    if (g_treatmentRunning) return;
    g_treatmentRunning = 1;
    const int firstLine = view.GetFirstVisibleLine();
    const int s = view.GetSel().min;
    view.SetRedraw(false);
    view.ApplyCharSpacingPreset(level + 1);
    RestoreFirstVisibleLine(view, firstLine);
    view.SetSel(s, s);
    view.SetRedraw(true);
    if (repaint) view.viewport()->update();
    g_treatmentRunning = 0;
}

void ShowLineDelimiters(CMorello2View& view) {
    view.SetRedraw(false);
    view.DrawMarginMarkers();
    view.SetRedraw(true);
    view.setFocus();
    view.viewport()->update();
}
