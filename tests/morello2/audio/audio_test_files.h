// WAV files for the sound tests: a header with chosen fields, sample patterns that show where a byte came from,
// and a wave output that is safe to look at while the engine's threads use it.
#pragma once

#include "platform/audio/fake_wave_device.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace audiotest {

// The fields of a WAV header, all of them free to be wrong.
struct Header {
    std::string riff = "RIFF";
    std::string wave = "WAVE";
    uint32_t fmtSize = 16;
    uint16_t formatTag = 1;
    uint16_t channels = 2;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint32_t dataSize = UINT32_MAX; // the real size unless set
};

// A whole WAV file: the header, then `data`.
std::string WavBytes(const Header& header, const std::string& data);
// `bytes` bytes whose values tell their offset (the offset / 2 as a 16-bit number, little-endian).
std::string Pattern(size_t bytes);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
uint32_t U32At(const std::string& bytes, size_t at);

// A fake output whose every call is made under one lock, so a test can look at it while the pump threads of
// the engine write to it. Buffers stay queued until the test plays them.
class LockedWaveOut : public platform::audio::WaveOut {
public:
    bool Open(const platform::audio::WaveFormat& format, platform::audio::BufferDoneCallback done) override;
    void Close() override;
    bool IsOpen() const override;
    bool Write(platform::audio::WaveBuffer* buffer) override;
    void Pause() override;
    void Restart() override;
    void Reset() override;
    uint64_t PlayedFrames() const override;
    platform::audio::WaveFormat Format() const override;

    size_t PlayBuffers(size_t count = SIZE_MAX);
    size_t Queued() const;
    size_t Writes() const;
    size_t CountCalls(const std::string& name) const;
    std::string Played() const;
    void FailOpen(bool fail);

private:
    mutable std::recursive_mutex m_mutex;
    platform::audio::FakeWaveOut m_fake;
};

// Installs factories that make outputs of this kind and remember the last one made; the destructor puts the
// backend back.
class InstalledDevices {
public:
    InstalledDevices();
    ~InstalledDevices();
    // Inputs read this WAV file at once (as fast as the engine takes the buffers).
    void RecordFrom(const std::string& wavPath);
    void FailInputs(bool fail) { m_failInputs = fail; }
    LockedWaveOut* LastOut() const;

private:
    mutable std::mutex m_mutex;
    LockedWaveOut* m_lastOut = nullptr;
    std::string m_source;
    bool m_failInputs = false;
};

} // namespace audiotest
