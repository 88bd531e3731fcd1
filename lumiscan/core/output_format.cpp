// Output tokens, timestamps, the program folder and debug image paths.
#include "lumiscan/core/output_format.h"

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

QString buildDebugImagePath(const QString& fileName, const QDateTime& captureTime, bool appendTimestamp) {
    if (!appendTimestamp) return getAppDir(true) + fileName;
    QString base = fileName;
    base.remove(QLatin1String(".png"));
    return getAppDir(true) + base + QLatin1Char('_') + formatTimestamp(captureTime) + QLatin1String(".png");
}
