// The wave engine: the buffer ring, its two pump threads and the flush, and the player and recorder on the
// wave devices of the audio layer.
#include "morello2/speech/wave_engine.h"

#include <chrono>

namespace {

using platform::audio::WaveBuffer;

// A pump thread passes on at most one buffer per round, so this pause must stay well below the
// tenth of a second a buffer lasts, or the device runs dry.
constexpr auto kPumpPause = std::chrono::milliseconds(20);
// The lead the fill thread gets over the submit thread in Start: at one buffer per 20 ms round,
// about five are ready before the first is handed over.
constexpr auto kFirstFill = std::chrono::milliseconds(100);
// A device gives every buffer back when reset; a broken one may not, and a flush must still end.
constexpr auto kResetBound = std::chrono::seconds(3);

// Clears a header except its data pointer.
void ClearHeader(WaveBuffer* buffer) {
    // The data pointer is set once, in Open; losing it here would leave the header without its
    // memory.
    char* data = buffer->data;
    *buffer = WaveBuffer{};
    buffer->data = data;
}

} // namespace

uint32_t CWaveIOBase::BufferSizeFor(const platform::audio::WaveFormat& format) {
    // For 44,100 Hz, 16 bits, stereo: 176,400 bytes a second / 20 = 8,820, times 2 = 17,640.
    // Dividing first makes the result even: 11,025 bytes a second gives 551 * 2 = 1,102.
    return format.AverageBytesPerSecond() / 20 * 2;
}

// The threads start before the derived class is built. That works because the suspend request is
// set from the outset: both park at once and reach no virtual method until Start.
CWaveIOBase::CWaveIOBase() {
    m_submitThread = std::thread([this] { SubmitThreadProc(); });
    m_fillThread = std::thread([this] { FillThreadProc(); });
}

CWaveIOBase::~CWaveIOBase() {
    // Does nothing if the derived destructor has already stopped the threads, as it must: stopping
    // goes through Close, which calls the derived class's device methods.
    StopThreads();
    FreeBuffers();
}

platform::audio::BufferDoneCallback CWaveIOBase::DoneCallback() {
    // The callback holds a plain pointer to this object, so the device must be closed before the
    // object goes. Which buffer came back is ignored; the returns are merely counted.
    return [this](WaveBuffer*) { OnBufferDone(); };
}

void CWaveIOBase::OnBufferDone() {
    {
        std::lock_guard lock(m_doneLock);
        // The device's thread does no more than count. Releasing the buffer and moving it between
        // queues is left to the fill thread or to Flush.
        ++m_doneCount;
    }
    m_doneChanged.notify_all();
}

// Each pump thread passes its own flag. Setting it tells Flush that the thread has stopped
// touching the queues; the thread then sleeps until Start or StopThreads clears it.
bool CWaveIOBase::Park(bool& suspended) {
    std::unique_lock lock(m_control);
    if (m_suspendRequest && !m_exit) {
        suspended = true;
        m_controlChanged.notify_all();
        // Waits on the thread's own flag, not on the suspend request, so that Start can wake the
        // fill thread first and the submit thread later.
        m_controlChanged.wait(lock, [&] { return m_exit || !suspended; });
    }
    return !m_exit;
}

void CWaveIOBase::SubmitThreadProc() {
    while (Park(m_submitSuspended)) {
        {
            std::lock_guard ready(m_readyLock);
            if (!m_ready.empty()) {
                WaveBuffer* buffer = m_ready.front();
                m_ready.pop_front();
                // A refused buffer returns to the front of the queue, which keeps the sound in
                // order.
                if (SubmitBuffer(buffer)) {
                    std::lock_guard device(m_deviceLock);
                    m_inDevice.push_back(buffer);
                } else {
                    m_ready.push_front(buffer); // tried again at the next round
                }
            }
        }
        std::this_thread::sleep_for(kPumpPause);
    }
}

void CWaveIOBase::FillThreadProc() {
    while (Park(m_fillSuspended)) {
        {
            std::lock_guard free(m_freeLock);
            if (!m_free.empty()) {
                WaveBuffer* buffer = m_free.front();
                // Filled while still at the head of the free queue, and taken off only if it got
                // something. A recorder's buffers are given their full size here, so they pass on
                // at once.
                FillBuffer(buffer);
                // A buffer that got nothing (the store is exhausted) stays first and is filled again later.
                if (buffer->bufferLength > 0) {
                    m_free.pop_front();
                    std::lock_guard ready(m_readyLock);
                    m_ready.push_back(buffer);
                }
            }
        }
        bool given = false;
        {
            std::lock_guard done(m_doneLock);
            given = m_doneCount > 0;
        }
        if (given) {
            std::lock_guard device(m_deviceLock);
            // The device may give a buffer back before the submit thread has noted it as handed over.
            if (!m_inDevice.empty()) {
                // The oldest buffer handed over is taken as the one given back, so the device must
                // return buffers in the order it received them. If none is noted yet, the count
                // stays for the next round.
                WaveBuffer* buffer = m_inDevice.front();
                m_inDevice.pop_front();
                {
                    std::lock_guard done(m_doneLock);
                    --m_doneCount;
                }
                // For a recorder this writes the sound to the store, on the fill thread.
                ReleaseBuffer(buffer);
                std::lock_guard free(m_freeLock);
                m_free.push_back(buffer);
            }
        }
        std::this_thread::sleep_for(kPumpPause);
    }
}

