// OCR languages by display name and Tesseract code, their base languages, and what the tessdata folder holds.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Display name -> Tesseract code, ordered by name (107 rows).
const QMap<QString, QString>& languageCodes();
// Tesseract code -> display name.
const QMap<QString, QString>& languageNames();
// A variant's display name -> its base language's display name (8 rows).
const QMap<QString, QString>& baseLanguages();

// The program folder's "tessdata"; when the program folder has none, Tesseract's own data folder.
QString tessdataFolder();

// Sorted display names whose "<code>.traineddata" is in the tessdata folder.
QStringList getInstalledLanguages();
bool isLanguageInstalled(const QString& name);
// The first installed language, or "None".
QString getDefaultLanguage();
// The name itself when it is in the table, else its base language, else "None".
QString getBaseLanguage(const QString& name);
