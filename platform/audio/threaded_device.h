// The buffer-queue machinery shared by the wave devices: one device thread per device, done-callbacks.
#pragma once

#include "platform/audio/wave_device.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::audio {

/// A wave output whose thread hands queued buffers to a backend and gives each back once the backend reports
/// its last frame played. Backends implement the Backend... hooks, all called on the device thread except
/// BackendOpen and BackendClose, called on the caller's thread.
class ThreadedWaveOut : public WaveOut {
public:
    ~ThreadedWaveOut() override;

    bool Open(const WaveFormat& format, BufferDoneCallback done) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    bool Write(WaveBuffer* buffer) override;
    void Pause() override;
    void Restart() override;
    void Reset() override;
    uint64_t PlayedFrames() const override { return m_playedFrames.load(); }
    WaveFormat Format() const override { return m_format; }

protected:
    virtual bool BackendOpen(const WaveFormat& format) = 0;
    virtual void BackendClose() = 0;
    /// Takes up to `frames` frames; may block about one period. Returns the frames taken (0 when full).
    virtual size_t BackendPlay(const char* data, size_t frames) = 0;
    /// Frames played since the last BackendDrop (or open).
    virtual uint64_t BackendPlayedFrames() = 0;
    /// Forgets everything not yet played; the count starts again at 0.
    virtual void BackendDrop() = 0;
    /// Called when no more data is queued, so a backend can start a short sound that never filled a period.
    virtual void BackendIdle() {}
    virtual void BackendPause() {}
    virtual void BackendResume() {}
    /// Stops the thread; each backend's destructor calls it before its own members go.
    void Shutdown();

private:
    struct Pending {
        WaveBuffer* buffer;
        uint64_t endFrame;
    };
    void Run();

    WaveFormat m_format;
    BufferDoneCallback m_done;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_resetDone;
    std::deque<WaveBuffer*> m_queue;
    std::deque<Pending> m_pending; // handed to the backend, not yet played
    WaveBuffer* m_current = nullptr;
    size_t m_currentOffset = 0;
    uint64_t m_writtenFrames = 0;
    std::atomic<uint64_t> m_playedFrames{0};
    bool m_open = false;
    bool m_paused = false;
    bool m_quit = false;
    bool m_resetRequested = false;
};

/// A wave input whose thread fills queued buffers from a backend.
class ThreadedWaveIn : public WaveIn {
public:
    ~ThreadedWaveIn() override;

    bool Open(const WaveFormat& format, BufferDoneCallback done) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    bool AddBuffer(WaveBuffer* buffer) override;
    bool Start() override;
    void Stop() override;
    void Reset() override;
    WaveFormat Format() const override { return m_format; }
    /// Frames put into buffers since the device was opened, whether or not their buffer is back yet: lets a
    /// caller see that recording has begun without waiting for a whole buffer.
    uint64_t RecordedFrames() const { return m_recordedFrames.load(); }

protected:
    virtual bool BackendOpen(const WaveFormat& format) = 0;
    virtual void BackendClose() = 0;
    virtual void BackendStart() {}
    virtual void BackendStop() {}
    /// Reads up to `frames` frames into data; may block about one period. Returns the frames read, 0 when
    /// nothing is there yet, -1 when the source has ended for good.
    virtual long BackendRead(char* data, size_t frames) = 0;
    void Shutdown();

private:
    enum class Request { None, Stop, Reset };
    void Run();

    WaveFormat m_format;
    BufferDoneCallback m_done;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_requestDone;
    std::deque<WaveBuffer*> m_queue;
    WaveBuffer* m_current = nullptr;
    std::atomic<uint64_t> m_recordedFrames{0};
    bool m_open = false;
    bool m_started = false;
    bool m_ended = false;
    bool m_quit = false;
    Request m_request = Request::None;
};

} // namespace platform::audio
