// The display module of Lumiscan_CLI: the toolkit's application with a display, screens, grabs and clipboard.
#include "lumiscan_cli/display_module.h"

#include "lumiscan/core/cli_display.h"
#include "lumiscan/core/display_check.h"

#include <QGuiApplication>

namespace {

QCoreApplication* createApplication(int& argc, char** argv) {
    return new QGuiApplication(argc, argv);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const CliDisplayModule* lumiscanCliDisplayModule() {
    static const CliDisplayModule module{displayAvailable, kNoDisplayError, createApplication, &toolkitCliDisplay()};
    return &module;
}
