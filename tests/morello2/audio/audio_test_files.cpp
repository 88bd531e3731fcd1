// WAV files and a locked fake output for the sound tests.
#include "audio_test_files.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace audiotest {
namespace {

// Appends the low 16 bits of the value, low byte first, as WAV fields are stored: 17640 (0x44E8)
// becomes E8 44. Higher bits are dropped.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

// The layout is fixed, so with the default 16-byte format chunk the data size sits at offset 40
// and the samples start at 44.
std::string WavBytes(const Header& h, const std::string& data) {
    std::string out = h.riff;
    // The 20 is 4 bytes for the wave tag plus 8 for each of the two chunk headers. It counts the
    // real data, so a false `dataSize` changes the data chunk's field but not this one.
    Put32(out, static_cast<uint32_t>(20 + h.fmtSize + data.size()));
    out += h.wave;
    out += "fmt ";
    Put32(out, h.fmtSize);
    Put16(out, h.formatTag);
    Put16(out, h.channels);
    Put32(out, h.rate);
    // For 16 bits and 2 channels this is 4 bytes a frame, and 4 * 44100 gives 176400 bytes a
    // second. Zero channels simply give zeros here.
    const uint32_t align = h.bits / 8 * h.channels;
    Put32(out, align * h.rate);
    Put16(out, align);
    Put16(out, h.bits);
    // The fields above already fill 16 bytes, so only a larger format chunk is padded.
    for (uint32_t i = 16; i < h.fmtSize; ++i)
        out += '\0';
    out += "data";
    Put32(out, h.dataSize == UINT32_MAX ? static_cast<uint32_t>(data.size()) : h.dataSize);
    return out + data;
}

std::string Pattern(size_t bytes) {
    std::string out(bytes, '\0');
    // Even offsets take the low byte, odd ones the high byte: offset 600 holds 2C and 601 holds
    // 01, since 300 is 0x012C. The values repeat after 131072 bytes.
    for (size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<char>(i % 2 == 0 ? (i / 2) & 0xFF : ((i / 2) >> 8) & 0xFF);
    return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, which closes the file, so it
    // can be opened again right after the call.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    // Goes from the highest byte down, and the unsigned cast keeps bytes above 7F from spreading
    // their sign. Reading past the end throws from `at`.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

bool LockedWaveOut::Open(const platform::audio::WaveFormat& format, platform::audio::BufferDoneCallback done) {
    std::lock_guard lock(m_mutex);
    return m_fake.Open(format, std::move(done));
}

void LockedWaveOut::Close() {
    std::lock_guard lock(m_mutex);
    m_fake.Close();
}

bool LockedWaveOut::IsOpen() const {
    std::lock_guard lock(m_mutex);
    return m_fake.IsOpen();
}

bool LockedWaveOut::Write(platform::audio::WaveBuffer* buffer) {
    std::lock_guard lock(m_mutex);
    return m_fake.Write(buffer);
}

void LockedWaveOut::Pause() {
    std::lock_guard lock(m_mutex);
    m_fake.Pause();
}

void LockedWaveOut::Restart() {
    std::lock_guard lock(m_mutex);
    m_fake.Restart();
}

void LockedWaveOut::Reset() {
    std::lock_guard lock(m_mutex);
    m_fake.Reset();
}

uint64_t LockedWaveOut::PlayedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_fake.PlayedFrames();
}

platform::audio::WaveFormat LockedWaveOut::Format() const {
    std::lock_guard lock(m_mutex);
    return m_fake.Format();
}

size_t LockedWaveOut::PlayBuffers(size_t count) {
    std::lock_guard lock(m_mutex);
    return m_fake.PlayBuffers(count);
}

size_t LockedWaveOut::Queued() const {
    std::lock_guard lock(m_mutex);
    return m_fake.Queued();
}

size_t LockedWaveOut::Writes() const {
    // Takes no lock here because `CountCalls` does.
    return CountCalls("Write");
}

size_t LockedWaveOut::CountCalls(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    for (const std::string& call : m_fake.Calls())
        n += call == name;
    return n;
}

std::string LockedWaveOut::Played() const {
    std::lock_guard lock(m_mutex);
    // Copies under the lock, so the caller can compare the result while the engine goes on
    // writing.
    return std::string(m_fake.Played().begin(), m_fake.Played().end());
}

void LockedWaveOut::FailOpen(bool fail) {
    std::lock_guard lock(m_mutex);
    m_fake.FailOpen(fail);
}

InstalledDevices::InstalledDevices() {
    platform::audio::InstallWaveFactories(
        [this]() -> std::unique_ptr<platform::audio::WaveOut> {
            auto out = std::make_unique<LockedWaveOut>();
            std::lock_guard lock(m_mutex);
            // The caller owns the output; this plain pointer is valid only while the engine keeps
            // it.
            m_lastOut = out.get();
            return out;
        },
        [this]() -> std::unique_ptr<platform::audio::WaveIn> {
            std::lock_guard lock(m_mutex);
            // Checked when an input is made, so the flag and the source path must be set before
            // the recorder asks for one.
            if (m_failInputs) {
                auto in = std::make_unique<platform::audio::FakeWaveIn>();
                in->FailOpen(true);
                return in;
            }
            return platform::audio::CreateFileWaveIn(m_source, 0.0);
        });
}

InstalledDevices::~InstalledDevices() {
    // Both factories capture `this`, so they must be gone before the object is.
    platform::audio::InstallWaveFactories(nullptr, nullptr);
}

void InstalledDevices::RecordFrom(const std::string& wavPath) {
    std::lock_guard lock(m_mutex);
    m_source = wavPath;
}

LockedWaveOut* InstalledDevices::LastOut() const {
    std::lock_guard lock(m_mutex);
    return m_lastOut;
}

} // namespace audiotest
