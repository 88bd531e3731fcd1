// The dictation bar's target on a real X display, over a small editor started as a program of its own: dragged
// with the real pointer it picks that window and never the bar, and dropped it pastes the editor's text there or
// makes the window the dictation's fixed target; the user's clipboard comes back whole. With DICTATION_SHOTS set
// to a folder, pictures of the bar in each stage of a dictation are written there.
#include "frame_fixture.h"

#include "morello2/dictation/dictation_bar.h"
#include "morello2/speech/reading_bar.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/input_service.h"
#include "platform/system/clipboard.h"

#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QScreen>

#include <algorithm>

using namespace frametest;

class DictationBarX11Test : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnX11());
        bar = RecognitionBar;
        ASSERT_NE(bar, nullptr);
        bar->ShowNoActivate();
        ASSERT_TRUE(shelltest::WaitFor([this] { return !input().WindowGeometry(bar->winId()).isEmpty(); }));
    }
    void TearDown() override {
        if (m_other.state() != QProcess::NotRunning) {
            m_other.kill();
            m_other.waitForFinished(5000);
        }
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    static platform::input::InputService& input() { return platform::input::Input(); }
    // Starts the other program with this text, reporting its text into a file at each change.
    void StartOther(const QString& text, QStringList options = {}) {
        const QString file = QString::fromStdString(PathIn("other.txt"));
        shelltest::WriteFile(file.toStdString(), text.toUtf8().toStdString());
        m_other.start(TELLARO_OTHER_EDITOR, QStringList{"--title", kOtherTitle, "--text-file", file, "--report",
                                                        QString::fromStdString(report)} +
                                                options);
        ASSERT_TRUE(m_other.waitForStarted(10000));
        ASSERT_TRUE(shelltest::WaitFor([&] {
            otherWindow = input().FindWindow({}, kOtherTitle);
            return otherWindow != 0 && !input().WindowGeometry(otherWindow).isEmpty();
        }));
    }
    // Moves the real pointer, the way the user drags the target, until the bar has seen the move.
    void MovePointer(const QPoint& point) {
        input().MoveCursor({point.x(), point.y()});
        shelltest::WaitFor([&] {
            const platform::input::ScreenPoint now = input().CursorPosition();
            return now.x == point.x() && now.y == point.y();
        });
        shelltest::RunEventsFor(100);
    }
    // Clicks the target button with the real pointer, as the user starts the drag.
    void ClickTargetButton() {
        QWidget* button = bar->Control(dictbarid::kTarget);
        MovePointer(button->mapToGlobal(button->rect().center()));
        input().SendMouseButton(platform::input::kButtonLeft, true);
        input().SendMouseButton(platform::input::kButtonLeft, false);
        ASSERT_TRUE(shelltest::WaitFor([this] { return bar->m_pickingTarget == 1; }));
        shelltest::RunEventsFor(100);
    }
    // Lets the mouse button go where the pointer is.
    void Release() {
        input().SendMouseButton(platform::input::kButtonLeft, true);
        input().SendMouseButton(platform::input::kButtonLeft, false);
        ASSERT_TRUE(shelltest::WaitFor([this] { return bar->m_pickingTarget == 0; }));
    }
    std::string OtherText() const { return shelltest::ReadFile(report); }

    CCOMMA* bar = nullptr;
    QProcess m_other;
    platform::input::WindowId otherWindow = 0;
    const std::string report = PathIn("other-now.txt");
};

TEST_F(DictationBarX11Test, TheRealPointerPicksTheOtherWindowNotTheBarAndTheDropPastesTheSelection) {
    StartOther(QString());
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->SetText("Le chat dort. Le chien court.");
    view->SetSel(0, 13);
    PutUserClipboard();
    const platform::ClipboardSnapshot before = platform::SaveClipboard();
    ASSERT_FALSE(before.empty());

    ClickTargetButton();
    const QRect other = input().WindowGeometry(otherWindow);
    MovePointer(other.center());
    ASSERT_TRUE(shelltest::WaitFor([&] { return bar->m_pickedWindow == otherWindow; }));
    ASSERT_NE(bar->HoverFrame(), nullptr);
    EXPECT_TRUE(bar->HoverFrame()->isVisible());
    EXPECT_EQ(bar->HoverFrame()->Framed(), other);
    // Over the bar itself and over one of its buttons, the window picked stays.
    for (int id : {dictbarid::kStartDictation, dictbarid::kSettings}) {
        MovePointer(bar->Control(id)->mapToGlobal(bar->Control(id)->rect().center()));
        EXPECT_EQ(bar->m_pickedWindow, otherWindow) << id;
        EXPECT_EQ(bar->m_hoverWindow, otherWindow) << id;
    }
    MovePointer(other.center() + QPoint(20, 10));
    Release();
    ASSERT_TRUE(shelltest::WaitFor([this] { return OtherText() == "Le chat dort."; })) << OtherText();
    EXPECT_EQ(g_framedWindow, otherWindow);
    EXPECT_TRUE(bar->IsControlShown(dictbarid::kTarget));
    EXPECT_FALSE(bar->HoverFrame()->isVisible());
    // The editor keeps its selection and the user's clipboard is back, every format.
    EXPECT_EQ(view->GetSel().min, 0);
    EXPECT_EQ(view->GetSel().max, 13);
    EXPECT_TRUE(SameClipboard(platform::SaveClipboard(), before));
}

