// The capture flows on a real X11 display: hot keys, the box with a drag and a click, the pointer captures,
// the popup with a translation from a loopback server, and screenshots of what the user sees.
#include "gui_test_support.h"
#include "lumiscan/gui/hotkey.h"
#include "lumiscan/gui/main_window.h"
#include "lumiscan/settings/settings.h"
#include "platform/input/input_service.h"
#include "ui_popup_dialog.h"
#include "ui_settings_dialog.h"

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Virtual-key code of the left Windows key, the modifier held by pressHotkey().
constexpr int kVkLWin = 0x5B;

// A window of the desktop showing known text: two lines at the top and a speech bubble below.
class Page : public QWidget {
public:
    // Without a frame, pos() is also the corner of the painted area, so subtracting it turns the
    // screen rectangles below into widget coordinates.
    Page() : QWidget(nullptr, Qt::FramelessWindowHint) {
        setGeometry(100, 100, 1000, 520);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // These places are in screen coordinates, as the pointer and the capture boxes need them. With
    // the page at (100, 100), the first line is painted at (40, 30) in the widget.
    static QRect line1() { return {140, 130, 700, 50}; }
    // Starts 100 pixels below the first line, which leaves 50 blank rows between the two
    // rectangles. A capture that takes in both lines is therefore easy to tell from one that takes
    // a single line.
    static QRect line2() { return {140, 230, 700, 50}; }
    static QPoint bubbleCentre() { return {400, 470}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 16));
        painter.drawText(line1().translated(-pos()), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("The quick brown fox"));
        painter.drawText(line2().translated(-pos()), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("jumps over the lazy dog"));
        painter.setPen(QPen(Qt::black, 3));
        const QPoint c = bubbleCentre() - pos();
        // The numbers are radii: on the screen the bubble spans x 170 to 630 and y 380 to 560,
        // clear of both text lines and inside the page.
        painter.drawEllipse(c, 230, 90);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 16));
        // The words stand from 60 to 20 pixels above the centre, so the centre and the lower half
        // stay blank for the bubble test's pointer.
        painter.drawText(QRect(c.x() - 150, c.y() - 60, 300, 40), Qt::AlignCenter, QStringLiteral("Hello there"));
    }
};

// Runs captures from end to end: synthetic keys and pointer moves go through the X11 input
// service, the window reads the page from the screen, and the tests look at the clipboard and the
// log. Each test builds its own MainWindow after SetUp() has stored the settings; those that need
// other settings store them before that.
class CaptureFlowTest : public ::testing::Test {
protected:
    // One input service serves the whole suite. If the display gives none, the assertion stops
    // here and nothing is installed.
    static void SetUpTestSuite() {
        auto input = platform::input::CreateX11Input();
        ASSERT_NE(input, nullptr);
        platform::input::InstallInput(std::move(input));
    }
    static void TearDownTestSuite() { platform::input::InstallInput(nullptr); }

