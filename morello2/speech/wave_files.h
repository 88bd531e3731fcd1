// WAV files as the recorders write and play them: the sample stores the wave engine streams to and from (a
// reader and a writer on the WAV layer), and the exceptions they throw when a file cannot be used.
#pragma once

#include "platform/audio/wav_file.h"

#include <atomic>
#include <cstdint>
#include <string>

// Thrown by value by the reader (the first four) and the writer (FileOperation). `reason` says what was wrong,
// for the trace log; the pupil sees the window's own message.
namespace WaveErrors {
struct Error {
    std::string reason;
};
struct RiffDoesntMatch : Error {};
struct WaveDoesntMatch : Error {};
struct FmtDoesntMatch : Error {};
struct DataDoesntMatch : Error {};
struct FileOperation : Error {};
} // namespace WaveErrors

// Where the wave engine takes the sound it plays and puts the sound it records.
class CWaveDataStore {
public:
    virtual ~CWaveDataStore() = default;
    // Appends *bytes bytes of data; the base keeps nothing.
    virtual void Write(const char* data, uint32_t* bytes);
    // Delivers up to *bytes bytes and sets *bytes to what it delivered; the base delivers nothing.
    virtual void Read(char* data, uint32_t* bytes);
    virtual void GetFormat(uint32_t* samplesPerSecond, uint16_t* bitsPerSample, uint16_t* channels) = 0;
    // Moves within the data: from its start, or by `offset` bytes from the current place.
    virtual bool Seek(int64_t offset, bool fromStart) = 0;
};

// A WAV file with its header.
class CWaveFile {
public:
    virtual ~CWaveFile() = default;
    // Ends the work on the file; false when what was written could not be kept.
    virtual bool Close() = 0;
};

// Plays a PCM WAV file: 8 or 16 bits, 1 or 2 channels, 8,000 to 192,000 Hz; any other file is refused, and so
// is a file whose data chunk claims more bytes than the file holds (a truncated or forged size).
class CWaveReader : public CWaveFile, public CWaveDataStore {
public:
    explicit CWaveReader(const std::string& path);
    ~CWaveReader() override;

    void Read(char* data, uint32_t* bytes) override;
    void GetFormat(uint32_t* samplesPerSecond, uint16_t* bitsPerSample, uint16_t* channels) override;
    bool Seek(int64_t offset, bool fromStart) override;
    bool Close() override;
    // The byte offset in the file of the next byte to play, counted from the file's first byte; 0 once closed.
    uint64_t GetPosition() const;
    uint64_t DataBytes() const { return m_reader.DataBytes(); }
    const std::string& Path() const { return m_path; }

private:
    platform::audio::WavReader m_reader;
    std::string m_path;
};

// Records into a new WAV file at 44,100 Hz, 16 bits, stereo. The file is put in place, whole, by Close (or the
// destructor); until then a former file of that name is kept.
class CWaveWriter : public CWaveFile, public CWaveDataStore {
public:
    // Throws WaveErrors::FileOperation when the file cannot be created.
    explicit CWaveWriter(const std::string& path);
    ~CWaveWriter() override;

    void Write(const char* data, uint32_t* bytes) override;
    void GetFormat(uint32_t* samplesPerSecond, uint16_t* bitsPerSample, uint16_t* channels) override;
    // Only a seek to 0 from the start does something: the recording starts again. Always false.
    bool Seek(int64_t offset, bool fromStart) override;
    bool Close() override;
    // Drops the recording: no file is put in place, a former one stays.
    void Discard() { m_writer.Discard(); }
    // Readable from any thread while the engine writes.
    uint64_t BytesWritten() const { return m_bytesWritten.load(); }
    const std::string& Path() const { return m_path; }

    static platform::audio::WaveFormat RecordingFormat();

private:
    platform::audio::WavWriter m_writer;
    std::string m_path;
    std::atomic<uint64_t> m_bytesWritten{0};
    bool m_failed = false;
};
