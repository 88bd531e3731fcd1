// CMorello2View: outside tools: the OCR program on an image file, our full-screen viewer, document import
// through LibreOffice's converter, and the look-up openers. Programs get argument lists, never a shell.
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/outside_tools.h"
#include "morello2/app/splash.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/frame/main_frame.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/system/safe_file.h"
#include "platform/ui/dialog_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>

std::string g_offlineReaderPath;
std::string g_offlineReaderArguments;
std::string g_definitionUrl;
std::string g_synonymsUrl;
std::string g_encyclopediaUrl;

namespace {

constexpr int kConverterTimeoutMs = 120000;

std::string JoinPath(const std::string& folder, const std::string& file) {
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

int OpenUrl(const std::string& url) {
    platform::OpenWebAddress(url);
    return 1;
}

// The converter's own profile, apart from the user's: a LibreOffice the pupil has open would otherwise take the
// conversion over (and end it without writing anything), and the first conversion would touch their settings.
// The profile also says that linked content of a document (a picture on a web server) is never fetched: the
// converter runs without the network where the system allows it, and this holds where it does not.
std::string ConverterProfileUrl() {
    const QString folder =
        platform::FromCp1252(platform::UserFolder(platform::UserPlace::Cache)) + QStringLiteral("/libreoffice-profile");
    QDir().mkpath(folder + QStringLiteral("/user"));
    const std::filesystem::path settings =
        platform::PathFrom1252(platform::ToCp1252(folder + QStringLiteral("/user/registrymodifications.xcu")));
    static constexpr char kBlockLinks[] =
        "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop "
        "oor:name=\"BlockUntrustedRefererLinks\" oor:op=\"fuse\"><value>true</value></prop></item>\n";
    platform::FileRead read = platform::ReadWholeFile(settings, 16 << 20);
    std::string text = read.ok() ? read.bytes : std::string();
    if (text.find("BlockUntrustedRefererLinks\" oor:op=\"fuse\"><value>true") == std::string::npos) {
        const size_t end = text.rfind("</oor:items>");
        if (end == std::string::npos)
            text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
                   "xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
                   std::string(kBlockLinks) + "</oor:items>\n";
        else
            text.insert(end, kBlockLinks);
        platform::WriteFileSafely(settings, text);
    }
    return platform::ToCp1252(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
}

// The document converted to RTF by LibreOffice into a private folder of its own, so no file of the user's (a
// "<name>.rtf" beside the document or in the temporary folder) is ever taken for the result or removed. Nothing
// when the converter could not start, failed, ran past its time or wrote no RTF.
std::optional<std::string> ConvertToRtf(const std::string& converter, const std::string& document) {
    QString base = platform::FromCp1252(platform::UserFilePath("Temp"));
    if (!QDir().mkpath(base)) base = QDir::tempPath();
    QTemporaryDir outdir(base + QStringLiteral("/import-XXXXXX"));
    if (!outdir.isValid()) return std::nullopt;
    // The converter reads a copy under a plain name in a folder of its own and writes into another: no blank,
    // quote, "%", "$" or leading "-" of the user's name reaches it, and the user's file is never touched.
    const QString inFolder = outdir.filePath(QStringLiteral("source"));
    const QString outFolder = outdir.filePath(QStringLiteral("converted"));
    if (!QDir().mkpath(inFolder) || !QDir().mkpath(outFolder)) return std::nullopt;
    QString suffix = QFileInfo(platform::FromCp1252(document)).suffix().toLower();
    if (suffix.isEmpty() || suffix.size() > 8 ||
        !std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }))
        suffix = QStringLiteral("docx");
    const QString copy = inFolder + QStringLiteral("/document.") + suffix;
    if (!QFile::copy(platform::FromCp1252(document), copy)) return std::nullopt;
    const std::string folder = platform::ToCp1252(outFolder);
    const std::string source = platform::ToCp1252(copy);
    platform::RunRequest request;
    request.program = converter;
    request.arguments = {"-env:UserInstallation=" + ConverterProfileUrl(),
                         "--headless",
                         "--convert-to",
                         "rtf",
                         "--outdir",
                         folder,
                         source};
    request.timeoutMs = kConverterTimeoutMs;
    request.workingFolder = folder;
    // A document opened for a pupil never reaches the network (a linked picture would be fetched from its host).
    request.offline = true;
    const platform::ProcessResult result = platform::Processes().Run(request);
    if (!result.started || !result.finished || result.exitCode != 0) {
        TraceLine(FormatText("import: the converter failed (%s, exit code %d)",
                             result.finished ? "ended" : "time limit passed", result.exitCode));
        return std::nullopt;
    }
    // The folder holds only what the converter wrote: its one RTF file, whatever it named it.
    const QStringList written = QDir(outFolder).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    if (written.size() != 1) return std::nullopt;
    platform::FileRead read = platform::ReadWholeFile1252(
        platform::ToCp1252(outFolder + QLatin1Char('/') + written.front()), kMaxOpenedFileBytes);
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

} // namespace

namespace {
std::string g_converterOverride;
}

void OverrideDocumentConverter(std::string program) {
    g_converterOverride = std::move(program);
}

std::string FindDocumentConverter() {
    if (g_converterOverride == "-") return {};
    if (!g_converterOverride.empty()) return g_converterOverride;
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return platform::ToCp1252(found);
    }
    return {};
}

