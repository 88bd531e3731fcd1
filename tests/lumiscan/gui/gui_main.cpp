// Entry of the window-mode tests: a widget application, settings in a folder of the test's own.
#include "gui_test_support.h"
#include "lumiscan/core/app_identity.h"
#include "lumiscan/settings/settings.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tesseract's threads only compete with each other when many tests run at once.
    setenv("OMP_THREAD_LIMIT", "1", 1);
    QApplication app(argc, argv);
    applyLumiscanIdentity();
    QTemporaryDir settingsDir;
    Settings::configureLocation(false, settingsDir.path());
    UseQuietSpeech();
    return RUN_ALL_TESTS();
}
