// Lumiscan_CLI and Ocr-Tellaro as a user or Morello2 runs them: options, errors, outputs and exit statuses.
#include "support/hostile_inputs.h"
#include "support/ocr_fixtures.h"

#include "lumiscan/core/cli_display.h"
#include "lumiscan/core/cli_runner.h"
#include "lumiscan/core/output_format.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <leptonica/allheaders.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include <sys/resource.h>

using namespace lumiscan_test;

namespace {

// What one run left behind. The status is the program's exit code, or -1 when it did not start or
// finish within a minute, or -2 when it crashed, so neither can be taken for the 0 and 1 the tests
// expect.
struct Result {
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end and collects both streams. The environment can be replaced, which is
// how tests take the display away or move the cache folder.
Result runProgram(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Standard input is closed at once, so a program that reads it meets the end of input instead
    // of waiting.
    process.closeWriteChannel();
    Result result;
    // False both on a timeout and when the program could not be started. The process is killed and
    // waited for, so that it is not still running when the QProcess object is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // The exit code means something only after a normal exit; a crash gets its own value.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    // Qt's own start-up notes (such as a missing XDG_RUNTIME_DIR) are not the program's messages.
    const QStringList lines = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'));
    // Splitting and joining at the same character keeps the rest as it was: "a\n" becomes "a" and
    // an empty last part, and then "a\n" again. Tests can therefore compare whole error texts,
    // final line break included.
    QStringList own;
    for (const QString& line : lines)
        if (!line.startsWith(QLatin1String("QStandardPaths:"))) own.append(line);
    result.err = own.join(QLatin1Char('\n'));
    return result;
}

const QString kCli = QStringLiteral(TELLARO_BIN_DIR "/Lumiscan_CLI");
const QString kOcrTellaro = QStringLiteral(TELLARO_BIN_DIR "/RLIB/OCRTEL/Ocr-Tellaro");
const QString kLumiscan = QStringLiteral(TELLARO_BIN_DIR "/Lumiscan");

Result cli(const QStringList& arguments) {
    return runProgram(kCli, arguments);
}

// Runs the real programs on three pictures drawn once for the whole suite, since drawing them for
// each test would only cost time. The tests read these pictures and work on copies when a run
// might damage one.
class Cli : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The in-process runs use the toolkit's display, as the programs do.
        CliRunner::setDisplay(&toolkitCliDisplay());
        // Held by pointer so that the folder can be created and removed at fixed moments, around
        // the first and the last test of the suite.
        folder = new QTemporaryDir;
        // The file name has a space in it, so the tests that use this page also show that such a
        // path passes as one argument.
        frenchPage = savePng(renderParagraph(frenchParagraph(), 12, 300, PageColours::Colour), folder->path(),
                             QStringLiteral("page fr.png"));
        shortLine = savePng(renderParagraph(QStringLiteral("Bonjour Lucie"), 12, 96, PageColours::Colour, 2.0),
                            folder->path(), QStringLiteral("bonjour.png"));
        secondLine = savePng(renderParagraph(QStringLiteral("Au revoir Paul"), 12, 96, PageColours::Grey, 2.0),
                             folder->path(), QStringLiteral("revoir.png"));
    }
    static void TearDownTestSuite() {
        // Deleting the object removes the folder with everything the tests have written into it.
        delete folder;
        folder = nullptr;
    }
    // All tests of the suite share this folder, so a name used twice is the same file. The names
    // "absent.png" and "none.txt" stand for missing files and must not be created by any test.
    static QString path(const QString& name) { return folder->filePath(name); }

    static QTemporaryDir* folder;
    static QString frenchPage;
    static QString shortLine;
    static QString secondLine;
};
QTemporaryDir* Cli::folder = nullptr;
QString Cli::frenchPage;
QString Cli::shortLine;
QString Cli::secondLine;

TEST_F(Cli, HelpVersionAndUnknownOptions) {
    // A call without arguments must behave like --help: the same text on standard output and
    // status 0, not an error.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("--help")}}) {
        const Result r = cli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.contains(QStringLiteral("Lumiscan may be used to OCR image files or part of the screen.")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("--screen-rect <\"x1 y1 x2 y2\">")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("Range: [0.71, 5.0]. Default is 3.5.")));
        // The console program does not offer --portable, so its help must not mention it; the run
        // further down checks that it is refused as unknown.
        EXPECT_FALSE(r.out.contains(QStringLiteral("--portable")));
    }
    const Result version = cli({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("Lumiscan 4.5.1\n"));

    const Result portable = cli({QStringLiteral("--portable")});
    EXPECT_EQ(portable.status, 1);
    EXPECT_TRUE(portable.err.contains(QStringLiteral("Unknown option 'portable'."))) << qPrintable(portable.err);
    EXPECT_EQ(cli({QStringLiteral("-l")}).status, 1); // a missing option value
}

