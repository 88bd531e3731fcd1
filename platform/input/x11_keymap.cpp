// Virtual keys on the X11 layout: fixed keys by keysym, letters and digits by their symbol, the punctuation keys
// by their place on the keyboard, as Windows lays them out for the French and the US layouts.
#include "platform/input/x11_keymap.h"

#include "platform/input/virtual_keys.h"

#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <string>

namespace platform::input {
namespace {

// Builds a snapshot of an X11 keyboard layout and answers lookups between keycodes, Windows
// virtual keys and keysyms from it. The read takes the Xkb description, decides from one key
// whether the layout is AZERTY, then classifies every keycode by symbol first and by place last.
// The lookups use the resulting map, which is ordered by keycode, so ties go to the lowest
// keycode. Translation and stroke search also ask the kept Xkb description, in the group that was
// current at the read. If that read fails, the snapshot stays empty and the lookups return their
// empty results.
struct FixedKey {
    unsigned long keysym;
    int virtualKey;
    // Tells apart keys that share a virtual key: Return and KP_Enter both map to vk::kReturn, and
    // only this flag differs.
    bool extended;
};

// Keys whose virtual key follows from their keysym, whatever the layout.
constexpr FixedKey kFixedKeys[] = {
    {XK_BackSpace, vk::kBack, false},
    {XK_Tab, vk::kTab, false},
    {XK_ISO_Left_Tab, vk::kTab, false},
    {XK_Return, vk::kReturn, false},
    {XK_KP_Enter, vk::kReturn, true},
    {XK_Pause, vk::kPause, false},
    {XK_Caps_Lock, vk::kCapital, false},
    {XK_Escape, vk::kEscape, false},
    {XK_space, vk::kSpace, false},
    {XK_Prior, vk::kPrior, true},
    {XK_Next, vk::kNext, true},
    {XK_End, vk::kEnd, true},
    {XK_Home, vk::kHome, true},
    {XK_Left, vk::kLeft, true},
    {XK_Up, vk::kUp, true},
    {XK_Right, vk::kRight, true},
    {XK_Down, vk::kDown, true},
    {XK_Print, vk::kSnapshot, true},
    {XK_Insert, vk::kInsert, true},
    {XK_Delete, vk::kDelete, true},
    {XK_Super_L, vk::kLWin, true},
    {XK_Super_R, vk::kRWin, true},
    {XK_Menu, vk::kApps, true},
    {XK_KP_Multiply, vk::kMultiply, false},
    {XK_KP_Add, vk::kAdd, false},
    {XK_KP_Separator, vk::kSeparator, false},
    {XK_KP_Subtract, vk::kSubtract, false},
    {XK_KP_Divide, vk::kDivide, true},
    {XK_Num_Lock, vk::kNumLock, true},
    {XK_Scroll_Lock, vk::kScroll, false},
    {XK_Shift_L, vk::kLShift, false},
    {XK_Shift_R, vk::kRShift, false},
    {XK_Control_L, vk::kLControl, false},
    {XK_Control_R, vk::kRControl, true},
    {XK_Alt_L, vk::kLMenu, false},
    {XK_Alt_R, vk::kRMenu, true},
    {XK_ISO_Level3_Shift, vk::kRMenu, true},
    {XK_KP_Decimal, vk::kDecimal, false},
    {XK_KP_Delete, vk::kDecimal, false},
};

// A fallback entry, used only for keys that no symbol rule has classified. That is why the French
// table needs no AC10: M sits there and is already taken as a letter.
struct PlacedKey {
    const char* name; // XKB key name of the place on the keyboard
    int virtualKey;
};

// The punctuation keys of the French (AZERTY) layout, by place.
constexpr PlacedKey kFrenchPlaces[] = {
    {"TLDE", vk::kOem7},      {"AE11", vk::kOem4}, {"AE12", vk::kOemPlus}, {"AD11", vk::kOem6},
    {"AD12", vk::kOem1},      {"BKSL", vk::kOem5}, {"AC11", vk::kOem3},    {"AB07", vk::kOemComma},
    {"AB08", vk::kOemPeriod}, {"AB09", vk::kOem2}, {"AB10", vk::kOem8},    {"LSGT", vk::kOem102},
};

// The punctuation keys of the US layout (and of every other layout), by place.
constexpr PlacedKey kUsPlaces[] = {
    {"TLDE", vk::kOem3},     {"AE11", vk::kOemMinus},  {"AE12", vk::kOemPlus}, {"AD11", vk::kOem4},
    {"AD12", vk::kOem6},     {"BKSL", vk::kOem5},      {"AC10", vk::kOem1},    {"AC11", vk::kOem7},
    {"AB08", vk::kOemComma}, {"AB09", vk::kOemPeriod}, {"AB10", vk::kOem2},    {"LSGT", vk::kOem102},
};

// Finds which of the eight X modifiers a keysym's key is bound to. The map holds max_keypermod
// slots per modifier, so a key in row 3 gives 1 << 3 = 8, which is Mod1Mask.
unsigned ModifierMaskOf(Display* display, KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    // Unused slots of the modifier map hold keycode 0, so an absent keysym must leave here or it
    // would match an empty slot.
    if (!keycode) return 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned mask = 0;
    for (int mod = 0; mod < 8 && !mask; ++mod) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[mod * map->max_keypermod + k] == keycode) {
                mask = 1u << mod;
                // Leaves only the slot loop; the outer loop ends because mask is no longer 0. The
                // map is still freed below.
                break;
            }
        }
    }
    XFreeModifiermap(map);
    return mask;
}

} // namespace

