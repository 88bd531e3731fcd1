// CliRunner: option parsing, the image, list and screen sources, and output to stdout, a file and the clipboard.
#include "lumiscan/core/cli_runner.h"

#include "lumiscan/core/cli_display.h"
#include "lumiscan/core/language_tables.h"
#include "lumiscan/core/output_format.h"
#include "lumiscan/core/text_post_processor.h"

#include <leptonica/allheaders.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <filesystem>
#include <limits>

namespace {

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

const QString kErrorText = QStringLiteral("<Error>");

// Set by the program at its start, before any run.
const CliDisplay* g_display = nullptr;

// The image paths of an open list: one a line, blanks around them removed, empty lines left out.
// Read whole first: a list given as a pipe is at its end, for atEnd(), until its writer has written.
QStringList readImagePaths(QFile& file) {
    QStringList paths;
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        const QString line = QString::fromLocal8Bit(bytes).trimmed();
        if (!line.isEmpty()) paths.append(line);
    }
    return paths;
}

// The paths a list names, or nothing when it cannot be opened (its reading reports that later).
std::optional<QStringList> listedImagePaths(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    return readImagePaths(file);
}

// Two names of one existing file, through links too.
bool isSameFile(const QString& first, const QString& second) {
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(first).toStdString(), QFile::encodeName(second).toStdString(),
                                       error) &&
           !error;
}

const char kDescription[] = "Lumiscan may be used to OCR image files or part of the screen.\n"
                            "Examples:\n"
                            "  Lumiscan_CLI.exe --screen-rect \"400 200 600 300\"\n"
                            "  Lumiscan_CLI.exe --vertical -l \"Chinese - Simplified\" -i img1.png\n"
                            "  Lumiscan_CLI.exe -i img1.png -i img2.jpg -o result.txt\n"
                            "  Lumiscan_CLI.exe -l Japanese -f \"C:\\Temp\\image_files.txt\"\n"
                            "  Lumiscan_CLI.exe --show-languages";

const char kOutputFormatHelp[] = "Format to use when outputting OCR text. You may use these tokens:\n"
                                 "${capture}   : OCR Text.\n"
                                 "${linebreak} : Line break (\\r\\n).\n"
                                 "${tab}       : Tab character.\n"
                                 "${timestamp} : Time that screen or each file was processed.\n"
                                 "${file}      : File that was processed or screen rect.\n"
                                 "Default format is \"${capture}${linebreak}\".";

struct OptionRow {
    const char* shortName; // empty when the option has only a long name
    const char* longName;
    const char* valueName; // empty for a switch
    const char* help;
    bool portableOnly;
};

// In the order the help lists them.
const OptionRow kOptions[] = {
    {"b", "line-breaks", "", "Do not remove line breaks from OCR text.", false},
    {"d", "debug", "", "Output captured image and pre-processed image for debugging purposes.", false},
    {"", "debug-timestamp", "", "Append timestamp to debug images when using the -d option.", false},
    {"f", "images-file", "file", "File that contains paths of image files to OCR. One path per line.", false},
    {"i", "image", "file",
     "Image file to OCR. You may OCR multiple image files like so: \"-i <img1> -i <img2> -i <img3>\"", false},
    {"l", "language", "language",
     "OCR language to use. Case-sensitive. Default is \"English\". Use the --show-languages option to list "
     "installed OCR languages.",
     false},
    {"o", "output-file", "file", "Output OCR text to this file. If not specified, stdout will be used.", false},
    {"", "output-file-append", "", "Append to file when using the -o option.", false},
    {"s", "screen-rect", "\"x1 y1 x2 y2\"", "Coordinates of rectangle that defines area of screen to OCR.", false},
    {"t", "vertical", "", "OCR vertical text. If not specified, horizontal text is assumed.", false},
    {"w", "show-languages", "", "Show installed languages that may be used with the \"--language\" option.", false},
    {"", "output-format", "format", kOutputFormatHelp, false},
    {"", "whitelist", "characters", "Only recognize the provided characters. Example: \"0123456789\".", false},
    {"", "blacklist", "characters", "Do not recognize the provided characters. Example: \"0123456789\".", false},
    {"", "clipboard", "", "Output OCR text to the clipboard.", false},
    {"", "trim-capture", "",
     "During OCR preprocessing, trim captured image to foreground pixels and add a thin border.", false},
    {"", "deskew", "", "During OCR preprocessing, attempt to compensate for slanted text.", false},
    {"", "scale-factor", "factor", "Scale factor to use during pre-processing. Range: [0.71, 5.0]. Default is 3.5.",
     false},
    {"", "tess-config-file", "file", "(Advanced) Path to Tesseract configuration file.", false},
    {"", "portable", "", "Store .ini settings file in same directory as the .exe file.", true},
};

} // namespace

