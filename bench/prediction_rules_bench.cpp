// What the grammar of the prediction list gains and costs, over French prose that is not among the sources of
// dic.lib (the French manual pages, or the text TELLARO_BENCH_TEXT names), with five suggestions.
//   BM_GrammarAgainstFrequency: saving_percent of the list with every filter and rule; frequency_percent of a list
//   of the five most frequent words that begin with the letters typed; and, for the words typed after a previous
//   word that has no category in the dictionary (an elided pair such as "qu'elle" or "c'est", a word the
//   dictionary lacks), where every candidate but the grammatical words is dropped, the share of such words
//   (uncategorised_words_percent) and the keys the grammar loses there against the frequency list
//   (uncategorised_lost_keys, and as a share of all keys, uncategorised_lost_percent).
#include "morello2/language/grammar.h"
#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "platform/system/cp1252.h"

#include "bench/french_prose.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kShown = 5;

// Keys for one word with the best use of a list: the letters typed and the choice key, or the word and its blank.
template <typename Offers> long long KeysFor(const std::string& word, Offers offers) {
    for (std::size_t i = 1; i < word.size(); ++i)
        if (offers(word.substr(0, i))) return static_cast<long long>(i) + 1;
    return static_cast<long long>(word.size()) + 1;
}

// The context and the grammar's list for the text typed so far; true when the word is among the first five.
bool GrammarOffers(const std::string& typedSoFar, const std::string& word) {
    const std::string tail = typedSoFar.size() > 200 ? typedSoFar.substr(typedSoFar.size() - 200) : typedSoFar;
    const TypedText typed = SplitTypedText(tail);
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    FillPredictionList(typed.word.empty() ? -1 : LetterIndex(typed.word[0]), typed.word);
    for (int row = 0, shown = 0; row < kPredictionRowCount && shown < kShown; ++row) {
        const std::string& s = g_predictionSuggestions[static_cast<std::size_t>(row)];
        if (s.empty()) continue;
        ++shown;
        if (s == word) return true;
    }
    return false;
}

// The five most frequent distinct words of the bucket that begin with the typed letters (lower case as stored,
// shown with the capitals typed).
bool FrequencyOffers(const std::string& typed, const std::string& word) {
    const std::string lookup = AsciiToLower(typed);
    const auto& bucket = g_mainDictionary.Bucket(LetterIndex(typed[0]));
    std::vector<std::string> shown;
    for (const DictionaryEntry& e : bucket) {
        if (static_cast<int>(shown.size()) >= kShown) break;
        if (e.word.compare(0, lookup.size(), lookup) != 0) continue;
        if (std::find(shown.begin(), shown.end(), e.word) != shown.end()) continue;
        shown.push_back(e.word);
        if (SuggestionDisplayForm(e.word, typed, false) == word) return true;
    }
    return false;
}

void BM_GrammarAgainstFrequency(benchmark::State& state) {
    static const bool loaded =
        LoadMainDictionaryFile(bench_prose::DataFile("dic.lib"), TELLARO_BIN_DIR "/no-user-words.dic", g_mainDictionary)
            .opened;
    if (!loaded) {
        state.SkipWithError("dic.lib is missing: build the lexicon first");
        return;
    }
    const std::vector<std::string> words = bench_prose::FrenchWords(20000);
    if (words.empty()) {
        state.SkipWithError("no French prose found");
        return;
    }
    long long allKeys = 0, grammarKeys = 0, frequencyKeys = 0, lostKeys = 0, uncategorised = 0;
    for (auto _ : state) {
        ResetPredictionContext();
        allKeys = grammarKeys = frequencyKeys = lostKeys = uncategorised = 0;
        std::string text;
        for (const std::string& word : words) {
            allKeys += static_cast<long long>(word.size()) + 1;
            const long long g =
                KeysFor(word, [&](const std::string& typed) { return GrammarOffers(text + typed, word); });
            const long long f = KeysFor(word, [&](const std::string& typed) { return FrequencyOffers(typed, word); });
            grammarKeys += g;
            frequencyKeys += f;
            // The previous word of this word, as the list saw it, has no category.
            if (!g_contextWord.empty() && GetWordCategory(g_contextWord) < 1 && g_contextAtTextStart == 0) {
                ++uncategorised;
                lostKeys += std::max(0LL, g - f);
            }
            text += word + ' ';
            if (text.size() > 4000) text.erase(0, text.size() - 400);
        }
    }
    const auto percent = [&](long long keys) {
        return 100.0 * static_cast<double>(keys) / static_cast<double>(allKeys);
    };
    state.counters["words"] = static_cast<double>(words.size());
    state.counters["saving_percent"] = 100.0 - percent(grammarKeys);
    state.counters["frequency_percent"] = 100.0 - percent(frequencyKeys);
    state.counters["uncategorised_words_percent"] = 100.0 * static_cast<double>(uncategorised) / words.size();
    state.counters["uncategorised_lost_keys"] = static_cast<double>(lostKeys);
    state.counters["uncategorised_lost_percent"] = percent(lostKeys);
}
BENCHMARK(BM_GrammarAgainstFrequency)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
