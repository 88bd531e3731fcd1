// Known folders through QStandardPaths (which reads the XDG user-dirs), the user's places by XDG base
// directories with the portable program folder, and unique temporary files.
#include "platform/system/folders.h"

#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kSuiteFolderName = "Tellaro";

// The files and folders the programs write beside them, by the place each belongs to. Names are compared
// without regard to case, as the Windows suite's file system did.
struct NamedPlace {
    // Compared with the first component of a mapped name, so an entry holding a slash would never
    // match.
    std::string_view name;
    UserPlace place;
};
constexpr std::array kNamedPlaces{
    NamedPlace{"debug.txt", UserPlace::State},
    NamedPlace{"debug2.txt", UserPlace::State},
    NamedPlace{"defaut2.cm", UserPlace::Config},
    NamedPlace{"defautsyl2.cm", UserPlace::Config},
    NamedPlace{"profils.cm", UserPlace::Config},
    NamedPlace{"modphon", UserPlace::Config},
    NamedPlace{"defautKSD.cm", UserPlace::Config},
    NamedPlace{"defautcue2.cm", UserPlace::Config},
    NamedPlace{"defautK2.cm", UserPlace::Config},
    NamedPlace{"Temp", UserPlace::Cache},
    NamedPlace{"WXP", UserPlace::Config},
    NamedPlace{"noavert", UserPlace::Config},
    NamedPlace{"noavertv", UserPlace::Config},
    NamedPlace{"firstinfo", UserPlace::Config},
    NamedPlace{"SAUVEGARDE_TRAVAIL", UserPlace::Data},
};

// An XDG base directory: the variable when it holds an absolute path (the standard ignores relative ones),
// else the default below the home folder.
std::string BaseDirectory(const char* variable, const char* homeDefault) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return Utf8ToCp1252(value);
    return ToCp1252(QDir::cleanPath(QDir::homePath() + "/" + QString::fromLatin1(homeDefault)));
}

std::string StripSlashes(std::string folder) {
    // Stops at one character, so the root "/" stays "/" instead of becoming empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string DocumentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return ToCp1252(QDir::cleanPath(folder));
}

std::string TempFolder() {
    return ToCp1252(QDir::cleanPath(QDir::tempPath()));
}

std::string CreateUniqueTempFile(std::string_view prefix, std::string_view suffix, std::string_view folder) {
    const QString base = folder.empty() ? QDir::tempPath() : FromCp1252(folder);
    // QTemporaryFile fills in the XXXXXX, so prefix "a" and suffix ".rtf" give a name like
    // "aKqZtBw.rtf".
    QTemporaryFile file(base + "/" + FromCp1252(prefix) + "XXXXXX" + FromCp1252(suffix));
    // Without this the file would be deleted when the local object goes out of scope, before the
    // caller could use the returned path.
    file.setAutoRemove(false);
    if (!file.open()) return {};
    return ToCp1252(file.fileName());
}

bool IsPortableFolder(std::string_view folder) {
    // An empty folder is refused first, since the marker would then be looked for in the root.
    if (folder.empty() || !PathExists(std::string(folder) + "/" + std::string(kPortableMarkerName))) return false;
    // Creating files in a folder takes both write and search permission, so a marker in a
    // read-only installation has no effect.
    return ::access(PathFrom1252(folder).c_str(), W_OK | X_OK) == 0;
}

bool IsPortableProgramFolder() {
    return IsPortableFolder(AppFolder());
}

std::string UserFolder(UserPlace place) {
    // Asked again at each call, so a marker added or removed takes effect at once. Runtime skips
    // the test, so its files stay out of the program folder.
    if (place != UserPlace::Runtime && IsPortableProgramFolder()) return AppFolder();
    const std::string suite = std::string("/") + kSuiteFolderName;
    switch (place) {
    case UserPlace::Config:
        return StripSlashes(SettingsFolder());
    case UserPlace::Data:
        return BaseDirectory("XDG_DATA_HOME", ".local/share") + suite;
    case UserPlace::State:
        return BaseDirectory("XDG_STATE_HOME", ".local/state") + suite;
    case UserPlace::Cache:
        return BaseDirectory("XDG_CACHE_HOME", ".cache") + suite;
    case UserPlace::Runtime:
        if (const char* value = std::getenv("XDG_RUNTIME_DIR"); value && value[0] == '/')
            return Utf8ToCp1252(value) + suite;
        // With neither variable set, a user whose home is /home/u gets
        // "/home/u/.cache/Tellaro/run".
        return BaseDirectory("XDG_CACHE_HOME", ".cache") + suite + "/run";
    }
    return {};
}

UserPlace PlaceOfFile(std::string_view name) {
    const std::string mapped = MapWindowsName(name);
    // "Temp\temp1-2.rtf" is mapped to "Temp/temp1-2.rtf", cut to "temp" and so found as Cache; a
    // name without a slash is compared whole, as find then gives npos.
    const std::string first = ToLower1252(mapped.substr(0, mapped.find('/')));
    for (const NamedPlace& named : kNamedPlaces)
        if (ToLower1252(named.name) == first) return named.place;
    return UserPlace::Data;
}

std::string UserFilePath(std::string_view name) {
    const std::string mapped = MapWindowsName(name);
    // An absolute name has to leave before the look-up: its first component is empty, which
    // PlaceOfFile would take for Data.
    if (!mapped.empty() && mapped.front() == '/') return mapped;
    const std::string path = UserFolder(PlaceOfFile(mapped)) + "/" + mapped;
    std::error_code error;
    // The error code keeps a file system failure from throwing; the path is returned all the same,
    // and the caller learns of the failure on opening the file.
    std::filesystem::create_directories(PathFrom1252(path).parent_path(), error);
    return path;
}

std::string ReadFilePath(std::string_view name) {
    const std::string mapped = MapWindowsName(name);
    if (!mapped.empty() && mapped.front() == '/') return mapped;
    const std::string user = UserFolder(PlaceOfFile(mapped)) + "/" + mapped;
    if (PathExists(user)) return user;
    // In a portable program folder both places are the same, so this gives the path just tested.
    return InAppFolder(mapped);
}

} // namespace platform
