// The outside programs of the Windows suite and the desktop programs that stand in for them on this system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A desktop program found on the search path, with the arguments that make it do what the Windows program did.
struct OutsideProgram {
    std::string program;                ///< full path of the executable (1252)
    std::vector<std::string> arguments; ///< the fixed arguments, before any the caller adds
};

/// Looks up the program that stands in for a Windows program of the suite's table, by the Windows program's
/// image name (compared without case, "WINWORD.EXE" for the word processor). Each entry lists the candidate
/// executables in order of preference; the first found on the search path (PATH) is returned. Nothing when the
/// Windows program has no stand-in or none of its candidates is installed.
std::optional<OutsideProgram> FindOutsideProgram(std::string_view windowsImageName);

} // namespace platform
