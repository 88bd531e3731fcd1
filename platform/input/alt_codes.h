// Alt codes: Left Alt held over numeric-keypad digits stands for one character, as on Windows.
#pragma once

#include <string>

namespace platform::input {

/// The character of an Alt code given as its decimal digits: with a leading 0 the code page 1252 character,
/// without it the code page 850 character (the console code page of French Windows). The value is taken
/// modulo 256; 0 and the control characters give 0.
char32_t AltCodeCharacter(const std::string& digits);

/// Follows key events sent by the program and recognises Alt codes in them, so they can be typed as the
/// character they stand for. A left Alt press is held back until it is known whether keypad digits follow.
class AltCodeComposer {
public:
    enum class Action {
        Pass,          ///< send the event as it is
        Swallow,       ///< send nothing (held back or part of an Alt code)
        TypeCharacter, ///< send nothing; type Character() instead
        AltThenPass,   ///< send the held-back Alt press, then the event
        AltTap,        ///< send the held-back Alt press and its release (a lone Alt tap)
    };

    /// Decides what to do with one key event (Windows virtual key, press or release, extended flag).
    Action Feed(int virtualKey, bool down, bool extended);
    /// The character of the Alt code that ended with the last TypeCharacter action.
    char32_t Character() const { return m_character; }

private:
    bool m_altHeld = false;
    std::string m_digits;
    char32_t m_character = 0;
};

} // namespace platform::input
