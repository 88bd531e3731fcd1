// How well the spelling suggestions correct the sound-alike misspellings a pupil makes ("fére" for "faire",
// "bato" for "bateau"), over the spelling list of the build.
//   BM_SoundAlikeCorrection: the word meant is the first suggestion (counter first_percent) or among the first
//   five (five_percent), for misspellings of the 300 most common words of French prose that is not among the
//   sources of the dictionaries (the French manual pages, or the text TELLARO_BENCH_TEXT names); with
//   hunspell-fr's suggestions on the same list (hunspell_first_percent, hunspell_five_percent) when the
//   benchmark is built with hunspell; ms_per_search, the time of one search of ours. TELLARO_BENCH_MISSPELLINGS
//   names a UTF-8 file of lines "misspelt meant" to measure instead of the made list; TELLARO_BENCH_SHOW=1 prints
//   each case.
//   BM_KnownWordLookUp: what the check of one typed word costs (IsKnownWord, as each key of the check while
//   typing and each word of the checking pass look a word up in the main dictionary and the spelling list), in
//   nanoseconds a word (counter ns_per_word), over the words of the prose (0) and over those words made unknown
//   with a letter added (1), which walk everything they are looked up in.
// The misspellings are made by pupils' sound-alike rewritings of the word (ai -> é, au and eau -> o, ph -> f,
// th -> t, qu -> k, a doubled consonant made single, final -er -> é...), two of them for longer words, and only
// those that are no word of the spelling list are kept.
#include "morello2/language/spell_check.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/spelling_suggestions.h"
#include "platform/system/cp1252.h"

#include "bench/french_prose.h"

#include <benchmark/benchmark.h>

#ifdef TELLARO_BENCH_HUNSPELL
#include <hunspell/hunspell.hxx>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Misspelling {
    std::string typed; // code page 1252
    std::string meant;
};

// One sound-alike rewriting: `from` becomes `to`, at its first place, or at the word's end only.
struct Rewrite {
    const char* from; // UTF-8
    const char* to;
    bool atEnd;
};
constexpr Rewrite kRewrites[] = {
    {"eaux", "o", true}, {"eau", "o", true},  {"ph", "f", false},  {"th", "t", false},  {"aient", "é", true},
    {"ait", "é", true},  {"ais", "é", true},  {"ai", "é", false},  {"au", "o", false},  {"er", "é", true},
    {"ez", "é", true},   {"qu", "k", false},  {"ss", "s", false},  {"mm", "m", false},  {"nn", "n", false},
    {"tt", "t", false},  {"ll", "l", false},  {"pp", "p", false},  {"rr", "r", false},  {"ff", "f", false},
    {"ç", "s", false},   {"ce", "se", false}, {"ci", "si", false}, {"ge", "je", false}, {"gi", "ji", false},
    {"en", "an", false}, {"an", "en", false}, {"y", "i", false},   {"è", "ai", false},  {"ê", "ai", false},
    {"ent", "e", true},  {"t", "", true},     {"s", "", true},     {"x", "", true},
};

// Applies the first rewriting from `first` on that changes the word; returns its index, or -1.
int ApplyRewrite(std::string& word, int first) {
    for (int r = first; r < static_cast<int>(std::size(kRewrites)); ++r) {
        const std::string from = platform::Utf8ToCp1252(kRewrites[r].from);
        const std::string to = platform::Utf8ToCp1252(kRewrites[r].to);
        std::size_t at = std::string::npos;
        if (kRewrites[r].atEnd) {
            if (word.size() > from.size() + 1 && word.compare(word.size() - from.size(), from.size(), from) == 0)
                at = word.size() - from.size();
        } else if (word.size() > 2) {
            at = word.find(from);
        }
        if (at == std::string::npos) continue;
        word.replace(at, from.size(), to);
        return r;
    }
    return -1;
}

