// Loading the writing aid's dictionaries through the shared loaders, with its own rules.
#include "penwick/engine/writing_aid_dictionaries.h"

#include "morello2/language/letter_index.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"

#include <fstream>

namespace penwick {

namespace {

// The shared loaders are run with one set of rules, so that words from every source are sorted and
// weighted alike. Words go to g_mainDictionary, divided into buckets by first letter, or to
// g_entryWords for the entry list. Whatever fills the main dictionary calls
// PrepareDictionaryTables first. LoadWritingAidDictionaries runs the start sequence and collects
// missing files instead of stopping at one.
int BucketOfWord(std::string_view word) {
    return WordIndex(word);
}

std::string FoldEntry(std::string_view word) {
    return FoldEntryWord(word);
}

// The priority factor is the one AddNewWordToDictionary uses, so a word weighs the same when added
// now as when its file is loaded later.
const DictionaryFileRules kRules{kFirstRecordFrequency, kPriorityToFrequency, BucketOfWord, FoldEntry, true};

bool Readable(const std::string& path) {
    return std::ifstream(platform::PathFrom1252(path), std::ios::binary).good();
}

} // namespace

// Compared as unsigned: where char is signed, a byte such as 0x9C is negative and would match none
// of these cases.
int LetterIndex(char c) {
    // The ligatures are letters of French: "œuf" goes with the o, "ægosome" with the a.
    switch (static_cast<unsigned char>(c)) {
    // 0x9C and 0x8C are "œ" and "Œ" in 1252; the result is 14, the index of o counted from a.
    case 0x9C:
    case 0x8C:
        return 'o' - 'a';
    case 0xE6:
    case 0xC6:
        return 0;
    default:
        return LetterBucket(c);
    }
}

int WordIndex(std::string_view word) {
    // An empty word is caught first, because front() of an empty view is undefined.
    return word.empty() ? kNoLetterBucket : LetterIndex(word.front());
}

// Folds one byte to one byte, so the length never changes: "élève" gives "eleve". Only the small
// vowels listed are folded; "ç" and accented capitals stay as they are.
std::string FoldEntryWord(std::string_view word) {
    std::string out(word);
    for (char& ch : out) {
        switch (static_cast<unsigned char>(ch)) {
        case 0xE9:
        case 0xE8:
        case 0xEA:
        case 0xEB:
            ch = 'e';
            break;
        case 0xF9:
        case 0xFB:
            ch = 'u';
            break;
        case 0xE0:
        case 0xE2:
            ch = 'a';
            break;
        case 0xEE:
        case 0xEF:
            ch = 'i';
            break;
        case 0xF4:
            ch = 'o';
            break;
        default:
            break;
        }
    }
    return out;
}

std::string MainDictionaryMissingMessage() {
    return "Penwick ne peut pas ouvrir le fichier dic.lib .. ?? ";
}

void PrepareDictionaryTables() {
    // Set only when it differs, since this runs before each load and even each single insertion.
    if (g_mainDictionary.BucketCapacity() != kBucketCapacity) g_mainDictionary.SetBucketCapacity(kBucketCapacity);
    g_languageDictionaryInForce = false;
}

DictionaryLoadResult LoadMainDictionaryFiles(const std::string& dicLibPath, const std::string& newWordsPath) {
    PrepareDictionaryTables();
    DictionaryLoadResult result = LoadMainDictionaryFile(dicLibPath, newWordsPath, g_mainDictionary, kRules);
    if (!result.opened) result.failureMessage = MainDictionaryMissingMessage();
    return result;
}

// The main dictionary comes from the program folder alone, but the new words come from the user's
// copy when there is one, as that is where they are added.
DictionaryLoadResult LoadMainDictionary() {
    return LoadMainDictionaryFiles(platform::InAppFolder(kMainDictionaryFileName),
                                   platform::ReadFilePath(kUserDictionaryFileName));
}

DictionaryLoadResult LoadUserDictionary(const std::string& path) {
    PrepareDictionaryTables();
    DictionaryLoadResult result = LoadWeightedWordFile(path, g_mainDictionary, kRules);
    if (!result.opened) result.failureMessage = FrequencyDictionaryMissingMessage(path);
    return result;
}

bool InsertWordByFrequency(std::string_view word, float frequency) {
    PrepareDictionaryTables();
    // The bucket must come from the same WordIndex that IsInDictionary searches with, or the word
    // would be stored but not found.
    return g_mainDictionary.InsertByFrequency(WordIndex(word), word, frequency);
}

DictionaryLoadResult LoadEntWordListFile(const std::string& path) {
    return LoadEntryWordListFile(path, g_entryWords, kRules);
}

DictionaryLoadResult LoadEntWordList() {
    return LoadEntWordListFile(platform::InAppFolder(kEntryWordFileName));
}

bool IsInDictionary(std::string_view word) {
    // Only the bucket of the first letter is searched, and the bytes must be equal: "eleve" does
    // not find "élève".
    for (const DictionaryEntry& e : g_mainDictionary.Bucket(WordIndex(word)))
        if (e.word == word) return true;
    return false;
}

DictionaryStartup LoadWritingAidDictionaries() {
    DictionaryStartup startup;
    const DictionaryLoadResult main = LoadMainDictionary();
    if (!main.opened) {
        startup.missingFiles.emplace_back(kMainDictionaryFileName);
        startup.messages.push_back(main.failureMessage);
    }
    const std::string entPath = platform::InAppFolder(kEntryWordFileName);
    // Tested apart from the load, whose result is not used. A missing entry list is named among
    // the files but adds no message, unlike the main dictionary.
    if (!Readable(entPath)) startup.missingFiles.emplace_back(kEntryWordFileName);
    LoadEntWordListFile(entPath);
    // Counts the main dictionary after loading; the entry words are kept elsewhere and are not
    // included.
    startup.words = g_mainDictionary.TotalCount();
    return startup;
}

} // namespace penwick
