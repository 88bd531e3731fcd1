// Hot keys: the text form, key names, the editor's list, and the hooks over the fake input service.
#include "gui_test_support.h"
#include "lumiscan/gui/hotkey.h"
#include "lumiscan/gui/hotkey_widget.h"
#include "platform/input/fake_input.h"
#include "ui_hotkey_widget.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using platform::input::FakeInput;

namespace {

// Covers hot keys from their text form to the grabs made for them. Text is parsed into a Hotkey of
// modifier flags and a key code, with a name table translating both ways, and the editor widget
// offers a shorter list of the same keys. The hook tests then hand such values to the keyboard
// hook by identifier and look at what the fake input service has grabbed, sent or refused. The
// hooks are reached through instance() and outlive a single test, so the fixture stops them around
// each one.
class HookTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeInput>();
        m_input = fake.get();
        platform::input::InstallInput(std::move(fake));
        // Stopped once more after the fake is in place, so that each test counts its grabs from an
        // empty start.
        KeyboardHook::instance()->stop();
    }
    void TearDown() override {
        KeyboardHook::instance()->stop();
        MouseHook::instance()->stop();
        platform::input::InstallInput(nullptr);
    }
    FakeInput* m_input = nullptr;
};

} // namespace

TEST(HotkeyText, ParsesInAnyOrderAndWritesInTheFixedOrder) {
    const Hotkey a(QStringLiteral("Ctrl+Win+F1"));
    const Hotkey b(QStringLiteral("Win+Ctrl+F1"));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.ctrl && a.win && !a.shift && !a.alt);
    EXPECT_EQ(a.key, 0x70);
    EXPECT_EQ(b.toString(), QStringLiteral("Ctrl+Win+F1"));
    // The written order is Ctrl, Shift, Alt, Win and then the key, and a key name may itself
    // contain a space.
    EXPECT_EQ(Hotkey(QStringLiteral("Ctrl+Shift+Alt+Win+Num *")).toString(),
              QStringLiteral("Ctrl+Shift+Alt+Win+Num *"));

    const Hotkey unmapped(QStringLiteral("Win+<Unmapped>"));
    // The modifier survives although there is no key, so this value differs from the default
    // Hotkey that an empty text gives.
    EXPECT_TRUE(unmapped.win);
    EXPECT_EQ(unmapped.key, 0);
    EXPECT_EQ(Hotkey(QString()), Hotkey());
    EXPECT_EQ(Hotkey(QStringLiteral("Win+q")).key, 0); // names are case-sensitive
}

TEST(HotkeyText, KeyTableHas93RowsWithTheirVirtualKeys) {
    const auto table = getKeyNameTable();
    // Stops the test here on a wrong size, since first() and last() below need a table with rows.
    ASSERT_EQ(table.size(), 93);
    EXPECT_EQ(table.first().first, QStringLiteral("<Unmapped>"));
    EXPECT_EQ(table.last().first, QStringLiteral("Pause"));
    const struct {
        const char* name;
        int code;
    } rows[] = {{"0", 0x30},  {"Z", 0x5A},  {"F12", 0x7B},      {"Numpad 9", 0x69},     {"Num /", 0x6F},
                {"~", 0xC0},  {"\\", 0xDC}, {"Spacebar", 0x20}, {"Print Screen", 0x2C}, {"Scroll Lock", 0x91},
                {"Esc", 0x1B}};
    for (const auto& row : rows) {
        EXPECT_EQ(keyCodeForName(QString::fromLatin1(row.name)), row.code) << row.name;
        EXPECT_EQ(keyNameForCode(row.code), QString::fromLatin1(row.name));
    }
    // A failed lookup gives "Unknown" for a code but 0 for a name, the same code that <Unmapped>
    // has.
    EXPECT_EQ(keyNameForCode(0x5B), QStringLiteral("Unknown"));
    EXPECT_EQ(keyCodeForName(QStringLiteral("a")), 0);
}

TEST(HotkeyEditor, Lists87KeysWithoutTheCaptureKeys) {
    HotkeyWidget editor;
    QComboBox* keys = editor.form()->comboBoxKeys;
    // The 93 table rows less the six keys checked below, which the capture box takes for itself
    // while it is active.
    EXPECT_EQ(keys->count(), 87);
    EXPECT_EQ(keys->itemText(0), QStringLiteral("<Unmapped>"));
    for (const char* name : {"Enter", "Esc", "Left", "Right", "Up", "Down"})
        EXPECT_EQ(keys->findText(QString::fromLatin1(name)), -1) << name;

    editor.setHotkey(Hotkey(QStringLiteral("Shift+Alt+F5")));
    EXPECT_EQ(editor.getHotkey().toString(), QStringLiteral("Shift+Alt+F5"));
    // Only the key selection stays: the modifiers are still replaced, here by none, so the result
    // is F5 and not Shift+Alt+F5.
    editor.setHotkey(Hotkey(QStringLiteral("Enter"))); // not in the list: the key stays
    EXPECT_EQ(editor.getHotkey().toString(), QStringLiteral("F5"));
}

