// The checked desktop openers: web addresses by scheme and host, files by absolute path, both through xdg-open.
#include "platform/system/desktop_open.h"

#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

std::string CheckedWebAddress(std::string_view address1252) {
    // StrictMode leaves malformed text invalid instead of repairing it, so blanks around the
    // address are trimmed first.
    const QUrl address(FromCp1252(address1252).trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // An address typed without its scheme, such as "example.org", parses with an empty scheme and
    // host and is refused here.
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    // The fully encoded form is plain ASCII, so converting it to 1252 replaces no character by the
    // placeholder.
    return ToCp1252(address.toString(QUrl::FullyEncoded));
}

bool OpenWebAddress(std::string_view address1252) {
    const std::string address = CheckedWebAddress(address1252);
    if (address.empty()) return false;
    return Processes().StartDetached("xdg-open", {address}) != 0;
}

bool OpenFileWithDesktop(std::string_view path1252) {
    if (path1252.empty() || !PathExists(path1252)) return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    // A relative path is resolved against the current directory: "a.txt" in /home/u becomes
    // "/home/u/a.txt".
    const QString path = QFileInfo(FromCp1252(path1252)).absoluteFilePath();
    return Processes().StartDetached(ToCp1252(opener), {ToCp1252(path)}) != 0;
}

} // namespace platform
