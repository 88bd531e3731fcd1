// Fake wave devices: they record what they are asked and give buffers back when a test says so.
#pragma once

#include "platform/audio/wave_device.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform::audio {

/// A wave output that keeps every byte written and every call made. Buffers stay queued until the test
/// plays them with PlayBuffers (or at once with SetAutoPlay); done-callbacks run on the test's thread.
class FakeWaveOut : public WaveOut {
public:
    bool Open(const WaveFormat& format, BufferDoneCallback done) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    bool Write(WaveBuffer* buffer) override;
    void Pause() override;
    void Restart() override;
    void Reset() override;
    uint64_t PlayedFrames() const override;
    WaveFormat Format() const override { return m_format; }

    /// Plays (gives back) up to `count` queued buffers, oldest first; returns how many.
    size_t PlayBuffers(size_t count = SIZE_MAX);
    void SetAutoPlay(bool on) { m_autoPlay = on; }
    /// Makes the next Open fail, as a missing device does.
    void FailOpen(bool fail) { m_failOpen = fail; }
    const std::vector<char>& Played() const { return m_played; }
    const std::vector<std::string>& Calls() const { return m_calls; }
    size_t Queued() const { return m_queue.size(); }

private:
    WaveFormat m_format;
    BufferDoneCallback m_done;
    std::deque<WaveBuffer*> m_queue;
    std::vector<char> m_played;
    std::vector<std::string> m_calls;
    uint64_t m_playedFrames = 0;
    bool m_open = false;
    bool m_autoPlay = false;
    bool m_failOpen = false;
};

/// A wave input that records nothing by itself: the test injects the bytes the microphone would give.
class FakeWaveIn : public WaveIn {
public:
    bool Open(const WaveFormat& format, BufferDoneCallback done) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    bool AddBuffer(WaveBuffer* buffer) override;
    bool Start() override;
    void Stop() override;
    void Reset() override;
    WaveFormat Format() const override { return m_format; }

    /// Feeds recorded bytes while started: they fill the queued buffers in order, each full one is given back.
    /// Returns the bytes taken (bytes beyond the queued room are lost, as with a real device).
    size_t InjectRecorded(const char* data, size_t bytes);
    void FailOpen(bool fail) { m_failOpen = fail; }
    const std::vector<std::string>& Calls() const { return m_calls; }
    size_t Queued() const { return m_queue.size(); }

private:
    void GiveBack(WaveBuffer* buffer);

    WaveFormat m_format;
    BufferDoneCallback m_done;
    std::deque<WaveBuffer*> m_queue;
    std::vector<std::string> m_calls;
    bool m_open = false;
    bool m_started = false;
    bool m_failOpen = false;
};

} // namespace platform::audio
