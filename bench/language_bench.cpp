// Benchmarks of the language engine: PhoneticKey over 100,000 generated words, and the main-dictionary and
// spelling-list loads from generated files of full size.
#include "morello2/language/phonetic_key.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// French-looking capital words built from common spellings, so that most rules find something to do.
std::vector<std::string> GeneratedWords(std::size_t count) {
    // Pieces are code page 1252 bytes: \xC9 is É and \x8C is Œ. A hex escape takes in every hex
    // digit after it, so \xC9T works because T is not one, while an É followed by A to F would
    // need two adjacent literals.
    static const char* const kPieces[] = {
        "PH",  "AR",       "MA",  "CIE", "BA",  "TEAU", "CHO", "CO",  "LAT",  "\xC9",  "COLE",
        "TH",  "\xC9\xC2", "TRE", "EN",  "FAN", "T",    "PAR", "LER", "LENT", "\xC9T", "HI",
        "VER", "C\x8C",    "UR",  "GN",  "QU",  "EAU",  "OI",  "AIN", "ON",   "ILLE",  "TION",
        "SS",  "MM",       "CH",  "IEN", "EU",  "X",    "S",   "D",   "AU",   "OU",    "GE",
    };
    constexpr std::size_t kPieceCount = std::size(kPieces);
    // The fixed seed gives the same words in each run, and a shorter list is the beginning of a
    // longer one. The remainders below keep this true across standard libraries, which a
    // distribution class would not promise.
    std::mt19937 random(1234);
    std::vector<std::string> words;
    words.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string w;
        // Two to five pieces, so a word has from 2 bytes (T then S) to 20 (five pieces of four).
        // Duplicates can occur.
        const int pieces = 2 + static_cast<int>(random() % 4);
        for (int p = 0; p < pieces; ++p)
            w += kPieces[random() % kPieceCount];
        words.push_back(std::move(w));
    }
    return words;
}

void BM_PhoneticKey100k(benchmark::State& state) {
    const std::vector<std::string> words = GeneratedWords(100000);
    for (auto _ : state) {
        // Summing the key lengths gives the calls a result that is used, so they cannot be dropped
        // as dead code.
        std::size_t total = 0;
        for (const std::string& w : words)
            total += PhoneticKey(w).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}
BENCHMARK(BM_PhoneticKey100k)->Unit(benchmark::kMillisecond);

// Owns a temporary folder with the three input files, written on construction and removed on
// destruction.
class Files {
public:
    Files() {
        // The process id keeps two benchmark runs at the same time out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("tellaro-bench-language-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::vector<MainDictionaryRecord> records;
        std::vector<SpellingEntry> spelling;
        const std::vector<std::string> words = GeneratedWords(kDicLibMaxRecords);
        for (std::size_t i = 0; i < words.size(); ++i) {
            std::string lower;
            for (char c : words[i])
                lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
            // The number cycles from 1 to 34: record 33 gets 34 and record 34 gets 1 again.
            records.push_back({lower.substr(0, kDicLibWordMax), static_cast<int>(1 + i % 34)});
            // The key comes from the capital word, as in the PhoneticKey benchmark, not from its
            // lowered form.
            spelling.push_back({lower, PhoneticKey(words[i])});
        }
        WriteMainDictionaryFile(File("dic.lib"), records);
        WriteSpellingDictionaryFile(File("dcp.lib"), spelling);
        std::string user;
        // Lines look like "mot0", a tab, "1", a space and a newline; the number returns to 1 at
        // mot20.
        for (int i = 0; i < 500; ++i)
            user += "mot" + std::to_string(i) + "\t" + std::to_string(1 + i % 20) + " \n";
        std::FILE* f = std::fopen(File("dico-nouveaux-mots.dic").c_str(), "wb");
        std::fwrite(user.data(), 1, user.size(), f);
        std::fclose(f);
    }
    ~Files() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string File(const char* name) const { return (m_folder / name).string(); }

private:
    std::filesystem::path m_folder;
};

// The files are built on the first call, which both load benchmarks make before their timed loop,
// and are then shared until the program exits.
const Files& BenchFiles() {
    static const Files files;
    return files;
}

void BM_LoadMainDictionary(benchmark::State& state) {
    const Files& files = BenchFiles();
    for (auto _ : state) {
        const DictionaryLoadResult r =
            LoadMainDictionaryFile(files.File("dic.lib"), files.File("dico-nouveaux-mots.dic"), g_mainDictionary);
        benchmark::DoNotOptimize(r.wordsLoaded);
    }
    state.counters["words"] = g_mainDictionary.TotalCount();
}
BENCHMARK(BM_LoadMainDictionary)->Unit(benchmark::kMillisecond);

void BM_LoadSpellingDictionary(benchmark::State& state) {
    const Files& files = BenchFiles();
    for (auto _ : state) {
        // Both lists are emptied inside the loop so that each pass loads into empty lists; the
        // clearing is part of the time.
        g_spellingWords.clear();
        g_spellingCodes.clear();
        LoadSpellingDictionaryFiles(files.File("dcp.lib"), files.File("dico-nouveaux-mots.dic"));
        benchmark::DoNotOptimize(g_spellingWords.size());
    }
    state.counters["entries"] = static_cast<double>(g_spellingWords.size());
}
BENCHMARK(BM_LoadSpellingDictionary)->Unit(benchmark::kMillisecond);

} // namespace
