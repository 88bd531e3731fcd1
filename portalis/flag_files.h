// The launcher's flag files and profile values: empty files in the user's configuration folder (or beside a
// portable panel) and the "ZN" profile.
#pragma once

#include <string>
#include <string_view>

namespace portalis {

/// The settings key of the launcher's profile, and its section.
inline constexpr std::string_view kProfileKey = "ZN";
inline constexpr std::string_view kProfileSection = "1.0";

/// A name in the panel's folder, whatever the folder's length.
std::string InFolder(std::string_view folder, std::string_view name);

/// True when the flag file lies in the user's configuration folder or, shipped, in the program folder.
bool FlagFileExists(std::string_view name);
/// Creates the empty file in the user's configuration folder (an existing one is left as it is); false when it
/// cannot be created.
bool CreateFlagFile(std::string_view name);
/// Removes the user's flag file (a shipped one in a read-only program folder stays).
void DeleteFlagFile(std::string_view name);

/// True when the profile value is "1" (an unreadable or missing value counts as empty).
bool ProfileSaysDontShow(std::string_view entry);
/// Writes "1" to the profile value.
void WriteDontShow(std::string_view entry);

/// A "Ne plus voir ce message" click: the flag file and the profile value, both.
void RememberDontShow(std::string_view name);

/// Starts a program of the panel's folder by its name without extension, with no arguments, without waiting;
/// false when it could not be started (nobody reports it).
bool StartProgram(std::string_view folder, std::string_view name);
/// The same, and when it cannot start, a message names the program and the folder it was looked for in, so that
/// a click is never lost without a word.
bool StartProgramOrSay(std::string_view folder, std::string_view name);

} // namespace portalis
