// Typing into the application that has the focus: characters the layout lacks as Left Alt with numeric-keypad
// digits (their code page 1252 number with a leading 0, a few by their code page 850 number), the others with
// their own key, and a character no key types as itself.
#pragma once

#include "platform/input/input_service.h"

#include <string>
#include <vector>

namespace penwick {

// The digits of the Alt code that types a code page 1252 character, "" when the character is not in the table.
std::string AltCodeDigits(char ch);

// One synthesised key event.
struct SynthKey {
    int virtualKey = 0;
    bool down = true;
    bool operator==(const SynthKey&) const = default;
};

// The key events of an Alt code: Left Alt down, each digit as a keypad key down and up, Left Alt up; empty when
// the character is not in the table.
std::vector<SynthKey> AltCodeKeys(char ch);

// Sends the Alt code of the character, or the key of ç; 1 when it did, 0 when nothing was sent.
int TypeAltCodeCharacter(char ch, platform::input::InputService& input);

// Types any character: the Alt-code table first (altCodeUsed is then set), else the layout's key (Shift for an
// upper-case letter unless Caps Lock is on, and the shift state the layout's key asks for), else the character
// itself through the input layer (œ, €, « and » on layouts without their key).
void TypeTargetCharacter(char ch, platform::input::InputService& input, bool* altCodeUsed = nullptr);

} // namespace penwick
