// The output tokens of a capture, the timestamp form, the program folder and the debug image paths.
#pragma once

#include <QDateTime>
#include <QString>

// Replaces "${tab}", "${linebreak}", "${timestamp}", "${file}", "${translation}" and, last, "${capture}".
QString formatCaptureOutput(const QString& format, const QString& capture, const QDateTime& timestamp,
                            const QString& translation, const QString& file);

// "yyyyMMdd_hhmmsszzz" in local time, such as 20240305_140709042.
QString formatTimestamp(const QDateTime& time);

// The program folder (where tessdata lies), with a trailing "/" when asked.
QString getAppDir(bool withSeparator);
// Points the program folder elsewhere (tests); an empty folder returns to the executable's folder.
void setAppDir(const QString& folder);

// The folder of the debug images, with a trailing "/": the program folder when it is a portable one (see
// platform::IsPortableFolder), else the user's cache folder ($XDG_CACHE_HOME/Tellaro), created when missing.
QString debugImageFolder();
// The debug image's path in that folder; with the timestamp, "name_<timestamp>.png".
QString buildDebugImagePath(const QString& fileName, const QDateTime& captureTime, bool appendTimestamp);
