// Worksheets written by another word processor: lists, tables, notes, headers and shading read as they
// show there, survive the adaptation treatments and are saved so that the other program reads them back.
// The fixture libreoffice-worksheet.rtf was converted by LibreOffice 7.4 from libreoffice-worksheet.fodt.
#include "platform/richedit/qt_formats.h"
#include "platform/richedit/rich_document.h"
#include "platform/system/cp1252.h"
#include "test_helpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;
using namespace richedit_test;

namespace {

/// Each paragraph as "label|text": the label a list shows before it (its bullet character or number).
std::vector<QString> LabelledParagraphs(const RichDocument& doc) {
    std::vector<QString> out;
    for (QTextBlock b = doc.QtDocument()->begin(); b.isValid(); b = b.next()) {
        QString label;
        if (QTextList* list = b.textList()) {
            const QTextListFormat lf = list->format();
            const QTextListFormat::Style st = lf.style();
            if (st == QTextListFormat::ListDisc || st == QTextListFormat::ListCircle ||
                st == QTextListFormat::ListSquare) {
                label = lf.hasProperty(richedit_detail::kPropListBullet)
                            ? QString(QChar(lf.intProperty(richedit_detail::kPropListBullet)))
                            : QStringLiteral("*");
                // What Qt draws for it.
                label += st == QTextListFormat::ListDisc     ? "disc"
                         : st == QTextListFormat::ListCircle ? "circle"
                                                             : "square";
            } else {
                label = list->itemText(b);
            }
        }
        out.push_back(label + "|" + b.text());
    }
    return out;
}

const std::vector<QString> kWorksheetLists = {
    QStringLiteral("\u2022disc|rond plein"),
    QStringLiteral("\u25E6circle|rond creux"),
    QStringLiteral("\u25AAsquare|carr\u00E9"),
    QStringLiteral("\u2013disc|tiret"),
    QStringLiteral("1.|un"),
    QStringLiteral("a)|alpha"),
    QStringLiteral("b)|beta"),
    QStringLiteral("i.|premier"),
    QStringLiteral("ii.|second"),
    QStringLiteral("c)|gamma"),
    QStringLiteral("2.|deux"),
    QStringLiteral("3.|trois"),
};

void ExpectWorksheetLists(const RichDocument& doc) {
    const std::vector<QString> got = LabelledParagraphs(doc);
    ASSERT_GE(got.size(), kWorksheetLists.size() + 1);
    EXPECT_EQ(got[0], QStringLiteral("|Consignes de la fiche"));
    for (size_t i = 0; i < kWorksheetLists.size(); ++i)
        EXPECT_EQ(got[i + 1], kWorksheetLists[i]) << i;
}

/// What LibreOffice makes of an RTF text when it converts it with filter into a file of extension ext, or a
/// null string when LibreOffice is not installed. One private profile serves the whole test program.
QString LibreOfficeConvert(const std::string& rtf, const QString& filter, const QString& ext) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) return {};
    static QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("doc.rtf"));
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(rtf.data(), static_cast<qint64>(rtf.size()));
    f.close();
    const QString outName = dir.filePath(QStringLiteral("doc.") + ext);
    QFile::remove(outName);
    QProcess p;
    p.setProgram(soffice);
    p.setArguments({QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
                    dir.path(), in});
    p.start();
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("(LibreOffice did not finish)");
    }
    QFile out(outName);
    if (!out.open(QIODevice::ReadOnly)) return QStringLiteral("(LibreOffice wrote no text)");
    QString text = QString::fromUtf8(out.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

/// LibreOffice's own text export (list labels included, a line per table cell).
QString LibreOfficeText(const std::string& rtf) {
    return LibreOfficeConvert(rtf, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"));
}

#define SKIP_WITHOUT_LIBREOFFICE(text)                                                                                 \
    if ((text).isNull())                                                                                               \
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: the check of what it reads "                              \
                    "back from our file runs where it is"

} // namespace

TEST(RtfFiles, ListsKeepTheirBulletsLevelsAndNumberingThroughSublists) {
    RichDocument doc;
    ASSERT_TRUE(doc.LoadRtf(ReadFixture("libreoffice-worksheet.rtf")).ok);
    ExpectWorksheetLists(doc);
    // Each level stands further in than the one above it.
    const QTextDocument* q = doc.QtDocument();
    EXPECT_LT(q->findBlockByNumber(1).blockFormat().leftMargin(), q->findBlockByNumber(2).blockFormat().leftMargin());
    EXPECT_LT(q->findBlockByNumber(2).blockFormat().leftMargin(), q->findBlockByNumber(3).blockFormat().leftMargin());

    // Saved and read again, by us.
    RichDocument again;
    ASSERT_TRUE(again.LoadRtf(doc.ToRtf()).ok);
    ExpectWorksheetLists(again);
}

// A three-level list as LibreOffice writes it (libreoffice-nested-list.rtf, converted by LibreOffice 7.4 from
// libreoffice-nested-list.fodt): each level keeps its own bullet, the second level its white bullet, when the
// levels nest and come back up.
TEST(RtfFiles, ANestedListKeepsTheBulletOfEachLevel) {
    const std::vector<QString> expected = {
        QStringLiteral("|Les fournitures de la rentr\u00E9\u0065"),
        QStringLiteral("\u2022disc|Trousse"),
        QStringLiteral("\u25E6circle|Crayon \u00E0 papier"),
        QStringLiteral("\u25AAsquare|HB"),
        QStringLiteral("\u25AAsquare|2B"),
        QStringLiteral("\u25E6circle|Gomme"),
        QStringLiteral("\u2022disc|Cahier"),
        QStringLiteral("|Fin de la liste."),
    };
    RichDocument doc;
    ASSERT_TRUE(doc.LoadRtf(ReadFixture("libreoffice-nested-list.rtf")).ok);
    std::vector<QString> got = LabelledParagraphs(doc);
    got.resize(expected.size());
    EXPECT_EQ(got, expected);
    RichDocument again;
    ASSERT_TRUE(again.LoadRtf(doc.ToRtf()).ok);
    got = LabelledParagraphs(again);
    got.resize(expected.size());
    EXPECT_EQ(got, expected) << "saved and read again";
}

TEST(RtfFiles, LibreOfficeReadsOurSavedWorksheetAsItsOwn) {
    const std::string original = ReadFixture("libreoffice-worksheet.rtf");
    const QString expected = LibreOfficeText(original);
    SKIP_WITHOUT_LIBREOFFICE(expected);
    RichDocument doc;
    ASSERT_TRUE(doc.LoadRtf(original).ok);
    // Lists with their bullets, levels and numbers, the table's cells, the note's number, the last paragraph.
    EXPECT_EQ(LibreOfficeText(doc.ToRtf()).toStdString(), expected.toStdString());
}

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

int ParagraphOf(const RichDocument& doc, const char* start) {
    const std::string t = doc.Text();
    const size_t at = t.find(start);
    return at == std::string::npos ? -1 : doc.ParagraphFromPosition(static_cast<int>(at));
}

} // namespace

