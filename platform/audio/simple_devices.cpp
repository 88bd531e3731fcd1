// The null devices (sound paced by the clock, heard by nobody) and the WAV file devices.
#include "platform/audio/threaded_device.h"
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace platform::audio {
namespace {

using Clock = std::chrono::steady_clock;

// Frames that pass at `speed` times real time; speed 0 lets everything pass at once.
class PacedClock {
public:
    void Begin(uint32_t rate, double speed) {
        m_rate = rate;
        m_speed = speed;
        Rebase(0);
    }
    // Makes the count stand at `frames` at this moment; time that passed before no longer matters.
    void Rebase(uint64_t frames) {
        m_base = frames;
        m_start = Clock::now();
    }
    // At rate 8000 and speed 2, half a second after the start adds 8000 frames to the base.
    uint64_t Elapsed() const {
        if (m_frozen) return m_base;
        const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
        return m_base + static_cast<uint64_t>(seconds * m_rate * m_speed);
    }
    void Freeze() {
        // The count has to be taken before the flag is set, since a frozen clock answers with the
        // base alone.
        m_base = Elapsed();
        m_frozen = true;
    }
    void Thaw() {
        m_frozen = false;
        // The base still holds the count from Freeze, so moving the start to now leaves the paused
        // time out.
        m_start = Clock::now();
    }
    bool Instant() const { return m_speed <= 0.0; }
    // How many of `frames` a recorder may deliver now, having delivered `delivered` since Begin: all at speed 0,
    // else what the clock has reached; waits a moment and gives 0 while nothing is due yet.
    size_t Due(size_t frames, uint64_t delivered) const {
        if (Instant()) return frames;
        const uint64_t due = Elapsed();
        // The comparison comes before the subtraction because both are unsigned and would wrap.
        // With 800 due, 480 delivered and room for 160, the result is 160; the other 160 come with
        // the next call.
        const auto n = static_cast<size_t>(std::min<uint64_t>(frames, due > delivered ? due - delivered : 0));
        if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return n;
    }

private:
    uint32_t m_rate = 1;
    double m_speed = 1.0;
    uint64_t m_base = 0;
    Clock::time_point m_start = Clock::now();
    bool m_frozen = false;
};

// How far the written sound may run ahead of the clock before NullWaveOut refuses more; at 8000 Hz
// and speed 1 that is 320 frames.
constexpr double kLeadSeconds = 0.04;

// Discards the sound but gives buffers back at the pace a real device would: m_written counts the
// frames accepted, m_clock says how many of them have been heard.
class NullWaveOut final : public ThreadedWaveOut {
public:
    explicit NullWaveOut(double speed) : m_speed(speed) {}
    // The thread has to end here and not in the base destructor: by then this class's hooks and
    // its clock are gone, while Run could still call them.
    ~NullWaveOut() override { Shutdown(); }

protected:
    bool BackendOpen(const WaveFormat& format) override {
        m_rate = format.samplesPerSecond;
        m_clock.Begin(m_rate, m_speed);
        m_written = 0;
        return true;
    }
    void BackendClose() override {}
    size_t BackendPlay(const char*, size_t frames) override {
        if (m_clock.Instant()) {
            m_written += frames;
            return frames;
        }
        // Without the rebase, silence would count as playing time: with 1000 frames written and
        // the clock at 5000, the next 160 would count as played at once. Set back to 1000, the
        // clock reaches their end after 160 more frames.
        const uint64_t played = m_clock.Elapsed();
        if (played >= m_written) m_clock.Rebase(m_written); // the device ran dry: the new sound starts now
        const auto lead = static_cast<uint64_t>(kLeadSeconds * m_rate * m_speed);
        // At 8000 Hz and speed 1 the lead is 320 frames, so with 480 written nothing more is taken
        // until the clock reaches 160. Returning 0 makes Run offer the same frames again later.
        if (m_written > m_clock.Elapsed() + lead) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return 0;
        }
        m_written += frames;
        return frames;
    }
    uint64_t BackendPlayedFrames() override {
        // The clock runs on after the last sound, so the count is capped at what was written.
        return m_clock.Instant() ? m_written : std::min(m_clock.Elapsed(), m_written);
    }
    // Both counts restart together, matching Run, which sets its own written count to 0 in the
    // same reset.
    void BackendDrop() override {
        m_written = 0;
        m_clock.Rebase(0);
    }
    void BackendPause() override { m_clock.Freeze(); }
    void BackendResume() override { m_clock.Thaw(); }

private:
    double m_speed;
    uint32_t m_rate = 1;
    PacedClock m_clock;
    uint64_t m_written = 0;
};

// Delivers silence at the pace of the clock, or as fast as buffers come at speed 0.
class NullWaveIn final : public ThreadedWaveIn {
public:
    explicit NullWaveIn(double speed) : m_speed(speed) {}
    ~NullWaveIn() override { Shutdown(); }

protected:
    bool BackendOpen(const WaveFormat& format) override {
        m_format = format;
        return true;
    }
    void BackendClose() override {}
    void BackendStart() override {
        // The clock and the delivered count restart together, so the time between a stop and the
        // next start does not come out as a burst of frames.
        m_clock.Begin(m_format.samplesPerSecond, m_speed);
        m_delivered = 0;
    }
    long BackendRead(char* data, size_t frames) override {
        const size_t n = m_clock.Due(frames, m_delivered);
        if (n == 0) return 0;
        // Silence is the middle of the range: 0x80 for unsigned 8-bit samples, 0 for signed 16-bit
        // ones.
        std::memset(data, m_format.bitsPerSample == 8 ? 0x80 : 0, n * m_format.BlockAlign());
        m_delivered += n;
        return static_cast<long>(n);
    }

private:
    double m_speed;
    WaveFormat m_format;
    PacedClock m_clock;
    uint64_t m_delivered = 0;
};

// Counts each frame as played once it is handed to the writer, so buffers come back without any
// pacing.
class FileWaveOut final : public ThreadedWaveOut {
public:
    explicit FileWaveOut(std::filesystem::path path) : m_path(std::move(path)) {}
    ~FileWaveOut() override { Shutdown(); }

protected:
    bool BackendOpen(const WaveFormat& format) override {
        m_align = format.BlockAlign();
        m_written = 0;
        return m_writer.Open(m_path, format);
    }
    void BackendClose() override { m_writer.Close(); }
    size_t BackendPlay(const char* data, size_t frames) override {
        m_writer.Write(data, frames * m_align);
        m_written += frames;
        return frames;
    }
    uint64_t BackendPlayedFrames() override { return m_written; }
    // Nothing is waiting to be played here, so a drop restarts the count and leaves the bytes
    // already in the file.
    void BackendDrop() override { m_written = 0; }

private:
    std::filesystem::path m_path;
    WavWriter m_writer;
    size_t m_align = 1;
    uint64_t m_written = 0;
};

class FileWaveIn final : public ThreadedWaveIn {
public:
    FileWaveIn(std::filesystem::path path, double speed) : m_path(std::move(path)), m_speed(speed) {}
    ~FileWaveIn() override { Shutdown(); }

protected:
    bool BackendOpen(const WaveFormat& format) override {
        // Nothing converts here, so the file must have exactly the format asked for. A refused
        // file is closed again, as the base class does not call BackendClose after a failed open.
        if (!m_reader.Open(m_path) || !(m_reader.Format() == format)) {
            m_reader.Close();
            return false;
        }
        m_format = format;
        return true;
    }
    void BackendClose() override { m_reader.Close(); }
    // The pacing starts anew but the reader keeps its place, so a second start goes on in the file
    // where the first one stopped.
    void BackendStart() override {
        m_clock.Begin(m_format.samplesPerSecond, m_speed);
        m_delivered = 0;
    }
    long BackendRead(char* data, size_t frames) override {
        const size_t n = m_clock.Due(frames, m_delivered);
        if (n == 0) return 0;
        const size_t align = m_format.BlockAlign();
        const size_t got = m_reader.Read(data, n * align) / align;
        // At least one frame was asked for, so none read means the data is used up; -1 makes Run
        // stop reading until the device is opened again.
        if (got == 0) return -1;
        m_delivered += got;
        return static_cast<long>(got);
    }

private:
    std::filesystem::path m_path;
    double m_speed;
    WavReader m_reader;
    WaveFormat m_format;
    PacedClock m_clock;
    uint64_t m_delivered = 0;
};

} // namespace

// The device classes are local to this file, so callers get them through these functions, as
// closed devices that still need Open.
std::unique_ptr<WaveOut> CreateNullWaveOut(double speed) {
    return std::make_unique<NullWaveOut>(speed);
}
std::unique_ptr<WaveIn> CreateNullWaveIn(double speed) {
    return std::make_unique<NullWaveIn>(speed);
}
std::unique_ptr<WaveOut> CreateFileWaveOut(const std::filesystem::path& path) {
    return std::make_unique<FileWaveOut>(path);
}
std::unique_ptr<WaveIn> CreateFileWaveIn(const std::filesystem::path& path, double speed) {
    return std::make_unique<FileWaveIn>(path, speed);
}

} // namespace platform::audio
