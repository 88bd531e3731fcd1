// The X11 input backend on an Xvfb display: typing into a Qt line edit, hot keys, observation, grabs, windows.
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "support/bounded_wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QWindow>

#include <gtest/gtest.h>

// X11 after Qt and GoogleTest: its macros clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

using namespace platform::input;
using namespace std::chrono_literals;

namespace {

using tellaro_test::RunEventsFor;
using tellaro_test::WaitFor;

// Another program on the same display: its own connection, its own synthetic keys.
class OtherClient {
public:
    // A null name makes Xlib read DISPLAY, so this second connection reaches the same server as
    // the backend under test but counts as a separate client there.
    OtherClient() : m_display(XOpenDisplay(nullptr)) {}
    ~OtherClient() {
        if (m_display) XCloseDisplay(m_display);
    }
    Display* display() const { return m_display; }
    void Key(KeySym keysym, bool down) {
        // XTEST takes a key, not a character: the keysym is looked up in the current layout and
        // any Shift it would need is dropped. Callers press modifiers themselves. The last
        // argument is a delay, and CurrentTime is 0, so the event is sent at once.
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keysym), down, CurrentTime);
        // Waits until the server has handled the request. Requests on different connections have
        // no order between them, so without this the backend's next call could overtake the key.
        XSync(m_display, False);
    }
    void Tap(KeySym keysym) {
        Key(keysym, true);
        Key(keysym, false);
    }
    void Button(unsigned button, bool down) {
        // The numbers are X's own: 1 is the left button and 3 the right one.
        XTestFakeButtonEvent(m_display, button, down, CurrentTime);
        XSync(m_display, False);
    }
    void MoveTo(int x, int y) {
        // Screen -1 stands for the screen the pointer is on, and x and y are absolute positions on
        // it.
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

// Waits for setxkbmap to end. QProcess::execute gives a negative value when the program can't
// start or crashes, so only exit code 0 counts as success. The layout belongs to the server, so it
// outlasts the test that set it.
bool SetLayout(const char* layout) {
    return QProcess::execute("setxkbmap", {"-display", qgetenv("DISPLAY"), layout}) == 0;
}

class X11InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_input = CreateX11Input();
        ASSERT_NE(m_input, nullptr) << "the Xvfb display needs XTEST, RECORD and XKB";
    }
    void TearDown() override {
        m_edit.reset();
        m_input.reset();
        // Puts the layout back for the next test, since some tests switch to "fr" and others
        // expect the US keys without setting them.
        SetLayout("us");
    }
    // A line edit with the keyboard focus.
    QLineEdit& FocusedEdit() {
        // Each call replaces the previous edit, so a reference returned earlier dies here. The
        // last edit lives until TearDown.
        m_edit = std::make_unique<QLineEdit>();
        m_edit->setWindowTitle(QString::fromUtf8("Saisie de l’élève"));
        m_edit->resize(400, 40);
        m_edit->show();
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and this function
        // has to return a reference.
        EXPECT_TRUE(WaitFor([&] { return m_edit->isVisible() && m_edit->windowHandle()->isExposed(); }));
        EXPECT_TRUE(m_input->ActivateWindow(m_edit->winId()));
        m_edit->activateWindow();
        m_edit->setFocus();
        // Focus is granted asynchronously. Keys sent before it arrives would go to whatever window
        // has the focus at that moment.
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == m_edit.get(); }));
        return *m_edit;
    }

    std::unique_ptr<InputService> m_input;
    std::unique_ptr<QLineEdit> m_edit;
};

} // namespace

TEST_F(X11InputTest, TypesAccentsAndSignsTheLayoutLacksIntoALineEdit) {
    QLineEdit& edit = FocusedEdit();
    const QString text = QString::fromUtf8("Élève ç ’ œ €");
    ASSERT_TRUE(m_input->TypeText(text));
    // The keys come back through the server and Qt's event queue, so the text grows bit by bit and
    // is compared until it is complete.
    EXPECT_TRUE(WaitFor([&] { return edit.text() == text; })) << edit.text().toStdString();
}

