// syllable-lexicon: writes "libp.lib" from the main dictionary "dic.lib", most frequent words first.
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "tools/lexicon/pronunciation.h"
#include "tools/lexicon/syllable_lexicon.h"

#include <cstdio>
#include <string>

// Flattens the main dictionary's buckets into one word list, hands it to the lexicon writer and,
// with --check, reads the new file back to compare its spoken syllables with the engine's
// phonemes. Each stage needs the one before it, so a failed read or write ends the run early with
// 1, and missing paths with 2. The agreement rate is only printed and does not change the exit
// code.
int main(int argc, char** argv) {
    std::string dic, out;
    size_t check = 0;
    // Flags and values are taken in pairs, so a last flag without a value is ignored: with argc 6,
    // i takes 1 and 3, and argv[5] is not looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--dic")
            dic = argv[i + 1];
        else if (arg == "--out")
            out = argv[i + 1];
        else if (arg == "--check")
            check = size_t(std::atol(argv[i + 1]));
    }
    if (dic.empty() || out.empty()) {
        std::fprintf(stderr, "usage: syllable-lexicon --dic dic.lib --out libp.lib [--check N]\n");
        return 2;
    }
    DictionaryTable table;
    const DictionaryLoadResult loaded = LoadMainDictionaryFile(dic, std::string(), table);
    if (!loaded.opened) {
        std::fprintf(stderr, "syllable-lexicon: cannot read %s\n", dic.c_str());
        return 1;
    }
    std::vector<std::string> words;
    // The writer expects the most frequent words first within each first letter, so the table's
    // order is kept.
    for (int b = 0; b < kDictionaryBucketCount; ++b)
        for (const DictionaryEntry& entry : table.Bucket(b))
            words.push_back(entry.word);
    const int written = lexicon::WriteSyllableLexicon(out, words);
    if (written < 0) {
        std::fprintf(stderr, "syllable-lexicon: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("syllable-lexicon: %d words in %s\n", written, out.c_str());
    if (check > 0) {
        // The check uses the entries read back from the file, so words the writer left out do not
        // count.
        LoadLexicon(out);
        std::vector<LexiconEntry> entries;
        for (const auto& bucket : g_lexicon)
            entries.insert(entries.end(), bucket.begin(), bucket.end());
        std::vector<std::string> misses;
        lexicon::FrenchPhonemes& espeak = lexicon::FrenchPhonemes::Instance();
        const double rate = lexicon::SpokenSyllableAgreement(
            entries, [&espeak](const std::string& t) { return espeak.Phonemes(t); }, check, &misses);
        std::printf("syllable-lexicon: spoken syllables agree with the whole word's phonemes for %.1f%% of %zu words\n",
                    rate * 100, check);
        for (const std::string& miss : misses)
            std::printf("  %s\n", miss.c_str());
    }
    return 0;
}
