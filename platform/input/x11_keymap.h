// The current X11 keyboard layout seen through Windows virtual-key codes, and how to type a keysym on it.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform::input {

/// One key of the layout with the virtual key Windows would give it.
struct X11Key {
    unsigned keycode = 0;
    int virtualKey = 0;
    bool extended = false;
    unsigned long keysym = 0; ///< unshifted symbol in the current group
};

/// How to produce a keysym: a keycode and the modifier masks to hold.
struct X11Stroke {
    unsigned keycode = 0;
    unsigned modifiers = 0; ///< ShiftMask and/or the level-3 (AltGr) mask
};

/// A snapshot of the layout: keycodes to virtual keys and back, the keys that carry modifiers. Built on the
/// thread that owns the display; read-only afterwards, so other threads may share it.
class X11Keymap {
public:
    /// Reads the layout of the display's core keyboard in its current group.
    static X11Keymap Read(Display* display);

    /// The key of a keycode (virtualKey 0 when the key has none).
    X11Key KeyOf(unsigned keycode) const;
    /// The keycode that carries a virtual key (0 when none); `extended` picks right Ctrl and Alt, keypad Enter.
    unsigned KeycodeOf(int virtualKey, bool extended) const;
    /// Every keycode that carries a virtual key, kShift, kControl and kMenu standing for both sides.
    std::vector<unsigned> KeycodesOf(int virtualKey) const;
    /// The keycode and modifiers that type one of the keysyms with the lock state given (LockMask, the Num
    /// Lock mask), fewest modifiers first; keycode 0 when no key of the layout gives it without a dead key.
    X11Stroke StrokeFor(const std::vector<unsigned long>& keysyms, unsigned lockState) const;

    /// The keysym a keycode gives with these modifier masks (ShiftMask, LockMask, the level-3 mask).
    unsigned long Translate(unsigned keycode, unsigned modifiers) const;

    unsigned ShiftKeycode() const { return m_shiftKeycode; }
    unsigned Level3Keycode() const { return m_level3Keycode; }
    unsigned Level3Mask() const { return m_level3Mask; }
    unsigned NumLockMask() const { return m_numLockMask; }
    unsigned AltMask() const { return m_altMask; }
    unsigned SuperMask() const { return m_superMask; }
    int Group() const { return m_group; }
    bool IsAzerty() const { return m_azerty; }

private:
    std::shared_ptr<XkbDescRec> m_xkb;
    std::map<unsigned, X11Key> m_keys;
    unsigned m_shiftKeycode = 0;
    unsigned m_level3Keycode = 0;
    unsigned m_level3Mask = 0;
    unsigned m_numLockMask = 0;
    unsigned m_altMask = Mod1Mask;
    unsigned m_superMask = Mod4Mask;
    int m_group = 0;
    bool m_azerty = false;
};

/// The character a keysym types, 0 when none (dead keys, function keys).
char32_t CharacterOfKeysym(unsigned long keysym);

/// The keysyms that stand for a Unicode character: X11's legacy keysym where it has one, and the Unicode keysym.
std::vector<unsigned long> KeysymsOfCharacter(char32_t character);

} // namespace platform::input