char32_t CharacterOfKeysym(unsigned long keysym) {
    switch (keysym) {
    case XK_Return:
    case XK_KP_Enter:
        return U'\r';
    case XK_Tab:
        return U'\t';
    case XK_BackSpace:
        return U'\b';
    case XK_Escape:
        return 0x1B;
    default:
        break;
    }
    const uint32_t character = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    // Drops the remaining control characters, such as the 0x7F that the Delete keysym gives. The
    // four wanted ones have returned above, so they never reach this filter.
    return character < 0x20 || character == 0x7F ? 0 : character;
}

std::vector<unsigned long> KeysymsOfCharacter(char32_t character) {
    switch (character) {
    case U'\n':
    case U'\r':
        return {XK_Return};
    case U'\t':
        return {XK_Tab};
    case U'\b':
        return {XK_BackSpace};
    default:
        break;
    }
    if (character < 0x20 || (character >= 0x7F && character < 0xA0) || character > 0x10FFFF) return {};
    std::vector<unsigned long> keysyms;
    const xkb_keysym_t legacy = xkb_utf32_to_keysym(character);
    if (legacy) keysyms.push_back(legacy);
    // Unicode keysyms are the code point plus 0x01000000. The euro sign U+20AC gives the legacy
    // 0x20AC and then 0x010020AC. Below 0x100 the Latin-1 keysym is enough, and the comparison
    // avoids a duplicate when the library already returned the Unicode form.
    const unsigned long unicode = 0x01000000ul | character;
    if (character >= 0x100 && legacy != unicode) keysyms.push_back(unicode);
    return keysyms;
}

