// The language tables, the listing of installed language data and the Tesseract engine's choices.
#include "support/ocr_fixtures.h"

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/language_tables.h"
#include "lumiscan/core/ocr_engine.h"
#include "lumiscan/core/output_format.h"
#include "lumiscan/core/text_post_processor.h"

#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace lumiscan_test;

namespace {

// A program folder whose tessdata holds empty files of the given names.
class FakeProgramFolder {
public:
    // Only the file names matter to code that lists languages, so the files stay empty. Opening
    // for writing creates each one, and the QFile closes it as it goes out of scope. The program
    // folder is switched last, once the files are there.
    explicit FakeProgramFolder(const QStringList& dataFiles) {
        QDir(m_folder.path()).mkdir(QStringLiteral("tessdata"));
        for (const QString& name : dataFiles) {
            QFile file(m_folder.path() + QStringLiteral("/tessdata/") + name);
            file.open(QIODevice::WriteOnly);
        }
        setAppDir(m_folder.path());
    }
    // The destructor's body runs before the members are destroyed, so the program folder is reset
    // before the temporary folder is deleted from disk.
    ~FakeProgramFolder() { setAppDir(QString()); }

private:
    QTemporaryDir m_folder;
};

TEST(LanguageTables, RowsOrderAndReverseMap) {
    const auto& codes = languageCodes();
    EXPECT_EQ(codes.size(), 107);
    EXPECT_EQ(codes.value(QStringLiteral("French")), QStringLiteral("fra"));
    EXPECT_EQ(codes.value(QStringLiteral("Chinese - Simplified")), QStringLiteral("chi_sim"));
    EXPECT_EQ(codes.lastKey(), QStringLiteral("srp_latn")); // lower case sorts after every other name
    EXPECT_TRUE(std::is_sorted(codes.keyBegin(), codes.keyEnd()));
    // The reverse map is as large as the forward one, which shows that no two names share a code;
    // a shared code would drop an entry.
    EXPECT_EQ(languageNames().size(), 107);
    EXPECT_EQ(languageNames().value(QStringLiteral("eng")), QStringLiteral("English"));
    EXPECT_EQ(baseLanguages().size(), 8);
}

TEST(LanguageTables, BaseLanguage) {
    // The base name is found although another word comes before it, so matching the start of the
    // name would not do. A name without a base gives the word None, not an empty string.
    EXPECT_EQ(getBaseLanguage(QStringLiteral("Middle English (1100-1500)")), QStringLiteral("English"));
    EXPECT_EQ(getBaseLanguage(QStringLiteral("Spanish (Old)")), QStringLiteral("Spanish"));
    EXPECT_EQ(getBaseLanguage(QStringLiteral("French")), QStringLiteral("French"));
    EXPECT_EQ(getBaseLanguage(QStringLiteral("Klingon")), QStringLiteral("None"));
}

TEST(InstalledLanguages, EmptyFolderHasNone) {
    FakeProgramFolder folder({});
    EXPECT_TRUE(getInstalledLanguages().isEmpty());
    EXPECT_EQ(getDefaultLanguage(), QStringLiteral("None"));
    OcrEngine engine;
    EXPECT_FALSE(engine.initLanguage(QStringLiteral("English")));
    // The requested name is kept even though initLanguage failed.
    EXPECT_EQ(engine.getLanguage(), QStringLiteral("English"));
}

TEST(InstalledLanguages, OnlyTableCodesAreListedSorted) {
    // Of six files only two are listed: osd, jpn_vert and Latin are not codes in the language
    // table, and deu.txt has the wrong extension. The French file is created first, yet English
    // leads the sorted list and so becomes the default.
    FakeProgramFolder folder({QStringLiteral("fra.traineddata"), QStringLiteral("eng.traineddata"),
                              QStringLiteral("osd.traineddata"), QStringLiteral("jpn_vert.traineddata"),
                              QStringLiteral("Latin.traineddata"), QStringLiteral("deu.txt")});
    EXPECT_EQ(getInstalledLanguages(), (QStringList{QStringLiteral("English"), QStringLiteral("French")}));
    EXPECT_EQ(getDefaultLanguage(), QStringLiteral("English"));
    EXPECT_TRUE(isLanguageInstalled(QStringLiteral("French")));
    EXPECT_FALSE(isLanguageInstalled(QStringLiteral("German")));
    // This check takes a code and looks for its data file, not for a row in the table, so osd
    // counts as installed although it is not listed as a language.
    EXPECT_TRUE(OcrEngine::isLanguageDataInstalled(QStringLiteral("osd")));
    EXPECT_FALSE(OcrEngine::isLanguageDataInstalled(QStringLiteral("deu")));
}

// Tesseract loads several languages joined by a plus sign. Japanese gets its vertical companion
// because that file exists, and chi_sim stays alone because its companion is absent. French stays
// alone although fra_vert is there: a matching file is not enough by itself.
TEST(InstalledLanguages, VerticalCompanionIsLoadedWhenPresent) {
    FakeProgramFolder folder({QStringLiteral("jpn.traineddata"), QStringLiteral("jpn_vert.traineddata"),
                              QStringLiteral("kor.traineddata"), QStringLiteral("chi_sim.traineddata"),
                              QStringLiteral("fra_vert.traineddata")});
    EXPECT_EQ(OcrEngine::tesseractLanguageString(QStringLiteral("jpn")), QStringLiteral("jpn+jpn_vert"));
    EXPECT_EQ(OcrEngine::tesseractLanguageString(QStringLiteral("chi_sim")), QStringLiteral("chi_sim"));
    EXPECT_EQ(OcrEngine::tesseractLanguageString(QStringLiteral("kor")), QStringLiteral("kor"));
    EXPECT_EQ(OcrEngine::tesseractLanguageString(QStringLiteral("fra")), QStringLiteral("fra"));
}

TEST(Engine, DataThatDoesNotLoadFailsAndRecognisesNothing) {
    FakeProgramFolder folder({QStringLiteral("fra.traineddata")}); // an empty file is no language data
    OcrEngine engine;
    EXPECT_FALSE(engine.initLanguage(QStringLiteral("French")));
    EXPECT_EQ(engine.getLanguage(), QStringLiteral("French"));
    // Recognition after a failed start must return empty text. performOCR does not take ownership,
    // so the caller still destroys the image.
    Pix* blank = pixCreate(100, 40, 1);
    EXPECT_TRUE(engine.performOCR(blank, false).isEmpty());
    pixDestroy(&blank);
}

TEST(Engine, UnknownLanguageKeepsTheRunningOne) {
    useBuildProgramFolder();
    OcrEngine engine;
    ASSERT_TRUE(engine.initLanguage(QStringLiteral("English")));
    EXPECT_FALSE(engine.initLanguage(QStringLiteral("Klingon")));
    // getLanguage reports the last name asked for, even a refused one, so it does not tell which
    // language data is loaded.
    EXPECT_EQ(engine.getLanguage(), QStringLiteral("Klingon"));
    setAppDir(QString());
}

TEST(Engine, WhitelistDoesNotLingerIntoTheNextCall) {
    useBuildProgramFolder();
    QTemporaryDir tmp;
    const QString path =
        savePng(renderParagraph(QStringLiteral("Room 2024 opens at 815"), 16, 96, PageColours::Colour, 4.0), tmp.path(),
                QStringLiteral("line.png"));
    OcrEngine engine;
    ASSERT_TRUE(engine.initLanguage(QStringLiteral("English")));
    ImagePrep prep;

    // The lists are plain fields read at each recognition, so one engine serves all three
    // readings. With digits only, the letters may still come out as digits, so the checks look for
    // fragments and not for an exact text.
    engine.whitelist = QStringLiteral("0123456789");
    const QString digits = recognizeFile(path, engine, prep);
    EXPECT_FALSE(digits.contains(QStringLiteral("Room"))) << qPrintable(digits);
    EXPECT_TRUE(digits.contains(QStringLiteral("2024"))) << qPrintable(digits);

    engine.whitelist.clear();
    // Tesseract keeps a variable until it is set again, so an emptied whitelist has to be passed
    // on as well. If it were skipped, the digits-only list would still hold and the exact text
    // could not come back.
    const QString all = recognizeFile(path, engine, prep);
    EXPECT_EQ(all, QStringLiteral("Room 2024 opens at 815"));

    engine.blacklist = QStringLiteral("R");
    EXPECT_FALSE(recognizeFile(path, engine, prep).contains(QLatin1Char('R')));
    setAppDir(QString());
}

TEST(Engine, ConfigurationFileIsAppliedAfterTheLists) {
    useBuildProgramFolder();
    QTemporaryDir tmp;
    const QString path = savePng(renderParagraph(QStringLiteral("Page 42"), 16, 96, PageColours::Colour, 3.0),
                                 tmp.path(), QStringLiteral("page.png"));
    QFile config(tmp.filePath(QStringLiteral("digits.cfg")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // Each line of a Tesseract configuration file holds a variable's name and its value. The file
    // is closed before use so that the buffered text is on disk when the engine reads it.
    config.write("tessedit_char_whitelist 0123456789\n");
    config.close();
    OcrEngine engine;
    ASSERT_TRUE(engine.initLanguage(QStringLiteral("English")));
    ImagePrep prep;
    engine.configFilePath = tmp.filePath(QStringLiteral("missing.cfg")); // ignored silently
    EXPECT_EQ(recognizeFile(path, engine, prep), QStringLiteral("Page 42"));
    // The engine's own whitelist is empty here. Were it applied after the file, it would wipe out
    // the file's digits-only list and the word would be read again.
    engine.configFilePath = config.fileName();
    EXPECT_FALSE(recognizeFile(path, engine, prep).contains(QStringLiteral("Page")));
    setAppDir(QString());
}

// A one-bit image of the given width with a filled band of each (top, height): lines of text as the cut sees them.
Pix* bandsImage(int width, int height, const std::vector<std::pair<int, int>>& bands, int inkedWidth = -1) {
    // pixCreate gives a blank image, which the caller must destroy. Without an inked width the
    // bands keep a margin of 10 on both sides: 580 pixels in an image 600 wide.
    Pix* bits = pixCreate(width, height, 1);
    for (const auto& [top, bandHeight] : bands)
        pixRasterop(bits, 10, top, inkedWidth > 0 ? inkedWidth : width - 20, bandHeight, PIX_SET, nullptr, 0, 0);
    return bits;
}

TEST(ReadingCut, PartsTheTextEvenlyAtABlankRunBetweenLines) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> bands; // top, height
        int minCut, maxCut;                     // the cut's row lies in [minCut, maxCut), or -1 for none
    };
    // Lines 40 rows high, 60 rows apart, from the given top.
    auto lines = [](int count, int top) {
        // lines(8, 10) fills rows 10 to 49, 70 to 109 and so on. The fourth line ends at row 229
        // and the fifth starts at 250, so the middle gap is rows 230 to 249.
        std::vector<std::pair<int, int>> bands;
        for (int i = 0; i < count; ++i)
            bands.emplace_back(top + 60 * i, 40);
        return bands;
    };
    auto joined = [](std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // In the last case the fourth line ends at row 229 and the fifth starts at 231, which leaves
    // row 230 as the only blank one between them. The cut must move up to the gap in rows 170 to
    // 189, giving three lines above and five below.
    const std::vector<Case> cases = {
        {"seven lines are read whole", lines(7, 10), -1, -1},
        {"eight even lines part in the middle gap", lines(8, 10), 230, 250},
        {"a wide gap in the middle", joined(lines(4, 10), lines(4, 310)), 230, 310},
        {"a picture much larger than the text is read whole", joined({{10, 1000}}, lines(8, 1030)), -1, -1},
        {"a one-row gap (an accent over its letter) is never cut, the next gap is", joined(lines(4, 10), lines(4, 231)),
         170, 190},
    };
    for (const Case& c : cases) {
        Pix* bits = bandsImage(600, 1600, c.bands);
        const int cut = readingCut(bits);
        if (c.minCut < 0) {
            EXPECT_EQ(cut, -1) << c.what;
        } else {
            EXPECT_GE(cut, c.minCut) << c.what;
            EXPECT_LT(cut, c.maxCut) << c.what;
            l_uint32 inked = 0;
            // Column 300 lies inside every band, so a clear pixel there proves that the cut's row
            // runs between lines.
            pixGetPixel(bits, 300, l_int32(cut), &inked);
            EXPECT_EQ(inked, 0u) << c.what;
        }
        pixDestroy(&bits);
    }
    // No image, no ink and a depth other than one bit all mean no cut, and the caller then reads
    // the page whole.
    EXPECT_EQ(readingCut(nullptr), -1);
    Pix* blank = pixCreate(200, 200, 1);
    EXPECT_EQ(readingCut(blank), -1);
    pixDestroy(&blank);
    Pix* grey = pixCreate(200, 200, 8);
    EXPECT_EQ(readingCut(grey), -1);
    pixDestroy(&grey);
}

TEST(ReadingCut, ShortLinesWeighLessThanFullOnes) {
    // Two full lines above, then six lines a quarter as wide: the lines' width is what is shared, not their count.
    Pix* bits = pixCreate(800, 500, 1);
    pixRasterop(bits, 0, 10, 800, 30, PIX_SET, nullptr, 0, 0);
    pixRasterop(bits, 0, 60, 800, 30, PIX_SET, nullptr, 0, 0);
    for (int i = 0; i < 6; ++i)
        pixRasterop(bits, 0, 110 + 50 * i, 200, 30, PIX_SET, nullptr, 0, 0);
    // The widths add up to 2 * 800 + 6 * 200 = 2800, and the first two lines already hold 1600 of
    // it. Sharing by width therefore cuts near them, in rows 40 to 59 or 90 to 109; sharing by
    // count would cut after the fourth line, at rows 190 to 209.
    const int cut = readingCut(bits);
    EXPECT_GT(cut, 40);
    EXPECT_LT(cut, 110) << "the cut stays below the two full lines' first";
    pixDestroy(&bits);
}

// The large image of a page is read in two parts by two engines: the same text, line for line and paragraph for
// paragraph, as one engine reads whole, whether the cut falls within a paragraph or between two.
TEST(Engine, ALargeImageReadInTwoPartsReadsAsWhole) {
    useBuildProgramFolder();
    QTemporaryDir tmp;
    // Returns the engine's text without post-processing, so line and paragraph breaks can be
    // compared exactly. The expectation is announced before the image is prepared, with the factor
    // that will be used. Each image is destroyed as soon as the next step is done with it.
    auto readRaw = [&](OcrEngine& engine, const QString& path, bool inParts) {
        Pix* image = ImagePrep::convertImageToPix(path);
        ImagePrep prep;
        if (inParts) engine.expectImage(image, prep.scaleFactor());
        Pix* prepared = prep.prepareForOcr(image, false, false);
        pixDestroy(&image);
        const QString read = engine.performOCR(prepared, false);
        pixDestroy(&prepared);
        return read;
    };
    OcrEngine whole;
    ASSERT_TRUE(whole.initLanguage(QStringLiteral("French")));
    OcrEngine parted;
    ASSERT_TRUE(parted.initLanguage(QStringLiteral("French")));
    // A space joins the texts into one paragraph, so the cut falls inside it; a line break makes
    // two. The count of blank lines in the whole reading, 0 or 1, confirms that the page is what
    // the case needs.
    for (const QString& separator : {QStringLiteral(" "), QStringLiteral("\n")}) {
        const QString text = frenchParagraph() + separator + frenchParagraph();
        const QString path =
            savePng(renderParagraph(text, 12, 110, PageColours::Grey, 3.5), tmp.path(), QStringLiteral("page.png"));
        const QString once = readRaw(whole, path, false);
        EXPECT_FALSE(whole.lastReadInParts());
        EXPECT_EQ(once.trimmed().count(QLatin1String("\n\n")), separator == QStringLiteral("\n") ? 1 : 0)
            << qPrintable(once);
        const QString twice = readRaw(parted, path, true);
        EXPECT_TRUE(parted.lastReadInParts());
        EXPECT_EQ(twice, once);
        // Two equally poor readings would also match each other, so the text is compared with the
        // source as well.
        EXPECT_GT(characterAccuracy(text, TextPostProcessor(QStringLiteral("French"), false).postProcess(twice)), 0.97);
    }

    // Another language lets the second engine go: the next image is read whole until one is expected again, and the
    // second engine then reads the new language.
    const QString path = tmp.filePath(QStringLiteral("page.png"));
    const QString once = readRaw(whole, path, false);
    ASSERT_TRUE(parted.initLanguage(QStringLiteral("English")));
    ASSERT_TRUE(parted.initLanguage(QStringLiteral("French")));
    EXPECT_EQ(readRaw(parted, path, false), once);
    EXPECT_FALSE(parted.lastReadInParts());
    EXPECT_EQ(readRaw(parted, path, true), once);
    EXPECT_TRUE(parted.lastReadInParts());
    setAppDir(QString());
}

} // namespace
