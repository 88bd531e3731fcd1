// Screen captures as a pupil takes them: every line of a dialog, a menu and a web page is read, light text on a
// button of its own is read, a transparent image is read, and a page still goes the single-block road.
#include "support/ocr_fixtures.h"
#include "support/screen_corpus.h"

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/ocr_engine.h"

#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <tuple>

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

TEST_F(ScreenCaptures, TextOnATransparentGroundIsRead) {
    // Transparent pixels used to count as black, and then as white: white text exported on a transparent ground
    // vanished on the white and gave no text at all.
    const QString line = QString::fromUtf8("Les élèves lisent une histoire à voix haute.");
    for (const QColor& ink : {QColor(Qt::black), QColor(Qt::white)}) {
        QImage image(560, 44, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::TextAntialiasing);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(16);
            p.setFont(font);
            p.setPen(ink);
            p.drawText(QPoint(8, 28), line);
        }
        EXPECT_GE(characterAccuracy(line, read(image, QStringLiteral("transparent"))), 0.95) << qPrintable(ink.name());
    }
}

// Screens captured from real programs under a virtual display, with the text a person reads on them.
class RecordedScreens : public ScreenCaptures {
protected:
    RecordedScreen screen(const char* name) {
        return recordedScreen(QStringLiteral(TELLARO_TEST_DATA_DIR "/screens"), QString::fromLatin1(name));
    }
    QString readScreen(const RecordedScreen& screen) {
        ImagePrep prep;
        return recognizeFile(screen.path, *engine, prep);
    }
    // The lines of the truth not found as one run of one line of the reading (a row kept whole), to within the
    // given share of their characters.
    static QStringList linesParted(const QString& truth, const QString& text, double least = 0.9) {
        QStringList parted;
        const QStringList read = text.split(QLatin1Char('\n'));
        for (const QString& line : truth.split(QLatin1Char('\n'))) {
            const bool whole =
                std::any_of(read.begin(), read.end(), [&](const QString& r) { return lineAccuracy(line, r) >= least; });
            if (!whole) parted.append(line);
        }
        return parted;
    }
    static QString readKeepingLines(const RecordedScreen& screen) {
        // The command line's road with its line breaks kept, as Morello2 asks for them.
        Pix* image = ImagePrep::convertImageToPix(screen.path);
        ImagePrep prep;
        Pix* prepared = image ? prep.prepareForOcr(image, false, false) : nullptr;
        pixDestroy(&image);
        const QString text = prepared ? engine->performOCR(prepared, false) : QString();
        pixDestroy(&prepared);
        return text;
    }
};

TEST_F(RecordedScreens, ADialogOfLabelsAndFieldsIsReadLineByLine) {
    // Read as one block, the dialog lost whole lines ("Nom d'utilisateur : marie.dupont"); each label stays with
    // its field on one line. (The window's title bar is not part of this check.)
    for (const char* name : {"qt-form", "gtk-forms"}) {
        const RecordedScreen dialog = screen(name);
        const QString text = readKeepingLines(dialog);
        QStringList lines = dialog.truth.split(QLatin1Char('\n'));
        lines.removeFirst();
        EXPECT_EQ(linesParted(lines.join(QLatin1Char('\n')), text, 0.8), QStringList())
            << name << ": " << qPrintable(text);
    }
}

TEST_F(RecordedScreens, ARowOfAListOrTableStaysOnOneLine) {
    // A file's name, size, kind and date are one row: read column by column, the name was parted from its size.
    for (const char* name : {"qt-table", "gtk-list", "web-table"}) {
        const RecordedScreen list = screen(name);
        const QString text = readKeepingLines(list);
        QStringList rows = list.truth.split(QLatin1Char('\n'));
        rows.removeFirst(); // the title or caption
        EXPECT_EQ(linesParted(rows.join(QLatin1Char('\n')), text), QStringList()) << name << ": " << qPrintable(text);
    }
}

TEST_F(RecordedScreens, AHighlightedMenuRowIsReadLikeTheOthers) {
    // White on blue, the highlighted row "Couper Ctrl+X" was dropped, and a row was lost beside it; in the dark
    // theme, where the whole menu is turned over, its letters came out as outlines ("Couper GTkrX").
    for (const char* name : {"qt-menu", "qt-menu-dark"}) {
        const RecordedScreen menu = screen(name);
        const QString text = readKeepingLines(menu);
        EXPECT_EQ(linesParted(QStringLiteral("Couper Ctrl+X"), text), QStringList())
            << name << ": " << qPrintable(text);
        EXPECT_EQ(linesNotRead(menu.truth, text), QStringList()) << name << ": " << qPrintable(text);
    }
}