X11Keymap X11Keymap::Read(Display* display) {
    X11Keymap keymap;
    XkbDescPtr xkb = XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (!xkb) return keymap;
    XkbGetNames(display, XkbKeyNamesMask, xkb);
    keymap.m_xkb =
        std::shared_ptr<XkbDescRec>(xkb, [](XkbDescPtr p) { XkbFreeKeyboard(p, XkbAllComponentsMask, True); });
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) keymap.m_group = state.group;

    // Reads a key's symbol in the current group. A key with fewer groups falls back to its group
    // 0, and a level beyond the key's width gives NoSymbol instead of reading a neighbouring
    // entry.
    const auto symbolAt = [&](unsigned keycode, int level) -> unsigned long {
        const int groups = XkbKeyNumGroups(xkb, keycode);
        if (groups == 0) return NoSymbol;
        const int group = keymap.m_group < groups ? keymap.m_group : 0;
        if (level >= XkbKeyGroupWidth(xkb, keycode, group)) return NoSymbol;
        return XkbKeySymEntry(xkb, keycode, level, group);
    };
    // Xkb key names fill up to four bytes without a closing zero, hence the bounded length.
    const auto nameOf = [&](unsigned keycode) {
        if (!xkb->names || !xkb->names->keys) return std::string();
        return std::string(xkb->names->keys[keycode].name, strnlen(xkb->names->keys[keycode].name, XkbKeyNameLength));
    };
    // This needs its own pass: the place table chosen below depends on the answer, and keycodes
    // lower than AD01's are classified too.
    for (unsigned keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
        if (nameOf(keycode) == "AD01") keymap.m_azerty = symbolAt(keycode, 0) == XK_a;
    }
    for (unsigned keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
        X11Key key;
        key.keycode = keycode;
        key.keysym = symbolAt(keycode, 0);
        const unsigned long shifted = symbolAt(keycode, 1);
        // The first entry that matches wins, and the later rules run only while virtualKey is
        // still 0. From XK_KP_Space up the shifted symbol counts as well, so a keypad key with
        // KP_Separator above KP_Delete becomes kSeparator, the earlier entry.
        for (const auto& fixed : kFixedKeys) {
            if (key.keysym == fixed.keysym || (fixed.keysym >= XK_KP_Space && shifted == fixed.keysym)) {
                key.virtualKey = fixed.virtualKey;
                key.extended = fixed.extended;
                break;
            }
        }
        // The keypad digits carry KP_Insert ... KP_Page_Up unshifted and KP_0 ... KP_9 with Num Lock.
        for (const unsigned long symbol : {key.keysym, shifted}) {
            // A key with KP_Home unshifted and KP_7 shifted gets kNumpad0 + 7.
            if (!key.virtualKey && symbol >= XK_KP_0 && symbol <= XK_KP_9)
                key.virtualKey = vk::kNumpad0 + static_cast<int>(symbol - XK_KP_0);
        }
        if (!key.virtualKey && key.keysym >= XK_F1 && key.keysym <= XK_F24)
            key.virtualKey = vk::kF1 + static_cast<int>(key.keysym - XK_F1);
        if (!key.virtualKey &&
            ((key.keysym >= XK_a && key.keysym <= XK_z) || (key.keysym >= XK_A && key.keysym <= XK_Z)))
            key.virtualKey = 'A' + static_cast<int>((key.keysym | 0x20) - XK_a);
        // On AZERTY the top row has its digits on Shift: the key with ampersand and 1 gets 0x31,
        // the code of '1'. This must come before the place lookup.
        for (const unsigned long symbol : {key.keysym, shifted}) {
            if (!key.virtualKey && symbol >= XK_0 && symbol <= XK_9) key.virtualKey = static_cast<int>(symbol);
        }
        if (!key.virtualKey) {
            const std::string name = nameOf(keycode);
            // Both tables must have the same number of entries: the conditional yields an array
            // reference only for equal array types, and the loop below needs an array.
            const auto& places = keymap.m_azerty ? kFrenchPlaces : kUsPlaces;
            for (const auto& place : places) {
                if (name == place.name) key.virtualKey = place.virtualKey;
            }
        }
        if (key.keysym == XK_Shift_L && !keymap.m_shiftKeycode) keymap.m_shiftKeycode = keycode;
        if (key.keysym == XK_ISO_Level3_Shift && !keymap.m_level3Keycode) keymap.m_level3Keycode = keycode;
        // Keycodes with neither a symbol nor a virtual key are left out, so the searches skip
        // them.
        if (key.virtualKey || key.keysym) keymap.m_keys[keycode] = key;
    }
    if (keymap.m_level3Keycode) keymap.m_level3Mask = ModifierMaskOf(display, XK_ISO_Level3_Shift);
    keymap.m_numLockMask = ModifierMaskOf(display, XK_Num_Lock);
    // The Alt and Super masks keep their Mod1 and Mod4 defaults when the lookup finds no binding,
    // whereas the Num Lock mask becomes 0.
    if (const unsigned alt = ModifierMaskOf(display, XK_Alt_L)) keymap.m_altMask = alt;
    if (const unsigned super = ModifierMaskOf(display, XK_Super_L)) keymap.m_superMask = super;
    return keymap;
}

