// Typing into another application: the Alt-code sequences, the keys of ordinary characters and the fallback for
// characters no key types.
#include "penwick/app/key_synthesis.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

namespace vk = platform::input::vk;
using Sent = platform::input::FakeInput::SentKey;

// Builds the expected record: left Alt goes down, each digit is pressed and released, and Alt
// comes up last, because the release ends the code. Three digits give 2 + 2 * 3 = 8 events.
std::vector<Sent> AltSequence(std::initializer_list<int> digits) {
    std::vector<Sent> keys{{vk::kLMenu, true, false}};
    for (const int d : digits) {
        keys.push_back({vk::kNumpad0 + d, true, false});
        keys.push_back({vk::kNumpad0 + d, false, false});
    }
    keys.push_back({vk::kLMenu, false, false});
    return keys;
}

TEST(PenwickKeySynthesis, AccentedCapitalsGoAsAltCodesOnTheKeypad) {
    struct Case {
        char ch;
        std::initializer_list<int> digits;
    };
    // A leading zero means the code page 1252 number: Ê is 0xCA, 202, hence 0 2 0 2. Without the
    // zero the number is from code page 850: É is 144, ¿ is 168, ú is 163.
    const Case cases[] = {
        {'\xC9', {1, 4, 4}},    // É, by its code page 850 number
        {'\xCA', {0, 2, 0, 2}}, // Ê
        {'\xE0', {0, 2, 2, 4}}, // à
        {'\xFF', {0, 2, 5, 5}}, // ÿ
        {'\xBF', {1, 6, 8}},    // ¿
        {'\xFA', {1, 6, 3}},    // ú
    };
    for (const Case& c : cases) {
        // A new input for each case keeps one character's keys out of the next one's record.
        platform::input::FakeInput input;
        EXPECT_EQ(penwick::TypeAltCodeCharacter(c.ch, input), 1) << int(static_cast<unsigned char>(c.ch));
        EXPECT_EQ(input.SentKeys(), AltSequence(c.digits)) << int(static_cast<unsigned char>(c.ch));
        EXPECT_TRUE(input.TypedCharacters().empty());
    }
}

TEST(PenwickKeySynthesis, LettersTheFrenchKeyboardHasAreNotAltCodes) {
    // A return of 0 must go with an empty record: the caller still has to type the character
    // another way, and keys already sent would double it.
    for (const char ch : {'\xE9', '\xE8', '\xF9', 'e', 'A', '1', '.', ' ', '\x9C', '\x80'}) {
        platform::input::FakeInput input;
        EXPECT_EQ(penwick::TypeAltCodeCharacter(ch, input), 0) << int(static_cast<unsigned char>(ch));
        EXPECT_TRUE(input.SentKeys().empty());
    }
}

TEST(PenwickKeySynthesis, CedillaGoesAsItsOwnKey) {
    platform::input::FakeInput input;
    // The fake is told that key 9 gives ç, as on a French keyboard. The call then returns 1
    // without an Alt sequence.
    input.SetKeyScan(U'ç', '9');
    EXPECT_EQ(penwick::TypeAltCodeCharacter('\xE7', input), 1);
    EXPECT_EQ(input.SentKeys(), (std::vector<Sent>{{'9', true, false}, {'9', false, false}}));
}

TEST(PenwickKeySynthesis, CapitalsTakeShiftUnlessCapsLockIsOn) {
    platform::input::FakeInput input;
    bool alt = false;
    penwick::TypeTargetCharacter('B', input, &alt);
    EXPECT_FALSE(alt);
    EXPECT_EQ(input.SentKeys(),
              (std::vector<Sent>{
                  {vk::kShift, true, false}, {'B', true, false}, {'B', false, false}, {vk::kShift, false, false}}));
    // The record is emptied so that the second comparison sees the keys of the second B alone.
    // With Caps Lock on, an added Shift would give a small letter.
    input.ClearRecord();
    input.SetCapsLock(true);
    penwick::TypeTargetCharacter('B', input, &alt);
    EXPECT_EQ(input.SentKeys(), (std::vector<Sent>{{'B', true, false}, {'B', false, false}}));
}

TEST(PenwickKeySynthesis, TheAltFlagTellsWhichRoadACharacterTook) {
    platform::input::FakeInput input;
    bool alt = false;
    // É has an Alt code, so the flag turns true; the plain B of the test above leaves it false.
    penwick::TypeTargetCharacter('\xC9', input, &alt);
    EXPECT_TRUE(alt);
}

TEST(PenwickKeySynthesis, CharactersWithoutAKeyAreTypedAsThemselves) {
    // œ, €, « and » have no key on many layouts and no Alt code in the table: they are typed, not lost.
    platform::input::FakeInput input;
    // This input was given no key for any of the five, so they go to the typed characters in the
    // order sent, and no key event is recorded.
    for (const char ch : {'\x9C', '\x80', '\xAB', '\xBB', '\xE9'})
        penwick::TypeTargetCharacter(ch, input);
    EXPECT_EQ(input.TypedCharacters(), U"œ€«»é");
    EXPECT_TRUE(input.SentKeys().empty());
}

} // namespace
