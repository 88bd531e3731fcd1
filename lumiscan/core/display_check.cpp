// The display check: a connection of its own to the X11 server, closed at once.
#include "lumiscan/core/display_check.h"

#include <QtGlobal>

#include <xcb/xcb.h>

const char kNoDisplayError[] = "Error, unable to open the display. Screen rectangles, --clipboard and the window "
                               "mode need an X11 display (DISPLAY).";

bool displayAvailable(const QStringList& arguments) {
    if (arguments.contains(QStringLiteral("-platform"))) return true;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return true;
    // Without this check the toolkit ends the program with an abort (and a core file) when it finds no display.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = connection != nullptr && xcb_connection_has_error(connection) == 0;
    if (connection != nullptr) xcb_disconnect(connection);
    return reachable;
}
