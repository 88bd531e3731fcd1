// Benchmarks of word prediction over the dic.lib of the build, on French prose that is not among the sources
// of dic.lib: the French manual pages that Debian's base packages install. For every keystroke of the text the
// context is brought up to date and the whole list is filled with every filter and rule, as while typing.
//   BM_KeystrokeList: mean and p99 of one keystroke over 10,000 keystrokes (counters mean_us, p99_us). With
//   TELLARO_BENCH_LISTS naming a file, every keystroke's typed text and rows are written there (to check that a
//   change of the engine leaves every list as it was; the times then count the writing too).
//   BM_KeystrokeSaving: keys typed with the best use of the first five suggestions (a suggestion inserts the
//   word and its blank) against the keys of the whole text, over 20,000 words (counter saving_percent).
#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "platform/system/cp1252.h"

#include "bench/french_prose.h"
#include "bench/keystroke_timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using bench_prose::FrenchWords;

bool LoadDictionary() {
    static const bool loaded =
        LoadMainDictionaryFile(bench_prose::DataFile("dic.lib"), TELLARO_BIN_DIR "/no-user-words.dic", g_mainDictionary)
            .opened;
    return loaded;
}

// The context and list for the text typed so far (the last 200 characters, as the editor hands them over).
void Keystroke(const std::string& typedSoFar) {
    const std::string tail = typedSoFar.size() > 200 ? typedSoFar.substr(typedSoFar.size() - 200) : typedSoFar;
    const TypedText typed = SplitTypedText(tail);
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    FillPredictionList(typed.word.empty() ? -1 : LetterIndex(typed.word[0]), typed.word);
}

void BM_KeystrokeList(benchmark::State& state) {
    if (!LoadDictionary()) {
        state.SkipWithError("dic.lib is missing: build the lexicon first");
        return;
    }
    const std::vector<std::string> words = FrenchWords(4000);
    if (words.empty()) {
        state.SkipWithError("no French manual pages in /usr/share/man/fr");
        return;
    }
    std::FILE* lists = nullptr;
    if (const char* path = std::getenv("TELLARO_BENCH_LISTS"); path && *path) lists = std::fopen(path, "w");
    bench_prose::TimeKeystrokes(
        state, words, [] { ResetPredictionContext(); },
        [lists](const std::string& typed) {
            Keystroke(typed);
            if (!lists) return;
            std::fprintf(lists, "%s|", typed.substr(typed.size() > 40 ? typed.size() - 40 : 0).c_str());
            for (const std::string& row : g_predictionSuggestions)
                std::fprintf(lists, "%s|", row.c_str());
            std::fputc('\n', lists);
        });
    if (lists) std::fclose(lists);
}
BENCHMARK(BM_KeystrokeList)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KeystrokeSaving(benchmark::State& state) {
    if (!LoadDictionary()) {
        state.SkipWithError("dic.lib is missing: build the lexicon first");
        return;
    }
    const std::vector<std::string> words = FrenchWords(20000);
    if (words.empty()) {
        state.SkipWithError("no French manual pages in /usr/share/man/fr");
        return;
    }
    long long allKeys = 0;
    long long typedKeys = 0;
    for (auto _ : state) {
        ResetPredictionContext();
        allKeys = typedKeys = 0;
        std::string text;
        for (const std::string& word : words) {
            const long long whole = static_cast<long long>(word.size()) + 1; // the word and its blank
            allKeys += whole;
            long long best = whole;
            for (std::size_t i = 1; i < word.size(); ++i) {
                Keystroke(text + word.substr(0, i));
                bool found = false;
                for (int row = 0, shown = 0; row < kPredictionRowCount && shown < 5; ++row) {
                    if (g_predictionSuggestions[static_cast<std::size_t>(row)].empty()) continue;
                    ++shown;
                    if (g_predictionSuggestions[static_cast<std::size_t>(row)] == word) found = true;
                }
                if (found) {
                    best = static_cast<long long>(i) + 1; // the letters typed and the choice key
                    break;
                }
            }
            typedKeys += best;
            text += word + ' ';
            if (text.size() > 4000) text.erase(0, text.size() - 400);
        }
    }
    state.counters["words"] = static_cast<double>(words.size());
    state.counters["all_keys"] = static_cast<double>(allKeys);
    state.counters["typed_keys"] = static_cast<double>(typedKeys);
    state.counters["saving_percent"] = 100.0 * static_cast<double>(allKeys - typedKeys) / static_cast<double>(allKeys);
}
BENCHMARK(BM_KeystrokeSaving)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
