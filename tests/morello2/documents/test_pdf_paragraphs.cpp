// A PDF's paragraphs from the listing of its lines: the cases the LibreOffice PDFs of the opening tests do not
// show (a compound word cut at its hyphen, a page number, the outline, a paragraph over a page break, text
// outside the code page in the RTF).
#include "morello2/documents/pdf_paragraphs.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

namespace {

// A listing of one or more pages of body lines 20 high, 24 apart, from x 100 to at most 500.
struct Listing {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><pdf2xml>");
    int page = 0;
    // Pages are numbered from 1, and each call closes the page before it. Call it before the first
    // Text, since Bytes closes a page whether or not one was opened.
    void Page() {
        if (page > 0) xml += QStringLiteral("</page>");
        xml += QStringLiteral("<page number=\"%1\" height=\"1000\" width=\"600\">"
                              "<fontspec id=\"0\" size=\"18\" family=\"Serif\"/>"
                              "<fontspec id=\"1\" size=\"30\" family=\"Serif\"/>")
                   .arg(++page);
    }
    // The content goes in as raw XML, so callers write their own tags and entities. It is the last
    // arg because a "%1" inside it would otherwise be filled by a later one.
    void Text(double top, double left, double width, const QString& content, int font = 0) {
        xml += QStringLiteral("<text top=\"%1\" left=\"%2\" width=\"%3\" height=\"%4\" font=\"%5\">%6</text>")
                   .arg(top)
                   .arg(left)
                   .arg(width)
                   .arg(font == 1 ? 33 : 20)
                   .arg(font)
                   .arg(content);
    }
    // Closes a copy, so the listing itself stays open for more lines.
    QByteArray Bytes() const {
        return (xml + QStringLiteral("</page><outline><item page=\"1\">Titre</item></outline>"
                                     "</pdf2xml>"))
            .toUtf8();
    }
};

QStringList Texts(const std::vector<PdfParagraph>& paragraphs) {
    QStringList texts;
    for (const PdfParagraph& paragraph : paragraphs)
        texts << paragraph.Text();
    return texts;
}

TEST(PdfParagraphs, CutWordsJoinCompoundsKeepTheirHyphenAndPageNumbersGo) {
    // "comparaison" is known only joined, "porte-monnaie" only with its hyphen, "grand" and "mère"
    // only apart. "coupé" and "Jean-Pierre" are absent, which covers words the lookup does not
    // know.
    const QSet<QString> known = {QStringLiteral("comparaison"), QStringLiteral("porte-monnaie"),
                                 QStringLiteral("grand"), QStringLiteral("mère")};
    Listing listing;
    listing.Page();
    listing.Text(60, 100, 200, QStringLiteral("<b>Titre</b>"), 1);
    listing.Text(100, 100, 400, QStringLiteral("Une compa-"));
    listing.Text(124, 100, 400, QStringLiteral("raison du porte-"));
    listing.Text(148, 100, 400, QStringLiteral("monnaie de la grand-"));
    // Ends at 498 instead of 500, yet must run on into the next line.
    listing.Text(172, 100, 398, QStringLiteral("mère et de <i>Jean-</i>"));
    listing.Text(196, 100, 400, QStringLiteral("<i>Pierre</i> avec un mot inconnu coupé cou-"));
    listing.Text(220, 100, 400, QStringLiteral("pé qui passe la page"));
    // This number and the "- 2 -" of the next page stand between two halves of one paragraph: both
    // must go for the halves to join.
    listing.Text(960, 290, 20, QStringLiteral("1"));
    listing.Page();
    listing.Text(30, 290, 20, QStringLiteral("- 2 -"));
    listing.Text(100, 100, 120, QStringLiteral("et finit ici."));
    // Starts 34 below the line before instead of 24, and that line stopped at 220: a new
    // paragraph.
    listing.Text(134, 100, 400, QStringLiteral("Un autre &amp; dernier."));
    const std::vector<PdfParagraph> paragraphs =
        ParagraphsFromPdfXml(listing.Bytes(), [&](const QString& word) { return known.contains(word); });
    EXPECT_EQ(Texts(paragraphs), (QStringList{QStringLiteral("Titre"),
                                              QStringLiteral("Une comparaison du porte-monnaie de la grand-mère et "
                                                             "de Jean-Pierre avec un mot inconnu coupé coupé qui "
                                                             "passe la page et finit ici."),
                                              QStringLiteral("Un autre & dernier.")}));
    // Fatal, because the checks below index the paragraphs.
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].headingLevel, 1);
    EXPECT_EQ(paragraphs[1].headingLevel, 0);
    // "Jean-Pierre" stays in italic, the rest of its paragraph does not.
    bool italicName = false;
    // Each italic run overwrites the flag, so a name split into "Jean-" and "Pierre" would leave
    // it false.
    for (const PdfRun& run : paragraphs[1].runs)
        if (run.italic) italicName = run.text == QStringLiteral("Jean-Pierre");
    EXPECT_TRUE(italicName);
}

TEST(PdfParagraphs, TheRtfHoldsEveryLetterAndMakesHeadingsBoldAndLarger) {
    PdfParagraph heading;
    heading.headingLevel = 1;
    heading.relativeSize = 1.5;
    heading.runs = {{QStringLiteral("Un {titre}"), false, false}};
    PdfParagraph body;
    body.runs = {{QString::fromUtf8("L’été € "), false, false}, {QString::fromUtf8("ŝ\\"), true, true}};
    // RTF sizes are half-points: 12 x 1.5 x 2 gives fs36 and 12 x 2 gives fs24. "é" is written as
    // its 1252 byte e9; "ŝ" has none, so it becomes its decimal code 349 (U+015D) with "?" as the
    // fallback.
    const std::string rtf = PdfParagraphsToRtf({heading, body}, "Arial", 12);
    EXPECT_NE(rtf.find("\\fs36\\b {\\b Un \\{titre\\}}\\par"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\fs24 {L\\'92\\'e9t\\'e9 \\'80 }{\\b\\i \\u349?\\\\}}"), std::string::npos) << rtf;
}

TEST(PdfParagraphs, ADamagedListingGivesWhatCameBeforeTheDamage) {
    Listing listing;
    listing.Page();
    listing.Text(100, 100, 400, QStringLiteral("Une ligne entière."));
    QByteArray bytes = listing.Bytes();
    // 7 is the length of "</text>", so the cut falls just after the first complete line.
    bytes.truncate(bytes.indexOf("</text>") + 7);
    bytes += "<text top=\"x\" <<<";
    EXPECT_EQ(Texts(ParagraphsFromPdfXml(bytes)), QStringList{QStringLiteral("Une ligne entière.")});
    EXPECT_TRUE(ParagraphsFromPdfXml(QByteArray()).empty());
}

} // namespace
