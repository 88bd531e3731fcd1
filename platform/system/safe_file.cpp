// The safe writer: a temporary file in the target's folder, fsync, the former permissions, rename, folder sync.
#include "platform/system/safe_file.h"

#include "platform/system/file_reader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::atomic<SafeWriteStep> g_injectedFailure{SafeWriteStep::None};

bool Injected(SafeWriteStep step) {
    if (g_injectedFailure.load() != step) return false;
    errno = ENOSPC;
    return true;
}

// The process's file-creation mask, read without changing it (umask() would, for every thread at once).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

// A link is written through, so the user's link keeps pointing at the file they chose.
std::filesystem::path ResolvedTarget(const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(target, ec)) return target;
    auto resolved = std::filesystem::weakly_canonical(target, ec);
    return ec ? target : resolved;
}

// A temporary name of ours for `base`: "." + base + "." and the six letters or digits mkostemp puts in.
bool IsTemporaryNameOf(const std::string& name, const std::string& base) {
    const std::string head = "." + base + ".";
    if (name.size() != head.size() + 6 || name.compare(0, head.size(), head) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(head.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

std::string TemporaryBase(const std::filesystem::path& target) {
    std::string base = target.filename().string();
    if (base.size() > 200) base.resize(200);
    return base;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a folder; the file itself is already on the disk then.
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void InjectSafeWriteFailure(SafeWriteStep step) {
    g_injectedFailure.store(step);
}

SafeFileWriter::~SafeFileWriter() {
    Cancel();
}

bool SafeFileWriter::Fail(const std::string& what, int error) {
    m_failed = true;
    if (m_error.empty()) {
        m_error = what + " " + m_target.string() + ": " + std::strerror(error);
        m_systemError = error;
    }
    return false;
}

bool SafeFileWriter::Open(const std::filesystem::path& target) {
    Cancel();
    m_error.clear();
    m_systemError = 0;
    m_failed = false;
    m_size = 0;
    m_target = ResolvedTarget(target);
    if (m_target.filename().empty()) return Fail("cannot write", EISDIR);
    std::error_code ec;
    if (std::filesystem::is_directory(m_target, ec)) return Fail("cannot write", EISDIR);
    std::filesystem::path folder = m_target.parent_path();
    if (folder.empty()) folder = ".";
    // What an earlier writer ended in the middle (killed, the power cut) left beside the target goes first.
    RemoveStaleTemporaries(m_target);
    // A hidden name beside the target; a long name is shortened so the temporary name stays within the limit.
    const std::string base = TemporaryBase(m_target);
    std::string pattern = (folder / ("." + base + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (Injected(SafeWriteStep::Open)) return Fail("cannot create a file beside", errno);
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return Fail("cannot create a file beside", errno);
    // Held while the file is written: a writer that finds it unlocked knows nobody writes it any more.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_fd = fd;
    m_temporary = buffer.data();
    m_failed = false;
    return true;
}

bool SafeFileWriter::Write(const void* data, size_t bytes) {
    if (m_fd < 0) return Fail("not open for writing", EBADF);
    if (m_failed) return false;
    const char* at = static_cast<const char*>(data);
    size_t left = bytes;
    while (left > 0) {
        if (Injected(SafeWriteStep::Write)) return Fail("cannot write", errno);
        const ssize_t n = ::write(m_fd, at, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail("cannot write", errno);
        }
        at += n;
        left -= static_cast<size_t>(n);
        m_size += static_cast<uint64_t>(n);
    }
    return true;
}

bool SafeFileWriter::WriteAt(uint64_t offset, const void* data, size_t bytes) {
    if (m_fd < 0) return Fail("not open for writing", EBADF);
    if (m_failed) return false;
    if (offset + bytes > m_size) return Fail("cannot write past the end of", EINVAL);
    const char* at = static_cast<const char*>(data);
    size_t left = bytes;
    while (left > 0) {
        if (Injected(SafeWriteStep::Write)) return Fail("cannot write", errno);
        const ssize_t n = ::pwrite(m_fd, at, left, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail("cannot write", errno);
        }
        at += n;
        offset += static_cast<uint64_t>(n);
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool SafeFileWriter::Commit() {
    if (m_fd < 0) {
        if (!m_failed) Fail("not open for writing", EBADF);
        return false;
    }
    if (m_failed) {
        Cancel();
        return false;
    }
    // The former file's permissions carry over; a new file gets the usual ones rather than mkstemp's 0600.
    struct stat former {};
    if (::stat(m_target.c_str(), &former) == 0) {
        ::fchmod(m_fd, former.st_mode & 07777);
        if (::fchown(m_fd, former.st_uid, former.st_gid) != 0) {
            // Only root may give a file away; the owner then is the writer, as for any new file.
        }
    } else {
        ::fchmod(m_fd, 0666 & ~CurrentUmask());
    }
    if (Injected(SafeWriteStep::Sync) || ::fsync(m_fd) != 0) {
        const int error = errno;
        Fail("cannot flush to the disk", error);
        Cancel();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        Fail("cannot close", error);
        ::unlink(m_temporary.c_str());
        return false;
    }
    if (Injected(SafeWriteStep::Rename) || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        Fail("cannot put in place", error);
        ::unlink(m_temporary.c_str());
        return false;
    }
    std::filesystem::path folder = m_target.parent_path();
    SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    m_temporary.clear();
    return true;
}

void SafeFileWriter::Cancel() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_temporary.c_str());
    }
    m_temporary.clear();
}

int RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path resolved = ResolvedTarget(target);
    std::filesystem::path folder = resolved.parent_path();
    if (folder.empty()) folder = ".";
    const std::string base = TemporaryBase(resolved);
    if (base.empty()) return 0;
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path candidate = it->path();
        if (!IsTemporaryNameOf(candidate.filename().string(), base)) continue;
        // Opened without following a link nor waiting, and only a regular file of this user is considered.
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat open {
        }, named{};
        const bool ours = ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && open.st_uid == ::geteuid();
        // A writer holds its file locked from the moment it made it; the age guards the instant in between.
        const bool old = ours && std::time(nullptr) - open.st_mtime >= 2;
        if (old && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(candidate.c_str(), &named) == 0 &&
            named.st_ino == open.st_ino && named.st_dev == open.st_dev && ::unlink(candidate.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool WriteFileSafely(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                     int* systemError) {
    SafeFileWriter writer;
    const bool ok = writer.Open(target) && writer.Write(bytes) && writer.Commit();
    if (!ok && error) *error = writer.Error();
    if (systemError) *systemError = ok ? 0 : writer.SystemError();
    return ok;
}

bool WriteFileIfChanged(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                        int* systemError) {
    // Read with the bound of the new bytes: a longer file differs, and is refused before it is read.
    const FileRead held = ReadWholeFile(target, bytes.size());
    if (held.ok() && held.bytes == bytes) {
        if (systemError) *systemError = 0;
        return true;
    }
    return WriteFileSafely(target, bytes, error, systemError);
}

} // namespace platform
