// The writing aid's dictionaries over the shared prediction tables: "dic.lib" with the new words, or one user
// dictionary in its place, and the entry-word list, read with the writing aid's own rules (buckets of 60,000
// words, letters only, "dic.lib" record i at frequency 60,000 - i, a priority worth 10).
#pragma once

#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"

#include <string>
#include <string_view>
#include <vector>

namespace penwick {

// The words of a bucket the writing aid keeps (2,100,000 entries in all on the 35-bucket table of the former
// program; the letters use 26 of them, the others were never addressed).
inline constexpr int kBucketCapacity = kWritingAidBucketCapacity;
// A user word of priority p weighs p x 10.
inline constexpr float kPriorityToFrequency = 10.0f;
// The frequency of the first "dic.lib" record.
inline constexpr float kFirstRecordFrequency = 60000.0f;

// The bucket of a character: lower-cased, accents folded, 0 to 25 for 'a' to 'z'; negative for a character that
// has no bucket (digits, punctuation, blanks).
int LetterIndex(char c);
// The bucket of a word's first character; negative for the empty word.
int WordIndex(std::string_view word);

// The "dico-ent.txt" fold: é è ê ë to e, ù û to u, à â to a, î ï to i, ô to o.
std::string FoldEntryWord(std::string_view word);

// "Penwick ne peut pas ouvrir le fichier dic.lib .. ?? ".
std::string MainDictionaryMissingMessage();

// Gives the prediction's table (g_mainDictionary, which the shared list builder and the grammar read) buckets
// of 60,000 words; the language dictionary of Morello2 is never in force in the writing aid.
void PrepareDictionaryTables();

// Reads "dic.lib" and then the new-words file into the buckets, replacing what they held. When "dic.lib" cannot
// be opened the buckets keep their content, the new words are not read and failureMessage holds the message.
DictionaryLoadResult LoadMainDictionaryFiles(const std::string& dicLibPath, const std::string& newWordsPath);
// The program folder's "dic.lib" and the user's "dico-nouveaux-mots.dic".
DictionaryLoadResult LoadMainDictionary();
// Replaces the buckets by the words of one "*.dic" file (priority x 10): the main dictionary is out of memory
// until it is loaded again. A file that cannot be read leaves the buckets as they were, with the message
// "le dictionnaire <path>  est introuvable !".
DictionaryLoadResult LoadUserDictionary(const std::string& path);
// One word into its bucket by frequency (category -1); false when the word has no bucket or a full bucket
// refused it.
bool InsertWordByFrequency(std::string_view word, float frequency);
// "dico-ent.txt" into g_entryWords (left as it was when the file is missing; a word without a bucket ends the
// reading; two equal consecutive lines are stored once).
DictionaryLoadResult LoadEntWordListFile(const std::string& path);
DictionaryLoadResult LoadEntWordList();

// True when the word, compared byte for byte, stands in its bucket.
bool IsInDictionary(std::string_view word);

// What the start-up loaded: the file names that could not be read ("dic.lib", "dico-ent.txt") and the messages
// to show (empty when all is there). A missing new-words file is normal (no user words yet) and not listed.
struct DictionaryStartup {
    std::vector<std::string> missingFiles;
    std::vector<std::string> messages;
    int words = 0;
};
DictionaryStartup LoadWritingAidDictionaries();

} // namespace penwick
