// Text pages drawn with Qt for the OCR tests, and a character accuracy measure by edit distance.
#pragma once

#include <QImage>
#include <QString>

#include <ostream>

// Shows QStrings as text in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace lumiscan_test {

enum class PageColours { Colour, Grey, Mono, WhiteOnBlack };

// French and English paragraphs whose recognition the tests check.
QString frenchParagraph();
QString englishParagraph();

// The paragraph drawn in DejaVu Sans at pointSize on a page of the given resolution, wrapped to widthInches.
QImage renderParagraph(const QString& text, double pointSize, int dpi, PageColours colours, double widthInches = 5.5);

// Writes the image as a PNG into folder/name and returns the path.
QString savePng(const QImage& image, const QString& folder, const QString& name);

// Levenshtein distance over code points of the normalised texts (blanks folded, typographic quotes made plain).
int editDistance(const QString& a, const QString& b);
QString normaliseForComparison(const QString& text);
// 1 - distance / length of the expected text, after normalising both.
double characterAccuracy(const QString& expected, const QString& recognised);

} // namespace lumiscan_test

class ImagePrep;
class OcrEngine;

namespace lumiscan_test {

// The command-line road for one image file: read, prepare, recognise, join lines; "" on any failure.
QString recognizeFile(const QString& path, OcrEngine& engine, ImagePrep& prep, bool deskew = false);

// Points the program folder at the build's bin folder, whose tessdata links the system's language data.
void useBuildProgramFolder();

} // namespace lumiscan_test