TEST_F(Cli, ImageFilesNeedNoDisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value such as "offscreen" in the tester's environment would give
    // Qt a platform without any display and hide the need for one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const Result r = runProgram(kCli, {QStringLiteral("-i"), shortLine, QStringLiteral("-l"), QStringLiteral("French")},
                                environment);
    EXPECT_EQ(r.status, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("Bonjour Lucie\n"));
}

// Without any display, what needs one ends with a clear line and status 1 instead of the toolkit's abort; image
// files are still read, by the tray program's command line too.
TEST_F(Cli, WithoutADisplayWhatNeedsOneSaysSoAndImagesAreStillRead) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const QString french[] = {QStringLiteral("-l"), QStringLiteral("French")};
    // The second entry has only three numbers, yet the display is what is reported: it is looked
    // for before the rectangle is read. The third has a readable image, but the clipboard option
    // alone is enough to refuse the whole run.
    const std::pair<QString, QStringList> refused[] = {
        {kCli, {french[0], french[1], QStringLiteral("-s"), QStringLiteral("10 10 200 100")}},
        {kCli, {french[0], french[1], QStringLiteral("-s"), QStringLiteral("1 2 3")}},
        {kOcrTellaro,
         {QStringLiteral("-i"), shortLine, QStringLiteral("-b"), french[0], french[1], QStringLiteral("--clipboard")}},
        {kLumiscan, {}},
        {kLumiscan, {QStringLiteral("--portable")}},
        {kLumiscan, {french[0], french[1], QStringLiteral("-s"), QStringLiteral("10 10 200 100")}},
    };
    for (const auto& [program, arguments] : refused) {
        const Result r = runProgram(program, arguments, environment);
        EXPECT_EQ(r.status, 1) << qPrintable(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        EXPECT_TRUE(r.err.contains(QStringLiteral("Error, unable to open the display."))) << qPrintable(r.err);
        // Nothing may have been printed before the refusal, not even the text of the image in the
        // clipboard case.
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    }
    // The tray program, refused above without arguments, does the work of the console program when
    // it is given an image.
    const Result image = runProgram(kLumiscan, {QStringLiteral("-i"), shortLine, french[0], french[1]}, environment);
    EXPECT_EQ(image.status, 0) << qPrintable(image.err);
    EXPECT_EQ(image.out, QStringLiteral("Bonjour Lucie\n"));
    const Result help = runProgram(kLumiscan, {QStringLiteral("--version")}, environment);
    EXPECT_EQ(help.status, 0) << qPrintable(help.err);
    EXPECT_EQ(help.out, QStringLiteral("Lumiscan 4.5.1\n"));
}

TEST(CliDisplay, OnlyScreenRectanglesAndTheClipboardNeedADisplay) {
    // The option is recognised in its short form, with its value attached after "=", and at the
    // end of a bundle as in "-bs". An unknown option needs no display, so its error can be
    // reported on a machine without one.
    const std::pair<QStringList, bool> cases[] = {
        {{QStringLiteral("-i"), QStringLiteral("a.png")}, false},
        {{QStringLiteral("-f"), QStringLiteral("list.txt"), QStringLiteral("-b")}, false},
        {{QStringLiteral("-s"), QStringLiteral("1 2 3 4")}, true},
        {{QStringLiteral("--screen-rect=1 2 3 4")}, true},
        {{QStringLiteral("-bs"), QStringLiteral("1 2 3 4")}, true},
        {{QStringLiteral("-i"), QStringLiteral("a.png"), QStringLiteral("--clipboard")}, true},
        {{QStringLiteral("--no-such-option")}, false},
    };
    // The program's name goes in front, as in a real argument list.
    for (const auto& [arguments, needed] : cases)
        EXPECT_EQ(CliRunner::needsDisplay(QStringList{QStringLiteral("Lumiscan_CLI")} + arguments), needed)
            << qPrintable(arguments.join(QLatin1Char(' ')));
}

