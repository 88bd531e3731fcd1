// Known folders of the user (Documents through XDG), the places where the suite keeps what it writes, and
// temporary files with unique names.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The user's Documents folder as 1252 text: XDG_DOCUMENTS_DIR from the user's XDG user-dirs settings, else
/// "~/Documents"; never empty (falls back to the home folder).
std::string DocumentsFolder();

/// The folder for temporary files (TMPDIR, else /tmp), as 1252 text without a trailing slash.
std::string TempFolder();

/// Creates a new empty file with a unique name in the given folder (the temporary folder when empty), named
/// prefix + random characters + suffix, readable by this user only. Returns its 1252 path, empty on failure.
/// The caller removes it.
std::string CreateUniqueTempFile(std::string_view prefix, std::string_view suffix, std::string_view folder = {});

/// The kinds of places where the programs keep what they write: configuration files, the user's own data
/// (dictionaries, the work backup), logs, temporary files and per-session files (locks).
enum class UserPlace { Config, Data, State, Cache, Runtime };

/// The file whose presence in a writable program folder makes that folder portable: everything the programs
/// write then stays beside them, as when the suite is carried on a USB key.
inline constexpr std::string_view kPortableMarkerName = "tellaro-portable";

/// True when the folder holds the portable marker and this user may write into it.
bool IsPortableFolder(std::string_view folder);

/// True when the program folder (AppFolder) is a portable one.
bool IsPortableProgramFolder();

/// The folder of one place, as 1252 text without a trailing slash; not created. Config is the settings folder
/// (SettingsFolder: $XDG_CONFIG_HOME/Tellaro), Data $XDG_DATA_HOME/Tellaro, State $XDG_STATE_HOME/Tellaro,
/// Cache $XDG_CACHE_HOME/Tellaro (each with its XDG default under the home folder), Runtime
/// $XDG_RUNTIME_DIR/Tellaro (the cache's "run" folder when the session has none). In a portable program folder
/// every place but Runtime is the program folder itself.
std::string UserFolder(UserPlace place);

/// The place where the programs keep a file or folder they name relative to the program folder ("debug.txt",
/// "Temp\\temp1-2.rtf", "SAUVEGARDE_TRAVAIL"), by its first component: logs go to State, the configuration
/// files ("defaut2.cm", "defautsyl2.cm", "profils.cm", "modphon", the launcher's flag files, ...) to Config, "Temp" to
/// Cache, and the dictionaries ("*.dic"), the work backup and anything else to Data.
UserPlace PlaceOfFile(std::string_view name);

/// The full 1252 path where the programs write the named file (Windows-style names are mapped as by
/// MapWindowsName); the folders above it are created. An absolute name is returned mapped but unchanged.
std::string UserFilePath(std::string_view name);

/// The full 1252 path where the programs read the named file: the user's copy (UserFilePath's place) when it
/// exists, else the program folder's shipped one (which may not exist either). Creates nothing.
std::string ReadFilePath(std::string_view name);

} // namespace platform