    void SetUp() override {
        ResetSettings();
        Settings::setMiscShowWelcome(false);
        Settings::setOcrLanguage(QStringLiteral("English"));
        // The popup is off by default here, so results are read from the clipboard and the log;
        // the popup test turns it on again.
        Settings::setOutputPopup(false);
        m_log = m_dir.filePath(QStringLiteral("captures.log"));
        Settings::setOutputLogFileEnable(true);
        Settings::setOutputLogFile(m_log);
        Settings::setOutputLogFormat(QStringLiteral("${timestamp}${tab}${capture}${linebreak}"));
        m_page.show();
        // The page must be drawn on the screen before anything grabs it.
        ASSERT_TRUE(WaitFor([&] {
            // Looks at a small patch five pixels inside the page's corner, where nothing but the
            // white background is painted. A failed grab gives a null image and counts as not yet
            // drawn.
            const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, 105, 105, 4, 4).toImage();
            return m_page.isVisible() && !shown.isNull() && shown.pixelColor(1, 1) == QColor(Qt::white);
        }));
        // "1111" is the marker for "nothing captured yet": tests wait until the clipboard holds
        // something else, and the Escape test expects it to be still there.
        QGuiApplication::clipboard()->setText(QStringLiteral("1111"));
        QCoreApplication::processEvents();
    }
    void TearDown() override { m_page.hide(); }

    // Presses the modifier first and releases it last, as a hand would. A Windows key left down
    // would change the meaning of later keys and clicks. For letters the virtual-key code equals
    // the capital's character code, so callers pass 'Q' or 'R'.
    static void pressHotkey(int key) {
        auto& input = platform::input::Input();
        input.SendKeyEvent(kVkLWin, true);
        input.SendKeyEvent(key, true);
        input.SendKeyEvent(key, false);
        input.SendKeyEvent(kVkLWin, false);
    }
    // The X server moves the pointer on its own time, so this waits until the new position is
    // reported. The result is not checked; a move that did not arrive shows up in the caller's
    // next assertion.
    static void moveCursor(const QPoint& point) {
        QCursor::setPos(point);
        WaitFor([&] { return QCursor::pos() == point; }, 1000);
    }
    // Clicks wherever the pointer stands, so moveCursor() has to come first.
    static void click() {
        platform::input::Input().SendMouseButton(platform::input::kButtonLeft, true);
        platform::input::Input().SendMouseButton(platform::input::kButtonLeft, false);
    }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
    // Gives the raw bytes, so that the byte-order mark and the CR LF can be checked. A log that
    // cannot be opened reads as empty.
    QByteArray logBytes() const {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString logText() const { return QString::fromUtf8(logBytes()); }
    static void screenshot(const QString& name) {
        const QString folder = QStringLiteral(TELLARO_BIN_DIR "/../screenshots");
        QDir().mkpath(folder);
        // Window 0 stands for the whole screen, so the page is in the picture together with the
        // boxes over it.
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name);
    }
    // Drags a box over the rectangle with the hot key, the pointer and a click.
    void boxCapture(MainWindow& window, const QRect& area, bool shoot = false) {
        // The box is anchored where the pointer stands when the hot key goes down, so the move to
        // the first corner comes before the key. A failed ASSERT below leaves only this helper;
        // the calling test goes on to its own checks.
        moveCursor(area.topLeft());
        pressHotkey('Q');
        ASSERT_TRUE(WaitFor([&] { return window.captureBoxWidget().isVisible(); }));
        moveCursor(area.center());
        moveCursor(area.bottomRight());
        // The box ends one pixel short of the pointer on both axes. For the first line widened by
        // 12 and 8 the area's last pixel is (851, 187), and the box must reach (850, 186) before
        // the click may confirm it.
        ASSERT_TRUE(WaitFor(
            [&] { return window.captureBoxWidget().geometry().bottomRight() == area.bottomRight() - QPoint(1, 1); }));
        if (shoot) {
            // The live preview reads the box once the pointer rests.
            EXPECT_TRUE(
                WaitFor([&] { return window.previewWidget().text() == QStringLiteral("The quick brown fox"); }, 30000))
                << window.previewWidget().text().toStdString();
            // Handles pending paint events first, so that the picture shows the preview's new
            // text.
            QCoreApplication::processEvents();
            screenshot(QStringLiteral("lumiscan-capture-box.png"));
        }
        click();
    }

    // googletest builds a new fixture for each test, so every log starts in an empty folder that
    // is deleted with the fixture.
    QTemporaryDir m_dir;
    QString m_log;
    Page m_page;
};

} // namespace

