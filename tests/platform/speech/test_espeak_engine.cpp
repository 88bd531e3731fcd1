// The espeak-ng engine: voices, word events at 1252 positions, WAV output, ordering, purge, events on the main thread.
#include "platform/audio/wav_file.h"
#include "platform/speech/speech_engine.h"
#include "platform/speech/spoken_words.h"
#include "platform/system/cp1252.h"
#include "support/bounded_wait.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace platform;
using namespace platform::speech;
using namespace std::chrono_literals;

namespace {

// Runs the event loop until the condition holds or the bound passes.
using tellaro_test::RunEventsFor;
using tellaro_test::WaitFor;

// The tests speak short texts through a real espeak-ng engine and check the events it reports and
// the WAV files it writes. The fixture builds an engine on a null sound device, and its notify
// callback drains the engine's queue into a list of records, each with its arrival time and
// whether it came on the main thread. Tests wait on that list by running the event loop, then pick
// events by kind and stream number. A test that needs another playing speed changes the speed and
// calls SetUp again, which replaces the engine.
struct Recorded {
    SpeechEvent event;
    std::chrono::steady_clock::time_point at;
    bool onMainThread;
};

class EspeakEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine.reset(); // espeak-ng has one state per process: one engine at a time
        // Cleared after the old engine is gone, so that a second SetUp within a test starts with
        // no events from the first engine.
        m_events.clear();
        EspeakOptions options;
        // The lambda reads m_speed when it is called, not when it is written, so a test must set
        // the speed before it calls SetUp again.
        options.outputFactory = [this] { return audio::CreateNullWaveOut(m_speed); };
        m_engine = CreateEspeakEngine(options);
        ASSERT_NE(m_engine, nullptr);
        m_engine->SetNotifyCallback([this] {
            SpeechEvent event;
            // Reads until the queue is empty, so one notification may stand for several events.
            while (m_engine->GetEvent(event))
                m_events.push_back(
                    {event, std::chrono::steady_clock::now(), QThread::currentThread() == qApp->thread()});
        });
        // The process id and the test name keep tests that run side by side out of each other's
        // files.
        m_dir =
            std::filesystem::temp_directory_path() / ("tellaro-speech-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        // The engine goes before its directory, and before the fixture that its callbacks point
        // to.
        m_engine.reset();
        std::filesystem::remove_all(m_dir);
    }
    // Stream 0 stands for all streams; it cannot clash with a real one, since the engine numbers
    // its streams from 1.
    std::vector<SpeechEvent> EventsOf(EventKind kind, uint32_t stream = 0) const {
        std::vector<SpeechEvent> out;
        for (const auto& r : m_events) {
            if (r.event.kind == kind && (stream == 0 || r.event.stream == stream)) out.push_back(r.event);
        }
        return out;
    }
    // True for a purged stream as well: it also gets an EndStream, with interrupted set.
    bool Ended(uint32_t stream) const { return !EventsOf(EventKind::EndStream, stream).empty(); }

    double m_speed = 8.0; // the null device plays eight times faster than real time
    std::unique_ptr<SpeechEngine> m_engine;
    std::vector<Recorded> m_events;
    std::filesystem::path m_dir;
};

// Length of the sound from its byte count: 16000 Hz, 16 bits, 2 channels make 64000 bytes a
// second, so 128000 bytes last 2 seconds.
double Seconds(const audio::WavData& wav) {
    return static_cast<double>(wav.data.size()) / wav.format.AverageBytesPerSecond();
}

// The curly apostrophes, the ligature, the accents and the guillemets take several bytes each in
// UTF-8 but one in 1252. "L’œuvre" is 10 bytes in the first and 7 in the second, so positions
// counted in the wrong encoding show up at once.
const char* const kSentence = "L’œuvre qu’a écrite l’élève, c’est « très » bien.";

} // namespace