CliRunner::CliRunner(bool portableOption)
    : m_engine(std::make_unique<OcrEngine>()), m_portableOption(portableOption), m_out(stdout), m_err(stderr) {
    m_out.setCodec("UTF-8");
    m_err.setCodec("UTF-8");
}

CliRunner::~CliRunner() = default;

bool CliRunner::run(const QCoreApplication& app) {
    return run(app.arguments());
}

namespace {

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption helpOption{QStringLiteral("h")};
    QCommandLineOption versionOption{QStringLiteral("v")};
};

void addOptions(Parser& p, bool portableOption) {
    QCommandLineParser& parser = p.parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    p.helpOption = parser.addHelpOption();
    p.versionOption = parser.addVersionOption();
    for (const OptionRow& row : kOptions) {
        if (row.portableOnly && !portableOption) continue;
        QStringList names;
        if (*row.shortName) names << QString::fromLatin1(row.shortName);
        names << QString::fromLatin1(row.longName);
        QCommandLineOption option(names, QString::fromUtf8(row.help), QString::fromUtf8(row.valueName));
        if (QLatin1String(row.longName) == QLatin1String("scale-factor"))
            option.setDefaultValue(QStringLiteral("3.5"));
        else if (QLatin1String(row.longName) == QLatin1String("language"))
            option.setDefaultValue(QStringLiteral("English"));
        parser.addOption(option);
    }
}

} // namespace

bool CliRunner::needsDisplay(const QStringList& arguments) {
    Parser p;
    addOptions(p, false);
    // A command line the parser refuses is reported by run(), which needs no display for that either; every
    // accepted one that grabs the screen or fills the clipboard needs it.
    if (!p.parser.parse(arguments)) return false;
    return p.parser.isSet(QStringLiteral("screen-rect")) || p.parser.isSet(QStringLiteral("clipboard"));
}

