// The Alt-code composer and the code page 850 table it needs.
#include "platform/input/alt_codes.h"

#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"

#include <array>

namespace platform::input {
namespace {

// Code page 850, 0x80-0xFF.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// On Windows the generic Alt code covers both sides and the extended flag marks the right one.
bool IsLeftAlt(int virtualKey, bool extended) {
    return virtualKey == vk::kLMenu || (virtualKey == vk::kMenu && !extended);
}

} // namespace

char32_t AltCodeCharacter(const std::string& digits) {
    if (digits.empty()) return 0;
    unsigned value = 0;
    // Reducing at each step gives the same remainder as reducing once at the end, and a long digit
    // string cannot overflow: "300" goes 3, 30, 300 % 256 = 44, a comma. The digits are not
    // checked here; they must be '0' to '9'.
    for (const char d : digits)
        value = (value * 10 + static_cast<unsigned>(d - '0')) % 256;
    if (value < 0x20 || value == 0x7F) return 0;
    // The leading zero leaves the value alone and only picks the table: "0233" is 233 in code page
    // 1252, "130" is 0x82, entry 2 of kCp850High, and both stand for U+00E9.
    if (digits[0] == '0') {
        const char16_t unicode = Cp1252ToUnicode(static_cast<unsigned char>(value));
        // U+0080 to U+009F are control characters, so they count as no character.
        return (unicode >= 0x80 && unicode < 0xA0) ? 0 : unicode;
    }
    return value < 0x80 ? value : kCp850High[value - 0x80];
}

// While m_altHeld is set, the caller has not sent the Alt press; each way out of that state tells
// it whether to send the press late or drop it.
AltCodeComposer::Action AltCodeComposer::Feed(int virtualKey, bool down, bool extended) {
    if (!m_altHeld) {
        if (down && IsLeftAlt(virtualKey, extended)) {
            m_altHeld = true;
            m_digits.clear();
            return Action::Swallow;
        }
        return Action::Pass;
    }
    if (virtualKey >= vk::kNumpad0 && virtualKey <= vk::kNumpad9) {
        if (down) m_digits.push_back(static_cast<char>('0' + virtualKey - vk::kNumpad0));
        return Action::Swallow;
    }
    if (IsLeftAlt(virtualKey, extended)) {
        if (down) return Action::Swallow; // auto-repeat of the held Alt
        m_altHeld = false;
        if (m_digits.empty()) return Action::AltTap;
        m_character = AltCodeCharacter(m_digits);
        m_digits.clear();
        // A code without a character, such as "10", ends silently, since the Alt press was never
        // sent.
        return m_character ? Action::TypeCharacter : Action::Swallow;
    }
    // Alt with another key: an ordinary Alt shortcut after all.
    m_altHeld = false;
    // With m_altHeld already cleared, the later Alt release passes through and pairs with the
    // press the caller now sends.
    m_digits.clear();
    return Action::AltThenPass;
}

} // namespace platform::input
