// The settings store in place of the registry and the program profile: one INI file per key.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class QSettings;
class QString;
class QVariant;

namespace platform {

/// The folder the INI files live in: $XDG_CONFIG_HOME/Tellaro (normally ~/.config/Tellaro), or the folder
/// named by TELLARO_SETTINGS_DIR, or the one a test set with SetSettingsFolder.
std::string SettingsFolder();

/// Redirects every store to another folder (tests); an empty folder restores the default.
void SetSettingsFolder(std::string folder);

/// QSettings guards each write of an INI file with "<file>.lock". A copy ended in the middle of taking that lock
/// (killed, crashed, the power cut) leaves it empty or cut short, and QSettings then waits until it is 30 s old,
/// so the next start would freeze on its first settings write. A lock that names no process is such a leftover and is
/// removed; one being written at this very moment reads as empty for an instant, so it is read twice, 100 ms apart.
/// Anything other than a plain file in the lock's place (a folder, a link, a pipe), with which QSettings would
/// wait for ever, is moved aside and noted. Called before every write of the settings files.
void ClearAbandonedSettingsLock(const QString& iniPath);

/// A settings file larger than this is not read (the store keeps its values in memory only).
inline constexpr long long kMaxSettingsFileBytes = 16ll << 20;

/// The file name to give QSettings for an INI file: the path itself, or an empty name (values kept in memory
/// only, nothing read or written) when a pipe or a device stands there, whose first read would hold the program
/// for ever, or a file far larger than any settings. What stands there is left as it is. A folder in its place
/// reads as empty and refuses every write already.
QString SettingsFileToOpen(const QString& path);

/// The values under one key (such as "Kvx" or "ZN"), kept in "<key>.ini" in the settings folder, with
/// sections and named entries like the program profile. Texts are 1252 in the program and UTF-8 in the file.
/// Every write reaches the file before it returns, and a value the file already holds is not written again (nor is a
/// removal of what is not there); a file that cannot be read gives the defaults, one that cannot be written makes
/// the writer return false.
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
    bool Holds(const QString& key, const QVariant& value) const;
    bool Write(std::string_view section, std::string_view entry, const QVariant& value);
    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
