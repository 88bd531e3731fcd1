// RunCliApplication: a window-less Qt application around the command-line runner.
#include "lumiscan_cli/run_cli_application.h"

#include "lumiscan/core/app_identity.h"
#include "lumiscan/core/cli_runner.h"
#include "lumiscan/core/display_check.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>

#include <memory>

int RunCliApplication(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    std::unique_ptr<QCoreApplication> app;
    if (CliRunner::needsDisplay(arguments)) {
        if (!displayAvailable(arguments)) {
            std::fprintf(stderr, "%s\n", kNoDisplayError);
            return 1;
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        // Image files need no display: the program recognises them without one, and without the toolkit's
        // display layer, whose start and end (font database included) would cost more than a small image's OCR.
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    applyLumiscanIdentity();
    bool ok = false;
    {
        CliRunner runner(false);
        ok = runner.run(*app);
    }
    return ok ? 0 : 1;
}
