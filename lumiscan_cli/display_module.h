// The display part of Lumiscan_CLI, a module of its own: only command lines that grab the screen or fill the
// clipboard load it, so that reading image files starts without the toolkit's display libraries.
#pragma once

#include <QStringList>

class CliDisplay;
class QCoreApplication;

struct CliDisplayModule {
    // Whether the display can be opened (the toolkit would abort without one).
    bool (*available)(const QStringList& arguments);
    // What to say when it cannot.
    const char* noDisplayError;
    // The application of a run with a display; argc must outlive it.
    QCoreApplication* (*createApplication)(int& argc, char** argv);
    const CliDisplay* display;
};

// The module's file, in the program's folder, and the function it is reached through.
inline constexpr char kCliDisplayModuleFile[] = "liblumiscan_cli_display.so";
inline constexpr char kCliDisplayModuleEntry[] = "lumiscanCliDisplayModule";
using CliDisplayModuleEntry = const CliDisplayModule* (*)();
