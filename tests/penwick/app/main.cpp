// Test entry of Penwick's program: one QApplication and the program's resources.
#include "platform/ui/resources.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ui::SetResourceFolders({QStringLiteral("penwick")});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