TEST_F(HookTest, AHotKeyIsGrabbedReportedAndFollowedByACtrlTapForALoneWinOrAlt) {
    QSignalSpy pressed(KeyboardHook::instance(), &KeyboardHook::keyPressed);
    KeyboardHook::instance()->setHotkey(1000, Hotkey(QStringLiteral("Win+Q")));
    KeyboardHook::instance()->setHotkey(1001, Hotkey(QStringLiteral("Ctrl+Shift+F1")));
    KeyboardHook::instance()->setHotkey(1002, Hotkey(QStringLiteral("Alt+X")));
    KeyboardHook::instance()->setHotkey(1003, Hotkey(QStringLiteral("Win+Alt+X")));
    using namespace platform::input;
    ASSERT_EQ(m_input->HotKeys().size(), 4u);
    // Letter keys use their upper-case character as the virtual key code, so 'Q' can be compared
    // directly.
    EXPECT_EQ(m_input->HotKeys()[0], (FakeInput::HotKey{1000, kModWin, 'Q'}));

    // The tap is expected when Win or Alt is the only modifier. Win+Alt together, or Ctrl+Shift,
    // go without it.
    const struct {
        unsigned modifiers;
        int key;
        int id;
        bool ctrlTap;
    } cases[] = {{kModWin, 'Q', 1000, true},
                 {kModControl | kModShift, 0x70, 1001, false},
                 {kModAlt, 'X', 1002, true},
                 {kModWin | kModAlt, 'X', 1003, false}};
    for (const auto& c : cases) {
        // Both records are emptied so that each row sees only its own press. The grabs stay in
        // place, as the next PressHotKey() must still find its key.
        m_input->ClearRecord();
        pressed.clear();
        ASSERT_TRUE(m_input->PressHotKey(c.modifiers, c.key));
        // No event loop runs in between, so keyPressed has to arrive during PressHotKey() itself.
        ASSERT_EQ(pressed.size(), 1);
        EXPECT_EQ(pressed.at(0).at(0).toInt(), c.id);
        // Key code 0x11 is Ctrl, pressed and then released; the comparison holds only for exactly
        // these two events in this order.
        const std::vector<FakeInput::SentKey> tap = {{0x11, true, false}, {0x11, false, false}};
        EXPECT_EQ(m_input->SentKeys() == tap, c.ctrlTap) << c.id;
    }
}

TEST_F(HookTest, UnmappedRemovesAnEarlierKeyAndARefusedGrabIsReportedByIdentifier) {
    KeyboardHook::instance()->setHotkey(1009, Hotkey(QStringLiteral("Win+W")));
    ASSERT_EQ(m_input->HotKeys().size(), 1u);
    // Unmapping an identifier that had a key removes both the grab and the entry in hotkeys().
    // Identifier 1010 below never had one, and there the entry is stored without a grab.
    KeyboardHook::instance()->setHotkey(1009, Hotkey(QStringLiteral("Win+<Unmapped>")));
    EXPECT_TRUE(m_input->HotKeys().empty());
    EXPECT_FALSE(KeyboardHook::instance()->hotkeys().contains(1009));
    KeyboardHook::instance()->setHotkey(1010, Hotkey(QStringLiteral("Win+<Unmapped>")));
    EXPECT_TRUE(KeyboardHook::instance()->hotkeys().contains(1010)); // kept, never fires
    EXPECT_TRUE(m_input->HotKeys().empty());

    // Makes the fake treat Win+E as taken by another program, so the grab for 1002 fails. Win+W
    // was given up by 1009 above and is free for 1003, and the unmapped 1010 does not count as
    // refused.
    m_input->HoldHotKeyElsewhere(platform::input::kModWin, 'E');
    KeyboardHook::instance()->setHotkey(1002, Hotkey(QStringLiteral("Win+E")));
    KeyboardHook::instance()->setHotkey(1003, Hotkey(QStringLiteral("Win+W")));
    EXPECT_EQ(KeyboardHook::instance()->refusedIds(), QList<int>{1002});
}

TEST_F(HookTest, TheMouseHookReportsPressesAndTracksTheRightButton) {
    using platform::input::MouseEvent;
    QSignalSpy pressed(MouseHook::instance(), &MouseHook::buttonPressed);
    MouseHook::instance()->start();
    EXPECT_TRUE(m_input->MouseGrabbed());
    m_input->InjectMouse({MouseEvent::ButtonDown, 1, 5, 5, false});
    m_input->InjectMouse({MouseEvent::ButtonUp, 1, 5, 5, false});
    m_input->InjectMouse({MouseEvent::ButtonDown, 3, 5, 5, false});
    EXPECT_TRUE(MouseHook::instance()->rightButtonDown());
    m_input->InjectMouse({MouseEvent::ButtonUp, 3, 5, 5, false});
    EXPECT_FALSE(MouseHook::instance()->rightButtonDown());
    // Four events were injected but only the two presses are reported, each with its button
    // number: 1 for left, 3 for right.
    ASSERT_EQ(pressed.size(), 2);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(pressed.at(1).at(0).toInt(), 3);
    MouseHook::instance()->stop();
    EXPECT_FALSE(m_input->MouseGrabbed());
}
