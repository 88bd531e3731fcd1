// The launcher's start: the program folder, its resources, the installed voices, then the panel.
#include "portalis/launcher_app.h"

#include "platform/speech/speech_engine.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/ui/resources.h"
#include "portalis/launcher_dlg.h"

#include <QCoreApplication>
#include <QTimer>

namespace portalis {

bool CLauncherApp::InitInstance() {
    platform::SetAppFolder(QCoreApplication::applicationDirPath().toStdString());
    platform::ui::SetResourceFolders({QStringLiteral("portalis")});
    // The installed voices are the speech engine's: the French-voice search asks it.
    platform::speech::InstallDefaultEngine();
    // Fenwoll and the programs started from the panel outlive it, started detached; when the panel's process is
    // the one they are handed to on their starter's end, their end is waited for here, or each would stay a
    // zombie as long as the panel is open.
    QTimer reaper;
    QObject::connect(&reaper, &QTimer::timeout, [] { platform::ReapEndedChildren(); });
    reaper.start(1000);
    CLauncherDlg panel;
    panel.DoModal();
    platform::speech::InstallEngine(nullptr);
    return false;
}

} // namespace portalis