TEST_F(X11InputTest, TypesOnAnAzertyLayoutWithShiftAltGrAndSpareKeys) {
    // SetUp created the backend under the previous layout, so this also checks that it follows a
    // layout changed during its lifetime.
    ASSERT_TRUE(SetLayout("fr"));
    QLineEdit& edit = FocusedEdit();
    // è ç à on their own keys, € with AltGr, É œ ’ ê through spare keys, capitals with Shift.
    const QString text = QString::fromUtf8("Élève ç ’ œ € à ê AZ az 1/2 @");
    ASSERT_TRUE(m_input->TypeText(text));
    EXPECT_TRUE(WaitFor([&] { return edit.text() == text; })) << edit.text().toStdString();
}

TEST_F(X11InputTest, VirtualKeysFollowTheAzertyLayoutAndDeadKeysCompose) {
    ASSERT_TRUE(SetLayout("fr"));
    QLineEdit& edit = FocusedEdit();
    // 'Q' is the key labelled Q (where QWERTY has A); the "^" key (VK_OEM_6) is a dead key before 'E'.
    ASSERT_TRUE(m_input->SendKeyEvent('Q', true));
    ASSERT_TRUE(m_input->SendKeyEvent('Q', false));
    // Checked alone before the dead key, so a wrong letter mapping shows up here and not mixed
    // with a composition failure. No Shift is held, hence the small letter.
    ASSERT_TRUE(WaitFor([&] { return edit.text() == "q"; })) << edit.text().toStdString();
    // The dead key types nothing by itself: it joins with E to give ê, then the unshifted 2 key
    // gives é, so "q" grows to "qêé". The casts give the list a single element type.
    for (const int key : {vk::kOem6, static_cast<int>('E'), static_cast<int>('2')}) {
        ASSERT_TRUE(m_input->SendKeyEvent(key, true));
        ASSERT_TRUE(m_input->SendKeyEvent(key, false));
    }
    EXPECT_TRUE(WaitFor([&] { return edit.text() == QString::fromUtf8("qêé"); })) << edit.text().toStdString();
}

TEST_F(X11InputTest, AltCodesOnTheKeypadTypeTheirCharacter) {
    QLineEdit& edit = FocusedEdit();
    // Alt stays down across all the digits, and its release ends the code. Each digit is added to
    // kNumpad0, so it has to lie between 0 and 9.
    const auto altCode = [&](std::initializer_list<int> digits) {
        m_input->SendKeyEvent(vk::kLMenu, true);
        for (const int d : digits) {
            m_input->SendKeyEvent(vk::kNumpad0 + d, true);
            m_input->SendKeyEvent(vk::kNumpad0 + d, false);
        }
        m_input->SendKeyEvent(vk::kLMenu, false);
    };
    // The leading zero selects the code page: 0224 is 0xE0 in 1252, while 144 without a zero is
    // 0x90 in 850.
    altCode({0, 2, 2, 4}); // à in code page 1252
    altCode({1, 4, 4});    // É in code page 850
    // Without Alt the same keypad key types a plain 5, which shows that no digits are still being
    // collected after the last release.
    m_input->SendKeyEvent(vk::kNumpad5, true);
    m_input->SendKeyEvent(vk::kNumpad5, false);
    EXPECT_TRUE(WaitFor([&] { return edit.text() == QString::fromUtf8("àÉ5"); })) << edit.text().toStdString();
}

