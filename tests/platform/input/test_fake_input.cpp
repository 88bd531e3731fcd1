// The fake input service: it records requests and plays the desktop's events for tests of its callers.
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"

#include <gtest/gtest.h>

using namespace platform::input;

TEST(FakeInput, RecordsKeysAndCharactersInOrder) {
    FakeInput input;
    // Left out, the last argument is recorded as false; the Alt release below is the one event
    // that sets it.
    input.SendKeyEvent(vk::kLMenu, true);
    input.SendKeyEvent(vk::kNumpad1, true);
    input.SendKeyEvent(vk::kNumpad1, false);
    input.SendKeyEvent(vk::kLMenu, false, true);
    EXPECT_EQ(input.SentKeys(), (std::vector<FakeInput::SentKey>{{vk::kLMenu, true, false},
                                                                 {vk::kNumpad1, true, false},
                                                                 {vk::kNumpad1, false, false},
                                                                 {vk::kLMenu, false, true}}));
    input.RefuseCharacter(U'☃');
    EXPECT_TRUE(input.TypeText(QString::fromUtf8("é€")));
    // A refused character returns false and leaves no trace in the typed text, as the next check
    // shows.
    EXPECT_FALSE(input.TypeCharacter(U'☃'));
    EXPECT_EQ(input.TypedCharacters(), U"é€");
    // The byte 9C is œ in code page 1252. It is added to the earlier characters, not put in their
    // place.
    EXPECT_TRUE(input.TypeText1252("\x9C"));
    EXPECT_EQ(input.TypedCharacters(), U"é€œ");
}

TEST(FakeInput, HotKeysAreRefusedTwiceAndWhenHeldElsewhere) {
    FakeInput input;
    std::vector<int> pressed;
    input.SetHotKeyHandler([&](int id) { pressed.push_back(id); });
    EXPECT_TRUE(input.RegisterHotKey(500, 0, vk::kOem7));
    // Another id does not help: the key with its modifiers is what may be held only once.
    EXPECT_FALSE(input.RegisterHotKey(501, 0, vk::kOem7));
    input.HoldHotKeyElsewhere(kModWin, 'E');
    EXPECT_FALSE(input.RegisterHotKey(502, kModWin, 'E'));
    EXPECT_TRUE(input.RegisterHotKey(490, 0, vk::kNumpad0));
    EXPECT_TRUE(input.PressHotKey(0, vk::kNumpad0));
    // Modifiers have to match exactly, so Shift with the key is not the registered hot key.
    EXPECT_FALSE(input.PressHotKey(kModShift, vk::kNumpad0));
    EXPECT_TRUE(input.UnregisterHotKey(490));
    EXPECT_FALSE(input.UnregisterHotKey(490));
    EXPECT_FALSE(input.PressHotKey(0, vk::kNumpad0));
    EXPECT_TRUE(input.PressHotKey(0, vk::kOem7));
    // Ids come in the order of the presses, not of registration, and the refused presses never
    // reached the handler.
    EXPECT_EQ(pressed, (std::vector<int>{490, 500}));
}

TEST(FakeInput, InjectedEventsReachTheObserversAndTheGrab) {
    FakeInput input;
    std::vector<KeyEvent> keys;
    std::vector<MouseEvent> observed, grabbed;
    // Sent before an observer exists, this key is dropped. It is not kept for later either: the
    // count below is two, for the Shift events alone.
    input.InjectKey({'A', true});
    EXPECT_TRUE(keys.empty());
    input.StartKeyboardObserver([&](const KeyEvent& e) { keys.push_back(e); });
    input.InjectKey({vk::kLShift, true});
    // Pressing left Shift also counts as the general Shift key being down.
    EXPECT_TRUE(input.IsKeyDown(vk::kShift));
    input.InjectKey({vk::kLShift, false});
    EXPECT_FALSE(input.IsKeyDown(vk::kShift));
    ASSERT_EQ(keys.size(), 2u);

    input.StartMouseObserver([&](const MouseEvent& e) { observed.push_back(e); });
    input.GrabMouse([&](const MouseEvent& e) { grabbed.push_back(e); });
    input.InjectMouse({MouseEvent::ButtonDown, kButtonLeft, 10, 20});
    input.InjectMouse({MouseEvent::Move, 0, 30, 40});
    // While the mouse is grabbed, the button event goes to the grab alone and the move to the
    // observer alone, hence one each.
    EXPECT_EQ(grabbed.size(), 1u);
    EXPECT_EQ(observed.size(), 1u);
    EXPECT_EQ(input.CursorPosition().x, 30);
    input.UngrabMouse();
    input.InjectMouse({MouseEvent::ButtonUp, kButtonLeft, 30, 40});
    // After the release of the grab, button events reach the observer again.
    EXPECT_EQ(observed.size(), 2u);
}

