// The program folder, Windows-style names mapped to Linux paths, and file-system names from 1252 text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// The program folder: where the running program lives (build/bin in a build). Every data file of the suite
/// is found relative to it. Set once at start-up; tests may point it at a fixture folder.
const std::string& AppFolder();
void SetAppFolder(std::string folder);

/// A Windows-style relative name as the suite's programs use it ("RLIB\\OCRTEL\\Ocr-Tellaro.exe") mapped to
/// the Linux name: backslashes become slashes, a trailing ".exe" (any case) is dropped, leading ".\\" too.
std::string MapWindowsName(std::string_view name);

/// A 1252 file name as a path for the file system, which takes UTF-8.
std::filesystem::path PathFrom1252(std::string_view name);

/// A file-system path back to 1252 text.
std::string PathTo1252(const std::filesystem::path& path);

/// A name relative to the program folder (after MapWindowsName) as an absolute 1252 path; an absolute name is
/// returned mapped but otherwise unchanged.
std::string InAppFolder(std::string_view name);

/// True when the path names an existing file or folder.
bool PathExists(std::string_view name1252);

/// True when the path names an existing folder.
bool PathIsDirectory(std::string_view name1252);

} // namespace platform