TEST_F(X11InputTest, AGrabbedHotKeyDeliversItsIdWhateverTheLocks) {
    std::vector<int> ids;
    m_input->SetHotKeyHandler([&](int id) { ids.push_back(id); });
    ASSERT_TRUE(m_input->RegisterHotKey(42, kModControl, 'K'));
    // No modifier at all: the bare keypad key is the hot key.
    ASSERT_TRUE(m_input->RegisterHotKey(495, 0, vk::kNumpad5));
    OtherClient other;
    other.Key(XK_Control_L, true);
    other.Tap(XK_k);
    other.Key(XK_Control_L, false);
    ASSERT_TRUE(WaitFor([&] { return ids.size() == 1; }));
    EXPECT_EQ(ids[0], 42);

    // Caps Lock and Num Lock on: still the same hot key; the keypad key needs Num Lock.
    other.Tap(XK_Caps_Lock);
    other.Tap(XK_Num_Lock);
    // An X key grab matches the exact modifier state, and both locks are bits of that state. A
    // grab of Ctrl+K alone would miss this press, so the backend has to cover the lock
    // combinations too.
    other.Key(XK_Control_L, true);
    other.Tap(XK_k);
    other.Key(XK_Control_L, false);
    other.Tap(XK_KP_5);
    // One id from the first press, then 42 and 495 from this round, make three.
    ASSERT_TRUE(WaitFor([&] { return ids.size() == 3; }));
    EXPECT_EQ(ids[1], 42);
    EXPECT_EQ(ids[2], 495);
    // Lock states live in the server, so a second tap of each turns them off again for the tests
    // that follow.
    other.Tap(XK_Caps_Lock);
    other.Tap(XK_Num_Lock);

    // K alone is no hot key; after unregistering, Ctrl+K is not either.
    other.Tap(XK_k);
    // The first call frees the id, so the second finds nothing to remove and reports false.
    EXPECT_TRUE(m_input->UnregisterHotKey(42));
    EXPECT_FALSE(m_input->UnregisterHotKey(42));
    other.Key(XK_Control_L, true);
    other.Tap(XK_k);
    other.Key(XK_Control_L, false);
    // An event that must not come can't be waited for, so events run for a fixed time before the
    // count is checked to be still 3.
    RunEventsFor(200ms);
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(X11InputTest, AHotKeyHeldByAnotherProgramIsRefusedNotFatal) {
    OtherClient other;
    const Window root = DefaultRootWindow(other.display());
    const KeyCode j = XKeysymToKeycode(other.display(), XK_j);
    XGrabKey(other.display(), j, ControlMask, root, False, GrabModeAsync, GrabModeAsync);
    // The grab has to be in place on the server before the backend asks for the same key on its
    // own connection.
    XSync(other.display(), False);
    // The server answers a second client's grab of the same key with BadAccess, and Xlib's default
    // handler for errors ends the process. The backend has to turn that into a false return.
    EXPECT_FALSE(m_input->RegisterHotKey(7, kModControl, 'J'));
    // Our own key twice: the second registration fails, the first still works.
    EXPECT_TRUE(m_input->RegisterHotKey(8, kModShift | kModAlt, vk::kF5));
    EXPECT_FALSE(m_input->RegisterHotKey(9, kModShift | kModAlt, vk::kF5));
    std::vector<int> ids;
    // Set after the registrations here, but before them in the previous hot key test: both orders
    // have to deliver.
    m_input->SetHotKeyHandler([&](int id) { ids.push_back(id); });
    other.Key(XK_Shift_L, true);
    other.Key(XK_Alt_L, true);
    other.Tap(XK_F5);
    other.Key(XK_Alt_L, false);
    other.Key(XK_Shift_L, false);
    ASSERT_TRUE(WaitFor([&] { return !ids.empty(); }));
    // Id 8 and not 9: the refused registration must not take over the key from the one that holds
    // it.
    EXPECT_EQ(ids.front(), 8);
}

TEST_F(X11InputTest, TheObserverSeesKeysOfOtherProgramsAndKnowsOurOwn) {
    std::vector<KeyEvent> events;
    ASSERT_TRUE(m_input->StartKeyboardObserver([&](const KeyEvent& e) { events.push_back(e); }));
    OtherClient other;
    other.Key(XK_Shift_L, true);
    other.Tap(XK_a);
    other.Key(XK_Shift_L, false);
    // Four events are due, in this order: Shift down, A down, A up, Shift up. The indices below
    // rely on it.
    ASSERT_TRUE(WaitFor([&] { return events.size() >= 4; }));
    EXPECT_EQ(events[0].virtualKey, vk::kLShift);
    EXPECT_EQ(events[1].virtualKey, 'A');
    EXPECT_TRUE(events[1].down);
    // The modifier state travels with the event, so a handler can tell Shift+A from A without
    // tracking Shift itself.
    EXPECT_TRUE(events[1].held & kHeldShift);
    EXPECT_FALSE(events[2].down);
    for (const auto& e : events)
        EXPECT_FALSE(e.injected);

    // The four earlier events were waited for, so the indices start afresh: 0 and 1 are our F2
    // press and release, 2 and 3 the other program's F3.
    events.clear();
    m_input->SendKeyEvent(vk::kF2, true);
    m_input->SendKeyEvent(vk::kF2, false);
    other.Tap(XK_F3);
    ASSERT_TRUE(WaitFor([&] { return events.size() >= 4; }));
    EXPECT_EQ(events[0].virtualKey, vk::kF2);
    EXPECT_TRUE(events[0].injected);
    EXPECT_TRUE(events[1].injected);
    EXPECT_EQ(events[2].virtualKey, vk::kF3);
    // The other client's keys are synthetic as well, so "injected" has to mean sent by this
    // backend and not merely made through XTEST.
    EXPECT_FALSE(events[2].injected);

    m_input->StopKeyboardObserver();
    events.clear();
    other.Tap(XK_b);
    RunEventsFor(200ms);
    EXPECT_TRUE(events.empty());
}

TEST_F(X11InputTest, MouseObservationAndGrab) {
    std::vector<MouseEvent> observed, grabbed;
    ASSERT_TRUE(m_input->StartMouseObserver([&](const MouseEvent& e) { observed.push_back(e); }));
    OtherClient other;
    other.MoveTo(100, 120);
    // Searches the whole list, because other pointer events may be recorded before or after the
    // expected one.
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(observed.begin(), observed.end(),
                           [](const MouseEvent& e) { return e.kind == MouseEvent::Move && e.x == 100 && e.y == 120; });
    }));
    EXPECT_EQ(m_input->CursorPosition().x, 100);
    EXPECT_EQ(m_input->CursorPosition().y, 120);

    // The observer keeps running during the grab, and the last count in this test depends on that.
    ASSERT_TRUE(m_input->GrabMouse([&](const MouseEvent& e) { grabbed.push_back(e); }));
    other.Button(3, true);
    other.Button(3, false);
    ASSERT_TRUE(WaitFor([&] { return grabbed.size() >= 2; }));
    EXPECT_EQ(grabbed[0].kind, MouseEvent::ButtonDown);
    EXPECT_EQ(grabbed[0].button, kButtonRight);
    EXPECT_EQ(grabbed[1].kind, MouseEvent::ButtonUp);
    m_input->UngrabMouse();
    grabbed.clear();
    other.Button(1, true);
    other.Button(1, false);
    // Two releases: the right button's, observed during the grab, and the left button's, made
    // after it. Once the second is seen, the left click has passed through, so an empty "grabbed"
    // really means it wasn't grabbed.
    ASSERT_TRUE(WaitFor([&] {
        return std::count_if(observed.begin(), observed.end(),
                             [](const MouseEvent& e) { return e.kind == MouseEvent::ButtonUp; }) >= 2;
    }));
    EXPECT_TRUE(grabbed.empty());
}

