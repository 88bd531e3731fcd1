// Fuzz target of the dictionary readers: the main dictionary with the user's word file, a weighted word file
// ("*.dic"), the entry word list, the spelling list and the pronunciation lexicon. The input's first byte picks
// the reader, the rest is the file. Any input is read without a crash, a hang or a leak, and within the tables'
// capacities.
#include "fuzz_input.h"

#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/speech/lexicon.h"

#include <cstdlib>

namespace {

enum Reader : std::uint8_t { kMain, kWeighted, kEntryWords, kSpelling, kLexicon, kReaders };

fuzzinput::MemoryFile* g_file = nullptr;
fuzzinput::MemoryFile* g_userFile = nullptr;

std::string Seed(Reader reader, const std::string& bytes) {
    return std::string(1, static_cast<char>(reader)) + bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    g_file = new fuzzinput::MemoryFile;
    g_userFile = new fuzzinput::MemoryFile;
    std::string main;
    for (int n = 0; n < 4; ++n)
        main += EncodeMainDictionaryRecord(n, n + 1, std::string("mot") + char('a' + n));
    main += EncodeMainDictionaryRecord(4, 0, "ZEND");
    LexiconEntry entry{"oignon", "o-gnon", "oi-gnon", "o-gnon", "oi-gnon"};
    fuzzinput::WriteSeeds(fuzzinput::EmptyCorpus(*argc, *argv),
                          {Seed(kMain, main), Seed(kWeighted, "maison 12\nchat\n5\nbonne nuit 3.5\na 1 b 2\n"),
                           Seed(kEntryWords, "abeille\nabri\nabri\nzoo\n"),
                           Seed(kSpelling, "maison\nMEZON\nzeend\nZ\n"),
                           Seed(kLexicon, EncodeLexiconRecord(entry, 3) + LexiconEndRecord())});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Reader reader = static_cast<Reader>(data[0] % kReaders);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    ResetDictionaryTables();
    switch (reader) {
    case kMain: {
        // The second half of the input is the user's word file, merged into the table.
        const std::string_view user = bytes.substr(bytes.size() / 2);
        const std::string& userPath = g_userFile->Hold(user);
        const DictionaryLoadResult r =
            LoadMainDictionaryFile(g_file->Hold(bytes.substr(0, bytes.size() / 2)), userPath, g_mainDictionary);
        if (!r.opened || r.wordsLoaded < 0) std::abort();
        break;
    }
    case kWeighted: {
        std::vector<WeightedWord> words;
        if (!ReadWeightedWordFile(g_file->Hold(bytes), words)) std::abort();
        for (const WeightedWord& w : words)
            if (w.word.empty() || w.word.size() > static_cast<size_t>(kWeightedWordMax)) std::abort();
        LoadWeightedWordFile(g_file->Hold(bytes), g_languageDictionary);
        break;
    }
    case kEntryWords:
        LoadEntryWordListFile(g_file->Hold(bytes), g_entryWords);
        break;
    case kSpelling:
        LoadSpellingDictionaryFiles(g_file->Hold(bytes), g_userFile->Hold(bytes.substr(bytes.size() / 2)));
        if (g_spellingWords.size() != g_spellingCodes.size()) std::abort();
        break;
    case kLexicon:
        ResetLexicon();
        if (LoadLexicon(g_file->Hold(bytes)) < 0) std::abort();
        break;
    default:
        break;
    }
    return 0;
}
