// The keyboard hook: the 16-byte key records, their flags, the dead-key events, and the keys it leaves out.
#include "penwick/app/keyboard_hook.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

namespace vk = platform::input::vk;

// The defaults suit a release or a key that gives no text. A dead key passes 0 as character and
// its keysym as produced.
platform::input::KeyEvent Key(int virtualKey, bool down, char32_t character = 0, std::uint32_t produced = 0) {
    platform::input::KeyEvent event;
    event.virtualKey = virtualKey;
    event.down = down;
    event.character = character;
    event.produced = produced;
    event.keycode = 38; // 'a' on a pc105 keyboard
    return event;
}

// Collects the two outputs of the hook: key records and dead-key events. The callbacks hold a
// reference to it, so the hook has to be stopped before it goes away.
struct Recorder {
    std::vector<penwick::HookReport> reports;
    std::vector<std::pair<unsigned long, long>> messages;
};

TEST(PenwickKeyboardHook, ARecordIsSixteenLittleEndianBytesOfKindTwo) {
    const penwick::HookRecordBytes bytes = penwick::EncodeHookRecord(0x41, 0x801E0001u);
    // Four zero bytes, then three little-endian numbers: the kind 2 at byte 4, the virtual key
    // 0x41 at byte 8 and the flags at byte 12, where 0x801E0001 becomes 01 00 1E 80. The top bit
    // of the flags marks a release.
    const penwick::HookRecordBytes expected = {0, 0, 0, 0, 2, 0, 0, 0, 0x41, 0, 0, 0, 0x01, 0x00, 0x1E, 0x80};
    EXPECT_EQ(bytes, expected);
    penwick::HookRecord record;
    ASSERT_TRUE(penwick::DecodeHookRecord(bytes.data(), bytes.size(), record));
    EXPECT_EQ(record.kind, 2u);
    EXPECT_EQ(record.virtualKey, 0x41u);
    EXPECT_TRUE(record.Released());
    // Fewer than sixteen bytes, or no buffer, must be refused and not read.
    EXPECT_FALSE(penwick::DecodeHookRecord(bytes.data(), 15, record));
    EXPECT_FALSE(penwick::DecodeHookRecord(nullptr, 16, record));
}

TEST(PenwickKeyboardHook, FlagsCarryTheReleaseThePreviousStateAndTheScanCode) {
    platform::input::KeyEvent press = Key('A', true);
    // The low word is the repeat count 1, and bits 16 to 23 hold the scan code. X keycodes lie 8
    // above scan codes, so 38 gives 30, which is 0x1E.
    EXPECT_EQ(penwick::KeyRecordFlags(press, false), 0x001E0001u);
    // Bit 30 says the key was already down, as in a repeat: 0x40000000 is added to the value
    // above.
    EXPECT_EQ(penwick::KeyRecordFlags(press, true), 0x401E0001u);
    platform::input::KeyEvent release = Key('A', false);
    release.extended = true;
    release.held = platform::input::kHeldAlt;
    // The top byte 0xE1 is the sum of bit 31 for the release, bit 30 for the previous state, bit
    // 29 for Alt held and bit 24 for the extended key.
    EXPECT_EQ(penwick::KeyRecordFlags(release, true), 0xE11E0001u);
}

TEST(PenwickKeyboardHook, KeysOfTheUserAreReportedAndOurOwnAreNot) {
    platform::input::InstallInput(std::make_unique<platform::input::FakeInput>());
    // The cast holds because the line above installed a FakeInput.
    auto& fake = static_cast<platform::input::FakeInput&>(platform::input::Input());
    Recorder recorder;
    penwick::KeyboardHook hook;
    ASSERT_NE(hook.StartHook([&](const penwick::HookReport& r) { recorder.reports.push_back(r); },
                             [&](unsigned long k, long c) { recorder.messages.emplace_back(k, c); }),
              0);
    fake.InjectKey(Key('C', true, U'c'));
    platform::input::KeyEvent ours = Key('H', true, U'h');
    // Keys the program sends come back to the observer marked as injected. If they were reported,
    // its own typing would be taken for the user's.
    ours.injected = true;
    fake.InjectKey(ours);
    fake.InjectKey(Key('C', false));
    // The press and the release of C; the injected H is missing.
    ASSERT_EQ(recorder.reports.size(), 2u);
    penwick::HookRecord first;
    ASSERT_TRUE(penwick::DecodeHookRecord(recorder.reports[0].data.data(), recorder.reports[0].data.size(), first));
    EXPECT_EQ(first.virtualKey, static_cast<std::uint32_t>('C'));
    EXPECT_FALSE(first.Released());
    EXPECT_EQ(recorder.reports[0].character, U'c');
    EXPECT_EQ(recorder.reports[1].character, 0u); // a release types nothing
    // The hook is stopped while the input it observes is still installed.
    hook.StopHook();
    EXPECT_FALSE(fake.KeyboardObserved());
    platform::input::InstallInput(nullptr);
}

