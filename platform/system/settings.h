// The settings store in place of the registry and the program profile: one INI file per key.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class QSettings;

namespace platform {

/// The folder the INI files live in: $XDG_CONFIG_HOME/Tellaro (normally ~/.config/Tellaro), or the folder
/// named by TELLARO_SETTINGS_DIR, or the one a test set with SetSettingsFolder.
std::string SettingsFolder();

/// Redirects every store to another folder (tests); an empty folder restores the default.
void SetSettingsFolder(std::string folder);

/// The values under one key (such as "Kvx" or "ZN"), kept in "<key>.ini" in the settings folder, with
/// sections and named entries like the program profile. Texts are 1252 in the program and UTF-8 in the file.
/// Every write reaches the file before it returns; a file that cannot be read gives the defaults, one that
/// cannot be written makes the writer return false.
class SettingsStore {
public:
    explicit SettingsStore(std::string_view key);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view section, std::string_view entry, int defaultValue) const;
    bool WriteInt(std::string_view section, std::string_view entry, int value);
    std::string GetString(std::string_view section, std::string_view entry, std::string_view defaultValue = {}) const;
    bool WriteString(std::string_view section, std::string_view entry, std::string_view value);
    /// Binary values (such as a window placement) as their bytes; empty when absent.
    std::string GetBinary(std::string_view section, std::string_view entry) const;
    bool WriteBinary(std::string_view section, std::string_view entry, std::string_view bytes);
    bool Contains(std::string_view section, std::string_view entry) const;
    bool Remove(std::string_view section, std::string_view entry);

    /// The file this store reads and writes.
    std::string FilePath() const;

private:
    bool Sync();
    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