TEST_F(X11InputTest, MovingThePointerIsSeenAsAnOrdinaryMove) {
    std::vector<MouseEvent> observed;
    ASSERT_TRUE(m_input->StartMouseObserver([&](const MouseEvent& e) { observed.push_back(e); }));
    // Here the backend moves the pointer itself, and its own observer still has to report the
    // move.
    ASSERT_TRUE(m_input->MoveCursor({321, 234}));
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(observed.begin(), observed.end(),
                           [](const MouseEvent& e) { return e.kind == MouseEvent::Move && e.x == 321 && e.y == 234; });
    }));
    EXPECT_EQ(m_input->CursorPosition().x, 321);
    EXPECT_EQ(m_input->CursorPosition().y, 234);
}

TEST_F(X11InputTest, ForegroundWindowTitleClassAndActivation) {
    QLineEdit& edit = FocusedEdit();
    const WindowId id = edit.winId();
    EXPECT_TRUE(WaitFor([&] { return m_input->ForegroundWindow() == id; }));
    EXPECT_EQ(m_input->WindowTitle(id), QString::fromUtf8("Saisie de l’élève"));
    EXPECT_FALSE(m_input->WindowClass(id).isEmpty());

    QLineEdit second;
    second.setWindowTitle("Deuxième");
    second.show();
    ASSERT_TRUE(WaitFor([&] { return second.windowHandle()->isExposed(); }));
    // Activation goes to the second window and back, so neither check can pass just because the
    // window was already in front.
    EXPECT_TRUE(m_input->ActivateWindow(second.winId()));
    EXPECT_TRUE(WaitFor([&] { return m_input->ForegroundWindow() == second.winId(); }));
    EXPECT_TRUE(m_input->ActivateWindow(id));
    EXPECT_TRUE(WaitFor([&] { return m_input->ForegroundWindow() == id; }));
    // No window has this id. X reports such an id as a BadWindow error, which has to come out as
    // false and as an empty title.
    EXPECT_FALSE(m_input->ActivateWindow(0x7FFFFFF0));
    EXPECT_TRUE(m_input->WindowTitle(0x7FFFFFF0).isEmpty());
}