bool CWaveIOBase::Open(CWaveDataStore* store) {
    // Closing first sends the last buffers to the former store and parks the pump threads, so the
    // queues can be rebuilt below.
    if (m_store) Close();
    m_store = store;
    if (!store) return true;
    uint32_t rate = 0;
    uint16_t bits = 0, channels = 0;
    store->GetFormat(&rate, &bits, &channels);
    m_format.samplesPerSecond = rate;
    m_format.bitsPerSample = bits;
    m_format.channels = channels;
    m_bufferSize = BufferSizeFor(m_format);
    FreeBuffers();
    for (int i = 0; i < kBufferCount; ++i) {
        // Each buffer has its own allocation, so the header pointers in the queues stay valid
        // while m_buffers grows.
        auto buffer = std::make_unique<Buffer>();
        buffer->data.assign(m_bufferSize, 0);
        buffer->header.data = buffer->data.data();
        m_free.push_back(&buffer->header);
        m_buffers.push_back(std::move(buffer));
    }
    // A store whose format no device plays (the readers refuse them) must not reach one.
    m_deviceOpen = m_format.IsValid() && m_bufferSize > 0 && OpenDevice();
    // If the device did not open, the store stays attached but Start refuses to run.
    return m_deviceOpen;
}

bool CWaveIOBase::Start() {
    if (!m_store || !m_deviceOpen) return false;
    {
        std::lock_guard lock(m_control);
        // No suspend request means the stream is already running.
        if (!m_suspendRequest) return true;
        m_suspendRequest = false;
        m_fillSuspended = false;
    }
    m_controlChanged.notify_all();
    std::this_thread::sleep_for(kFirstFill);
    {
        std::lock_guard lock(m_control);
        m_submitSuspended = false;
    }
    m_controlChanged.notify_all();
    StartDevice();
    return true;
}

bool CWaveIOBase::Pause() {
    return m_deviceOpen && PauseDevice();
}

bool CWaveIOBase::Seek(int64_t offset) {
    if (!m_store) return false;
    // The store may be moved only once the fill thread is parked. For a player this also drops
    // sound read from the old place. The stream then stays parked until Start.
    Flush();
    return m_store->Seek(offset, true);
}

void CWaveIOBase::Flush() {
    {
        std::unique_lock lock(m_control);
        m_suspendRequest = true;
        // A thread parks at the top of its loop, so this waits for the current round to end; if
        // both are parked already it goes straight on.
        m_controlChanged.wait(lock, [this] { return m_exit || (m_fillSuspended && m_submitSuspended); });
    }
    // From here the pump threads are parked: the queues are this thread's alone.
    if (m_deviceOpen) ResetDevice();
    {
        std::scoped_lock lock(m_freeLock, m_readyLock);
        // These buffers never reached the device: a player's unplayed sound is dropped, a
        // recorder's are still empty.
        m_free.insert(m_free.end(), m_ready.begin(), m_ready.end());
        m_ready.clear();
    }
    std::scoped_lock lock(m_deviceLock);
    {
        std::unique_lock done(m_doneLock);
        const size_t held = m_inDevice.size();
        // The reset gives back what the device still holds. With six buffers noted and two returns
        // already counted, four more end the wait.
        m_doneChanged.wait_for(done, kResetBound, [&] { return static_cast<size_t>(m_doneCount) >= held; });
        m_doneCount = 0;
    }
    // Goes from the oldest to the newest, so that a recorder's last pieces reach the store in
    // order.
    for (WaveBuffer* buffer : m_inDevice) {
        ReleaseBuffer(buffer);
        std::lock_guard free(m_freeLock);
        m_free.push_back(buffer);
    }
    m_inDevice.clear();
}

bool CWaveIOBase::Close() {
    // Must come first: the flush still needs the open device and the store. The buffers are freed
    // last, after the device that may point into them is closed.
    Flush();
    if (m_deviceOpen) CloseDevice();
    m_deviceOpen = false;
    m_store = nullptr;
    FreeBuffers();
    return true;
}

