// The dictionaries in memory: the main dictionary by first-letter bucket, the entry-word list, the spelling list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Limits of the main dictionary: 26 first-letter buckets ('a' to 'z') of at most 10,000 words each, most
// frequent first. The writing aid keeps the same table with buckets of 60,000 words.
inline constexpr int kDictionaryBucketCount = 26;
inline constexpr int kDictionaryBucketCapacity = 10000;
inline constexpr int kWritingAidBucketCapacity = 60000;

// Category given to a word inserted by frequency (user and language dictionaries): no class.
inline constexpr int kNoCategory = -1;

struct DictionaryEntry {
    std::string word;
    float frequency = 0.0f;
    int category = 0;
    int endingClass = 0;
};

// One dictionary: buckets of entries in decreasing order of frequency (equal frequencies keep their order of
// arrival), duplicates allowed. Entry k of bucket b is Entry(b, k) for 0 <= k < Count(b). Storage grows as
// words arrive; the capacity of a bucket is a limit of behaviour.
class DictionaryTable {
public:
    explicit DictionaryTable(int bucketCapacity = kDictionaryBucketCapacity);

    int BucketCapacity() const { return m_bucketCapacity; }
    // A program whose buckets hold more (the writing aid) sets its limit before loading; a smaller limit
    // drops the least frequent entries of the fuller buckets.
    void SetBucketCapacity(int bucketCapacity);
    // Number of used positions of a bucket; 0 for a bucket outside 0..25.
    int Count(int bucket) const;
    bool IsFull(int bucket) const { return Count(bucket) >= m_bucketCapacity; }
    // The used entries of a bucket (empty outside 0..25), for a walk from the most frequent.
    const std::vector<DictionaryEntry>& Bucket(int bucket) const;
    // Entry k of bucket b; the caller keeps 0 <= k < Count(b).
    const DictionaryEntry& Entry(int bucket, int position) const { return m_buckets[bucket][position]; }
    int TotalCount() const;
    // The positions in bucket b, in increasing order, of the entries whose word begins with the first two bytes
    // of `prefix` (which has two or more): a walk of the bucket for a typed prefix visits only these, in the
    // bucket's order. Made for a bucket on first use, kept up to date through appends and insertions and made
    // again after any other change (so, like the changes themselves, not from two threads at once).
    const std::vector<int>& PositionsBeginningWith(int bucket, std::string_view prefix) const;
    // The first entry of bucket b, in the bucket's order, whose word is `word` and whose category fits (nullptr
    // when none): through PositionsBeginningWith for a word of two bytes or more, else a walk of the bucket.
    template <typename Fits> const DictionaryEntry* FirstEntry(int bucket, std::string_view word, Fits fits) const {
        const std::vector<DictionaryEntry>& entries = Bucket(bucket);
        if (word.size() >= 2) {
            for (int k : PositionsBeginningWith(bucket, word)) {
                const DictionaryEntry& e = entries[static_cast<std::size_t>(k)];
                if (e.word == word && fits(e.category)) return &e;
            }
            return nullptr;
        }
        for (const DictionaryEntry& e : entries)
            if (e.word == word && fits(e.category)) return &e;
        return nullptr;
    }
    // Whether bucket b holds `word`.
    bool Holds(int bucket, std::string_view word) const {
        return FirstEntry(bucket, word, [](int) { return true; }) != nullptr;
    }

    // Sets every count to 0 (keeps the storage for the next load).
    void Clear();
    // Frees the storage too (a language dictionary that is no longer in force).
    void Release();
    // Appends at the end of a bucket; false (nothing added) when the bucket is full or out of range.
    bool Append(int bucket, DictionaryEntry entry);
    // Inserts a word at the place its frequency gives it in the bucket of its first letter, with category -1 and
    // the ending class of the word: after every entry of equal or higher frequency. In a full bucket the last
    // entry falls off; a word no more frequent than that last entry is not added.
    void InsertByFrequency(std::string_view word, float frequency);
    // The same into a bucket the caller chose; false when the bucket is outside 0..25 or the word did not
    // enter a full bucket.
    bool InsertByFrequency(int bucket, std::string_view word, float frequency);

private:
    struct PrefixIndex {
        bool made = false;
        std::unordered_map<std::uint16_t, std::vector<int>> positions;
    };
    // Drops the prefix index of a bucket, if it was made, after a change other than an insertion.
    void Changed(int bucket);
    void ChangedAll();
    // The prefix index of a bucket, if it was made, kept up to date with its last entry falling off, or with an
    // entry inserted at `at`.
    void NoteLastEntryDropped(int bucket);
    void NoteInserted(int bucket, std::size_t at);