TEST_F(Cli, ShowLanguagesWinsOverEverything) {
    // The language is not installed and would end the run with status 1, and the image is
    // readable. Neither matters: with -w the list is printed, the status is 0 and no text is
    // recognised.
    const Result r =
        cli({QStringLiteral("-i"), shortLine, QStringLiteral("-w"), QStringLiteral("-l"), QStringLiteral("Klingon")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QStringLiteral("Installed OCR Languages:\nEnglish\nFrench\n"));
}

TEST_F(Cli, SourceAndRectangleErrors) {
    const Result none = cli({QStringLiteral("-l"), QStringLiteral("French")});
    EXPECT_EQ(none.status, 1);
    // The text is compared whole, so no other message may come with it.
    EXPECT_EQ(none.err, QStringLiteral("At least one of the following options must be specified:\n  -i, --image\n"
                                       "  -f, --images-file\n  -s, --screen-rect\n"));

    struct RectCase {
        QStringList args;
        QString error;
    };
    // The value is split at runs of spaces, so "400  200 600 x" has four parts and fails on the
    // "x", not on the count. The count is checked for the whole value, which the message quotes,
    // while a bad number is quoted alone.
    const RectCase cases[] = {
        // Four loose numbers: only the first is the option's value.
        {{QStringLiteral("-s"), QStringLiteral("400"), QStringLiteral("200"), QStringLiteral("600"),
          QStringLiteral("300"), QStringLiteral("--clipboard")},
         QStringLiteral("Error, need to specify 4 values for rectangle:\n\"400\"\n")},
        {{QStringLiteral("-s"), QStringLiteral("1 2 3 4 5")},
         QStringLiteral("Error, need to specify 4 values for rectangle:\n\"1 2 3 4 5\"\n")},
        {{QStringLiteral("-s"), QStringLiteral("400  200 600 x")},
         QStringLiteral("Error, rectangle value must be an integer:\n\"x\"\n")},
        {{QStringLiteral("-s"), QStringLiteral("4.5 200 600 300")},
         QStringLiteral("Error, rectangle value must be an integer:\n\"4.5\"\n")},
    };
    for (const RectCase& c : cases) {
        const Result r = cli(c.args);
        EXPECT_EQ(r.status, 1) << qPrintable(c.args.join(' '));
        // Only the end of the error text is compared, which leaves room for lines printed before
        // it.
        EXPECT_TRUE(r.err.endsWith(c.error)) << qPrintable(r.err);
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(Cli, LanguageNotFoundListsTheInstalledOnes) {
    // The name differs from the installed "French" only by its first letter: language names are
    // matched with their case.
    const Result r = cli({QStringLiteral("-i"), shortLine, QStringLiteral("-l"), QStringLiteral("french")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Error, specified OCR language not found.\n")));
    // The error goes to the error stream and the list to standard output, so the two are checked
    // apart.
    EXPECT_EQ(r.out, QStringLiteral("Installed OCR Languages:\nEnglish\nFrench\n"));
}

TEST_F(Cli, FrenchPageAsANewUserRunsIt) {
    const Result r = cli({QStringLiteral("-i"), frenchPage, QStringLiteral("-l"), QStringLiteral("French")});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.endsWith(QLatin1Char('\n')));
    // Together with the check above, one line break means that the paragraph came out as a single
    // line.
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), 1) << "line breaks are removed by default";
    // Recognition may miss a character or two on a full page, so the text is measured against the
    // source and not compared for equality.
    EXPECT_GE(characterAccuracy(frenchParagraph(), r.out), 0.98) << qPrintable(r.out);
}

TEST_F(Cli, HugeImageIsReadUnderAFixedMemoryBound) {
    // 20,000 x 20,000 pixels with one paragraph of screen text near the middle: enlarging it whole asked for
    // gigabytes and failed; the program reads it within the box of its text.
    const QImage text =
        renderParagraph(frenchParagraph(), 12, 96, PageColours::Mono).convertToFormat(QImage::Format_Grayscale8);
    // The method needs `this->` because the new variable already hides its name within its own
    // initialiser.
    const QString path = this->path(QStringLiteral("huge.png"));
    {
        // One bit for each pixel makes 20,000 x 20,000 / 8 = 50 MB. At the default scale of 3.5
        // the whole picture would be 70,000 x 70,000, or 4.9 GB at one byte for each pixel.
        Pix* huge = pixCreate(20000, 20000, 1);
        ASSERT_NE(huge, nullptr);
        // A new one-bit picture is all zeros, which is white, so only the dark pixels of the text
        // have to be set. The paragraph's top left corner lands at 9000, 11000.
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x)
                if (qGray(text.pixel(x, y)) < 128) pixSetPixel(huge, 9000 + x, 11000 + y, 1);
        pixWrite(QFile::encodeName(path).constData(), huge, IFF_PNG);
        pixDestroy(&huge);
    }
    const Result r = cli({QStringLiteral("-i"), path, QStringLiteral("-l"), QStringLiteral("French")});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    EXPECT_GE(characterAccuracy(frenchParagraph(), r.out), 0.97) << qPrintable(r.out);
    // The largest resident size of any program this test has run, the huge one included: the one-bit image
    // itself is 50 MB, the engine's own data about 30 MB. The address sanitizer's own memory (shadow and freed
    // blocks it holds back) would make the figure meaningless there.
#ifndef __SANITIZE_ADDRESS__
    rusage children{};
    // Linux gives this figure in kilobytes, as the largest among the children already waited for
    // and not their sum. The bound of 400 * 1024 is thus 400 MB, and a bigger child of an earlier
    // test in the same process would count as well.
    getrusage(RUSAGE_CHILDREN, &children);
    EXPECT_LT(children.ru_maxrss, 400 * 1024) << "kilobytes";
#endif
}

// A picture whose header promises more than the program would ever decode (20,000 x 20,000 colour pixels, 1.6 GB
// once decoded, from a few megabytes on disk) is refused from its header; a pipe given as the image is refused at
// once instead of waiting for a writer. The images after them are still read.
TEST_F(Cli, AHugeColourPictureAndAPipeAreRefusedBeforeAnythingIsDecoded) {
    const QString huge = path(QStringLiteral("huge colour.png"));
    // The path is turned into the file system's encoding first, as the helper takes a plain string
    // and not a QString.
    hostile::Spit(QFile::encodeName(huge).toStdString(), hostile::HugePng(20000, 20000));
    {
        // The picture is a real one: its header says what it holds.
        const std::string bytes = hostile::Slurp(QFile::encodeName(huge).toStdString());
        l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
        // Reads only the header and returns 0 on success. Without this check a broken file would
        // also be refused, and the test would pass for the wrong reason.
        ASSERT_EQ(pixReadHeaderMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size(), &format, &w, &h, &bps,
                                   &spp, &cmap),
                  0);
        EXPECT_EQ(w, 20000);
        EXPECT_EQ(spp, 3);
        // 8u << 20 is 8 MB: the file is small on disk, so its size alone does not tell how much it
        // holds once decoded.
        EXPECT_LT(bytes.size(), 8u << 20);
    }
    const QString pipe = path(QStringLiteral("tube.png"));
    // Nobody writes to this pipe, so a plain open for reading would block until the runner's
    // minute is over and the status would be -1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const Result r = cli({QStringLiteral("-i"), huge, QStringLiteral("-i"), pipe, QStringLiteral("-i"), shortLine,
                          QStringLiteral("-l"), QStringLiteral("French")});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    // Each refused picture leaves its mark in the place where its text would be, so the results
    // still line up with the images given.
    EXPECT_EQ(r.out, QStringLiteral("<Error>\n<Error>\nBonjour Lucie\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("Error, image too large:\n\"") + huge + "\"\n")) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Error, not a regular file:\n\"") + pipe + "\"\n")) << qPrintable(r.err);
