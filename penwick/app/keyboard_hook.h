// The keyboard hook of the writing aid: every key typed in any application reported as a 16-byte key record,
// and the events the records do not carry (a vowel after a circumflex or diaeresis dead key), over the input
// layer's keyboard observer.
#pragma once

#include "platform/input/input_service.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace penwick {

// A key record: four little-endian 32-bit fields; the first is not read, the second is the kind (2 for a
// keyboard report), the third the Windows virtual key, the fourth the keystroke flags in the layout of a key
// message's lParam.
inline constexpr int kHookRecordSize = 16;
inline constexpr std::uint32_t kHookKindKeyboard = 2;
using HookRecordBytes = std::array<std::uint8_t, kHookRecordSize>;

// Bits of the keystroke flags.
inline constexpr std::uint32_t kKeyFlagReleased = 1u << 31;
inline constexpr std::uint32_t kKeyFlagPreviousDown = 1u << 30;
inline constexpr std::uint32_t kKeyFlagAltContext = 1u << 29;
inline constexpr std::uint32_t kKeyFlagExtended = 1u << 24;

// The event codes of the hook's registered message "UWM_MOUSEMOVE_MSG-44E531B1_14D3_11d5_A025_006067718D04".
namespace hookcode {
inline constexpr long kDiaeresisVowel = 441;
inline constexpr long kCircumflexVowel = 444;
inline constexpr long kNothing = 998;
inline constexpr long kClearSuggestions = 999;
inline constexpr long kCopyPreviousFormat = 2001;
inline constexpr long kSpace = 3333;
inline constexpr long kRemoveCharacter = 13222;
} // namespace hookcode
inline constexpr const char* kHookMessageName = "UWM_MOUSEMOVE_MSG-44E531B1_14D3_11d5_A025_006067718D04";

// One report as the view receives it: the record bytes with their size, and what the layout made of the key (the
// character it types, 0 for none or a dead key) and the modifiers held, which the message loop's translation and
// the key state give on the desktop the hook runs on.
struct HookReport {
    std::vector<std::uint8_t> data;
    char32_t character = 0;
    unsigned held = 0; // platform::input::HeldModifier flags
};

// The fields of a record.
struct HookRecord {
    std::uint32_t kind = 0;
    std::uint32_t virtualKey = 0;
    std::uint32_t flags = 0;
    bool Released() const { return (flags & kKeyFlagReleased) != 0; }
};

HookRecordBytes EncodeHookRecord(std::uint32_t virtualKey, std::uint32_t flags);
// False when the data is not a 16-byte record.
bool DecodeHookRecord(const std::uint8_t* data, std::size_t size, HookRecord& record);
// The keystroke flags of an observed event: released, previously down, Alt context, extended, scan code and a
// repeat count of 1.
std::uint32_t KeyRecordFlags(const platform::input::KeyEvent& event, bool previouslyDown);

// The hook: StartHook makes it report every key of the desktop to the sinks, in the order typed, until
// StopHook. Keys this program typed itself are not reported. A vowel A, E, I, O or U pressed right after the
// circumflex or diaeresis dead key is reported as the event 444 or 441 with the vowel's virtual key instead of
// its key record.
class KeyboardHook {
public:
    using KeySink = std::function<void(const HookReport&)>;
    using MessageSink = std::function<void(unsigned long key, long code)>;

    KeyboardHook() = default;
    ~KeyboardHook();
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

    // Non-zero on success; 0 when the desktop offers no keyboard observation (nothing will be reported).
    int StartHook(KeySink keySink, MessageSink messageSink);
    void StopHook();
    bool Running() const { return m_running; }

    // One observed key event (the observer calls it; tests feed it directly).
    void Feed(const platform::input::KeyEvent& event);

private:
    enum class DeadKey { None, Circumflex, Diaeresis };
    bool m_running = false;
    KeySink m_keySink;
    MessageSink m_messageSink;
    DeadKey m_pendingDeadKey = DeadKey::None;
    std::set<int> m_down; // virtual keys held, for the previous-state bit
};

} // namespace penwick
