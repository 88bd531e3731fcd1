// The dictionary files of the program folder: their formats, the loaders into the tables, and their writers.
//
// "dic.lib", the main dictionary: binary, little-endian, no header, records of 36 bytes in decreasing order of
// frequency: a signed 32-bit stored code (the category code times the divisor of the record's number n, see
// DicLibDivisor), then the word in 32 bytes of code page 1252, NUL-terminated and zero-filled (at most 31
// characters). Record n has frequency 59,999 - n in Morello2 (see DictionaryFileRules). A record whose word is "ZEND"
// (capitals) ends the file; at most 60,000 records are read. Records of category 22 are skipped but keep their number.
//
// "dcp.lib", the spelling list: text, code page 1252, two lines per entry: the word (lower case) and its
// phonetic key (capitals), each packed with the code tables of phonetic_key.h. Entries are grouped by
// UpperLetterIndex of the key's first character, in increasing order; the last entry is the word "zeend".
//
// "dico-ent.txt": text, code page 1252, one word a line (lines of more than 254 characters are read as pieces
// of 254): the words whose final -ent is sounded.
//
// "dico-nouveaux-mots.dic" (the user dictionary) and the other "*.dic" files: text, code page 1252, one word and
// its weight a line ("word<TAB>weight"); the weight is a decimal number read in the C locale. A word may hold
// blanks: the weight is the line's last token. Frequency = weight x 3,000 in Morello2.
#pragma once

#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_tables.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kMainDictionaryFileName = "dic.lib";
inline constexpr std::string_view kUserDictionaryFileName = "dico-nouveaux-mots.dic";
inline constexpr std::string_view kEntryWordFileName = "dico-ent.txt";
inline constexpr std::string_view kSpellingDictionaryFileName = "dcp.lib";

// "dic.lib" layout and limits.
inline constexpr int kDicLibRecordSize = 36;
inline constexpr int kDicLibWordSize = 32;
inline constexpr int kDicLibWordMax = 31;
inline constexpr int kDicLibMaxRecords = 60000;
inline constexpr int kDicLibSkippedCategory = 22;
inline constexpr std::string_view kDicLibEndWord = "ZEND";
// Divisor of record n: (B1 + n mod P1) x (B2 + n mod P2).
inline constexpr int kDicLibBase1 = 3;
inline constexpr int kDicLibPeriod1 = 7;
inline constexpr int kDicLibBase2 = 2;
inline constexpr int kDicLibPeriod2 = 5;
int DicLibDivisor(int recordNumber);

// Weighted word files.
inline constexpr int kWeightedWordMax = 255;
inline constexpr float kWeightToFrequency = 3000.0f;
// The end entry of "dcp.lib".
inline constexpr std::string_view kSpellingEndWord = "zeend";
// "dico-ent.txt" lines are read in pieces of this many characters.
inline constexpr std::size_t kEntryWordLinePiece = 254;

// What a loader did. failureMessage is the text (1252) of the warning the owner window shows, empty when none is
// due (a missing optional file gives no message).
struct DictionaryLoadResult {
    bool opened = false;
    int wordsLoaded = 0;
    std::string failureMessage;
};

// What differs between the programs that read these files (Morello2 and the writing aid): the frequency of the
// first "dic.lib" record (record n gets first - n), the factor from a weighted file's weight to a frequency,
// the bucket of a word (a negative bucket: the word is not stored), the fold of "dico-ent.txt" words and
// whether a "dico-ent.txt" word without a bucket ends the reading. The defaults are Morello2's.
struct DictionaryFileRules {
    float firstFrequency = static_cast<float>(kDicLibMaxRecords - 1);
    float weightToFrequency = kWeightToFrequency;
    int (*bucketOf)(std::string_view word) = WordBucket;
    std::string (*foldEntryWord)(std::string_view word) = FoldBroadAccents;
    bool entryWordWithoutBucketEnds = false;
};
inline constexpr DictionaryFileRules kMorello2DictionaryRules{};

