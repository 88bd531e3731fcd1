// The wave engine: buffer sizes, playing a store whole and in order, a short store, seeking while playing,
// recording every buffer into the store, and devices that do not open.
#include "audio_test_files.h"

#include "morello2/speech/wave_engine.h"
#include "support/bounded_wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using audiotest::Header;
using audiotest::Pattern;
using audiotest::WavBytes;
using audiotest::WriteBytes;
using tellaro_test::WaitFor;

// A store in memory with a chosen format.
class MemoryStore : public CWaveDataStore {
public:
    MemoryStore(std::string data, uint32_t rate, uint16_t bits, uint16_t channels)
        : m_data(std::move(data)), m_rate(rate), m_bits(bits), m_channels(channels) {}
    void Read(char* data, uint32_t* bytes) override {
        std::lock_guard lock(m_mutex);
        // `*bytes` is the room on entry and the count on return. A 500-byte store asked for 17640
        // gives 500, then 0 at the end. The subtraction cannot wrap, because neither this method
        // nor `Seek` moves `m_at` past the end.
        const size_t n = std::min<size_t>(*bytes, m_data.size() - m_at);
        std::copy_n(m_data.data() + m_at, n, data);
        m_at += n;
        *bytes = static_cast<uint32_t>(n);
    }
    void Write(const char* data, uint32_t* bytes) override {
        std::lock_guard lock(m_mutex);
        // Leaves `*bytes` as it was, so the caller sees the whole block as taken.
        m_written.append(data, *bytes);
    }
    // Needs no lock: the format is set in the constructor and does not change.
    void GetFormat(uint32_t* rate, uint16_t* bits, uint16_t* channels) override {
        *rate = m_rate;
        *bits = m_bits;
        *channels = m_channels;
    }
    bool Seek(int64_t offset, bool) override {
        std::lock_guard lock(m_mutex);
        // Offsets count from the start of the data, whatever the second argument says. One past
        // the end, or a negative one made huge by the cast, lands on the end, where the next read
        // gives 0 bytes.
        m_at = std::min<size_t>(static_cast<size_t>(offset), m_data.size());
        return true;
    }
    std::string Written() const {
        std::lock_guard lock(m_mutex);
        return m_written;
    }
    // Zero means that everything has been read from the store, not that a device has played it.
    size_t Left() const {
        std::lock_guard lock(m_mutex);
        return m_data.size() - m_at;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_data;
    std::string m_written;
    size_t m_at = 0;
    uint32_t m_rate;
    uint16_t m_bits, m_channels;
};

TEST(WaveEngine, BuffersHoldATenthOfASecondRoundedDownToAnEvenCount) {
    struct Case {
        uint32_t rate;
        uint16_t bits, channels;
        uint32_t size;
    };
    // At 22050 Hz, 8 bits, mono, a tenth of a second is 2205 bytes, which becomes 2204; 11025 Hz
    // gives 1102.5, which becomes 1102.
    for (const Case& c : {Case{44100, 16, 2, 17640}, Case{22050, 8, 1, 2204}, Case{8000, 8, 1, 800},
                          Case{11025, 8, 1, 1102}, Case{16000, 16, 1, 3200}}) {
        platform::audio::WaveFormat format;
        format.samplesPerSecond = c.rate;
        format.bitsPerSample = c.bits;
        format.channels = c.channels;
        EXPECT_EQ(CWaveIOBase::BufferSizeFor(format), c.size) << c.rate << "/" << c.bits << "/" << c.channels;
    }
    // Declared before the store and the player, so it is destroyed after them, and the factories
    // are in place when the player opens its device.
    audiotest::InstalledDevices devices;
    MemoryStore store(Pattern(100), 44100, 16, 2);
    CWavePlayer player;
    EXPECT_TRUE(player.Open(&store));
    EXPECT_EQ(player.BufferSize(), 17640u);
}

TEST(WaveEngine, APlayerPlaysEveryByteOfTheStoreInOrder) {
    audiotest::InstalledDevices devices;
    // 212914 bytes: twelve full buffers and a last one of 1234, against a ring of eight.
    const std::string data = Pattern(3 * 17640 * 4 + 1234); // more buffers than the ring holds
    MemoryStore store(data, 44100, 16, 2);
    CWavePlayer player;
    ASSERT_TRUE(player.Open(&store));
    audiotest::LockedWaveOut* out = devices.LastOut();
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(player.Start());
    std::string played;
    EXPECT_TRUE(WaitFor(
        [&] {
            // The fake holds its buffers until told to play, so each poll has to release them or
            // the engine could not refill the ring and the wait would time out.
            out->PlayBuffers();
            return out->Played().size() == data.size();
        },
        20000));
    EXPECT_EQ(out->Played(), data);
    EXPECT_TRUE(player.Close());
}

TEST(WaveEngine, AStoreShorterThanOneBufferIsOneShortBuffer) {
    audiotest::InstalledDevices devices;
    MemoryStore store(Pattern(500), 44100, 16, 2);
    CWavePlayer player;
    ASSERT_TRUE(player.Open(&store));
    audiotest::LockedWaveOut* out = devices.LastOut();
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitFor([&] { return out->Writes() == 1; }));
    // Gives a wrong second write time to show up; checking at once would prove nothing.
    tellaro_test::RunEventsFor(200);
    EXPECT_EQ(out->Writes(), 1u);
    out->PlayBuffers();
    EXPECT_EQ(out->Played(), Pattern(500));
}

