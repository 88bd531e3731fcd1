// The device threads: buffers move from the queue to the backend and back to the caller through done-callbacks.
#include "platform/audio/threaded_device.h"

#include <algorithm>
#include <chrono>

namespace platform::audio {
namespace {

// Runs a thread for each open device, which moves the caller's buffers between a queue and a
// backend. The public methods change shared state under m_mutex and signal m_wake; Run sees the
// change on its next pass, calls the backend with the lock released and returns finished buffers
// through GiveBack. Reset, and Stop on an input, wait until that thread has carried them out.
// Close therefore resets first, then joins the thread and closes the backend last.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

// A backend is fed in slices of 20 ms, so a reset or a pause is seen within about one slice.
size_t SliceFrames(const WaveFormat& format) {
    return std::max<size_t>(1, format.samplesPerSecond / 50);
}

// Marks each buffer done and hands it back through the caller's callback, leaving the list empty.
void GiveBack(std::vector<WaveBuffer*>& buffers, const BufferDoneCallback& done) {
    for (WaveBuffer* buffer : buffers) {
        // The flags change before the callback, so it may queue the same buffer again at once. Run
        // calls this with the mutex released, which lets a callback call Write or AddBuffer; it
        // must not call Reset, Stop or Close, which would wait for the very thread it runs on.
        buffer->flags = (buffer->flags & ~kBufferInQueue) | kBufferDone;
        if (done) done(buffer);
    }
    buffers.clear();
}

// Asks a device thread to quit and waits for it to end.
void StopThread(std::mutex& mutex, bool& quit, std::condition_variable& wake, std::thread& thread) {
    {
        // Setting the flag under the mutex keeps it from falling between the thread's check of it
        // and its wait, where the wake-up would be lost.
        std::lock_guard lock(mutex);
        quit = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

} // namespace

// The thread must have ended through Shutdown by now: destroying a std::thread that is still
// joinable terminates the program.
ThreadedWaveOut::~ThreadedWaveOut() = default;

bool ThreadedWaveOut::Open(const WaveFormat& format, BufferDoneCallback done) {
    Close();
    // The backend opens before any state changes, so a failure leaves the device closed with no
    // thread started.
    if (!format.IsValid() || !BackendOpen(format)) return false;
    std::lock_guard lock(m_mutex);
    m_format = format;
    m_done = std::move(done);
    m_open = true;
    m_paused = false;
    m_quit = false;
    m_resetRequested = false;
    m_writtenFrames = 0;
    m_playedFrames = 0;
    // The thread starts last because Run reads m_format before it takes the lock.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void ThreadedWaveOut::Close() {
    if (!m_open) return;
    // The reset needs the thread alive to return the queued buffers, and the backend may be closed
    // only after the join, when Run can no longer call into it.
    Reset();
    StopThread(m_mutex, m_quit, m_wake, m_thread);
    BackendClose();
    m_open = false;
}

void ThreadedWaveOut::Shutdown() {
    Close();
}

// Queues the pointer, not the bytes: the device thread reads them later, so the buffer and its
// data must stay in place until the done-callback.
bool ThreadedWaveOut::Write(WaveBuffer* buffer) {
    if (!buffer) return false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_open) return false;
        buffer->flags = (buffer->flags & ~kBufferDone) | kBufferInQueue;
        m_queue.push_back(buffer);
    }
    m_wake.notify_all();
    return true;
}

void ThreadedWaveOut::Pause() {
    {
        std::lock_guard lock(m_mutex);
        m_paused = true;
    }
    m_wake.notify_all();
}

void ThreadedWaveOut::Restart() {
    {
        std::lock_guard lock(m_mutex);
        m_paused = false;
    }
    m_wake.notify_all();
}

// Blocks until the device thread has dropped the sound and run the callbacks of the returned
// buffers. On a closed device it returns at once, as no thread would answer.
void ThreadedWaveOut::Reset() {
    std::unique_lock lock(m_mutex);
    if (!m_open || !m_thread.joinable()) return;
    m_resetRequested = true;
    m_wake.notify_all();
    m_resetDone.wait(lock, [this] { return !m_resetRequested; });
}

// Each pass handles a reset first, then a change of pause, then feeds one slice and returns what
// has been played. After most unlocked calls it starts over, since the state may have changed
// meanwhile. A 400-frame buffer at 8000 Hz goes out as 160, 160 and 80 frames, if the backend
// takes each slice whole, and comes back once 400 frames are played.
void ThreadedWaveOut::Run() {
    const size_t align = m_format.BlockAlign();
    const size_t slice = SliceFrames(m_format);
    bool backendPaused = false;
    std::vector<WaveBuffer*> done;
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (m_resetRequested) {
            lock.unlock();
            BackendDrop();
            lock.lock();
            if (m_current) done.push_back(m_current);
            m_current = nullptr;
            for (const auto& pending : m_pending)
                done.push_back(pending.buffer);
            m_pending.clear();
            done.insert(done.end(), m_queue.begin(), m_queue.end());
            m_queue.clear();
            // Backend and thread must count from the same zero, or the endFrame of later buffers
            // would not match the played count.
            m_writtenFrames = 0;
            m_playedFrames = 0;
            lock.unlock();
            GiveBack(done, m_done);
            lock.lock();
            // Cleared only after the callbacks have run, so the caller of Reset finds its buffers
            // already returned.
            m_resetRequested = false;
            m_resetDone.notify_all();
            continue;
        }
        // backendPaused is what the backend was last told, so the hook runs once per change, and a
        // pause undone before this check causes no call.
        if (m_paused != backendPaused) {
            backendPaused = m_paused;
            lock.unlock();
            backendPaused ? BackendPause() : BackendResume();
            lock.lock();
            continue;
        }
        if (!m_paused && !m_current && !m_queue.empty()) {
            m_current = m_queue.front();
            m_queue.pop_front();
            m_currentOffset = 0;
        }
        // A pause hides the current buffer but keeps it and its offset, so Restart goes on in the
        // middle of it. Buffers already handed over can still complete.
        WaveBuffer* current = m_paused ? nullptr : m_current;
        if (!current && m_pending.empty()) {
            // Nothing to feed and nothing to wait for. The lock has been held since the checks
            // above, so a Write or Reset cannot slip in unnoticed before the wait.
            m_wake.wait(lock);
            continue;
        }
        size_t taken = 0;
        lock.unlock();
        if (current) {
            // Counts whole frames: with 4-byte frames a 10-byte buffer plays 2 and its last 2
            // bytes are left out. A buffer with no whole frame skips the backend and goes straight
            // to the pending list.
            const size_t framesLeft = (current->bufferLength - m_currentOffset) / align;
            if (framesLeft > 0) taken = BackendPlay(current->data + m_currentOffset, std::min(framesLeft, slice));
        } else {
            BackendIdle();
        }
        const uint64_t played = BackendPlayedFrames();
        lock.lock();
        // A reset arrived while the lock was free, so the frames just taken are not counted; the
        // reset branch drops them and returns this buffer.
        if (m_resetRequested) continue;
        if (current) {
            m_currentOffset += taken * align;
            m_writtenFrames += taken;
            if ((current->bufferLength - m_currentOffset) / align == 0) {
                // endFrame is the running total at the buffer's end: after 400-frame and 240-frame
                // buffers the entries are 400 and 640.
                m_pending.push_back({current, m_writtenFrames});
                m_current = nullptr;
            }
        }
        m_playedFrames = std::min(played, m_writtenFrames);
        // End frames do not decrease along the list, so the search can stop at the first
        // unfinished buffer.
        while (!m_pending.empty() && m_pending.front().endFrame <= m_playedFrames) {
            done.push_back(m_pending.front().buffer);
            m_pending.pop_front();
        }
        if (!done.empty()) {
            lock.unlock();
            GiveBack(done, m_done);
            lock.lock();
        } else if (!current || taken == 0) {
            // Waits only when the pass got nowhere; while the backend takes frames the next slice
            // follows directly.
            m_wake.wait_for(lock, kPollInterval);
        }
    }
}

