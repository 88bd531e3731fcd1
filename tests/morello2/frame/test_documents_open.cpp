// Opening documents as a user does, through File Open's road, with the real converters: e-books, web pages,
// Word and OpenDocument files, PDFs with text and made of pictures, plain text of either encoding; and the bad
// cases (a damaged file, a hanging or missing converter, an empty file, a name no shell could take) each with a
// clear message and the user's file untouched.
#include "frame_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/documents/document_opener.h"
#include "morello2/documents/outside_converters.h"
#include "morello2/documents/work_backup.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "platform/richedit/rich_document.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "support/bounded_wait.h"
#include "support/hostile_inputs.h"
#include "support/loopback_http_server.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>
#include <QXmlStreamReader>

#include <filesystem>

using namespace frametest;
using shelltest::ReadFile;
using shelltest::WriteFile;
namespace fs = std::filesystem;

namespace {

// The 1252 bytes of a text written here in UTF-8.
std::string W(const char* utf8) {
    return platform::ToCp1252(QString::fromUtf8(utf8));
}

bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

const char* const kPage = "<html><head><meta charset=\"utf-8\"><title>Livre</title></head><body>"
                          "<h1>Le chapitre</h1><p>Un <b>texte</b> de l'été : «bonjour» à la maison.</p>"
                          "</body></html>";

const char* const kPdfSources[] = {"paragraphes", "chapitres", "listes", "colonnes", "livre"};

// What a LibreOffice document says: its paragraphs (headings and list items included) with blanks made single and
// soft hyphens left out, and its words set in bold or italic, each with its paragraph and the text before it.
struct MarkedWord {
    int paragraph = 0;
    QString before;
    QString word;
};
struct SourceDocument {
    QStringList paragraphs;
    std::vector<MarkedWord> boldWords;
    std::vector<MarkedWord> italicWords;
};

QString Tidy(QString text) {
    text.remove(QChar(0x00AD));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text.simplified();
}

SourceDocument ReadSource(const QString& path) {
    SourceDocument source;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return source;
    QXmlStreamReader reader(&file);
    QString paragraph, span, spanStyle, before;
    bool inParagraph = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringRef name = reader.name();
        if (reader.isStartElement() && (name == QLatin1String("p") || name == QLatin1String("h"))) {
            inParagraph = true;
            paragraph.clear();
        } else if (reader.isEndElement() && (name == QLatin1String("p") || name == QLatin1String("h"))) {
            inParagraph = false;
            source.paragraphs << Tidy(paragraph);
        } else if (reader.isStartElement() && name == QLatin1String("span")) {
            spanStyle = reader.attributes().value(QLatin1String("text:style-name")).toString();
            span.clear();
            before = paragraph;
        } else if (reader.isEndElement() && name == QLatin1String("span")) {
            (spanStyle == QLatin1String("B") ? source.boldWords : source.italicWords)
                .push_back({static_cast<int>(source.paragraphs.size()), Tidy(before).right(12), Tidy(span)});
            spanStyle.clear();
        } else if (reader.isStartElement() && name == QLatin1String("s")) {
            paragraph += QLatin1Char(' ');
        } else if (reader.isCharacters() && inParagraph) {
            paragraph += reader.text();
            if (!spanStyle.isEmpty()) span += reader.text();
        }
    }
    return source;
}

// The documents of the tests, made once by the converters themselves.
class Fixtures {
public:
    static Fixtures& Get() {
        static Fixtures fixtures;
        return fixtures;
    }
    std::string Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)).toStdString(); }
    bool ok = false;

