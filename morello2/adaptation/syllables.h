// The syllable treatment: cutting French words into syllables, showing the cut, marking silent letters.
#pragma once

#include "morello2/adaptation/syllable_cut.h"
#include "platform/richedit/formats.h"

#include <string>
#include <string_view>

namespace platform {
class RichEdit;
}

// The options from the syllable window's controls, the tool bar's colours and the colour flags (defaults where a
// window does not exist).
SyllableOptions CurrentSyllableOptions();

// Longest text a treatment fetches: a text of kSyllableTextLimit characters or more is treated up to
// kSyllableFetchLimit.
inline constexpr int kSyllableTextLimit = 4999999;
inline constexpr int kSyllableFetchLimit = 4999900;

// The treatment over the selection, or the whole text when nothing is selected. mark = 1 formats the document;
// showProgress shows the status text and progress and restores the view at the end. Takes the treatment guard
// itself (and returns an empty text at once when another treatment runs). Returns the result of
// SegmentSyllables for the last word, or an empty text when the user stopped it.
std::string CutSyllables(platform::RichEdit& edit, int mark, int showProgress);
// The same with options given (profiles, tests).
std::string CutSyllablesWith(platform::RichEdit& edit, int mark, int showProgress, const SyllableOptions& options);

// Cuts one word found at wordStart of the fetched text, shows it (mark = 1) and returns its marked form with the
// separator character for each boundary, lower case, in reverse character order.
std::string SegmentSyllables(platform::RichEdit& edit, std::string_view word, int wordStart, int mark,
                             const SyllableOptions& options);

// A profile's syllable colours: the options of the window for one run, with the profile's mode, flags, colours
// and separator (0 none, 1 to 7 an item of combo 1399).
void ApplyProfileSyllableColours(platform::RichEdit& edit, int mode, int useText, int useBack, platform::ColorRef text1,
                                 platform::ColorRef text2, platform::ColorRef text3, platform::ColorRef back1,
                                 platform::ColorRef back2, platform::ColorRef back3, int showProgress, int separator);
