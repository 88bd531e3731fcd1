// What the editor's colouring and formatting commands work on: the choice of complex sounds, the layout options
// and the formatting state (the commands' ids are named in penwick/app/control_ids.h).
#pragma once

#include "penwick/app/control_ids.h"
#include "penwick/sounds/sound_engines.h"

namespace penwick {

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

// The state the formatting tool bar buttons show.
struct FormattingState {
    int bold = 0, italic = 0, underline = 0;
    int alignLeft = 0, alignCenter = 0, alignRight = 0;
};
extern FormattingState g_formatting;

} // namespace penwick
