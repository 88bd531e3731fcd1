// Clipboard output of the command-line runner, kept alive after exit by the suite's clipboard holder.
#include "lumiscan/core/clipboard_handover.h"

#include "platform/system/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool setLastingClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    clipboard->setText(text, QClipboard::Clipboard);
    // On X11 the text lives in this process; the holder keeps it after exit. Other platforms keep it themselves
    // (the offscreen test platform keeps nothing for other processes anyway).
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    return platform::HandClipboardToHolder() != 0;
}
