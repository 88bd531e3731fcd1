// Test entry of the dictation windows: one QApplication, the program's resources, the fake dialogs.
#include "platform/ui/dialog_service.h"
#include "platform/ui/resources.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ui::SetResourceFolders({QStringLiteral("morello2")});
    platform::ui::InstallFakeDialogs();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
