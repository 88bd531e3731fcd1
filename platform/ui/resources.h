// Where the compiled-in resources of the running program are found: the search list of resource folders.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::ui {

/// Sets the resource folders searched, in order, for templates, images and strings: the names of the
/// folders of resources/ that the program was built with ("morello2", or "penwick" then "morello2" for a
/// program that shares another's windows). Set once at start-up; tests point it at their own folder.
void SetResourceFolders(const QStringList& folders);

/// The resource folders searched, in order.
const QStringList& ResourceFolders();

/// The bytes of the first resource ":/<folder>/<relativePath>" found along the search list, or nothing.
std::optional<QByteArray> ReadResource(const QString& relativePath);

/// Every ":/<folder>/<relativePath>" that exists along the search list, first folder first.
QStringList FindResources(const QString& relativePath);

/// A JSON object read from a resource; an empty object (and a line on stderr naming the file) when the file is
/// not valid JSON, so a broken resource shows as missing controls rather than a crash.
QJsonObject ParseJsonObject(const QByteArray& bytes, const QString& nameForErrors);

} // namespace platform::ui