bool CliRunner::run(const QStringList& arguments) {
    Parser p;
    addOptions(p, m_portableOption);
    QCommandLineParser& parser = p.parser;
    const QCommandLineOption& helpOption = p.helpOption;
    const QCommandLineOption& versionOption = p.versionOption;

    // The parser's own handling, without ending the process: the caller turns the result into the status.
    if (!parser.parse(arguments)) {
        m_err << QCoreApplication::applicationName() << ": " << parser.errorText() << '\n';
        m_err.flush();
        return false;
    }
    if (parser.isSet(helpOption) || arguments.size() <= 1) {
        m_out << parser.helpText();
        m_out.flush();
        return true;
    }
    if (parser.isSet(versionOption)) {
        m_out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        m_out.flush();
        return true;
    }

    if (parser.isSet(QStringLiteral("show-languages"))) {
        showLanguages();
        return true;
    }

    if (m_portableOption) {
        m_portable = parser.isSet(QStringLiteral("portable"));
        if (m_portable) return true;
    }

    m_debug = parser.isSet(QStringLiteral("debug"));
    m_debugTimestamp = parser.isSet(QStringLiteral("debug-timestamp"));
    const QStringList images = parser.values(QStringLiteral("image"));
    const QString screenRect = parser.value(QStringLiteral("screen-rect")).trimmed();
    const QString imagesFile = parser.value(QStringLiteral("images-file")).trimmed();

    if (images.isEmpty() && screenRect.isEmpty() && imagesFile.isEmpty()) {
        m_err << "At least one of the following options must be specified:\n"
              << "  -i, --image\n"
              << "  -f, --images-file\n"
              << "  -s, --screen-rect\n";
        m_err.flush();
        return false;
    }

    m_captureTime = QDateTime::currentDateTime();
    const bool vertical = parser.isSet(QStringLiteral("vertical"));
    const QString language = parser.value(QStringLiteral("language"));

    m_imagePrep.setVertical(vertical);
    m_imagePrep.setRemoveFurigana(isJapanese(language));
    m_engine->vertical = vertical;
    m_engine->whitelist = parser.value(QStringLiteral("whitelist"));
    m_engine->blacklist = parser.value(QStringLiteral("blacklist"));
    m_engine->configFilePath = parser.value(QStringLiteral("tess-config-file")).trimmed();

    m_trim = parser.isSet(QStringLiteral("trim-capture"));
    m_deskew = parser.isSet(QStringLiteral("deskew"));
    m_imagePrep.setScaleFactor(parseScaleFactor(parser.value(QStringLiteral("scale-factor"))));

    // The language's data loads while the first image is read and prepared, which takes about as long. Nothing is
    // written before the load has ended, so a language that fails to load is still reported first and alone.
    bool started = m_engine->startLanguage(language);
    if (started && !images.isEmpty()) prepareAhead(images.first());
    started = started && m_engine->waitForLanguage();
    if (!started) {
        writeError(QStringLiteral("Error, specified OCR language not found."));
        showLanguages();
        return false;
    }

    const QString format = parser.value(QStringLiteral("output-format"));
    if (!format.isEmpty()) m_outputFormat = format;
    m_keepLineBreaks = parser.isSet(QStringLiteral("line-breaks"));
    m_clipboard = parser.isSet(QStringLiteral("clipboard"));

    m_outputFilePath = parser.value(QStringLiteral("output-file"));
    std::optional<QStringList> listed; // the image list's paths, once read
    if (!m_outputFilePath.isEmpty()) {
        // Opening the output would empty the very image or list that is to be read, or write text into it.
        QStringList inputs = images;
        if (images.isEmpty() && screenRect.isEmpty()) {
            // Read once: a list given as a pipe cannot be read a second time for the run itself.
            listed = listedImagePaths(imagesFile);
            inputs = QStringList{imagesFile} + listed.value_or(QStringList());
        }
        for (const QString& input : inputs)
            if (isSameFile(input, m_outputFilePath)) {
                writeError(QStringLiteral("Error, output file is also an input file:"), m_outputFilePath);
                return false;
            }
        m_outputFile.setFileName(m_outputFilePath);
        QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text;
        mode |= parser.isSet(QStringLiteral("output-file-append")) ? QIODevice::Append : QIODevice::Truncate;
        if (!m_outputFile.open(mode)) {
            writeError(QStringLiteral("Error, unable to create output file:"), m_outputFilePath);
            return false;
        }
    }

    if (!images.isEmpty()) {
        processImages(images);
    } else if (!screenRect.isEmpty()) {
        const std::optional<QRect> rect = parseScreenRect(screenRect);
        if (!rect) return false;
        m_currentFile = QLatin1Char('(') + screenRect + QLatin1Char(')');
        processScreenRect(*rect);
    } else {
        processImagesFile(imagesFile, listed);
    }

    if (m_outputFile.isOpen()) m_outputFile.close();
    if (m_clipboard && (g_display == nullptr || !g_display->setLastingClipboardText(m_clipboardText)))
        m_err << "Warning, the clipboard text may not outlast the program.\n";
    m_err.flush();
    return true;
}

float CliRunner::parseScaleFactor(const QString& value) {
    bool ok = false;
    const float factor = value.trimmed().toFloat(&ok);
    return ok ? factor : ImagePrep::kDefaultScaleFactor;
}

void CliRunner::showLanguages() {
    m_out << "Installed OCR Languages:\n";
    for (const QString& name : getInstalledLanguages())
        m_out << name << '\n';
    m_out.flush();
}

