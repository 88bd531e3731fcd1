// Morello2's screen road under Xvfb: a window shows a French paragraph, Ocr-Tellaro reads a rectangle of the
// screen, and the text stays on the clipboard after the program has ended.
#include "support/bounded_wait.h"
#include "support/ocr_fixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace lumiscan_test;

namespace {

// Runs the recogniser program as a child process against a real window and clipboard, and compares
// its exit code, its output and the clipboard with what each case expects. The suite shows one
// label for all its tests, and a fresh sentinel goes on the clipboard before each of them. A test
// then hands the label's rectangle or an image file to runOcr, and a clipboard that no longer
// equals the sentinel shows that the child wrote to it. This process owns the window and the
// sentinel, so it has to keep handling events while the child runs.
const QString kOcrTellaro = QStringLiteral(TELLARO_BIN_DIR "/RLIB/OCRTEL/Ocr-Tellaro");
const QString kSentinel = QStringLiteral("1111");

// The status holds the child's own exit code if it ended normally, -2 if it crashed, and stays -1
// with empty texts if it had to be killed after the wait ran out.
struct OcrRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program while this process keeps serving its window and the clipboard.
OcrRun runOcr(const QStringList& arguments) {
    // Each list entry reaches the child as one argument, spaces included, so "60 80 779 300" is a
    // single value for -s.
    QProcess process;
    process.start(kOcrTellaro, arguments);
    OcrRun run;
    if (!tellaro_test::WaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000)) {
        process.kill();
        // Reaps the killed child before the QProcess goes out of scope.
        process.waitForFinished();
        return run;
    }
    // exitCode() means nothing after a crash, so a crash is mapped to -2, which no test expects.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString clipboardText() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

class ScreenRoad : public testing::Test {
protected:
    static void SetUpTestSuite() {
        label = new QLabel;
        // Without a frame or a window manager, the label stays where move() puts it and its
        // rectangle holds only its own content.
        label->setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        label->setStyleSheet(QStringLiteral("background: white; color: black; padding: 12px;"));
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels keeps the glyphs the same whatever DPI the X server reports.
        font.setPixelSize(17);
        label->setFont(font);
        label->setWordWrap(true);
        label->setFixedWidth(720);
        label->setText(frenchParagraph());
        label->move(60, 80);
        label->show();
        // show() only asks for the window. Until it is exposed, a grab of its rectangle could miss
        // the text.
        ASSERT_TRUE(
            tellaro_test::WaitFor([] { return label->windowHandle() && label->windowHandle()->isExposed(); }, 10000));
        // Handles events still queued, pending paints among them, before the first test grabs the
        // screen.
        QCoreApplication::processEvents();
    }
    static void TearDownTestSuite() {
        delete label;
        label = nullptr;
    }
    void SetUp() override {
        // Morello2 puts its sentinel on the clipboard before it starts the program.
        QGuiApplication::clipboard()->setText(kSentinel);
        // The tests detect a write by the sentinel's disappearance, so it must really be there
        // before the child starts.
        ASSERT_TRUE(tellaro_test::WaitFor([] { return clipboardText() == kSentinel; }));
    }
    static QString rectangleText(bool reversed = false) {
        // QRect's right() and bottom() are the last pixels inside: a left edge at 60 and a width
        // of 720 give 60 + 720 - 1 = 779.
        const QRect r(label->mapToGlobal(QPoint(0, 0)), label->size());
        if (reversed) return QStringLiteral("%1 %2 %3 %4").arg(r.right()).arg(r.bottom()).arg(r.left()).arg(r.top());
        return QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    }
    // Shared by the whole suite, and static so that the captureless wait lambda can reach it too.
    static QLabel* label;
};
QLabel* ScreenRoad::label = nullptr;

TEST_F(ScreenRoad, MorelloRectangleLeavesTheTextOnTheClipboard) {
    const OcrRun run =
        runOcr({QStringLiteral("-s"), rectangleText(), QStringLiteral("--clipboard"), QStringLiteral("--deskew"),
                QStringLiteral("-b"), QStringLiteral("-l"), QStringLiteral("French")});
    ASSERT_EQ(run.status, 0) << qPrintable(run.err);
    EXPECT_GE(characterAccuracy(frenchParagraph(), run.out), 0.98) << qPrintable(run.out);
    EXPECT_TRUE(run.out.endsWith(QLatin1Char('\n')));
    EXPECT_GE(run.out.count(QLatin1Char('\n')), 3) << "-b keeps the line breaks";

    // The program has ended; another process (this one) still finds its text on the clipboard.
    EXPECT_TRUE(tellaro_test::WaitFor([] { return clipboardText() != kSentinel; }));
    // An exact match, final newline included: the clipboard gets the same text as standard output.
    EXPECT_EQ(clipboardText(), run.out);
}

TEST_F(ScreenRoad, MorelloImageLineLeavesTheTextOnTheClipboard) {
    QTemporaryDir folder;
    // The space in the file name checks that a path with blanks survives as one -i value.
    const QString page = savePng(renderParagraph(frenchParagraph(), 12, 300, PageColours::Grey), folder.path(),
                                 QStringLiteral("photo page.png"));
    const OcrRun run = runOcr({QStringLiteral("-i"), page, QStringLiteral("-b"), QStringLiteral("-l"),
                               QStringLiteral("French"), QStringLiteral("--clipboard")});
    ASSERT_EQ(run.status, 0) << qPrintable(run.err);
    EXPECT_GE(characterAccuracy(frenchParagraph(), run.out), 0.98) << qPrintable(run.out);
    EXPECT_TRUE(tellaro_test::WaitFor([] { return clipboardText() != kSentinel; }));
    EXPECT_EQ(clipboardText(), run.out);
}

TEST_F(ScreenRoad, TwoImagesFillTheClipboardOnceWithBoth) {
    QTemporaryDir folder;
    const QString one = savePng(renderParagraph(QStringLiteral("Bonjour Lucie"), 12, 96, PageColours::Colour, 2.0),
                                folder.path(), QStringLiteral("one.png"));
    const QString two = savePng(renderParagraph(QStringLiteral("Au revoir Paul"), 12, 96, PageColours::Mono, 2.0),
                                folder.path(), QStringLiteral("two.png"));
    const OcrRun run = runOcr({QStringLiteral("-i"), one, QStringLiteral("-i"), two, QStringLiteral("-l"),
                               QStringLiteral("French"), QStringLiteral("--clipboard")});
    ASSERT_EQ(run.status, 0) << qPrintable(run.err);
    // The texts follow the order of the -i options, each ending in its own newline.
    EXPECT_EQ(run.out, QStringLiteral("Bonjour Lucie\nAu revoir Paul\n"));
    EXPECT_TRUE(tellaro_test::WaitFor([] { return clipboardText() != kSentinel; }));
    // Had each image replaced the clipboard in turn, only "Au revoir Paul" would remain here.
    EXPECT_EQ(clipboardText(), run.out);
}

TEST_F(ScreenRoad, ReversedCornersReadTheSameRectangle) {
    const OcrRun run =
        runOcr({QStringLiteral("-s"), rectangleText(true), QStringLiteral("-l"), QStringLiteral("French"),
                QStringLiteral("--output-format"), QStringLiteral("${file}${linebreak}${capture}")});
    ASSERT_EQ(run.status, 0) << qPrintable(run.err);
    // The header repeats the corners in the order given, right and bottom first, even though the
    // same area is read.
    EXPECT_TRUE(run.out.startsWith(QLatin1Char('(') + rectangleText(true) + QStringLiteral(")\n")));
    EXPECT_GE(
        characterAccuracy(QLatin1Char('(') + rectangleText(true) + QStringLiteral(") ") + frenchParagraph(), run.out),
        0.98)
        << qPrintable(run.out);
}

// The area starts at x = 900, right of the label, which is 720 wide from x = 60. A failed
// recognition still exits with 0 and shows up only in the "<Error>" text and the message on
// standard error.
TEST_F(ScreenRoad, FailedCaptureGivesErrorOnTheClipboard) {
    // A blank area of the screen: nothing to recognise.
    const OcrRun run =
        runOcr({QStringLiteral("-s"), QStringLiteral("900 700 1000 760"), QStringLiteral("--clipboard"),
                QStringLiteral("--deskew"), QStringLiteral("-b"), QStringLiteral("-l"), QStringLiteral("French")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QStringLiteral("<Error>\n"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Error, OCR failure.\n"))) << qPrintable(run.err);
    EXPECT_TRUE(tellaro_test::WaitFor([] { return clipboardText() != kSentinel; }));
    EXPECT_EQ(clipboardText(), QStringLiteral("<Error>\n"));
}

TEST_F(ScreenRoad, RectanglesOffEveryScreenAreRefused) {
    // Far beyond the screen, and over the whole integer range above it: nothing is grabbed.
    for (const char* rectangle : {"100000 100000 100100 100100", "-2147483648 -2147483648 2147483647 -5"}) {
        const OcrRun run = runOcr({QStringLiteral("-s"), QString::fromLatin1(rectangle), QStringLiteral("--clipboard"),
                                   QStringLiteral("-b"), QStringLiteral("-l"), QStringLiteral("French")});
        EXPECT_EQ(run.status, 0) << rectangle;
        EXPECT_EQ(run.out, QStringLiteral("<Error>\n")) << rectangle;
        EXPECT_TRUE(run.err.contains(QStringLiteral("Error, screenshot failure.\n"))) << qPrintable(run.err);
    }
}

// A rectangle far larger than the screens reads what lies on them, instead of failing on a picture of its whole
// size.
TEST_F(ScreenRoad, ARectangleFarBeyondTheScreensReadsItsPartOnThem) {
    const QRect r(label->mapToGlobal(QPoint(0, 0)), label->size());
    // Uncut, this would be 60001 by 60001 pixels, about 3.6 billion.
    const QString rectangle =
        QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.left() + 60000).arg(r.top() + 60000);
    const OcrRun run = runOcr({QStringLiteral("-s"), rectangle, QStringLiteral("-l"), QStringLiteral("French")});
    ASSERT_EQ(run.status, 0) << qPrintable(run.err);
    EXPECT_FALSE(run.err.contains(QStringLiteral("screenshot failure"))) << qPrintable(run.err);
    EXPECT_GE(characterAccuracy(frenchParagraph(), run.out), 0.95) << qPrintable(run.out);
}

TEST_F(ScreenRoad, FailureBeforeAnyCaptureLeavesTheSentinel) {
    // Split up, the corners arrive as four arguments, so -s receives just the first number and the
    // message quotes that one alone.
    const QStringList parts = rectangleText().split(QLatin1Char(' '));
    const OcrRun loose =
        runOcr(QStringList{QStringLiteral("-s")} + parts +
               QStringList{QStringLiteral("--clipboard"), QStringLiteral("-l"), QStringLiteral("French")});
    EXPECT_EQ(loose.status, 1);
    EXPECT_TRUE(loose.err.contains(QStringLiteral("Error, need to specify 4 values for rectangle:\n\"") +
                                   parts.first() + QStringLiteral("\"\n")));
    const OcrRun language = runOcr({QStringLiteral("-s"), rectangleText(), QStringLiteral("--clipboard"),
                                    QStringLiteral("-l"), QStringLiteral("Klingon")});
    EXPECT_EQ(language.status, 1);
    // One check covers both runs: neither the malformed rectangle nor the unknown language may
    // touch the clipboard, not even with "<Error>".
    EXPECT_EQ(clipboardText(), kSentinel);
}

} // namespace

int main(int argc, char** argv) {
    // GoogleTest takes its own flags out of argv first, so QApplication doesn't see them. The
    // application object must exist before the suite creates its label and outlive the label's
    // deletion, which happens inside RUN_ALL_TESTS.
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
