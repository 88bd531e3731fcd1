// The on-screen keyboard on a real X display: clicked with the mouse, it types "Élève" and "œuf" into the text
// window of another program, which keeps the focus all along, and one switch chooses a row, then a key.
#include "frame_fixture.h"

#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/input/input_service.h"
#include "platform/system/cp1252.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

using namespace frametest;
using shelltest::RunEventsFor;
using shelltest::WaitFor;

class X11KeyboardTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetDictionaryTables();
        ResetPredictionContext();
        ResetPredictionList();
        ResetKeyboardGlobals();
        ASSERT_TRUE(WriteMainDictionaryFile(PathIn("dic.lib"), {{"le", 2}, {"bonjour", 16}}));
        platform::input::InstallInput(platform::input::CreateX11Input());
        ASSERT_TRUE(Start());
        // The frame's delayed start-up brings the frame to the front once; it has passed before the other
        // program takes the focus.
        ASSERT_TRUE(WaitFor([] { return g_configurationSaveEnabled == 1; }));
        RunEventsFor(300);
    }
    void TearDown() override {
        if (m_window.state() != QProcess::NotRunning) {
            m_window.kill();
            m_window.waitForFinished(5000);
        }
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
        ResetDictionaryTables();
        ResetPredictionContext();
        ResetPredictionList();
        ResetKeyboardGlobals();
    }
    // Starts the other program's text window and gives it the focus; its X window id.
    platform::input::WindowId StartTextWindow() {
        m_text = m_dir.path() + QStringLiteral("/text.txt");
        m_window.start(QStringLiteral(TELLARO_TEXT_WINDOW), {m_text});
        EXPECT_TRUE(m_window.waitForStarted(10000));
        platform::input::InputService& input = platform::input::Input();
        platform::input::WindowId id = 0;
        EXPECT_TRUE(
            WaitFor([&] { return (id = input.FindWindow({}, QString::fromUtf8("Cahier de l'élève"))) != 0; }, 10000));
        EXPECT_TRUE(input.ActivateWindow(id));
        EXPECT_TRUE(WaitFor([&] { return ReadText(m_text + ".focus") == "1"; }));
        return id;
    }
    // A click of the mouse on the middle of a widget, through the display server.
    static void ClickOn(QWidget* widget) {
        platform::input::InputService& input = platform::input::Input();
        const QPoint centre = widget->mapToGlobal(widget->rect().center());
        input.MoveCursor({centre.x(), centre.y()});
        input.SendMouseButton(platform::input::kButtonLeft, true);
        input.SendMouseButton(platform::input::kButtonLeft, false);
    }
    QString Typed() const { return ReadText(m_text); }
    bool StillFocused() const { return ReadText(m_text + ".focus") == "1"; }

    QTemporaryDir m_dir;
    QString m_text;
    QProcess m_window;
};

TEST_F(X11KeyboardTest, MouseClicksTypeIntoAnotherProgramThatKeepsTheFocus) {
    const platform::input::WindowId target = StartTextWindow();
    ASSERT_NE(target, 0u);
    g_useAbbreviations = 1;
    g_abbreviations = {{"el", platform::Utf8ToCp1252("Élève")}, {"oe", platform::Utf8ToCp1252("œuf")}};
    CClavier* keyboard = VirtualKeyboardWindow;
    keyboard->ShowKeyboard();
    ASSERT_TRUE(WaitFor([&] { return keyboard->windowHandle() && keyboard->windowHandle()->isExposed(); }));
    ASSERT_TRUE(WaitFor([&] { return keyboard->target == target; })) << "the window in front is the target";
    auto typeWord = [&](const char* letters, const QString& expected) {
        for (const char* p = letters; *p; ++p)
            ClickOn(keyboard->KeyOfId(500 + (*p - 'a')));
        ASSERT_TRUE(WaitFor([&] { return keyboard->keys[81]->LabelText() == expected; }))
            << keyboard->keys[81]->LabelText().toStdString();
        ClickOn(keyboard->keys[81]);
    };
    typeWord("el", QString::fromUtf8("Élève"));
    ASSERT_TRUE(WaitFor([&] { return Typed() == QString::fromUtf8("Élève "); })) << Typed().toStdString();
    typeWord("oe", QString::fromUtf8("œuf"));
    ASSERT_TRUE(WaitFor([&] { return Typed() == QString::fromUtf8("Élève œuf "); })) << Typed().toStdString();
    // A dead key and its vowel, clicked.
    ClickOn(keyboard->KeyOfId(keyid::kCircumflex));
    ClickOn(keyboard->KeyOfId(500));
    ASSERT_TRUE(WaitFor([&] { return Typed() == QString::fromUtf8("Élève œuf â"); })) << Typed().toStdString();
    // The other program kept the focus through every click.
    EXPECT_TRUE(StillFocused());
    EXPECT_EQ(platform::input::Input().ForegroundWindow(), target);
    EXPECT_FALSE(keyboard->isActiveWindow());
}

TEST_F(X11KeyboardTest, OneSwitchChoosesARowThenAKeyForTheOtherProgram) {
    const platform::input::WindowId target = StartTextWindow();
    CClavier* keyboard = VirtualKeyboardWindow;
    keyboard->ShowKeyboard();
    ASSERT_TRUE(WaitFor([&] { return keyboard->windowHandle() && keyboard->windowHandle()->isExposed(); }));
    ASSERT_TRUE(WaitFor([&] { return keyboard->target == target; }));
    KeyboardSettingsWindow->Click(keyboardsetid::kScanning);
    KeyboardSettingsWindow->Choose(keyboardsetid::kScanDelay, 1); // 0.5 s
    QWidget* sw = keyboard->findChild<QWidget*>(QString::number(CClavier::kSwitch));
    ASSERT_NE(sw, nullptr);
    ClickOn(sw);
    ASSERT_TRUE(WaitFor([] { return g_scanChosenRow == 3; })) << "the row of a z e r t y";
    ClickOn(sw);
    ASSERT_TRUE(WaitFor([] { return g_scanStage == 2; }));
    ASSERT_TRUE(WaitFor([] { return g_scanKeyPos == 3; })) << "Tab, a, then z";
    ClickOn(sw);
    ASSERT_TRUE(WaitFor([&] { return !Typed().isEmpty(); }))
        << "focus went to " << platform::input::Input().ForegroundWindow();
    EXPECT_EQ(Typed(), "z");
    EXPECT_TRUE(StillFocused());
}