std::optional<QRect> CliRunner::parseScreenRect(const QString& value) {
    const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) {
        writeError(QStringLiteral("Error, need to specify 4 values for rectangle:"), value);
        return std::nullopt;
    }
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok, 10);
        if (!ok) {
            writeError(QStringLiteral("Error, rectangle value must be an integer:"), parts.at(i));
            return std::nullopt;
        }
    }
    // Both corners lie inside the rectangle; corners given right-to-left or bottom-to-top are put in order, so a
    // reversed pair never grabs another area of the screen. Sizes are computed in 64 bits: the corners may lie
    // anywhere in the integer range, and a rectangle too large for the toolkit's own rectangle keeps only its part
    // on the desktop.
    const qint64 left = std::min(numbers[0], numbers[2]);
    const qint64 right = std::max(numbers[0], numbers[2]);
    const qint64 top = std::min(numbers[1], numbers[3]);
    const qint64 bottom = std::max(numbers[1], numbers[3]);
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    if (right - left + 1 <= kLargest && bottom - top + 1 <= kLargest)
        return QRect(int(left), int(top), int(right - left + 1), int(bottom - top + 1));
    const QRect desktop = desktopGeometry();
    const qint64 l = std::max<qint64>(left, desktop.left());
    const qint64 r = std::min<qint64>(right, desktop.right());
    const qint64 t = std::max<qint64>(top, desktop.top());
    const qint64 b = std::min<qint64>(bottom, desktop.bottom());
    if (l > r || t > b) return QRect(); // off every screen: the grab fails
    return QRect(int(l), int(t), int(r - l + 1), int(b - t + 1));
}

void CliRunner::setDisplay(const CliDisplay* display) {
    g_display = display;
}

QRect CliRunner::desktopGeometry() {
    return g_display != nullptr ? g_display->desktopGeometry() : QRect();
}

void CliRunner::processImages(const QStringList& paths) {
    for (const QString& path : paths)
        processImage(path);
}

void CliRunner::processImage(const QString& path) {
    m_currentFile = path;
    m_captureTime = QDateTime::currentDateTime();
    outputText(postProcessText(ocrImageFile(path)));
}

QString CliRunner::recognize(Pix* prepared) {
    if (m_debug)
        pixWrite(QFile::encodeName(getDebugImagePath(QStringLiteral("debug_enhanced.png"))).constData(), prepared,
                 IFF_PNG);
    const bool singleLine = isJapanese(m_engine->getLanguage()) && m_imagePrep.lineCount() == 1;
    return m_engine->performOCR(prepared, singleLine);
}

void CliRunner::expectImage(Pix* image) {
    // A large image is read in two parts by two engines: the second loads while this one is prepared. Only text
    // read word by word is read so.
    const bool byWords = !m_engine->vertical && m_engine->whitelist.isEmpty() && m_engine->blacklist.isEmpty() &&
                         m_engine->configFilePath.isEmpty();
    if (!byWords) return;
    m_engine->expectImage(image, m_imagePrep.scaleFactor());
}

CliRunner::Prepared CliRunner::prepareImageFile(const QString& path) {
    Prepared result;
    result.path = path;
    PixPtr image(ImagePrep::convertImageToPix(path, &result.refusal));
    if (image) expectImage(image.get());
    if (image) result.bits.reset(m_imagePrep.prepareForOcr(image.get(), m_deskew, m_trim), PixDeleter());
    return result;
}

void CliRunner::prepareAhead(const QString& path) {
    m_ahead = prepareImageFile(path);
    if (m_ahead->bits && !m_engine->vertical) m_engine->prepareLayout(m_ahead->bits.get());
}

