// The fake speech engine: what callers asked is recorded, events come as the real engine's do, by hand if wished.
#include "platform/audio/wav_file.h"
#include "platform/speech/fake_speech_engine.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace platform;
using namespace platform::speech;

namespace {

// Plays texts through the fake engine by itself, moves a stream by hand, and writes speech to a
// wave file. Speaking records the text with the settings in force, and the stream's events then
// wait in the engine until GetEvent hands them out one by one. Draining takes what is waiting, so
// a second drain shows just what happened since the first.
std::vector<SpeechEvent> Drain(SpeechEngine& engine) {
    std::vector<SpeechEvent> events;
    SpeechEvent event;
    while (engine.GetEvent(event))
        events.push_back(event);
    return events;
}

} // namespace

TEST(FakeSpeechEngine, RecordsTextsWithTheirSettingsAndPlaysEachWord) {
    FakeSpeechEngine engine;
    int notified = 0;
    engine.SetNotifyCallback([&] { ++notified; });
    ASSERT_EQ(engine.Voices().front().language, "fr-FR");
    EXPECT_TRUE(engine.SetVoice(engine.Voices().back().token));
    // A refused token leaves the earlier choice in force, as the voice recorded with the text
    // shows below.
    EXPECT_FALSE(engine.SetVoice("absent"));
    // 14 is above the top of the range and is recorded as 10; the volume of 60 is kept as given.
    engine.SetRate(14);
    engine.SetVolume(60);
    EXPECT_EQ(engine.Speak("Bonjour, les amis !", kSpeakAsync), 1u);
    ASSERT_EQ(engine.SpokenTexts().size(), 1u);
    EXPECT_EQ(engine.SpokenTexts()[0].rate, 10);
    EXPECT_EQ(engine.SpokenTexts()[0].volume, 60);
    EXPECT_EQ(engine.SpokenTexts()[0].voice, engine.Voices().back().token);
    const auto events = Drain(engine);
    // Start, three words and end make five: the lone exclamation mark is no word, and the comma is
    // left out of the seven characters of "Bonjour".
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, EventKind::StartStream);
    EXPECT_EQ(events[1].position, 0);
    EXPECT_EQ(events[1].length, 7);
    EXPECT_EQ(events[2].position, 9);
    EXPECT_EQ(events[3].position, 13);
    EXPECT_EQ(events[4].kind, EventKind::EndStream);
    // One notification for the burst, on the main thread's event loop.
    EXPECT_EQ(notified, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 1);
}

TEST(FakeSpeechEngine, WithoutAutoPlayATestMovesTheStreamAndAPurgeInterruptsIt) {
    FakeSpeechEngine engine;
    engine.SetAutoPlay(false);
    const uint32_t first = engine.Speak("un deux trois", kSpeakAsync);
    engine.Speak("quatre", kSpeakAsync);
    EXPECT_TRUE(engine.Status().speaking);
    EXPECT_FALSE(engine.WaitUntilDone(0));
    ASSERT_TRUE(engine.Advance()); // start
    ASSERT_TRUE(engine.Advance()); // "un"
    ASSERT_TRUE(engine.Advance()); // "deux"
    EXPECT_EQ(engine.Status().currentStream, first);
    EXPECT_EQ(engine.Status().wordPosition, 3);
    EXPECT_EQ(engine.Status().wordLength, 4);
    // Empties the queue, so that the next drain holds only what the purge causes.
    Drain(engine);
    // An empty text with the purge flag just stops: the running stream ends as interrupted, while
    // the waiting "quatre" and the empty text bring no event.
    engine.Speak("", kSpeakAsync | kPurgeBeforeSpeak);
    EXPECT_EQ(engine.PurgeCount(), 1);
    const auto events = Drain(engine);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::EndStream);
    EXPECT_TRUE(events[0].interrupted);
    EXPECT_FALSE(engine.Status().speaking);
    EXPECT_FALSE(engine.Advance());
}

TEST(FakeSpeechEngine, WritesAWaveFileOrRefusesAsTold) {
    FakeSpeechEngine engine;
    const auto path = std::filesystem::temp_directory_path() / ("tellaro-fake-" + std::to_string(getpid()) + ".wav");
    ASSERT_TRUE(engine.SpeakToWaveFile(path, "deux mots", {16000, 16, 2}));
    const auto wav = audio::ReadWavFile(path);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->format, (audio::WaveFormat{16000, 16, 2}));
    // 16000 frames of 4 bytes make 64000 bytes a second, so each of the two words lasts a tenth of
    // a second, 6400 bytes.
    EXPECT_EQ(wav->data.size(), 2u * 6400);
    EXPECT_EQ(engine.SpokenTexts().back().output, path);
    std::filesystem::remove(path);
    engine.FailWaveFiles(true);
    EXPECT_FALSE(engine.SpeakToWaveFile(path, "rien", {16000, 16, 2}));
    EXPECT_FALSE(std::filesystem::exists(path));
}
