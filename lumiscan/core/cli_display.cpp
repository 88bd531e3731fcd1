// The toolkit's display for command-line runs: screens, screen grabs and the lasting clipboard.
#include "lumiscan/core/cli_display.h"

#include "lumiscan/core/clipboard_handover.h"
#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/screen_grab.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

// Gives command-line code its screen and clipboard access through Qt, by way of one shared,
// stateless object. The screen methods first check that the running application is a
// QGuiApplication, because a console run may have only a core application and then no screens.
class ToolkitCliDisplay final : public CliDisplay {
public:
    QRect desktopGeometry() const override {
        QRect desktop;
        // Without a graphical application the rectangle stays null; otherwise it grows to enclose
        // each screen.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
            for (const QScreen* screen : QGuiApplication::screens())
                desktop |= screen->geometry();
        return desktop;
    }
    bool grab(const QRect& rect, const QString& debugPath, Pix** image) const override {
        *image = nullptr;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
        const QImage shot = grabScreenRect(rect);
        // An empty grab fails before anything is saved or converted.
        if (shot.width() == 0 || shot.height() == 0) return false;
        if (!debugPath.isEmpty()) shot.save(debugPath);
        *image = ImagePrep::convertImageToPix(shot);
        return true;
    }
    // The leading :: selects the free function; without it the method would call itself endlessly.
    bool setLastingClipboardText(const QString& text) const override { return ::setLastingClipboardText(text); }
};

} // namespace

const CliDisplay& toolkitCliDisplay() {
    static const ToolkitCliDisplay display;
    return display;
}
