// Known folders of the user (Documents through XDG) and temporary files with unique names.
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

} // namespace platform
