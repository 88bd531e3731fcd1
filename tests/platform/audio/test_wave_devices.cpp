// Wave devices: buffer queues and done-callbacks, a round trip through the WAV file devices, the null device's
// pacing, reset, stop and pause, the fakes and the choice of backend.
#include "platform/audio/fake_wave_device.h"
#include "platform/audio/threaded_device.h"
#include "platform/audio/wav_file.h"
#include "platform/audio/wave_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <thread>
#include <unistd.h>

using namespace platform::audio;
using namespace std::chrono_literals;

namespace {

// Buffers given back by a device, in order, from whatever thread it calls on.
class DoneLog {
public:
    // The callback holds a pointer to this log, so the log must live as long as a device may still
    // call. The byte count is copied at the moment of the call, because the test or the device may
    // change the header later.
    BufferDoneCallback Callback() {
        return [this](WaveBuffer* buffer) {
            std::lock_guard lock(m_mutex);
            m_done.push_back(buffer);
            m_bytes.push_back(buffer->bytesRecorded);
            m_signal.notify_all();
        };
    }
    // Waits for at least count buffers in all, not for count new ones; buffers already logged are
    // counted, so a callback that came before the wait is not missed. False means the time ran
    // out.
    bool WaitFor(size_t count, std::chrono::milliseconds bound = 5s) {
        std::unique_lock lock(m_mutex);
        return m_signal.wait_for(lock, bound, [&] { return m_done.size() >= count; });
    }
    // Returns a copy made under the lock, so the test can walk through it while a device thread
    // still adds entries.
    std::vector<WaveBuffer*> Done() {
        std::lock_guard lock(m_mutex);
        return m_done;
    }
    // Byte counts in the order of the callbacks: entry i belongs to entry i of Done().
    std::vector<uint32_t> Recorded() {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }

private:
    // Guards both vectors, which are always extended together.
    std::mutex m_mutex;
    std::condition_variable m_signal;
    std::vector<WaveBuffer*> m_done;
    std::vector<uint32_t> m_bytes;
};

// Owns sample memory and the headers that point into it. The headers hold raw pointers, so the
// object must outlive the device's use of them, and a copy would have headers that still point
// into the original's storage.
struct Buffers {
    Buffers(size_t count, size_t bytes) : storage(count, std::vector<char>(bytes)), headers(count) {
        for (size_t i = 0; i < count; ++i) {
            headers[i].data = storage[i].data();
            headers[i].bufferLength = static_cast<uint32_t>(bytes);
        }
    }
    std::vector<std::vector<char>> storage;
    std::vector<WaveBuffer> headers;
};

// The process id in the name keeps test programs running side by side from sharing a file.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / ("tellaro-audio-" + std::to_string(getpid()) + "-" + name);
}

std::vector<char> Ramp(size_t bytes) {
    std::vector<char> data(bytes);
    // The step of 7 runs through all 256 values in each block of 256 bytes, and i / 256 shifts
    // every block by one. Byte 0 is 0, byte 1 is 7 and byte 256 is 1, so a lost or swapped block
    // changes the data.
    for (size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return data;
}

} // namespace