ThreadedWaveIn::~ThreadedWaveIn() = default;

bool ThreadedWaveIn::Open(const WaveFormat& format, BufferDoneCallback done) {
    Close();
    if (!format.IsValid() || !BackendOpen(format)) return false;
    std::lock_guard lock(m_mutex);
    m_format = format;
    m_done = std::move(done);
    m_open = true;
    m_started = false;
    m_ended = false;
    m_quit = false;
    m_request = Request::None;
    m_recordedFrames = 0;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void ThreadedWaveIn::Close() {
    if (!m_open) return;
    // This must come before the quit flag, because Run leaves its loop on that flag without
    // returning any buffers.
    Reset();
    StopThread(m_mutex, m_quit, m_wake, m_thread);
    BackendClose();
    m_open = false;
}

void ThreadedWaveIn::Shutdown() {
    Close();
}

bool ThreadedWaveIn::AddBuffer(WaveBuffer* buffer) {
    if (!buffer) return false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_open) return false;
        // A buffer used before starts empty again, since Run appends at bytesRecorded.
        buffer->bytesRecorded = 0;
        buffer->flags = (buffer->flags & ~kBufferDone) | kBufferInQueue;
        m_queue.push_back(buffer);
    }
    m_wake.notify_all();
    return true;
}

bool ThreadedWaveIn::Start() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_open) return false;
        // Only sets the wish; the device thread calls BackendStart itself. Once the source has
        // ended this has no effect until the next Open, which clears m_ended.
        m_started = true;
    }
    m_wake.notify_all();
    return true;
}

