// The outside converters: the e-book converter, the PDF text extractor and the OCR of a PDF's pages, each in a
// private work folder on a copy of the document.
#include "morello2/documents/outside_converters.h"

#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/outside_tools.h"
#include "morello2/documents/document_kinds.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/outside_programs.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace {

// Shared by all conversions; each one reads its limit when it starts its program, so a change
// affects later runs only.
ConverterLimits g_limits;
// Keyed by the Windows program name; the value "-" stands for a program treated as not installed.
std::map<std::string, std::string> g_overrides;

constexpr const char* kEbookConverter = "ebc.exe";
constexpr const char* kPdfText = "pdftotext.exe";
constexpr const char* kPdfPages = "pdftoppm.exe";
constexpr const char* kPdfLayout = "pdftohtml.exe";
constexpr const char* kOcrName = "Ocr-Tellaro";

// The extension the copy keeps, so the converter knows the format: the document's own when it is plain letters
// and digits, else one its kind stands for.
std::string CopyExtension(const std::string& path) {
    const std::string name = FileNameOfPath(path);
    const size_t dot = name.rfind('.');
    // Accepts 1 to 8 characters after the last dot: "Livre.EPUB" gives "epub", while "notes." or a
    // longer ending goes on to the choice by kind.
    if (dot != std::string::npos && dot + 1 < name.size() && name.size() - dot - 1 <= 8) {
        std::string ext = platform::ToLower1252(name.substr(dot + 1));
        if (std::all_of(ext.begin(), ext.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            return ext;
    }
    switch (DocumentKindOf(path)) {
    case DocumentKind::Pdf:
        return "pdf";
    case DocumentKind::EbookOrWebPage: {
        const std::string lower = platform::ToLower1252(name);
        // The ending is compared without its dot, since this point is also reached by names that
        // have no usable extension. A name with none of these endings is taken as "azw3".
        for (const char* end : {"epub", "mobi", "html"})
            if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, end) == 0) return end;
        return lower.size() >= 3 && lower.compare(lower.size() - 3, 3, "htm") == 0 ? "htm" : "azw3";
    }
    default:
        return "txt";
    }
}

// A work folder of its own under the user's temporary folder, holding a copy of the document under a plain name
// ("document.<ext>"): no blank, quote, "%", "$" or leading "-" of the user's name ever reaches a converter, and
// the user's file is never written by one.
struct WorkFolder {
    // The folder is deleted with its last owner. A Conversion shares this pointer to keep its
    // output file alive; the functions returning PdfText do not, so their folder goes when they
    // return.
    std::shared_ptr<QTemporaryDir> dir;
    std::string input;
    // Becomes true only once the copy has succeeded; the input path may be filled in before that.
    bool ok = false;
    std::string File(const std::string& name) const { return platform::ToCp1252(dir->filePath(FromName(name))); }
    static QString FromName(const std::string& name) { return QString::fromLatin1(name.c_str()); }
};

WorkFolder MakeWorkFolder(const std::string& document) {
    WorkFolder work;
    QString base = platform::FromCp1252(platform::UserFilePath("Temp"));
    // When the user's own Temp folder cannot be made, the system's temporary folder is used.
    if (!QDir().mkpath(base)) base = QDir::tempPath();
    // QTemporaryDir replaces the XXXXXX with random characters, so two conversions never share a
    // folder.
    work.dir = std::make_shared<QTemporaryDir>(base + QStringLiteral("/conversion-XXXXXX"));
    if (!work.dir->isValid()) return work;
    work.input = work.File("document." + CopyExtension(document));
    std::error_code error;
    const std::filesystem::path source = platform::PathFrom1252(document);
    // A folder, a device or a missing file stops here. The error-code overloads report a failure
    // through the value instead of throwing, which leaves ok false.
    if (!std::filesystem::is_regular_file(source, error)) return work;
    std::filesystem::copy_file(source, platform::PathFrom1252(work.input), error);
    work.ok = !error;
    return work;
}

// The one way a converter is started: the callers choose the program, arguments and limit, and
// everything else about the run is set here.
platform::ProcessResult RunConverter(const std::string& program, std::vector<std::string> arguments, int timeoutMs,
                                     const WorkFolder& work) {
    platform::RunRequest request;
    request.program = program;
    request.arguments = std::move(arguments);
    request.timeoutMs = timeoutMs;
    // Files that a converter writes under a relative name land in the work folder and are removed
    // with it.
    request.workingFolder = platform::ToCp1252(work.dir->path());
    // Error messages join the standard output, the only stream the callers keep as the log.
    request.mergeErrorOutput = true;
    // A document (a web page, a book) may link content on the network: the converter never fetches it.
    request.offline = true;
    // A converter built on a window toolkit needs no display for its work.
    request.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    return platform::Processes().Run(request);
}

