// Test entry of Penwick's browser window: the web engine shares its drawing contexts with the application, as in
// the program, and the program's resources.
#include "platform/ui/resources.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    platform::ui::SetResourceFolders({QStringLiteral("penwick")});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