TEST_F(EspeakEngineTest, ListsFrenchVoicesFirstWithTheirLanguageTag) {
    const auto voices = m_engine->Voices();
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ(voices.front().language, "fr-FR");
    // With no voice chosen, the engine uses the first of its list.
    EXPECT_EQ(m_engine->Voice(), voices.front().token);
    bool english = false;
    for (const auto& voice : voices) {
        // Patterns of the voice list look for the tag after the token's first character.
        EXPECT_GT(voice.token.find(voice.language), 0u) << voice.token;
        // Needed beside the check above: a tag that is not found gives npos, the largest size_t,
        // which is also greater than 0.
        EXPECT_NE(voice.token.find(voice.language), std::string::npos) << voice.token;
        english = english || voice.language == "en-GB";
        if (voice.mbrola) {
            // Listed only when its database is installed.
            EXPECT_TRUE(std::filesystem::exists("/usr/share/mbrola")) << voice.token;
        }
    }
    EXPECT_TRUE(english);
    for (const char* tag : {"de-DE", "es-ES", "it-IT", "nl-NL"})
        EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [&](const auto& v) { return v.language == tag; })) << tag;
    EXPECT_FALSE(m_engine->SetVoice("no such voice"));
    EXPECT_TRUE(m_engine->SetVoice(voices.back().token));
    // The refused name has to leave the engine able to take a valid one, and Voice gives back the
    // token that was set.
    EXPECT_EQ(m_engine->Voice(), voices.back().token);
}

TEST_F(EspeakEngineTest, SpeaksIntoAWaveFileWithOneWordEventPerWordAt1252Positions) {
    const std::string text = Utf8ToCp1252(kSentence);
    const auto file = m_dir / "phrase.wav";
    const audio::WaveFormat format{16000, 16, 2};
    ASSERT_TRUE(m_engine->SpeakToWaveFile(file, text, format));
    // The file is complete when SpeakToWaveFile returns, but its events still have to come through
    // the event loop. The stream is 1 because this is the first text of a new engine.
    ASSERT_TRUE(WaitFor([&] { return Ended(1); }));

    // The header tells the truth: the format asked for, sizes that match the file.
    const auto wav = audio::ReadWavFile(file);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->format, format);
    // 44 bytes is the size of a plain WAV header: RIFF, fmt and data with no other chunk.
    EXPECT_EQ(std::filesystem::file_size(file), 44 + wav->data.size());
    EXPECT_GT(Seconds(*wav), 1.5);
    EXPECT_LT(Seconds(*wav), 8.0);

    const auto words = EventsOf(EventKind::WordBoundary, 1);
    // The word splitter serves as the reference: the engine must report the same words, in the
    // same order, at the same places.
    const auto expected = SpokenWords(text);
    ASSERT_EQ(words.size(), expected.size());
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].position, expected[i].position) << i;
        EXPECT_EQ(words[i].length, expected[i].length) << i;
    }
    // "L’œuvre" and "l’élève," as the 1252 text holds them.
    EXPECT_EQ(text.substr(words[0].position, words[0].length), Utf8ToCp1252("L’œuvre"));
    // Index 3 follows "L’œuvre", "qu’a" and "écrite". The comma after the word is not part of the
    // reported range.
    EXPECT_EQ(text.substr(words[3].position, words[3].length), Utf8ToCp1252("l’élève"));
    ASSERT_GE(m_events.size(), 3u);
    EXPECT_EQ(m_events.front().event.kind, EventKind::StartStream);
    EXPECT_EQ(m_events.back().event.kind, EventKind::EndStream);
    EXPECT_FALSE(m_events.back().event.interrupted);
}