#ifndef __SANITIZE_ADDRESS__
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    // 1024 * 1024 kilobytes is 1 GB, below the 1.6 GB the colour picture would take once decoded,
    // so decoding it whole would show here.
    EXPECT_LT(children.ru_maxrss, 1024 * 1024) << "kilobytes";
#endif
    // The shared folder lives until the suite ends, so the large picture is removed as soon as it
    // has served.
    QFile::remove(huge);
}

TEST_F(Cli, MorelloImageCommandLineKeepsLineBreaks) {
    const Result r =
        runProgram(kOcrTellaro, {QStringLiteral("-i"), frenchPage, QStringLiteral("-b"), QStringLiteral("-l"),
                                 QStringLiteral("French"), QStringLiteral("--clipboard")});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    // With -b the lines of the page are kept: at least three line breaks, where the same page
    // without the option gives exactly one.
    EXPECT_GE(r.out.count(QLatin1Char('\n')), 3);
    EXPECT_GE(characterAccuracy(frenchParagraph(), r.out), 0.98) << qPrintable(r.out);

    const Result missing =
        runProgram(kOcrTellaro, {QStringLiteral("-i"), path(QStringLiteral("absent.png")), QStringLiteral("-b"),
                                 QStringLiteral("-l"), QStringLiteral("French"), QStringLiteral("--clipboard")});
    // An image that is missing does not fail the run. The caller sees the mark on standard output
    // and the reason on the error stream, while the status stays 0.
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.out, QStringLiteral("<Error>\n"));
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Error, file does not exist:\n\"") +
                                     path(QStringLiteral("absent.png")) + QStringLiteral("\"\n")));
}