TEST_F(DictationBarX11Test, WithNothingSelectedTheWholeTextGoesAndTheCaretStays) {
    StartOther(QString());
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->SetText("Bonjour, je m'appelle L\xE9"
                  "a.");
    view->SetSel(3, 3);
    PutUserClipboard();
    const platform::ClipboardSnapshot before = platform::SaveClipboard();
    ClickTargetButton();
    MovePointer(input().WindowGeometry(otherWindow).center());
    ASSERT_TRUE(shelltest::WaitFor([&] { return bar->m_pickedWindow == otherWindow; }));
    Release();
    ASSERT_TRUE(shelltest::WaitFor([this] { return OtherText() == "Bonjour, je m'appelle Léa."; })) << OtherText();
    EXPECT_EQ(view->GetSel().min, 3);
    EXPECT_EQ(view->GetSel().max, 3);
    EXPECT_TRUE(SameClipboard(platform::SaveClipboard(), before));
}

TEST_F(DictationBarX11Test, WithTheTargetOptionTheDroppedWindowBecomesTheFixedTargetAndGetsNoText) {
    StartOther(QStringLiteral("abc"));
    ASSERT_NE(RecognitionSettingsWindow, nullptr);
    RecognitionSettingsWindow->SetCheck(recoid::kUseTarget, true);
    View()->SetText("ne pas coller");
    ClickTargetButton();
    MovePointer(input().WindowGeometry(otherWindow).center());
    ASSERT_TRUE(shelltest::WaitFor([&] { return bar->m_pickedWindow == otherWindow; }));
    Release();
    EXPECT_TRUE(shelltest::WaitFor([this] { return input().ForegroundWindow() == otherWindow; }));
    EXPECT_EQ(bar->m_pickedWindow, otherWindow);
    EXPECT_EQ(PickedDictationWindow(), otherWindow);
    EXPECT_EQ(g_framedWindow, otherWindow);
    shelltest::RunEventsFor(300);
    EXPECT_EQ(OtherText(), "");
}

TEST_F(DictationBarX11Test, AClickOnTheBarLeavesTheKeysToTheUsersWindowAndNotesIt) {
    StartOther(QString());
    ASSERT_TRUE(shelltest::WaitFor([this] {
        input().ActivateWindow(otherWindow);
        return input().ForegroundWindow() == otherWindow;
    }));
    // A click on the bar's body and one on its level bar: neither takes the keyboard.
    for (const QPoint& spot :
         {bar->mapToGlobal(QPoint(2, 2)), bar->Control(dictbarid::kLevel)->mapToGlobal(QPoint(3, 3))}) {
        MovePointer(spot);
        input().SendMouseButton(platform::input::kButtonLeft, true);
        input().SendMouseButton(platform::input::kButtonLeft, false);
        shelltest::RunEventsFor(300);
        EXPECT_EQ(input().ForegroundWindow(), otherWindow);
        EXPECT_EQ(g_userWindow, otherWindow);
    }
    input().TypeText(QStringLiteral("oui"));
    EXPECT_TRUE(shelltest::WaitFor([this] { return OtherText() == "oui"; })) << OtherText();
}

// Pictures of the bar in each stage, for the eye (written only when DICTATION_SHOTS names a folder). Not part of the
// test run: run it with --gtest_also_run_disabled_tests --gtest_filter=*PicturesOfTheBar*.
TEST_F(DictationBarX11Test, DISABLED_PicturesOfTheBarInEachStage) {
    const QString folder = qEnvironmentVariable("DICTATION_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "DICTATION_SHOTS not set";
    QDir().mkpath(folder);
    struct Stage {
        const char* name;
        DictationPicture dictation;
        DictationPicture commands;
        int level;
        bool green;
    };
    const Stage stages[] = {
        {"idle", DictationPicture::Idle, DictationPicture::CommandIdle, 0, false},
        {"ready", DictationPicture::Ready, DictationPicture::CommandIdle, 0, false},
        {"listening", DictationPicture::Listening, DictationPicture::CommandIdle, 10, false},
        {"level-green", DictationPicture::Listening, DictationPicture::CommandIdle, 66, true},
        {"commands-1", DictationPicture::Idle, DictationPicture::CommandListening1, 10, false},
        {"commands-2", DictationPicture::Idle, DictationPicture::CommandListening2, 10, false},
    };
    ReadingBar->ShowNoActivate();
    for (const Stage& stage : stages) {
        // The voice-command button shows in the command stages only, as when voice commands are on.
        bar->ShowControl(dictbarid::kStartCommands, stage.commands != DictationPicture::CommandIdle);
        SetDictationPicture(stage.dictation);
        SetVoiceCommandPicture(stage.commands);
        SetLevelBars(stage.level, stage.green);
        bar->adjustSize();
        shelltest::RunEventsFor(300);
        const QRect place = bar->frameGeometry().adjusted(-6, -6, 6, 6);
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, place.x(), place.y(), place.width(), place.height());
        EXPECT_TRUE(shot.save(folder + "/dictation-bar-" + stage.name + ".png")) << stage.name;
    }
    const QRect reading = ReadingBar->frameGeometry().adjusted(-6, -6, 6, 6);
    QGuiApplication::primaryScreen()
        ->grabWindow(0, reading.x(), reading.y(), reading.width(), reading.height())
        .save(folder + "/reading-bar-listening-level.png");
}