    int m_bucketCapacity;
    std::array<std::vector<DictionaryEntry>, kDictionaryBucketCount> m_buckets;
    mutable std::array<PrefixIndex, kDictionaryBucketCount> m_prefixIndex;
};

// The French main dictionary ("dic.lib" and the user dictionary): read by the grammar tests, the spelling check
// and the pronunciation tests, whatever dictionary the prediction uses.
// The program reads it on a thread at its start: its uses go through MainDictionary(), which waits for that.
extern DictionaryTable g_mainDictionary;
// g_mainDictionary, once a reading started by FillMainDictionaryInBackground ended (at once when none runs).
DictionaryTable& MainDictionary();
// Runs fill(g_mainDictionary) on a thread of its own; every MainDictionary() until it ended waits for it. Called
// from the main thread.
void FillMainDictionaryInBackground(std::function<void(DictionaryTable&)> fill);
// A language dictionary ("*.dic") chosen for prediction in place of the main one.
extern DictionaryTable g_languageDictionary;
// True while g_languageDictionary is the prediction's dictionary.
extern bool g_languageDictionaryInForce;
// The dictionary the prediction proposes from: the language dictionary in force, else the main dictionary.
DictionaryTable& PredictionDictionary();

// Inserts a word into the main dictionary by frequency (user words, the add-word window).
void InsertWordByFrequency(std::string_view word, float frequency);

// The ending class of a word passed with one trailing blank: 1 for "...ons ", 2 for "...ont " and "...ent ",
// 3 for "...ez ", 4 for "...s " and "...x ", 0 otherwise and for fewer than 4 characters (blank included).
int WordEndingClass(std::string_view wordWithBlank);

// 'B' to 'Z' give 1 to 25; every other byte ('A', small and accented letters included) gives 0.
int UpperLetterIndex(char c);

// The entry-word list ("dico-ent.txt"): words whose final -ent is sounded, by first-letter bucket, at most
// 1,000 per bucket, in file order.
inline constexpr int kEntryWordBucketCapacity = 1000;

class EntryWordList {
public:
    int Count(int bucket) const;
    const std::vector<std::string>& Bucket(int bucket) const;
    void Clear();
    bool Append(int bucket, std::string word);

private:
    std::array<std::vector<std::string>, kDictionaryBucketCount> m_buckets;
};

extern EntryWordList g_entryWords;

// The spelling list: words (lower case) and their phonetic codes (capitals), read in step. Letter starts 0 to
// 25 give the list position of the first entry whose code begins with that UpperLetterIndex, start 26 the
// position of the end entry "zeend"; kNoSpellingStart while none has been read.
inline constexpr int kSpellingLetterSlots = 27;
inline constexpr int kNoSpellingStart = -1;
inline constexpr int kSpellingListMaxEntries = 500000;

extern std::vector<std::string> g_spellingWords;
extern std::vector<std::string> g_spellingCodes;
extern std::array<int, kSpellingLetterSlots> g_spellingLetterStart;
extern int g_spellingListLoaded;

// A hash index of a word list held elsewhere, passed to each call: it keeps only the words' positions and hashes,
// so the list may grow at its end and move to a larger storage under it. A word is found as it stands.
class WordPositionIndex {
public:
    // Indexes words[from, to).
    void Add(const std::vector<std::string>& words, std::size_t from, std::size_t to);
    bool Has(const std::vector<std::string>& words, std::string_view word) const;
    // Every position indexed moves `by` further on: the words were moved there in a longer list.
    void ShiftPositions(std::size_t by);
    void Clear();
    // The different words indexed.
    std::size_t Count() const { return m_count; }

private:
    struct Slot {
        std::uint32_t position = 0; // the word's position + 1; 0 for a free slot
        std::uint32_t hash = 0;
    };
    void Rehash(std::size_t length);

    std::vector<Slot> m_slots; // open addressing, a power of two long, at most half full
    std::size_t m_count = 0;
};

// Whether the spelling list holds the word (lower case), as a walk of the whole list would find it; in constant
// time, from an index that follows the words added at the list's end. The list only grows at its end or is emptied
// with ResetDictionaryTables.
bool SpellingListHas(std::string_view lowerWord);
// The index of words that were just placed at g_spellingWords[from, from + n), made beforehand over those n words
// alone (on the thread that read them): it becomes the spelling list's index, with the words before `from`
// added to it.
void JoinSpellingListIndex(WordPositionIndex index, std::size_t from, std::size_t n);

// Empties every table of this file (tests).
void ResetDictionaryTables();
