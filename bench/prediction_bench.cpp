// Benchmarks of word prediction over the dic.lib of the build, on French prose that is not among the sources
// of dic.lib: the French manual pages that Debian's base packages install. For every keystroke of the text the
// context is brought up to date and the whole list is filled with every filter and rule, as while typing.
//   BM_KeystrokeList: mean and p99 of one keystroke over 10,000 keystrokes (counters mean_us, p99_us).
//   BM_KeystrokeSaving: keys typed with the best use of the first five suggestions (a suggestion inserts the
//   word and its blank) against the keys of the whole text, over 20,000 words (counter saving_percent).
#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "platform/system/cp1252.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
}

// The prose lines of the French manual pages, without their markup, as code page 1252 words.
std::vector<std::string> FrenchWords(std::size_t wanted) {
    std::vector<std::string> words;
    std::vector<std::filesystem::path> pages;
    for (const char* folder : {"/usr/share/man/fr/man1", "/usr/share/man/fr/man5", "/usr/share/man/fr/man8"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".gz") pages.push_back(entry.path());
    }
    std::sort(pages.begin(), pages.end());
    for (const auto& page : pages) {
        const std::string command = "zcat '" + page.string() + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) continue;
        std::string utf8;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            utf8.append(buffer, n);
        ::pclose(pipe);
        std::size_t start = 0;
        while (start < utf8.size() && words.size() < wanted) {
            std::size_t end = utf8.find('\n', start);
            if (end == std::string::npos) end = utf8.size();
            std::string line = utf8.substr(start, end - start);
            start = end + 1;
            if (line.empty() || line[0] == '.' || line[0] == '\'') continue;
            // Font changes and escapes of the markup.
            for (const char* escape : {"\\fB", "\\fI", "\\fR", "\\fP", "\\-", "\\(aq", "\\&", "\\ "}) {
                std::size_t at;
                while ((at = line.find(escape)) != std::string::npos)
                    line.replace(at, std::string(escape).size(), escape[1] == '-' ? "-" : " ");
            }
            const std::string text = platform::Utf8ToCp1252(line);
            std::string word;
            for (char ch : text + " ") {
                const auto c = static_cast<unsigned char>(ch);
                if (IsLetter(c) || (c == '\'' && !word.empty())) {
                    word += ch;
                } else if (!word.empty()) {
                    if (word.size() > 1 || IsLetter(static_cast<unsigned char>(word[0]))) words.push_back(word);
                    word.clear();
                }
            }
        }
        if (words.size() >= wanted) break;
    }
    return words;
}

bool LoadDictionary() {
    static const bool loaded =
        LoadMainDictionaryFile(TELLARO_BIN_DIR "/dic.lib", TELLARO_BIN_DIR "/no-user-words.dic", g_mainDictionary)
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