TEST_F(Cli, SeveralImagesWithFailuresInBetween) {
    QFile notImage(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notImage.open(QIODevice::WriteOnly));
    // The file exists and is a regular one, so it gets past those checks and fails only when it
    // has to be read as a picture.
    notImage.write("pas une image\n");
    notImage.close();
    const Result r =
        cli({QStringLiteral("-i"), shortLine, QStringLiteral("-i"), path(QStringLiteral("absent.png")),
             QStringLiteral("-i"), notImage.fileName(), QStringLiteral("-i"), secondLine, QStringLiteral("-l"),
             QStringLiteral("French"), QStringLiteral("-s"), QStringLiteral("0 0 10 10")});
    EXPECT_EQ(r.status, 0);
    // The results follow the order of the arguments, with a mark for each failure. The screen
    // rectangle at the end of the command line adds no line of its own.
    EXPECT_EQ(r.out, QStringLiteral("Bonjour Lucie\n<Error>\n<Error>\nAu revoir Paul\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("Error, pre-processing failure:\n\"") + notImage.fileName() + "\"\n"));
}

TEST_F(Cli, ImagesFileListsPaths) {
    QFile list(path(QStringLiteral("list.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The list has spaces around one path, an empty line and a line of spaces only. Paths must be
    // trimmed and blank lines skipped, or they would turn up as missing files.
    list.write(("  " + secondLine + "  \n\n" + shortLine + "\n   \n").toUtf8());
    list.close();
    const Result r = cli({QStringLiteral("-f"), list.fileName(), QStringLiteral("-l"), QStringLiteral("French"),
                          QStringLiteral("--output-format"), QStringLiteral("${file}${tab}${capture}${linebreak}")});
    EXPECT_EQ(r.status, 0);
    // The second picture is named first in the list, so the output shows that the list's order is
    // kept. The line breaks come from the format itself; none is added after it.
    EXPECT_EQ(r.out,
              secondLine + QStringLiteral("\tAu revoir Paul\n") + shortLine + QStringLiteral("\tBonjour Lucie\n"));

    const Result missing = cli({QStringLiteral("-f"), path(QStringLiteral("none.txt"))});
    // A missing list counts as no images at all: no mark is printed, since there is no image it
    // could stand for, and the status is still 0.
    EXPECT_EQ(missing.status, 0);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Error, file does not exist:")));
}

TEST_F(Cli, OutputFormatTokens) {
    const Result r = cli({QStringLiteral("-i"), shortLine, QStringLiteral("-l"), QStringLiteral("French"),
                          QStringLiteral("--output-format"), QStringLiteral("[${timestamp}] ${capture}|")});
    EXPECT_EQ(r.status, 0);
    // The time changes with each run, so only its shape is checked: eight digits, an underscore
    // and nine digits. The brackets and the bar show that text around the tokens is copied as it
    // is.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[\\d{8}_\\d{9}\\] Bonjour Lucie\\|$")).match(r.out).hasMatch())
        << qPrintable(r.out);
    // An empty format falls back to the usual output, the text and a line break, instead of
    // printing nothing.
    const Result empty = cli({QStringLiteral("-i"), shortLine, QStringLiteral("-l"), QStringLiteral("French"),
                              QStringLiteral("--output-format"), QString()});
    EXPECT_EQ(empty.out, QStringLiteral("Bonjour Lucie\n"));
}

// An output file that names an input (the image, the list or an image of the list, also through a link) would be
// emptied before it is read: the run is refused and the file left whole.
TEST_F(Cli, AnOutputFileThatIsAlsoAnInputIsRefusedAndLeftWhole) {
    // The test has a folder of its own with a copy of the picture, so a run that did overwrite its
    // input could not spoil the picture shared by the other tests.
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("scan.png"));
    const QString list = dir.filePath(QStringLiteral("list.txt"));
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::copy(shortLine, image));
    {
        // The block closes the file at its end, which puts the path on disk before any program
        // reads the list.
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image.toLocal8Bit() + "\n");
    }
    ASSERT_TRUE(QFile::link(image, link));
    // Gives the file's whole content, or an empty array when it cannot be opened.
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray imageBytes = bytes(image), listBytes = bytes(list);
    const QString fr[] = {QStringLiteral("-l"), QStringLiteral("French")};
    // The four ways to clash: the image itself, the image through a link, the list itself, and an
    // image that only the list names. The second one is refused although appending would not empty
    // the file.
    const QStringList refused[] = {
        {fr[0], fr[1], QStringLiteral("-i"), image, QStringLiteral("-o"), image},
        {fr[0], fr[1], QStringLiteral("-i"), shortLine, QStringLiteral("-i"), image, QStringLiteral("-o"), link,
         QStringLiteral("--output-file-append")},
        {fr[0], fr[1], QStringLiteral("-f"), list, QStringLiteral("-o"), list},
        {fr[0], fr[1], QStringLiteral("-f"), list, QStringLiteral("-o"), image},
    };
    for (const QStringList& arguments : refused) {
        const Result r = cli(arguments);
        EXPECT_EQ(r.status, 1) << qPrintable(arguments.join(QLatin1Char(' ')));
        EXPECT_TRUE(r.err.contains(QStringLiteral("Error, output file is also an input file:"))) << qPrintable(r.err);
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    }
    // Compared once after all four runs, so damage by any one of them would show.
    EXPECT_EQ(bytes(image), imageBytes);
    EXPECT_EQ(bytes(list), listBytes);
    // Another file beside them is written as usual.
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // The same list is accepted with another output file, so the refusals above came from the
    // clash and not from the list.
    const Result written = cli({fr[0], fr[1], QStringLiteral("-f"), list, QStringLiteral("-o"), out});
    EXPECT_EQ(written.status, 0) << qPrintable(written.err);
    // The output file begins with a byte order mark, so the text is searched for and not compared
    // whole.
    EXPECT_TRUE(QString::fromUtf8(bytes(out)).contains(QStringLiteral("Bonjour Lucie")));
}

