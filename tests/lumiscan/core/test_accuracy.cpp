// Recognition of French and English pages drawn in colour, grey and one bit, at print and at screen resolution.
#include "support/ocr_fixtures.h"

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/ocr_engine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace lumiscan_test;

namespace {

struct PageCase {
    const char* name;
    PageColours colours;
    double pointSize;
    int dpi;
    double minimumAccuracy;
};

// 12-point text must come back at least 98% right at 300 dpi and 97% at screen resolution, in every colour depth.
const PageCase pageCases[] = {
    {"colour300", PageColours::Colour, 12, 300, 0.98}, {"grey300", PageColours::Grey, 12, 300, 0.98},
    {"mono300", PageColours::Mono, 12, 300, 0.98},     {"colour96", PageColours::Colour, 12, 96, 0.97},
    {"grey96", PageColours::Grey, 12, 96, 0.97},       {"mono96", PageColours::Mono, 12, 96, 0.97},
};

struct LanguageCase {
    const char* language; // the engine's language name, also the test name's prefix
    QString (*paragraph)();
};

using AccuracyCase = std::tuple<LanguageCase, PageCase>;

class Pages : public testing::TestWithParam<AccuracyCase> {
protected:
    static void SetUpTestSuite() { useBuildProgramFolder(); }
    static void TearDownTestSuite() { engines().clear(); }

    // One engine per language, started by the first page in it (ctest runs each language on its own).
    static OcrEngine* engineFor(const QString& language) {
        std::unique_ptr<OcrEngine>& engine = engines()[language];
        if (!engine) {
            engine = std::make_unique<OcrEngine>();
            if (!engine->initLanguage(language)) engine.reset();
        }
        return engine.get();
    }
    static std::map<QString, std::unique_ptr<OcrEngine>>& engines() {
        static std::map<QString, std::unique_ptr<OcrEngine>> all;
        return all;
    }

    QTemporaryDir folder;
};

TEST_P(Pages, RecognisesTheParagraph) {
    const auto& [language, page] = GetParam();
    OcrEngine* engine = engineFor(QString::fromLatin1(language.language));
    ASSERT_NE(engine, nullptr) << "no " << language.language << " language data";
    const QString paragraph = language.paragraph();
    const QString path = savePng(renderParagraph(paragraph, page.pointSize, page.dpi, page.colours), folder.path(),
                                 QString::fromLatin1(page.name) + QStringLiteral(".png"));
    // Print resolution needs no enlarging; screen text is enlarged by the default factor as the program does.
    ImagePrep prep;
    const QString text = recognizeFile(path, *engine, prep);
    const double accuracy = characterAccuracy(paragraph, text);
    EXPECT_GE(accuracy, page.minimumAccuracy) << "accuracy " << accuracy << ": " << qPrintable(text);
}

std::string caseName(const testing::TestParamInfo<AccuracyCase>& info) {
    return std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(French, Pages,
                         testing::Combine(testing::Values(LanguageCase{"French", frenchParagraph}),
                                          testing::ValuesIn(pageCases)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(English, Pages,
                         testing::Combine(testing::Values(LanguageCase{"English", englishParagraph}),
                                          testing::ValuesIn(pageCases)),
                         caseName);

} // namespace