// Covers the whole path once: hot key, drag, live preview, click, recognition, clipboard and log.
// The second half repeats the capture without a box, which works only because the window remembers
// the last area.
TEST_F(CaptureFlowTest, TheBoxHotKeyADragAndAClickPutTheTextOnTheClipboardAndInTheLog) {
    MainWindow window(false);
    // A hot key already held by another program would be refused, and the test would then fail
    // only at a long wait. This names the cause at once.
    ASSERT_TRUE(KeyboardHook::instance()->refusedIds().isEmpty());
    // The margin of 12 and 8 pixels keeps the edges of the letters off the edge of the box.
    const QRect area(Page::line1().adjusted(-12, -8, 12, 8));
    boxCapture(window, area, true);
    // Waits for any change and compares afterwards, so a misread text is reported as a mismatch
    // and not as a timeout.
    ASSERT_TRUE(WaitFor([&] { return clipboardText() != QStringLiteral("1111"); }, 30000));
    EXPECT_EQ(clipboardText(), QStringLiteral("The quick brown fox"));
    EXPECT_FALSE(window.captureBoxWidget().isVisible());
    EXPECT_FALSE(window.previewWidget().isVisible());
    // The log entry: the capture's time, a tab, the text and CR LF, after one byte-order mark.
    static const QRegularExpression entry(QStringLiteral("^\\d{8}_\\d{9}\tThe quick brown fox\r\n$"));
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the mark are cut off before matching. The time is eight digits for the
    // date, then nine for hours, minutes, seconds and milliseconds, as in 20240305_140709042.
    EXPECT_TRUE(entry.match(QString::fromUtf8(log.mid(3))).hasMatch()) << log.toStdString();

    // The re-capture hot key reads the same area again.
    QGuiApplication::clipboard()->setText(QStringLiteral("1111"));
    // The marker was put back just before, since the second capture gives the same text and could
    // not be told from the first.
    pressHotkey('R');
    ASSERT_TRUE(WaitFor([&] { return clipboardText() == QStringLiteral("The quick brown fox"); }, 30000));
    // One entry for each of the two captures; the preview readings on the way must not be logged.
    EXPECT_EQ(logText().count(QStringLiteral("The quick brown fox")), 2);
}

// The second press of the same hot key takes the place of the click. It must confirm the open box
// without starting another one, and the capture must be delivered a single time.
TEST_F(CaptureFlowTest, TheCaptureHotKeyPressedAgainConfirmsTheBoxOnce) {
    MainWindow window(false);
    const QRect area(Page::line2().adjusted(-12, -8, 12, 8));
    moveCursor(area.topLeft());
    pressHotkey('Q');
    ASSERT_TRUE(WaitFor([&] { return window.captureBoxWidget().isVisible(); }));
    moveCursor(area.bottomRight());
    ASSERT_TRUE(WaitFor(
        [&] { return window.captureBoxWidget().geometry().bottomRight() == area.bottomRight() - QPoint(1, 1); }));
    pressHotkey('Q');
    ASSERT_TRUE(WaitFor([&] { return clipboardText() != QStringLiteral("1111"); }, 30000));
    EXPECT_EQ(clipboardText(), QStringLiteral("jumps over the lazy dog"));
    EXPECT_FALSE(window.previewWidget().isVisible());
    // A capture confirmed twice would still be recognising when the first text arrives. Waiting
    // for the end and handling the pending events lets a second entry reach the log before it is
    // counted.
    WaitFor([&] { return !window.isRecognising(); }, 5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(logText().count(QStringLiteral("jumps over the lazy dog")), 1);
}

// Escape is a hot key of the window only while the box is open. Were it kept afterwards, other
// programs would not get the key back.
TEST_F(CaptureFlowTest, EscapeCancelsTheBoxAndGivesTheKeysBack) {
    MainWindow window(false);
    moveCursor({150, 140});
    pressHotkey('Q');
    ASSERT_TRUE(WaitFor([&] { return window.captureBoxWidget().isVisible(); }));
    // Id 100 is present while the box is visible and has to be gone once it is hidden.
    EXPECT_TRUE(KeyboardHook::instance()->hotkeys().contains(100));
    platform::input::Input().SendKeyEvent(0x1B, true);
    platform::input::Input().SendKeyEvent(0x1B, false);
    ASSERT_TRUE(WaitFor([&] { return !window.captureBoxWidget().isVisible(); }));
    EXPECT_FALSE(KeyboardHook::instance()->hotkeys().contains(100));
    // Lets a capture that was started by mistake show itself before the clipboard is compared with
    // the marker.
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboardText(), QStringLiteral("1111"));
}

