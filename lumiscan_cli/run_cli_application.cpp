// RunCliApplication: a window-less Qt application around the command-line runner.
#include "lumiscan_cli/run_cli_application.h"

#include "lumiscan/core/app_identity.h"
#include "lumiscan/core/cli_runner.h"
#include "lumiscan_cli/display_module.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>
#include <malloc.h>
#include <memory>

namespace {

// Memory freed at the top of the heap is kept up to this much for the next requests, and the heap grows by as much
// beyond each request: loading the language and reading an image allocate and free tens of megabytes, which would
// otherwise go back to the system and come back page by page, and that costs as much as a tenth of a small
// image's whole run. Only address space is reserved: pages that are never written take no memory.
constexpr int kHeapPadBytes = 64 << 20;

// The display module beside the running program (its folder, whatever name started it); nullptr with the reason
// written when it does not load.
const CliDisplayModule* loadDisplayModule() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path file = program.parent_path() / kCliDisplayModuleFile;
    void* module = error ? nullptr : dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        module ? reinterpret_cast<CliDisplayModuleEntry>(dlsym(module, kCliDisplayModuleEntry)) : nullptr;
    if (entry == nullptr) {
        // Why: missing, a library of its own missing, or not this program's module.
        const char* reason = error ? "the program's folder is unknown" : dlerror();
        std::fprintf(stderr, "Error, unable to load the display part of the program:\n\"%s\"\n%s\n", file.c_str(),
                     reason ? reason : "no display part in this file");
        return nullptr;
    }
    return entry();
}

} // namespace

int RunCliApplication(int argc, char* argv[]) {
    mallopt(M_TOP_PAD, kHeapPadBytes);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    std::unique_ptr<QCoreApplication> app;
    if (CliRunner::needsDisplay(arguments)) {
        const CliDisplayModule* display = loadDisplayModule();
        if (display == nullptr) return 1;
        if (!display->available(arguments)) {
            std::fprintf(stderr, "%s\n", display->noDisplayError);
            return 1;
        }
        app.reset(display->createApplication(argc, argv));
        CliRunner::setDisplay(display->display);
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