TEST_F(X11InputTest, CapsLockAndKeysHeldDown) {
    OtherClient other;
    // Read without waiting: it needs every earlier test to have left Caps Lock off.
    EXPECT_FALSE(m_input->CapsLockOn());
    other.Tap(XK_Caps_Lock);
    EXPECT_TRUE(WaitFor([&] { return m_input->CapsLockOn(); }));
    other.Tap(XK_Caps_Lock);
    EXPECT_TRUE(WaitFor([&] { return !m_input->CapsLockOn(); }));

    other.Key(XK_Shift_R, true);
    // kShift stands for either Shift key, while the two checks below tell the sides apart. Waiting
    // here first means the press has arrived before they read the state.
    EXPECT_TRUE(WaitFor([&] { return m_input->IsKeyDown(vk::kShift); }));
    EXPECT_TRUE(m_input->IsKeyDown(vk::kRShift));
    EXPECT_FALSE(m_input->IsKeyDown(vk::kLShift));
    other.Key(XK_Shift_R, false);
    EXPECT_TRUE(WaitFor([&] { return !m_input->IsKeyDown(vk::kShift); }));
}

TEST_F(X11InputTest, CapitalsAreRightWithCapsLockOn) {
    QLineEdit& edit = FocusedEdit();
    OtherClient other;
    other.Tap(XK_Caps_Lock);
    // The backend has to see the lock before it types, since it chooses Shift for each letter from
    // that state.
    ASSERT_TRUE(WaitFor([&] { return m_input->CapsLockOn(); }));
    // With Caps Lock on, a letter key gives its capital without Shift and its small letter with
    // it. Ignoring the lock would type "aB".
    ASSERT_TRUE(m_input->TypeText("Ab"));
    EXPECT_TRUE(WaitFor([&] { return edit.text() == "Ab"; })) << edit.text().toStdString();
    other.Tap(XK_Caps_Lock);
}

TEST_F(X11InputTest, KeyScanGivesTheKeyAndShiftStateOfACharacter) {
    // The low byte is the virtual key and the bits above it the modifiers, 0x100 being Shift. On
    // the US layout "!" is Shift+1, and é has no key, hence -1.
    EXPECT_EQ(m_input->KeyScan(U'a'), 'A');
    EXPECT_EQ(m_input->KeyScan(U'!'), 0x100 | '1');
    EXPECT_EQ(m_input->KeyScan(U'é'), -1);
    ASSERT_TRUE(SetLayout("fr"));
    // On this layout the digits need Shift, and the bare keys of the digit row give signs such as
    // ç and é. 0x600 is Ctrl plus Alt, which is AltGr. ê is -1 because it takes two keys, a dead
    // one and E.
    const struct {
        char32_t character;
        int scan;
    } cases[] = {
        {U'ç', '9'},         {U'é', '2'},         {U'a', 'A'},        {U'A', 0x100 | 'A'},
        {U'1', 0x100 | '1'}, {U'€', 0x600 | 'E'}, {U'ê', -1},         {U'²', vk::kOem7},
        {U'!', vk::kOem8},   {U'ù', vk::kOem3},   {U' ', vk::kSpace},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_input->KeyScan(c.character), c.scan) << static_cast<int>(c.character);
}

