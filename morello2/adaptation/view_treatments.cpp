// Colour resets on the editor, letter spacing and line delimiters on the view.
#include "morello2/adaptation/view_treatments.h"

#include "morello2/adaptation/treatment_frame.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "platform/ui/dialog_service.h"

#include <QColor>

using platform::CharFormat;
using platform::RichEdit;

namespace {

// Resets colours over a range and drives the view's spacing, marker and profile formatting. The
// resets share one writer, which puts a single colour in both format fields and lets the mask
// decide which one counts. They read the first visible line and the selection before writing, then
// put back a bare caret and the line, so a selection is never kept. The view functions switch
// redraw off around their work and on again before they return.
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

// Unlike ResetBackColour, leaves the caret at the selection's start and asks for a repaint itself.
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
    // An empty selection has min equal to max and so falls through to the whole text.
    if (sel.min < sel.max)
        WriteAll(edit, sel.min, sel.max, platform::kCfmColor, 0);
    else
        WriteAll(edit, 0, edit.GetTextLength(), platform::kCfmColor, 0);
    edit.SetSel(sel.min, sel.min);
    RestoreFirstVisibleLine(edit, firstLine);
    edit.viewport()->update();
}

// Presets count from 1 and combo items from 0: item 0 applies preset 1.
void ApplyLetterSpacingFromItem(CMorello2View& view, int item) {
    view.SetRedraw(false);
    view.ApplyCharSpacingPreset(item + 1);
    view.SetRedraw(true);
}

void ApplyLetterSpacing(CMorello2View& view, int level, int repaint) {
    // The test comes before the flag is set, so a call made while another treatment runs changes
    // nothing and leaves that treatment's flag alone. Past this point there is no early return, so
    // the last line always clears it.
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

void OnChooseTextColour(RichEdit& edit) {
    if (edit.GetTextLength() == 0) edit.SetSel(0, -1);
    const QColor initial(platform::RedOf(g_textColour), platform::GreenOf(g_textColour),
                         platform::BlueOf(g_textColour));
    const std::optional<QColor> chosen = platform::ui::ChooseColour(initial);
    // Without a chosen colour, both the remembered colour and the text stay as they were.
    if (!chosen) return;
    g_textColour = platform::Rgb(chosen->red(), chosen->green(), chosen->blue());
    CharFormat f;
    // Only the colour is in the mask, so font, size and highlight of the selection are kept.
    f.mask = platform::kCfmColor;
    f.textColor = g_textColour;
    edit.SetSelectionCharFormat(f);
}

void ApplyProfileCharFormat(CMorello2View& view, const std::string& fontName, int sizeItem, int style, int useText,
                            int useBack, platform::ColorRef textColour, platform::ColorRef backColour, int repaint) {
    const int firstLine = view.GetFirstVisibleLine();
    const int s = view.GetSel().min;
    view.SetRedraw(false);
    const platform::CharRange sel = view.GetSel();
    const int start = sel.min < sel.max ? sel.min : 0;
    const int end = sel.min < sel.max ? sel.max : view.GetTextLength();
    // The font calls below take no range, so the range to format is selected first; s, read
    // earlier, brings the caret back afterwards.
    view.SetSel(start, end);
    if (useText) FormatRangeColours(view, start, end, true, false, textColour, 0);
    if (useBack) FormatRangeColours(view, start, end, false, true, 0, backColour);
    if (g_mainFrame) {
        RibbonControls& ribbon = g_mainFrame->Ribbon();
        // Both combos are filled before the two handlers run, since the handlers get no arguments.
        ribbon.SetText(viewcmd::kFontName, fontName);
        ribbon.SetSelection(viewcmd::kFontSize, sizeItem);
        view.OnFontName();
        view.OnFontSize();
    } else {
        view.ApplyFontName(fontName);
    }
    // A style outside 1 to kStyleCount - 1, such as 0, adds none. Both colour flags are false, so
    // the colours applied above are not passed again.
    if (style >= 1 && style < kStyleCount) FormatRangeStyle(view, style, start, end, true, false, false, 0, 0);
    view.SetSel(s, s);
    RestoreFirstVisibleLine(view, firstLine);
    view.SetRedraw(true);
    if (repaint) view.viewport()->update();
}
