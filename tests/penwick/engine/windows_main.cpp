// Test entry of the writing aid's windows: one QApplication, the writing aid's templates.
#include "platform/ui/resources.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ui::SetResourceFolders({"penwick"});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
