// One checked way to read a whole file: regular files only, a size bound, failures as values instead of throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace platform {

/// Why a file was not read.
enum class ReadError {
    None,           ///< read whole
    Missing,        ///< nothing by that name
    NotRegularFile, ///< a folder, a pipe, a device or a socket: never opened for reading
    TooBig,         ///< larger than the caller's bound; nothing was read
    Unreadable,     ///< it exists but could not be opened or read (permissions, an input/output error)
};

/// What ReadWholeFile gave: the bytes when error is None, and the file's size when it could be known.
struct FileRead {
    ReadError error = ReadError::None;
    std::string bytes;
    std::uintmax_t size = 0;
    bool ok() const { return error == ReadError::None; }
};

/// Reads the whole of a regular file of at most maxBytes bytes. A folder, a pipe or a device is refused without
/// blocking (a pipe with no writer would otherwise wait for ever), and a file above the bound is refused before
/// any byte is read, so a damaged or foreign file can neither hang nor exhaust the program. Never throws.
FileRead ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

/// The same for a 1252 path, as the programs' code holds them.
FileRead ReadWholeFile1252(std::string_view path1252, std::uintmax_t maxBytes);

/// Opens a file for a reader that goes through it piece by piece, with the refusals of ReadWholeFile and no size
/// bound: a folder, a pipe, a device or a socket, a missing file and one whose first byte cannot be read give a
/// stream that is not open (with the reason in *error when given), so such a reader never waits for a pipe's
/// writer nor takes a folder or a failing file for an empty one. Never throws.
std::ifstream OpenRegularFile(const std::filesystem::path& path, ReadError* error = nullptr);
std::ifstream OpenRegularFile1252(std::string_view path1252, ReadError* error = nullptr);

/// A short English text for the trace log: "missing", "not a regular file", "too big", "unreadable".
const char* ReadErrorText(ReadError error);

} // namespace platform