TEST_F(EspeakEngineTest, TheWaveFilePlaysAtTheSpeedOfTheRate) {
    const std::string text = Utf8ToCp1252(kSentence);
    ASSERT_TRUE(m_engine->SpeakToWaveFile(m_dir / "native.wav", text, {22050, 16, 1}));
    ASSERT_TRUE(m_engine->SpeakToWaveFile(m_dir / "converted.wav", text, {16000, 16, 2}));
    // A rate stays in force until the next SetRate, so the two files at the normal rate have to be
    // written before this line.
    m_engine->SetRate(10);
    ASSERT_TRUE(m_engine->SpeakToWaveFile(m_dir / "fast.wav", text, {16000, 16, 2}));
    m_engine->SetRate(-5);
    ASSERT_TRUE(m_engine->SpeakToWaveFile(m_dir / "slow.wav", text, {16000, 16, 2}));
    m_engine->SetRate(-10);
    ASSERT_TRUE(m_engine->SpeakToWaveFile(m_dir / "slowest.wav", text, {16000, 16, 2}));
    const auto native = audio::ReadWavFile(m_dir / "native.wav");
    const auto converted = audio::ReadWavFile(m_dir / "converted.wav");
    const auto fast = audio::ReadWavFile(m_dir / "fast.wav");
    const auto slow = audio::ReadWavFile(m_dir / "slow.wav");
    const auto slowest = audio::ReadWavFile(m_dir / "slowest.wav");
    ASSERT_TRUE(native && converted && fast && slow && slowest);
    // A change of format keeps the duration.
    EXPECT_NEAR(Seconds(*converted) / Seconds(*native), 1.0, 0.01);
    // Rate 10 is the fastest espeak-ng speaks (450 words a minute for 175 at rate 0).
    EXPECT_NEAR(Seconds(*native) / Seconds(*fast), 450.0 / 175.0, 0.35);
    // Rate -5 is about 1.7 times slower.
    EXPECT_NEAR(Seconds(*slow) / Seconds(*native), 175.0 / 101.0, 0.3);
    // Rate -10 is about three times slower (espeak-ng's slowest rate with pauses between words).
    EXPECT_NEAR(Seconds(*slowest) / Seconds(*native), 3.0, 0.6);
}

TEST_F(EspeakEngineTest, VolumeScalesTheSound) {
    const std::string text = "Bonjour à tous";
    m_engine->SetVolume(100);
    ASSERT_TRUE(m_engine->SpeakToWaveFile(m_dir / "loud.wav", text, {22050, 16, 1}));
    m_engine->SetVolume(25);
    ASSERT_TRUE(m_engine->SpeakToWaveFile(m_dir / "soft.wav", text, {22050, 16, 1}));
    // Largest absolute sample of a 16-bit little-endian sound. The low byte is masked so that a
    // signed byte cannot spread its sign over the high one: FF FF gives -1, a peak of 1. The loop
    // condition skips an odd last byte.
    const auto peak = [](const audio::WavData& wav) {
        int best = 0;
        for (size_t i = 0; i + 1 < wav.data.size(); i += 2)
            best = std::max(best, std::abs(static_cast<int16_t>((wav.data[i] & 0xFF) | (wav.data[i + 1] << 8))));
        return best;
    };
    const auto loud = audio::ReadWavFile(m_dir / "loud.wav");
    const auto soft = audio::ReadWavFile(m_dir / "soft.wav");
    ASSERT_TRUE(loud && soft);
    // A floor for the loud file, or the comparison below would say little about two nearly silent
    // sounds.
    EXPECT_GT(peak(*loud), 1000);
    // A quarter of the volume has to give less than half the peak, which leaves room for a scale
    // that is not exactly linear.
    EXPECT_LT(peak(*soft), peak(*loud) * 0.5);
}

