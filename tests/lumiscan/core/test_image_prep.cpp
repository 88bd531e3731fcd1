// The preprocessing pipeline, the furigana pass and the bubble and text-line extractors.
#include "support/ocr_fixtures.h"

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/ocr_engine.h"
#include "lumiscan/core/output_format.h"
#include "lumiscan/core/streamed_binarize.h"

#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace lumiscan_test;

namespace {

// Lets a unique_ptr own a Leptonica image. pixDestroy wants the address of a pointer so that it
// can null it; the parameter is a copy, so its address serves. unique_ptr does not call the
// deleter for a null image.
struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// Takes ownership of the converted image. The result can be null, as it is for an empty QImage, so
// tests check it before use.
PixPtr pixFromImage(const QImage& image) {
    return PixPtr(ImagePrep::convertImageToPix(image));
}

// Share of set pixels in a one-bit image, where a set pixel is black. The area is multiplied as
// doubles, so a large page cannot overflow an int: 5000 set pixels in 200 by 100 give 0.25. The
// image must not be empty.
double foregroundFraction(Pix* bits) {
    l_int32 count = 0;
    pixCountPixels(bits, &count, nullptr);
    return double(count) / (double(pixGetWidth(bits)) * double(pixGetHeight(bits)));
}

// Stops at the first set pixel. The row must lie inside the image: pixGetPixel yields 0 outside
// it, which would pass for a blank row.
bool rowIsBlank(Pix* bits, int row) {
    for (int x = 0; x < int(pixGetWidth(bits)); ++x) {
        l_uint32 v = 0;
        pixGetPixel(bits, x, row, &v);
        if (v) return false;
    }
    return true;
}

// Inks rows from up to, but not including, from + count, at every other column from 10 to 148.
// That makes 70 pixels a row, so a band looks like broken text rather than a solid bar. The image
// must be wider than 148.
void fillRows(Pix* bits, int from, int count) {
    for (int y = from; y < from + count; ++y)
        for (int x = 10; x < 150; x += 2)
            pixSetPixel(bits, x, y, 1);
}

TEST(ImagePrep, ScaleFactorIsClamped) {
    ImagePrep prep;
    EXPECT_FLOAT_EQ(prep.scaleFactor(), 3.5f);
    // 9 and infinity end at the upper bound 5, 0.1 and -3 at the lower bound 0.71, and 2 passes
    // unchanged. NaN is the case to watch: every comparison with it is false, so std::clamp would
    // hand it straight back, whereas the setter must turn it into 5.
    const std::pair<float, float> cases[] = {{9.0f, 5.0f},
                                             {0.1f, 0.71f},
                                             {2.0f, 2.0f},
                                             {-3.0f, 0.71f},
                                             {std::numeric_limits<float>::quiet_NaN(), 5.0f},
                                             {std::numeric_limits<float>::infinity(), 5.0f}};
    for (const auto& [given, expected] : cases) {
        prep.setScaleFactor(given);
        EXPECT_FLOAT_EQ(prep.scaleFactor(), expected) << given;
    }
}

TEST(ImagePrep, WhiteTextOnBlackComesOutDarkOnLight) {
    const QImage page = renderParagraph(QStringLiteral("Bonjour les amis"), 12, 96, PageColours::WhiteOnBlack, 3.0);
    PixPtr image = pixFromImage(page);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixGetDepth(image.get()), 32);
    ImagePrep prep;
    PixPtr prepared(prep.prepareForOcr(image.get(), false, false));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(pixGetDepth(prepared.get()), 1);
    // Set pixels are the dark ones, so a page that was not turned over would have its whole ground
    // set and a fraction far above 0.3. The blank first row shows that the ground is clear right
    // up to the edge.
    EXPECT_LT(foregroundFraction(prepared.get()), 0.3);
    EXPECT_TRUE(rowIsBlank(prepared.get(), 0));
    EXPECT_EQ(pixGetXRes(prepared.get()), 300);
    // Scaled by the factor; the blank right of the short line is not enlarged.
    EXPECT_FLOAT_EQ(prep.lastEffectiveScaleFactor(), 3.5f);
    EXPECT_LT(double(pixGetWidth(prepared.get())), page.width() * 3.5);

