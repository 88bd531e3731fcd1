// Recognition of French pages drawn in colour, grey and one bit, at print and at screen resolution.
#include "support/ocr_fixtures.h"

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/ocr_engine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace lumiscan_test;

namespace {

struct PageCase {
    const char* name;
    PageColours colours;
    double pointSize;
    int dpi;
    double minimumAccuracy;
};

class FrenchPages : public testing::TestWithParam<PageCase> {
protected:
    static void SetUpTestSuite() {
        useBuildProgramFolder();
        engine = new OcrEngine;
        ASSERT_TRUE(engine->initLanguage(QStringLiteral("French")));
    }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
    }
    static OcrEngine* engine;
    QTemporaryDir folder;
};
OcrEngine* FrenchPages::engine = nullptr;

TEST_P(FrenchPages, RecognisesTheParagraph) {
    const PageCase& c = GetParam();
    const QString path =
        savePng(renderParagraph(frenchParagraph(), c.pointSize, c.dpi, c.colours), folder.path(), c.name);
    ImagePrep prep;
    // The default scale factor, as Morello2's image command line leaves it.
    const QString text = recognizeFile(path, *engine, prep);
    const double accuracy = characterAccuracy(frenchParagraph(), text);
    EXPECT_GE(accuracy, c.minimumAccuracy) << "accuracy " << accuracy << ": " << qPrintable(text);
}

// 12-point text at 300 dpi must come back at least 98% right in every colour depth.
INSTANTIATE_TEST_SUITE_P(Pages, FrenchPages,
                         testing::Values(PageCase{"colour300.png", PageColours::Colour, 12, 300, 0.98},
                                         PageCase{"grey300.png", PageColours::Grey, 12, 300, 0.98},
                                         PageCase{"mono300.png", PageColours::Mono, 12, 300, 0.98},
                                         PageCase{"colour96.png", PageColours::Colour, 12, 96, 0.97},
                                         PageCase{"grey96.png", PageColours::Grey, 12, 96, 0.97},
                                         PageCase{"mono96.png", PageColours::Mono, 12, 96, 0.97}),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.chop(4);
                             return name.toStdString();
                         });

} // namespace
