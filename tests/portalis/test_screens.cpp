// The panel, its dialogs and Fenwoll's window drawn on an X display, kept as pictures for a look by eye.
#include "fenwoll/voice_installer_dlg.h"
#include "portalis/launcher_dlg.h"
#include "portalis/voice_dialogs.h"
#include "portalis_fixture.h"

#include "platform/ui/images.h"
#include "platform/ui/resources.h"
#include "platform/ui/strings.h"

#include <QDir>
#include <QImage>
#include <QWindow>

using portalistest::LauncherFixture;
using portalistest::RunEventsFor;
using portalistest::WaitFor;

namespace {

// Shows the window, waits until it is drawn, keeps its picture and checks that it is not empty.
void Keep(QWidget& window, const QString& name) {
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    RunEventsFor(200);
    QDir().mkpath(QStringLiteral(TELLARO_SCREENSHOT_DIR));
    const QImage image = window.grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(TELLARO_SCREENSHOT_DIR "/") + name));
    const QRgb first = image.pixel(0, 0);
    int different = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            different += image.pixel(x, y) != first;
    EXPECT_GT(different, 100) << name.toStdString();
}

} // namespace

TEST_F(LauncherFixture, Screens) {
    NoNotice();
    portalis::CLauncherDlg panel;
    panel.Create();
    Keep(panel, "portalis_panel.png");

    portalis::CNoticeDlg notice(Folder());
    notice.Create();
    Keep(notice, "portalis_notice.png");

    portalis::CVoicePromptDlg prompt;
    prompt.Create();
    Keep(prompt, "portalis_voice_prompt.png");

    portalis::CFrenchVoicesDlg voices;
    voices.Create();
    Keep(voices, "portalis_voices.png");

    platform::ui::SetResourceFolders({QStringLiteral("fenwoll")});
    platform::ui::ResetImageCache();
    platform::ui::ResetStringCache();
    fenwoll::CVoiceInstallerDlg installer;
    installer.Create();
    Keep(installer, "fenwoll_installer.png");
    fenwoll::CInstallerAboutDlg about;
    about.Create();
    Keep(about, "fenwoll_about.png");
    platform::ui::SetResourceFolders({QStringLiteral("portalis")});
}