private:
    Fixtures() {
        WriteFile(Path("page.html"), kPage);
        const QString dir = m_dir.path();
        ok = Run("ebook-convert", {dir + "/page.html", dir + "/Livre.EPUB"}) &&
             Run("ebook-convert", {dir + "/page.html", dir + "/lettre.docx"}) &&
             Run("soffice", {"-env:UserInstallation=file://" + dir + "/profile", "--headless", "--convert-to", "odt",
                             "--outdir", dir, dir + "/lettre.docx"});
        // PDFs written by LibreOffice from documents of French text: paragraphs, headings, lists, two columns,
        // a book page with indented paragraphs and no space between them.
        QStringList arguments = {
            "-env:UserInstallation=file://" + dir + "/profile", "--headless", "--convert-to", "pdf", "--outdir", dir};
        for (const char* name : kPdfSources)
            arguments << QStringLiteral(TELLARO_TEST_DATA_DIR "/documents/%1.fodt").arg(QLatin1String(name));
        ok = ok && Run("soffice", arguments);
        MakeTextPdf(Path("cours.pdf"));
        MakeScannedPdf(Path("scan.pdf"));
    }
    static void MakeTextPdf(const std::string& path) {
        QPdfWriter writer(QString::fromStdString(path));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        painter.drawText(QPointF(500, 1000), QString::fromUtf8("La leçon de l'été commence à huit heures."));
    }
    // A page that is only a picture of a line of text, as a scanner gives.
    static void MakeScannedPdf(const std::string& path) {
        QImage image(1600, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
            painter.drawText(QPointF(40, 180), QStringLiteral("Bonjour les enfants"));
        }
        QPdfWriter writer(QString::fromStdString(path));
        QPainter painter(&writer);
        painter.drawImage(QRect(0, 0, 8000, 1500), image);
    }
    QTemporaryDir m_dir;
};

class DocumentsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(Fixtures::Get().ok) << "the converters could not make the fixtures";
        platform::SetProcesses(nullptr);
        // The French dictionaries, which tell a word cut at a line's end from a compound word.
        for (const char* name : {"dic.lib", "dcp.lib"})
            fs::copy_file(std::string(TELLARO_BIN_DIR) + "/" + name, PathIn(name),
                          fs::copy_options::overwrite_existing);
        ASSERT_TRUE(Start());
        // The program folder of the tests has no OCR program: the built one reads the scanned pages.
        OverrideConverterProgram("Ocr-Tellaro", std::string(TELLARO_BIN_DIR) + "/RLIB/OCRTEL/Ocr-Tellaro");
    }
    void TearDown() override {
        OverrideConverterProgram("Ocr-Tellaro", {});
        OverrideConverterProgram("ebc.exe", {});
        OverrideConverterProgram("pdftotext.exe", {});
        OverrideConverterProgram("pdftohtml.exe", {});
        SetConverterLimits({});
        FrameTest::TearDown();
    }
    // A copy of a fixture in the test's folder under the name given.
    std::string Copy(const char* fixture, const std::string& name) {
        fs::copy_file(Fixtures::Get().Path(fixture), PathIn(name), fs::copy_options::overwrite_existing);
        return PathIn(name);
    }
    // Opens the file as File Open does; the text of the view that opened.
    std::string Open(const std::string& path) {
        Frame()->OpenChosenFile(path);
        return View() ? View()->GetText() : std::string();
    }
    QStringList Messages() const {
        QStringList texts;
        for (const auto& box : dialogs->MessageBoxes())
            texts << box.text;
        return texts;
    }
};

TEST_F(DocumentsTest, AnEbookAndAWebPageOpenWithTheirTextAndFormatting) {
    const std::string text = Open(Copy("Livre.EPUB", "Livre.EPUB"));
    EXPECT_NE(text.find(W("Un texte de l'été : «bonjour» à la maison.")), std::string::npos) << text;
    EXPECT_EQ(View()->documentName, "Livre");
    EXPECT_EQ(View()->filePath, PathIn("Livre.EPUB.rtf")) << "saved beside the book, never in the work folder";
    EXPECT_EQ(Frame()->ActiveDocument()->Title(), QStringLiteral("Livre"));
    const int bold = static_cast<int>(text.find("texte"));
    EXPECT_TRUE(View()->GetCharFormatAt(bold).effects & platform::kCfeBold) << "the converter's formatting is kept";
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("|").toStdString();

    // Only the last characters of a name count: "notes.xhtm" is a web page.
    EXPECT_NE(Open(Copy("page.html", "notes.xhtm")).find(W("«bonjour»")), std::string::npos);
    EXPECT_EQ(View()->documentName, "notes");
    // No work folder is left behind.
    const QString temp = QString::fromStdString(platform::UserFilePath("Temp"));
    EXPECT_TRUE(QDir(temp).entryList({"conversion-*"}, QDir::Dirs).isEmpty());
}

