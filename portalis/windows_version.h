// The launcher's Windows version names and its Windows 7 flag.
#pragma once

#include "fenwoll/windows_version.h"

#include <optional>
#include <string>

namespace portalis {

/// The name of the detected Windows version, empty until DetectWindowsVersion knows it.
extern std::string g_windowsVersionName;
/// 1 for Windows 7 or later, or an unknown system; 0 for an older one.
extern int g_windows7;
/// Gives both their values at start.
void ResetWindowsVersion();

/// Sets g_windowsVersionName and g_windows7 from a version. A version the table does not list, or no version
/// at all (Linux), leaves the name empty and the flag at 1: an unknown system counts as Windows 7 or later.
void DetectWindowsVersion(const std::optional<fenwoll::OsVersion>& version);

/// The same for the running system.
void DetectWindowsVersion();

} // namespace portalis