// A list given as a pipe ("-f <(ls *.png)") can be read only once: the check of the output against the list's
// images and the run itself share that one reading.
TEST_F(Cli, AListGivenAsAPipeIsReadOnceWithAnOutputFile) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    QProcess writer;
    // After the script, the shell takes the first argument as $0, so the extra "sh" fills that
    // place, the picture is $1 and the pipe $2. The quotes in the script keep paths with spaces
    // whole.
    writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$1\" > \"$2\""),
                                        QStringLiteral("sh"), shortLine, list});
    // Only the start of the shell is awaited. It then blocks on opening the pipe until the program
    // opens the other end, so waiting for it to finish here would never succeed.
    ASSERT_TRUE(writer.waitForStarted());
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // A second opening of the list would find no writer any more and wait until the runner gives
    // up with -1; status 0 shows that one reading was enough.
    const Result r =
        cli({QStringLiteral("-l"), QStringLiteral("French"), QStringLiteral("-f"), list, QStringLiteral("-o"), out});
    // Lets the shell end before its QProcess is destroyed.
    writer.waitForFinished(5000);
    EXPECT_EQ(r.status, 0) << qPrintable(r.err);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Bonjour Lucie")));
}

TEST_F(Cli, OutputFileGetsOneByteOrderMarkAtItsStart) {
    const QString out = path(QStringLiteral("out.txt"));
    const QStringList args{QStringLiteral("-i"), shortLine,
                           QStringLiteral("-i"), secondLine,
                           QStringLiteral("-l"), QStringLiteral("French"),
                           QStringLiteral("-o"), out};
    const Result first = cli(args);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, QStringLiteral("Bonjour Lucie\nAu revoir Paul\n")); // standard output too
    // The file already has content, so the second run must add its lines without another mark in
    // the middle.
    const Result appended = cli(args + QStringList{QStringLiteral("--output-file-append")});
    EXPECT_EQ(appended.status, 0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The literal is split after the mark because a hexadecimal escape takes every hex digit that
    // follows: the "B" of "Bonjour" would otherwise be read as part of the last escape. The "A"
    // further down has the same effect.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                         "Bonjour Lucie\nAu revoir Paul\nBonjour Lucie\nAu revoir Paul\n"));
    // Closed so that the same object can be opened again and read from the start once the program
    // has rewritten the file.
    file.close();
    // Without append, the file starts again.
    cli({QStringLiteral("-i"), secondLine, QStringLiteral("-l"), QStringLiteral("French"), QStringLiteral("-o"), out});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                         "Au revoir Paul\n"));

    // The folders do not exist and the program does not create them, so opening the file fails.
    const QString unwritable = path(QStringLiteral("no/such/folder/out.txt"));
    const Result bad = cli({QStringLiteral("-i"), shortLine, QStringLiteral("-o"), unwritable});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, QStringLiteral("Error, unable to create output file:\n\"") + unwritable + "\"\n");
}

