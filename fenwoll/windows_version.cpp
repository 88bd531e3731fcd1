// The short Windows names by version number.
#include "fenwoll/windows_version.h"

#include <array>

namespace fenwoll {

namespace {

// Looks up a short Windows name by major and minor version number in a fixed table.
struct ShortName {
    int major;
    int minor;
    const char* name;
};

constexpr std::array<ShortName, 8> kShortNames{{
    {5, 0, "W2000"},
    {5, 1, "WXP"},
    {5, 2, "WXP"},
    {6, 0, "vista"},
    {6, 1, "W7"},
    {6, 2, "W8"},
    {6, 3, "W8.1"},
    {10, 0, "W10"},
}};

} // namespace

std::optional<OsVersion> QuerySystemVersion() {
    // Leads GetWindowsShortName to an empty text in the window.
    return std::nullopt;
}

std::string GetWindowsShortName(const std::optional<OsVersion>& version) {
    if (!version) return {};
    // Both numbers must match exactly, so 10.1 gives an empty name; the platform family is not
    // compared.
    for (const ShortName& row : kShortNames)
        if (row.major == version->major && row.minor == version->minor) return row.name;
    return {};
}

} // namespace fenwoll
