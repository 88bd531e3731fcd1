// Dictation on a real X display with the real browser: a scripted recognition page of the tests speaks the page
// protocol through the clipboard, and what it "recognised" is typed into Morello2's editor, then into the text
// window of another program; no pixel of the page's window shows on the screen, the user's screen never changes
// to another desktop, and the browser is gone at the end. Built twice: with and without a window manager.
#include "frame_fixture.h"

#include "morello2/app/helpers.h"
#include "morello2/dictation/dictation_bar.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/dictation/dictation_session.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/input_service.h"
#include "platform/system/process.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <filesystem>

using namespace frametest;
using shelltest::RunEventsFor;
using shelltest::WaitFor;

class DictationX11Test : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (RecognitionBrowserProgram().empty()) GTEST_SKIP() << "chromium is not installed";
        // The program folder holds the scripted page where the shipped pages lie, and the shipped relay.
        std::error_code ec;
        std::filesystem::create_directories(PathIn("reconnaissance"), ec);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TELLARO_SCRIPTED_PAGE),
                                QString::fromStdString(PathIn("reconnaissance/cl9a4X.html"))));
        std::filesystem::copy(TELLARO_RELAY_FOLDER, PathIn("reconnaissance/relais"),
                              std::filesystem::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        platform::input::InstallInput(platform::input::CreateX11Input());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([] { return g_configurationSaveEnabled == 1; }));
        RunEventsFor(300);
        platform::SetProcesses(nullptr); // the real browser
    }
    void TearDown() override {
        if (m_window.state() != QProcess::NotRunning) {
            m_window.kill();
            m_window.waitForFinished(5000);
        }
        EndRecognitionBrowser();
        ResetDictationSession();
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    QString EditorText() const {
        CMorello2View* view = View();
        return view ? view->toPlainText() : QString();
    }

    QTemporaryDir m_dir;
    QProcess m_window;
};

TEST_F(DictationX11Test, TheScriptedPageDictatesIntoTheEditorThenIntoAnotherProgram) {
    platform::input::InputService& input = platform::input::Input();
    const QString sentence = QString::fromUtf8("Bonjour, je m'appelle Léa.");
    ASSERT_NE(RecognitionBar, nullptr);
    ASSERT_TRUE(input.ActivateWindow(platform::input::WindowId(Frame()->internalWinId())));
    ASSERT_TRUE(WaitFor([&] { return input.ForegroundWindow() == Frame()->internalWinId(); }));

    // The dictation button: the browser starts on the page, which is found, placed off-screen and listened to.
    RecognitionBar->OnStartDictation();
    ASSERT_TRUE(WaitFor([] { return DictationCycleRunning(); }, 30000)) << "the page never came";
    const int64_t browser = RecognitionBrowserProcess();
    ASSERT_GT(browser, 0);
    const platform::input::WindowId page = g_recognitionPageWindow;
    ASSERT_NE(page, 0u);
    EXPECT_EQ(input.WindowProcessId(page), browser);
    // The editor's window stays shown all along: the screen never went to the desktop of the page.
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    const platform::input::WindowId frame = platform::input::WindowId(Frame()->internalWinId());
    bool frameHidden = false;
    const auto pageOutOfSight = [&] {
        frameHidden = frameHidden || input.WindowGeometry(frame).isEmpty();
        return !input.WindowGeometry(page).intersects(screen);
    };
    // Bounds are generous: on a loaded machine the browser can take long to load and run its page; a wait ends
    // as soon as the text is there.
    ASSERT_TRUE(WaitFor([&] { return pageOutOfSight() && EditorText().contains(sentence); }, 60000))
        << EditorText().toStdString() << "\n"
        << ReadText(QString::fromStdString(g_debugLogPath)).toStdString();
    RunEventsFor(300);
    EXPECT_TRUE(pageOutOfSight()) << "the page stays out of sight";
    EXPECT_FALSE(frameHidden);

    // The same button stops the dictation; the page stays open.
    RecognitionBar->OnStartDictation();
    EXPECT_FALSE(DictationCycleRunning());
    EXPECT_EQ(FindRecognitionPageWindow(), page);

    // Another program's text window in front: the next cycle types into it.
    const QString textFile = m_dir.path() + QStringLiteral("/text.txt");
    m_window.start(QStringLiteral(TELLARO_TEXT_WINDOW), {textFile});
    ASSERT_TRUE(m_window.waitForStarted(10000));
    platform::input::WindowId other = 0;
    ASSERT_TRUE(
        WaitFor([&] { return (other = input.FindWindow({}, QString::fromUtf8("Cahier de l'élève"))) != 0; }, 10000));
    ASSERT_TRUE(input.ActivateWindow(other));
    ASSERT_TRUE(WaitFor([&] { return ReadText(textFile + ".focus") == "1"; }));
    g_userWindow = other;
    RecognitionBar->OnStartDictation();
    ASSERT_TRUE(WaitFor([] { return DictationCycleRunning(); }, 30000));
    // The window rewrites its file at each change: the text is read once per check, never twice in a row, so a
    // read never catches the file between its emptying and its writing.
    QString written;
    ASSERT_TRUE(
        WaitFor([&] { return pageOutOfSight() && (written = ReadText(textFile)).trimmed() == sentence; }, 60000))
        << written.toStdString() << "\n"
        << EditorText().toStdString() << "\n"
        << ReadText(QString::fromStdString(g_debugLogPath)).toStdString();
    EXPECT_EQ(EditorText().count(sentence), 1) << "nothing more went into the editor";
    EXPECT_FALSE(frameHidden);

    // Closing the page ends its browser.
    CloseRecognitionBrowser();
    EXPECT_FALSE(DictationCycleRunning());
    EXPECT_TRUE(WaitFor([&] { return platform::HasProcessEnded(pid_t(browser)); }));
    EXPECT_EQ(FindRecognitionBrowserWindow(), 0u);
}