TEST(RtfFiles, NotesHeadersFootersShadingAndPageBreaksSurviveAdaptationAndSaving) {
    RichDocument doc;
    ASSERT_TRUE(doc.LoadRtf(ReadFixture("libreoffice-worksheet.rtf")).ok);
    const std::string text = doc.Text();
    // The note's number stays in the text; its body, the header and the footer are not shown.
    EXPECT_NE(text.find("Texte avec une note1 apr\xE8s."), std::string::npos);
    EXPECT_EQ(text.find("Corps"), std::string::npos);
    EXPECT_EQ(text.find("Pied"), std::string::npos);
    EXPECT_TRUE(doc.CharFormatAt(static_cast<int>(text.find("note1")) + 4).effects & kCfeSuperscript);

    const QTextDocument* q = doc.QtDocument();
    const QTextBlockFormat shaded = q->findBlockByNumber(ParagraphOf(doc, "Encadr")).blockFormat();
    EXPECT_EQ(shaded.background().color(), QColor(255, 255, 153));
    EXPECT_EQ(q->findBlockByNumber(ParagraphOf(doc, "Nouvelle page")).blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(q->findBlockByNumber(ParagraphOf(doc, "Consignes")).blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_Auto);

    // A treatment colours every character, the note's number too: the note stays with it.
    CharFormat red = Colour(Rgb(200, 0, 0));
    doc.SetCharFormat(0, -1, red);
    const int mark = static_cast<int>(text.find("note1")) + 4;
    doc.SetCharFormat(mark, mark + 1, Colour(Rgb(0, 0, 200)));

    const std::string saved = doc.ToRtf();
    EXPECT_EQ(Count(saved, "Corps de la note"), 1);
    EXPECT_EQ(Count(saved, "{\\header"), 1);
    EXPECT_EQ(Count(saved, "{\\footer"), 1);
    EXPECT_NE(saved.find("\\chftn{\\*\\footnote"), std::string::npos);
    EXPECT_NE(saved.find("\\pagebb"), std::string::npos);

    // Read again: the same text and the same kept groups, written once more the same way.
    RichDocument again;
    ASSERT_TRUE(again.LoadRtf(saved).ok);
    EXPECT_EQ(again.Text(), text);
    EXPECT_EQ(again.ToRtf(), saved);
    EXPECT_EQ(again.QtDocument()->findBlockByNumber(ParagraphOf(again, "Encadr")).blockFormat().background().color(),
              QColor(255, 255, 153));

    // A new text has no header of the file before it.
    again.SetText("nouveau");
    EXPECT_EQ(again.ToRtf().find("{\\header"), std::string::npos);
}

TEST(RtfFiles, ATableIsReadAsATableAndLibreOfficeReadsItBackWithTheSameCells) {
    RichDocument doc;
    ASSERT_TRUE(doc.LoadRtf(ReadFixture("libreoffice-worksheet.rtf")).ok);
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc.QtDocument()->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 3);
    ASSERT_EQ(table->columns(), 4);
    // The merged title over two columns, the shaded cell, each cell with its own alignment.
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("Titre fusionn\u00E9"));
    EXPECT_EQ(table->cellAt(0, 2).format().background().color(), QColor(0xcc, 0xff, 0xcc));
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(table->cellAt(0, 3).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(table->cellAt(2, 2).firstCursorPosition().block().text(), QStringLiteral("\u00E9toile"));
    EXPECT_GT(table->format().border(), 0);
    // The text around it: no paragraph of its own before or after the table.
    EXPECT_EQ(doc.Text().find("trois\rTitre"), doc.Text().find("trois"));
    EXPECT_NE(doc.Text().find("nuage\rTexte avec"), std::string::npos);

    // Words coloured inside the cells, saved: LibreOffice finds the same table.
    const std::string t = doc.Text();
    for (const char* word : {"chocolat", "lune", "Titre"}) {
        const int at = static_cast<int>(t.find(word));
        doc.SetCharFormat(at, at + 2, Colour(Rgb(200, 0, 0)));
    }
    const std::string saved = doc.ToRtf();
    RichDocument again;
    ASSERT_TRUE(again.LoadRtf(saved).ok);
    EXPECT_EQ(again.ToRtf(), saved);
    const QString odt = LibreOfficeConvert(saved, QStringLiteral("fodt"), QStringLiteral("fodt"));
    SKIP_WITHOUT_LIBREOFFICE(odt);
    EXPECT_EQ(odt.count(QStringLiteral("<table:table-row")), 3);
    EXPECT_EQ(odt.count(QStringLiteral("<table:table-cell ")), 11); // 3 + 4 + 4, the first row's two merged
    EXPECT_TRUE(odt.contains(QStringLiteral("table:number-columns-spanned=\"2\"")));
    EXPECT_TRUE(odt.contains(QStringLiteral("#ccffcc"), Qt::CaseInsensitive));
}