    // The program folder must be set before initLanguage, which looks there for the language data.
    // It is global state, so the test puts it back to empty at its end for the tests that follow.
    useBuildProgramFolder();
    OcrEngine engine;
    ASSERT_TRUE(engine.initLanguage(QStringLiteral("French")));
    EXPECT_EQ(engine.performOCR(prepared.get(), false).trimmed(), QStringLiteral("Bonjour les amis"));
    setAppDir(QString());
}

// At 12 points the type is 12 * 96 / 72 = 16 pixels high on the screen page and 12 * 300 / 72 = 50
// on the print page. The first gets the full default factor of 3.5; the second is already large
// and must get at least 1 but less than 2, with the same settings.
TEST(ImagePrep, PrintSizeTextIsEnlargedLessThanScreenText) {
    ImagePrep prep;
    const QImage screen = renderParagraph(frenchParagraph(), 12, 96, PageColours::Colour, 5.0);
    PixPtr small = pixFromImage(screen);
    PixPtr a(prep.prepareForOcr(small.get(), false, false));
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(prep.lastEffectiveScaleFactor(), 3.5f);

    const QImage print = renderParagraph(frenchParagraph(), 12, 300, PageColours::Colour, 5.0);
    PixPtr large = pixFromImage(print);
    PixPtr b(prep.prepareForOcr(large.get(), false, false));
    ASSERT_TRUE(b);
    EXPECT_GE(prep.lastEffectiveScaleFactor(), 1.0f);
    EXPECT_LT(prep.lastEffectiveScaleFactor(), 2.0f);
    // The reported factor must be the one really applied, so the width is checked against it. Two
    // pixels of slack allow for rounding.
    EXPECT_NEAR(double(pixGetWidth(b.get())), print.width() * prep.lastEffectiveScaleFactor(), 2.0);

    // A factor the user lowered below 1 is kept.
    prep.setScaleFactor(0.8f);
    // The same large page as before, so only the setting differs. 0.8 lies above the setter's
    // lower bound of 0.71 and reaches the pipeline unclamped, and the floor of 1 seen above must
    // not raise it.
    PixPtr c(prep.prepareForOcr(large.get(), false, false));
    EXPECT_FLOAT_EQ(prep.lastEffectiveScaleFactor(), 0.8f);
}

TEST(ImagePrep, BlankCaptureFailsOnlyWhenTrimmed) {
    QImage blank(120, 40, QImage::Format_RGB32);
    blank.fill(Qt::white);
    PixPtr image = pixFromImage(blank);
    ImagePrep prep;
    // The third argument asks for trimming to the text. A blank page has nothing to trim to, so
    // the result is null and callers must check for it; without trimming the blank page comes back
    // as an image. The temporary PixPtr frees whatever is returned.
    EXPECT_FALSE(PixPtr(prep.prepareForOcr(image.get(), false, true)));
    EXPECT_TRUE(PixPtr(prep.prepareForOcr(image.get(), true, false)));
}

TEST(ImagePrep, TrimLeavesAWhiteFrame) {
    const QImage page = renderParagraph(QStringLiteral("Le chat"), 12, 96, PageColours::Colour, 2.0);
    PixPtr image = pixFromImage(page);
    ImagePrep prep;
    PixPtr trimmed(prep.prepareForOcr(image.get(), false, true));
    ASSERT_TRUE(trimmed);
    // The frame is ten rows deep at top and bottom. For a height of 80, rows 0, 5, 9, 70 and 79
    // must be blank.
    const int h = int(pixGetHeight(trimmed.get()));
    for (int row : {0, 5, 9, h - 10, h - 1})
        EXPECT_TRUE(rowIsBlank(trimmed.get(), row)) << row;
    // Fails only if both rows just inside the frame are blank, that is, if the frame is deeper
    // than ten rows on both sides. One inked row is enough.
    EXPECT_FALSE(rowIsBlank(trimmed.get(), 10) && rowIsBlank(trimmed.get(), h - 11));
}

