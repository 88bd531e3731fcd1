// Desktop capture through the primary screen (the X11 root window).
#include "lumiscan/core/screen_grab.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

QImage grabScreenRect(const QRect& rect) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || rect.width() <= 0 || rect.height() <= 0) return {};
    return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}
