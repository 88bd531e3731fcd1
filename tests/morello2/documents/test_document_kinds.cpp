// The kinds of documents by the end of their names, the titles the open commands give, the file length and the
// verdict of a converter's log.
#include "morello2/documents/document_kinds.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

TEST(DocumentKinds, TheEndOfTheNameDecidesWithoutCase) {
    const struct {
        const char* path;
        DocumentKind kind;
    } cases[] = {
        {"/livres/Livre.EPUB", DocumentKind::EbookOrWebPage},
        {"notes.xhtm", DocumentKind::EbookOrWebPage}, // only the last characters count
        {"page.html", DocumentKind::EbookOrWebPage},
        {"conte.mobi", DocumentKind::EbookOrWebPage},
        {"conte.azw", DocumentKind::EbookOrWebPage},
        {"conte.AZW3", DocumentKind::EbookOrWebPage},
        {"lettre.docx", DocumentKind::WordOrOpenDocument},
        {"lettre.ODT", DocumentKind::WordOrOpenDocument},
        {"vieux.doc", DocumentKind::PlainText}, // only odt and docx go to the word-processor import
        {"devoir.Rtf", DocumentKind::Rtf},
        {"cours.PDF", DocumentKind::Pdf},
        {"story.txt", DocumentKind::PlainText},
        {"pdf", DocumentKind::PlainText}, // three characters or fewer have no kind
        {"htm", DocumentKind::PlainText},
        {"ahtm", DocumentKind::PlainText}, // the e-book ends need more than 4 characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentKindOf(c.path), c.kind) << c.path;
}

TEST(DocumentKinds, DocxOrRtfImagesAndPdfNames) {
    EXPECT_TRUE(IsDocxOrRtfName("a.DOCX"));
    EXPECT_TRUE(IsDocxOrRtfName("a.rtf"));
    EXPECT_FALSE(IsDocxOrRtfName(".rtf")); // 4 characters or fewer
    EXPECT_FALSE(IsDocxOrRtfName("a.odt"));
    for (const char* image : {"scan.jpeg", "scan.TIFF", "a.png", "a.jp2", "a.gif", "a.bmp"})
        EXPECT_TRUE(IsImageFileName(image)) << image;
    for (const char* other : {"png", "a.pdf", "a.txt"})
        EXPECT_FALSE(IsImageFileName(other)) << other;
    EXPECT_TRUE(IsPdfFileName("Cours.PDF"));
    EXPECT_FALSE(IsPdfFileName("pdf"));
}

TEST(DocumentKinds, TitlesCutTheExtensionAtTheFourthOrFifthCharacterFromTheEnd) {
    EXPECT_EQ(TitleFromFileName("lettre.docx"), "lettre");
    EXPECT_EQ(TitleFromFileName("lettre.txt"), "lettre");
    EXPECT_EQ(TitleFromFileName("notes.html"), "notes");
    EXPECT_EQ(TitleFromFileName("a.b"), "a.b");
    EXPECT_EQ(TitleFromFileName("archive"), "archive");
    EXPECT_EQ(TitleFromFileName("x.y.docx"), "x.y"); // both dots: the 5th from the end
    // The PDF commands test only the 4th character from the end.
    EXPECT_EQ(TitleFromFileName("cours.pdf", true), "cours");
    EXPECT_EQ(TitleFromFileName("livre.epub", true), "livre.epub");
    EXPECT_EQ(FileNameOfPath("/a/b c/d.txt"), "d.txt");
    EXPECT_EQ(FolderOfPath("/a/b c/d.txt"), "/a/b c");
}

TEST(DocumentKinds, FileLengthIsZeroForWhatIsNoReadableFile) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("a.txt").toStdString();
    std::ofstream(file) << "abc";
    EXPECT_EQ(GetFileLength(file), 3u);
    EXPECT_EQ(GetFileLength(dir.filePath("absent.txt").toStdString()), 0u);
    EXPECT_EQ(GetFileLength(dir.path().toStdString()), 0u);
    const std::string fifo = dir.filePath("tube").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(GetFileLength(fifo), 0u); // answered without opening, so it never blocks
}

TEST(ConverterLog, SuccessComesFirstAndErrorsAreFoundWithoutCase) {
    const struct {
        const char* log;
        int status;
    } cases[] = {
        {"Converting...\nOutput saved to   /tmp/x.docx\n", 1},
        {"conversion\nOUTPUT SAVED to x", 1},
        {"errno 2\nthen Output saved to x", 1}, // success is tested first
        {"Output saved to x", 0},               // not at the very first character
        {"Traceback\nIndexError: list index out of range", -1},
        {"Erreur: Error code 5", -1},
        {"Cannot read the file", -1},
        {"[Errno 13] Permission denied", -1},
        {"index error", -1},
        {"still working", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConverterLogStatusOfText(c.log), c.status) << c.log;
    // Lines are joined without separator: a word cut by a line break still counts.
    EXPECT_EQ(ConverterLogStatusOfText("x Output\nsaved"), 0);
    EXPECT_EQ(ConverterLogStatusOfText("x Output \nsaved"), 1);
}