TEST(ImagePrep, EveryImageDepthReachesThePipeline) {
    QImage page = renderParagraph(QStringLiteral("Une image"), 12, 96, PageColours::Colour, 2.0);
    // Grey, one-bit and palette pages, each saved as PNG and loaded by path, so the depth is the
    // one the file reader gives. ThresholdDither keeps the one-bit letters solid, where a
    // diffusing dither would scatter dots around them.
    const QImage variants[] = {page.convertToFormat(QImage::Format_Grayscale8),
                               page.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither),
                               page.convertToFormat(QImage::Format_Indexed8)};
    QTemporaryDir tmp;
    ImagePrep prep;
    int i = 0;
    for (const QImage& variant : variants) {
        const QString path = savePng(variant, tmp.path(), QStringLiteral("v%1.png").arg(i++));
        PixPtr image(ImagePrep::convertImageToPix(path));
        ASSERT_TRUE(image) << qPrintable(path);
        PixPtr prepared(prep.prepareForOcr(image.get(), false, false));
        EXPECT_TRUE(prepared) << "depth " << pixGetDepth(image.get());
        // The caller's image is left as it was.
        EXPECT_NE(pixGetDepth(image.get()), 0);
    }
}

// An image held in memory is converted by way of TIFF, so Qt's TIFF plugin must be installed at
// run time; without it the conversion gives null. An empty QImage gives null too.
TEST(ImagePrep, ScreenImageNeedsTheTiffWriter) {
    QImage colour(30, 20, QImage::Format_ARGB32);
    colour.fill(QColor(10, 200, 30));
    PixPtr image = pixFromImage(colour);
    ASSERT_TRUE(image) << "the Qt TIFF image plugin (qt5-image-formats-plugins) is missing";
    EXPECT_EQ(pixGetDepth(image.get()), 32);
    EXPECT_EQ(pixGetWidth(image.get()), 30);
    EXPECT_FALSE(PixPtr(ImagePrep::convertImageToPix(QImage())));
}

// Two 60-row lines, each under a 20-row band of reading aids.
PixPtr furiganaPage() {
    // Aids fill rows 10 to 29 and 110 to 129, text rows 35 to 94 and 135 to 194. Five blank rows
    // part each aid from its line, and fifteen part the first line from the next aid.
    PixPtr bits(pixCreate(200, 220, 1));
    fillRows(bits.get(), 10, 20);
    fillRows(bits.get(), 35, 60);
    fillRows(bits.get(), 110, 20);
    fillRows(bits.get(), 135, 60);
    return bits;
}

// The pass edits the image in place and reports the lines through its last argument. At 3.5 a run
// needs 17 rows, so the 20-row aids are runs in their own right: they must be cleared for their
// place above a taller run, and only the two tall runs are counted. The first and last row of each
// band are probed.
TEST(Furigana, HorizontalBandsAboveEachLineAreCleared) {
    PixPtr bits = furiganaPage();
    int lines = 0;
    ASSERT_TRUE(eraseFuriganaHorizontal(bits.get(), 3.5f, lines));
    EXPECT_EQ(lines, 2);
    for (int row : {10, 29, 110, 129})
        EXPECT_TRUE(rowIsBlank(bits.get(), row)) << row;
    for (int row : {35, 94, 135, 194})
        EXPECT_FALSE(rowIsBlank(bits.get(), row)) << row;
}

TEST(Furigana, VerticalPassWorksOnColumns) {
    PixPtr rows = furiganaPage();
    // A quarter turn clockwise puts the top rows at the right, so each aid stands to the right of
    // its column of text. The turn back by -1 restores the row numbers: row 20 falls in the first
    // aid and row 60 in the first line.
    PixPtr columns(pixRotate90(rows.get(), 1));
    int lines = 0;
    ASSERT_TRUE(eraseFuriganaVertical(columns.get(), 3.5f, lines));
    EXPECT_EQ(lines, 2);
    PixPtr back(pixRotate90(columns.get(), -1));
    EXPECT_TRUE(rowIsBlank(back.get(), 20));
    EXPECT_FALSE(rowIsBlank(back.get(), 60));
}

