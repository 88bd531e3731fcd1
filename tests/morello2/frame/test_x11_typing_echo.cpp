// The echo of keys typed in any application, on a real X display with the French AZERTY layout: another client
// types into a window that is not the editor, the program speaks each key by its name and the window still gets
// every key.
#include "frame_fixture.h"

#include "morello2/app/morello2_view.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/speech/typing_echo.h"
#include "platform/input/input_service.h"
#include "platform/system/cp1252.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QWindow>

// X11 after Qt and GoogleTest: its macros clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace frametest;
using shelltest::WaitFor;

namespace {

bool SetLayout(const char* layout) {
    return QProcess::execute("setxkbmap", {"-display", qgetenv("DISPLAY"), layout}) == 0;
}

// Another program on the same display: its own connection, its own keys.
class OtherClient {
public:
    OtherClient() : m_display(XOpenDisplay(nullptr)) {}
    ~OtherClient() {
        if (m_display) XCloseDisplay(m_display);
    }
    bool Open() const { return m_display != nullptr; }
    // Presses the key that carries keysym, with the modifier keys held around it.
    void Tap(KeySym keysym, std::initializer_list<KeySym> held = {}) {
        for (KeySym modifier : held)
            Key(modifier, true);
        Key(keysym, true);
        Key(keysym, false);
        for (KeySym modifier : held)
            Key(modifier, false);
    }

private:
    void Key(KeySym keysym, bool down) {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keysym), down, CurrentTime);
        XSync(m_display, False);
    }
    Display* m_display;
};

} // namespace

class X11TypingEchoTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(SetLayout("fr"));
        platform::input::InstallDefaultInput();
        ASSERT_TRUE(Start());
        ASSERT_NE(SynthesisSettingsWindow, nullptr);
        SynthesisSettingsWindow->SetCheck(synthid::kEchoInOtherPrograms, true);
    }
    void TearDown() override {
        m_edit.reset();
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
        SetLayout("us");
        ResetTypingEchoState();
    }
    // The window of "another application": a line edit with the keyboard focus.
    QLineEdit& OtherWindow() {
        m_edit = std::make_unique<QLineEdit>();
        m_edit->setWindowTitle(QStringLiteral("Autre application"));
        m_edit->resize(400, 40);
        m_edit->show();
        EXPECT_TRUE(WaitFor([&] { return m_edit->isVisible() && m_edit->windowHandle()->isExposed(); }));
        platform::input::Input().ActivateWindow(m_edit->winId());
        m_edit->activateWindow();
        m_edit->setFocus();
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == m_edit.get(); }));
        return *m_edit;
    }
    std::vector<std::string> Spoken() const { return SpokenTexts(*engine); }

    std::unique_ptr<QLineEdit> m_edit;
};

TEST_F(X11TypingEchoTest, KeysTypedInAnotherWindowAreSpokenByTheirAzertyNames) {
    QLineEdit& edit = OtherWindow();
    OtherClient other;
    ASSERT_TRUE(other.Open());
    other.Tap(XK_eacute);                       // the "2" key
    other.Tap(XK_equal);                        // the key right of ")"
    other.Tap(XK_equal, {XK_Shift_L});          // with Shift
    other.Tap(XK_equal, {XK_ISO_Level3_Shift}); // with AltGr
    other.Tap(XK_comma);
    const std::vector<std::string> expected = {platform::Utf8ToCp1252("e accent aigu"), "=", "+",
                                               platform::Utf8ToCp1252("accolade fermée"), "virgule"};
    EXPECT_TRUE(WaitFor([&] { return Spoken().size() >= expected.size(); }));
    EXPECT_EQ(Spoken(), expected);
    // The watch takes no key away: the window got them all.
    EXPECT_TRUE(WaitFor([&] { return edit.text() == QString::fromUtf8("é=+},"); })) << edit.text().toStdString();

    // Without "Dans tous les éditeurs" the keys are not spoken.
    SynthesisSettingsWindow->SetCheck(synthid::kEchoInOtherPrograms, false);
    other.Tap(XK_a);
    EXPECT_TRUE(WaitFor([&] { return edit.text().endsWith('a'); }));
    shelltest::RunEventsFor(200);
    EXPECT_EQ(Spoken().size(), expected.size());
}

TEST_F(X11TypingEchoTest, KeysTypedInTheEditorAreTypedAndSpokenOnce) {
    SynthesisSettingsWindow->SetCheck(synthid::kEchoInOtherPrograms, false);
    SynthesisSettingsWindow->SetCheck(synthid::kEchoInEditor, true);
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->SetText("");
    ASSERT_TRUE(WaitFor([&] { return Frame()->isVisible() && Frame()->windowHandle()->isExposed(); }));
    platform::input::Input().ActivateWindow(Frame()->winId());
    Frame()->activateWindow();
    view->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == view; }));
    OtherClient other;
    ASSERT_TRUE(other.Open());
    other.Tap(XK_eacute);
    other.Tap(XK_equal, {XK_ISO_Level3_Shift});
    other.Tap(XK_a);
    EXPECT_TRUE(WaitFor([&] { return view->GetText() == platform::Utf8ToCp1252("é}a"); })) << view->GetText();
    const std::vector<std::string> expected = {platform::Utf8ToCp1252("e accent aigu"),
                                               platform::Utf8ToCp1252("accolade fermée"), "a"};
    EXPECT_TRUE(WaitFor([&] { return Spoken().size() >= expected.size(); }));
    // The desktop's watch sees keys in the order they were typed, later than the editor on a loaded machine: once
    // it has seen an Esc typed after them, it is done with the three keys above.
    g_escapePressed = 0;
    other.Tap(XK_Escape);
    ASSERT_TRUE(WaitFor([] { return g_escapePressed == 1; }));
    // With both boxes, the desktop's watch speaks instead of the editor: still once each.
    SynthesisSettingsWindow->SetCheck(synthid::kEchoInOtherPrograms, true);
    other.Tap(XK_comma);
    EXPECT_TRUE(WaitFor([&] { return view->GetText().size() == 4; }));
    shelltest::RunEventsFor(300);
    std::vector<std::string> all = expected;
    all.push_back("virgule");
    EXPECT_EQ(Spoken(), all);
}
