// The one way the suite writes a user's file: whole or not at all, never a half file in place of the former one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Writes a file beside its target and puts it in place only once it is whole. Open creates a private
/// temporary file in the target's own folder (so the final rename never crosses file systems); Write and
/// WriteAt fill it; Commit flushes it to the disk (fsync), gives it the former file's permissions, renames it
/// over the target and syncs the folder. Until Commit succeeds the former file is untouched; on any failure, and
/// when the writer is destroyed or cancelled before Commit, the temporary file is removed. A target that is a
/// symbolic link is written through: the file it points at is replaced and the link stays. Every failure is
/// reported, with the system's reason in Error().
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    /// Starts writing `target`; false (with Error()) when no file can be created in its folder.
    bool Open(const std::filesystem::path& target);
    /// Appends bytes; false on a write error (a full disk, an input/output error) or when not open.
    bool Write(const void* data, size_t bytes);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    /// Overwrites bytes already written (a header completed at the end); false on an error or past the end.
    bool WriteAt(uint64_t offset, const void* data, size_t bytes);
    /// Puts the file in place; false (with Error(), the former file whole) when anything failed on the way.
    bool Commit();
    /// Drops what was written; the former file stays as it was.
    void Cancel();

    bool IsOpen() const { return m_fd >= 0; }
    uint64_t Size() const { return m_size; }
    const std::string& Error() const { return m_error; }
    /// The system's reason for the first failure (errno: ENOSPC, EROFS, EACCES...), 0 when none.
    int SystemError() const { return m_systemError; }

private:
    bool Fail(const std::string& what, int error);

    int m_fd = -1;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    uint64_t m_size = 0;
    bool m_failed = false;
    std::string m_error;
    int m_systemError = 0;
};

/// Removes the temporary files an earlier writer of `target` left when it was ended between its write and its
/// rename (killed, a crash, the power cut): the hidden ".<name>.XXXXXX" files beside it that are regular files of
/// this user, at least two seconds old and locked by no writer (a writer holds a lock on its own while it writes).
/// Every Open does it first; the programs call it too when they open a document. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& target);

/// Writes the whole content to `target` through a SafeFileWriter; false on failure, with the reason in *error
/// when given. The former file is whole whenever this returns false.
/// With systemError, the system's reason (errno) is given too.
bool WriteFileSafely(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr,
                     int* systemError = nullptr);

/// The same, except that a regular file that already holds exactly these bytes is left as it is (no write, no
/// sync; *systemError 0): for what a program writes again and again while its content rarely changes. It touches
/// no state of its own, so any thread may call it.
bool WriteFileIfChanged(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr,
                        int* systemError = nullptr);

/// The steps of a safe write at which a test can make the next writes fail, as a full disk or a failing device
/// would. Tests run as root, so permissions alone cannot make a write fail.
enum class SafeWriteStep { None, Open, Write, Sync, Rename };

/// Makes every safe write fail at `step` (with "no space left on device") until it is set back to None.
void InjectSafeWriteFailure(SafeWriteStep step);

} // namespace platform
