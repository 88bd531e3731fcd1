// What the frame needs of the adaptation subsystem's colouring windows (the syllable tool bar and its neighbours).
#pragma once

#include "platform/richedit/formats.h"

#include <array>

namespace platform::ui {
class Dialog;
}

// Creates one of the colouring windows (5, 9, 23, 33 or 36 of the tool-window table) and returns it.
platform::ui::Dialog* CreateColouringWindow(int number);
// The window of one of those numbers, or null.
platform::ui::Dialog* ColouringWindow(int number);
// Destroys them (tests).
void DestroyColouringWindowsLink();

// The six syllable colours of the syllable tool bar: text colours 1 to 3, then highlight colours 1 to 3.
std::array<platform::ColorRef, 6> SyllableColours();
// Sets them (and the swatches that show them).
void SetSyllableColours(const std::array<platform::ColorRef, 6>& colours);
// Reads the colouring configuration file "defautsyl2.cm" at start-up.
void LoadColouringConfiguration();
// True while the colouring configuration supplied the editor font (the general configuration then keeps it).
bool FontFromColouringConfig();
