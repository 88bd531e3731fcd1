// The WAV sample stores: a checked reader that seeks and tells its place, and a writer of 44.1 kHz stereo files.
#include "morello2/speech/wave_files.h"

#include "platform/system/paths.h"

#include <algorithm>

namespace {

constexpr uint32_t kLowestRate = 8000;

template <class E> [[noreturn]] void Throw(std::string reason) {
    E error;
    error.reason = std::move(reason);
    throw error;
}

} // namespace

void CWaveDataStore::Write(const char*, uint32_t*) {}

void CWaveDataStore::Read(char*, uint32_t* bytes) {
    *bytes = 0;
}

CWaveReader::CWaveReader(const std::string& path) : m_path(path) {
    if (!m_reader.Open(platform::PathFrom1252(path))) {
        const std::string& why = m_reader.Error();
        if (why == "not a WAVE file") Throw<WaveErrors::WaveDoesntMatch>(why);
        if (why == "no data chunk" || why == "chunk truncated") Throw<WaveErrors::DataDoesntMatch>(why);
        if (why == "cannot open the file" || why == "cannot read the file" || why == "not a RIFF file")
            Throw<WaveErrors::RiffDoesntMatch>(why);
        Throw<WaveErrors::FmtDoesntMatch>(why);
    }
    // The layer accepts rates from 1 kHz; below 8 kHz nothing a pupil records or plays is meant.
    if (m_reader.Format().samplesPerSecond < kLowestRate) {
        m_reader.Close();
        Throw<WaveErrors::FmtDoesntMatch>("sample rate below 8000 Hz");
    }
    // A size beyond the file's end (the one pad byte of an odd chunk aside) is a damaged or forged header.
    if (m_reader.DeclaredDataBytes() > m_reader.DataBytes() + m_reader.Format().BlockAlign()) {
        m_reader.Close();
        Throw<WaveErrors::DataDoesntMatch>("data chunk larger than the file");
    }
}

CWaveReader::~CWaveReader() {
    Close();
}

void CWaveReader::Read(char* data, uint32_t* bytes) {
    *bytes = static_cast<uint32_t>(m_reader.Read(data, *bytes));
}

void CWaveReader::GetFormat(uint32_t* samplesPerSecond, uint16_t* bitsPerSample, uint16_t* channels) {
    const platform::audio::WaveFormat& format = m_reader.Format();
    *samplesPerSecond = format.samplesPerSecond;
    *bitsPerSample = format.bitsPerSample;
    *channels = format.channels;
}

bool CWaveReader::Seek(int64_t offset, bool fromStart) {
    if (!m_reader.IsOpen()) return false;
    const auto size = static_cast<int64_t>(m_reader.DataBytes());
    const auto done = static_cast<int64_t>(m_reader.Position() - m_reader.DataStart());
    int64_t target = 0;
    if (fromStart)
        target = offset >= 0 && offset < size ? offset : size;
    else
        target = done + std::clamp(offset, -done, size - done);
    return m_reader.Seek(static_cast<uint64_t>(target));
}

bool CWaveReader::Close() {
    m_reader.Close();
    return true;
}

uint64_t CWaveReader::GetPosition() const {
    return m_reader.Position();
}

platform::audio::WaveFormat CWaveWriter::RecordingFormat() {
    platform::audio::WaveFormat format;
    format.samplesPerSecond = 44100;
    format.bitsPerSample = 16;
    format.channels = 2;
    return format;
}

CWaveWriter::CWaveWriter(const std::string& path) : m_path(path) {
    if (!m_writer.Open(platform::PathFrom1252(path), RecordingFormat()))
        Throw<WaveErrors::FileOperation>(m_writer.Error());
}

CWaveWriter::~CWaveWriter() {
    Close();
}

void CWaveWriter::Write(const char* data, uint32_t* bytes) {
    if (!m_writer.IsOpen() || *bytes == 0) return;
    if (!m_writer.Write(data, *bytes)) m_failed = true;
    m_bytesWritten = m_writer.DataBytes();
}

void CWaveWriter::GetFormat(uint32_t* samplesPerSecond, uint16_t* bitsPerSample, uint16_t* channels) {
    const platform::audio::WaveFormat format = RecordingFormat();
    *samplesPerSecond = format.samplesPerSecond;
    *bitsPerSample = format.bitsPerSample;
    *channels = format.channels;
}

bool CWaveWriter::Seek(int64_t offset, bool fromStart) {
    if (offset == 0 && fromStart && m_writer.IsOpen()) {
        // Opening again puts the recording so far in place, then starts a new, empty one under the same name.
        m_failed = !m_writer.Open(platform::PathFrom1252(m_path), RecordingFormat());
        m_bytesWritten = 0;
    }
    return false;
}

bool CWaveWriter::Close() {
    if (!m_writer.IsOpen()) return !m_failed;
    const bool closed = m_writer.Close();
    const bool ok = closed && !m_failed;
    m_failed = !ok;
    return ok;
}
