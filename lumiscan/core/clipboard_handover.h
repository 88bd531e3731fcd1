// Putting the command-line result on the clipboard so that it stays there after the program ends.
#pragma once

#include <QString>

// Sets the clipboard text (plain text, the clipboard rather than the selection) and, on X11, hands it to the
// suite's clipboard holder, which keeps it after this process exits. False when it could not be kept.
bool setLastingClipboardText(const QString& text);