void ThreadedWaveIn::Stop() {
    std::unique_lock lock(m_mutex);
    if (!m_open) return;
    // Returns the buffer being filled, even when part-full, and leaves the others queued for the
    // next Start; Reset returns those too.
    m_request = Request::Stop;
    m_wake.notify_all();
    m_requestDone.wait(lock, [this] { return m_request == Request::None; });
}

void ThreadedWaveIn::Reset() {
    std::unique_lock lock(m_mutex);
    if (!m_open) return;
    m_request = Request::Reset;
    m_wake.notify_all();
    m_requestDone.wait(lock, [this] { return m_request == Request::None; });
}

void ThreadedWaveIn::Run() {
    const size_t align = m_format.BlockAlign();
    const size_t slice = SliceFrames(m_format);
    bool backendStarted = false;
    std::vector<WaveBuffer*> done;
    const auto giveBack = [&](std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        GiveBack(done, m_done);
        lock.lock();
    };
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (m_request != Request::None) {
            const Request request = m_request;
            // BackendStop is called only to match a BackendStart, and clearing the flag makes the
            // next Start call BackendStart again.
            if (backendStarted) {
                lock.unlock();
                BackendStop();
                lock.lock();
                backendStarted = false;
            }
            m_started = false;
            // The buffer being filled goes first, so a reset returns buffers in the order they
            // were queued.
            if (m_current) done.push_back(m_current);
            m_current = nullptr;
            if (request == Request::Reset) {
                done.insert(done.end(), m_queue.begin(), m_queue.end());
                m_queue.clear();
            }
            giveBack(lock);
            m_request = Request::None;
            m_requestDone.notify_all();
            continue;
        }
        if (!m_started || m_ended) {
            m_wake.wait(lock);
            continue;
        }
        if (!backendStarted) {
            backendStarted = true;
            lock.unlock();
            BackendStart();
            lock.lock();
            continue;
        }
        if (!m_current && !m_queue.empty()) {
            m_current = m_queue.front();
            m_queue.pop_front();
            m_current->bytesRecorded = 0;
        }
        WaveBuffer* current = m_current;
        if (!current) {
            m_wake.wait_for(lock, kPollInterval);
            continue;
        }
        const size_t room = (current->bufferLength - current->bytesRecorded) / align;
        lock.unlock();
        const long got = room > 0 ? BackendRead(current->data + current->bytesRecorded, std::min(room, slice)) : 0;
        lock.lock();
        // A stop or reset came in during the read: the buffer goes back with the count it had
        // before.
        if (m_request != Request::None) continue;
        if (got < 0) {
            m_ended = true;
            // A part-full buffer is returned at the end of the source. An empty one stays with the
            // device until Stop or Reset.
            if (current->bytesRecorded > 0) {
                done.push_back(current);
                m_current = nullptr;
                giveBack(lock);
            }
            continue;
        }
        current->bytesRecorded += static_cast<uint32_t>(got) * align;
        m_recordedFrames += static_cast<uint64_t>(got);
        // Full means no room for another whole frame, so a buffer smaller than one frame comes
        // back empty instead of blocking the queue.
        if ((current->bufferLength - current->bytesRecorded) / align == 0) {
            done.push_back(current);
            m_current = nullptr;
            giveBack(lock);
        } else if (got == 0) {
            m_wake.wait_for(lock, kPollInterval);
        }
    }
}

} // namespace platform::audio