TEST_F(DocumentsTest, WordAndOpenDocumentFilesAndAReadOnlyRtfOpen) {
    EXPECT_NE(Open(Copy("lettre.docx", "lettre.docx")).find(W("l'été")), std::string::npos);
    EXPECT_EQ(View()->documentName, "lettre");
    EXPECT_EQ(View()->filePath, PathIn("lettre.docx.rtf"));
    EXPECT_NE(Open(Copy("lettre.odt", "devoir.odt")).find(W("«bonjour»")), std::string::npos);
    EXPECT_EQ(View()->documentName, "devoir");

    // A read-only RTF (and DOCX) opens: only reading is asked of it. Its own path stays the one saving writes to.
    WriteFile(PathIn("lecture.rtf"), "{\\rtf1\\ansi Une lecture {\\b grasse}.}");
    fs::permissions(PathIn("lecture.rtf"), fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_EQ(Open(PathIn("lecture.rtf")), "Une lecture grasse.");
    EXPECT_EQ(View()->filePath, PathIn("lecture.rtf"));
    fs::permissions(PathIn("lettre.docx"), fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_NE(Open(PathIn("lettre.docx")).find(W("l'été")), std::string::npos);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("|").toStdString();
}

// A long RTF comes in a part at a time with the window's events running between the parts: a timer due meanwhile
// runs while the text is not whole, the spelling check and a backup wait for it, and the opened text is exactly the
// file read at once (formats, no undo step, not modified).
TEST_F(DocumentsTest, ALongRtfOpensAPartAtATimeAndEndsAsReadAtOnce) {
    const std::string rtf = LongColouredRtf();
    WriteFile(PathIn("long.rtf"), rtf);
    platform::RichDocument once;
    ASSERT_TRUE(once.LoadRtf(rtf).ok);

    int lengthWhileOpening = -1, openingWhileOpening = 0;
    bool backupWaited = false, halfBackedUp = true, backupFolderMade = false;
    QTimer::singleShot(0, [&] {
        CMorello2View* view = View();
        if (!view) return;
        lengthWhileOpening = view->GetTextLength();
        openingWhileOpening = g_textOpening;
        platform::RtfInParts backup(view->Document());
        backupWaited = !backup.Step(std::chrono::steady_clock::time_point::max());
        Frame()->spellingCheckOn = 1;
        view->CheckSpelling(); // refused until the text is whole
        Frame()->spellingCheckOn = 0;
    });
    // A backup made at once (the program folder gone) while part of the text is in leaves the half-read text out:
    // its half would be taken for the text at the next start.
    QTimer halfIn;
    QObject::connect(&halfIn, &QTimer::timeout, [&] {
        CMorello2View* view = View();
        if (!view || view->GetTextLength() < 2 || !view->Document().IsLoading()) return;
        halfIn.stop();
        const int enabled = g_workBackupEnabled;
        g_workBackupEnabled = 1;
        SaveWorkBackupOf(*Frame(), false);
        g_workBackupEnabled = enabled;
        halfBackedUp = fs::exists(platform::PathFrom1252(WorkBackupFolder(false) + view->documentName + ".rtf"));
        backupFolderMade = fs::exists(platform::PathFrom1252(WorkBackupFolder(false)));
    });
    halfIn.start(0);
    Frame()->OpenChosenFile(PathIn("long.rtf"));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(openingWhileOpening, 1);
    EXPECT_GE(lengthWhileOpening, 0);
    EXPECT_LT(lengthWhileOpening, once.Length());
    EXPECT_TRUE(backupWaited);
    EXPECT_TRUE(backupFolderMade);
    EXPECT_FALSE(halfBackedUp);
    EXPECT_EQ(g_textOpening, 0);
    EXPECT_EQ(View()->GetText(), once.Text());
    EXPECT_EQ(View()->StreamOutRtf(), once.ToRtf());
    EXPECT_FALSE(View()->GetModify());
    EXPECT_FALSE(View()->CanUndo());
    EXPECT_EQ(View()->filePath, PathIn("long.rtf"));
    EXPECT_FALSE(HasMisspellingMark(*View(), 3));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("|").toStdString();
}

TEST_F(DocumentsTest, PlainTextOfEitherEncodingTakesTheRibbonFontAndNoBold) {
    WriteFile(PathIn("story.txt"), "L'\xC3\xA9t\xC3\xA9 \xC3\xA0 S\xC3\x83O PAULO"); // UTF-8
    EXPECT_EQ(Open(PathIn("story.txt")), W("L'été à SÃO PAULO"));
    EXPECT_EQ(View()->filePath, PathIn("story.txt.rtf"));
    EXPECT_EQ(View()->documentName, "story");
    WriteFile(PathIn("latin.txt"), W("L'été à SÃO PAULO, «Ã©tÃ©»")); // 1252 with pasted UTF-8 pairs
    EXPECT_EQ(Open(PathIn("latin.txt")), W("L'été à SÃO PAULO, «été»"));
    const platform::CharFormat format = View()->GetCharFormatAt(2);
    EXPECT_FALSE(format.effects & platform::kCfeBold);
    EXPECT_EQ(format.faceName, Frame()->Ribbon().Text(viewcmd::kFontName));
    // ".doc" is no Word file for the opener: it loads as plain text.
    WriteFile(PathIn("vieux.doc"), "du texte");
    EXPECT_EQ(Open(PathIn("vieux.doc")), "du texte");
}

TEST_F(DocumentsTest, APdfWithTextOpensAndAScannedOneIsRead) {
    EXPECT_NE(Open(Copy("cours.pdf", "cours.pdf")).find(W("leçon de l'été")), std::string::npos);
    EXPECT_EQ(View()->documentName, "cours");
    const std::string scanned = Open(Copy("scan.pdf", "scan.pdf"));
    EXPECT_NE(scanned.find("enfants"), std::string::npos) << scanned;
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("|").toStdString();
}

// Each PDF that LibreOffice wrote comes in with the source's paragraphs, one for one: lines joined, the words cut at
// line ends whole again, headings and list items apart, nothing added; the bold and italic words are so again.
TEST_F(DocumentsTest, APdfComesInAsTheParagraphsOfItsSource) {
    for (const char* name : kPdfSources) {
        SCOPED_TRACE(name);
        const SourceDocument source =
            ReadSource(QStringLiteral(TELLARO_TEST_DATA_DIR "/documents/%1.fodt").arg(QLatin1String(name)));
        ASSERT_GE(source.paragraphs.size(), 5);
        const std::string text = Open(Copy((std::string(name) + ".pdf").c_str(), std::string(name) + ".pdf"));
        QStringList paragraphs = platform::FromCp1252(text).split(QLatin1Char('\r'));
        static const QRegularExpression kListMark(QStringLiteral("^([\\x{2022}\\x{25E6}]|\\d+\\.) "));
        for (QString& paragraph : paragraphs)
            paragraph = Tidy(paragraph).remove(kListMark);
        EXPECT_EQ(paragraphs.join(QStringLiteral("\n")).toStdString(),
                  source.paragraphs.join(QStringLiteral("\n")).toStdString());
        EXPECT_EQ(text.find("Outline"), std::string::npos);
        // Headings are bold and larger than the text after them.
        const int heading = 0;
        const int body = static_cast<int>(text.find('\r')) + 1;
        EXPECT_TRUE(View()->GetCharFormatAt(heading).effects & platform::kCfeBold);
        EXPECT_GT(View()->GetCharFormatAt(heading).height, View()->GetCharFormatAt(body).height);
        const QString all = platform::FromCp1252(text);
        // The effects of the word's middle letter, found after the text before it in its paragraph.
        std::vector<int> starts = {0};
        for (const QString& paragraph : platform::FromCp1252(text).split(QLatin1Char('\r')))
            starts.push_back(starts.back() + static_cast<int>(paragraph.size()) + 1);
        auto formatOf = [&](const MarkedWord& marked) {
            const QString needle = marked.before + QLatin1Char(' ') + marked.word;
            const int at =
                static_cast<int>(all.indexOf(needle, starts[std::min<size_t>(marked.paragraph, starts.size() - 1)]));
            EXPECT_GE(at, 0) << needle.toStdString();
            return at >= 0 ? View()
                                 ->GetCharFormatAt(at + static_cast<int>(needle.size() - marked.word.size() / 2) - 1)
                                 .effects
                           : 0u;
        };
        for (const MarkedWord& word : source.boldWords)
            EXPECT_TRUE(formatOf(word) & platform::kCfeBold) << word.word.toStdString();
        for (const MarkedWord& word : source.italicWords)
            EXPECT_TRUE(formatOf(word) & platform::kCfeItalic) << word.word.toStdString();
        const QStringList last = source.paragraphs.last().split(' ');
        EXPECT_FALSE(formatOf({static_cast<int>(source.paragraphs.size()) - 1, last[0], last[1]}) &
                     (platform::kCfeBold | platform::kCfeItalic));
        EXPECT_EQ(View()->filePath, PathIn(std::string(name) + ".pdf.rtf")) << "the PDF itself is never written";
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("|").toStdString();
}

TEST_F(DocumentsTest, BadFilesAndConvertersGiveAClearMessageAndLeaveTheFileAlone) {
    const std::string damaged = "PK\x03\x04 ceci n'est pas un livre";
    WriteFile(PathIn("abime.epub"), damaged);
    dialogs->answers.push_back(platform::ui::Answer::Yes); // try the text alone: that fails too
    Open(PathIn("abime.epub"));
    ASSERT_EQ(Messages().size(), 2) << Messages().join("|").toStdString();
    EXPECT_TRUE(Messages()[0].startsWith(QString::fromUtf8("Le traitement du fichier a rencontré un problème")));
    EXPECT_TRUE(Messages()[1].startsWith(QString::fromUtf8("Désolé, le logiciel ne peut ouvrir ce fichier ...")));
    EXPECT_EQ(ReadFile(PathIn("abime.epub")), damaged);

    WriteFile(PathIn("abime.pdf"), "%PDF-1.4 tronqu\xE9");
    Open(PathIn("abime.pdf"));
    EXPECT_TRUE(Messages().last().startsWith(QString::fromUtf8("Désolé, le logiciel ne peut ouvrir ce fichier")));
    WriteFile(PathIn("vide.txt"), "");
    Open(PathIn("vide.txt"));
    EXPECT_EQ(Messages().last(), QStringLiteral("Le fichier est vide ..."));
    Open(PathIn("absent.epub"));
    EXPECT_EQ(Messages().last(), QString::fromStdString("Le fichier " + PathIn("absent.epub") + " est introuvable..."));

    // A converter that hangs is ended at its limit, with the helper it started.
    const std::string hang = PathIn("hang.sh");
    WriteFile(hang, "#!/bin/sh\nsleep 60\n");
    fs::permissions(hang, fs::perms::owner_all, fs::perm_options::replace);
    OverrideConverterProgram("ebc.exe", hang);
    SetConverterLimits({1000, 1000, 1000, 1000});
    Open(Copy("Livre.EPUB", "Livre.epub"));
    EXPECT_NE(Messages().last().indexOf(QString::fromUtf8("arrêté")), -1) << Messages().last().toStdString();
    // A missing converter says which one.
    OverrideConverterProgram("ebc.exe", "-");
    Open(PathIn("Livre.epub"));
    EXPECT_NE(Messages().last().indexOf(QStringLiteral("ebook-convert")), -1) << Messages().last().toStdString();
    OverrideConverterProgram("pdftotext.exe", "-");
    Open(Copy("cours.pdf", "cours.pdf"));
    EXPECT_NE(Messages().last().indexOf(QStringLiteral("pdftotext")), -1) << Messages().last().toStdString();
}

TEST_F(DocumentsTest, ANameNoShellCouldTakeReachesTheConverterSafely) {
    const std::string name = "-mon \"livre\" 100% $HOME `x`.epub";
    const std::string text = Open(Copy("Livre.EPUB", name));
    EXPECT_NE(text.find(W("«bonjour»")), std::string::npos) << Messages().join("|").toStdString();
    EXPECT_EQ(View()->documentName, "-mon \"livre\" 100% $HOME `x`");
    EXPECT_EQ(ReadFile(PathIn(name)), ReadFile(Fixtures::Get().Path("Livre.EPUB")));
}

TEST_F(DocumentsTest, AOneByteOutputNeverCountsAndADamagedWordFileIsRefused) {
    // A converter that says it saved its output but wrote a single byte has failed.
    const std::string oneByte = PathIn("un-octet.sh");
    WriteFile(oneByte, "#!/bin/sh\nprintf x > \"$2\"\necho \"conversion... Output saved to $2\"\n");
    fs::permissions(oneByte, fs::perms::owner_all, fs::perm_options::replace);
    OverrideConverterProgram("ebc.exe", oneByte);
    dialogs->answers.push_back(platform::ui::Answer::No);
    EXPECT_TRUE(Open(Copy("Livre.EPUB", "Livre.epub")).empty());
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(QString::fromUtf8("Le traitement du fichier a rencontré un problème")));

    const std::string damaged = "PK\x03\x04 ceci n'est pas une lettre";
    WriteFile(PathIn("abimee.docx"), damaged);
    View()->SetText("");
    Open(PathIn("abimee.docx"));
    EXPECT_EQ(Messages().size(), 2) << Messages().join("|").toStdString();
    EXPECT_EQ(Messages().last(), QString::fromUtf8("Tellaro ne peut pas ouvrir ce fichier  (:-(("));
    EXPECT_EQ(ReadFile(PathIn("abimee.docx")), damaged);
}

} // namespace

// Numbers are never marked as misspelled in an opened text; an unknown word still is.
TEST_F(DocumentsTest, NumbersOfAnOpenedTextAreNotMarkedAsMisspelled) {
    Frame()->spellingCheckOn = 1;
    WriteFile(PathIn("prix.txt"), "12,50 8 2025 1914-1918 2e zorglub");
    ASSERT_EQ(Open(PathIn("prix.txt")), "12,50 8 2025 1914-1918 2e zorglub");
    std::string marks;
    for (int i = 0; i < View()->GetTextLength(); ++i)
        marks += HasMisspellingMark(*View(), i) ? 'x' : '.';
    EXPECT_EQ(marks, "..........................xxxxxxx");
    Frame()->spellingCheckOn = 0;
}

// Two files of one name and two kinds open in two tabs named with their extensions; the documents keep their name.
TEST_F(DocumentsTest, TwoFilesOfTheSameNameShowTheirExtensionsInTheirTabs) {
    Open(Copy("lettre.odt", "cours.odt"));
    platform::ui::Document* odt = Frame()->ActiveDocument();
    EXPECT_EQ(odt->Title(), QStringLiteral("cours")) << "alone, the name is enough";
    EXPECT_NE(Open(Copy("cours.pdf", "cours.pdf")).find(W("leçon")), std::string::npos);
    platform::ui::Document* pdf = Frame()->ActiveDocument();
    ASSERT_NE(odt, pdf);
    EXPECT_EQ(odt->Title(), QStringLiteral("cours.odt"));
    EXPECT_EQ(pdf->Title(), QStringLiteral("cours.pdf"));
    EXPECT_EQ(View()->documentName, "cours");
}

namespace {

// An OpenDocument text whose picture is linked, not embedded: the converter would fetch it from `url`.
std::string OdtLinkingAPicture(const std::string& url) {
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\"><office:body>"
        "<office:text><text:p>Une image du soleil <draw:frame draw:name=\"soleil\" svg:width=\"2cm\" "
        "svg:height=\"2cm\" text:anchor-type=\"as-char\"><draw:image xlink:href=\"" +
        url +
        "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame> et la fin."
        "</text:p></office:text></office:body></office:document-content>";
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    return hostile::StoredZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                               {"META-INF/manifest.xml", manifest},
                               {"content.xml", content}});
}

} // namespace

