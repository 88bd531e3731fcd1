// A coloured paragraph on a real display: syllables in two colours, silent letters in grey, saved as a picture.
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/adaptation/treatment_state.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/resources.h"
#include "support/bounded_wait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

// Puts real Qt widgets on the display, lets the event loop paint them and saves what they look
// like. The paragraph test colours a text through CutSyllables, grabs it as an image and counts
// pixels of the expected colours; the windows test shows three of the colouring windows one after
// another. Both rely on the shared windows made by CreateColouringWindows, and main creates the
// QApplication and installs the fake dialogs before any test runs.
TEST(AdaptationScreen, ColouredParagraphIsDrawn) {
    platform::RichEdit edit;
    edit.resize(720, 260);
    edit.SetText(platform::Utf8ToCp1252("Le petit chat mange des croquettes. Les enfants parlent au cheval dans "
                                        "la prairie."));
    platform::CharFormat big;
    big.mask = platform::kCfmSize | platform::kCfmFace;
    big.height = 400;
    big.faceName = "DejaVu Sans";
    edit.SetCharFormatRange(0, edit.GetTextLength(), big);
    edit.show();
    tellaro_test::WaitFor([&] { return edit.isVisible(); });
    CreateColouringWindows();
    CutSyllables(edit, 1, 1);
    // Painting is driven by events, so several rounds are run before the grab to let the queued
    // ones be handled.
    for (int k = 0; k < 20; ++k)
        QApplication::processEvents();
    const QImage image = edit.grab().toImage();
    const QString path = QStringLiteral(TELLARO_BIN_DIR "/../adaptation_paragraph.png");
    ASSERT_TRUE(image.save(path));
    // Red, blue and grey letters are all on the picture.
    int red = 0, blue = 0, grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Ranges are used because smoothed letter edges blend with the background: pure red
            // 255, 0, 0 counts, while a half-blended 255, 128, 128 does not.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
            if (c.red() > 130 && c.red() < 175 && qAbs(c.red() - c.green()) < 8 && qAbs(c.red() - c.blue()) < 8) ++grey;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_GT(grey, 50);
    DestroyColouringWindows();
}

// The syllable window and the tool bar as the user sees them.
TEST(AdaptationScreen, SettingsWindowsAreDrawn) {
    CreateColouringWindows();
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (platform::ui::Dialog* d :
         {static_cast<platform::ui::Dialog*>(ConfigWindow), static_cast<platform::ui::Dialog*>(SyllableToolBar),
          static_cast<platform::ui::Dialog*>(ComplexSoundsWindow)}) {
        d->ShowWindow();
        for (int k = 0; k < 20; ++k)
            QApplication::processEvents();
        const QImage image = d->grab().toImage();
        EXPECT_GT(image.width(), 20);
        // The template id in the name keeps the pictures from overwriting one another.
        image.save(QStringLiteral(TELLARO_BIN_DIR "/../adaptation_window_%1.png").arg(d->TemplateId()));
        d->HideWindow();
    }
    DestroyColouringWindows();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ui::SetResourceFolders({QStringLiteral("morello2")});
    platform::ui::InstallFakeDialogs();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
