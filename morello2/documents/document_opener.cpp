// CMainFrame::OpenDocumentWithConversion: the file's kind from the end of its name decides whether it streams in
// as RTF, goes through the word-processor import, the e-book converter or the PDF text test, or loads as plain
// text with its misread characters repaired.
#include "morello2/documents/document_opener.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/splash.h"
#include "morello2/documents/document_kinds.h"
#include "morello2/documents/outside_converters.h"
#include "morello2/documents/pdf_paragraphs.h"
#include "morello2/documents/text_repair.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/spell_check.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

std::string g_documentFileName;

namespace {

constexpr const char* kEbookConverterName = "ebc.exe";
constexpr const char* kPdfTextName = "pdftotext.exe";
constexpr const char* kPdfLayoutName = "pdftohtml.exe";

void Warn(const std::string& text1252) {
    platform::ui::MessageBox(platform::FromCp1252(text1252), QString(), platform::ui::MessageButtons::Ok,
                             platform::ui::MessageIcon::Warning);
}

// A message with the reason under it, when there is one.
std::string WithReason(const std::string& text, const std::string& reason) {
    return reason.empty() ? text : text + "\n\n" + reason;
}

const char* const kCannotOpen = "D\xE9sol\xE9, le logiciel ne peut ouvrir ce fichier ...";
const char* const kCouldNotOpen = "D\xE9sol\xE9, le fichier n'a pu \xEAtre ouvert!  ";
const char* const kInUse = "Le document est utilis\xE9 par une autre application et n'est pas accessible !";

// The kept path g_documentPath points to again when the routine returns, so a converted file's temporary path
// never outlives its conversion.
struct DocumentPathKeeper {
    std::string kept = g_documentPath;
    ~DocumentPathKeeper() { g_documentPath = kept; }
};

} // namespace

