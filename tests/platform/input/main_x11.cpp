// Entry of the X11 input tests: a widget application on the test's own Xvfb display.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A locale with a compose table, so dead keys compose in the line edits.
    setenv("LC_ALL", "C.UTF-8", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
