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

} // namespace

FileRead ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    FileRead result;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        result.error = errno == ENOENT || errno == ENOTDIR ? ReadError::Missing : ReadError::Unreadable;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = ReadError::NotRegularFile;
        return result;
    }
    // O_NONBLOCK: should the name be swapped for a pipe between the test above and the open, the open does not
    // wait for a writer; the check on the open descriptor below then refuses it.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        result.error = ReadError::Unreadable;
        return result;
    }
    if (::fstat(file.fd, &info) != 0) {
        result.error = ReadError::Unreadable;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = ReadError::NotRegularFile;
        return result;
    }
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
    ReadError found = ReadError::None;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        found = errno == ENOENT || errno == ENOTDIR ? ReadError::Missing : ReadError::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        found = ReadError::NotRegularFile;
    } else {
        // Opened without waiting and checked once more on the descriptor, then one byte is read: a file that
        // fails there (an input/output error) is not opened at all.
        Descriptor probe{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
        char first = 0;
        if (probe.fd < 0 || ::fstat(probe.fd, &info) != 0)
            found = ReadError::Unreadable;
        else if (!S_ISREG(info.st_mode))
            found = ReadError::NotRegularFile;
        else if (::pread(probe.fd, &first, 1, 0) < 0)
            found = ReadError::Unreadable;
    }
    if (error) *error = found;
    std::ifstream stream;
    if (found != ReadError::None) {
        // A stream never opened is still good(); the readers test the stream itself.
        stream.setstate(std::ios::failbit);
        return stream;
    }
    stream.open(path, std::ios::binary);
    if (!stream && error) *error = ReadError::Unreadable;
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
