// What a command-line run needs of the display: the desktop's rectangle, a grab of part of it, the clipboard.
#pragma once

#include <QRect>
#include <QString>

struct Pix;

class CliDisplay {
public:
    virtual ~CliDisplay() = default;
    // The union of the screens' geometries; empty without screens.
    virtual QRect desktopGeometry() const = 0;
    // Grabs the rectangle of the desktop: false when nothing was grabbed. Else *image is the grab as an image for
    // the preparation (nullptr when it could not be converted); with a debug path the grab is saved there first.
    virtual bool grab(const QRect& rect, const QString& debugPath, Pix** image) const = 0;
    // Puts the text on the clipboard so that it outlasts the program; false when it may not.
    virtual bool setLastingClipboardText(const QString& text) const = 0;
};

// The toolkit's display, for a process that runs a QGuiApplication.
const CliDisplay& toolkitCliDisplay();
