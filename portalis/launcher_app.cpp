// The launcher's start: the program folder, its resources, the installed voices, then the panel.
#include "portalis/launcher_app.h"

#include "platform/speech/speech_engine.h"
#include "platform/system/paths.h"
#include "platform/ui/resources.h"
#include "portalis/launcher_dlg.h"

#include <QCoreApplication>

namespace portalis {

bool CLauncherApp::InitInstance() {
    platform::SetAppFolder(QCoreApplication::applicationDirPath().toStdString());
    platform::ui::SetResourceFolders({QStringLiteral("portalis")});
    // The installed voices are the speech engine's: the French-voice search asks it.
    platform::speech::InstallDefaultEngine();
    CLauncherDlg panel;
    panel.DoModal();
    platform::speech::InstallEngine(nullptr);
    return false;
}

} // namespace portalis
