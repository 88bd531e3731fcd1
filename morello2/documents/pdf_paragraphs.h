// A PDF's paragraphs rebuilt from the lines the PDF reader lists (each line's position, size and font, as
// pdftohtml -xml gives them): lines joined, words cut at line ends put together again, headings apart, bold and
// italic kept; and the RTF the editor streams in from them.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

struct PdfRun {
    QString text;
    bool bold = false;
    bool italic = false;
};

struct PdfParagraph {
    std::vector<PdfRun> runs;
    // 0 for body text; 1, 2, 3... for headings, from the largest type down.
    int headingLevel = 0;
    // The type size of the paragraph relative to the body text's (1 for body text).
    double relativeSize = 1.0;
    QString Text() const;
};

// Tells whether a word (lower or mixed case, no hyphen) is a known word: a hyphen at a line's end is dropped when
// the two halves make a known word, kept when both halves are words of their own, else dropped.
using KnownWordTest = std::function<bool(const QString&)>;

// The paragraphs of the PDF reader's XML listing, in reading order. Page numbers alone on a line at the top or
// bottom of a page are left out; pictures, links' targets and the outline are not text and never appear.
std::vector<PdfParagraph> ParagraphsFromPdfXml(const QByteArray& xml, const KnownWordTest& isKnownWord = {});

// An RTF document of the paragraphs in one font: body text at bodyPoints, headings bold and larger in the
// PDF's proportions.
std::string PdfParagraphsToRtf(const std::vector<PdfParagraph>& paragraphs, const std::string& fontName1252,
                               int bodyPoints);