QString CliRunner::ocrImageFile(const QString& path) {
    // The first image was read and prepared while the language's data loaded.
    Prepared image = m_ahead && m_ahead->path == path ? *m_ahead : prepareImageFile(path);
    m_ahead.reset();
    std::shared_ptr<Pix> prepared = std::move(image.bits);
    {
        const ImagePrep::LoadRefusal refusal = image.refusal;
        switch (refusal) {
        case ImagePrep::LoadRefusal::Missing:
            writeError(QStringLiteral("Error, file does not exist:"), path);
            return kErrorText;
        case ImagePrep::LoadRefusal::NotRegularFile:
            writeError(QStringLiteral("Error, not a regular file:"), path);
            return kErrorText;
        case ImagePrep::LoadRefusal::TooBig:
            writeError(QStringLiteral("Error, image too large:"), path);
            return kErrorText;
        case ImagePrep::LoadRefusal::None:
        case ImagePrep::LoadRefusal::Undecodable:
            break;
        }
    }
    if (!prepared) {
        writeError(QStringLiteral("Error, pre-processing failure:"), path);
        return kErrorText;
    }
    const QString text = recognize(prepared.get());
    if (text.isEmpty()) {
        writeError(QStringLiteral("Error, OCR failure:"), path);
        return kErrorText;
    }
    return text;
}

void CliRunner::processImagesFile(const QString& path, const std::optional<QStringList>& alreadyRead) {
    if (alreadyRead) {
        processImages(*alreadyRead);
        return;
    }
    if (!QFileInfo::exists(path)) {
        writeError(QStringLiteral("Error, file does not exist:"), path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        writeError(QStringLiteral("Error, could not open file:"), path);
        return;
    }
    const QStringList paths = readImagePaths(file);
    file.close();
    processImages(paths);
}

void CliRunner::processScreenRect(const QRect& rect) {
    outputText(postProcessText(ocrScreenRect(rect)));
}

QString CliRunner::ocrScreenRect(const QRect& rect) {
    // Only the part on the screens is grabbed, and a rectangle off every screen has nothing to grab. The toolkit
    // would otherwise make a picture of the whole rectangle, black beyond the screens: "0 0 20000 20000" took two
    // minutes and six gigabytes to recognise, and a larger one failed.
    const QRect onScreens = rect.intersected(desktopGeometry());
    Pix* grabbed = nullptr;
    if (onScreens.isEmpty() || g_display == nullptr ||
        !g_display->grab(onScreens, m_debug ? getDebugImagePath(QStringLiteral("debug_capture.png")) : QString(),
                         &grabbed)) {
        writeError(QStringLiteral("Error, screenshot failure."));
        return kErrorText;
    }
    PixPtr prepared;
    {
        PixPtr image(grabbed);
        if (image) expectImage(image.get());
        if (image) prepared.reset(m_imagePrep.prepareForOcr(image.get(), m_deskew, m_trim));
    }
    if (!prepared) {
        writeError(QStringLiteral("Error, pre-processing failure."));
        return kErrorText;
    }
    const QString text = recognize(prepared.get());
    if (text.isEmpty()) {
        writeError(QStringLiteral("Error, OCR failure."));
        return kErrorText;
    }
    return text;
}

QString CliRunner::postProcessText(const QString& text) {
    return TextPostProcessor(m_engine->getLanguage(), m_keepLineBreaks).postProcess(text);
}

void CliRunner::outputText(const QString& text) {
    const QString formatted = formatCaptureOutput(m_outputFormat, text, m_captureTime, QString(), m_currentFile);
    if (!m_outputFilePath.isEmpty()) writeToOutputFile(formatted);
    m_out << formatted;
    m_out.flush();
    if (m_clipboard) m_clipboardText += formatted;
}

void CliRunner::writeToOutputFile(const QString& text) {
    if (!m_outputFile.isOpen()) return;
    // The byte-order mark belongs at the start of the file only, never between two outputs.
    if (m_outputFile.size() == 0 && m_outputFile.pos() == 0) m_outputFile.write("\xEF\xBB\xBF");
    m_outputFile.write(text.toUtf8());
    m_outputFile.flush();
}

QString CliRunner::getDebugImagePath(const QString& name) const {
    return buildDebugImagePath(name, m_captureTime, m_debugTimestamp);
}

void CliRunner::writeError(const QString& line, const QString& quoted) {
    m_err << line << '\n';
    if (!quoted.isNull()) m_err << '"' << quoted << "\"\n";
    m_err.flush();
}
