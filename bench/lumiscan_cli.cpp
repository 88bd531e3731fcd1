// OCR of a full A4 page at 300 dpi: Lumiscan_CLI as a process against the tesseract command on the same image,
// and the preprocessing and recognition steps inside one process.
//
// The page is written to $TMPDIR/lumiscan_a4_page.png (or /tmp), so whole-process timers can reuse it:
//   /usr/bin/time -v build/bin/Lumiscan_CLI -i /tmp/lumiscan_a4_page.png -l French
//   /usr/bin/time -v tesseract /tmp/lumiscan_a4_page.png - -l fra
#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/ocr_engine.h"
#include "lumiscan/core/output_format.h"

#include <benchmark/benchmark.h>

#include <leptonica/allheaders.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTextDocument>

namespace {

constexpr int kDpi = 300;
constexpr int kA4Width = 2480; // 210 mm at 300 dpi
// 297 mm at 300 dpi: 297 / 25.4 * 300 is 3507.9, rounded up.
constexpr int kA4Height = 3508;

const char kParagraph[] =
    "Le petit chat de Lucie dort au soleil sur le rebord de la fenêtre. Chaque matin, elle lui prépare un bol de "
    "lait tiède et quelques croquettes. À l'école, les élèves répètent une chanson pour la fête de fin d'année ; "
    "ils dessinent aussi des décors colorés et écrivent des poèmes sur la forêt, les rivières et les montagnes. ";

QString pagePath() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("lumiscan_a4_page.png"));
}

// A4 at 300 dpi, 2.5 cm margins, 12-point text filling the page.
void writePage() {
    QImage page(kA4Width, kA4Height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    // 12 * 300 / 72 is 50 pixels. The product comes first because 12 / 72 in integers would be 0.
    // A size in points would depend on the resolution Qt assumes for the image.
    font.setPixelSize(12 * kDpi / 72);
    QTextDocument document;
    document.setDefaultFont(font);
    // The painter's translation below makes the margin, so the document must not add its own.
    document.setDocumentMargin(0);
    const int margin = kDpi; // about 2.5 cm
    document.setTextWidth(kA4Width - 2 * margin);
    QString text;
    // Whole paragraphs are added until there are at least 5200 characters; what runs past the
    // bottom margin is clipped when drawn.
    while (text.size() < 5200)
        text += QString::fromUtf8(kParagraph);
    document.setPlainText(text);
    QPainter painter(&page);
    painter.translate(margin, margin);
    // The rectangle is in translated coordinates, so 0, 0 is the corner inside the margins and the
    // area is 1880 by 2908 pixels.
    painter.setClipRect(0, 0, kA4Width - 2 * margin, kA4Height - 2 * margin);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout takes its text colour from this palette, so setting it keeps the ink black
    // whatever the application's palette is.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.end();
    page.save(pagePath(), "PNG");
}

// Each iteration times a whole process, from its start to its exit, including loading its data and
// reading the image.
void runProcess(benchmark::State& state, const QString& program, const QStringList& arguments) {
    for (auto _ : state) {
        QProcess process;
        process.start(program, arguments);
        // The wait fails if the program cannot start or runs over five minutes (300,000 ms).
        // SkipWithError does not leave the loop by itself, hence the break.
        if (!process.waitForFinished(300000) || process.exitCode() != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}

void LumiscanCliA4(benchmark::State& state) {
    runProcess(state, QStringLiteral(TELLARO_BIN_DIR "/Lumiscan_CLI"),
               {QStringLiteral("-i"), pagePath(), QStringLiteral("-l"), QStringLiteral("French")});
}

// The same command as LumiscanCliA4 but for the explicit scale factor, so the two times show what
// scaling costs.
void LumiscanCliA4AtScale1(benchmark::State& state) {
    runProcess(state, QStringLiteral(TELLARO_BIN_DIR "/Lumiscan_CLI"),
               {QStringLiteral("-i"), pagePath(), QStringLiteral("-l"), QStringLiteral("French"),
                QStringLiteral("--scale-factor"), QStringLiteral("1")});
}

void TesseractCommandA4(benchmark::State& state) {
    runProcess(state, QStringLiteral("tesseract"),
               {pagePath(), QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("fra")});
}

void PrepareForOcrA4(benchmark::State& state) {
    Pix* page = ImagePrep::convertImageToPix(pagePath());
    ImagePrep prep;
    // Benchmark arguments are integers, so the scale is passed in tenths: 35 gives 3.5 and 10
    // gives 1.0.
    prep.setScaleFactor(float(state.range(0)) / 10.0f);
    for (auto _ : state) {
        Pix* prepared = prep.prepareForOcr(page, false, false);
        benchmark::DoNotOptimize(prepared);
        // Each pass releases its own result, while the source page is kept for the next one.
        pixDestroy(&prepared);
    }
    pixDestroy(&page);
}

// Loading, preprocessing and language setup happen before the loop, so only recognition is timed.
void RecognizePreparedA4(benchmark::State& state) {
    setAppDir(QStringLiteral(TELLARO_BIN_DIR));
    Pix* page = ImagePrep::convertImageToPix(pagePath());
    ImagePrep prep;
    prep.setScaleFactor(float(state.range(0)) / 10.0f);
    Pix* prepared = prep.prepareForOcr(page, false, false);
    OcrEngine engine;
    // After this error the loop runs no iteration, and control still reaches the two pixDestroy
    // calls.
    if (!engine.initLanguage(QStringLiteral("French"))) state.SkipWithError("no French language data");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.performOCR(prepared, false));
    pixDestroy(&prepared);
    pixDestroy(&page);
}

// The work of these three happens in a child process, whose processor time is not counted as the
// benchmark's own, so wall time is reported.
BENCHMARK(LumiscanCliA4)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(LumiscanCliA4AtScale1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(TesseractCommandA4)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(PrepareForOcrA4)->Arg(35)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RecognizePreparedA4)->Arg(35)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Every benchmark here reads this image, so it is written before they run, and after the
    // application object that font drawing needs.
    writePage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
