// The settings dialog of Lumiscan's window mode, tab by tab, kept as pictures in build/screenshots.
#include "gui_test_support.h"
#include "lumiscan/gui/main_window.h"
#include "lumiscan/settings/settings.h"
#include "platform/input/input_service.h"
#include "support/bounded_wait.h"
#include "ui_settings_dialog.h"

#include <QDir>
#include <QWindow>

#include <gtest/gtest.h>

// Saves a picture of the real settings dialog for eight of its tab indexes, 6 not among them. The
// X11 input service is installed before the window is built and removed only after the inner block
// has destroyed it.
TEST(LumiscanScreens, SettingsDialogTabs) {
    platform::input::InstallInput(platform::input::CreateX11Input());
    ResetSettings();
    Settings::setMiscShowWelcome(false);
    QDir().mkpath(QStringLiteral(TELLARO_SCREENSHOT_DIR));
    {
        MainWindow window(false);
        SettingsDialog& dialog = window.settingsDialogWidget();
        dialog.move(120, 80);
        dialog.show();
        // windowHandle() is null until the native window exists, so it is tested before
        // isExposed().
        ASSERT_TRUE(tellaro_test::WaitFor([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }));
        for (int tab : {0, 1, 2, 3, 4, 5, 7, 8}) {
            dialog.form()->tabWidget->setCurrentIndex(tab);
            // Lets the new tab be laid out and painted before grab().
            tellaro_test::RunEventsFor(100);
            const QString path = QStringLiteral(TELLARO_SCREENSHOT_DIR "/lumiscan-settings-%1.png").arg(tab);
            EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
        }
        dialog.hide();
    }
    platform::input::InstallInput(nullptr);
}
