// Damaged and foreign forms of a file for the readers' tests, from a seeded generator so each run is the same.
#include "hostile_inputs.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <thread>

namespace hostile {
namespace {

// Makes bad input for readers, either as byte strings in memory or as objects on disk, and frees
// readers that block on it. Damaged and Mutations each alter fresh copies of the good bytes,
// Foreign adds unrelated content, and All joins the three lists. Random choices come from seeded
// generators, so a failing variant can be made again from its seed. Make puts something unreadable
// at a path, while ReturnsInTime and PipeRelease free a reader stuck on a pipe by briefly opening
// its write end. HugePng and StoredZip build sound files by hand, so their lengths, offsets and
// checksums must agree with the bytes written.
std::string Int32(std::int32_t value) {
    std::string out;
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((u >> shift) & 0xFF);
    return out;
}

// Mutations picks an entry with random() % 4, so a change in the number of entries must be made
// there too.
constexpr std::int32_t kOutOfRange[] = {0, -1, INT_MAX, INT_MIN};

} // namespace

std::vector<Variant> Damaged(std::string_view good, const std::vector<std::size_t>& intOffsets, std::uint32_t seed,
                             int flips) {
    std::vector<Variant> out;
    out.push_back({"empty", {}});
    const std::size_t n = good.size();
    // For 9 bytes the cuts are 1, 3, 3, 4 and 8, so the same cut can appear twice. For an empty
    // input n - 1 wraps round to a huge number, and the test against n drops it.
    for (std::size_t cut : {std::size_t(1), std::size_t(3), n / 3, n / 2, n - 1})
        if (cut > 0 && cut < n) out.push_back({"cut at " + std::to_string(cut), std::string(good.substr(0, cut))});
    std::mt19937 random(seed);
    for (int k = 0; k < flips && n > 0; ++k) {
        const std::size_t at = random() % n;
        std::string bytes(good);
        // The mask runs from 1 to 255 and is never zero, so the byte always changes: 0x41 with
        // mask 1 becomes 0x40.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 + random() % 255));
        out.push_back({"byte " + std::to_string(at) + " flipped", std::move(bytes)});
    }
    for (std::size_t at : intOffsets) {
        // A field that would run past the end is skipped; one that starts at n - 4 still fits.
        if (at + 4 > n) continue;
        for (std::int32_t value : kOutOfRange) {
            std::string bytes(good);
            bytes.replace(at, 4, Int32(value));
            out.push_back({"int at " + std::to_string(at) + " = " + std::to_string(value), std::move(bytes)});
        }
    }
    return out;
}

// One generator runs through the whole list, so each mutation depends on the draws before it. A
// larger count keeps the earlier mutations and adds new ones at the end, but an extra draw
// anywhere changes what follows.
std::vector<Variant> Mutations(std::string_view good, std::uint32_t seed, int count) {
    std::vector<Variant> out;
    std::mt19937 random(seed);
    for (int k = 0; k < count; ++k) {
        std::string bytes(good);
        std::string name = "mutation " + std::to_string(k) + ":";
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t size = bytes.size();
            // Earlier cuts may have emptied the string, and a remainder by zero is undefined, so
            // the position is then 0.
            const std::size_t at = size ? random() % size : 0;
            switch (random() % 4) {
            case 0:
                if (size) bytes[at] = static_cast<char>(random());
                name += " set " + std::to_string(at);
                break;
            case 1: {
                const std::size_t run = 1 + random() % 64;
                // erase stops at the end of the string, but the name keeps the length drawn: in 10
                // bytes, a cut of 64 at 8 removes two bytes and is named "cut 8+64".
                bytes.erase(at, run);
                name += " cut " + std::to_string(at) + "+" + std::to_string(run);
                break;
            }
            case 2: {
                // The run is held to the bytes that are left, so here the name gives the true
                // length: in 100 bytes, a run at 90 repeats at most 10. On an empty string it is 0
                // and nothing is inserted.
                const std::size_t run = std::min<std::size_t>(1 + random() % 300, size - at);
                bytes.insert(at, bytes.substr(at, run));
                name += " repeat " + std::to_string(at) + "+" + std::to_string(run);
                break;
            }
            default:
                // With fewer than four bytes left there is no edit and no entry in the name, so a
                // name can list fewer edits than were drawn.
                if (at + 4 <= size) {
                    const std::int32_t value =
                        random() % 2 ? kOutOfRange[random() % 4] : static_cast<std::int32_t>(random() % 100000);
                    bytes.replace(at, 4, Int32(value));
                    name += " word " + std::to_string(at) + "=" + std::to_string(value);
                }
                break;
            }
        }
        out.push_back({std::move(name), std::move(bytes)});
    }
    return out;
}