platform::RtfReadReport CMainFrame::ReadRtfInParts(CMorello2View& view, const std::string& rtf) {
    // A few milliseconds of the file at a time, each part shown, with the window's events let through between the
    // parts: the window keeps answering over a long text. The pupil's input waits for the whole text, and so do
    // the spelling check, the delayed start-up and closing the window.
    ++g_textOpening;
    const platform::RtfReadReport report =
        view.StreamInRtfInParts(rtf, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    --g_textOpening;
    CloseIfAskedWhileOpening();
    return report;
}

void CMainFrame::CloseIfAskedWhileOpening() {
    if (m_closeAskedWhileOpening && !g_textOpening) {
        m_closeAskedWhileOpening = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

bool CanOpenForReading(const std::string& path1252) {
    const int fd = ::open(platform::PathFrom1252(path1252).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void LoadPlainTextIntoView(CMorello2View& view, const std::string& bytes, bool utf8Declared) {
    view.StreamInUnicodeText(DecodeOpenedText(bytes, utf8Declared));
    view.SetSel(0, -1);
    view.OnFontName();
    view.OnFontSize();
    platform::CharFormat plain = view.GetSelectionCharFormat();
    plain.mask = platform::kCfmBold;
    plain.effects = 0;
    view.SetSelectionCharFormat(plain);
    view.SetSel(0, 0);
}

bool LoadScannedPdfIntoView(CMorello2View& view, const std::string& path1252) {
    CSplash banner(".\\Screen\\phasepdf.bmp");
    banner.Show();
    const PdfText recognised = RecognisePdfPages(path1252);
    banner.Close();
    if (!recognised.HasText()) {
        std::string reason = ConversionFailureText(recognised.status, "Ocr-Tellaro");
        if (recognised.status == ConversionStatus::Done) reason = "Aucun texte n'a \xE9t\xE9 reconnu dans ce PDF.";
        Warn(WithReason(kCannotOpen, reason));
        return false;
    }
    LoadPlainTextIntoView(view, recognised.text, true);
    return true;
}

bool CMainFrame::OpenDocumentWithConversion(int pdfAsPlainText, int pdfTextChecked, int utf8Text, int noLinks,
                                            int keepLinks, int fromUser) {
    const DocumentPathKeeper keeper;
    const std::string path = g_documentPath;
    // 1-2. The file must be there and readable.
    if (!FileExists(path)) {
        Warn(FormatText("Le fichier %s est introuvable...", path.c_str()));
        return false;
    }
    if (IsDocxOrRtfName(path) && !CanOpenForReading(path)) {
        Warn(kInUse);
        return false;
    }
    CMorello2View* view = GetActiveEditView();
    if (!view) return false;
    // 3-5. The banner while the file is worked on; the text is saved beside the document under its name + ".rtf"
    // (a conversion's product keeps the document's own name: its temporary folder goes away).
    CSplash banner(".\\Screen\\conv.bmp");
    banner.Show();
    DocumentKind kind = DocumentKindOf(path);
    if (fromUser) view->filePath = path + ".rtf";

    // 6. Word and OpenDocument files: the word-processor import.
    if (kind == DocumentKind::WordOrOpenDocument) {
        banner.Close();
        const bool imported =
            view->ImportThroughWordPad(path, view->fileTitle, noLinks != 0, keepLinks != 0, fromUser == 0);
        if (imported) view->SetModify(false);
        return imported;
    }

    // 7. A PDF is tested for a text layer first; one made of page pictures goes to OCR.
    if (kind == DocumentKind::Pdf && !pdfAsPlainText) {
        kind = DocumentKind::EbookOrWebPage;
        if (!pdfTextChecked) {
            const PdfText test = ConvertPdfToText(path);
            if (!test.HasText()) {
                banner.Close();
                if (test.status != ConversionStatus::Done) {
                    Warn(WithReason(kCannotOpen, ConversionFailureText(test.status, kPdfTextName)));
                    return false;
                }
                return LoadScannedPdfIntoView(*view, path);
            }
        }
    }

    // 8. A PDF with text: its paragraphs rebuilt from its lines' places and fonts. The e-book converter would
    // keep every line of the PDF as a line of its own and add the PDF's outline as text; it stays the road when
    // the line reader is missing.
    bool pdfParagraphs = false;
    std::string bytes;
    if (kind == DocumentKind::EbookOrWebPage && DocumentKindOf(path) == DocumentKind::Pdf) {
        const Conversion layout = ConvertPdfToLayout(path);
        if (layout.status != ConversionStatus::ConverterMissing) {
            std::vector<PdfParagraph> paragraphs;
            if (layout.ok()) {
                platform::FileRead listing = platform::ReadWholeFile1252(layout.outputPath, kMaxOpenedFileBytes);
                if (listing.ok())
                    paragraphs =
                        ParagraphsFromPdfXml(QByteArray::fromStdString(listing.bytes),
                                             [](const QString& word) { return IsKnownWord(platform::ToCp1252(word)); });
            }
            if (paragraphs.empty()) {
                banner.Close();
                Warn(WithReason(
                    kCannotOpen,
                    ConversionFailureText(layout.ok() ? ConversionStatus::Failed : layout.status, kPdfLayoutName)));
                return false;
            }
            bytes = PdfParagraphsToRtf(paragraphs, g_fontName.empty() ? std::string("Arial") : g_fontName,
                                       g_fontSize > 0 ? g_fontSize : 12);
            pdfParagraphs = true;
            kind = DocumentKind::Rtf;
        }
    }

    // 8. E-books, web pages, and PDFs with text when the line reader is missing: the e-book converter, then this
    // routine on its output.
    if (kind == DocumentKind::EbookOrWebPage) {
        const Conversion conversion = RunBatchConversion(path, utf8Text != 0);
        banner.Close();
        if (conversion.ok()) {
            g_documentPath = conversion.outputPath;
            return OpenDocumentWithConversion(0, 0, utf8Text, noLinks, keepLinks, 0);
        }
        const std::string reason = ConversionFailureText(conversion.status, kEbookConverterName);
        // Only a converter that ran and failed may still give the text alone; a missing or hanging one would not.
        if (utf8Text || conversion.status != ConversionStatus::Failed) {
            Warn(WithReason(kCannotOpen, reason));
            return false;
        }
        const QString question =
            QString::fromUtf8("Le traitement du fichier a rencontré un problème...\n\nVoulez vous que Tellaro tente de "
                              "récupérer le texte seulement ?");
        if (!platform::ui::AskYesNo(question)) return false;
        return OpenDocumentWithConversion(0, 0, 1, noLinks, keepLinks, 0);
    }

    // 9-10. The direct load: a PDF's text without layout, an RTF, or any other file as plain text.
    bool utf8 = utf8Text != 0;
    bool read = true;
    if (pdfParagraphs) {
        // Already read: the RTF of the PDF's paragraphs.
    } else if (kind == DocumentKind::Pdf) {
        const PdfText text = ConvertPdfToText(path);
        if (text.status != ConversionStatus::Done) {
            banner.Close();
            Warn(WithReason(kCouldNotOpen, ConversionFailureText(text.status, kPdfTextName)));
            return false;
        }
        bytes = text.text;
        utf8 = true;
    } else {
        platform::FileRead file = platform::ReadWholeFile1252(path, kMaxOpenedFileBytes);
        if (!file.ok()) {
            Warn(WithReason(kCouldNotOpen, platform::ToCp1252(ReadFailureText(file.error))));
            read = false;
        }
        bytes = std::move(file.bytes);
    }
    if (read && kind == DocumentKind::Rtf) {
        // An RTF file keeps its own path, so saving writes back to it (a PDF's paragraphs are saved beside it).
        if (fromUser && !pdfParagraphs) view->filePath = path;
        const QPointer<CMorello2View> shown(view);
        const platform::RtfReadReport report = ReadRtfInParts(*view, bytes);
        if (!shown) {
            banner.Close();
            return false; // closed while it was read
        }
        if (!report.ok) {
            banner.Close();
            Warn(WithReason(kCouldNotOpen, "Ce n'est pas un fichier RTF."));
            return false;
        }
    } else if (read) {
        LoadPlainTextIntoView(*view, bytes, utf8);
    }
    view->SetSel(0, 0);
    if (spellingCheckOn) view->CheckSpelling();
    if (CMorello2Doc* doc = view->GetDocument(); doc && !view->documentName.empty())
        doc->SetTitle(platform::FromCp1252(view->documentName));
    view->SetModify(false);
    banner.Close();
    return read;
}
