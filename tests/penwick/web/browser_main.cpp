// Test entry of Penwick's browser window: the application as the program makes it (the web engine loaded with the
// first browser), and the program's resources.
#include "platform/ui/resources.h"
#include "platform/web/simple_browser.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    platform::web::StartWithoutOpenGL();
    QApplication app(argc, argv);
    platform::ui::SetResourceFolders({QStringLiteral("penwick")});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