TEST_F(EspeakEngineTest, AsyncTextsAreSpokenInOrderAndEventsArriveOnTheMainThread) {
    const uint32_t a = m_engine->Speak("un deux", kSpeakAsync);
    const uint32_t b = m_engine->Speak("trois", kSpeakAsync);
    const uint32_t c = m_engine->Speak("quatre cinq six", kSpeakAsync);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    // All three calls have returned while the texts are still being spoken, at eight times real
    // speed.
    EXPECT_TRUE(m_engine->Status().speaking);
    ASSERT_TRUE(m_engine->WaitUntilDone(20000));
    EXPECT_FALSE(m_engine->Status().speaking);
    // WaitUntilDone is about the speech, not the delivery of its events; the last ones may still
    // be waiting for the event loop.
    ASSERT_TRUE(WaitFor([&] { return Ended(c); }));
    std::vector<std::pair<EventKind, uint32_t>> sequence;
    for (const auto& r : m_events) {
        EXPECT_TRUE(r.onMainThread);
        sequence.emplace_back(r.event.kind, r.event.stream);
    }
    using K = EventKind;
    // The whole sequence is compared, so a stream that starts before the previous one has ended
    // fails the test, as does a missing or doubled word event.
    const std::vector<std::pair<EventKind, uint32_t>> expected = {
        {K::StartStream, a},  {K::WordBoundary, a}, {K::WordBoundary, a}, {K::EndStream, a},
        {K::StartStream, b},  {K::WordBoundary, b}, {K::EndStream, b},    {K::StartStream, c},
        {K::WordBoundary, c}, {K::WordBoundary, c}, {K::WordBoundary, c}, {K::EndStream, c}};
    EXPECT_EQ(sequence, expected);
}

TEST_F(EspeakEngineTest, EventsFollowTheSoundAsItIsPlayed) {
    m_speed = 1.0;
    SetUp(); // again, with a null device in real time
    const std::string text = "Le petit chat boit son lait dans la cuisine.";
    // The same text written to a file gives the length that the live playback is measured against.
    ASSERT_TRUE(m_engine->SpeakToWaveFile(m_dir / "timing.wav", text, {22050, 16, 1}));
    const double seconds = Seconds(*audio::ReadWavFile(m_dir / "timing.wav"));
    m_events.clear();
    const uint32_t stream = m_engine->Speak(text, kSpeakAsync);
    ASSERT_TRUE(WaitFor([&] { return Ended(stream); }));
    const auto first = std::find_if(m_events.begin(), m_events.end(),
                                    [](const Recorded& r) { return r.event.kind == EventKind::StartStream; });
    ASSERT_NE(first, m_events.end());
    // Time between the arrival of the start event and that of the last event recorded.
    const double heard = std::chrono::duration<double>(m_events.back().at - first->at).count();
    // The end comes once the whole sound has been heard, not when it was made.
    EXPECT_GT(heard, seconds * 0.8);
    // Word events are spread over the sound.
    const auto words = EventsOf(EventKind::WordBoundary, stream);
    ASSERT_EQ(words.size(), SpokenWords(text).size());
}

TEST_F(EspeakEngineTest, PurgeStopsALongTextAtOnce) {
    m_speed = 1.0;
    SetUp();
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Voici une longue phrase que personne n'écoutera jusqu'au bout. ";
    const std::string long1252 = Utf8ToCp1252(text);
    const uint32_t stream = m_engine->Speak(long1252, kSpeakAsync);
    // A second text waits in the queue, to show that the purge drops it as well.
    m_engine->Speak("suivant", kSpeakAsync);
    // Two words heard means that the purge falls in the middle of a sentence, not before the sound
    // has begun.
    ASSERT_TRUE(WaitFor([&] { return EventsOf(EventKind::WordBoundary, stream).size() >= 2; }));

    const auto start = std::chrono::steady_clock::now();
    // An empty text with the purge flag only stops what is there: no stream is created, and the
    // number returned is 0.
    EXPECT_EQ(m_engine->Speak("", kSpeakAsync | kPurgeBeforeSpeak), 0u);
    ASSERT_TRUE(m_engine->WaitUntilDone(5000));
    // The text left would take minutes to speak: a purge that waits for it, or even for the sentence under way,
    // takes far longer than this bound, which a busy machine's scheduling delays stay well inside.
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 2s);
    EXPECT_FALSE(m_engine->Status().speaking);

    ASSERT_TRUE(WaitFor([&] { return Ended(stream); }));
    // The stream that was cut still ends with an event, marked as interrupted, so whoever waits
    // for its end is not left waiting.
    EXPECT_TRUE(EventsOf(EventKind::EndStream, stream).front().interrupted);
    const size_t wordsAtPurge = EventsOf(EventKind::WordBoundary).size();
    // Nothing more is heard: neither the rest of the text nor the text queued after it.
    RunEventsFor(300ms);
    EXPECT_EQ(EventsOf(EventKind::WordBoundary).size(), wordsAtPurge);
    // Numbers are given out in order, so stream + 1 is the text that was queued behind the long
    // one.
    EXPECT_TRUE(EventsOf(EventKind::StartStream, stream + 1).empty());

    // The engine speaks again after a purge.
    const uint32_t next = m_engine->Speak("encore", kSpeakAsync);
    ASSERT_TRUE(WaitFor([&] { return Ended(next); }));
    EXPECT_EQ(EventsOf(EventKind::WordBoundary, next).size(), 1u);
}

