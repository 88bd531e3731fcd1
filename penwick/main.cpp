// Penwick: the writing aid's program: its floating suggestion window over any application, and its editor.
#include "penwick/app/penwick_app.h"
#include "platform/input/input_service.h"
#include "platform/speech/speech_engine.h"
#include "platform/ui/translations.h"
#include "platform/web/simple_browser.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The web engine of the browser window is loaded with the first browser, with the drawing context it shares.
    platform::web::LetTheWebEngineStartAsRoot();
    platform::web::StartWithoutOpenGL();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Penwick"));
    platform::web::SettleOpenGLChoice();
    // The suggestion window stays when the editor frame is closed: the program ends with its "Quitter".
    application.setQuitOnLastWindowClosed(false);
    platform::ui::InstallSystemTranslations();
    platform::speech::InstallDefaultEngine();
    platform::input::InstallDefaultInput();
    penwick::CMorello2App app;
    if (!app.InitInstance()) return 0;
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
