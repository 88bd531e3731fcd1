// The treatments that need the editor view itself (its spacing presets and margin markers) and the colour
// resets the reading uses, on the view of a document.
#pragma once

#include "platform/richedit/formats.h"

#include <string>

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

// The colour dialog (frame command 13293): from the last chosen text colour; on OK that colour becomes the last
// chosen one and the text colour of the selection (or of what is typed next).
void OnChooseTextColour(platform::RichEdit& edit);

// ---- letter spacing and line delimiters on the view ----
// Not guarded: the preset of the text layout window's combo item + 1.
void ApplyLetterSpacingFromItem(CMorello2View& view, int item);
// Guarded profile form: preset level + 1, caret kept at the selection start.
void ApplyLetterSpacing(CMorello2View& view, int level, int repaint);
// Draws or removes the line-delimiter bars (the view draws them while its box is ticked).
void ShowLineDelimiters(CMorello2View& view);
// A profile's font row: colours by their flags, the font name and size item through the ribbon's combos (or
// straight on the view when there is no frame), then the style switched on.
void ApplyProfileCharFormat(CMorello2View& view, const std::string& fontName, int sizeItem, int style, int useText,
                            int useBack, platform::ColorRef textColour, platform::ColorRef backColour, int repaint);
