// The keyboard hook: key records from the input layer's observer, and the dead-key events.
#include "penwick/app/keyboard_hook.h"

#include "platform/input/virtual_keys.h"

namespace penwick {
namespace {

// X11 keysyms of the two dead keys whose vowels the hook reports as events.
constexpr std::uint32_t kDeadCircumflex = 0xFE52;
constexpr std::uint32_t kDeadDiaeresis = 0xFE57;

// Lowest byte first whatever the machine's byte order; 0x001E0001 is stored as 01 00 1E 00. Get32
// reverses it.
void Put32(HookRecordBytes& bytes, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Starts at the highest byte so that the byte at offset ends in the low bits. The caller must
// ensure that four bytes are there.
std::uint32_t Get32(const std::uint8_t* data, int offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | data[offset + i];
    return value;
}

bool IsVowelKey(int virtualKey) {
    return virtualKey == 'A' || virtualKey == 'E' || virtualKey == 'I' || virtualKey == 'O' || virtualKey == 'U';
}

// Feed lets these keys pass without ending a pending dead key, so circumflex, Shift, E still
// counts as an accented vowel.
bool IsModifierKey(int virtualKey) {
    switch (virtualKey) {
    case platform::input::vk::kShift:
    case platform::input::vk::kLShift:
    case platform::input::vk::kRShift:
    case platform::input::vk::kControl:
    case platform::input::vk::kLControl:
    case platform::input::vk::kRControl:
    case platform::input::vk::kMenu:
    case platform::input::vk::kLMenu:
    case platform::input::vk::kRMenu:
    case platform::input::vk::kCapital:
        return true;
    default:
        return false;
    }
}

} // namespace

// Bytes 0 to 3 stay zero.
HookRecordBytes EncodeHookRecord(std::uint32_t virtualKey, std::uint32_t flags) {
    HookRecordBytes bytes{};
    Put32(bytes, 4, kHookKindKeyboard);
    Put32(bytes, 8, virtualKey);
    Put32(bytes, 12, flags);
    return bytes;
}

// On false the record is left as it was. The kind is copied unchecked, so the caller must compare
// it with kHookKindKeyboard.
bool DecodeHookRecord(const std::uint8_t* data, std::size_t size, HookRecord& record) {
    if (data == nullptr || size != kHookRecordSize) return false;
    record.kind = Get32(data, 4);
    record.virtualKey = Get32(data, 8);
    record.flags = Get32(data, 12);
    return true;
}

// Example: keycode 38 gives scan code 30 (0x1E), so a first press without Alt is 0x001E0001 and
// its release 0xC01E0001.
std::uint32_t KeyRecordFlags(const platform::input::KeyEvent& event, bool previouslyDown) {
    std::uint32_t flags = 1; // repeat count
    // The scan code as the keyboard gives it: X11 keycodes are the evdev codes plus 8.
    const std::uint32_t scan = event.keycode >= 8 ? (event.keycode - 8) & 0xFF : 0;
    flags |= scan << 16;
    if (event.extended) flags |= kKeyFlagExtended;
    if (event.held & platform::input::kHeldAlt) flags |= kKeyFlagAltContext;
    // A release carries this bit even when its press was never seen, for instance a key already
    // held when the hook started.
    if (previouslyDown || !event.down) flags |= kKeyFlagPreviousDown;
    if (!event.down) flags |= kKeyFlagReleased;
    return flags;
}

// The observer's callback captures this, so it must be stopped before the object goes.
KeyboardHook::~KeyboardHook() {
    StopHook();
}

int KeyboardHook::StartHook(KeySink keySink, MessageSink messageSink) {
    // Ends a running observer before the sinks it calls are replaced.
    StopHook();
    m_keySink = std::move(keySink);
    m_messageSink = std::move(messageSink);
    m_pendingDeadKey = DeadKey::None;
    m_down.clear();
    if (!platform::input::Input().StartKeyboardObserver(
            [this](const platform::input::KeyEvent& event) { Feed(event); }))
        return 0;
    m_running = true;
    return 1;
}

void KeyboardHook::StopHook() {
    if (!m_running) return;
    platform::input::Input().StopKeyboardObserver();
    m_running = false;
}

void KeyboardHook::Feed(const platform::input::KeyEvent& event) {
    // Left out before any state changes, so injected keys affect neither m_down nor a pending dead
    // key.
    if (event.injected || event.virtualKey == 0) return;
    // Must be read before m_down is updated; an auto-repeated press finds its key already in the
    // set.
    const bool previouslyDown = m_down.count(event.virtualKey) != 0;
    if (event.down)
        m_down.insert(event.virtualKey);
    else
        m_down.erase(event.virtualKey);

    // Any non-modifier press uses up the pending dead key: after circumflex, X, E, the E is an
    // ordinary record. Releases leave it pending.
    if (event.down && !IsModifierKey(event.virtualKey)) {
        const DeadKey pending = m_pendingDeadKey;
        m_pendingDeadKey = DeadKey::None;
        if (event.produced == kDeadCircumflex) {
            m_pendingDeadKey = DeadKey::Circumflex;
        } else if (event.produced == kDeadDiaeresis) {
            m_pendingDeadKey = DeadKey::Diaeresis;
        } else if (pending != DeadKey::None && IsVowelKey(event.virtualKey)) {
            if (m_messageSink)
                m_messageSink(static_cast<unsigned long>(event.virtualKey),
                              pending == DeadKey::Circumflex ? hookcode::kCircumflexVowel : hookcode::kDiaeresisVowel);
            // Only the press is replaced, even without a message sink; the vowel's release still
            // goes out as a record.
            return;
        }
    }
    if (!m_keySink) return;
    const HookRecordBytes bytes =
        EncodeHookRecord(static_cast<std::uint32_t>(event.virtualKey), KeyRecordFlags(event, previouslyDown));
    HookReport report;
    report.data.assign(bytes.begin(), bytes.end());
    report.character = event.down ? event.character : 0;
    report.held = event.held;
    m_keySink(report);
}

} // namespace penwick