// The misspellings of the most common words of the prose that the spelling list knows.
std::vector<Misspelling> MadeMisspellings(std::size_t wanted) {
    std::map<std::string, int> counts;
    for (const std::string& word : bench_prose::FrenchWords(200000)) {
        const std::string lower = platform::ToLower1252(word);
        if (lower.size() >= 3 && lower.find('\'') == std::string::npos) ++counts[lower];
    }
    std::vector<std::pair<std::string, int>> ranked(counts.begin(), counts.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<Misspelling> list;
    for (const auto& [word, count] : ranked) {
        if (list.size() >= wanted) break;
        if (!SpellingListHas(word)) continue;
        std::string once = word;
        const int rule = ApplyRewrite(once, 0);
        if (rule < 0) continue;
        std::string twice = once;
        const bool second = word.size() >= 7 && ApplyRewrite(twice, rule + 1) >= 0;
        if (second && !SpellingListHas(twice))
            list.push_back({twice, word});
        else if (!SpellingListHas(once))
            list.push_back({once, word});
    }
    return list;
}

std::vector<Misspelling> ReadMisspellings(const char* path) {
    std::vector<Misspelling> list;
    std::ifstream in(path, std::ios::binary);
    std::string typed, meant;
    while (in >> typed >> meant)
        list.push_back({platform::Utf8ToCp1252(typed), platform::Utf8ToCp1252(meant)});
    return list;
}

void BM_SoundAlikeCorrection(benchmark::State& state) {
    LoadSpellingDictionaryFiles(bench_prose::DataFile("dcp.lib"), TELLARO_BIN_DIR "/no-user-words.dic");
    if (g_spellingWords.size() < 2) {
        state.SkipWithError("dcp.lib is missing: build the lexicon first");
        return;
    }
    const char* listPath = std::getenv("TELLARO_BENCH_MISSPELLINGS");
    const std::vector<Misspelling> list = listPath && *listPath ? ReadMisspellings(listPath) : MadeMisspellings(300);
    if (list.empty()) {
        state.SkipWithError("no misspellings: no French prose found");
        return;
    }
    const bool show = std::getenv("TELLARO_BENCH_SHOW") != nullptr;
    int first = 0, five = 0;
    double searchSeconds = 0;
    for (auto _ : state) {
        first = five = 0;
        for (const Misspelling& m : list) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<std::string> found = SpellingSuggestions(m.typed, SuggestionSearch::SpellingWindow);
            searchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const auto at = std::find(found.begin(), found.end(), m.meant);
            const long rank = at == found.end() ? -1 : at - found.begin();
            first += rank == 0;
            five += rank >= 0 && rank < 5;
            if (show) {
                std::string shown;
                for (std::size_t i = 0; i < found.size() && i < 5; ++i)
                    shown += " " + platform::Cp1252ToUtf8(found[i]);
                std::printf("%s -> %s: rank %ld;%s\n", platform::Cp1252ToUtf8(m.typed).c_str(),
                            platform::Cp1252ToUtf8(m.meant).c_str(), rank, shown.c_str());
            }
        }
    }
    const double n = static_cast<double>(list.size());
    state.counters["misspellings"] = n;
    state.counters["first_percent"] = 100.0 * first / n;
    state.counters["five_percent"] = 100.0 * five / n;
    state.counters["ms_per_search"] = 1000.0 * searchSeconds / n / static_cast<double>(state.iterations());
#ifdef TELLARO_BENCH_HUNSPELL
    Hunspell hunspell("/usr/share/hunspell/fr_FR.aff", "/usr/share/hunspell/fr_FR.dic");
    int hFirst = 0, hFive = 0;
    for (const Misspelling& m : list) {
        const std::vector<std::string> found = hunspell.suggest(platform::Cp1252ToUtf8(m.typed));
        const auto at = std::find(found.begin(), found.end(), platform::Cp1252ToUtf8(m.meant));
        const long rank = at == found.end() ? -1 : at - found.begin();
        hFirst += rank == 0;
        hFive += rank >= 0 && rank < 5;
    }
    state.counters["hunspell_first_percent"] = 100.0 * hFirst / n;
    state.counters["hunspell_five_percent"] = 100.0 * hFive / n;
#endif
}
BENCHMARK(BM_SoundAlikeCorrection)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KnownWordLookUp(benchmark::State& state) {
    ResetDictionaryTables();
    LoadMainDictionaryFile(bench_prose::DataFile("dic.lib"), TELLARO_BIN_DIR "/no-user-words.dic", g_mainDictionary);
    LoadSpellingDictionaryFiles(bench_prose::DataFile("dcp.lib"), TELLARO_BIN_DIR "/no-user-words.dic");
    if (g_spellingWords.size() < 2 || g_mainDictionary.TotalCount() == 0) {
        state.SkipWithError("dic.lib or dcp.lib is missing: build the lexicon first");
        return;
    }
    std::vector<std::string> words = bench_prose::FrenchWords(20000);
    if (words.empty()) {
        state.SkipWithError("no French prose found");
        return;
    }
    if (state.range(0) == 1)
        for (std::string& w : words)
            w += 'q';
    IsKnownWord(words.front()); // the spelling list's index made, as before any pass
    std::size_t known = 0;
    double seconds = 0;
    for (auto _ : state) {
        known = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& w : words)
            known += IsKnownWord(w) ? 1 : 0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double looked = static_cast<double>(words.size()) * static_cast<double>(state.iterations());
    state.counters["ns_per_word"] = 1e9 * seconds / looked;
    state.counters["known_percent"] = 100.0 * static_cast<double>(known) / static_cast<double>(words.size());
    ResetDictionaryTables();
}
BENCHMARK(BM_KnownWordLookUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
