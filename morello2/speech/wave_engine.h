// The wave engine under the sound recorder and the spoken notes: a ring of eight buffers of a tenth of a second
// streamed between a sample store and a wave device by two pump threads, as a player and as a recorder.
#pragma once

#include "morello2/speech/wave_files.h"
#include "platform/audio/wave_device.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Streams a store through a device. Buffers go from the free queue (the fill thread fills them) to the ready
// queue, to the device (the submit thread hands them over) and, once the device gives them back, to the free
// queue again. All public operations run on the caller's (main) thread.
class CWaveIOBase {
public:
    static constexpr int kBufferCount = 8;

    CWaveIOBase();
    virtual ~CWaveIOBase();
    CWaveIOBase(const CWaveIOBase&) = delete;
    CWaveIOBase& operator=(const CWaveIOBase&) = delete;

    // Attaches a store (closing the former one), makes the buffers for its format and opens the device. True
    // when the device opened, or when the store is null.
    bool Open(CWaveDataStore* store);
    // Starts (or goes on with) the stream; false without a store or without an open device.
    bool Start();
    bool Pause();
    // Empties the ring and moves the store to a byte offset of its data; Start goes on from there.
    bool Seek(int64_t offset);
    // Empties the ring (a recorder's last buffers reach its store), closes the device, forgets the store.
    bool Close();
    // Ends both pump threads for good (the destructors of the player and the recorder call it).
    void StopThreads();

    const platform::audio::WaveFormat& Format() const { return m_format; }
    uint32_t BufferSize() const { return m_bufferSize; }
    bool IsDeviceOpen() const { return m_deviceOpen; }

    // The buffer size for a format: a tenth of a second, rounded down to an even count.
    static uint32_t BufferSizeFor(const platform::audio::WaveFormat& format);

protected:
    virtual bool SubmitBuffer(platform::audio::WaveBuffer* buffer) = 0;
    virtual void FillBuffer(platform::audio::WaveBuffer* buffer) = 0;
    virtual void ReleaseBuffer(platform::audio::WaveBuffer* buffer) = 0;
    virtual bool OpenDevice() = 0;
    virtual bool CloseDevice() = 0;
    virtual bool StartDevice() = 0;
    virtual bool PauseDevice() = 0;
    virtual bool ResumeDevice() = 0;
    virtual bool ResetDevice() = 0;
    // Called by the device (on its own thread) each time it gives a buffer back.
    virtual void OnBufferDone();

    platform::audio::BufferDoneCallback DoneCallback();

    CWaveDataStore* m_store = nullptr;
    platform::audio::WaveFormat m_format;
    uint32_t m_bufferSize = 0;
    bool m_deviceOpen = false;

private:
    struct Buffer {
        platform::audio::WaveBuffer header;
        std::vector<char> data;
    };

    void SubmitThreadProc();
    void FillThreadProc();
    // Parks the calling pump thread while a suspend request holds; false when the thread must end.
    bool Park(bool& suspended);
    void Flush();
    void FreeBuffers();

    std::vector<std::unique_ptr<Buffer>> m_buffers;
    std::mutex m_freeLock, m_deviceLock, m_readyLock, m_doneLock;
    std::deque<platform::audio::WaveBuffer*> m_free, m_inDevice, m_ready;
    int m_doneCount = 0;
    std::condition_variable m_doneChanged;

    std::mutex m_control;
    std::condition_variable m_controlChanged;
    bool m_suspendRequest = true;
    bool m_submitSuspended = true;
    bool m_fillSuspended = true;
    bool m_exit = false;
    std::thread m_submitThread;
    std::thread m_fillThread;
};

// Plays a store on the wave output of the selected backend.
class CWavePlayer : public CWaveIOBase {
public:
    CWavePlayer();
    ~CWavePlayer() override;

protected:
    bool SubmitBuffer(platform::audio::WaveBuffer* buffer) override;
    void FillBuffer(platform::audio::WaveBuffer* buffer) override;
    void ReleaseBuffer(platform::audio::WaveBuffer* buffer) override;
    bool OpenDevice() override;
    bool CloseDevice() override;
    bool StartDevice() override;
    bool PauseDevice() override;
    bool ResumeDevice() override;
    bool ResetDevice() override;

private:
    std::unique_ptr<platform::audio::WaveOut> m_device;
};

// Records from the wave input of the selected backend into a store.
class CWaveRecorder : public CWaveIOBase {
public:
    CWaveRecorder();
    ~CWaveRecorder() override;

protected:
    bool SubmitBuffer(platform::audio::WaveBuffer* buffer) override;
    void FillBuffer(platform::audio::WaveBuffer* buffer) override;
    void ReleaseBuffer(platform::audio::WaveBuffer* buffer) override;
    bool OpenDevice() override;
    bool CloseDevice() override;
    bool StartDevice() override;
    bool PauseDevice() override;
    bool ResumeDevice() override;
    bool ResetDevice() override;

private:
    std::unique_ptr<platform::audio::WaveIn> m_device;
};
