// The treatments that need the editor view itself (its spacing presets and margin markers) and the colour
// resets the reading uses, on the view of a document.
#pragma once

#include "platform/richedit/formats.h"

namespace platform {
class RichEdit;
}
class CMorello2View;

// ---- colour resets of the whole text or the selection ----
// Whole text: highlight = the page colour; caret at the end (or, for the Redraw form, the start) of the former
// selection.
void ResetBackColour(platform::RichEdit& edit);
void ResetBackColourAndRedraw(platform::RichEdit& edit);
// Whole text: black; caret at the end of the former selection.
void ResetTextColour(platform::RichEdit& edit);
// The selection, or the whole text when nothing is selected: black; caret at the start of the former selection.
void ResetSelectionTextColour(platform::RichEdit& edit);

// ---- letter spacing and line delimiters on the view ----
// Not guarded: the preset of the text layout window's combo item + 1.
void ApplyLetterSpacingFromItem(CMorello2View& view, int item);
// Guarded profile form: preset level + 1, caret kept at the selection start.
void ApplyLetterSpacing(CMorello2View& view, int level, int repaint);
// Draws or removes the line-delimiter bars (the view draws them while its box is ticked).
void ShowLineDelimiters(CMorello2View& view);
