// WAV files: the 44-byte header written and completed, and a chunk-walking reader.
#include "platform/audio/wav_file.h"

#include "platform/system/checked_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::audio {
namespace {

// Writes and reads PCM WAV files, with small helpers for their little-endian numbers. The writer
// puts down a header with size 0, counts the data bytes that follow and rewrites the header in
// Close, once the size is known. The reader walks the chunks up to the data and notes where it
// starts and how much is usable; Read and Seek then keep m_left, the bytes still to come, in step
// with the file position. ReadWavFile and WriteWavFile wrap the two for whole recordings.
void Put16(unsigned char* at, uint32_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t Get16(const unsigned char* at) {
    return at[0] | (at[1] << 8);
}

uint32_t Get32(const unsigned char* at) {
    // The top byte is cast before the shift, because as a plain int a value of 128 or more would
    // move into the sign bit.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

std::array<unsigned char, 44> Header(const WaveFormat& format, uint32_t dataBytes) {
    std::array<unsigned char, 44> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk head, so the 44-byte header adds 36: 1000 data
    // bytes give 1036.
    Put32(&h[4], 36 + dataBytes);
    std::memcpy(&h[8], "WAVE", 4);
    std::memcpy(&h[12], "fmt ", 4);
    // The format chunk has 16 bytes of content, and the 1 after it is the tag for plain PCM.
    Put32(&h[16], 16);
    Put16(&h[20], 1);
    Put16(&h[22], format.channels);
    Put32(&h[24], format.samplesPerSecond);
    Put32(&h[28], format.AverageBytesPerSecond());
    Put16(&h[32], format.BlockAlign());
    Put16(&h[34], format.bitsPerSample);
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], dataBytes);
    return h;
}

} // namespace

// The reader and the threaded devices check this before they divide by the frame size or work out
// a slice.
bool WaveFormat::IsValid() const {
    return (bitsPerSample == 8 || bitsPerSample == 16) && (channels == 1 || channels == 2) &&
           samplesPerSecond >= 1000 && samplesPerSecond <= 192000;
}

// Destroying an open writer completes and commits its file just as Close does, but the result is
// lost; call Close to learn of a failure.
WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::filesystem::path& path, const WaveFormat& format) {
    Close();
    if (!format.IsValid()) return false;
    if (!m_file.Open(path)) return false;
    m_format = format;
    m_dataBytes = 0;
    // This header reserves the first 44 bytes so that data can be appended after it; Close writes
    // the final one over it.
    const auto header = Header(format, 0);
    if (!m_file.Write(header.data(), header.size())) {
        m_file.Cancel();
        return false;
    }
    return true;
}

// Takes a block whole or refuses it: a block that would pass the size limit is not written in
// part.
bool WavWriter::Write(const void* data, size_t bytes) {
    if (!m_file.IsOpen()) return false;
    if (bytes == 0) return true;
    // The RIFF sizes are 32-bit: stop short of 4 GiB rather than write a header that lies.
    if (m_dataBytes + bytes > 0xFFFFFFFFull - 36) return false;
    if (!m_file.Write(data, bytes)) return false;
    // Counted only after the write succeeded, since the final header takes its size from here.
    m_dataBytes += bytes;
    return true;
}

bool WavWriter::Close() {
    // A second Close, or one without an open file, counts as success.
    if (!m_file.IsOpen()) return true;
    bool ok = true;
    if (m_dataBytes % 2 == 1) {
        // RIFF chunks are padded to an even size; the data size itself stays exact.
        const char pad = 0;
        ok = m_file.Write(&pad, 1);
    }
    const auto header = Header(m_format, static_cast<uint32_t>(m_dataBytes));
    // The header is skipped if the pad byte failed. Commit stands first in the result below, so it
    // runs even when ok is already false.
    ok = ok && m_file.WriteAt(0, header.data(), header.size());
    // A failed write is reported by Commit too, which then keeps the former file.
    return m_file.Commit() && ok;
}

WavReader::~WavReader() {
    Close();
}

