// Portalis: the launcher panel's program; it ends when the panel does.
#include "portalis/launcher_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Portalis"));
    portalis::CLauncherApp app;
    app.InitInstance();
    return 0;
}
