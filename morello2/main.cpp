// Morello2: the word processor's program: the application object over a Qt application.
#include "morello2/app/morello2_app.h"
#include "platform/audio/wave_device.h"
#include "platform/input/input_service.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/ui/caret_rest.h"
#include "platform/ui/translations.h"
#include "platform/web/simple_browser.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The browser window's web engine is loaded with the first browser, with the drawing context it shares.
    platform::web::LetTheWebEngineStartAsRoot();
    platform::web::StartWithoutOpenGL();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Morello2"));
    platform::web::SettleOpenGLChoice();
    platform::ui::InstallSystemTranslations();
    // Left alone, the program sleeps: the caret stops blinking after ten seconds without input.
    platform::ui::LetTheCaretRestWhenIdle();
    // The sound device, the speech engine and the input backend are chosen here, once, before the frame lists
    // the voices.
    platform::audio::SelectDefaultAudioBackend();
    platform::speech::InstallDefaultEngine();
    platform::input::InstallDefaultInput();
    CMorello2App app;
    CMorello2App::StartOptions options;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(QLatin1Char('-'))) options.files << arguments[i];
    if (!app.InitInstance(options)) return 0;
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
