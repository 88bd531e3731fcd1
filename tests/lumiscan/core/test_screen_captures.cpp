// Screen captures as a pupil takes them: every line of a dialog, a menu and a web page is read, light text on a
// button of its own is read, a transparent image is read, and a page still goes the single-block road.
#include "support/ocr_fixtures.h"
#include "support/screen_corpus.h"

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/ocr_engine.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace lumiscan_test;

namespace {

class ScreenCaptures : public testing::Test {
protected:
    static void SetUpTestSuite() {
        useBuildProgramFolder();
        engine = new OcrEngine;
        if (!engine->initLanguage(QStringLiteral("French"))) {
            delete engine;
            engine = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
    }
    void SetUp() override { ASSERT_NE(engine, nullptr) << "no French language data"; }

    QString read(const QImage& image, const QString& name) {
        ImagePrep prep;
        return recognizeFile(savePng(image, folder.path(), name + QStringLiteral(".png")), *engine, prep);
    }

    // The lines of the truth of which fewer than four words in five came back; a word counts as back when a read
    // word differs from it by at most one character in five (a line is read even with "Ctrl" read "Ctri").
    static QStringList linesNotRead(const QString& truth, const QString& text) {
        const QStringList read = normaliseForComparison(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList missing;
        for (const QString& line : truth.split(QLatin1Char('\n'))) {
            const QStringList words = normaliseForComparison(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            int found = 0;
            for (const QString& word : words)
                found += std::any_of(read.begin(), read.end(),
                                     [&](const QString& r) {
                                         return editDistance(word, r) <= std::max(1, int(word.size()) / 5);
                                     })
                             ? 1
                             : 0;
            if (found * 5 < int(words.size()) * 4) missing.append(line);
        }
        return missing;
    }

    static OcrEngine* engine;
    QTemporaryDir folder;
};
OcrEngine* ScreenCaptures::engine = nullptr;

TEST_F(ScreenCaptures, EveryLineOfDialogsMenusAndWebPagesIsRead) {
    // Labels beside their values, a white-on-blue default button and title bar, a highlighted menu item with its
    // key, a navigation bar, a side box and a red button: each in both sets of fonts and colours.
    for (const char* kind : {"dialog", "menu", "web"})
        for (CorpusSet set : {CorpusSet::Tuning, CorpusSet::HeldOut}) {
            const CorpusImage image = renderCorpusImage(QString::fromLatin1(kind), set);
            const QString text = read(image.image, image.name);
            EXPECT_EQ(linesNotRead(image.truth, text), QStringList())
                << qPrintable(image.name) << ": " << qPrintable(text);
        }
}

TEST_F(ScreenCaptures, LightTextOnAButtonOfItsOwnIsRead) {
    // One decision for the whole capture (dark text on a light window) used to turn the button into a black block.
    QImage image(360, 110, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(14, 28), QStringLiteral("Voulez-vous garder ce texte ?"));
        p.fillRect(QRect(14, 52, 150, 36), QColor(10, 100, 200));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(14, 52, 150, 36), Qt::AlignCenter, QStringLiteral("Enregistrer"));
    }
    const QString text = read(image, QStringLiteral("button"));
    EXPECT_TRUE(text.contains(QStringLiteral("Enregistrer"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("garder ce texte"))) << qPrintable(text);
}

TEST_F(ScreenCaptures, DarkTextOnTheDarkEndOfAGradientIsRead) {
    // The dark end of the gradient comes out as one solid ground: turned over, its text was lost in outlines.
    const CorpusImage image = renderCorpusImage(QStringLiteral("gradient"), CorpusSet::HeldOut);
    EXPECT_GE(characterAccuracy(image.truth, read(image.image, image.name)), 0.97);
}

TEST_F(ScreenCaptures, BlackTextOnATransparentGroundIsRead) {
    // Transparent pixels used to count as black: the image was inverted and no text was left.
    const QString line = QString::fromUtf8("Les élèves lisent une histoire à voix haute.");
    QImage image(560, 44, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(16);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(8, 28), line);
    }
    EXPECT_GE(characterAccuracy(line, read(image, QStringLiteral("transparent"))), 0.95);
}

TEST_F(ScreenCaptures, PagesStayOnTheSingleBlockRoad) {
    const QImage page = renderParagraph(frenchParagraph(), 12, 96, PageColours::Colour);
    EXPECT_GE(characterAccuracy(frenchParagraph(), read(page, QStringLiteral("page"))), 0.97);
    EXPECT_TRUE(engine->lastReadAsOneBlock());
}

} // namespace
