// The checked opener: open(2) with O_NONBLOCK, fstat on the descriptor, then the descriptor made blocking again.
#include "platform/system/checked_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Turns a path into a descriptor that is known to be a regular file. OpenChecked picks the flags,
// opens without blocking, checks the descriptor itself and returns a CheckedFile holding either
// that descriptor or the refusal and errno, which RefusalText puts into words. With setAside,
// whatever else holds the name is renamed away before the open. Callers write through the object
// or pass its descriptor on to stdio. Separately, notes go to the standard error and to one
// process-wide sink guarded by g_sinkMutex.
std::mutex g_sinkMutex;
std::function<void(std::string_view)> g_sink;

int FlagsFor(CheckedMode mode) {
    switch (mode) {
    case CheckedMode::Read:
        return O_RDONLY;
    case CheckedMode::Truncate:
        // Emptied only after the check: O_TRUNC would act on whatever the name turned out to be.
        return O_WRONLY | O_CREAT;
    case CheckedMode::Append:
        return O_WRONLY | O_CREAT | O_APPEND;
    case CheckedMode::CreateNew:
        return O_WRONLY | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

} // namespace

CheckedFile::~CheckedFile() {
    Close();
}

// The source's descriptor becomes -1, so its destructor cannot close the one this object now owns.
CheckedFile::CheckedFile(CheckedFile&& other) noexcept
    : m_fd(other.m_fd), m_refusal(other.m_refusal), m_error(other.m_error),
      m_movedAside(std::move(other.m_movedAside)) {
    other.m_fd = -1;
}

CheckedFile& CheckedFile::operator=(CheckedFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its own descriptor.
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_refusal = other.m_refusal;
        m_error = other.m_error;
        m_movedAside = std::move(other.m_movedAside);
        other.m_fd = -1;
    }
    return *this;
}

// Leaves the refusal and error as they are: OpenChecked records them before closing, and the
// caller reads them afterwards. The -1 makes a second call do nothing.
void CheckedFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool CheckedFile::Write(std::string_view bytes) {
    if (m_fd < 0) return false;
    // write may take only part of the bytes: of 10 it may accept 6, and the next round sends the
    // other 4. After a false result, some bytes may therefore already be in the file.
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            m_error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::FILE* CheckedFile::ReleaseToStdio() {
    if (m_fd < 0) return nullptr;
    const int flags = ::fcntl(m_fd, F_GETFL);
    // The stream's mode must agree with the descriptor's, so it is derived from the flags in
    // force. "wb" does not empty the file here, as fdopen never truncates.
    const char* how = (flags & O_ACCMODE) == O_RDONLY ? "rb" : (flags & O_APPEND) ? "ab" : "wb";
    std::FILE* stream = ::fdopen(m_fd, how);
    // Ownership passes only on success; if fdopen fails, this object still closes the descriptor.
    if (stream) m_fd = -1;
    return stream;
}

CheckedFile OpenChecked(const std::filesystem::path& path, CheckedMode mode, bool setAside) {
    CheckedFile file;
    // O_NONBLOCK keeps open from waiting for a pipe's other end, O_CLOEXEC keeps the descriptor
    // out of programs started later, and O_NOCTTY stops a terminal from becoming the controlling
    // one.
    int flags = FlagsFor(mode) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (setAside) {
        file.m_movedAside = SetAsideIfNotRegularFile(path);
        // A link that appears after the step above is refused rather than followed.
        flags |= O_NOFOLLOW;
    }
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        file.m_error = errno;
        switch (errno) {
        case ENOENT:
            // The writing modes create the file, so for them ENOENT means something else is
            // absent, such as the parent folder.
            file.m_refusal = mode == CheckedMode::Read ? OpenRefusal::Missing : OpenRefusal::Failed;
            break;
        case EEXIST:
            file.m_refusal = OpenRefusal::Exists;
            break;
        case EISDIR: // a folder opened for writing
        case ENXIO:  // a pipe with no reader, a device with no driver
        case ELOOP:  // a link loop, or a link where none is followed
        case EWOULDBLOCK:
            file.m_refusal = OpenRefusal::NotRegularFile;
            break;
        default:
            file.m_refusal = OpenRefusal::Failed;
            break;
        }
        return file;
    }
    file.m_fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        file.m_error = errno;
        file.m_refusal = OpenRefusal::Failed;
        file.Close();
        return file;
    }
    // A folder opens without error for reading, so it is caught only here. No system call failed,
    // hence the errno value is chosen by hand.
    if (!S_ISREG(info.st_mode)) {
        file.m_error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        file.m_refusal = OpenRefusal::NotRegularFile;
        file.Close();
        return file;
    }
    if (mode == CheckedMode::Truncate && ::ftruncate(fd, 0) != 0) {
        file.m_error = errno;
        file.m_refusal = OpenRefusal::Failed;
        file.Close();
        return file;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::FILE* OpenCheckedStdio(const std::filesystem::path& path, CheckedMode mode, bool setAside) {
    CheckedFile file = OpenChecked(path, mode, setAside);
    return file.ReleaseToStdio();
}

namespace {

// Renames what stands at `path` to "<path>.aside-<milliseconds>" (a number added when that is taken).
std::filesystem::path MoveAside(const std::filesystem::path& path) {
    struct stat info {};
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::filesystem::path aside = path;
    aside += ".aside-" + std::to_string(now);
    // lstat succeeding means the name is taken, even by a dangling link. If "a.aside-5" exists,
    // "a.aside-5-1" is tried next.
    for (int n = 1; ::lstat(aside.c_str(), &info) == 0 && n < 100; ++n) {
        aside = path;
        aside += ".aside-" + std::to_string(now) + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) return {};
    return aside;
}

} // namespace

std::filesystem::path SetAsideIfNotRegularFile(const std::filesystem::path& path) {
    struct stat info {};
    // lstat looks at a link itself, so a link to a regular file is moved aside too.
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    return MoveAside(path);
}

std::filesystem::path SetAsideIfLargerThan(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    struct stat info {};
    // The limit itself is allowed: with 4096, a file of 4096 bytes stays and one of 4097 is moved.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) <= maxBytes)
        return {};
    return MoveAside(path);
}

std::string RefusalText(const CheckedFile& file) {
    switch (file.Refusal()) {
    case OpenRefusal::None:
        return "open";
    case OpenRefusal::Missing:
        return "missing";
    case OpenRefusal::NotRegularFile:
        return "not a regular file";
    case OpenRefusal::Exists:
        return "exists";
    case OpenRefusal::Failed:
        return std::strerror(file.SystemError());
    }
    return "failed";
}

void SetFileNoteSink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void NoteFileEvent(std::string_view note) {
    std::function<void(std::string_view)> sink;
    {
        std::lock_guard lock(g_sinkMutex);
        // The sink is copied under the lock and called after its release, so a sink that itself
        // calls NoteFileEvent or SetFileNoteSink does not deadlock.
        sink = g_sink;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(note.size()), note.data());
    if (sink) sink(note);
}

} // namespace platform
