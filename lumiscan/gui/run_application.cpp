// Program entry: names the application, runs a command line, or starts the window mode under the lock.
#include "lumiscan/gui/run_application.h"

#include "lumiscan/core/app_identity.h"
#include "lumiscan/core/cli_display.h"
#include "lumiscan/core/cli_runner.h"
#include "lumiscan/core/display_check.h"
#include "lumiscan/core/single_instance_lock.h"
#include "lumiscan/gui/main_window.h"
#include "platform/input/input_service.h"
#include "platform/ui/translations.h"

#include <QApplication>

#include <cstdio>
#include <memory>

// Turns the program's arguments into one of three runs: a command line without a display, a
// command line with one, or the tray window. runCommandLineBranch decides by its result: a status
// ends the program, and an empty one lets the start go on to the window mode.
int RunApplication(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Checked first, because constructing a QApplication without a usable display aborts the
    // process.
    if (!displayAvailable(arguments)) {
        // Image files are recognised without a display, as the console program does; anything else needs one.
        if (arguments.size() > 1 && !CliRunner::needsDisplay(arguments)) {
            QCoreApplication console(argc, argv);
            applyLumiscanIdentity();
            bool portable = false;
            if (const std::optional<int> status = runCommandLineBranch(console, portable)) return *status;
        }
        std::fprintf(stderr, "%s\n", kNoDisplayError);
        return 1;
    }
    QApplication app(argc, argv);
    CliRunner::setDisplay(&toolkitCliDisplay());
    applyLumiscanIdentity();
    platform::ui::InstallSystemTranslations();
    bool portable = false;
    if (const std::optional<int> status = runCommandLineBranch(app, portable)) return *status;

    SingleInstanceLock lock(QString::fromLatin1(kLumiscanInstanceKey));
    // Another instance already holds the lock; that counts as a normal end.
    if (!lock.tryToRun()) return 0;
    // The main window stays hidden, so closing a dialog would otherwise quit the program.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::input::InstallDefaultInput();
    int status = 1;
    {
        // The inner scope destroys the window before the lock is released.
        MainWindow window(portable);
        if (!window.startFailed()) status = app.exec();
    }
    lock.release();
    return status;
}