TEST_F(EspeakEngineTest, PurgeBeforeSpeakReplacesWhatIsSpoken) {
    // One word of 2000 letters, then "fin" at position 2001. It keeps the engine busy until the
    // next call purges it.
    const uint32_t first = m_engine->Speak(std::string(2000, 'a') + " fin", kSpeakAsync);
    const uint32_t second = m_engine->Speak("bonjour", kSpeakAsync | kPurgeBeforeSpeak);
    ASSERT_TRUE(m_engine->WaitUntilDone(10000));
    ASSERT_TRUE(WaitFor([&] { return Ended(second); }));
    EXPECT_EQ(EventsOf(EventKind::WordBoundary, second).size(), 1u);
    // The purge may come before or after the long word is announced, so both none and position 0
    // pass. An event at 2001 would mean that the first text went on.
    for (const auto& word : EventsOf(EventKind::WordBoundary, first))
        EXPECT_EQ(word.position, 0);
}

TEST_F(EspeakEngineTest, StatusGivesTheWordBeingHeard) {
    m_speed = 1.0;
    SetUp();
    const std::string text = "alpha beta gamma delta epsilon";
    const uint32_t stream = m_engine->Speak(text, kSpeakAsync);
    ASSERT_TRUE(WaitFor([&] { return EventsOf(EventKind::WordBoundary, stream).size() >= 2; }));
    const SpeechStatus status = m_engine->Status();
    EXPECT_TRUE(status.speaking);
    EXPECT_EQ(status.currentStream, stream);
    // "beta", the second word, starts at 6, after five letters and a space. The speech goes on
    // between the wait and the status, so a later word is fine too.
    EXPECT_GE(status.wordPosition, 6);
    EXPECT_GT(status.wordLength, 0);
    // Without kSpeakAsync the call returns once the purge is done, so the status can be read
    // straight away.
    m_engine->Speak("", kPurgeBeforeSpeak);
    EXPECT_FALSE(m_engine->Status().speaking);
}

TEST_F(EspeakEngineTest, SynchronousSpeakReturnsWhenTheTextIsSpoken) {
    const uint32_t stream = m_engine->Speak("un petit mot", 0);
    // No wait comes before this check: with no async flag, Speak itself must last until the end of
    // the speech.
    EXPECT_FALSE(m_engine->Status().speaking);
    ASSERT_TRUE(WaitFor([&] { return Ended(stream); }));
    EXPECT_EQ(EventsOf(EventKind::WordBoundary, stream).size(), 3u);
}

TEST_F(EspeakEngineTest, AFileThatCannotBeCreatedIsRefused) {
    // The "missing" directory is not created on the way: opening the output fails, both when it is
    // set for later texts and when one text is spoken straight to a file.
    EXPECT_FALSE(m_engine->SetOutputToWaveFile(m_dir / "missing" / "x.wav", {16000, 16, 2}));
    EXPECT_FALSE(m_engine->SpeakToWaveFile(m_dir / "missing" / "x.wav", "bonjour", {16000, 16, 2}));
}

