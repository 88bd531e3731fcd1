// Output tokens, timestamps, the program folder and debug image paths.
#include "lumiscan/core/output_format.h"

#include "platform/system/cp1252.h"
#include "platform/system/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_appDirMutex;
QString g_appDirOverride;

} // namespace

QString formatCaptureOutput(const QString& format, const QString& capture, const QDateTime& timestamp,
                            const QString& translation, const QString& file) {
    QString out = format;
    out.replace(QLatin1String("${tab}"), QLatin1String("\t"));
    out.replace(QLatin1String("${linebreak}"), QLatin1String("\n"));
    out.replace(QLatin1String("${timestamp}"), formatTimestamp(timestamp));
    out.replace(QLatin1String("${file}"), file);
    out.replace(QLatin1String("${translation}"), translation);
    // The capture goes in last, so token names inside the recognised text stay as they are.
    out.replace(QLatin1String("${capture}"), capture);
    return out;
}

QString formatTimestamp(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyyMMdd_hhmmsszzz"));
}

QString getAppDir(bool withSeparator) {
    QString folder;
    {
        QMutexLocker lock(&g_appDirMutex);
        folder = g_appDirOverride;
    }
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
    if (withSeparator && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

void setAppDir(const QString& folder) {
    QMutexLocker lock(&g_appDirMutex);
    g_appDirOverride = folder;
    while (g_appDirOverride.size() > 1 && g_appDirOverride.endsWith(QLatin1Char('/')))
        g_appDirOverride.chop(1);
}

QString debugImageFolder() {
    // Beside the program only when it is a portable one; otherwise in the user's cache, so that an installed
    // program never writes into its own folder.
    const QString program = getAppDir(false);
    if (platform::IsPortableFolder(platform::ToCp1252(program))) return getAppDir(true);
    const QString folder = platform::FromCp1252(platform::UserFolder(platform::UserPlace::Cache));
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}

QString buildDebugImagePath(const QString& fileName, const QDateTime& captureTime, bool appendTimestamp) {
    const QString folder = debugImageFolder();
    if (!appendTimestamp) return folder + fileName;
    QString base = fileName;
    base.remove(QLatin1String(".png"));
    return folder + base + QLatin1Char('_') + formatTimestamp(captureTime) + QLatin1String(".png");
}
