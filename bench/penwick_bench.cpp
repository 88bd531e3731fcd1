// Benchmarks of the writing aid's suggestions over the dic.lib of the build, read with its own rules (buckets of
// 60,000 words, letters only), on French prose that is not among the sources of dic.lib. For every keystroke the
// prediction context is brought up to date from the text before the caret and the list of ten is filled, as the
// writing aid does for each key the observer reports in another application.
//   BM_PenwickKeystroke: mean and p99 of one keystroke over 10,000 keystrokes (counters mean_us, p99_us).
#include "bench/french_prose.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "penwick/engine/writing_aid_dictionaries.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

bool LoadDictionary() {
    static const bool loaded =
        penwick::LoadMainDictionaryFiles(TELLARO_BIN_DIR "/dic.lib", TELLARO_BIN_DIR "/no-user-words.dic").opened;
    return loaded;
}

void Keystroke(const std::string& typedSoFar) {
    const std::string tail = typedSoFar.size() > 200 ? typedSoFar.substr(typedSoFar.size() - 200) : typedSoFar;
    const TypedText typed = SplitTypedText(tail);
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    g_suggestionPageSize = 10;
    FillPredictionList(penwick::WordIndex(typed.word), typed.word);
}

void BM_PenwickKeystroke(benchmark::State& state) {
    if (!LoadDictionary()) {
        state.SkipWithError("dic.lib is missing: build the lexicon first");
        return;
    }
    const std::vector<std::string> words = bench_prose::FrenchWords(4000);
    if (words.empty()) {
        state.SkipWithError("no French manual pages in /usr/share/man/fr");
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        ResetPredictionContext();
        std::string text;
        for (std::size_t w = 0; w < words.size() && micros.size() < 10000; ++w) {
            for (std::size_t i = 0; i <= words[w].size() && micros.size() < 10000; ++i) {
                const auto begin = std::chrono::steady_clock::now();
                Keystroke(text + words[w].substr(0, i));
                const auto end = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
            }
            text += words[w] + ' ';
        }
    }
    double total = 0;
    for (double m : micros)
        total += m;
    std::sort(micros.begin(), micros.end());
    state.counters["keystrokes"] = static_cast<double>(micros.size());
    state.counters["mean_us"] = total / static_cast<double>(micros.size());
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_PenwickKeystroke)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