TEST_F(CaptureFlowTest, TheTextLineCaptureFindsTheLineUnderThePointerAndFramesIt) {
    MainWindow window(false);
    // The pointer goes to (260, 255), inside the second line and at half its height. No box is
    // drawn; the line has to be found from this point alone.
    moveCursor(Page::line2().topLeft() + QPoint(120, 25));
    pressHotkey('E');
    ASSERT_TRUE(WaitFor([&] { return clipboardText() != QStringLiteral("1111"); }, 30000));
    EXPECT_EQ(clipboardText(), QStringLiteral("jumps over the lazy dog"));
    // The found line is framed; the frame lies around the second line only.
    const QRect frame = window.foundBoxWidget().geometry();
    // The first line's rectangle starts 100 pixels higher, so a frame around both lines would be
    // taller than 60 and its centre would lie above this rectangle.
    EXPECT_TRUE(Page::line2().contains(frame.center())) << frame.x() << "," << frame.y();
    EXPECT_LT(frame.height(), 60);
}

TEST_F(CaptureFlowTest, TheForwardCaptureWithFirstWordOnlyGivesTheWordAtThePointer) {
    // Stored before the window is built, like the settings in SetUp().
    Settings::setForwardTextLineCaptureFirstWord(true);
    MainWindow window(false);
    // Two pixels right of the line's start, at (142, 255), so the first word to the right of the
    // pointer is "jumps".
    moveCursor(Page::line2().topLeft() + QPoint(2, 25));
    pressHotkey('W');
    ASSERT_TRUE(WaitFor([&] { return clipboardText() != QStringLiteral("1111"); }, 30000));
    EXPECT_EQ(clipboardText(), QStringLiteral("jumps"));
}

TEST_F(CaptureFlowTest, TheBubbleCaptureReadsTheTextInsideTheBubbleAroundThePointer) {
    MainWindow window(false);
    // At (400, 510) the pointer is 60 pixels below the text's rectangle and still above the
    // bubble's lower end at y 560. The text can thus be found only by way of the outline around
    // the pointer.
    moveCursor(Page::bubbleCentre() + QPoint(0, 40)); // an empty part of the bubble
    pressHotkey('S');
    ASSERT_TRUE(WaitFor([&] { return clipboardText() != QStringLiteral("1111"); }, 30000));
    EXPECT_EQ(clipboardText(), QStringLiteral("Hello there"));
}