namespace {

/// The document's first table as rows of "text" cells, "<" for a column taken by the cell before it and "^"
/// for a row taken by the cell above; empty without a table.
std::vector<std::string> TableCells(const RichDocument& doc) {
    std::vector<std::string> rows;
    for (QTextFrame* f : doc.QtDocument()->rootFrame()->childFrames()) {
        const QTextTable* t = qobject_cast<QTextTable*>(f);
        if (!t) continue;
        for (int r = 0; r < t->rows(); ++r) {
            std::string row;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (c > 0) row += "|";
                if (cell.column() != c)
                    row += "<";
                else if (cell.row() != r)
                    row += "^";
                else
                    row += ToCp1252(cell.firstCursorPosition().block().text());
            }
            rows.push_back(row);
        }
        break;
    }
    return rows;
}

} // namespace

TEST(RtfFiles, TablesOfEveryKindReadAsTablesAndReadBackTheSame) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> cells;
        const char* text;
    } cases[] = {
        {"one row, its definition before its text",
         "a\\par\\trowd\\cellx3000\\cellx6000\\pard\\intbl x\\cell y\\cell\\row\\pard b\\par",
         {"x|y"},
         "a\rx\ry\rb"},
        {"cells joined the older way, across and down",
         "\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\clvmgf\\cellx6000\\pard\\intbl ab\\cell\\cell c\\cell\\row"
         "\\trowd\\cellx2000\\cellx4000\\clvmrg\\cellx6000\\pard\\intbl d\\cell e\\cell\\cell\\row\\pard z\\par",
         {"ab|<|c", "d|e|^"},
         nullptr},
        {"edges a few twips apart are one edge; a wider cell spans two columns",
         "\\trowd\\trleft-108\\cellx3000\\cellx6002\\pard\\intbl 1\\cell 2\\cell\\row"
         "\\trowd\\trleft-108\\cellx2998\\cellx4500\\cellx6000\\pard\\intbl 3\\cell 4\\cell 5\\cell\\row\\pard z\\par",
         {"1|2|<", "3|4|5"},
         nullptr},
        {"a cell without \\intbl is a tab", "x\\cell y\\cell\\par z\\par", {}, "x\ty\t\rz"},
        {"an empty last paragraph", "x\\par\\par", {}, "x\r"},
        {"words of a picture inside a row are not the table's",
         "\\cellx300\\intbl a\\row 0{\\pict\\cellx600}",
         {"a", "0?"},
         nullptr},
        {"binary data in a note does not end the note early",
         "\\cellx300\\intbl a\\row{\\footnote\\bin4 }\\cel}\\cellx600",
         {"a|"},
         nullptr},
        {"a table last", "x\\par\\trowd\\cellx3000\\pard\\intbl y\\cell\\row", {"y"}, "x\ry\r"},
        {"more cells than the row defines go on in its last cell",
         "\\trowd\\cellx3000\\pard\\intbl p\\cell q\\cell\\row\\pard z\\par",
         {"p"},
         nullptr},
    };
    for (const Case& c : cases) {
        RichDocument doc;
        ASSERT_TRUE(doc.LoadRtf("{\\rtf1 " + c.body + "}").ok) << c.name;
        EXPECT_EQ(TableCells(doc), c.cells) << c.name;
        if (c.text) {
            EXPECT_EQ(doc.Text(), c.text) << c.name;
        }
        RichDocument again;
        ASSERT_TRUE(again.LoadRtf(doc.ToRtf()).ok) << c.name;
        EXPECT_EQ(TableCells(again), c.cells) << c.name;
        EXPECT_EQ(again.Text(), doc.Text()) << c.name;
    }
}

