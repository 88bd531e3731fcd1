// Test entry of the UI layer: one QApplication for every test, the sample resources, the fake dialogs.
#include "platform/ui/resources.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ui::SetResourceFolders({QStringLiteral("sample"), QStringLiteral("samplelib")});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
