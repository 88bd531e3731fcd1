// Whole-file reads through open(2) with O_NONBLOCK and fstat, so only regular files within a bound are read.
#include "platform/system/file_reader.h"

#include "platform/system/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens without waiting and keeps the descriptor only for a regular file, checked on the descriptor itself.
ReadError OpenForReading(const std::filesystem::path& path, Descriptor& file, struct stat& info) {
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadError::Missing;
        return errno == ELOOP || errno == ENXIO ? ReadError::NotRegularFile : ReadError::Unreadable;
    }
    if (::fstat(file.fd, &info) != 0) return ReadError::Unreadable;
    if (!S_ISREG(info.st_mode)) return ReadError::NotRegularFile;
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    return ReadError::None;
}

} // namespace

FileRead ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    FileRead result;
    struct stat info {};
    Descriptor file;
    result.error = OpenForReading(path, file, info);
    if (result.error != ReadError::None) return result;
    result.size = static_cast<std::uintmax_t>(info.st_size);
    if (result.size > maxBytes) {
        result.error = ReadError::TooBig;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(result.size));
    std::size_t done = 0;
    // A file that grows while it is read is cut at the bound; one that shrinks gives what it still holds.
    while (true) {
        if (done == result.bytes.size()) {
            if (result.bytes.size() >= maxBytes) break;
            result.bytes.resize(std::min<std::uintmax_t>(maxBytes, result.bytes.size() + 65536));
        }
        const ssize_t got = ::read(file.fd, result.bytes.data() + done, result.bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.bytes.clear();
            result.error = ReadError::Unreadable;
            return result;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    result.bytes.resize(done);
    result.size = done;
    return result;
}

FileRead ReadWholeFile1252(std::string_view path1252, std::uintmax_t maxBytes) {
    return ReadWholeFile(PathFrom1252(path1252), maxBytes);
}

std::ifstream OpenRegularFile(const std::filesystem::path& path, ReadError* error) {
    struct stat info {};
    Descriptor file;
    ReadError found = OpenForReading(path, file, info);
    // One byte is read: a file that fails there (an input/output error) is not opened at all.
    char first = 0;
    if (found == ReadError::None && ::pread(file.fd, &first, 1, 0) < 0) found = ReadError::Unreadable;
    std::ifstream stream;
    if (found == ReadError::None) {
        // The stream opens the very file checked above, through its descriptor, never the name again.
        stream.open("/proc/self/fd/" + std::to_string(file.fd), std::ios::binary);
        if (!stream) found = ReadError::Unreadable;
    }
    if (error) *error = found;
    // A stream never opened is still good(); the readers test the stream itself.
    if (found != ReadError::None) stream.setstate(std::ios::failbit);
    return stream;
}

std::ifstream OpenRegularFile1252(std::string_view path1252, ReadError* error) {
    return OpenRegularFile(PathFrom1252(path1252), error);
}

const char* ReadErrorText(ReadError error) {
    switch (error) {
    case ReadError::None:
        return "read";
    case ReadError::Missing:
        return "missing";
    case ReadError::NotRegularFile:
        return "not a regular file";
    case ReadError::TooBig:
        return "too big";
    case ReadError::Unreadable:
        return "unreadable";
    }
    return "unreadable";
}

} // namespace platform
