// Known folders through QStandardPaths (which reads the XDG user-dirs) and unique temporary files.
#include "platform/system/folders.h"

#include "platform/system/cp1252.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

std::string DocumentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return ToCp1252(QDir::cleanPath(folder));
}

std::string TempFolder() {
    return ToCp1252(QDir::cleanPath(QDir::tempPath()));
}

std::string CreateUniqueTempFile(std::string_view prefix, std::string_view suffix, std::string_view folder) {
    const QString base = folder.empty() ? QDir::tempPath() : FromCp1252(folder);
    QTemporaryFile file(base + "/" + FromCp1252(prefix) + "XXXXXX" + FromCp1252(suffix));
    file.setAutoRemove(false);
    if (!file.open()) return {};
    return ToCp1252(file.fileName());
}

} // namespace platform
