// The application the Morello2 benchmarks run in: offscreen unless a display is asked for, with the program's
// pictures, dialogs answered by the fakes, and the colouring windows the treatments read their settings from.
#pragma once

#include "morello2/adaptation/colouring_windows.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/resources.h"

#include <QApplication>

inline void EnsureMorello2BenchApp() {
    static int argc = 1;
    static char name[] = "bench_morello2";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        platform::ui::SetResourceFolders({QStringLiteral("morello2")});
        platform::ui::InstallFakeDialogs();
        CreateColouringWindows();
        return a;
    }();
    (void)app;
}