TEST(WaveDevices, AudioRoundTripsThroughTheFileDevices) {
    const WaveFormat format{22050, 16, 2};
    const auto path = TempFile("roundtrip.wav");
    // 14224 bytes in all, which is 3556 frames of four bytes.
    const std::vector<char> sound = Ramp(3 * 4408 + 1000); // three tenths of a second and a short tail

    // Play: four buffers, the last one short; each comes back once, in order.
    auto out = CreateFileWaveOut(path);
    DoneLog played;
    ASSERT_TRUE(out->Open(format, played.Callback()));
    std::vector<WaveBuffer> headers(4);
    for (size_t i = 0; i < 4; ++i) {
        // The headers point straight into the sound, which must therefore stay in place until the
        // buffers are back. The cast is needed because a buffer's data pointer is not const;
        // playing only reads it.
        headers[i].data = const_cast<char*>(sound.data()) + i * 4408;
        // 4408 bytes are 1102 whole frames, so no frame is split between two buffers.
        headers[i].bufferLength = i < 3 ? 4408 : 1000;
        ASSERT_TRUE(out->Write(&headers[i]));
    }
    ASSERT_TRUE(played.WaitFor(4));
    const auto done = played.Done();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(done[i], &headers[i]);
        // A returned buffer is marked done and no longer queued; both flags have to change.
        EXPECT_TRUE(headers[i].flags & kBufferDone);
        EXPECT_FALSE(headers[i].flags & kBufferInQueue);
    }
    EXPECT_EQ(out->PlayedFrames(), sound.size() / 4);
    // Closed before the file is read back, so that the comparison sees the finished recording.
    out->Close();

    const auto wav = ReadWavFile(path);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->format, format);
    EXPECT_EQ(wav->data, sound);

    // Record it back with buffers of another size: the bytes come back whole, the last buffer partly filled.
    auto in = CreateFileWaveIn(path);
    DoneLog recorded;
    ASSERT_TRUE(in->Open(format, recorded.Callback()));
    // Six buffers hold 24000 bytes, more than the 14224 in the file. Three are filled, the fourth
    // gets the rest and two stay in the queue for the Reset below.
    Buffers buffers(6, 4000);
    for (auto& header : buffers.headers)
        ASSERT_TRUE(in->AddBuffer(&header));
    ASSERT_TRUE(in->Start());
    ASSERT_TRUE(recorded.WaitFor(4));
    std::this_thread::sleep_for(50ms); // nothing more comes once the file is at its end
    const auto sizes = recorded.Recorded();
    ASSERT_EQ(sizes.size(), 4u);
    // The short buffer holds 14224 - 12000 = 2224 bytes.
    EXPECT_EQ(sizes, (std::vector<uint32_t>{4000, 4000, 4000, static_cast<uint32_t>(sound.size() - 12000)}));
    std::vector<char> back;
    // Only the recorded part of each buffer is taken; the rest of the last one is not sound.
    for (size_t i = 0; i < 4; ++i)
        back.insert(back.end(), buffers.storage[i].begin(), buffers.storage[i].begin() + sizes[i]);
    EXPECT_EQ(back, sound);
    // Reset gives back the buffers still waiting, empty.
    in->Reset();
    ASSERT_TRUE(recorded.WaitFor(6));
    EXPECT_EQ(recorded.Recorded()[4], 0u);
    in->Close();
    std::filesystem::remove(path);
}

TEST(WaveDevices, FileInputRefusesAnotherFormatOrAFileThatIsNoWav) {
    const auto path = TempFile("format.wav");
    const std::vector<char> sound(400, 0);
    ASSERT_TRUE(WriteWavFile(path, {16000, 16, 1}, sound.data(), sound.size()));
    // The file is 16000 Hz mono and is not converted to the format asked for: Open fails. The
    // empty callback is enough here, as no buffer is ever queued.
    EXPECT_FALSE(CreateFileWaveIn(path)->Open({44100, 16, 2}, {}));
    EXPECT_TRUE(CreateFileWaveIn(path)->Open({16000, 16, 1}, {}));
    EXPECT_FALSE(CreateFileWaveIn(TempFile("missing.wav"))->Open({16000, 16, 1}, {}));
    // The folder does not exist, and the device does not create it.
    EXPECT_FALSE(CreateFileWaveOut(TempFile("no/such/folder.wav"))->Open({16000, 16, 1}, {}));
    std::filesystem::remove(path);
}

TEST(WaveDevices, TheNullDevicePlaysInRealTimeAndResetGivesEverythingBack) {
    const WaveFormat format{8000, 16, 1}; // 16000 bytes a second
    auto out = CreateNullWaveOut(1.0);
    DoneLog done;
    ASSERT_TRUE(out->Open(format, done.Callback()));
    // Each buffer is 1600 / 16000 = 0.1 second long.
    Buffers buffers(3, 1600); // three tenths of a second
    // Taken before the first Write, since playing may begin with it.
    const auto start = std::chrono::steady_clock::now();
    for (auto& header : buffers.headers)
        out->Write(&header);
    ASSERT_TRUE(done.WaitFor(3));
    // The lower bound is a little under the 300 ms of sound. There is no tight upper bound,
    // because a busy machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    // 4800 bytes at two bytes a frame.
    EXPECT_EQ(out->PlayedFrames(), 2400u);

    // Ten seconds queued, then a reset: every buffer is back before Reset returns.
    Buffers many(10, 16000);
    DoneLog second;
    // The device is opened again without a Close, and the new callback takes the place of the
    // former one.
    ASSERT_TRUE(out->Open(format, second.Callback()));
    for (auto& header : many.headers)
        out->Write(&header);
    // Long enough for playing to begin, far too short for a buffer of one second to end: Reset
    // then has to give back the one in play as well as those waiting.
    std::this_thread::sleep_for(50ms);
    out->Reset();
    // Read without waiting, on purpose: a buffer given back after Reset returned would make the
    // count too small.
    EXPECT_EQ(second.Done().size(), 10u);
    EXPECT_EQ(out->PlayedFrames(), 0u);
    for (const auto& header : many.headers)
        EXPECT_TRUE(header.flags & kBufferDone);
    out->Close();
}