X11Key X11Keymap::KeyOf(unsigned keycode) const {
    const auto it = m_keys.find(keycode);
    if (it == m_keys.end()) {
        X11Key none;
        none.keycode = keycode;
        return none;
    }
    return it->second;
}

// The generic codes are first turned into a sided one, as the map holds only those: kControl with
// extended becomes kRControl, and kShift becomes the left key whatever the flag.
unsigned X11Keymap::KeycodeOf(int virtualKey, bool extended) const {
    switch (virtualKey) {
    case vk::kShift:
        virtualKey = vk::kLShift;
        break;
    case vk::kControl:
        virtualKey = extended ? vk::kRControl : vk::kLControl;
        break;
    case vk::kMenu:
        virtualKey = extended ? vk::kRMenu : vk::kLMenu;
        break;
    default:
        break;
    }
    unsigned best = 0;
    for (const auto& [keycode, key] : m_keys) {
        if (key.virtualKey != virtualKey) continue;
        if (virtualKey == vk::kReturn && key.extended != extended) {
            // Remembers the other Enter key as a fallback, so a keyboard with just one of the two
            // still gets an answer.
            if (!best) best = keycode;
            continue;
        }
        return keycode;
    }
    return best;
}

std::vector<unsigned> X11Keymap::KeycodesOf(int virtualKey) const {
    std::vector<int> wanted = {virtualKey};
    if (virtualKey == vk::kShift)
        wanted = {vk::kLShift, vk::kRShift};
    else if (virtualKey == vk::kControl)
        wanted = {vk::kLControl, vk::kRControl};
    else if (virtualKey == vk::kMenu)
        wanted = {vk::kLMenu, vk::kRMenu};
    std::vector<unsigned> keycodes;
    for (const auto& [keycode, key] : m_keys) {
        for (const int v : wanted) {
            if (key.virtualKey == v) keycodes.push_back(keycode);
        }
    }
    return keycodes;
}

// Works from the Xkb description and not from the key map, so a keycode left out of the map can be
// asked for too.
unsigned long X11Keymap::Translate(unsigned keycode, unsigned modifiers) const {
    if (!m_xkb) return NoSymbol;
    unsigned consumed = 0;
    KeySym produced = NoSymbol;
    if (!XkbTranslateKeyCode(m_xkb.get(), static_cast<KeyCode>(keycode), XkbBuildCoreState(modifiers, m_group),
                             &consumed, &produced))
        return NoSymbol;
    return produced;
}

X11Stroke X11Keymap::StrokeFor(const std::vector<unsigned long>& keysyms, unsigned lockState) const {
    if (!m_xkb || keysyms.empty()) return {};
    std::vector<unsigned> candidates = {0, ShiftMask};
    if (m_level3Mask) candidates.insert(candidates.end(), {m_level3Mask, ShiftMask | m_level3Mask});
    // Modifiers form the outer loop, so a plain key anywhere on the layout is preferred to a
    // shifted one with a lower keycode.
    for (const unsigned modifiers : candidates) {
        for (const auto& [keycode, key] : m_keys) {
            unsigned consumed = 0;
            KeySym produced = NoSymbol;
            // The lock state takes part in the test but not in the result: with Caps Lock on, 'A'
            // is found with no modifier, and the returned stroke does not hold Shift.
            const unsigned state = XkbBuildCoreState(modifiers | lockState, m_group);
            if (!XkbTranslateKeyCode(m_xkb.get(), static_cast<KeyCode>(keycode), state, &consumed, &produced)) continue;
            for (const unsigned long wanted : keysyms) {
                if (produced == wanted) return {keycode, modifiers};
            }
        }
    }
    return {};
}

} // namespace platform::input
