// RunCliApplication: a window-less Qt application around the command-line runner.
#include "lumiscan_cli/run_cli_application.h"

#include "lumiscan/core/app_identity.h"
#include "lumiscan/core/cli_runner.h"

#include <QGuiApplication>
#include <QtGlobal>

int RunCliApplication(int argc, char* argv[]) {
    // Image files need no display: without one, the program still recognises them instead of failing to start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    applyLumiscanIdentity();
    bool ok = false;
    {
        CliRunner runner(false);
        ok = runner.run(app);
    }
    return ok ? 0 : 1;
}
