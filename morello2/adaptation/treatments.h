// The colouring and layout treatments besides syllables: complex sounds, lines, consonants and vowels, word,
// line spacing and a replace-all that keeps the view.
#pragma once

#include "platform/richedit/formats.h"

#include <string>
#include <string_view>

namespace platform {
class RichEdit;
}

// ---- complex sounds ----
// Positions a treatment classifies at most.
inline constexpr int kTreatmentPositionLimit = 5000000;
// Every sound ticked in the complex-sounds window, with its own colour and the window's display mode.
void ColourComplexSounds(platform::RichEdit& edit);
// One sound (text of an entry of the sound list) with the given style and colours (profiles).
void ColourComplexSoundsEx(platform::RichEdit& edit, std::string_view sound, int style, int useText, int useBack,
                           platform::ColorRef textColour, platform::ColorRef backColour, int showProgress);
// For each position of text (lower case), the number 1 to 39 of the sound that claims it, or 0, over
// [start, end); the sounds tested are those whose flag is set (index 1 to 39).
std::string ClaimComplexSounds(const std::string& lowerText, int start, int end, const bool (&treat)[40]);

// ---- consonants and vowels ----
void ColourConsonantsVowels(platform::RichEdit& edit, int style, int useText, int useBack, platform::ColorRef vowelText,
                            platform::ColorRef consonantText, platform::ColorRef vowelBack,
                            platform::ColorRef consonantBack, int showProgress);

// ---- lines ----
void AlternateLineColours2(platform::RichEdit& edit, platform::ColorRef text1, platform::ColorRef back1,
                           platform::ColorRef text2, platform::ColorRef back2);
void AlternateLineColours3(platform::RichEdit& edit, platform::ColorRef text1, platform::ColorRef back1,
                           platform::ColorRef text2, platform::ColorRef back2, platform::ColorRef text3,
                           platform::ColorRef back3);
void AlternateLineColours2Ex(platform::RichEdit& edit, int style, int useText, int useBack, platform::ColorRef textA,
                             platform::ColorRef textB, platform::ColorRef backA, platform::ColorRef backB,
                             int showProgress);
void AlternateLineColours3Ex(platform::RichEdit& edit, int ignored, int useText, int useBack, platform::ColorRef text1,
                             platform::ColorRef text2, platform::ColorRef text3, platform::ColorRef back1,
                             platform::ColorRef back2, platform::ColorRef back3, int showProgress);
// Lines with text underlined in four coloured types in turn; remove takes every line's underline off.
void AlternateLineUnderlines(platform::RichEdit& edit, int remove);
// The underline byte of the four alternating types (1 to 4).
unsigned char AlternateUnderlineByte(int type);
// Numbers every paragraph "1.", "2." ... with a hanging offset (on), or takes the numbers off.
void SetLineNumberingOn(platform::RichEdit& edit, bool on);

// ---- word spacing: every run of blanks made n blanks long ----
// One pass over the whole text, with progress and stop (the text layout window's combo, n 1 to 4).
void ApplyWordSpacingFromLevel(platform::RichEdit& edit, int n);
// The two-pass form over the selection or the whole text (the ribbon combo and profiles): a single blank before
// "<" and a blank ending the range are left alone; it cannot be stopped.
void SetWordSpacingLevel(platform::RichEdit& edit, int n);
// Profile mode: type 1, 2, 3 give 2, 3, 4 blanks, any other 1.
int SetWordSpacing(platform::RichEdit& edit, int type);
// Without progress, for the typing handler; redraw stays off for the caller to switch on.
void ApplyWordSpacing(platform::RichEdit& edit, int n);
// A copy of text with each blank replaced by count blanks (unchanged for count 0 or less).
std::string ExpandWordSpaces(std::string_view text, int count);

// ---- line spacing and replace-all ----
// The dyLineSpacing of a line-spacing level (rule 5): 20, 40, 60, 80; other levels 20.
int LineSpacingOfLevel(int level);
// Not guarded: the selection (or the whole text) gets the spacing of the level.
void ApplyLineSpacingLevel(platform::RichEdit& edit, int level);
// Guarded profile form: the whole text when nothing is selected, caret kept.
void ApplyLineSpacing(platform::RichEdit& edit, int level, int repaint);
// Replaces every occurrence, keeping the first visible line and the caret at the selection start; returns 0.
int ReplaceAllKeepView(platform::RichEdit& edit, std::string_view find, std::string_view replace, bool matchCase);
