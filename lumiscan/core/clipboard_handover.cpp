// Clipboard output of the command-line runner, kept alive after exit by the suite's clipboard holder.
#include "lumiscan/core/clipboard_handover.h"

#include <QClipboard>
#include <QGuiApplication>

bool setLastingClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    clipboard->setText(text, QClipboard::Clipboard);
    // Only a platform whose clipboard lives in this process loses the text at exit; the offscreen one is a test
    // platform and keeps nothing for other processes anyway.
    return QGuiApplication::platformName() != QLatin1String("xcb");
}