// A program copied without its display module still reads image files, and says what is missing for a command line
// that grabs the screen or fills the clipboard instead of failing to start.
TEST_F(Cli, WithoutItsDisplayModuleOnlyImageFilesAreRead) {
    QTemporaryDir programFolder;
    const QString program = programFolder.filePath(QStringLiteral("Lumiscan_CLI"));
    // Copying only the program leaves its display module behind. QFile::copy takes the permissions
    // along, so the copy can be run.
    ASSERT_TRUE(QFile::copy(kCli, program));
    // The language data is looked for beside the program, so the copy needs this link; a link also
    // spares copying the data.
    ASSERT_TRUE(
        QFile::link(QStringLiteral(TELLARO_BIN_DIR "/tessdata"), programFolder.filePath(QStringLiteral("tessdata"))));
    const Result image =
        runProgram(program, {QStringLiteral("-i"), shortLine, QStringLiteral("-l"), QStringLiteral("French")});
    EXPECT_EQ(image.status, 0);
    EXPECT_EQ(image.out, QStringLiteral("Bonjour Lucie\n"));
    // One command line grabs the screen, the other fills the clipboard. The second has an image
    // that could be read without the module, and is still refused whole.
    for (const QStringList& display : {QStringList{QStringLiteral("-s"), QStringLiteral("0 0 9 9")},
                                       QStringList{QStringLiteral("-i"), shortLine, QStringLiteral("--clipboard")}}) {
        const Result r = runProgram(program, display + QStringList{QStringLiteral("-l"), QStringLiteral("French")});
        EXPECT_EQ(r.status, 1) << qPrintable(display.join(' '));
        EXPECT_EQ(r.out, QString()) << qPrintable(display.join(' '));
        // The file, then why it did not load.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("Error, unable to load the display part of the program:\n\"") +
                                     programFolder.filePath(QStringLiteral("liblumiscan_cli_display.so")) +
                                     QStringLiteral("\"\n")))
            << qPrintable(r.err);
        // The reason given by the library loader follows the file's name, so the user can tell a
        // missing module from one that does not fit.
        EXPECT_TRUE(r.err.contains(QStringLiteral("No such file"))) << qPrintable(r.err);
    }
}

// The debug pictures go to the user's cache, and beside the program only when its folder is a portable one.
TEST_F(Cli, DebugImagesLandInTheCacheOrThePortableProgramFolder) {
    // Both modes go through the same steps, and each time the folder of the other mode is checked
    // as well.
    for (const bool portable : {false, true}) {
        QTemporaryDir programFolder;
        QTemporaryDir cache;
        const QString program = programFolder.filePath(QStringLiteral("Lumiscan_CLI"));
        ASSERT_TRUE(QFile::copy(kCli, program));
        ASSERT_TRUE(QFile::link(QStringLiteral(TELLARO_BIN_DIR "/tessdata"),
                                programFolder.filePath(QStringLiteral("tessdata"))));
        if (portable) {
            // The marker counts by its presence alone: opening it for writing creates an empty
            // file, and the object closes it at the end of the block.
            QFile marker(programFolder.filePath(QStringLiteral("tellaro-portable")));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Moves the cache into a temporary folder, so the test finds only its own pictures there
        // and leaves the user's cache alone.
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
        const Result r = runProgram(program,
                                    {QStringLiteral("-d"), QStringLiteral("--debug-timestamp"), QStringLiteral("-i"),
                                     shortLine, QStringLiteral("-l"), QStringLiteral("French")},
                                    environment);
        EXPECT_EQ(r.status, 0);
        const QString expected = portable ? programFolder.path() : cache.path() + QStringLiteral("/Tellaro");
        const QString other = portable ? cache.path() + QStringLiteral("/Tellaro") : programFolder.path();
        const QStringList images = QDir(expected).entryList({QStringLiteral("debug_enhanced_*.png")});
        // An ASSERT, because images.first() below needs at least one entry. One image given must
        // lead to one enhanced picture.
        ASSERT_EQ(images.size(), 1) << portable;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^debug_enhanced_\\d{8}_\\d{9}\\.png$"))
                        .match(images.first())
                        .hasMatch());
        // A folder that was never created gives an empty list too, so the check also holds when
        // portable mode makes no cache folder.
        EXPECT_TRUE(QDir(other).entryList({QStringLiteral("debug_*.png")}).isEmpty()) << portable;
    }
}

