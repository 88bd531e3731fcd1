// The program's profile values (recent files, window placement, looks) behind a small interface.
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <utility>

class QSettings;

namespace platform {
class SettingsStore;
}

namespace platform::ui {

/// Named values in sections, as the programs' profile keeps them. The settings store of the system layer
/// stands behind it in the programs; tests use the memory store.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    /// The value, or `fallback` when there is none.
    virtual QString ReadString(const QString& section, const QString& key, const QString& fallback = QString()) = 0;
    virtual void WriteString(const QString& section, const QString& key, const QString& value) = 0;
    /// Removes the value; a missing value is ignored.
    virtual void Remove(const QString& section, const QString& key) = 0;
    int ReadInt(const QString& section, const QString& key, int fallback);
    void WriteInt(const QString& section, const QString& key, int value);
};

/// The profile in an INI file.
class IniProfileStore : public ProfileStore {
public:
    explicit IniProfileStore(const QString& path);
    ~IniProfileStore() override;
    QString ReadString(const QString& section, const QString& key, const QString& fallback = QString()) override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void Remove(const QString& section, const QString& key) override;

private:
    std::unique_ptr<QSettings> m_settings;
};

/// The profile in the system layer's settings store (the programs' profile key, such as "Kvx"); texts go
/// through code page 1252 as the store keeps them.
class SettingsProfileStore : public ProfileStore {
public:
    explicit SettingsProfileStore(platform::SettingsStore& store) : m_store(store) {}
    QString ReadString(const QString& section, const QString& key, const QString& fallback = QString()) override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void Remove(const QString& section, const QString& key) override;

private:
    platform::SettingsStore& m_store;
};

/// The profile in memory (tests).
class MemoryProfileStore : public ProfileStore {
public:
    QString ReadString(const QString& section, const QString& key, const QString& fallback = QString()) override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void Remove(const QString& section, const QString& key) override;
    std::map<std::pair<QString, QString>, QString> values;
};

} // namespace platform::ui
