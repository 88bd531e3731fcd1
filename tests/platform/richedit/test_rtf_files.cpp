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
#include <QTextList>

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

/// LibreOffice's own text export of an RTF text (its list labels included), or a null string when LibreOffice
/// is not installed. One private profile serves the whole test program.
QString LibreOfficeText(const std::string& rtf) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) return {};
    static QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("doc.rtf"));
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(rtf.data(), static_cast<qint64>(rtf.size()));
    f.close();
    QFile::remove(dir.filePath(QStringLiteral("doc.txt")));
    QProcess p;
    p.setProgram(soffice);
    p.setArguments({QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                    QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), in});
    p.start();
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("(LibreOffice did not finish)");
    }
    QFile out(dir.filePath(QStringLiteral("doc.txt")));
    if (!out.open(QIODevice::ReadOnly)) return QStringLiteral("(LibreOffice wrote no text)");
    QString text = QString::fromUtf8(out.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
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

TEST(RtfFiles, LibreOfficeReadsOurSavedWorksheetAsItsOwn) {
    const std::string original = ReadFixture("libreoffice-worksheet.rtf");
    const QString expected = LibreOfficeText(original);
    SKIP_WITHOUT_LIBREOFFICE(expected);
    RichDocument doc;
    ASSERT_TRUE(doc.LoadRtf(original).ok);
    const QString back = LibreOfficeText(doc.ToRtf());
    // Lists: their bullets, levels and numbers.
    const auto lines = [](const QString& t, int from, int to) {
        return t.split('\n').mid(from, to - from).join('\n').toStdString();
    };
    EXPECT_EQ(lines(back, 0, 13), lines(expected, 0, 13));
}
