// CMainFrame's commands that bring a file into the editor: File Open, the recent files, a dropped file, the
// scanned-image command, the three PDF commands and the open-by-path of the web-page import. Each checks the file,
// opens a document named after it, and sends it to OCR (images), to the PDF text test, or to the opener.
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_app.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_kinds.h"
#include "morello2/documents/document_opener.h"
#include "morello2/documents/named_documents.h"
#include "morello2/documents/outside_converters.h"
#include "morello2/documents/work_backup.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/frame/main_frame.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace {

// Pairs of a label and its patterns, separated by bars. These filters are read as UTF-8 by
// ChooseFile, unlike the messages below, which are 1252 bytes.
const char* const kFileOpenFilter =
    " Documents texte : *.txt; *.rtf; *.docx; *.odt; *.html; *.epub; *.mobi; *.azw; *.pdf | *.txt; *.rtf; *.docx; "
    "*.odt; *.htm; *.html; *.epub; *.mobi; *.azw; *.azw3; *.azw4; *.pdf| Documents pdf : *.pdf | *.pdf| Documents "
    "web : *.htm; *.html | *.htm; *.html | Documents epub : *.epub; *.mobi; *.azw; *.azw3; *.azw4 | *.epub; *.mobi; "
    "*.azw; *.azw3; *.azw4 | Images (Texte scanné) : *.jpg; *.tiff; *.bmp; *.gif; *.png | *.jpg; *.jpeg; *.tiff; "
    "*.tif; *.bmp; *.gif; *.png | Tous les documents (*.*) | *.*;* ||";
const char* const kImageFilter = "Images ( Texte scanné ) : *.jpg; *.tiff; *.bmp; *.gif; *.png | *.jpg;*.jpeg; *.tiff; "
                                 "*.tif; *.bmp; *.png; *.gif|Tous les fichiers (*.*)|*.*||";
const char* const kPdfFilter = "fichiers pdf ( *.pdf )|*.pdf|Tous les fichiers (*.*)|*.*||";

// \xE9 is the 1252 byte of "é"; Warn converts from that code page, so a UTF-8 accent here would
// show as two wrong characters.
const char* const kInUseWithMark = "Le document est utilis\xE9 par une autre application et n'est pas accessible !";
const char* const kInUse = "Le document est utilis\xE9 par une autre application et n'est pas accessible";
const char* const kEmpty = "Le fichier est vide ...";

void Warn(const std::string& text1252) {
    platform::ui::MessageBox(platform::FromCp1252(text1252), QString(), platform::ui::MessageButtons::Ok,
                             platform::ui::MessageIcon::Warning);
}

// Like InUse and Empty, returns true when the opening must stop, after telling the user. Joined
// with ||, the checks stop at the first that fails, so one message at most is shown.
bool Missing(const std::string& path) {
    if (FileExists(path)) return false;
    Warn(FormatText("Le fichier %s est introuvable...", path.c_str()));
    return true;
}

// Only names accepted by IsDocxOrRtfName are tested; for other files the answer is false without
// trying to open them.
bool InUse(const std::string& path, const char* message) {
    if (!IsDocxOrRtfName(path) || CanOpenForReading(path)) return false;
    Warn(message);
    return true;
}

bool Empty(const std::string& path) {
    if (GetFileLength(path) >= 1) return false;
    Warn(kEmpty);
    return true;
}

// A new document with the ribbon's font, in front.
void NewDocumentInFront(CMainFrame& frame) {
    if (CMorello2App* app = CMorello2App::Instance())
        app->NewDocumentWithDefaults();
    else
        frame.NewDocument();
    frame.activateWindow();
}

// The active view named after the file: its title, file name and path, and the document's title.
CMorello2View* NameViewAfterFile(const std::string& path, bool fourthOnly = false) {
    CMorello2View* view = GetActiveEditView();
    // Without an active view nothing is named, and the callers give up the opening on this null.
    if (!view) return nullptr;
    const std::string name = FileNameOfPath(path);
    view->fileTitle = name;
    // The name goes to the program-wide variable as well as the view, so the two agree for the
    // text in front.
    g_documentFileName = name;
    view->documentName = TitleFromFileName(name, fourthOnly);
    view->filePath = path;
    if (CMorello2Doc* doc = view->GetDocument()) doc->SetTitle(platform::FromCp1252(view->documentName));
    return view;
}

void AddToRecentFiles(CMainFrame& frame, const std::string& path) {
    frame.RecentFiles().Add(platform::FromCp1252(path));
}

// The profiles window may not exist; its box then counts as unchecked.
void ApplyProfileIfAsked(CMainFrame& frame) {
    if (ProfilesWindow && ProfilesWindow->IsChecked(profileid::kAutoApply)) frame.SendCommand(kIdApplyProfile);
}

void FormatLinks() {
    if (CMorello2View* view = GetActiveEditView()) ApplyLinkFormatting(*view, false);
}

// How a file goes on once it is checked and named: OCR for an image, the text test for a PDF, the opener else.
enum class Road { ImageOrPdfOrOther, ImageOrOther, Other };

