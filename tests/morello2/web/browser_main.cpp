// Test entry of the browser window: the application as the program makes it, the web engine loaded only with the
// first browser. Whether the engine was already there once the application existed is kept for the tests.
#include "platform/web/simple_browser.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

bool g_webEngineLoadedAtStart = true;
bool g_webEngineLoadedWithTheProgram = true;
bool g_programStartSeen = false;

// Whether the web engine's libraries are mapped into this process.
bool WebEngineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return true;
    return maps.readAll().contains("libQt5WebEngineCore");
}

// Whether OpenGL's libraries (the software renderer's among them) are mapped into this process.
bool OpenGLMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return true;
    const QByteArray all = maps.readAll();
    return all.contains("libGLX_") || all.contains("_dri.so") || all.contains("libLLVM");
}

int main(int argc, char** argv) {
    platform::web::StartWithoutOpenGL();
    QApplication app(argc, argv);
    g_webEngineLoadedAtStart = WebEngineMapped();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