bool WavReader::Open(const std::filesystem::path& path) {
    Close();
    m_error.clear();
    // A folder, a pipe (whose open would wait for a writer), a device or a link loop is no recording.
    CheckedFile checked = OpenChecked(path, CheckedMode::Read);
    m_file = checked.ReleaseToStdio();
    if (!m_file) {
        m_error = checked.Refusal() == OpenRefusal::NotRegularFile ? "not a regular file" : "cannot open the file";
        return false;
    }
    // Close leaves m_error alone, so the reason can still be asked for after the file is closed.
    const auto fail = [this](const char* why) {
        m_error = why;
        Close();
        return false;
    };
    unsigned char riff[12];
    // A short read has two causes: a real read error, or a file with fewer than 12 bytes, which
    // cannot be a RIFF file.
    if (std::fread(riff, 1, 12, m_file) != 12)
        return fail(std::ferror(m_file) ? "cannot read the file" : "not a RIFF file");
    if (std::memcmp(riff, "RIFF", 4) != 0) return fail("not a RIFF file");
    if (std::memcmp(riff + 8, "WAVE", 4) != 0) return fail("not a WAVE file");
    bool haveFormat = false;
    for (;;) {
        unsigned char chunk[8];
        // Each chunk starts with a 4-byte name and a 4-byte size. Running out of file here means
        // the data chunk never came, and haveFormat picks the message.
        if (std::fread(chunk, 1, 8, m_file) != 8) return fail(haveFormat ? "no data chunk" : "no format chunk");
        const uint32_t size = Get32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk too short");
            unsigned char fmt[16];
            if (std::fread(fmt, 1, 16, m_file) != 16) return fail("format chunk too short");
            if (Get16(fmt) != 1) return fail("not PCM");
            m_format.channels = static_cast<uint16_t>(Get16(fmt + 2));
            m_format.samplesPerSecond = Get32(fmt + 4);
            // The bit depth is at offset 14; the byte rate and frame size at offsets 8 to 13 are
            // passed over, as they follow from the other fields.
            m_format.bitsPerSample = static_cast<uint16_t>(Get16(fmt + 14));
            if (!m_format.IsValid()) return fail("unsupported PCM format");
            haveFormat = true;
            // Skips any extension and the pad byte of an odd size: a size of 18 leaves 2 bytes, 17
            // leaves 1 and its pad, 16 leaves none.
            const long rest = static_cast<long>(size - 16 + (size & 1));
            if (rest > 0 && std::fseek(m_file, rest, SEEK_CUR) != 0) return fail("format chunk truncated");
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size is needed below to trim the data, so the format has to come first.
            if (!haveFormat) return fail("data before format");
            // A header written by a recorder that stopped early may claim more than the file holds.
            const long here = std::ftell(m_file);
            std::fseek(m_file, 0, SEEK_END);
            const long end = std::ftell(m_file);
            std::fseek(m_file, here, SEEK_SET);
            const uint64_t available = end > here ? static_cast<uint64_t>(end - here) : 0;
            m_dataStart = static_cast<uint64_t>(here);
            m_declaredDataBytes = size;
            m_dataBytes = std::min<uint64_t>(size, available);
            // Cuts a broken last frame: with 1000 bytes declared, 703 present and 4-byte frames,
            // 700 remain.
            m_dataBytes -= m_dataBytes % m_format.BlockAlign();
            m_left = m_dataBytes;
            return true;
        } else {
            // Other chunks, such as tags, are passed over together with their pad byte.
            if (std::fseek(m_file, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) return fail("chunk truncated");
        }
    }
}

size_t WavReader::Read(void* data, size_t bytes) {
    if (!m_file || m_left == 0) return 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(bytes, m_left));
    const size_t got = std::fread(data, 1, want, m_file);
    m_left -= got;
    // The file gave less than expected, so the stream counts as ended and later reads return 0.
    if (got < want) m_left = 0;
    return got;
}

bool WavReader::Seek(uint64_t dataOffset) {
    if (!m_file) return false;
    // Offsets past the end stop at the end, and others go down to a frame start: 1002 becomes 1000
    // with 4-byte frames. If the seek fails, m_left keeps its value.
    uint64_t target = std::min(dataOffset, m_dataBytes);
    target -= target % m_format.BlockAlign();
    if (std::fseek(m_file, static_cast<long>(m_dataStart + target), SEEK_SET) != 0) return false;
    m_left = m_dataBytes - target;
    return true;
}

// May be called repeatedly. The format and data size stay as they were; only the file and the
// bytes left are cleared.
void WavReader::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_left = 0;
}

std::optional<WavData> ReadWavFile(const std::filesystem::path& path) {
    WavReader reader;
    if (!reader.Open(path)) return std::nullopt;
    WavData wav;
    wav.format = reader.Format();
    wav.data.resize(static_cast<size_t>(reader.DataBytes()));
    // The first resize makes room for the expected bytes; this one trims the vector if fewer were
    // read.
    wav.data.resize(reader.Read(wav.data.data(), wav.data.size()));
    return wav;
}

bool WriteWavFile(const std::filesystem::path& path, const WaveFormat& format, const void* data, size_t bytes) {
    WavWriter writer;
    if (!writer.Open(path, format)) return false;
    const bool ok = writer.Write(data, bytes);
    // Close comes first so that the file is finished even when the write failed.
    return writer.Close() && ok;
}

} // namespace platform::audio