std::vector<Variant> Foreign(std::string_view good) {
    std::vector<Variant> out;
    // The signature and a first chunk of a picture, and of an archive holding one file.
    out.push_back({"PNG picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29) +
                                      std::string(200, '\x7f')});
    // The lengths are given because the literals contain NUL bytes, at which a string built from
    // the pointer alone would end.
    std::string zip("PK\x03\x04\x14\0\0\0\x08\0", 10);
    zip += std::string(16, '\0') + std::string("\x09\0\0\0word/a.xml", 14) + std::string(300, '\xa5');
    zip += std::string("PK\x05\x06", 4) + std::string(18, '\0');
    out.push_back({"ZIP archive", zip});
    out.push_back({"PDF start", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"});
    // This mark announces the low byte first, so the loop writes each byte of the input followed
    // by a zero: "A" becomes 41 00, and n bytes become 2n + 2.
    std::string utf16("\xff\xfe", 2);
    for (char c : good) {
        utf16 += c;
        utf16 += '\0';
    }
    out.push_back({"UTF-16", std::move(utf16)});
    // The seed is fixed here, so the noise stays the same whatever seed is given to All.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    out.push_back({"random bytes", std::move(noise)});
    out.push_back({"one NUL", std::string(1, '\0')});
    out.push_back({"all 0xFF", std::string(1024, '\xff')});
    return out;
}

// The one seed serves both Damaged and Mutations, and the number of flips stays at its default.
// For 1000 good bytes with no offsets and 300 mutations, the list holds 22 + 7 + 300 = 329
// variants.
std::vector<Variant> All(std::string_view good, const std::vector<std::size_t>& intOffsets, std::uint32_t seed,
                         int mutations) {
    std::vector<Variant> out = Damaged(good, intOffsets, seed);
    for (Variant& v : Foreign(good))
        out.push_back(std::move(v));
    for (Variant& v : Mutations(good, seed, mutations))
        out.push_back(std::move(v));
    return out;
}

const char* Name(NotAFile kind) {
    // There is no default case, so a compiler can warn when a new kind has no name; the "?" below
    // is for a value outside the enum.
    switch (kind) {
    case NotAFile::Folder:
        return "a folder";
    case NotAFile::Pipe:
        return "a named pipe";
    case NotAFile::Unreadable:
        return "an unreadable file";
    case NotAFile::Dangling:
        return "a dangling link";
    case NotAFile::Loop:
        return "a link loop";
    }
    return "?";
}

void Make(const std::filesystem::path& path, NotAFile kind) {
    std::error_code ignored;
    // The error code keeps this from throwing. A link left by an earlier call is removed itself
    // and its target is not touched.
    std::filesystem::remove_all(path, ignored);
    switch (kind) {
    case NotAFile::Folder:
        // The inner folder keeps this one from being empty, so a plain rmdir fails on it.
        std::filesystem::create_directories(path / "dedans");
        break;
    case NotAFile::Pipe:
        ::mkfifo(path.c_str(), 0600);
        break;
    case NotAFile::Unreadable:
        // A regular file of the process's memory: reading it at offset 0 fails with EIO.
        std::filesystem::create_symlink("/proc/self/mem", path, ignored);
        break;
    case NotAFile::Dangling:
        std::filesystem::create_symlink(path.string() + ".absent", path, ignored);
        break;
    case NotAFile::Loop:
        // A relative target is looked up from the link's own folder, so only the file name is
        // used: dir/a pointing to "a" leads back to dir/a.
        std::filesystem::create_symlink(path.filename(), path, ignored);
        break;
    }
}

namespace {

// PNG numbers, and the check that ends a zlib stream, have the highest byte first: 260 is written
// as 00 00 01 04.
void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data. The type must
// have at least four characters, since exactly four are read.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, static_cast<std::uint32_t>(
                          ::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

} // namespace

// Compresses a row twice and repeats the second result, so the cost of compression does not grow
// with the height. The height should be at least 1, because the first row is written in any case.
std::string HugePng(std::uint32_t width, std::uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5); // eight bits, colour, no interlace
    PutChunk(png, "IHDR", header);
    // One row (its filter byte and white pixels) compressed once and ended with a full flush: the flush empties
    // the compressor's history, so every further row compresses to the very same bytes.
    const std::string row = std::string(1, '\0') + std::string(std::size_t(width) * 3, '\xFF');
    z_stream stream{};
    deflateInit(&stream, 9);
    // Each call to deflate must fit in this block, as there is no loop for output that is left
    // over; the 64 extra bytes leave room for the flush marker.
    std::string block(deflateBound(&stream, static_cast<uLong>(row.size())) + 64, '\0');
    // The three calls below share one stream, so their order matters. The output is the block's
    // size less the room deflate left, and it is copied out before the next call overwrites the
    // block.
    const auto compress = [&](const std::string& in, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        stream.avail_in = static_cast<uInt>(in.size());
        stream.next_out = reinterpret_cast<Bytef*>(block.data());
        stream.avail_out = static_cast<uInt>(block.size());
        deflate(&stream, flush);
        return block.substr(0, block.size() - stream.avail_out);
    };
    const std::string first = compress(row, Z_FULL_FLUSH); // the zlib header and the first row
    const std::string next = compress(row, Z_FULL_FLUSH);  // every row after it
    const std::string end = compress(std::string(), Z_FINISH);
    deflateEnd(&stream);
    // The stream's end holds the check of one row only: it is put right for all of them.
    uLong adler = ::adler32(0, nullptr, 0);
    // An Adler-32 starts from 1, which is also what the call with a null pointer returns. The loop
    // then joins the sums of equal rows from their length alone, without reading the pixels again.
    const uLong rowAdler = ::adler32(1, reinterpret_cast<const Bytef*>(row.data()), static_cast<uInt>(row.size()));
    for (std::uint32_t y = 0; y < height; ++y)
        adler = ::adler32_combine(adler, rowAdler, static_cast<z_off_t>(row.size()));
    std::string data = first;
    data.reserve(first.size() + std::size_t(height) * next.size() + end.size());
    // Starts at 1 because the first row is already in data: a height of 3 gives first, next, next.
    for (std::uint32_t y = 1; y < height; ++y)
        data += next;
    // The last four bytes are the compressor's own checksum, which does not count the repeated
    // rows; the combined one takes their place.
    data += end.substr(0, end.size() - 4);
    PutBigEndian(data, static_cast<std::uint32_t>(adler));
    PutChunk(png, "IDAT", data);
    PutChunk(png, "IEND", std::string());
    return png;
}

// One pass writes each local header with its data and gathers the directory on the side, to be
// added at the end. Names must be shorter than 65,536 bytes and the archive below 4 GiB, since the
// fields have 16 and 32 bits.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
    // Writes the lowest byte first and drops what does not fit: 20 in two bytes is 14 00.
    const auto le = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string zip, directory;
    for (const auto& [name, data] : files) {
        const auto crc = static_cast<std::uint32_t>(
            ::crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        const auto size = static_cast<std::uint32_t>(data.size());
        // Taken before the header is added, because the directory must point at the header's first
        // byte. A first file named "a" with 5 bytes takes 30 + 1 + 5, so the second offset is 36.
        const auto offset = static_cast<std::uint32_t>(zip.size());
        // The local header: version 1.0, no flags, stored, no time, the check, both sizes, the name.
        le(zip, 0x04034b50, 4);
        le(zip, 10, 2);
        le(zip, 0, 2);
        le(zip, 0, 2);
        le(zip, 0, 4);
        le(zip, crc, 4);
        le(zip, size, 4);
        le(zip, size, 4);
        le(zip, static_cast<std::uint32_t>(name.size()), 2);
        le(zip, 0, 2);
        zip += name;
        zip += data;
        // The directory entry repeats the check, sizes and name length, which must match those of
        // the local header.
        le(directory, 0x02014b50, 4);
        le(directory, 20, 2);
        le(directory, 10, 2);
        le(directory, 0, 2);
        le(directory, 0, 2);
        le(directory, 0, 4);
        le(directory, crc, 4);
        le(directory, size, 4);
        le(directory, size, 4);
        le(directory, static_cast<std::uint32_t>(name.size()), 2);
        le(directory, 0, 2);
        le(directory, 0, 2);
        le(directory, 0, 2);
        le(directory, 0, 2);
        le(directory, 0, 4);
        le(directory, offset, 4);
        directory += name;
    }
    // Taken before the directory is added, so it is where the directory begins.
    const auto start = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    le(zip, 0x06054b50, 4);
    le(zip, 0, 2);
    le(zip, 0, 2);
    // The count is written twice, for this disk and for the whole archive. With no files, the 22
    // bytes of this end record are the whole archive.
    le(zip, static_cast<std::uint32_t>(files.size()), 2);
    le(zip, static_cast<std::uint32_t>(files.size()), 2);
    le(zip, static_cast<std::uint32_t>(directory.size()), 4);
    le(zip, start, 4);
    le(zip, 0, 2);
    return zip;
}

// An exception from read stays in the future and is not thrown again, so it counts as a return.
bool ReturnsInTime(const std::function<void()>& read, const std::filesystem::path& pipe, double seconds) {
    std::packaged_task<void()> task(read);
    std::future<void> done = task.get_future();
    std::thread reader(std::move(task));
    const bool inTime = done.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
    if (!inTime && !pipe.empty()) {
        // The reader waits for a writer: one comes and goes, so the reader sees an empty file and ends.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        // Without a reader at the pipe, the non-blocking open fails at once instead of waiting,
        // and there is nothing to close.
        if (fd >= 0) ::close(fd);
    }
    // read has ended before this returns, so it may use the caller's locals by reference. A read
    // stuck on something other than the pipe keeps the join waiting.
    reader.join();
    return inTime;
}

// Shared by the owner and the watcher thread. The pipe's path is set before the thread starts and
// then only read; released is written by one thread and read by the other, so it is atomic.
struct PipeRelease::State {
    std::filesystem::path pipe;
    std::promise<void> done;
    std::thread watcher;
    std::atomic<bool> released{false};
};

PipeRelease::PipeRelease(std::filesystem::path pipe, double seconds) : m_state(new State) {
    m_state->pipe = std::move(pipe);
    std::future<void> done = m_state->done.get_future();
    m_state->watcher = std::thread([state = m_state, seconds, done = std::move(done)]() mutable {
        if (done.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready) return;
        // Set before the pipe is opened, so a reader freed by that open already finds Released()
        // true.
        state->released = true;
        const int fd = ::open(state->pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
}

bool PipeRelease::Released() const {
    return m_state->released;
}

// Setting the promise wakes the watcher at once, so a quick reader does not cost the full time
// limit. The join must come before the delete, because the thread uses the state.
PipeRelease::~PipeRelease() {
    m_state->done.set_value();
    m_state->watcher.join();
    delete m_state;
}

// A stream that failed to open yields nothing, so a missing file and an empty one give the same
// result.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// this returns. A failure is not reported.
void Spit(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace hostile