TEST(RtfFiles, AHugeTableIsBoundedAndKeepsItsText) {
    // 200 columns: more than any word processor makes; its cells are read as tabs.
    std::string wide = "{\\rtf1 \\trowd";
    for (int i = 1; i <= 200; ++i)
        wide += "\\cellx" + std::to_string(i * 50);
    wide += "\\pard\\intbl ";
    for (int i = 0; i < 200; ++i)
        wide += "c\\cell ";
    wide += "\\row\\pard fin\\par}";
    RichDocument doc;
    ASSERT_TRUE(doc.LoadRtf(wide).ok);
    EXPECT_TRUE(TableCells(doc).empty());
    EXPECT_EQ(doc.Text().substr(0, 4), "c\tc\t");
    EXPECT_NE(doc.Text().find("fin"), std::string::npos);

    // 40,000 rows of 4 cells: the table stops at its bound of cells, the rows after it are paragraphs.
    std::string tall = "{\\rtf1 ";
    for (int r = 0; r < 40000; ++r)
        tall +=
            "\\trowd\\cellx1000\\cellx2000\\cellx3000\\cellx4000\\pard\\intbl a\\cell b\\cell c\\cell d\\cell\\row\r\n";
    tall += "\\pard fin\\par}";
    RichDocument big;
    ASSERT_TRUE(big.LoadRtf(tall).ok);
    const std::vector<std::string> rows = TableCells(big);
    EXPECT_EQ(rows.size(), 25000u);
    EXPECT_NE(big.Text().find("a\tb\tc\td\t"), std::string::npos);
    EXPECT_EQ(big.Text().substr(big.Text().size() - 3), "fin");
}
