// Benchmarks of reading aloud: cutting a long text into speech units, and the time from the reading command's
// text fetch to the first audio frame espeak-ng gives the sound device, on a 50-page document.
#include "bench/first_frame_out.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/speech_units.h"
#include "platform/audio/wave_device.h"
#include "platform/richedit/rich_edit.h"
#include "platform/speech/speech_engine.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench_speech";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// A school text with numbers, sums, pause tags and syllable separators, about `length` characters.
std::string ReadingText(size_t length) {
    static const char* kSentences[] = {
        "Le petit chat dort sur le tapis du salon. ",
        "Il y a 24 \xE9l\xE8ves dans la classe et 3 + 4 = 7 cahiers sur la table. ",
        "Demain, nous irons au jardin avec les oiseaux <#2> puis nous rentrerons. ",
        "La ma+man pr\xE9pa+re un g\xE2teau au cho+co+lat pour l'anniversaire. ",
        "En 1998, mon grand-p\xE8re avait 71 ans et il lisait le journal chaque matin. ",
    };
    std::string text;
    for (size_t i = 0; text.size() < length; ++i) {
        text += kSentences[i % 5];
        if (i % 8 == 7) text += "\r";
    }
    text.resize(length);
    return text;
}

void BM_SpeechSegments500k(benchmark::State& state) {
    const std::string text = ReadingText(500000);
    SpeechUnitOptions options;
    options.numberingCountry = 1; // numbers spelled out too
    size_t segments = 0;
    for (auto _ : state) {
        const std::vector<SpeechSegment> units = BuildSpeechSegments(text, 0, options);
        segments = units.size();
        benchmark::DoNotOptimize(units.data());
    }
    state.counters["segments"] = double(segments);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SpeechSegments500k)->Unit(benchmark::kMillisecond);

// What the reading command does before the voice (the text of the range, the signs replaced, the segments),
// then the voice up to its first audio frame. The reading's own start delay (50 ms, a timer) comes on top.
void BM_ReadingToFirstAudioFrame50Pages(benchmark::State& state) {
    EnsureApp();
    static std::atomic<int64_t> first{0};
    platform::speech::EspeakOptions options;
    options.outputFactory = [] { return std::make_unique<FirstFrameOut>(&first); };
    std::unique_ptr<platform::speech::SpeechEngine> voice = platform::speech::CreateEspeakEngine(options);
    if (!voice) {
        state.SkipWithError("espeak-ng cannot start");
        return;
    }
    platform::RichEdit edit;
    const std::string document = ReadingText(50 * 3000); // 50 pages of about 3,000 characters
    edit.SetText(document);
    for (auto _ : state) {
        first = 0;
        const auto start = std::chrono::steady_clock::now();
        std::string text = edit.GetTextRange(0, edit.GetTextLength());
        for (char& c : text)
            if (c == '\r' || c == '\n' || c == '/') c = ' ';
        InstallSpeechSegments(BuildSpeechSegments(text + " ", 0, {}));
        voice->Speak(g_speechUnits[1], platform::speech::kSpeakAsync);
        while (first.load() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto firstFrame =
            std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(first.load()));
        state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
        voice->Speak({}, platform::speech::kPurgeBeforeSpeak | platform::speech::kSpeakAsync);
        voice->WaitUntilDone(5000);
    }
    state.counters["segments"] = double(g_segmentCount - 1);
}
BENCHMARK(BM_ReadingToFirstAudioFrame50Pages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Stop and pause: the voice purged in the middle of a long segment, until it is silent and done.
void BM_PurgeWhileSpeaking(benchmark::State& state) {
    EnsureApp();
    static std::atomic<int64_t> first{0};
    platform::speech::EspeakOptions options;
    options.outputFactory = [] { return std::make_unique<FirstFrameOut>(&first); };
    std::unique_ptr<platform::speech::SpeechEngine> voice = platform::speech::CreateEspeakEngine(options);
    if (!voice) {
        state.SkipWithError("espeak-ng cannot start");
        return;
    }
    const std::string text = ReadingText(20000);
    for (auto _ : state) {
        first = 0;
        voice->Speak(text, platform::speech::kSpeakAsync);
        while (first.load() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // well into the speech
        const auto start = std::chrono::steady_clock::now();
        voice->Speak({}, platform::speech::kPurgeBeforeSpeak | platform::speech::kSpeakAsync);
        voice->WaitUntilDone(5000);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_PurgeWhileSpeaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
