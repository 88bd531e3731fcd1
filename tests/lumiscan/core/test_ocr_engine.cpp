// The language tables, the listing of installed language data and the Tesseract engine's choices.
#include "support/ocr_fixtures.h"

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/language_tables.h"
#include "lumiscan/core/ocr_engine.h"
#include "lumiscan/core/output_format.h"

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
    explicit FakeProgramFolder(const QStringList& dataFiles) {
        QDir(m_folder.path()).mkdir(QStringLiteral("tessdata"));
        for (const QString& name : dataFiles) {
            QFile file(m_folder.path() + QStringLiteral("/tessdata/") + name);
            file.open(QIODevice::WriteOnly);
        }
        setAppDir(m_folder.path());
    }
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
    EXPECT_EQ(languageNames().size(), 107);
    EXPECT_EQ(languageNames().value(QStringLiteral("eng")), QStringLiteral("English"));
    EXPECT_EQ(baseLanguages().size(), 8);
}

TEST(LanguageTables, BaseLanguage) {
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
    EXPECT_EQ(engine.getLanguage(), QStringLiteral("English"));
}

TEST(InstalledLanguages, OnlyTableCodesAreListedSorted) {
    FakeProgramFolder folder({QStringLiteral("fra.traineddata"), QStringLiteral("eng.traineddata"),
                              QStringLiteral("osd.traineddata"), QStringLiteral("jpn_vert.traineddata"),
                              QStringLiteral("Latin.traineddata"), QStringLiteral("deu.txt")});
    EXPECT_EQ(getInstalledLanguages(), (QStringList{QStringLiteral("English"), QStringLiteral("French")}));
    EXPECT_EQ(getDefaultLanguage(), QStringLiteral("English"));
    EXPECT_TRUE(isLanguageInstalled(QStringLiteral("French")));
    EXPECT_FALSE(isLanguageInstalled(QStringLiteral("German")));
    EXPECT_TRUE(OcrEngine::isLanguageDataInstalled(QStringLiteral("osd")));
    EXPECT_FALSE(OcrEngine::isLanguageDataInstalled(QStringLiteral("deu")));
}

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
    Pix* blank = pixCreate(100, 40, 1);
    EXPECT_TRUE(engine.performOCR(blank, false).isEmpty());
    pixDestroy(&blank);
}

TEST(Engine, UnknownLanguageKeepsTheRunningOne) {
    useBuildProgramFolder();
    OcrEngine engine;
    ASSERT_TRUE(engine.initLanguage(QStringLiteral("English")));
    EXPECT_FALSE(engine.initLanguage(QStringLiteral("Klingon")));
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

    engine.whitelist = QStringLiteral("0123456789");
    const QString digits = recognizeFile(path, engine, prep);
    EXPECT_FALSE(digits.contains(QStringLiteral("Room"))) << qPrintable(digits);
    EXPECT_TRUE(digits.contains(QStringLiteral("2024"))) << qPrintable(digits);

    engine.whitelist.clear();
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
    config.write("tessedit_char_whitelist 0123456789\n");
    config.close();
    OcrEngine engine;
    ASSERT_TRUE(engine.initLanguage(QStringLiteral("English")));
    ImagePrep prep;
    engine.configFilePath = tmp.filePath(QStringLiteral("missing.cfg")); // ignored silently
    EXPECT_EQ(recognizeFile(path, engine, prep), QStringLiteral("Page 42"));
    engine.configFilePath = config.fileName();
    EXPECT_FALSE(recognizeFile(path, engine, prep).contains(QStringLiteral("Page")));
    setAppDir(QString());
}

} // namespace