// A document opened for a pupil never reaches the network: a picture it links on a server is not fetched, while
// the converter run by hand on the same file does fetch it (so the server would see the request).
TEST_F(DocumentsTest, AConverterRunOnADocumentMakesNoConnection) {
    QImage sun(8, 8, QImage::Format_RGB32);
    sun.fill(Qt::yellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sun.save(&buffer, "PNG");
    testsupport::ThreadedLoopbackServer server(png.toStdString());
    ASSERT_TRUE(server.Listen());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/soleil.png";
    WriteFile(PathIn("soleil.odt"), OdtLinkingAPicture(url));

    // The converter alone, as anyone would run it: it asks the server for the picture.
    QTemporaryDir alone;
    ASSERT_TRUE(
        ::Run("soffice", {"-env:UserInstallation=file://" + alone.path() + "/profile", "--headless", "--convert-to",
                          "rtf", "--outdir", alone.path(), QString::fromStdString(PathIn("soleil.odt"))}));
    EXPECT_TRUE(tellaro_test::WaitFor([&] { return server.Connections() > 0; }, std::chrono::seconds(10)))
        << "the fixture links nothing the converter fetches";
    const int before = server.Connections();

    const std::string text = Open(PathIn("soleil.odt"));
    EXPECT_NE(text.find("Une image du soleil"), std::string::npos) << text;
    EXPECT_NE(text.find("et la fin."), std::string::npos) << text;
    // Anything the converter had sent would have reached the server by now; a connection made here still does.
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(server.Port()));
    ASSERT_TRUE(probe.waitForConnected(5000));
    probe.write("GET /sonde HTTP/1.0\r\n\r\n");
    probe.waitForBytesWritten(5000);
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return server.Connections() > before; }, std::chrono::seconds(10)));
    EXPECT_EQ(server.Connections(), before + 1) << "the converter run for the pupil reached the network";
}
