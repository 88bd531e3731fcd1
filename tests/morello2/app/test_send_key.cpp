// SendKey: one key event with the extended-key flag, through the installed input service.
#include "morello2/app/send_key.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"

#include <gtest/gtest.h>

using namespace platform::input;

// Installs a fake input service, sends a short key sequence through SendKey and compares the
// recorded events in order; a call without the third argument carries the extended flag.
TEST(SendKey, SendsOneEventWithTheExtendedFlag) {
    auto fake = std::make_unique<FakeInput>();
    // Kept before the move, which leaves fake empty while the events must still be read.
    FakeInput* input = fake.get();
    InstallInput(std::move(fake));
    SendKey(vk::kControl, 1);
    SendKey('C', 1);
    SendKey('C', 0);
    SendKey(vk::kControl, 0);
    SendKey(vk::kLMenu, 1, 0);
    EXPECT_EQ(input->SentKeys(), (std::vector<FakeInput::SentKey>{{vk::kControl, true, true},
                                                                  {'C', true, true},
                                                                  {'C', false, true},
                                                                  {vk::kControl, false, true},
                                                                  {vk::kLMenu, true, false}}));
    // Takes the fake out again, after the last use of input.
    InstallInput(nullptr);
}
