// RunCliApplication: a window-less Qt application around the command-line runner.
#include "lumiscan_cli/run_cli_application.h"

#include "lumiscan/core/app_identity.h"
#include "lumiscan/core/cli_runner.h"
#include "lumiscan/core/display_check.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>

#include <malloc.h>
#include <memory>

namespace {

// Memory freed at the top of the heap is kept up to this much for the next requests, and the heap grows by as much
// beyond each request: loading the language and reading an image allocate and free tens of megabytes, which would
// otherwise go back to the system and come back page by page, and that costs as much as a tenth of a small
// image's whole run. Only address space is reserved: pages that are never written take no memory.
constexpr int kHeapPadBytes = 64 << 20;

} // namespace

int RunCliApplication(int argc, char* argv[]) {
    mallopt(M_TOP_PAD, kHeapPadBytes);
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
    auto runner = std::make_unique<CliRunner>(false);
    const bool ok = runner->run(*app);
    // The program ends here. The runner's threads are done with, and the engine's language data, tens of thousands
    // of small blocks, is left to the system as the process ends instead of being freed block by block, which
    // takes longer than reading a small image. It stays reachable, so leak checkers do not count it.
    runner->finishBackgroundWork();
    static CliRunner* const leftToTheSystem = runner.release();
    (void)leftToTheSystem;
    return ok ? 0 : 1;
}
