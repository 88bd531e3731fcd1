// Keystroke synthesis for other applications: the Alt-code table and the typing of one character.
#include "penwick/app/key_synthesis.h"

#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"

#include <array>
#include <cstdio>

namespace penwick {
namespace {

namespace vk = platform::input::vk;

// Characters typed by their code page 1252 number with a leading 0.
constexpr std::array<unsigned char, 40> kCp1252AltCharacters = {0xC0, 0xC2, 0xC3, 0xC4, 0xC7,       // À Â Ã Ä Ç
                                                                0xC8, 0xCA, 0xCB, 0xCC, 0xCE, 0xCF, // È Ê Ë Ì Î Ï
                                                                0xD1, 0xD2, 0xD4, 0xD5, 0xD6,       // Ñ Ò Ô Õ Ö
                                                                0xD9, 0xDB, 0xDC, 0xDD, 0xDF,       // Ù Û Ü Ý ß
                                                                0xE0, 0xE1, 0xE2, 0xE3, 0xE4,       // à á â ã ä
                                                                0xEA, 0xEB, 0xEC, 0xEE, 0xEF,       // ê ë ì î ï
                                                                0xF1, 0xF2, 0xF4, 0xF5, 0xF6,       // ñ ò ô õ ö
                                                                0xFB, 0xFC, 0xFD, 0xFF};            // û ü ý ÿ

// Characters typed by their code page 850 number, without a leading 0.
struct Cp850Alt {
    unsigned char character;
    const char* digits;
};
constexpr std::array<Cp850Alt, 9> kCp850AltCharacters = {{
    {0xBF, "168"}, // ¿
    {0xC1, "181"}, // Á
    {0xC9, "144"}, // É
    {0xCD, "214"}, // Í
    {0xD3, "224"}, // Ó
    {0xDA, "233"}, // Ú
    {0xED, "161"}, // í
    {0xF3, "162"}, // ó
    {0xFA, "163"}, // ú
}};

constexpr unsigned char kCCedilla = 0xE7;

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void Tap(platform::input::InputService& input, int virtualKey) {
    input.SendKeyEvent(virtualKey, true);
    input.SendKeyEvent(virtualKey, false);
}

// Presses the key of a KeyScan answer with the modifiers of its shift state (1 Shift, 2 Ctrl, 4 Alt).
void SendScannedKey(platform::input::InputService& input, int scan) {
    const int key = scan & 0xFF;
    const int state = (scan >> 8) & 0xFF;
    if (state & 1) input.SendKeyEvent(vk::kShift, true);
    if (state & 2) input.SendKeyEvent(vk::kControl, true);
    if (state & 4) input.SendKeyEvent(vk::kMenu, true);
    Tap(input, key);
    if (state & 4) input.SendKeyEvent(vk::kMenu, false);
    if (state & 2) input.SendKeyEvent(vk::kControl, false);
    if (state & 1) input.SendKeyEvent(vk::kShift, false);
}

} // namespace

std::string AltCodeDigits(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0) return {};
    for (const Cp850Alt& entry : kCp850AltCharacters)
        if (entry.character == c) return entry.digits;
    for (const unsigned char entry : kCp1252AltCharacters)
        if (entry == c) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "0%u", static_cast<unsigned>(c));
            return digits;
        }
    return {};
}

std::vector<SynthKey> AltCodeKeys(char ch) {
    const std::string digits = AltCodeDigits(ch);
    std::vector<SynthKey> keys;
    if (digits.empty()) return keys;
    keys.push_back({vk::kLMenu, true});
    for (const char d : digits) {
        const int key = vk::kNumpad0 + (d - '0');
        keys.push_back({key, true});
        keys.push_back({key, false});
    }
    keys.push_back({vk::kLMenu, false});
    return keys;
}

int TypeAltCodeCharacter(char ch, platform::input::InputService& input) {
    const std::vector<SynthKey> keys = AltCodeKeys(ch);
    if (!keys.empty()) {
        for (const SynthKey& key : keys)
            input.SendKeyEvent(key.virtualKey, key.down);
        return 1;
    }
    if (static_cast<unsigned char>(ch) == kCCedilla) {
        const int scan = input.KeyScan(platform::Cp1252ToUnicode(kCCedilla));
        if (scan == -1)
            input.TypeCharacter(platform::Cp1252ToUnicode(kCCedilla));
        else
            SendScannedKey(input, scan);
        return 1;
    }
    return 0;
}

void TypeTargetCharacter(char ch, platform::input::InputService& input, bool* altCodeUsed) {
    if (TypeAltCodeCharacter(ch, input) == 1) {
        if (altCodeUsed) *altCodeUsed = true;
        return;
    }
    const auto c = static_cast<unsigned char>(ch);
    const char32_t unicode = platform::Cp1252ToUnicode(c);
    const int scan = input.KeyScan(unicode);
    if (IsAsciiLetter(c) && scan != -1) {
        const bool shift = c >= 'A' && c <= 'Z' && !input.CapsLockOn();
        if (shift) input.SendKeyEvent(vk::kShift, true);
        Tap(input, scan & 0xFF);
        if (shift) input.SendKeyEvent(vk::kShift, false);
        return;
    }
    // A key with Shift or none of the modifiers; AltGr keys and characters without a key are typed as
    // themselves, which the input layer does with the right modifiers or a spare key.
    if (scan != -1 && ((scan >> 8) & 0xFE) == 0) {
        SendScannedKey(input, scan);
        return;
    }
    input.TypeCharacter(unicode);
}

} // namespace penwick
