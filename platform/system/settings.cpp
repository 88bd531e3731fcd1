// The settings store over QSettings in INI format.
#include "platform/system/settings.h"

#include "platform/system/checked_file.h"
#include "platform/system/cp1252.h"
#include "platform/system/lock_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>

namespace platform {
namespace {

std::mutex g_folderMutex;
std::string g_folderOverride;

// A section and entry as a QSettings key. An empty section is the general section.
QString KeyOf(std::string_view section, std::string_view entry) {
    const QString name = FromCp1252(entry);
    return section.empty() ? name : FromCp1252(section) + "/" + name;
}

} // namespace

std::string SettingsFolder() {
    {
        std::lock_guard lock(g_folderMutex);
        if (!g_folderOverride.empty()) return g_folderOverride;
    }
    if (const char* dir = std::getenv("TELLARO_SETTINGS_DIR"); dir && *dir) return Utf8ToCp1252(dir);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return ToCp1252(QDir::cleanPath(config + "/Tellaro"));
}

void ClearAbandonedSettingsLock(const QString& iniPath) {
    // Settings kept for the run only have no file, and a name relative to nowhere names no lock of ours.
    if (iniPath.isEmpty() || QFileInfo(iniPath).isRelative()) return;
    const QString lockPath = iniPath + QStringLiteral(".lock");
    // The lock only ever is a plain file. Anything else in its place (a folder, a link, looping, dangling or not,
    // a pipe) would make QSettings wait for ever: it can neither create the lock nor read who holds it, and
    // reading a pipe blocks. A damaged lock far larger than any lock would be read whole, slowly, by every look at
    // who holds it. Either is moved aside.
    if (const auto aside = SetAsideWhatIsNoLock(QFile::encodeName(lockPath).toStdString())) {
        NoteFileEvent((aside->why == LockSetAside::Why::NotAFile
                           ? "settings lock was not a file, moved aside : "
                           : "settings lock too large to be one, moved aside : ") +
                      aside->aside.string());
        return;
    }
    const QFileInfo lockInfo(lockPath);
    if (!lockInfo.isFile()) return;
    // A lock that names a process is left to QSettings, which sees whether that process still runs.
    if (LockOwnerPid(QLockFile(lockPath)) > 0) return;
    if (QFile::remove(lockPath))
        NoteFileEvent("settings lock named no program, removed : " + QFile::encodeName(lockPath).toStdString());
}

QString SettingsFileToOpen(const QString& path) {
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    const bool found = ::stat(native.constData(), &info) == 0;
    const bool loop = !found && errno == ELOOP;
    const bool folder = found && S_ISDIR(info.st_mode);
    const bool refused = found && !folder && (!S_ISREG(info.st_mode) || info.st_size > kMaxSettingsFileBytes);
    if (loop || folder || refused) {
        // Said once per file in the trace, not at each of the many look-ups that open the settings.
        static std::mutex notedMutex;
        static std::set<QString> noted;
        std::lock_guard hold(notedMutex);
        const char* why = loop                    ? "a link loop"
                          : folder                ? "a folder"
                          : S_ISREG(info.st_mode) ? "too large"
                                                  : "not a regular file";
        if (noted.insert(path + QLatin1Char('\n') + QLatin1String(why)).second)
            NoteFileEvent(std::string("settings file not read, ") + why + ", defaults used : " + native.toStdString());
    }
    return refused ? QString() : path;
}

void SetSettingsFolder(std::string folder) {
    std::lock_guard lock(g_folderMutex);
    g_folderOverride = std::move(folder);
}

SettingsStore::SettingsStore(std::string_view key) {
    const QString folder = FromCp1252(SettingsFolder());
    QDir().mkpath(folder);
    m_settings =
        std::make_unique<QSettings>(SettingsFileToOpen(folder + "/" + FromCp1252(key) + ".ini"), QSettings::IniFormat);
    m_settings->setFallbacksEnabled(false);
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::Sync() {
    ClearAbandonedSettingsLock(m_settings->fileName());
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

int SettingsStore::GetInt(std::string_view section, std::string_view entry, int defaultValue) const {
    bool ok = false;
    const int value = m_settings->value(KeyOf(section, entry)).toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsStore::Holds(const QString& key, const QVariant& value) const {
    if (!m_settings->contains(key)) return false;
    const QVariant held = m_settings->value(key);
    if (value.type() == QVariant::ByteArray)
        return held.type() == QVariant::ByteArray && held.toByteArray() == value.toByteArray();
    return held.type() != QVariant::ByteArray && held.toString() == value.toString();
}

bool SettingsStore::Write(std::string_view section, std::string_view entry, const QVariant& value) {
    // A value the file already holds is not written again: each write rewrites the file and waits for the disk
    // twice (its lock and the file), on the thread of the window.
    const QString key = KeyOf(section, entry);
    if (Holds(key, value)) return true;
    m_settings->setValue(key, value);
    return Sync();
}

bool SettingsStore::WriteInt(std::string_view section, std::string_view entry, int value) {
    return Write(section, entry, value);
}

std::string SettingsStore::GetString(std::string_view section, std::string_view entry,
                                     std::string_view defaultValue) const {
    const QVariant value = m_settings->value(KeyOf(section, entry));
    return value.isValid() ? ToCp1252(value.toString()) : std::string(defaultValue);
}

bool SettingsStore::WriteString(std::string_view section, std::string_view entry, std::string_view value) {
    return Write(section, entry, FromCp1252(value));
}

std::string SettingsStore::GetBinary(std::string_view section, std::string_view entry) const {
    const QByteArray bytes = m_settings->value(KeyOf(section, entry)).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool SettingsStore::WriteBinary(std::string_view section, std::string_view entry, std::string_view bytes) {
    return Write(section, entry, QByteArray(bytes.data(), static_cast<int>(bytes.size())));
}

bool SettingsStore::Contains(std::string_view section, std::string_view entry) const {
    return m_settings->contains(KeyOf(section, entry));
}

bool SettingsStore::Remove(std::string_view section, std::string_view entry) {
    const QString key = KeyOf(section, entry);
    // Nothing there (no value, nothing below it): the file is left as it is.
    m_settings->beginGroup(key);
    const bool below = !m_settings->allKeys().isEmpty();
    m_settings->endGroup();
    if (!below && !m_settings->contains(key)) return true;
    m_settings->remove(key);
    return Sync();
}

std::string SettingsStore::FilePath() const {
    return ToCp1252(m_settings->fileName());
}

} // namespace platform
