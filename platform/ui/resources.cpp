// The resource search list and reading of compiled-in resource files.
#include "platform/ui/resources.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>

namespace platform::ui {
namespace {

// Looks resources up along one process-wide list of folder names: a relative path is tried as
// ":/folder/path" in list order, and reading takes the first file that opens. The list starts
// empty, so nothing is found until SetResourceFolders has run. Parsing JSON is a separate step on
// bytes already read.
QStringList& Folders() {
    static QStringList folders;
    return folders;
}

} // namespace

void SetResourceFolders(const QStringList& folders) {
    Folders() = folders;
}

const QStringList& ResourceFolders() {
    return Folders();
}

QStringList FindResources(const QString& relativePath) {
    QStringList found;
    for (const QString& folder : Folders()) {
        const QString path = QStringLiteral(":/") + folder + QLatin1Char('/') + relativePath;
        if (QFile::exists(path)) found << path;
    }
    return found;
}

// A resource that exists but cannot be opened is passed over, and the copy in the next folder is
// tried.
std::optional<QByteArray> ReadResource(const QString& relativePath) {
    for (const QString& path : FindResources(relativePath)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
    }
    return std::nullopt;
}

QJsonObject ParseJsonObject(const QByteArray& bytes, const QString& nameForErrors) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        std::fprintf(stderr, "resource %s: %s at offset %d\n", qPrintable(nameForErrors),
                     qPrintable(error.errorString()), error.offset);
        return {};
    }
    return document.object();
}

} // namespace platform::ui
