// Portalis: the launcher panel's program; it ends when the panel does.
#include "platform/ui/translations.h"
#include "portalis/launcher_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Portalis"));
    platform::ui::InstallSystemTranslations();
    portalis::CLauncherApp app;
    app.InitInstance();
    return 0;
}
