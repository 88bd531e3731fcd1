// Damaged and foreign forms of a sound file for the readers' tests: cut, flipped, counts set out of range,
// re-encoded, another program's file under the right name, and things that are no file at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostile {

struct Variant {
    std::string name; // what was done, for the failure message
    std::string bytes;
};

/// The file emptied, cut at several points (one byte, inside the first field, the middle, one byte short), one
/// byte flipped at `flips` seeded places, and each little-endian 32-bit field at `intOffsets` set to 0, -1, the
/// largest and the smallest int.
std::vector<Variant> Damaged(std::string_view good, const std::vector<std::size_t>& intOffsets = {},
                             std::uint32_t seed = 1, int flips = 16);

/// `count` seeded mutations of the file, each of one to four edits (a byte changed, a run removed, a run
/// repeated, a 32-bit word overwritten with 0, -1 or a huge value); the same seed gives the same list.
std::vector<Variant> Mutations(std::string_view good, std::uint32_t seed, int count);

/// Other programs' files and texts in another encoding: a PNG picture, a ZIP archive, a PDF's start, the good
/// file in UTF-16 with its mark, plain random bytes.
std::vector<Variant> Foreign(std::string_view good);

/// Damaged, Foreign and Mutations together.
std::vector<Variant> All(std::string_view good, const std::vector<std::size_t>& intOffsets = {}, std::uint32_t seed = 1,
                         int mutations = 300);

/// Things in a file's place that are no regular file to read.
enum class NotAFile {
    Folder,     ///< a folder (with something inside)
    Pipe,       ///< a named pipe nobody writes to: a blocking open waits for ever
    Unreadable, ///< a link to a file whose read fails with an input/output error (tests run as root, so
                ///< permissions cannot make a file unreadable)
    Dangling,   ///< a symbolic link to nothing
    Loop,       ///< a symbolic link to itself
};
inline constexpr NotAFile kNotAFiles[] = {NotAFile::Folder, NotAFile::Pipe, NotAFile::Unreadable, NotAFile::Dangling};
/// What can stand in the place of a lock or a log the program makes itself and hold it: it can neither create the
/// file there nor read who holds it, or a read waits for ever.
inline constexpr NotAFile kNotALockFile[] = {NotAFile::Folder, NotAFile::Pipe, NotAFile::Dangling, NotAFile::Loop};
const char* Name(NotAFile kind);
/// Puts one at `path` (its folder must exist; whatever stood there is removed first).
void Make(const std::filesystem::path& path, NotAFile kind);

/// Runs `read` and says whether it came back within `seconds`. A reader stuck opening a named pipe at `pipe` is
/// released (a writer opens and closes it) so the test can report the hang instead of waiting for ever.
bool ReturnsInTime(const std::function<void()>& read, const std::filesystem::path& pipe = {}, double seconds = 10);

/// For a reader that must run on the calling thread (a window's command): while it lives, a reader stuck opening
/// the named pipe at `pipe` for longer than `seconds` is released as above, and Released() then says so.
class PipeRelease {
public:
    explicit PipeRelease(std::filesystem::path pipe, double seconds = 10);
    ~PipeRelease();
    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;
    bool Released() const;

private:
    struct State;
    State* m_state;
};

/// A valid PNG of width x height white colour pixels, built row by row without the picture in memory: a few
/// megabytes on disk for 20,000 x 20,000 pixels, which a decoder would make 1.6 GB.
std::string HugePng(std::uint32_t width, std::uint32_t height);

/// A ZIP archive of the files, in the order given, stored without compression (an OpenDocument file: its
/// "mimetype" first).
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files);

/// The whole of a file's bytes (empty when it cannot be read), and a file written whole.
std::string Slurp(const std::filesystem::path& path);
void Spit(const std::filesystem::path& path, std::string_view bytes);

} // namespace hostile