// The order matters: the exit code is looked at only for a program that started and ended by
// itself.
ConversionStatus StatusOf(const platform::ProcessResult& result) {
    if (!result.started) return ConversionStatus::Failed;
    if (!result.finished) return ConversionStatus::TimedOut;
    return result.exitCode == 0 ? ConversionStatus::Done : ConversionStatus::Failed;
}

// Passes a failed status straight through without touching the file; a finished run whose output
// cannot be read becomes Failed.
PdfText ReadText(ConversionStatus status, const std::string& path) {
    PdfText out;
    out.status = status;
    if (status != ConversionStatus::Done) return out;
    platform::FileRead read = platform::ReadWholeFile1252(path, kMaxOpenedFileBytes);
    if (!read.ok()) {
        out.status = ConversionStatus::Failed;
        return out;
    }
    out.text = std::move(read.bytes);
    return out;
}

} // namespace

void SetConverterLimits(ConverterLimits limits) {
    g_limits = limits;
}

ConverterLimits GetConverterLimits() {
    return g_limits;
}

void OverrideConverterProgram(const std::string& windowsName, std::string program) {
    if (program.empty())
        g_overrides.erase(windowsName);
    else
        g_overrides[windowsName] = std::move(program);
}

std::string FindConverterProgram(const std::string& windowsName) {
    // An override wins over any look-up. "-" is turned into an empty path, which the conversions
    // report as ConverterMissing.
    if (const auto it = g_overrides.find(windowsName); it != g_overrides.end())
        return it->second == "-" ? std::string() : it->second;
    // The OCR program is looked for in the program's own folder; the others go through the general
    // search below.
    if (windowsName == kOcrName) {
        const std::string ocr = platform::InAppFolder(kOcrProgram);
        return FileExists(ocr) ? ocr : std::string();
    }
    const std::optional<platform::OutsideProgram> found = platform::FindOutsideProgram(windowsName);
    return found ? found->program : std::string();
}

Conversion RunBatchConversion(const std::string& documentPath, bool utf8Text) {
    Conversion conversion;
    // The program is looked up before the work folder is made, so a missing converter costs no
    // copy of the document.
    const std::string converter = FindConverterProgram(kEbookConverter);
    if (converter.empty()) {
        conversion.status = ConversionStatus::ConverterMissing;
        return conversion;
    }
    const WorkFolder work = MakeWorkFolder(documentPath);
    // The result takes a share of the folder here; without it the output file would be deleted
    // when this function returns.
    conversion.folder = work.dir;
    if (!work.ok) {
        conversion.status = ConversionStatus::InputUnreadable;
        return conversion;
    }
    // The converter picks its output format from this file's extension.
    conversion.outputPath = work.File(utf8Text ? "converted.txt" : "converted.docx");
    std::vector<std::string> arguments = {work.input, conversion.outputPath};
    // Each option belongs to one output format, so the two sets must not be mixed.
    if (utf8Text)
        arguments.insert(arguments.end(), {"--txt-output-encoding", "utf-8"});
    else
        arguments.emplace_back("--preserve-cover-aspect-ratio");
    const platform::ProcessResult result = RunConverter(converter, arguments, g_limits.ebookMs, work);
    // The log is kept whatever the status, so a caller can still read it after a failure.
    conversion.log = result.standardOutput;
    conversion.status = StatusOf(result);
    // An error in the log fails the conversion whatever else it says; only an output of 2 bytes or more counts.
    if (conversion.ok() && ConverterLogStatusOfText(conversion.log) < 0) conversion.status = ConversionStatus::Failed;
    if (conversion.ok() && GetFileLength(conversion.outputPath) < 2) conversion.status = ConversionStatus::Failed;
    if (!conversion.ok())
        TraceLine(FormatText("conversion failed (%d) : %s", int(conversion.status), documentPath.c_str()));
    return conversion;
}

// Page breaks count as blanks for isspace: "\f\f7" has one counted character and gives false,
// "\f12" gives true at its second. The cast is needed because isspace is undefined for negative
// char values.
bool PdfText::HasText() const {
    int seen = 0;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)) && ++seen >= 2) return true;
    return false;
}

PdfText ConvertPdfToText(const std::string& path) {
    const std::string program = FindConverterProgram(kPdfText);
    if (program.empty()) return {ConversionStatus::ConverterMissing, {}};
    const WorkFolder work = MakeWorkFolder(path);
    if (!work.ok) return {ConversionStatus::InputUnreadable, {}};
    const std::string output = work.File("text.txt");
    const platform::ProcessResult result =
        RunConverter(program, {"-enc", "UTF-8", work.input, output}, g_limits.pdfTextMs, work);
    // The text must be read into memory here, while the local work folder still exists.
    return ReadText(StatusOf(result), output);
}