// The server's answer is made from the question, so the expected translation also proves that the
// recognised text was sent. The clipboard gets both texts joined by the separator, while the popup
// keeps them in two fields.
TEST_F(CaptureFlowTest, ThePopupShowsTheTextWithItsTranslationAndTheClipboardHoldsBoth) {
    TranslationServer server;
    server.useAsEndpoint();
    server.answer = [](const QUrlQuery& query) {
        // For "The quick brown fox" this gives [[["THE QUICK BROWN FOX","x",null]],null,"en"],
        // with the translation as the first string of the innermost list.
        return QByteArray(R"([[[")") + query.queryItemValue("q").toUpper().toUtf8() + R"(","x",null]],null,"en"])";
    };
    Settings::setOutputPopup(true);
    Settings::setTranslateAddToClipboard(true);
    Settings::setTranslateAddToPopup(true);
    Settings::setTranslateSeparator(QStringLiteral("Tab"));
    MainWindow window(false);
    boxCapture(window, Page::line1().adjusted(-12, -8, 12, 8));
    ASSERT_TRUE(WaitFor([&] { return clipboardText() != QStringLiteral("1111"); }, 30000));
    EXPECT_EQ(clipboardText(), QStringLiteral("The quick brown fox\tTHE QUICK BROWN FOX"));
    PopupDialog& popup = window.popupDialog();
    ASSERT_TRUE(WaitFor([&] { return popup.isVisible(); }));
    EXPECT_EQ(popup.ocrText(), QStringLiteral("The quick brown fox"));
    EXPECT_EQ(popup.translationText(), QStringLiteral("THE QUICK BROWN FOX"));
    // No target language is set in this test, so German is the stored default for English.
    EXPECT_EQ(server.requests.first().queryItemValue("tl"), QStringLiteral("de"));
    popup.move(150, 600);
    QCoreApplication::processEvents();
    screenshot(QStringLiteral("lumiscan-popup.png"));

    // The user corrects the text; OK copies the edited text with the translation.
    popup.form()->plainTextEditOcrText->setPlainText(QStringLiteral("The quick brown fox!"));
    popup.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    // The translation has no exclamation mark: OK takes it from the popup as it stands and does
    // not ask the server again for the edited text. The check follows without a wait because
    // click() runs the handler directly.
    EXPECT_EQ(clipboardText(), QStringLiteral("The quick brown fox!\tTHE QUICK BROWN FOX"));
    EXPECT_FALSE(popup.isVisible());
}

// Each user has a runtime folder (and settings) of their own: two "users" here are two such environments.
TEST(LumiscanProgram, ASecondStartOfTheSameUserEndsAtOnceWhileAnotherUsersStarts) {
    QTemporaryDir firstHome, firstRuntime, otherHome, otherRuntime;
    const auto userEnvironment = [](const QTemporaryDir& home, const QTemporaryDir& runtime) {
        // Starts from the test's own environment, so the program still finds the display; only the
        // folders and the thread limit are replaced.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // Keeps each started program to one OpenMP thread, since several of them run side by side.
        environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
        return environment;
    };
    const QString program = QStringLiteral(TELLARO_BIN_DIR "/Lumiscan");
    // The window mode writes its version into its settings file once it runs.
    const auto runs = [](const QTemporaryDir& home, QProcess& process) {
        const QString ini = home.filePath(QStringLiteral("Lumiscan/Lumiscan.ini"));
        // The wait also ends when the process does, so a failed start is not waited on for the
        // full time. The state is then read once more, because a settings file alone does not
        // prove that the program still runs.
        return WaitFor([&] { return QFile(ini).size() > 0 || process.state() == QProcess::NotRunning; }, 30000) &&
               process.state() == QProcess::Running;
    };
    QProcess first;
    first.setProcessEnvironment(userEnvironment(firstHome, firstRuntime));
    first.start(program, QStringList());
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(runs(firstHome, first));

    QProcess second;
    second.setProcessEnvironment(userEnvironment(firstHome, firstRuntime));
    second.start(program, QStringList());
    // The second start has to end by itself while the first holds the lock; waitForFinished()
    // gives false if it is still running after ten seconds.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    QProcess otherUser;
    otherUser.setProcessEnvironment(userEnvironment(otherHome, otherRuntime));
    otherUser.start(program, QStringList());
    ASSERT_TRUE(otherUser.waitForStarted());
    EXPECT_TRUE(runs(otherHome, otherUser)) << "another user's Lumiscan starts while the first one runs";
    EXPECT_EQ(first.state(), QProcess::Running);

    // A command line never touches the lock: it runs even now and reports its own status.
    QProcess cli;
    cli.setProcessEnvironment(userEnvironment(firstHome, firstRuntime));
    cli.start(program, {QStringLiteral("--no-such-option")});
    ASSERT_TRUE(cli.waitForFinished(10000));
    // Status 1 is the command line's own answer to an unknown option. A start turned away by the
    // lock would have ended with 0, as the second one did above.
    EXPECT_EQ(cli.exitCode(), 1);
    for (QProcess* process : {&first, &otherUser}) {
        // Asks politely first and kills only after five seconds. The last wait lets a killed
        // process end before its QProcess and its folders are destroyed.
        process->terminate();
        if (!process->waitForFinished(5000)) process->kill();
        process->waitForFinished(2000);
    }
}