// Acts on whatever view is active, so the new document has to be in front and named before the
// call. An unreadable PDF and one without text part ways here: only a test that finished and found
// nothing leads to the scanned-page road.
void TakeRoad(CMainFrame& frame, Road road, const std::string& path) {
    const std::string name = FileNameOfPath(path);
    const std::string folder = FolderOfPath(path);
    CMorello2View* view = GetActiveEditView();
    if (!view) return;
    if (road != Road::Other && IsImageFileName(name)) {
        // Cleared for each image, so an error reported for an earlier one does not carry over into
        // this OCR.
        g_ocrErrorReported = 0;
        view->OcrImageFile(folder, name);
        return;
    }
    // OpenDocumentWithConversion takes no path argument, so this has to be set before it is
    // called. An image has returned by now and leaves the former value in place.
    g_documentPath = path;
    if (road == Road::ImageOrPdfOrOther && IsPdfFileName(name)) {
        const PdfText test = ConvertPdfToText(path);
        if (test.status == ConversionStatus::Done && !test.HasText()) {
            LoadScannedPdfIntoView(*view, path);
            return;
        }
        // A failed test leaves the opener to say why.
        frame.OpenDocumentWithConversion(0, test.HasText() ? 1 : 0, 0, 0, 0, 1);
        return;
    }
    frame.OpenDocumentWithConversion(0, 0, 0, 0, 0, 1);
}

// An empty result means that no file was chosen, and each caller then returns before it opens a
// document.
std::string ChooseFile(const char* filter, const std::string& initialFolder = {}) {
    const QString chosen = platform::ui::GetOpenFileName(QStringLiteral("Ouvrir"), QString::fromUtf8(filter),
                                                         platform::FromCp1252(initialFolder));
    return platform::ToCp1252(chosen);
}

} // namespace

void CMainFrame::BindDocumentCommands() {
    OnCommand(kIdOpenScannedImage, [this] { OnOpenScannedImage(); });
    OnCommand(kIdOpenPdfPlainText, [this] { OnOpenPdfPlainText(); });
    OnCommand(kIdOpenPdfFormatted, [this] { OnOpenPdfFormatted(); });
    OnCommand(kIdOpenPdfByFontTest, [this] { OnOpenPdfByFontTest(); });
    // Qt delivers no drag or drop events to a widget that does not accept drops, so dragEnterEvent
    // and dropEvent depend on this.
    setAcceptDrops(true);
}

void CMainFrame::OnFileOpen() {
    // The sample documents' folder is offered at the first start, when it is there: a missing folder would leave
    // the dialog in a place that does not exist.
    std::string start;
    if (g_backupFolderWasMissing) {
        const std::string samples = g_appFolder + "/Fichiers Exemples";
        // With an error code, is_directory answers false on a failure and does not throw.
        std::error_code ec;
        if (std::filesystem::is_directory(platform::PathFrom1252(samples), ec)) start = samples;
    }
    const std::string path = ChooseFile(kFileOpenFilter, start);
    if (path.empty()) return;
    OpenChosenFile(path);
}

void CMainFrame::OpenChosenFile(const std::string& path) {
    // Checked before the new document is made, so a refused file leaves no blank text behind.
    if (Missing(path) || InUse(path, kInUseWithMark) || Empty(path)) return;
    NewDocumentInFront(*this);
    if (!NameViewAfterFile(path)) return;
    AddToRecentFiles(*this, path);
    TakeRoad(*this, Road::ImageOrPdfOrOther, path);
    // The profile and the links work on the text in the view, so they come after the file has been
    // sent on its road.
    ApplyProfileIfAsked(*this);
    FormatLinks();
    ShowNamesakesApart();
}

// The new document comes before the checks here, so an empty entry or an empty file leaves a blank
// text open. The path is not added to the list again, being taken from it.
void CMainFrame::OpenRecentFile(int index) {
    const std::string path = platform::ToCp1252(RecentFiles().At(index));
    NewDocumentInFront(*this);
    if (path.empty() || Empty(path)) return;
    if (!NameViewAfterFile(path)) return;
    TakeRoad(*this, Road::ImageOrPdfOrOther, path);
    FormatLinks();
    ApplyProfileIfAsked(*this);
    ShowNamesakesApart();
}

void CMainFrame::OnDropFiles(const QStringList& paths) {
    if (paths.isEmpty()) return;
    // Only the first file of a drop is opened; the others are ignored.
    const std::string path = platform::ToCp1252(paths.front());
    if (InUse(path, kInUse) || Empty(path)) return;
    NewDocumentInFront(*this);
    if (!NameViewAfterFile(path)) return;
    AddToRecentFiles(*this, path);
    TakeRoad(*this, Road::ImageOrPdfOrOther, path);
    ApplyProfileIfAsked(*this);
    FormatLinks();
    ShowNamesakesApart();
}

