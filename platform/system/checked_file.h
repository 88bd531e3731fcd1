// The checked opener every program goes through for the files it opens itself (logs, locks, lists, documents):
// regular files only, an open that never waits, and one descriptor checked after it is open, so a pipe, a folder,
// a device or a link loop in a file's place can neither hang a program nor be taken for a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// How a file is opened for writing.
enum class CheckedMode {
    Read,      ///< reading only; the file must exist
    Truncate,  ///< written anew: created when missing, emptied once it is known to be a regular file
    Append,    ///< written at the end: created when missing
    CreateNew, ///< created, never opened when something already stands there
};

/// Why a checked open failed.
enum class OpenRefusal {
    None,           ///< open
    Missing,        ///< nothing by that name (and nothing was to be created)
    NotRegularFile, ///< a folder, a pipe, a device, a socket or a link loop stands there
    Exists,         ///< CreateNew, and something stands there
    Failed,         ///< the system refused (permissions, a full disk, an input/output error)
};

/// One open descriptor on a regular file, closed when it goes.
class CheckedFile {
public:
    CheckedFile() = default;
    ~CheckedFile();
    CheckedFile(CheckedFile&& other) noexcept;
    CheckedFile& operator=(CheckedFile&& other) noexcept;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    OpenRefusal Refusal() const { return m_refusal; }
    /// The system's reason (errno) when the open failed.
    int SystemError() const { return m_error; }
    /// Where something that stood in the file's place was moved (OpenChecked with setAside), or empty.
    const std::filesystem::path& MovedAside() const { return m_movedAside; }

    /// Writes all the bytes; false on an error.
    bool Write(std::string_view bytes);
    /// Hands the descriptor over to a stdio stream (closed with fclose); nullptr when not open.
    std::FILE* ReleaseToStdio();
    void Close();

private:
    friend CheckedFile OpenChecked(const std::filesystem::path&, CheckedMode, bool);
    int m_fd = -1;
    OpenRefusal m_refusal = OpenRefusal::None;
    int m_error = 0;
    std::filesystem::path m_movedAside;
};

/// Opens `path` in `mode`, never waiting on a pipe's writer or reader, and keeps the descriptor only when fstat on
/// it says it is a regular file. With `setAside`, something that is no regular file in the place of a file the
/// program owns (its log, its lock) is first moved aside (see SetAsideIfNotRegularFile) and the file made anew.
CheckedFile OpenChecked(const std::filesystem::path& path, CheckedMode mode, bool setAside = false);

/// The same, as a stdio stream for code that writes with fprintf or fwrite; nullptr when refused.
std::FILE* OpenCheckedStdio(const std::filesystem::path& path, CheckedMode mode, bool setAside = false);

/// When something other than a regular file stands at `path` (a folder, a symbolic link, dangling or looping or
/// not, a pipe, a socket, a device), renames it to "<path>.aside-<milliseconds>" and returns that name; nothing is
/// removed, since it may not be ours. Returns an empty path when the place is free or holds a regular file, or
/// when the rename fails. It says nothing itself (the caller may be the log): the caller notes what was done.
std::filesystem::path SetAsideIfNotRegularFile(const std::filesystem::path& path);

/// A lock file holds a process number, a host name and a program name: far less than this.
inline constexpr std::uintmax_t kMaxLockFileBytes = 4096;

/// When the regular file at `path` is larger than `maxBytes`, renames it aside as SetAsideIfNotRegularFile does
/// and returns that name; else an empty path. For a lock: Qt reads a whole "lock" to learn who holds it, which took
/// five seconds for 200 MB, each time it looked.
std::filesystem::path SetAsideIfLargerThan(const std::filesystem::path& path, std::uintmax_t maxBytes);

/// A short English text for the trace: "missing", "not a regular file", "exists", the system's reason.
std::string RefusalText(const CheckedFile& file);

/// Where the programs' file layer says what it refused or moved aside (a line of English, no end of line).
/// By default it goes to the standard error; a program with a trace log routes it there too.
void SetFileNoteSink(std::function<void(std::string_view)> sink);
void NoteFileEvent(std::string_view note);

} // namespace platform
