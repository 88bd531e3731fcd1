// The launcher's version table: platform family, version numbers, name and Windows 7 flag.
#include "portalis/windows_version.h"

#include <array>

namespace portalis {

// Turns a platform and version number into a display name and a 0 or 1 flag, both kept in globals.
// Detection scans a constant table from the top and stops at the first row that fits. The globals
// are written only on a match, so a detection that finds nothing keeps whatever an earlier one
// stored unless ResetWindowsVersion runs in between.
std::string g_windowsVersionName;
int g_windows7 = 1;

void ResetWindowsVersion() {
    g_windowsVersionName.clear();
    g_windows7 = 1;
}

namespace {

using fenwoll::OsPlatform;

// A minor of -1 matches any minor number; a major of -1 any major number.
struct VersionRow {
    OsPlatform platform;
    int major;
    int minor;
    const char* name;
    int windows7;
};

constexpr std::array<VersionRow, 14> kVersions{{
    {OsPlatform::Win32s, -1, -1, "Windows 3.1", 0},
    {OsPlatform::Windows9x, -1, 0, "Windows 95", 0},
    {OsPlatform::Windows9x, -1, 10, "Windows 98", 0},
    {OsPlatform::Windows9x, -1, 90, "Windows Me", 0},
    {OsPlatform::WindowsNt, 3, -1, "Windows NT", 0},
    {OsPlatform::WindowsNt, 4, -1, "Windows NT", 0},
    {OsPlatform::WindowsNt, 5, 0, "Windows 2000", 0},
    {OsPlatform::WindowsNt, 5, 1, "Windows XP", 0},
    {OsPlatform::WindowsNt, 5, 2, "Windows XP", 0},
    {OsPlatform::WindowsNt, 6, 0, "Windows Vista", 0},
    {OsPlatform::WindowsNt, 6, 1, "Windows 7", 1},
    {OsPlatform::WindowsNt, 6, 2, "Windows 8", 1},
    {OsPlatform::WindowsNt, 6, 3, "Windows 8.1", 1},
    {OsPlatform::WindowsNt, 10, 0, "Windows10", 1},
}};

} // namespace

void DetectWindowsVersion(const std::optional<fenwoll::OsVersion>& version) {
    if (!version) return;
    for (const VersionRow& row : kVersions) {
        // Version 6.1 skips the rows for 5.x and 6.0 and stops at flag 1. Version 10.1 fits no
        // row, since the last one asks for minor 0.
        if (row.platform != version->platform) continue;
        if (row.major != -1 && row.major != version->major) continue;
        if (row.minor != -1 && row.minor != version->minor) continue;
        g_windowsVersionName = row.name;
        g_windows7 = row.windows7;
        return;
    }
}

void DetectWindowsVersion() {
    DetectWindowsVersion(fenwoll::QuerySystemVersion());
}

} // namespace portalis