// "Quenmar ne peut pas ouvrir le fichier dic.lib .. ?? " and "le dictionnaire <path>  est introuvable !".
std::string MainDictionaryMissingMessage();
std::string FrequencyDictionaryMissingMessage(std::string_view path);

// Loads "dic.lib" and then merges the user dictionary (each word as written, at priority x 3,000) into the
// table. When "dic.lib" cannot be opened the table stays as it was and the user dictionary is not read.
DictionaryLoadResult LoadMainDictionaryFile(const std::string& dicLibPath, const std::string& userDictionaryPath,
                                            DictionaryTable& table,
                                            const DictionaryFileRules& rules = kMorello2DictionaryRules);
// The pairs of a weighted word file inserted by frequency (weight x rules.weightToFrequency) into a table that
// is emptied first; nothing changes when the file cannot be opened (opened false, no message).
DictionaryLoadResult LoadWeightedWordFile(const std::string& path, DictionaryTable& table,
                                          const DictionaryFileRules& rules = kMorello2DictionaryRules);
// The program folder's main and user dictionaries into g_mainDictionary; the prediction uses it again.
DictionaryLoadResult LoadMainDictionary();
// The same, with "dic.lib" opened at once (opened and failureMessage are known on return, wordsLoaded stays 0)
// and read on a thread while the program goes on: every use through MainDictionary() waits for the whole.
DictionaryLoadResult LoadMainDictionaryInBackground();
// A language dictionary ("*.dic", full path) for prediction in place of the main one. The French main dictionary
// stays in memory for spelling and grammar. When the file cannot be opened nothing changes.
DictionaryLoadResult LoadFrequencyDictionary(const std::string& path);

// "dico-ent.txt" into a list (left as it was when the file is missing); returns the words stored.
DictionaryLoadResult LoadEntryWordListFile(const std::string& path, EntryWordList& list,
                                           const DictionaryFileRules& rules = kMorello2DictionaryRules);
void LoadEntryWordList();

// "dcp.lib" and then the user dictionary (keys made with PhoneticKey) appended to the spelling list; sets
// g_spellingListLoaded. Either file may be missing.
void LoadSpellingDictionaryFiles(const std::string& dcpPath, const std::string& userDictionaryPath);
void LoadSpellingDictionary();
// Starts reading "dcp.lib" on a thread of its own (when the list is not loaded nor being read); nothing is changed
// until the list is needed.
void LoadSpellingDictionaryInBackground();
// Loads the spelling list the first time it is needed: the read on its thread is waited for (started now when it
// was not), with the window's events let through meanwhile, but not the pupil's input.
void EnsureSpellingDictionaryLoaded();

struct WeightedWord {
    std::string word;
    float weight = 0.0f;
};
// The pairs of a weighted word file, in file order; false when it cannot be opened. Lines without a readable
// weight, and words of more than 255 characters, are skipped.
bool ReadWeightedWordFile(const std::string& path, std::vector<WeightedWord>& words);

// Writers for the lexicon tools. Each writes a temporary file beside the target and renames it over the target,
// so a failure never leaves half a file; each returns false when the file could not be written.
struct MainDictionaryRecord {
    std::string word;
    int category = 0;
};
// One 36-byte record of "dic.lib" with the divisor of its number.
std::string EncodeMainDictionaryRecord(int recordNumber, int category, std::string_view word);
// The records in order (most frequent first) and the end record. Words that are empty, longer than 31
// characters or equal to "ZEND" are left out; written counts the records written before the end record.
bool WriteMainDictionaryFile(const std::string& path, const std::vector<MainDictionaryRecord>& records,
                             int* written = nullptr);

struct SpellingEntry {
    std::string word; // lower case
    std::string key;  // capitals, as PhoneticKey gives it
};
// The entries grouped by the key's letter index (stable within a group), packed, then "zeend". Entries that
// cannot be packed, are empty, hold a line break or are "zeend" itself are left out and counted in skipped.
bool WriteSpellingDictionaryFile(const std::string& path, const std::vector<SpellingEntry>& entries,
                                 int* skipped = nullptr);

bool WriteEntryWordFile(const std::string& path, const std::vector<std::string>& words);