TEST(Furigana, RunsShorterThanTheMinimumAreIgnored) {
    // At 3.5 a run needs 17 rows; a lone 10-row band is left alone and the line count kept.
    PixPtr bits(pixCreate(200, 100, 1));
    fillRows(bits.get(), 20, 10);
    ImagePrep prep;
    prep.setRemoveFurigana(true);
    // Input and result are each destroyed by their own PixPtr, so eraseFurigana must hand back a
    // reference of its own even when it clears nothing.
    PixPtr out(prep.eraseFurigana(bits.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(prep.lineCount(), 0);
    EXPECT_FALSE(rowIsBlank(out.get(), 25));
}

// The search gives (-1, -1) when it finds nothing. The pixel at (17, 23) is three columns and
// three rows from the start: a reach of 10 finds it and a reach of 3 does not.
TEST(Extractors, NearestBlackPixelAndGrowing) {
    PixPtr bits(pixCreate(50, 50, 1));
    EXPECT_EQ(findNearestBlackPixel(bits.get(), 20, 20, 10), QPoint(-1, -1));
    pixSetPixel(bits.get(), 20, 20, 1); // the start point itself is never tested
    EXPECT_EQ(findNearestBlackPixel(bits.get(), 20, 20, 10), QPoint(-1, -1));
    pixSetPixel(bits.get(), 17, 23, 1);
    EXPECT_EQ(findNearestBlackPixel(bits.get(), 20, 20, 10), QPoint(17, 23));
    EXPECT_EQ(findNearestBlackPixel(bits.get(), 20, 20, 3), QPoint(-1, -1));

    // Width and height are distances between the first and last column or row, so 0 by 0 is a
    // single pixel. Growing right by 2 to the ink at column 19 gives width 2, columns 17 to 19.
    // Growing down and left by 1 to (16, 24) moves the left edge to 16 and gives width 3 and
    // height 1.
    PixRect r{17, 23, 0, 0};
    EXPECT_FALSE(growRect(bits.get(), r, GrowDirection::Right, 1));
    pixSetPixel(bits.get(), 19, 23, 1);
    EXPECT_TRUE(growRect(bits.get(), r, GrowDirection::Right, 2));
    EXPECT_EQ(r, (PixRect{17, 23, 2, 0}));
    pixSetPixel(bits.get(), 16, 24, 1);
    EXPECT_TRUE(growRect(bits.get(), r, GrowDirection::DownLeft, 1));
    EXPECT_EQ(r, (PixRect{16, 23, 3, 1}));
    PixRect edge{0, 0, 0, 0};
    // Growing past the corner of the image must report no ink rather than step outside it.
    EXPECT_FALSE(growRect(bits.get(), edge, GrowDirection::UpLeft, 1));
}

QImage threeLines() {
    QImage image(420, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline, so the three lines stand at rows 35, 80 and 125, 45 rows apart
    // with 18-pixel type.
    painter.drawText(20, 35, QStringLiteral("premier rang"));
    painter.drawText(20, 80, QStringLiteral("deuxieme ligne ici"));
    painter.drawText(20, 125, QStringLiteral("fin du texte"));
    return image;
}

TEST(Extractors, TextLineNearThePointer) {
    PixPtr image = pixFromImage(threeLines());
    ImagePrep prep;
    // The pointer at (60, 73) is just above the middle line's baseline at row 80. The box is in
    // the capture's own coordinates: rows 55 to 90 leave out both neighbours, and a width of at
    // least 150 means the growth crossed the gaps between the words.
    PixPtr line(prep.extractTextLine(image.get(), 60, 73, 14, 14, 30));
    ASSERT_TRUE(line);
    const QRect box = prep.getBoundingRect();
    EXPECT_GE(box.top(), 55);
    EXPECT_LE(box.bottom(), 90);
    EXPECT_GE(box.width(), 150);

    useBuildProgramFolder();
    OcrEngine engine;
    ASSERT_TRUE(engine.initLanguage(QStringLiteral("French")));
    EXPECT_EQ(engine.performOCR(line.get(), true).trimmed(), QStringLiteral("deuxieme ligne ici"));
    setAppDir(QString());

    // Far from any text, beyond the search radius.
    EXPECT_FALSE(PixPtr(prep.extractTextLine(image.get(), 380, 10, 14, 14, 5)));
}

TEST(Extractors, BubbleKeepsOnlyTheTextInside) {
    QImage image(500, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted, so that all drawing is
        // finished by then.
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(QRect(20, 20, 300, 200));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        painter.setFont(font);
        painter.drawText(95, 128, QStringLiteral("Bonjour petit"));
        painter.drawText(350, 128, QStringLiteral("dehors"));
    }
    PixPtr pix = pixFromImage(image);
    ImagePrep prep;
    // The start point (170, 70) is blank paper inside the ellipse, above the text. The ellipse
    // spans columns 20 to 320 and the words start at 95, so a left edge beyond 80 excludes the
    // outline and a right edge below 320 excludes the word drawn at 350.
    PixPtr text(prep.extractBubble(pix.get(), 170, 70));
    ASSERT_TRUE(text);
    const QRect box = prep.getBoundingRect();
    EXPECT_GT(box.left(), 80);
    EXPECT_LT(box.right(), 320);

    useBuildProgramFolder();
    OcrEngine engine;
    ASSERT_TRUE(engine.initLanguage(QStringLiteral("French")));
    EXPECT_EQ(engine.performOCR(text.get(), false).trimmed(), QStringLiteral("Bonjour petit"));
    setAppDir(QString());
}

} // namespace

TEST(StreamedBinarize, GreyRowsAreTheLibrarysGrey) {
    // Colour and one-bit images keep their rows once converted, grey ones are read as they stand: every row, read
    // plain and turned over, is the library's own grey whichever road it takes.
    const QImage page = renderParagraph(frenchParagraph(), 12, 96, PageColours::Colour);
    PixPtr colour(pixFromImage(page));
    ASSERT_TRUE(colour);
    PixPtr grey(ImagePrep::makeGray(colour.get()));
    PixPtr bits(pixConvertTo1(grey.get(), 128));
    // Unset pixels become 255 and set ones 0, because a set pixel is black in a one-bit image.
    // This is the grey that the one-bit source must yield.
    PixPtr bitsAsGrey(pixConvert1To8(nullptr, bits.get(), 255, 0));
    ASSERT_TRUE(grey && bits && bitsAsGrey);
    const struct {
        const char* name;
        Pix* source;
        Pix* expected;
    } cases[] = {{"colour", colour.get(), grey.get()},
                 {"grey", grey.get(), grey.get()},
                 {"one bit", bits.get(), bitsAsGrey.get()}};
    for (const auto& c : cases) {
        const GreyRows rows(c.source);
        ASSERT_TRUE(rows.valid()) << c.name;
        const int w = rows.width();
        std::vector<std::uint8_t> line(static_cast<std::size_t>(w));
        int wrong = 0;
        for (int y = 0; y < rows.height(); ++y)
            for (const bool invert : {false, true}) {
                rows.read(y, invert, line.data());
                // Rows are padded to whole 32-bit words, so row y starts y times the words per
                // line into the data. GET_DATA_BYTE then picks the pixel in Leptonica's byte order
                // within a word, which a plain byte index would get wrong on a little-endian
                // machine.
                const l_uint32* want = pixGetData(c.expected) + std::ptrdiff_t(y) * pixGetWpl(c.expected);
                for (int x = 0; x < w; ++x) {
                    // Turned over, a value of 200 must read as 55. Mismatches are summed and
                    // checked once per source, so a failure prints one count and not a line for
                    // each pixel.
                    const int value = int(GET_DATA_BYTE(want, x));
                    wrong += int(line[std::size_t(x)]) != (invert ? 255 - value : value) ? 1 : 0;
                }
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(ImagePrep, RoughLineCountCountsTextBandsWhateverTheGroundAndFrames) {
    // A capture of `lines` bands of "text" (every other pixel dark) 12 rows high, 10 rows apart, in a frame whose
    // left and right edges ink every row.
    auto capture = [](int lines, bool darkGround, bool framed) {
        // Sixteen bands still fit: the last fills rows 340 to 351 of 400. A band row has 180 dark
        // pixels of 600, while the frame adds only four to every row, so with no bands and a frame
        // the count must still be 0.
        QImage image(600, 400, QImage::Format_RGB32);
        const QRgb ground = darkGround ? qRgb(30, 30, 40) : qRgb(250, 250, 245);
        const QRgb ink = darkGround ? qRgb(230, 230, 230) : qRgb(20, 20, 20);
        image.fill(ground);
        for (int i = 0; i < lines; ++i)
            for (int y = 10 + 22 * i; y < 22 + 22 * i; ++y)
                for (int x = 40; x < 400; x += 2)
                    image.setPixel(x, y, ink);
        if (framed)
            for (int y = 0; y < image.height(); ++y)
                for (int x : {2, 3, 596, 597})
                    image.setPixel(x, y, ink);
        return PixPtr(pixFromImage(image));
    };
    for (const bool darkGround : {false, true})
        for (const bool framed : {false, true})
            for (const int lines : {0, 1, 9, 16}) {
                PixPtr pix = capture(lines, darkGround, framed);
                EXPECT_EQ(ImagePrep::roughLineCount(pix.get()), lines)
                    << "dark ground " << darkGround << " framed " << framed;
            }
    PixPtr bits(pixCreate(100, 100, 1));
    // The answer for a one-bit image is larger than its 100 rows could hold, so it cannot be
    // mistaken for a real count. A null image gives 0 instead.
    EXPECT_GT(ImagePrep::roughLineCount(bits.get()), 1000) << "a one-bit capture is not counted";
    EXPECT_EQ(ImagePrep::roughLineCount(nullptr), 0);
}

TEST(StreamedBinarize, ALargeResultMadeInTwoHalvesIsTheOnePassResult) {
    // 5.5 inches of text at 96 dpi, 4.5 times larger: about 6 million pixels; heights odd and even, one Otsu tile
    // and several, sharpened or not, turned over or not.
    const QImage page =
        renderParagraph(frenchParagraph() + QLatin1Char(' ') + frenchParagraph(), 12, 96, PageColours::Grey);
    for (const int trim : {0, 1}) {
        PixPtr colour(pixFromImage(page.copy(0, 0, page.width(), page.height() - trim)));
        ASSERT_TRUE(colour);
        const GreyRows rows(colour.get());
        ASSERT_TRUE(rows.valid());
        for (const bool sharpen : {false, true})
            for (const int tile : {2000, 300})
                for (const bool invert : {false, true}) {
                    StreamedBinarizeOptions options;
                    options.factor = 4.5f;
                    options.sharpen = sharpen;
                    options.otsuTile = tile;
                    options.invert = invert;
                    PixPtr halves(binarizeStreamed(rows, options));
                    // Everything but this switch stays the same, so any difference comes from the
                    // halving alone.
                    options.inHalves = false;
                    PixPtr once(binarizeStreamed(rows, options));
                    ASSERT_TRUE(halves && once);
                    // Guards the premise: should the fixture's page shrink, the test stops here
                    // instead of comparing small results.
                    ASSERT_GE(double(pixGetWidth(once.get())) * pixGetHeight(once.get()), 2.0e6);
                    l_int32 same = 0;
                    // pixEqual demands the same size and every pixel alike, so one wrong pixel
                    // where the halves meet fails the case.
                    pixEqual(halves.get(), once.get(), &same);
                    EXPECT_TRUE(same) << "trim " << trim << " sharpen " << sharpen << " tile " << tile << " invert "
                                      << invert;
                }
    }
}

TEST(StreamedBinarize, MatchesTheLibrarysSteps) {
    const QImage page = renderParagraph(frenchParagraph(), 12, 96, PageColours::Colour);
    PixPtr colour(pixFromImage(page));
    ASSERT_TRUE(colour);
    PixPtr grey(ImagePrep::makeGray(colour.get()));
    const GreyRows rows(colour.get());
    ASSERT_TRUE(rows.valid());
    // XOR leaves set just the pixels on which the two images disagree, and their share is
    // returned. The sizes are checked first because the share means little unless the images cover
    // each other.
    auto differing = [](Pix* a, Pix* b) {
        EXPECT_EQ(pixGetWidth(a), pixGetWidth(b));
        EXPECT_EQ(pixGetHeight(a), pixGetHeight(b));
        PixPtr x(pixXor(nullptr, a, b));
        return foregroundFraction(x.get());
    };
    {
        PixPtr library(ImagePrep::binarize(grey.get()));
        // Default options stand against plain binarization of the unscaled grey, so they must
        // leave the size alone. The limit allows fewer than 500 differing pixels in a million; the
        // enlarged and sharpened comparison below allows ten times as many.
        PixPtr streamed(binarizeStreamed(rows, {}));
        ASSERT_TRUE(library && streamed);
        EXPECT_LT(differing(library.get(), streamed.get()), 0.0005);
    }
    {
        PixPtr library(ImagePrep::scaleUnsharpBinarize(grey.get(), 3.5f));
        StreamedBinarizeOptions options;
        options.factor = 3.5f;
        options.sharpen = true;
        PixPtr streamed(binarizeStreamed(rows, options));
        ASSERT_TRUE(library && streamed);
        EXPECT_LT(differing(library.get(), streamed.get()), 0.005);
    }
}
