// Alt codes: the characters of code pages 1252 and 850, and what the composer does with each key event.
#include "platform/input/alt_codes.h"
#include "platform/input/virtual_keys.h"

#include <gtest/gtest.h>

using namespace platform::input;
using Action = AltCodeComposer::Action;

TEST(AltCodes, LeadingZeroIsCodePage1252ElseCodePage850) {
    // The same number gives different characters: "0233" is é in code page 1252, "233" is Ú in
    // 850. Numbers above 255 wrap, so 321 - 256 = 65 gives A. Zero stands for no character, as for
    // 0129, which code page 1252 leaves undefined.
    const struct {
        const char* digits;
        char32_t character;
    } cases[] = {
        {"0224", U'à'}, {"0233", U'é'}, {"0128", U'€'}, {"0156", U'œ'}, {"0146", U'’'}, {"130", U'é'}, {"144", U'É'},
        {"168", U'¿'},  {"181", U'Á'},  {"214", U'Í'},  {"224", U'Ó'},  {"233", U'Ú'},  {"161", U'í'}, {"162", U'ó'},
        {"163", U'ú'},  {"65", U'A'},   {"321", U'A'},  {"0", 0},       {"7", 0},       {"0129", 0},   {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AltCodeCharacter(c.digits), c.character) << c.digits;
}

TEST(AltCodes, ComposerTurnsAltAndKeypadDigitsIntoOneCharacter) {
    AltCodeComposer composer;
    EXPECT_EQ(composer.Feed(vk::kLMenu, true, false), Action::Swallow);
    // The digits gather as 130, without a leading zero, so releasing Alt gives the é of code page
    // 850. Key releases are swallowed too, or the application would see releases without presses.
    for (const int digit : {1, 3, 0}) {
        EXPECT_EQ(composer.Feed(vk::kNumpad0 + digit, true, false), Action::Swallow);
        EXPECT_EQ(composer.Feed(vk::kNumpad0 + digit, false, false), Action::Swallow);
    }
    EXPECT_EQ(composer.Feed(vk::kLMenu, false, false), Action::TypeCharacter);
    EXPECT_EQ(composer.Character(), U'é');
    // Keypad digits without Alt are keys like any other.
    EXPECT_EQ(composer.Feed(vk::kNumpad5, true, false), Action::Pass);
    EXPECT_EQ(composer.Feed(vk::kNumpad5, false, false), Action::Pass);
}

TEST(AltCodes, AltWithAnotherKeyOrAloneStaysAnAltKey) {
    AltCodeComposer composer;
    EXPECT_EQ(composer.Feed(vk::kMenu, true, false), Action::Swallow);
    // The Alt press was held back, so it has to be sent before F. From then on the application
    // knows Alt is down, and its release passes.
    EXPECT_EQ(composer.Feed('F', true, false), Action::AltThenPass);
    EXPECT_EQ(composer.Feed('F', false, false), Action::Pass);
    EXPECT_EQ(composer.Feed(vk::kMenu, false, false), Action::Pass);

    EXPECT_EQ(composer.Feed(vk::kLMenu, true, false), Action::Swallow);
    // Nothing was typed in between, so the swallowed press has to be made good as a tap.
    EXPECT_EQ(composer.Feed(vk::kLMenu, false, false), Action::AltTap);

    // Right Alt (AltGr) is never an Alt-code key.
    EXPECT_EQ(composer.Feed(vk::kMenu, true, true), Action::Pass);
    EXPECT_EQ(composer.Feed(vk::kNumpad1, true, false), Action::Pass);
}