// In-process runs, to see the values the runner settled on.
TEST_F(Cli, ScaleFactorValuesAreClamped) {
    // In this process the program folder would be that of the test binary, so it is pointed at the
    // built programs and their data.
    setAppDir(QStringLiteral(TELLARO_BIN_DIR));
    // Numbers outside the range go to the nearest end: 9 becomes 5.0 and 0.1 becomes 0.71. Text
    // that is no number gives the default of 3.5, while "nan" does parse as one and must end at
    // the upper limit instead of passing through.
    const std::pair<const char*, float> cases[] = {{"9", 5.0f},   {"0.1", 0.71f}, {"abc", 3.5f},
                                                   {"2.5", 2.5f}, {"nan", 5.0f},  {"", 3.5f}};
    for (const auto& [value, expected] : cases) {
        // A new runner for each value, so that no setting is carried over from the one before.
        CliRunner runner(false);
        // The image is missing on purpose: the run still returns true and the options are settled,
        // but no time is spent on recognition.
        EXPECT_TRUE(
            runner.run({QStringLiteral("Lumiscan_CLI"), QStringLiteral("-i"), path(QStringLiteral("absent.png")),
                        QStringLiteral("--scale-factor"), QString::fromLatin1(value)}));
        EXPECT_FLOAT_EQ(runner.imagePrep().scaleFactor(), expected) << value;
    }
    EXPECT_FLOAT_EQ(CliRunner::parseScaleFactor(QStringLiteral("x")), 3.5f);
    // Undone for the tests that follow. The checks above are all EXPECTs, which never leave the
    // test early, so this line is reached even when one fails.
    setAppDir(QString());
}

TEST_F(Cli, RectangleCornersAndPortableMode) {
    CliRunner runner;
    // Both corners belong to the rectangle, so the width is 600 - 400 + 1 = 201 and the height 300
    // - 200 + 1 = 101.
    EXPECT_EQ(runner.parseScreenRect(QStringLiteral("400 200 600 300")), QRect(400, 200, 201, 101));
    EXPECT_EQ(runner.parseScreenRect(QStringLiteral("  400   200 600 300 ")), QRect(400, 200, 201, 101));
    // Reversed corners name the same rectangle instead of another area of the screen.
    EXPECT_EQ(runner.parseScreenRect(QStringLiteral("600 300 400 200")), QRect(400, 200, 201, 101));
    // The same corner twice is a rectangle of one pixel, not an empty one, and coordinates may be
    // negative, as on a screen left of the main one.
    EXPECT_EQ(runner.parseScreenRect(QStringLiteral("-10 5 -10 5")), QRect(-10, 5, 1, 1));
    EXPECT_FALSE(runner.parseScreenRect(QStringLiteral("1 2 3")));
    // Corners at the ends of the integer range: the width does not fit an int, and only the part of the
    // rectangle on the desktop is kept (none for one off every screen).
    const QRect desktop = CliRunner::desktopGeometry();
    // The expected values below are built from the desktop, so the test stops here if there is
    // none.
    ASSERT_FALSE(desktop.isEmpty());
    // The corners span 2^32 columns, which no int can hold, so the result is cut to the desktop's
    // left edge and width. The rows 0 to 9 are kept, which makes a height of 10.
    EXPECT_EQ(runner.parseScreenRect(QStringLiteral("-2147483648 0 2147483647 9")),
              QRect(desktop.left(), 0, desktop.width(), 10));
    // The text is valid, so this gives an empty rectangle and not the failure that "1 2 3" gives
    // above.
    EXPECT_EQ(runner.parseScreenRect(QStringLiteral("-2147483648 -2147483648 2147483647 -100000")), QRect());

    // Lumiscan's own runner knows --portable, which wins over every option but -w, help and version.
    CliRunner lumiscan(true);
    // The unknown language and the rectangle with a single value would each end the run with an
    // error; it succeeds because --portable is handled first.
    EXPECT_TRUE(lumiscan.run({QStringLiteral("Lumiscan"), QStringLiteral("--portable"), QStringLiteral("-l"),
                              QStringLiteral("Klingon"), QStringLiteral("-s"), QStringLiteral("1")}));
    EXPECT_TRUE(lumiscan.isPortable());
    // Built with false, the runner does not know the option: the run fails and the portable mode
    // stays off.
    CliRunner console(false);
    EXPECT_FALSE(console.run({QStringLiteral("Lumiscan_CLI"), QStringLiteral("--portable")}));
    EXPECT_FALSE(console.isPortable());
}

} // namespace
