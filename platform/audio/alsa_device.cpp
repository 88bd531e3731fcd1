// The ALSA wave devices: a small hardware buffer, so what is reported played has been heard.
#include "platform/audio/threaded_device.h"

#include <alsa/asoundlib.h>

#include <QDebug>

#include <algorithm>

namespace platform::audio {
namespace {

// Plays and records interleaved PCM through ALSA, as the device side of ThreadedWaveOut and
// ThreadedWaveIn, whose Backend hooks the two classes override. OpenPcm sets up the handle for
// both directions. The output counts the frames ALSA accepted and subtracts the delay still
// pending to learn how many were played, so writing, dropping and underruns must keep both
// counters in step. Apart from open and close, the hooks use the handle unchecked and need a
// successful BackendOpen first.
constexpr unsigned kBufferMicroseconds = 100000;
// Five periods fit into the buffer; at 44100 Hz a period is 882 frames and the buffer 4410.
constexpr unsigned kPeriodMicroseconds = 20000;

// Returns a handle the caller must close, or null. The rate must be met exactly, while the buffer
// and period times may be moved to the nearest the device offers. Sample sizes other than 8 bits
// are opened as 16-bit little endian.
snd_pcm_t* OpenPcm(const std::string& device, snd_pcm_stream_t stream, const WaveFormat& format) {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device.c_str(), stream, 0) < 0) return nullptr;
    snd_pcm_hw_params_t* hw = nullptr;
    // The block lives on this function's stack: it needs no freeing and must not outlive the call.
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = format.samplesPerSecond;
    unsigned bufferTime = kBufferMicroseconds;
    unsigned periodTime = kPeriodMicroseconds;
    int dir = 0;
    // Each call narrows the possible configurations and the last one installs the result; the
    // chain stops at the first refusal.
    const bool ok =
        snd_pcm_hw_params_any(pcm, hw) >= 0 &&
        snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
        snd_pcm_hw_params_set_format(pcm, hw, format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE) >=
            0 &&
        snd_pcm_hw_params_set_channels(pcm, hw, format.channels) >= 0 &&
        snd_pcm_hw_params_set_rate(pcm, hw, rate, 0) >= 0 &&
        snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferTime, &dir) >= 0 &&
        snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodTime, &dir) >= 0 && snd_pcm_hw_params(pcm, hw) >= 0;
    if (!ok) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    if (stream == SND_PCM_STREAM_PLAYBACK) {
        // Start as soon as one period is there, not when the whole buffer is full.
        snd_pcm_uframes_t period = 0;
        snd_pcm_hw_params_get_period_size(hw, &period, &dir);
        snd_pcm_sw_params_t* sw = nullptr;
        snd_pcm_sw_params_alloca(&sw);
        snd_pcm_sw_params_current(pcm, sw);
        // If the period query left 0, the threshold is still one frame.
        snd_pcm_sw_params_set_start_threshold(pcm, sw, std::max<snd_pcm_uframes_t>(1, period));
        snd_pcm_sw_params(pcm, sw);
    }
    return pcm;
}