void CMainFrame::OnOpenScannedImage() {
    const std::string path = ChooseFile(kImageFilter);
    if (path.empty()) return;
    NewDocumentInFront(*this);
    if (Missing(path) || Empty(path)) return;
    if (!NameViewAfterFile(path)) return;
    AddToRecentFiles(*this, path);
    // On this road a PDF, which the "all files" filter allows, goes straight to the opener without
    // the text test.
    TakeRoad(*this, Road::ImageOrOther, path);
    ApplyProfileIfAsked(*this);
    FormatLinks();
}

// False means that the file was refused, that no view could be named or that the opener failed. In
// the first case no document has been created. A noLinks other than 0 is passed to the opener and
// also skips the link formatting afterwards.
bool CMainFrame::OpenFileInNewDocument(const std::string& path, int utf8Text, int noLinks) {
    if (InUse(path, kInUse) || Empty(path)) return false;
    NewDocumentInFront(*this);
    if (!NameViewAfterFile(path)) return false;
    g_documentPath = path;
    const bool opened = OpenDocumentWithConversion(0, 0, utf8Text, noLinks, 1, 1);
    ApplyProfileIfAsked(*this);
    if (!noLinks) FormatLinks();
    return opened;
}

// Shared by two PDF commands, which differ only in the first argument given to the opener. The
// text goes into the reading document and not a new one, so the file is checked before that
// document is shown.
void CMainFrame::OpenPdfInReadingWindow(bool plainText) {
    const std::string path = ChooseFile(kPdfFilter);
    if (path.empty()) return;
    if (Missing(path) || Empty(path)) return;
    CMorello2View* view = ShowReadingDocument();
    // NameViewAfterFile names the active view while a scanned PDF is loaded into the returned one,
    // so the two must be the same view.
    if (!view || !NameViewAfterFile(path, true)) return;
    AddToRecentFiles(*this, path);
    g_documentPath = path;
    const PdfText test = ConvertPdfToText(path);
    // A test that failed does not prove a scan: it goes to the opener with 0 as its second
    // argument, where a PDF with text gets 1.
    if (test.status == ConversionStatus::Done && !test.HasText()) {
        LoadScannedPdfIntoView(*view, path);
    } else {
        OpenDocumentWithConversion(plainText ? 1 : 0, test.HasText() ? 1 : 0, 0, 0, 0, 1);
    }
    ApplyProfileIfAsked(*this);
    FormatLinks();
}

void CMainFrame::OnOpenPdfPlainText() {
    OpenPdfInReadingWindow(true);
}

void CMainFrame::OnOpenPdfFormatted() {
    OpenPdfInReadingWindow(false);
}

// Decides by the presence of fonts, without extracting any text. A PDF with fonts goes to the
// opener, one without is loaded as scanned pages.
void CMainFrame::OnOpenPdfByFontTest() {
    const std::string path = ChooseFile(kPdfFilter);
    if (path.empty() || Empty(path)) return;
    CMorello2View* view = ShowReadingDocument();
    if (!view || !NameViewAfterFile(path, true)) return;
    g_documentPath = path;
    if (PdfHasFontResources(path))
        OpenDocumentWithConversion(0, 0, 0, 0, 0, 1);
    else
        LoadScannedPdfIntoView(*view, path);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // An event that is not accepted here brings no drop, so a drag without addresses is refused at
    // the window's edge.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // Web addresses are left out, which may leave the list empty; OnDropFiles then returns at
    // once. The list is copied into the delayed call because the event no longer exists when that
    // runs.
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    event->acceptProposedAction();
    // After the drop has ended: the opening shows windows and may run converters.
    QTimer::singleShot(0, this, [this, paths] { OnDropFiles(paths); });
}

bool PdfHasFontResources(const std::string& path1252) {
    const platform::FileRead read = platform::ReadWholeFile1252(path1252, kMaxOpenedFileBytes);
    // A file that could not be read counts as having fonts, which sends it to the opener and not
    // to the scanned-page road.
    if (!read.ok()) return true;
    // Lower case lets one spelling match each way the words are written: "/BaseFont" is found as
    // "basefont".
    const std::string lower = platform::ToLower1252(read.bytes);
    for (const char* word : {"basefont", "fontname"}) {
        const size_t at = lower.find(word);
        if (at != std::string::npos && at > 0) return true;
    }
    // Fonts kept in compressed object streams show no such word in the file: the font lister sees them.
    const std::string lister = FindConverterProgram("pdffonts.exe");
    // Without the lister the plain search decides alone, and the PDF is taken for a scan.
    if (lister.empty()) return false;
    platform::RunRequest request;
    request.program = lister;
    // Made absolute so that the lister finds the file whatever folder it runs in.
    request.arguments = {platform::PathTo1252(std::filesystem::absolute(platform::PathFrom1252(path1252)))};
    request.timeoutMs = GetConverterLimits().pdfTextMs;
    const platform::ProcessResult result = platform::Processes().Run(request);
    // A lister that ran out of time or failed gives no list to count, and the answer is then "no
    // fonts".
    if (!result.finished || result.exitCode != 0) return false;
    // A header of two lines, then one line per font.
    return std::count(result.standardOutput.begin(), result.standardOutput.end(), '\n') > 2;
}
