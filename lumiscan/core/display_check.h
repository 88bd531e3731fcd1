// Whether the toolkit's display layer can start, checked before a program that needs it creates it.
#pragma once

#include <QStringList>

// True unless the display layer would be the X11 one and no X11 display answers. Another platform chosen through
// QT_QPA_PLATFORM or "-platform" (offscreen, wayland) is left to the toolkit.
bool displayAvailable(const QStringList& arguments);

// The line written to the standard error when a command line needs a display and none answers.
extern const char kNoDisplayError[];
