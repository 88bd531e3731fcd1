// The editor's colouring commands: their ids and the choice of complex sounds they mark.
#pragma once

#include "penwick/sounds/sound_engines.h"

namespace penwick {

namespace colourcmd {
inline constexpr int kCutSyllables = 32772; // "coupure syllabique"
inline constexpr int kComplexSounds = 32787;
inline constexpr int kLines2 = 32793, kLines3 = 32799;
inline constexpr int kVowelsConsonants = 32783;
inline constexpr int kResetColours = 32781;
inline constexpr int kSet1 = 32778, kSet2 = 32782, kSet3 = 32786;
} // namespace colourcmd

// The ticked sound boxes of the complex-sound choice (all ticked at start).
extern ComplexSoundChoice g_complexSoundChoice;
// The state the complex-sound choice keeps for each sound (1 for every sound at start; projects store it).
extern ComplexSoundChoice g_complexSoundStored;

// The three layout options of the colouring settings ("double interligne", "double espace", "Numerotation des
// lignes"), which projects store.
struct EditorLayoutOptions {
    int doubleLineSpacing = 0;
    int doubleSpaces = 0;
    int lineNumbering = 0;
};
extern EditorLayoutOptions g_layoutOptions;

// The editor's formatting commands and the state their tool bar buttons show.
namespace fmtcmd {
inline constexpr int kBold = 32812, kItalic = 32813, kUnderline = 32814;
inline constexpr int kAlignLeft = 32815, kAlignCenter = 32816, kAlignRight = 32817;
inline constexpr int kIndentMore = 32818, kIndentLess = 32819, kLineSpacing = 32820;
inline constexpr int kBullets = 32823, kNumbered = 32824, kTextColour = 32810, kFont = 32774;
} // namespace fmtcmd

struct FormattingState {
    int bold = 0, italic = 0, underline = 0;
    int alignLeft = 0, alignCenter = 0, alignRight = 0;
};
extern FormattingState g_formatting;

} // namespace penwick