TEST_F(RecordedScreens, ALightTitleBarIsRead) {
    // The window's title, white letters with a shadow on a light grey gradient, was lost with the band it stands
    // on: the page's threshold leaves both with the page. Its line holds the title alone, without the window's
    // buttons beside it ("Quitter = D Xx").
    for (const char* name : {"gtk-list", "gtk-forms", "gtk-question", "qt-form", "qt-message"}) {
        const RecordedScreen dialog = screen(name);
        const QString title = dialog.truth.section(QLatin1Char('\n'), 0, 0);
        const QString text = readKeepingLines(dialog);
        EXPECT_EQ(linesParted(title, text), QStringList()) << name << ": " << qPrintable(text);
    }
}

TEST_F(RecordedScreens, AMenuShortcutIsReadAsItsKeys) {
    // The "l" of "Ctrl" was read as an "i" on most rows of both menus: "Couper Ctri+X".
    const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const char* name : {"qt-menu", "qt-menu-dark"}) {
        const RecordedScreen menu = screen(name);
        const QStringList read = readKeepingLines(menu).split(blanks, Qt::SkipEmptyParts);
        for (const QString& word : menu.truth.split(blanks, Qt::SkipEmptyParts)) {
            if (word.startsWith(QLatin1String("Ctrl+"))) {
                EXPECT_TRUE(read.contains(word))
                    << name << ", " << qPrintable(word) << ": " << qPrintable(read.join(' '));
            }
        }
    }
}

TEST_F(RecordedScreens, FramesAndIconsAreNotReadAsText) {
    // Field and button borders came out as "|" and "_|"; a row of toolbar icons and a striped picture as letters.
    for (const char* name : {"qt-form", "gtk-forms", "gtk-question", "qt-message", "web-table"}) {
        const QString text = readScreen(screen(name));
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& word : words)
            EXPECT_FALSE(word.contains(QLatin1Char('|'))) << name << ": " << qPrintable(text);
    }
    for (const char* name : {"morello2-icons", "comic-textless"})
        EXPECT_EQ(readScreen(screen(name)), QString()) << name;
    // The question dialog's icon, beside its text, was read as a letter: "ÿ Veux-tu vraiment quitter ?".
    const QString question = readKeepingLines(screen("gtk-question"));
    EXPECT_EQ(linesParted(QStringLiteral("Veux-tu vraiment quitter ?"), question, 0.95), QStringList())
        << qPrintable(question);
    // The thin rounded outline of a label was read as a bracket: "(A rendre".
    const QString cards = readKeepingLines(screen("web-dark-cards"));
    EXPECT_FALSE(cards.contains(QLatin1Char('('))) << qPrintable(cards);
    EXPECT_EQ(linesParted(QStringLiteral("À rendre"), cards), QStringList()) << qPrintable(cards);
}

TEST_F(ScreenCaptures, ALayoutJudgedBeforeTheReadingReadsAsTheOneJudgedBesideIt) {
    // The judgement runs beside the reading, or ends before it starts (while the language loads): a page of columns
    // is then read in its layout at once, and a page of one column as one block, with the same text either way.
    const CorpusImage web = renderCorpusImage(QStringLiteral("web"), CorpusSet::Tuning);
    const QImage page = renderParagraph(frenchParagraph(), 12, 96, PageColours::Colour);
    for (const auto& [name, image, oneBlock] :
         {std::tuple{"columns", web.image, false}, std::tuple{"one column", page, true}}) {
        const QString path = savePng(image, folder.path(), QString::fromLatin1(name) + QStringLiteral(".png"));
        ImagePrep prep;
        Pix* source = ImagePrep::convertImageToPix(path);
        ASSERT_NE(source, nullptr) << name;
        Pix* prepared = prep.prepareForOcr(source, false, false);
        pixDestroy(&source);
        ASSERT_NE(prepared, nullptr) << name;
        const QString beside = engine->performOCR(prepared, false);
        EXPECT_EQ(engine->lastReadAsOneBlock(), oneBlock) << name;
        engine->prepareLayout(prepared);
        engine->finishBackgroundWork();
        const QString before = engine->performOCR(prepared, false);
        EXPECT_EQ(engine->lastReadAsOneBlock(), oneBlock) << name;
        EXPECT_EQ(before, beside) << name;
        EXPECT_FALSE(before.trimmed().isEmpty()) << name;
        pixDestroy(&prepared);
    }
}

TEST_F(ScreenCaptures, PagesStayOnTheSingleBlockRoad) {
    const QImage page = renderParagraph(frenchParagraph(), 12, 96, PageColours::Colour);
    EXPECT_GE(characterAccuracy(frenchParagraph(), read(page, QStringLiteral("page"))), 0.97);
    EXPECT_TRUE(engine->lastReadAsOneBlock());
}

} // namespace
