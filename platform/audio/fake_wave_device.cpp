// Fake wave devices for tests.
#include "platform/audio/fake_wave_device.h"

#include <algorithm>

namespace platform::audio {
namespace {

// Imitates wave output and input without hardware: calls are logged by name, buffers wait in a
// queue, and the test decides when they are played or filled. A buffer is marked as queued on
// entry and as done on leaving, and the done callback then runs inside the call that finished it,
// on the caller's thread. The queues hold plain pointers, so a buffer must stay alive until it is
// given back.
void MarkDone(WaveBuffer* buffer) {
    buffer->flags = (buffer->flags & ~kBufferInQueue) | kBufferDone;
}

} // namespace

// The call is logged even when it fails, and a failure leaves the earlier format, callback and
// open state alone.
bool FakeWaveOut::Open(const WaveFormat& format, BufferDoneCallback done) {
    m_calls.push_back("Open");
    if (m_failOpen || !format.IsValid()) return false;
    m_format = format;
    m_done = std::move(done);
    m_open = true;
    m_playedFrames = 0;
    return true;
}

void FakeWaveOut::Close() {
    if (!m_open) return;
    // Resetting first hands back the waiting buffers while the device is still open, so the log
    // shows Reset before Close. Closing a closed device logs nothing.
    Reset();
    m_calls.push_back("Close");
    m_open = false;
}

bool FakeWaveOut::Write(WaveBuffer* buffer) {
    m_calls.push_back("Write");
    if (!m_open || !buffer) return false;
    buffer->flags = (buffer->flags & ~kBufferDone) | kBufferInQueue;
    m_queue.push_back(buffer);
    if (m_autoPlay) PlayBuffers();
    return true;
}

// Pausing is only logged; PlayBuffers still plays afterwards.
void FakeWaveOut::Pause() {
    m_calls.push_back("Pause");
}

void FakeWaveOut::Restart() {
    m_calls.push_back("Restart");
}

void FakeWaveOut::Reset() {
    m_calls.push_back("Reset");
    while (!m_queue.empty()) {
        WaveBuffer* buffer = m_queue.front();
        // The buffer leaves the queue before the callback runs, so the callback may queue it
        // again.
        m_queue.pop_front();
        MarkDone(buffer);
        if (m_done) m_done(buffer);
    }
    m_playedFrames = 0;
}

uint64_t FakeWaveOut::PlayedFrames() const {
    return m_playedFrames;
}

// Plays up to count buffers, oldest first, and returns how many it played. Their bytes are
// appended to m_played for inspection.
size_t FakeWaveOut::PlayBuffers(size_t count) {
    size_t n = 0;
    while (n < count && !m_queue.empty()) {
        WaveBuffer* buffer = m_queue.front();
        m_queue.pop_front();
        m_played.insert(m_played.end(), buffer->data, buffer->data + buffer->bufferLength);
        // 1000 bytes at 4 bytes per frame add 250 frames; the max prevents a division by zero.
        m_playedFrames += buffer->bufferLength / std::max<uint16_t>(1, m_format.BlockAlign());
        MarkDone(buffer);
        if (m_done) m_done(buffer);
        ++n;
    }
    return n;
}

bool FakeWaveIn::Open(const WaveFormat& format, BufferDoneCallback done) {
    m_calls.push_back("Open");
    if (m_failOpen || !format.IsValid()) return false;
    m_format = format;
    m_done = std::move(done);
    m_open = true;
    m_started = false;
    return true;
}

void FakeWaveIn::Close() {
    if (!m_open) return;
    Reset();
    m_calls.push_back("Close");
    m_open = false;
}

bool FakeWaveIn::AddBuffer(WaveBuffer* buffer) {
    m_calls.push_back("AddBuffer");
    if (!m_open || !buffer) return false;
    // Clearing the count lets a reused buffer fill from its start again.
    buffer->bytesRecorded = 0;
    buffer->flags = (buffer->flags & ~kBufferDone) | kBufferInQueue;
    m_queue.push_back(buffer);
    return true;
}

bool FakeWaveIn::Start() {
    m_calls.push_back("Start");
    if (!m_open) return false;
    m_started = true;
    return true;
}

void FakeWaveIn::GiveBack(WaveBuffer* buffer) {
    MarkDone(buffer);
    if (m_done) m_done(buffer);
}

void FakeWaveIn::Stop() {
    m_calls.push_back("Stop");
    m_started = false;
    // Only a partly filled front buffer is given back; empty ones stay queued for the next Start.
    // Reset returns them all.
    if (!m_queue.empty() && m_queue.front()->bytesRecorded > 0) {
        WaveBuffer* buffer = m_queue.front();
        m_queue.pop_front();
        GiveBack(buffer);
    }
}

void FakeWaveIn::Reset() {
    m_calls.push_back("Reset");
    m_started = false;
    while (!m_queue.empty()) {
        WaveBuffer* buffer = m_queue.front();
        m_queue.pop_front();
        GiveBack(buffer);
    }
}

// Spreads the data over the queued buffers and gives each back when full. With two 100-byte
// buffers, 150 bytes return the first and leave 50 in the second, which Stop then hands over. Data
// that finds no buffer is not kept, as the returned count shows.
size_t FakeWaveIn::InjectRecorded(const char* data, size_t bytes) {
    if (!m_started) return 0;
    size_t taken = 0;
    while (taken < bytes && !m_queue.empty()) {
        WaveBuffer* buffer = m_queue.front();
        const size_t room = buffer->bufferLength - buffer->bytesRecorded;
        const size_t n = std::min(room, bytes - taken);
        std::copy(data + taken, data + taken + n, buffer->data + buffer->bytesRecorded);
        buffer->bytesRecorded += static_cast<uint32_t>(n);
        taken += n;
        if (buffer->bytesRecorded == buffer->bufferLength) {
            m_queue.pop_front();
            GiveBack(buffer);
        }
    }
    return taken;
}

} // namespace platform::audio
