// The system's version as the Windows programs of the suite ask for it, and Fenwoll's short name of it.
#pragma once

#include <optional>
#include <string>

namespace fenwoll {

/// The platform families of the system's version call.
enum class OsPlatform { Win32s, Windows9x, WindowsNt };

/// The version the system reports: its platform family, major and minor numbers.
struct OsVersion {
    OsPlatform platform = OsPlatform::WindowsNt;
    int major = 0;
    int minor = 0;
};

/// The version of the running system. On Linux there is no Windows version to report: nothing, which every
/// caller treats as a version its tables do not list.
std::optional<OsVersion> QuerySystemVersion();

/// The short Windows name Fenwoll shows ("W10", "WXP"...); empty for a version the table does not list and
/// for an unknown system.
std::string GetWindowsShortName(const std::optional<OsVersion>& version);

} // namespace fenwoll