TEST_F(X11InputTest, TheObserverGivesTheCharacterOfEachKeyOnTheLayout) {
    ASSERT_TRUE(SetLayout("fr"));
    std::vector<KeyEvent> events;
    ASSERT_TRUE(m_input->StartKeyboardObserver([&](const KeyEvent& e) {
        if (e.down) events.push_back(e);
    }));
    // Opened after the layout change, so its keysym lookups use the French keys: XK_eacute finds
    // the 2 key.
    OtherClient other;
    other.Tap(XK_eacute);
    other.Tap(XK_dead_circumflex);
    other.Key(XK_Shift_L, true);
    other.Tap(XK_eacute);
    other.Key(XK_Shift_L, false);
    // Only presses are kept: é is 0, the dead circumflex 1, Shift 2, and the é key pressed with
    // Shift 3.
    ASSERT_TRUE(WaitFor([&] { return events.size() >= 4; }));
    EXPECT_EQ(events[0].virtualKey, '2');
    EXPECT_EQ(events[0].character, U'é');
    EXPECT_EQ(events[1].virtualKey, vk::kOem6);
    EXPECT_EQ(events[1].produced, static_cast<uint32_t>(XK_dead_circumflex));
    // A dead key has no character of its own yet, so it is zero and only "produced" tells which
    // accent is pending.
    EXPECT_EQ(events[1].character, 0u);
    EXPECT_EQ(events[3].virtualKey, '2');
    EXPECT_EQ(events[3].character, U'2');
}

TEST_F(X11InputTest, WindowsAreListedFoundByPointAndTitleMovedAndClosed) {
    QLineEdit first;
    first.setWindowTitle("Premier");
    // The first window spans x 50 to 349 and the second x 500 to 799, both y 60 to 139. So (100,
    // 100) and (600, 100) each hit one window, and (1200, 1000) lies outside both.
    first.setGeometry(50, 60, 300, 80);
    first.show();
    QLineEdit second;
    second.setWindowTitle(QString::fromUtf8("Deuxième"));
    second.setGeometry(500, 60, 300, 80);
    second.show();
    ASSERT_TRUE(WaitFor([&] { return first.windowHandle()->isExposed() && second.windowHandle()->isExposed(); }));
    const auto windows = m_input->TopLevelWindows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), first.winId()), windows.end());
    EXPECT_NE(std::find(windows.begin(), windows.end(), second.winId()), windows.end());
    // An empty class matches any window. When both are given, class and title both have to match,
    // as the two lines below show.
    EXPECT_EQ(m_input->FindWindow({}, QString::fromUtf8("Deuxième")), second.winId());
    EXPECT_EQ(m_input->FindWindow(m_input->WindowClass(first.winId()), "Premier"), first.winId());
    EXPECT_EQ(m_input->FindWindow("no such class", "Premier"), 0u);
    EXPECT_TRUE(WaitFor([&] { return m_input->WindowAt({600, 100}) == second.winId(); }));
    EXPECT_EQ(m_input->WindowAt({100, 100}), first.winId());
    EXPECT_EQ(m_input->WindowAt({1200, 1000}), 0u);

    ASSERT_TRUE(m_input->MoveWindow(first.winId(), 80, 300, 320, 90));
    // Qt's geometry() leaves out the window frame, so the numbers given to MoveWindow are those of
    // the client area.
    EXPECT_TRUE(WaitFor([&] { return first.geometry() == QRect(80, 300, 320, 90); }))
        << first.geometry().x() << "," << first.geometry().y();
    EXPECT_TRUE(WaitFor([&] { return m_input->WindowGeometry(first.winId()) == QRect(80, 300, 320, 90); }));

    ASSERT_TRUE(m_input->CloseWindow(second.winId()));
    EXPECT_TRUE(WaitFor([&] { return !second.isVisible(); }));
    EXPECT_FALSE(m_input->CloseWindow(0x7FFFFFF0));
    // Closing only hides the widget, which lives on until the test ends, so its id can still be
    // asked for. A window no longer shown has an empty geometry.
    EXPECT_TRUE(WaitFor([&] { return m_input->WindowGeometry(second.winId()).isEmpty(); }));
    EXPECT_TRUE(m_input->WindowGeometry(0x7FFFFFF0).isEmpty());
}