int OpenOfflineEncyclopediaThread() {
    if (g_offlineReaderPath.empty()) return 1;
    std::vector<std::string> arguments;
    for (const QString& argument : QProcess::splitCommand(platform::FromCp1252(g_offlineReaderArguments)))
        arguments.push_back(platform::ToCp1252(argument));
    platform::Processes().StartDetached(g_offlineReaderPath, arguments);
    return 1;
}

int OpenDefinitionThread() {
    return OpenUrl(g_definitionUrl);
}

int OpenSynonymsThread() {
    return OpenUrl(g_synonymsUrl);
}

int OpenEncyclopediaThread() {
    return OpenUrl(g_encyclopediaUrl);
}

// ---- the view's tools ----

bool CMorello2View::OcrImageFile(const std::string& folder, const std::string& file) {
    const std::string image = JoinPath(folder, file);
    g_lastOpenFolder = folder;
    g_lastOpenFileName = file;
    StartOcrProgram({"-i", image, "-b", "-l", "French", "--clipboard"}, kTimerOcrClipboard, 100);
    return true;
}

bool CMorello2View::ShowImageFullScreen(const std::string& folder, const std::string& file) {
    SetSel(0, 0);
    const std::string path = JoinPath(folder, file);
    WriteLog(g_debugLogPath, path + "\n");
    QImage image;
    if (!image.load(QString::fromStdString(platform::PathFrom1252(path).string()))) return true;
    auto* viewer = new ImageViewerWindow(image);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->showFullScreen();
    return true;
}

int CMorello2View::OcrWithPdfViewer(const std::string& /*folder*/, const std::string& /*file*/) {
    // The portable PDF viewer and its OCR dialog do not exist on Linux: its window is never found.
    SetSel(0, 0);
    return 0;
}

bool CMorello2View::ImportThroughWordPad(const std::string& path, const std::string& /*name*/, bool keepLinks,
                                         bool doNotAsk, bool removeUnderline) {
    CSplash banner(".\\Screen\\conv.bmp");
    banner.Show();
    auto fail = [&] {
        banner.Close();
        platform::ui::MessageBox(QString::fromUtf8("Tellaro ne peut pas ouvrir ce fichier  (:-(("), QString(),
                                 platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
        return false;
    };
    const std::string converter = FindDocumentConverter();
    if (converter.empty()) return fail();
    const std::optional<std::string> converted = ConvertToRtf(converter, path);
    if (!converted) return fail();
    std::string rtf = *converted;

    const bool hasLinks = rtf.find("fldrslt{") != std::string::npos && !keepLinks;
    bool keep = true;
    if (hasLinks && !doNotAsk) {
        banner.Close();
        keep = platform::ui::MessageBox(
                   QString::fromUtf8("ce fichier contient des liens HTML.\nSouhaitez vous les conserver ?"),
                   QStringLiteral("Confirmation"), platform::ui::MessageButtons::YesNo,
                   platform::ui::MessageIcon::Information) == platform::ui::Answer::Yes;
        banner.Show();
    }
    if (!keepLinks && keep) {
        for (std::size_t at = rtf.find("fldrslt{"); at != std::string::npos; at = rtf.find("fldrslt{", at + 10))
            rtf.insert(at + 8, "$$");
    }
    if (!StreamInRtf(rtf).ok) return fail();
    if (removeUnderline) {
        SetRedraw(false);
        platform::CharFormat plain;
        plain.mask = platform::kCfmUnderline;
        plain.effects = 0;
        SetCharFormatRange(0, GetTextLength(), plain);
        SetSel(0, 0);
        SetRedraw(true);
    }
    banner.Close();
    return true;
}

// ---- the viewer ----

ImageViewerWindow::ImageViewerWindow(const QImage& image)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_image(image) {
    setWindowTitle(QStringLiteral("Visionneuse"));
}

void ImageViewerWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QImage scaled = m_image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

void ImageViewerWindow::mousePressEvent(QMouseEvent*) {
    close();
}

void ImageViewerWindow::keyPressEvent(QKeyEvent*) {
    close();
}
