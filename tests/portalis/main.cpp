// Test entry of Portalis: one QApplication and the programs' resources.
#include "platform/ui/resources.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ui::SetResourceFolders({QStringLiteral("portalis")});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