TEST(WaveEngine, ASeekWhilePlayingGoesOnAtTheNewPlaceWithoutTheBuffersQueuedBefore) {
    audiotest::InstalledDevices devices;
    const uint32_t buffer = 1102; // 11025 Hz, 8 bits, mono
    // 44080 bytes, short enough that the pattern does not repeat, so data from a wrong place
    // cannot pass for the right one.
    const std::string data = Pattern(buffer * 40);
    MemoryStore store(data, 11025, 8, 1);
    CWavePlayer player;
    ASSERT_TRUE(player.Open(&store));
    audiotest::LockedWaveOut* out = devices.LastOut();
    ASSERT_TRUE(player.Start());
    // The ring fills: eight buffers reach the device, none played yet.
    ASSERT_TRUE(WaitFor([&] { return out->Queued() == CWaveIOBase::kBufferCount; }));
    out->PlayBuffers(2);
    EXPECT_EQ(out->Played(), data.substr(0, 2 * buffer));

    // Byte 33060 of the data, with ten buffers left after it.
    ASSERT_TRUE(player.Seek(buffer * 30));
    EXPECT_EQ(out->Queued(), 0u); // the queued buffers were given back unplayed
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitFor([&] {
        out->PlayBuffers();
        // Two buffers from before the seek and ten after it, 13224 bytes in all.
        return out->Played().size() == 2 * buffer + 10 * buffer;
    }));
    // A buffer left over from before the seek would show up at the front of this part.
    EXPECT_EQ(out->Played().substr(2 * buffer), data.substr(30 * buffer));
}

TEST(WaveEngine, ARecorderHandsEveryRecordedByteToItsStoreByTheTimeItCloses) {
    QTemporaryDir dir;
    const std::string source = dir.path().toStdString() + "/voice.wav";
    const std::string voice = Pattern(17640 * 12 + 4000); // more than the ring, and a partial last buffer
    WriteBytes(source, WavBytes(Header{}, voice));
    audiotest::InstalledDevices devices;
    devices.RecordFrom(source);
    // The store starts empty and only supplies the format; the recorder fills it through `Write`.
    MemoryStore store("", 44100, 16, 2);
    CWaveRecorder recorder;
    ASSERT_TRUE(recorder.Open(&store));
    ASSERT_TRUE(recorder.Start());
    // Whatever has not reached the store yet is in the ring: at most its eight buffers.
    EXPECT_TRUE(WaitFor([&] { return store.Written().size() + 8 * 17640 >= voice.size(); }));
    // The wait above can end with up to 141120 of the 215680 bytes still missing, so the input
    // gets time to deliver the rest.
    tellaro_test::RunEventsFor(300);
    EXPECT_TRUE(recorder.Close());
    // Compared only after `Close`, which hands over what the ring still held, the partial buffer
    // included.
    EXPECT_EQ(store.Written(), voice);
}

TEST(WaveEngine, WithoutADeviceNothingStartsAndAnEngineNeverStartedEndsCleanly) {
    audiotest::InstalledDevices devices;
    // Must come before `Open`, since the factory looks at the flag when it makes the input.
    devices.FailInputs(true);
    MemoryStore store("", 44100, 16, 2);
    {
        CWaveRecorder recorder;
        EXPECT_FALSE(recorder.Open(&store));
        EXPECT_FALSE(recorder.Start());
        // Closing after a failed open still reports success.
        EXPECT_TRUE(recorder.Close());
    }
    {
        CWavePlayer player; // destroyed without a store: its parked threads end
        EXPECT_FALSE(player.Start());
        // A null store is accepted, unlike the `Start` above, which is refused while there is no
        // store.
        EXPECT_TRUE(player.Open(nullptr));
    }
    // A store of a format no device plays is not handed to one.
    MemoryStore odd(Pattern(100), 44100, 24, 2);
    CWavePlayer player;
    EXPECT_FALSE(player.Open(&odd));
    EXPECT_FALSE(player.Start());
}

} // namespace

namespace {

// ALSA's "null" device takes what is played and records silence: the engine runs on the real ALSA device code.
TEST(WaveEngine, RecordsAndPlaysThroughAlsa) {
    platform::audio::InstallWaveFactories([] { return platform::audio::CreateAlsaWaveOut("null"); },
                                          [] { return platform::audio::CreateAlsaWaveIn("null"); });
    struct Restore {
        // A destructor runs on each way out, including the skip and a failed ASSERT, which return
        // early. Otherwise later tests would get the null device. Being declared first, it also
        // runs after the recorder and player are gone.
        ~Restore() { platform::audio::InstallWaveFactories(nullptr, nullptr); }
    } restore;
    MemoryStore store("", 44100, 16, 2);
    CWaveRecorder recorder;
    if (!recorder.Open(&store)) GTEST_SKIP() << "this machine's ALSA has no null device to record from";
    ASSERT_TRUE(recorder.Start());
    // Three buffers, 52920 bytes, show that the ring keeps turning on the real device code.
    EXPECT_TRUE(WaitFor([&] { return store.Written().size() >= 3 * 17640; }));
    EXPECT_TRUE(recorder.Close());
    const std::string recorded = store.Written();
    // A frame is 4 bytes in 16-bit stereo, so a remainder would mean a split frame.
    EXPECT_EQ(recorded.size() % 4, 0u);
    EXPECT_EQ(recorded.find_first_not_of('\0'), std::string::npos); // silence

    MemoryStore song(Pattern(5 * 17640), 44100, 16, 2);
    CWavePlayer player;
    ASSERT_TRUE(player.Open(&song));
    ASSERT_TRUE(player.Start());
    // Nothing needs to release buffers here as with the fake. The five buffers fit in the ring of
    // eight, so this proves that the engine read them all, not that they were heard.
    EXPECT_TRUE(WaitFor([&] { return song.Left() == 0; }));
    EXPECT_TRUE(player.Close());
}

} // namespace