TEST(WaveDevices, PauseHoldsThePlayingUntilRestart) {
    auto out = CreateNullWaveOut(1.0);
    DoneLog done;
    ASSERT_TRUE(out->Open({8000, 8, 1}, done.Callback()));
    Buffers buffers(1, 400); // 50 ms
    // Paused before the Write, so that no part of the buffer is played early.
    out->Pause();
    out->Write(&buffers.headers[0]);
    // 200 ms is four times the buffer's length; a device that ignored the pause would have
    // finished by then.
    EXPECT_FALSE(done.WaitFor(1, 200ms));
    out->Restart();
    EXPECT_TRUE(done.WaitFor(1));
    out->Close();
}

TEST(WaveDevices, StopHandsBackThePartlyRecordedBufferAndKeepsTheEmptyOnes) {
    auto in = CreateNullWaveIn(1.0);
    // The frame counter is reached through the threaded class, so the test needs the concrete type
    // behind the interface.
    auto* threaded = dynamic_cast<ThreadedWaveIn*>(in.get());
    ASSERT_NE(threaded, nullptr);
    DoneLog done;
    ASSERT_TRUE(in->Open({8000, 16, 1}, done.Callback()));
    Buffers buffers(2, 160000); // ten seconds each: a busy machine stops well before the first is full
    for (auto& header : buffers.headers)
        in->AddBuffer(&header);
    in->Start();
    // Stop once the first buffer holds something, however long the device thread takes to get going.
    const auto bound = std::chrono::steady_clock::now() + 5s;
    // The wait ends after five seconds at most, half of what the first buffer can hold at real
    // speed.
    while (threaded->RecordedFrames() == 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(1ms);
    ASSERT_GT(threaded->RecordedFrames(), 0u);
    in->Stop();
    // No wait here either: the callback must have run by the time Stop returns. The second buffer
    // is untouched and stays queued.
    ASSERT_EQ(done.Done().size(), 1u);
    EXPECT_GT(done.Recorded()[0], 0u);
    EXPECT_LT(done.Recorded()[0], 160000u);
    // Reset, unlike Stop, also gives back the empty buffer, with a count of 0.
    in->Reset();
    ASSERT_EQ(done.Done().size(), 2u);
    EXPECT_EQ(done.Recorded()[1], 0u);
    in->Close();
}

TEST(WaveDevices, FakesRecordCallsAndPlayWhenTold) {
    FakeWaveOut out;
    DoneLog done;
    ASSERT_TRUE(out.Open({44100, 16, 2}, done.Callback()));
    Buffers buffers(2, 8);
    buffers.storage[0] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The pointer is set again after the assignment, so the header does not depend on the vector
    // keeping its memory.
    buffers.headers[0].data = buffers.storage[0].data();
    out.Write(&buffers.headers[0]);
    out.Write(&buffers.headers[1]);
    // The fake plays nothing by itself; buffers move only when the test calls PlayBuffers.
    EXPECT_TRUE(done.Done().empty());
    EXPECT_EQ(out.PlayBuffers(1), 1u);
    EXPECT_EQ(out.Played(), buffers.storage[0]);
    // Eight bytes of 16-bit stereo are two frames.
    EXPECT_EQ(out.PlayedFrames(), 2u);
    out.Close();
    // Close gives back the buffer that was never played. It goes through Reset, which is why the
    // list of calls below has a Reset the test did not make.
    EXPECT_EQ(done.Done().size(), 2u);
    EXPECT_EQ(out.Calls(), (std::vector<std::string>{"Open", "Write", "Write", "Reset", "Close"}));
    out.FailOpen(true);
    EXPECT_FALSE(out.Open({44100, 16, 2}, {}));

    FakeWaveIn in;
    DoneLog recorded;
    ASSERT_TRUE(in.Open({8000, 8, 1}, recorded.Callback()));
    Buffers room(2, 4);
    in.AddBuffer(&room.headers[0]);
    in.AddBuffer(&room.headers[1]);
    EXPECT_EQ(in.InjectRecorded("abcdef", 6), 0u); // not started
    in.Start();
    // Two buffers of four bytes take eight of the ten bytes. The return value is what was taken,
    // and "ij" is left out.
    EXPECT_EQ(in.InjectRecorded("abcdefghij", 10), 8u);
    EXPECT_EQ(recorded.Recorded(), (std::vector<uint32_t>{4, 4}));
    EXPECT_EQ(std::string(room.storage[1].begin(), room.storage[1].end()), "efgh");
}

TEST(WaveDevices, TheBackendIsChosenInOnePlaceAndTestsInstallFakes) {
    // The backend and the factories are shared by the whole program, so this test has to leave
    // them in a usable state.
    SelectAudioBackend(AudioBackend::Null);
    EXPECT_EQ(SelectedAudioBackend(), AudioBackend::Null);
    EXPECT_NE(CreateWaveOut(), nullptr);
    EXPECT_NE(CreateWaveIn(), nullptr);
    FakeWaveOut* made = nullptr;
    InstallWaveFactories(
        [&] {
            auto fake = std::make_unique<FakeWaveOut>();
            // The test keeps a plain pointer for the comparison only; the caller of CreateWaveOut
            // owns the fake.
            made = fake.get();
            return fake;
        },
        nullptr);
    auto out = CreateWaveOut();
    EXPECT_EQ(out.get(), made);
    // The factory refers to a local variable of this test and must be gone before the test ends.
    InstallWaveFactories(nullptr, nullptr);
    // Without a sound card the choice falls back to the null device; with one, ALSA. Either way devices come.
    SelectDefaultAudioBackend();
    EXPECT_NE(CreateWaveOut(), nullptr);
}

TEST(WaveDevices, AlsaWithoutASoundCardFailsToOpenWithoutHarm) {
    auto out = CreateAlsaWaveOut("tellaro-no-such-device");
    EXPECT_FALSE(out->Open({44100, 16, 2}, {}));
    EXPECT_FALSE(out->IsOpen());
    WaveBuffer buffer;
    // A device that failed to open refuses buffers instead of queueing them, where they would
    // never come back.
    EXPECT_FALSE(out->Write(&buffer));
    auto in = CreateAlsaWaveIn("tellaro-no-such-device");
    EXPECT_FALSE(in->Open({44100, 16, 2}, {}));
}

TEST(WaveDevices, AlsaPlaysAndRecordsThroughItsNullPlugin) {
    auto out = CreateAlsaWaveOut("null");
    DoneLog done;
    // The plugin depends on the machine's ALSA setup, so its absence skips the test rather than
    // failing it.
    if (!out->Open({22050, 16, 1}, done.Callback())) GTEST_SKIP() << "this ALSA has no null plugin";
    Buffers buffers(3, 2204);
    for (auto& header : buffers.headers)
        out->Write(&header);
    ASSERT_TRUE(done.WaitFor(3));
    // 2204 bytes are 1102 frames of 16-bit mono.
    EXPECT_EQ(out->PlayedFrames(), 3u * 1102);
    out->Close();

    auto in = CreateAlsaWaveIn("null");
    DoneLog recorded;
    ASSERT_TRUE(in->Open({22050, 16, 1}, recorded.Callback()));
    Buffers room(2, 2204);
    for (auto& header : room.headers)
        in->AddBuffer(&header);
    in->Start();
    ASSERT_TRUE(recorded.WaitFor(2));
    EXPECT_EQ(recorded.Recorded(), (std::vector<uint32_t>{2204, 2204}));
    in->Close();
}