class AlsaWaveOut final : public ThreadedWaveOut {
public:
    explicit AlsaWaveOut(std::string device) : m_device(std::move(device)) {}
    // Shutdown is called here because, once the base destructor runs, virtual calls no longer
    // reach this class's hooks.
    ~AlsaWaveOut() override { Shutdown(); }

protected:
    bool BackendOpen(const WaveFormat& format) override {
        m_pcm = OpenPcm(m_device, SND_PCM_STREAM_PLAYBACK, format);
        m_written = 0;
        if (!m_pcm) qWarning("audio: cannot open ALSA output \"%s\"", m_device.c_str());
        return m_pcm != nullptr;
    }
    void BackendClose() override {
        if (m_pcm) snd_pcm_close(m_pcm);
        m_pcm = nullptr;
    }
    // Returns the frames ALSA took, and 0 after an error, in which case m_written stays as it was.
    size_t BackendPlay(const char* data, size_t frames) override {
        snd_pcm_sframes_t n = snd_pcm_writei(m_pcm, data, frames);
        if (n == -EPIPE || n == -ESTRPIPE) {
            // An underrun: everything written so far has been played.
            snd_pcm_prepare(m_pcm);
            m_played = m_written;
            n = snd_pcm_writei(m_pcm, data, frames);
        }
        if (n < 0) {
            snd_pcm_recover(m_pcm, static_cast<int>(n), 1);
            return 0;
        }
        m_written += static_cast<uint64_t>(n);
        return static_cast<size_t>(n);
    }
    uint64_t BackendPlayedFrames() override {
        snd_pcm_sframes_t delay = 0;
        const snd_pcm_state_t state = snd_pcm_state(m_pcm);
        if (state == SND_PCM_STATE_XRUN || state == SND_PCM_STATE_SETUP) {
            m_played = m_written;
        } else if (state == SND_PCM_STATE_RUNNING && snd_pcm_delay(m_pcm, &delay) == 0) {
            // With 4410 frames written and 882 pending, 3528 are played. The outer max keeps the
            // position from stepping back when the delay estimate grows.
            const uint64_t pendingFrames = static_cast<uint64_t>(std::max<snd_pcm_sframes_t>(0, delay));
            m_played = std::max(m_played, m_written > pendingFrames ? m_written - pendingFrames : 0);
        }
        return m_played;
    }
    // Dropping leaves the stream in the setup state, so it is prepared again to accept writes.
    // Both counters restart at 0 because the discarded frames will never be heard.
    void BackendDrop() override {
        snd_pcm_drop(m_pcm);
        snd_pcm_prepare(m_pcm);
        m_written = 0;
        m_played = 0;
    }
    // At 44100 Hz, 500 frames stay below the 882-frame threshold and would wait for more data. The
    // counter test avoids starting a stream with nothing pending.
    void BackendIdle() override {
        // A sound shorter than one period never reaches the start threshold.
        if (snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED && m_written > m_played) snd_pcm_start(m_pcm);
    }
    void BackendPause() override {
        if (snd_pcm_pause(m_pcm, 1) < 0) m_pausedByDrop = true;
    }
    // Releases the pause only if the device accepted it; after a refusal it just clears the flag.
    void BackendResume() override {
        if (m_pausedByDrop)
            m_pausedByDrop = false;
        else
            snd_pcm_pause(m_pcm, 0);
    }

private:
    std::string m_device;
    snd_pcm_t* m_pcm = nullptr;
    uint64_t m_written = 0;
    uint64_t m_played = 0;
    bool m_pausedByDrop = false;
};

class AlsaWaveIn final : public ThreadedWaveIn {
public:
    explicit AlsaWaveIn(std::string device) : m_device(std::move(device)) {}
    ~AlsaWaveIn() override { Shutdown(); }

protected:
    bool BackendOpen(const WaveFormat& format) override {
        m_pcm = OpenPcm(m_device, SND_PCM_STREAM_CAPTURE, format);
        if (!m_pcm) qWarning("audio: cannot open ALSA input \"%s\"", m_device.c_str());
        return m_pcm != nullptr;
    }
    void BackendClose() override {
        if (m_pcm) snd_pcm_close(m_pcm);
        m_pcm = nullptr;
    }
    // The prepare is needed because BackendStop leaves the stream in the setup state, from which
    // it cannot start.
    void BackendStart() override {
        snd_pcm_prepare(m_pcm);
        snd_pcm_start(m_pcm);
    }
    void BackendStop() override { snd_pcm_drop(m_pcm); }
    // Returns the frames read, 0 when an error was recovered and the caller may read again, or -1
    // when recovery failed.
    long BackendRead(char* data, size_t frames) override {
        snd_pcm_sframes_t n = snd_pcm_readi(m_pcm, data, frames);
        // An overrun: the stream must be prepared and started again, and this call delivers
        // nothing.
        if (n == -EPIPE) {
            snd_pcm_prepare(m_pcm);
            snd_pcm_start(m_pcm);
            return 0;
        }
        if (n < 0) return snd_pcm_recover(m_pcm, static_cast<int>(n), 1) < 0 ? -1 : 0;
        return static_cast<long>(n);
    }

private:
    std::string m_device;
    snd_pcm_t* m_pcm = nullptr;
};

} // namespace

std::unique_ptr<WaveOut> CreateAlsaWaveOut(const std::string& device) {
    return std::make_unique<AlsaWaveOut>(device);
}

std::unique_ptr<WaveIn> CreateAlsaWaveIn(const std::string& device) {
    return std::make_unique<AlsaWaveIn>(device);
}

// Probes only the "default" device. Opening without blocking makes a busy device fail at once
// instead of waiting, so it counts as unavailable.
bool AlsaOutputAvailable() {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
    snd_pcm_close(pcm);
    return true;
}

} // namespace platform::audio
