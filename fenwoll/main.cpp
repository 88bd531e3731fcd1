// Fenwoll: the voice installer's program: its one window, shown modally; the program ends with it.
#include "fenwoll/voice_installer_dlg.h"
#include "platform/system/paths.h"
#include "platform/ui/resources.h"
#include "platform/ui/translations.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Fenwoll"));
    platform::ui::InstallSystemTranslations();
    platform::SetAppFolder(QCoreApplication::applicationDirPath().toStdString());
    platform::ui::SetResourceFolders({QStringLiteral("fenwoll")});
    fenwoll::CVoiceInstallerDlg dialog;
    dialog.DoModal();
    return 0;
}
