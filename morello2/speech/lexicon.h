// The syllable lexicon "libp.lib": for French words, their written and spoken syllables, in 35 first-letter
// buckets, read once at start-up; the record format shared with the tool that writes the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kLexiconBuckets = 35;
inline constexpr int kLexiconBucketCapacity = 20000;
inline constexpr int kLexiconRecordLimit = 150000;
inline constexpr int kLexiconRecordSize = 156;

// One word of the lexicon; syllables are separated by "_".
struct LexiconEntry {
    std::string word;
    std::string spokenJoined; // a final mute-e syllable joined to the one before
    std::string writtenJoined;
    std::string spokenSplit; // a final mute-e syllable kept apart
    std::string writtenSplit;
};

// The fields of a record: offset and width.
struct LexiconField {
    int offset;
    int width;
};
inline constexpr LexiconField kLexiconWord{0, 22};
inline constexpr LexiconField kLexiconSpokenJoined{22, 34};
inline constexpr LexiconField kLexiconBucket{56, 4};
inline constexpr LexiconField kLexiconWrittenJoined{60, 29};
inline constexpr LexiconField kLexiconSpokenSplit{89, 34};
inline constexpr LexiconField kLexiconWrittenSplit{123, 33};

// The buckets, in file order (index 0 to kLexiconBuckets - 1).
extern std::vector<std::vector<LexiconEntry>> g_lexicon;

// The character substitution of the file's text fields. It swaps ten pairs of letters, so applying it twice
// gives the text back: the writer and the reader use the same function.
std::string SubstituteLexiconChars(std::string_view text);

// Reads the lexicon file into g_lexicon (emptied first) and adds the three long words by hand. Stops at the end
// record ("ZEND", any case), after kLexiconRecordLimit records, or at the last whole record; skips records with
// a bucket outside 0..34 and records beyond a full bucket. A missing file leaves the lexicon empty. Returns the
// number of entries read from the file, -1 when it cannot be opened.
int LoadLexicon(const std::string& path);

// The same reading on a thread of its own, so that the program's start does not wait for it; every use of the
// lexicon (a look-up, another load, the reset) first waits until it is read. Called from the main thread.
void LoadLexiconInBackground(const std::string& path);

// The 156-byte record of an entry; empty when a field does not fit its width.
std::string EncodeLexiconRecord(const LexiconEntry& entry, int bucket);
// The end record.
std::string LexiconEndRecord();

// The first entry of bucket b whose word equals word, compared without regard to case; null when none.
const LexiconEntry* FindLexiconEntry(int bucket, std::string_view word);

// Empties the lexicon (tests).
void ResetLexicon();
