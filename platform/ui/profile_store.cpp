// Profile values in an INI file or in memory.
#include "platform/ui/profile_store.h"

#include "platform/system/cp1252.h"
#include "platform/system/settings.h"

#include <QSettings>

namespace platform::ui {

// Stores settings as strings under a section and key, with three backends: a QSettings INI file, a
// CP1252 settings store and an in-memory map. Integers go through the string methods of whichever
// backend is in use, so a backend needs no integer code. Text that is not a whole decimal int,
// such as "12abc" or "3000000000", yields the caller's fallback, while a stored "0" is returned as
// 0.
int ProfileStore::ReadInt(const QString& section, const QString& key, int fallback) {
    bool ok = false;
    const int value = ReadString(section, key).toInt(&ok);
    return ok ? value : fallback;
}

void ProfileStore::WriteInt(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

IniProfileStore::IniProfileStore(const QString& path)
    : m_settings(std::make_unique<QSettings>(platform::SettingsFileToOpen(path), QSettings::IniFormat)) {}
IniProfileStore::~IniProfileStore() = default;

QString IniProfileStore::ReadString(const QString& section, const QString& key, const QString& fallback) {
    // QSettings treats the part before the slash as the INI group, so "Recent File List" and
    // "File1" address File1 in that section.
    return m_settings->value(section + QLatin1Char('/') + key, fallback).toString();
}

void IniProfileStore::WriteString(const QString& section, const QString& key, const QString& value) {
    m_settings->setValue(section + QLatin1Char('/') + key, value);
    // Must precede sync(), which takes a lock file to write the INI file. fileName() gives the
    // file really opened, which SettingsFileToOpen may have chosen differently from the
    // constructor's path.
    platform::ClearAbandonedSettingsLock(m_settings->fileName());
    m_settings->sync();
}

void IniProfileStore::Remove(const QString& section, const QString& key) {
    m_settings->remove(section + QLatin1Char('/') + key);
    platform::ClearAbandonedSettingsLock(m_settings->fileName());
    // Syncing at once puts the removal on disk without waiting for the event loop or the
    // destructor.
    m_settings->sync();
}

QString SettingsProfileStore::ReadString(const QString& section, const QString& key, const QString& fallback) {
    const std::string s = ToCp1252(section);
    const std::string k = ToCp1252(key);
    // Checking presence first keeps a stored empty string distinct from a missing key; only the
    // latter gives the fallback.
    if (!m_store.Contains(s, k)) return fallback;
    return FromCp1252(m_store.GetString(s, k));
}

void SettingsProfileStore::WriteString(const QString& section, const QString& key, const QString& value) {
    m_store.WriteString(ToCp1252(section), ToCp1252(key), ToCp1252(value));
}

void SettingsProfileStore::Remove(const QString& section, const QString& key) {
    m_store.Remove(ToCp1252(section), ToCp1252(key));
}

QString MemoryProfileStore::ReadString(const QString& section, const QString& key, const QString& fallback) {
    auto it = values.find({section, key});
    return it == values.end() ? fallback : it->second;
}

void MemoryProfileStore::WriteString(const QString& section, const QString& key, const QString& value) {
    // Creates the entry or overwrites the one already there.
    values[{section, key}] = value;
}

void MemoryProfileStore::Remove(const QString& section, const QString& key) {
    // Erasing an absent key does nothing.
    values.erase({section, key});
}

} // namespace platform::ui