Conversion ConvertPdfToLayout(const std::string& path) {
    Conversion conversion;
    const std::string program = FindConverterProgram(kPdfLayout);
    if (program.empty()) {
        conversion.status = ConversionStatus::ConverterMissing;
        return conversion;
    }
    const WorkFolder work = MakeWorkFolder(path);
    conversion.folder = work.dir;
    if (!work.ok) {
        conversion.status = ConversionStatus::InputUnreadable;
        return conversion;
    }
    // The reader adds ".xml" to the name it is given.
    conversion.outputPath = work.File("layout.xml");
    // "-i" leaves pictures out and "-noroundcoord" keeps the fractions of the positions, which the
    // paragraph rebuilding reads as doubles. The run shares the time limit of the plain text
    // extraction.
    const platform::ProcessResult result =
        RunConverter(program, {"-xml", "-i", "-q", "-noroundcoord", "-enc", "UTF-8", work.input, work.File("layout")},
                     g_limits.pdfTextMs, work);
    conversion.log = result.standardOutput;
    conversion.status = StatusOf(result);
    // An exit code of 0 is not enough: an output under 2 bytes also counts as a failure.
    if (conversion.ok() && GetFileLength(conversion.outputPath) < 2) conversion.status = ConversionStatus::Failed;
    return conversion;
}

// Works in two runs, each with its own limit: the pages are drawn as pictures, then one OCR run
// reads all the pictures into a single text.
PdfText RecognisePdfPages(const std::string& path) {
    const std::string pages = FindConverterProgram(kPdfPages);
    const std::string ocr = FindConverterProgram(kOcrName);
    // Both programs are required before any work starts, so pages are not drawn when nothing could
    // read them.
    if (pages.empty() || ocr.empty()) return {ConversionStatus::ConverterMissing, {}};
    const WorkFolder work = MakeWorkFolder(path);
    if (!work.ok) return {ConversionStatus::InputUnreadable, {}};
    // "-l" sets the last page to draw, so a PDF of 250 pages gives pictures for pages 1 to 100.
    // The "page" prefix must agree with the "page-*.png" filter below.
    const platform::ProcessResult drawn = RunConverter(
        pages,
        {"-r", "300", "-gray", "-png", "-l", std::to_string(kMaxRecognisedPdfPages), work.input, work.File("page")},
        g_limits.pdfPagesMs, work);
    // Pictures left by a run that failed or ran out of time are not used, so a partly drawn
    // document is never returned as its text.
    if (StatusOf(drawn) != ConversionStatus::Done) return {StatusOf(drawn), {}};
    // The renderer numbers its pictures with the same number of digits, so their names sort in page order.
    QStringList pictures = QDir(work.dir->path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    if (pictures.isEmpty()) return {ConversionStatus::Failed, {}};
    std::vector<std::string> arguments;
    // Each picture gets its own "-i", in page order: "-i page-1.png -i page-2.png" for two pages,
    // with full paths.
    for (const QString& picture : pictures)
        arguments.insert(arguments.end(), {"-i", platform::ToCp1252(work.dir->filePath(picture))});
    const std::string output = work.File("ocr.txt");
    arguments.insert(arguments.end(), {"-b", "-l", "French", "-o", output});
    const platform::ProcessResult read = RunConverter(ocr, arguments, g_limits.ocrMs, work);
    return ReadText(StatusOf(read), output);
}

std::string ConversionFailureText(ConversionStatus status, const std::string& windowsName) {
    // Puts the name a user would look for in place of the internal one: "ebc.exe" is shown as
    // "ebook-convert (calibre)". Only the ConverterMissing sentence uses it.
    const std::string program = windowsName == kEbookConverter ? "ebook-convert (calibre)"
                                : windowsName == kPdfText      ? "pdftotext (poppler-utils)"
                                : windowsName == kPdfLayout    ? "pdftohtml (poppler-utils)"
                                                               : windowsName;
    // The sentences are 1252 bytes. A \x escape takes in every hex digit after it, so an accented
    // letter followed by a digit or by a to f needs the string literal split there.
    switch (status) {
    case ConversionStatus::Done:
        return {};
    case ConversionStatus::ConverterMissing:
        return "Le convertisseur " + program + " n'est pas install\xE9.";
    case ConversionStatus::InputUnreadable:
        return "Le fichier ne peut pas \xEAtre lu.";
    case ConversionStatus::TimedOut:
        return "Le convertisseur n'a pas termin\xE9 \xE0 temps : il a \xE9t\xE9 arr\xEAt\xE9.";
    case ConversionStatus::Failed:
        return "Le convertisseur n'a pas pu lire ce fichier.";
    }
    // Reached only by a value outside the enumeration; having no default case lets a compiler warn
    // when a new status is left out.
    return {};
}