TEST(PenwickKeyboardHook, AVowelAfterACircumflexOrDiaeresisDeadKeyIsAnEvent) {
    penwick::KeyboardHook hook;
    Recorder recorder;
    platform::input::InstallInput(std::make_unique<platform::input::FakeInput>());
    hook.StartHook([&](const penwick::HookReport& r) { recorder.reports.push_back(r); },
                   [&](unsigned long k, long c) { recorder.messages.emplace_back(k, c); });
    // Feed hands keys straight to the hook, past the fake's observer. 0xFE52 and 0xFE57 are the X
    // keysyms of the dead circumflex and the dead diaeresis; the hook tells them apart by this
    // value, since both come from kOem6.
    hook.Feed(Key(vk::kOem6, true, 0, 0xFE52)); // ^
    // Releasing the dead key itself leaves the accent waiting for the next press.
    hook.Feed(Key(vk::kOem6, false));
    hook.Feed(Key('E', true, U'ê'));
    hook.Feed(Key('E', false));
    hook.Feed(Key(vk::kOem6, true, 0, 0xFE57)); // ¨ (Shift held, which does not end the dead key)
    hook.Feed(Key(vk::kShift, false));
    hook.Feed(Key('U', true, U'ü'));
    hook.Feed(Key(vk::kOem6, true, 0, 0xFE52)); // ^ then a consonant: no event
    hook.Feed(Key('T', true, U't'));
    // The event carries the bare vowel's key and a code for the accent: 444 for the circumflex,
    // 441 for the diaeresis. The T after the last dead key adds none.
    const std::vector<std::pair<unsigned long, long>> expected = {{'E', 444}, {'U', 441}};
    EXPECT_EQ(recorder.messages, expected);
    // The vowels' presses are not records (the events stand for them); the consonant's is.
    int vowelPresses = 0, tPresses = 0;
    for (const penwick::HookReport& r : recorder.reports) {
        penwick::HookRecord record;
        penwick::DecodeHookRecord(r.data.data(), r.data.size(), record);
        // Releases are filtered out first, because those of the vowels may still be records; the
        // test is about the presses.
        if (!record.Released() && (record.virtualKey == 'E' || record.virtualKey == 'U')) ++vowelPresses;
        if (!record.Released() && record.virtualKey == 'T') ++tPresses;
    }
    EXPECT_EQ(vowelPresses, 0);
    EXPECT_EQ(tPresses, 1);
    hook.StopHook();
    platform::input::InstallInput(nullptr);
}

TEST(PenwickKeyboardHook, WithoutADesktopObserverStartHookFails) {
    // The fake follows keys; a service that cannot observe the keyboard makes StartHook return 0.
    class Blind : public platform::input::FakeInput {
    public:
        bool StartKeyboardObserver(platform::input::KeyObserver) override { return false; }
    };
    platform::input::InstallInput(std::make_unique<Blind>());
    penwick::KeyboardHook hook;
    // 0 is the failure value here; the test of the user's keys expects anything but 0 from a hook
    // that works.
    EXPECT_EQ(hook.StartHook([](const penwick::HookReport&) {}, [](unsigned long, long) {}), 0);
    EXPECT_FALSE(hook.Running());
    platform::input::InstallInput(nullptr);
}

} // namespace