TEST(FakeInput, WindowsAreDescribedByTheTest) {
    FakeInput input;
    input.AddWindow(7, "Sans titre - Bloc-notes", "Notepad");
    // Adding a window does not bring it to the front; 0 means that there is none.
    EXPECT_EQ(input.ForegroundWindow(), 0u);
    EXPECT_TRUE(input.ActivateWindow(7));
    EXPECT_FALSE(input.ActivateWindow(8));
    EXPECT_EQ(input.ForegroundWindow(), 7u);
    EXPECT_EQ(input.WindowTitle(7), "Sans titre - Bloc-notes");
    EXPECT_EQ(input.WindowClass(7), "Notepad");
    // Requests are recorded even when they fail, so the unknown window 8 is listed too.
    EXPECT_EQ(input.Activations(), (std::vector<WindowId>{7, 8}));
    input.SetCapsLock(true);
    EXPECT_TRUE(input.CapsLockOn());
}

TEST(FakeInput, KeyScanGivesUsKeysUnlessTheTestSaysOtherwise) {
    FakeInput input;
    EXPECT_EQ(input.KeyScan(U'a'), 'A');
    // 0x100 is the Shift state in the high byte, with the key code in the low one: Z gives 0x15A.
    EXPECT_EQ(input.KeyScan(U'Z'), 0x100 | 'Z');
    // -1 means no key gives this character, until SetKeyScan supplies one.
    EXPECT_EQ(input.KeyScan(U'ç'), -1);
    input.SetKeyScan(U'ç', '9');
    EXPECT_EQ(input.KeyScan(U'ç'), '9');
}

TEST(FakeInput, WindowsAreListedFoundMovedAndClosed) {
    FakeInput input;
    input.AddWindow(1, "Premier", "Editeur", 0, 0, 100, 100);
    // The windows overlap from 50 to 100 both ways. At (60, 60) the one added later is found; (10,
    // 10) lies in the first alone.
    input.AddWindow(2, "Second", "Editeur", 50, 50, 100, 100);
    EXPECT_EQ(input.TopLevelWindows(), (std::vector<WindowId>{1, 2}));
    EXPECT_EQ(input.WindowAt({60, 60}), 2u);
    EXPECT_EQ(input.WindowAt({10, 10}), 1u);
    // Both windows have this class, and the first one added is returned.
    EXPECT_EQ(input.FindWindow("Editeur", ""), 1u);
    EXPECT_EQ(input.FindWindow("", "Second"), 2u);
    EXPECT_TRUE(input.MoveWindow(2, 500, 500, 10, 10));
    // The second window now covers only 500 to 510, so the first is found at the same point.
    EXPECT_EQ(input.WindowAt({60, 60}), 1u);
    EXPECT_TRUE(input.CloseWindow(1));
    // A closed window is gone, so closing it again fails.
    EXPECT_FALSE(input.CloseWindow(1));
    EXPECT_EQ(input.TopLevelWindows(), (std::vector<WindowId>{2}));
    EXPECT_EQ(input.FindWindowRecord(2)->x, 500);
}