void CWaveIOBase::FreeBuffers() {
    // Takes the three locks together, because the queues hold plain pointers into m_buffers and
    // must be emptied with it.
    std::scoped_lock lock(m_freeLock, m_readyLock, m_deviceLock);
    m_free.clear();
    m_ready.clear();
    m_inDevice.clear();
    m_buffers.clear();
}

void CWaveIOBase::StopThreads() {
    {
        std::lock_guard lock(m_control);
        if (m_exit) return;
    }
    // Done while the threads still run, since the flush in Close waits for them to park.
    Close();
    {
        std::lock_guard lock(m_control);
        m_exit = true;
        m_suspendRequest = false;
        // Clearing both flags along with setting m_exit wakes the parked threads; Park then
        // returns false and their loops end.
        m_fillSuspended = false;
        m_submitSuspended = false;
    }
    m_controlChanged.notify_all();
    if (m_submitThread.joinable()) m_submitThread.join();
    if (m_fillThread.joinable()) m_fillThread.join();
    m_store = nullptr;
}

// ---- the player ----

CWavePlayer::CWavePlayer() = default;

CWavePlayer::~CWavePlayer() {
    StopThreads();
}

bool CWavePlayer::SubmitBuffer(WaveBuffer* buffer) {
    return m_device && m_device->Write(buffer);
}

void CWavePlayer::FillBuffer(WaveBuffer* buffer) {
    ClearHeader(buffer);
    // Goes in as the room available and comes back as the bytes delivered. With 5,000 bytes left
    // in the store, a 17,640-byte buffer plays 5,000; the next fill gives 0 and the buffer stays
    // in the free queue.
    buffer->bufferLength = m_bufferSize;
    if (m_store)
        m_store->Read(buffer->data, &buffer->bufferLength);
    else
        buffer->bufferLength = 0;
}

void CWavePlayer::ReleaseBuffer(WaveBuffer*) {}

bool CWavePlayer::OpenDevice() {
    m_device = platform::audio::CreateWaveOut();
    if (!m_device || !m_device->Open(m_format, DoneCallback())) {
        // A device that failed to open is dropped, so a non-null m_device means an open one.
        m_device.reset();
        return false;
    }
    return true;
}

bool CWavePlayer::CloseDevice() {
    if (m_device) m_device->Close();
    m_device.reset();
    return true;
}

bool CWavePlayer::StartDevice() {
    return true; // playing starts with the first buffer written
}

bool CWavePlayer::PauseDevice() {
    if (m_device) m_device->Pause();
    return m_device != nullptr;
}

bool CWavePlayer::ResumeDevice() {
    if (m_device) m_device->Restart();
    return m_device != nullptr;
}

bool CWavePlayer::ResetDevice() {
    if (m_device) m_device->Reset();
    return m_device != nullptr;
}

// ---- the recorder ----

CWaveRecorder::CWaveRecorder() = default;

CWaveRecorder::~CWaveRecorder() {
    StopThreads();
}

bool CWaveRecorder::SubmitBuffer(WaveBuffer* buffer) {
    return m_device && m_device->AddBuffer(buffer);
}

void CWaveRecorder::FillBuffer(WaveBuffer* buffer) {
    ClearHeader(buffer);
    // Nothing is read from the store; the length tells the device how much room it has.
    buffer->bufferLength = m_bufferSize;
}

void CWaveRecorder::ReleaseBuffer(WaveBuffer* buffer) {
    // A reset can give back buffers that received no sound; they are skipped. A partly filled one
    // writes just the bytes recorded.
    if (!m_store || buffer->bytesRecorded == 0) return;
    uint32_t bytes = buffer->bytesRecorded;
    m_store->Write(buffer->data, &bytes);
}

bool CWaveRecorder::OpenDevice() {
    m_device = platform::audio::CreateWaveIn();
    if (!m_device || !m_device->Open(m_format, DoneCallback())) {
        m_device.reset();
        return false;
    }
    return true;
}

bool CWaveRecorder::CloseDevice() {
    if (m_device) m_device->Close();
    m_device.reset();
    return true;
}

bool CWaveRecorder::StartDevice() {
    return m_device && m_device->Start();
}

bool CWaveRecorder::PauseDevice() {
    if (m_device) m_device->Stop();
    return m_device != nullptr;
}

bool CWaveRecorder::ResumeDevice() {
    return m_device && m_device->Start();
}

bool CWaveRecorder::ResetDevice() {
    // Flush relies on this to get back the buffers it then waits for, so the end of a recording
    // reaches the store.
    if (m_device) m_device->Reset();
    return m_device != nullptr;
}
