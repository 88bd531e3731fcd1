// Drawing the OCR test pages and measuring how much of their text came back.
#include "support/ocr_fixtures.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace lumiscan_test {

QString frenchParagraph() {
    // The bytes of this literal are UTF-8, so fromUtf8 is what turns the accented letters into
    // single characters; the accuracy measures count code points.
    return QString::fromUtf8("Le petit chat de Lucie dort au soleil sur le rebord de la fenêtre. Chaque matin, elle "
                             "lui prépare un bol de lait tiède et quelques croquettes. À l'école, les élèves "
                             "répètent une chanson pour la fête de fin d'année ; ils dessinent aussi des décors "
                             "colorés et écrivent des poèmes sur la forêt.");
}

QString englishParagraph() {
    return QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank. Every morning the "
                          "children walk to school together, carrying their books and a small lunch. Reading "
                          "aloud helps them learn new words and enjoy stories about distant places.");
}

QImage renderParagraph(const QString& text, double pointSize, int dpi, PageColours colours, double widthInches) {
    // The margin is a quarter inch on each side and comes on top of the text width: at 300 dpi and
    // 5.5 inches the margin is 75 pixels, the text 1650 and the image 1800 wide.
    const int margin = dpi / 4;
    const int textWidth = int(widthInches * dpi);

    QFont font(QStringLiteral("DejaVu Sans"));
    // A point is 1/72 inch, so 12 points at 300 dpi give 50 pixels. Setting pixels keeps the size
    // independent of the screen's own resolution, and the floor of 1 is there because Qt rejects a
    // pixel size of zero.
    font.setPixelSize(std::max(1, int(pointSize * dpi / 72.0 + 0.5)));
    QTextDocument document;
    document.setDefaultFont(font);
    // Qt adds a margin of its own by default; it is cleared so that the painter's offset below is
    // the only one.
    document.setDocumentMargin(0);
    document.setTextWidth(textWidth);
    document.setPlainText(text);
    // The height depends on font, width and text, so it is read only after all three are set.
    const int height = int(document.size().height()) + 2 * margin;

    QColor ink = Qt::black;
    QColor paper = Qt::white;
    if (colours == PageColours::Colour) {
        ink = QColor(20, 40, 140);
        paper = QColor(255, 248, 210);
    } else if (colours == PageColours::Grey) {
        ink = QColor(60, 60, 60);
        paper = QColor(225, 225, 225);
    } else if (colours == PageColours::WhiteOnBlack) {
        ink = QColor(240, 240, 240);
        paper = QColor(15, 15, 15);
    }

    QImage image(textWidth + 2 * margin, height, QImage::Format_RGB32);
    image.fill(paper);
    // Converts dots per inch to dots per metre, 300 becoming 11811, so that a saved PNG carries
    // the resolution.
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    {
        // The inner block ends the painter before the image is converted or returned.
        QPainter painter(&image);
        // Without antialiasing the Mono page has no grey edge pixels for the later threshold to
        // decide on.
        painter.setRenderHint(QPainter::TextAntialiasing, colours != PageColours::Mono);
        painter.translate(margin, margin);
        painter.setPen(ink);
        // QTextDocument draws with the palette's text colour; draw each line's layout ourselves to set the ink.
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, ink);
        document.documentLayout()->draw(&painter, context);
    }
    if (colours == PageColours::Grey) return image.convertToFormat(QImage::Format_Grayscale8);
    // A plain threshold turns each pixel black or white; a diffusing dither would scatter dots
    // around the letters.
    if (colours == PageColours::Mono)
        return image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    return image;
}

QString savePng(const QImage& image, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    image.save(path, "PNG");
    return path;
}

QString normaliseForComparison(const QString& text) {
    QString out = text;
    out.replace(QChar(0x2019), QLatin1Char('\''));
    out.replace(QChar(0x2018), QLatin1Char('\''));
    out.replace(QChar(0x201C), QLatin1Char('"'));
    out.replace(QChar(0x201D), QLatin1Char('"'));
    out.replace(QChar(0x00A0), QLatin1Char(' '));
    // Line breaks fold into a single blank too, so a text wrapped on the page compares equal to
    // its unwrapped source.
    out.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    return out.trimmed();
}

// Compares the strings exactly as given, so callers normalise first. Only two rows of the distance
// table are kept: previous for the prefix of a one character shorter, current for the one being
// filled.
int editDistance(const QString& a, const QString& b) {
    const QVector<uint> x = a.toUcs4();
    const QVector<uint> y = b.toUcs4();
    std::vector<int> previous(std::size_t(y.size()) + 1);
    std::vector<int> current(std::size_t(y.size()) + 1);
    // Reaching the first j characters of b from an empty a takes j insertions.
    for (int j = 0; j <= y.size(); ++j)
        previous[std::size_t(j)] = j;
    for (int i = 1; i <= x.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= y.size(); ++j) {
            const int substitution = previous[std::size_t(j - 1)] + (x[i - 1] == y[j - 1] ? 0 : 1);
            current[std::size_t(j)] =
                std::min({previous[std::size_t(j)] + 1, current[std::size_t(j - 1)] + 1, substitution});
        }
        // The finished row becomes previous, which is why the result is read from there; with an
        // empty a the loop never runs and the result is the length of b.
        std::swap(previous, current);
    }
    return previous[std::size_t(y.size())];
}

// The result can fall below zero when much more was read than expected: "ab" against "wxyz" has
// distance 4, giving 1 - 4/2 = -1.
double characterAccuracy(const QString& expected, const QString& recognised) {
    const QString e = normaliseForComparison(expected);
    const QString r = normaliseForComparison(recognised);
    if (e.isEmpty()) return r.isEmpty() ? 1.0 : 0.0;
    return 1.0 - double(editDistance(e, r)) / double(e.toUcs4().size());
}

} // namespace lumiscan_test

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/ocr_engine.h"
#include "lumiscan/core/output_format.h"
#include "lumiscan/core/text_post_processor.h"

#include <leptonica/allheaders.h>

namespace lumiscan_test {

QString recognizeFile(const QString& path, OcrEngine& engine, ImagePrep& prep, bool deskew) {
    Pix* image = ImagePrep::convertImageToPix(path);
    if (image == nullptr) return {};
    Pix* prepared = prep.prepareForOcr(image, deskew, false);
    // Released before the null check below, so both ways out free the loaded image.
    pixDestroy(&image);
    if (prepared == nullptr) return {};
    const QString text = engine.performOCR(prepared, false);
    pixDestroy(&prepared);
    return TextPostProcessor(engine.getLanguage(), false).postProcess(text);
}

void useBuildProgramFolder() {
    // TELLARO_BIN_DIR must expand to a string literal, since QStringLiteral builds its data at
    // compile time.
    setAppDir(QStringLiteral(TELLARO_BIN_DIR));
}

} // namespace lumiscan_test
