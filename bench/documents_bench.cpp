// Time to open a 300-page e-book and a 100-page PDF into the editor (the converters' road: the e-book converter
// to a Word file, LibreOffice to RTF, the RTF read into the rich text; for the PDF its text test first), against
// LibreOffice opening the same files headless (to RTF). Each open runs once per repetition: it takes seconds.
#include "morello2/app/morello2_view.h"
#include "morello2/documents/outside_converters.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

// Made on the first call and shared by the book and the PDF, so both stay on disk for later
// repetitions; the folder is deleted when the program exits.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

std::string InFolder(const char* name) {
    return Folder().filePath(QString::fromLatin1(name)).toStdString();
}

// UTF-8 bytes, as the page's charset declares. The literal is cut after escapes because a hex
// escape takes in every hex digit that follows: joined to "ches", \xA8 would swallow the c.
const char* const kSentence = "Le petit h\xC3\xA9"
                              "risson traversait la for\xC3\xAA"
                              "t en \xC3\xA9"
                              "t\xC3\xA9, et "
                              "chacun de ses pas faisait craquer les feuilles s\xC3\xA8"
                              "ches. ";

// A book of 300 chapters of about a page each, written as a web page and made an e-book by the e-book converter.
std::string Book() {
    // The static initialiser builds the book once, on the first call. The benchmarks call this
    // before their timing loop, so the building is not measured.
    static const std::string path = [] {
        std::ofstream html(InFolder("livre.html"));
        html << "<html><head><meta charset=\"utf-8\"><title>Livre</title></head><body>";
        for (int page = 1; page <= 300; ++page) {
            html << "<h2>Chapitre " << page << "</h2><p>";
            for (int s = 0; s < 20; ++s)
                html << kSentence;
            html << "</p>";
        }
        html << "</body></html>";
        // Closing flushes the buffered text, so the converter, a separate process, reads the whole
        // page. The call below then waits for that process to end.
        html.close();
        QProcess::execute(QStringLiteral("ebook-convert"), {QString::fromStdString(InFolder("livre.html")),
                                                            QString::fromStdString(InFolder("livre.epub"))});
        return InFolder("livre.epub");
    }();
    return path;
}

// A PDF of 100 pages of text.
std::string Pdf() {
    static const std::string path = [] {
        QPdfWriter writer(QString::fromStdString(InFolder("cours.pdf")));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        const QString line = QString::fromUtf8("La leçon de l'été : chacun lit une page à voix haute.");
        for (int page = 0; page < 100; ++page) {
            // The writer starts with a page already open, so a new one is asked for only between
            // pages: 99 calls give 100 pages.
            if (page > 0) writer.newPage();
            // At the writer's default 1200 dots per inch, 300 units are a quarter inch, or 18
            // points for an 11-point font. The last line's baseline is at 400 + 39 * 300 = 12100,
            // about 10 inches down.
            for (int l = 0; l < 40; ++l)
                painter.drawText(QPointF(400, 400 + l * 300), line);
        }
        // Ending the painter makes the writer complete the PDF before its path is handed out.
        painter.end();
        return InFolder("cours.pdf");
    }();
    return path;
}

// Text test, conversion, creation of the view and import all fall inside the timed loop.
void OpenInEditor(benchmark::State& state, const std::string& path, bool testPdfFirst) {
    for (auto _ : state) {
        if (testPdfFirst && !ConvertPdfToText(path).HasText()) state.SkipWithError("no text in the PDF");
        const Conversion conversion = RunBatchConversion(path, false);
        if (!conversion.ok()) {
            state.SkipWithError("the e-book converter failed");
            // SkipWithError marks the run as failed but does not leave the loop; the break keeps a
            // failed conversion's output path from reaching the import.
            break;
        }
        CMorello2View view;
        if (!view.ImportThroughWordPad(conversion.outputPath, "livre", true, true, true))
            state.SkipWithError("the word-processor import failed");
        state.counters["characters"] = view.GetTextLength();
    }
}

void OpenInLibreOffice(benchmark::State& state, const std::string& path, const QStringList& extra) {
    for (auto _ : state) {
        // A new folder for each open holds both the profile and the output: an instance already
        // running on the user's own profile does not take over the request, and an RTF from an
        // earlier run cannot pass for this one's. Creating the new profile is part of the time
        // measured.
        QTemporaryDir out;
        QStringList arguments = {"-env:UserInstallation=file://" + out.path() + "/profile", "--headless"};
        arguments << extra << QStringLiteral("--convert-to") << QStringLiteral("rtf") << QStringLiteral("--outdir")
                  << out.path() << QString::fromStdString(path);
        QProcess::execute(QStringLiteral("soffice"), arguments);
        // Success is judged by an RTF file being there, not by the exit code of the process.
        if (QDir(out.path()).entryList({QStringLiteral("*.rtf")}, QDir::Files).isEmpty())
            state.SkipWithError("LibreOffice wrote no text");
    }
}

void BM_OpenEbook300PagesMorello2(benchmark::State& state) {
    OpenInEditor(state, Book(), false);
}
void BM_OpenEbook300PagesLibreOffice(benchmark::State& state) {
    OpenInLibreOffice(state, Book(), {});
}
void BM_OpenPdf100PagesMorello2(benchmark::State& state) {
    OpenInEditor(state, Pdf(), true);
}
void BM_OpenPdf100PagesLibreOffice(benchmark::State& state) {
    // LibreOffice would otherwise open a PDF as a drawing; this filter loads it as a Writer text,
    // which can be saved as RTF.
    OpenInLibreOffice(state, Pdf(), {QStringLiteral("--infilter=writer_pdf_import")});
}
BENCHMARK(BM_OpenEbook300PagesMorello2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_OpenEbook300PagesLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_OpenPdf100PagesMorello2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_OpenPdf100PagesLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed. A platform
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Initialize takes its own flags out of argv, as QApplication did with Qt's, so whatever is
    // left is unknown and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
