// Reading and writing PCM WAV files (RIFF, a "fmt " chunk and a "data" chunk).
#pragma once

#include "platform/audio/wave_format.h"
#include "platform/system/safe_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::audio {

/// Writes a WAV file as its data arrives, through the safe writer: the file appears, whole, when Close has
/// completed its 44-byte header (the destructor closes too); until then a former file of that name stays, and
/// a failed write leaves it in place.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Starts the file and writes the header; false when the file cannot be created.
    bool Open(const std::filesystem::path& path, const WaveFormat& format);
    /// Appends PCM bytes; false on a write error or when closed.
    bool Write(const void* data, size_t bytes);
    /// Completes the header and puts the file in place; false (the former file kept) when any write failed.
    bool Close();
    /// Drops the file being written: nothing is put in place and a former file of that name stays.
    void Discard() { m_file.Cancel(); }
    bool IsOpen() const { return m_file.IsOpen(); }
    uint64_t DataBytes() const { return m_dataBytes; }
    /// Why the last Open, Write or Close failed.
    const std::string& Error() const { return m_file.Error(); }

private:
    SafeFileWriter m_file;
    WaveFormat m_format;
    uint64_t m_dataBytes = 0;
};

/// Reads the PCM data of a WAV file chunk by chunk: the "fmt " chunk may be longer than 16 bytes and other
/// chunks may stand before "data".
class WavReader {
public:
    WavReader() = default;
    ~WavReader();
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;

    /// Opens and checks the file; false with Error() set when it is not a PCM WAV file.
    bool Open(const std::filesystem::path& path);
    /// Reads up to `bytes` data bytes; returns how many were read (0 at the end).
    size_t Read(void* data, size_t bytes);
    /// Moves to a byte offset of the data (clamped to the data, kept on a whole frame); false when closed.
    bool Seek(uint64_t dataOffset);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    const WaveFormat& Format() const { return m_format; }
    /// The data bytes the file really holds (the size field, limited to what follows it in the file).
    uint64_t DataBytes() const { return m_dataBytes; }
    /// The data chunk's own size field, which a damaged file may set beyond the end of the file.
    uint64_t DeclaredDataBytes() const { return m_declaredDataBytes; }
    /// The file offset of the first data byte.
    uint64_t DataStart() const { return m_dataStart; }
    /// The file offset of the next data byte to read; 0 when closed.
    uint64_t Position() const { return m_file ? m_dataStart + (m_dataBytes - m_left) : 0; }
    const std::string& Error() const { return m_error; }

private:
    std::FILE* m_file = nullptr;
    WaveFormat m_format;
    uint64_t m_dataBytes = 0;
    uint64_t m_declaredDataBytes = 0;
    uint64_t m_dataStart = 0;
    uint64_t m_left = 0;
    std::string m_error;
};

/// A whole WAV file in memory.
struct WavData {
    WaveFormat format;
    std::vector<char> data;
};

/// Reads a whole PCM WAV file; nothing when it cannot be read or is not one.
std::optional<WavData> ReadWavFile(const std::filesystem::path& path);

/// Writes a whole PCM WAV file; false on failure.
bool WriteWavFile(const std::filesystem::path& path, const WaveFormat& format, const void* data, size_t bytes);

} // namespace platform::audio