TEST_F(EspeakEngineTest, SpeaksThroughAnAlsaDevice) {
    // The fixture's engine has to go before another is created, for the reason given in SetUp.
    m_engine.reset();
    EspeakOptions options;
    // ALSA's "null" device discards what it is given, so the ALSA output runs without a sound
    // card.
    options.outputFactory = [] { return audio::CreateAlsaWaveOut("null"); };
    m_engine = CreateEspeakEngine(options);
    ASSERT_NE(m_engine, nullptr);
    // Tries the device on an output of its own, so that a system without it skips the test instead
    // of failing.
    if (!audio::CreateAlsaWaveOut("null")->Open({22050, 16, 1}, {})) GTEST_SKIP() << "this ALSA has no null plugin";
    // This replaces the fixture's callback, which went with the old engine. The thread is not
    // checked here, so the flag is simply true.
    m_engine->SetNotifyCallback([this] {
        SpeechEvent event;
        while (m_engine->GetEvent(event))
            m_events.push_back({event, std::chrono::steady_clock::now(), true});
    });
    const uint32_t stream = m_engine->Speak("bonjour les enfants", kSpeakAsync);
    ASSERT_TRUE(m_engine->WaitUntilDone(10000));
    ASSERT_TRUE(WaitFor([&] { return Ended(stream); }));
    EXPECT_EQ(EventsOf(EventKind::WordBoundary, stream).size(), 3u);
}

TEST_F(EspeakEngineTest, ASilenceIsWrittenIntoTheWaveFileBetweenTwoTextsAtItsLength) {
    const audio::WaveFormat format{22050, 16, 1};
    // Gives the length of the word on its own, to be taken off the combined file below.
    ASSERT_TRUE(m_engine->SpeakToWaveFile(m_dir / "alone.wav", "bonjour", format));
    const auto alone = audio::ReadWavFile(m_dir / "alone.wav");
    ASSERT_TRUE(alone.has_value());

    const auto file = m_dir / "pause.wav";
    // The output stays on this file for the calls that follow, so three streams end up in one WAV
    // file.
    ASSERT_TRUE(m_engine->SetOutputToWaveFile(file, format));
    const uint32_t first = m_engine->Speak("bonjour", 0);
    const uint32_t silence = m_engine->SpeakSilence(2000, 0);
    const uint32_t last = m_engine->Speak("bonjour", 0);
    // The output leaves the file before it is read back.
    m_engine->SetOutputToDefault();
    EXPECT_EQ(silence, first + 1);
    EXPECT_EQ(last, silence + 1);
    const auto wav = audio::ReadWavFile(file);
    ASSERT_TRUE(wav.has_value());
    // Two words and two seconds of zeros between them (a word's own length varies by a few samples).
    const long extra = long(wav->data.size()) - long(2 * alone->data.size());
    // 2 seconds of 22050 samples of 2 bytes make 88200 bytes. The margin of 400 bytes is 200
    // samples, about 9 ms.
    EXPECT_NEAR(extra, 2 * 22050 * 2, 400);
    const auto* samples = reinterpret_cast<const int16_t*>(wav->data.data());
    size_t run = 0, longest = 0;
    for (size_t i = 0; i < wav->data.size() / 2; ++i) {
        // A sample other than zero starts the count again, so longest ends up as the longest
        // unbroken silence.
        run = samples[i] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 2u * 22050);
    // The run may exceed the 44100 samples asked for, as the words can have zeros at their own
    // edges, but by less than half a second: under 55125.
    EXPECT_LT(longest, 2u * 22050 + 22050 / 2);
    // The silence is a stream of its own: a start and an end, no word.
    ASSERT_TRUE(WaitFor([&] { return Ended(last); }));
    EXPECT_TRUE(EventsOf(EventKind::WordBoundary, silence).empty());
    EXPECT_EQ(EventsOf(EventKind::StartStream, silence).size(), 1u);
    // A silence of no length makes no stream and returns 0, like the purge with an empty text.
    EXPECT_EQ(m_engine->SpeakSilence(0, kSpeakAsync), 0u);
}
