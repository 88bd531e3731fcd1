// The dictionary tables in memory and the ordered insertion by frequency.
#include "morello2/prediction/dictionary_tables.h"

#include "morello2/language/letter_index.h"
#include "platform/system/background_read.h"

#include <algorithm>

// Holds the word tables that prediction and spelling share, and keeps them ordered and searchable.
// The main table may be filled on a thread, so code reaches it through MainDictionary(), which
// waits for the fill. The flag below decides whether prediction uses the language table instead.
// The spelling words and codes are parallel lists with a hash index that catches up at each
// look-up. Buckets are kept by decreasing frequency, each with an index by first two characters
// that is made on demand and adjusted or dropped at each change.
DictionaryTable g_mainDictionary;
DictionaryTable g_languageDictionary;
bool g_languageDictionaryInForce = false;
EntryWordList g_entryWords;

namespace {
// A local static is made at its first use, so it is ready whatever the order in which globals are
// initialised.
platform::BackgroundRead& MainDictionaryReading() {
    static platform::BackgroundRead reading;
    return reading;
}
} // namespace

// The wait comes with each call. Code that names g_mainDictionary directly goes without it.
DictionaryTable& MainDictionary() {
    MainDictionaryReading().Wait();
    return g_mainDictionary;
}

void FillMainDictionaryInBackground(std::function<void(DictionaryTable&)> fill) {
    // The fill gets the table itself: going through MainDictionary() here would make the thread
    // wait for its own end.
    MainDictionaryReading().Start([fill = std::move(fill)] { fill(g_mainDictionary); });
}

std::vector<std::string> g_spellingWords;
std::vector<std::string> g_spellingCodes;
// Filled with the mark for "no entry" before any load, because 0 is a real position.
std::array<int, kSpellingLetterSlots> g_spellingLetterStart = [] {
    std::array<int, kSpellingLetterSlots> a{};
    a.fill(kNoSpellingStart);
    return a;
}();
int g_spellingListLoaded = 0;

namespace {

// Different words may share a value, so a match is confirmed on the words themselves.
std::uint32_t HashOf(std::string_view word) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(word));
}

} // namespace

// Slots hold a position plus one, leaving 0 for a free slot, and no text. The same list must
// therefore be given to Add and Has. A word met twice keeps the position already stored.
void WordPositionIndex::Add(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    to = std::min(to, words.size());
    if (from >= to) return;
    // Room for every word at once, at most half the slots used.
    std::size_t length = std::max<std::size_t>(m_slots.size(), 1024);
    // The length starts at 1,024 and doubles, so it stays a power of two, as the masks need. 512
    // words fit in 1,024 slots; 600 need 2,048. Half the slots being free is what ends each probe.
    while ((m_count + (to - from)) * 2 > length)
        length *= 2;
    if (length != m_slots.size()) Rehash(length);
    for (std::size_t position = from; position < to; ++position) {
        const std::string& word = words[position];
        const std::uint32_t hash = HashOf(word);
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = hash & mask;
        // Steps to the next slot, round to the start, until the word or a free slot turns up. The
        // hash is compared first to spare most text comparisons.
        for (; m_slots[at].position != 0; at = (at + 1) & mask)
            if (m_slots[at].hash == hash && words[m_slots[at].position - 1] == word) break;
        if (m_slots[at].position != 0) continue; // the word is in already
        m_slots[at] = {static_cast<std::uint32_t>(position + 1), hash};
        ++m_count;
    }
}

bool WordPositionIndex::Has(const std::vector<std::string>& words, std::string_view word) const {
    // With no slots the mask would wrap round and the loop would read outside the vector.
    if (m_slots.empty()) return false;
    const std::uint32_t hash = HashOf(word);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask; m_slots[at].position != 0; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        // The position is checked against the list because the list may have become shorter since
        // it was indexed.
        if (slot.hash == hash && slot.position - 1 < words.size() && words[slot.position - 1] == word) return true;
    }
    return false;
}

// A slot's place depends on the hash alone, so the positions can move without a rehash.
void WordPositionIndex::ShiftPositions(std::size_t by) {
    for (Slot& slot : m_slots)
        if (slot.position != 0) slot.position += static_cast<std::uint32_t>(by);
}

void WordPositionIndex::Clear() {
    // The swap gives the memory back, which clear() would not do.
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
}

// Places the slots again from their stored hashes, without the word list. The words in them are
// all different, so a free slot is all there is to look for. length must be a power of two greater
// than the count.
void WordPositionIndex::Rehash(std::size_t length) {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(length, Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.position == 0) continue;
        std::size_t at = slot.hash & mask;
        while (m_slots[at].position != 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

namespace {

// The spelling list's index and how much of the list it covers: the words appended since are added at the next
// look-up; a list shorter than that was emptied meanwhile and is indexed again.
struct SpellingIndex {
    WordPositionIndex words;
    std::size_t indexed = 0;

    void Forget() {
        words.Clear();
        indexed = 0;
    }
    void FollowList() {
        // Shows only a list that has become shorter. One emptied and then filled past its former
        // length needs a call to Forget.
        if (g_spellingWords.size() < indexed) Forget();
        if (indexed == g_spellingWords.size()) return;
        words.Add(g_spellingWords, indexed, g_spellingWords.size());
        indexed = g_spellingWords.size();
    }
};

SpellingIndex& TheSpellingIndex() {
    static SpellingIndex index;
    return index;
}

} // namespace

bool SpellingListHas(std::string_view lowerWord) {
    SpellingIndex& index = TheSpellingIndex();
    index.FollowList();
    return index.words.Has(g_spellingWords, lowerWord);
}

// Replaces the index with one made for n words that now stand at from. With from 3 and n 100,
// positions 0 to 99 become 3 to 102, the first 3 words are added, and 103 words count as indexed.
// FollowList adds what comes after.
void JoinSpellingListIndex(WordPositionIndex words, std::size_t from, std::size_t n) {
    SpellingIndex& index = TheSpellingIndex();
    words.ShiftPositions(from);
    words.Add(g_spellingWords, 0, from);
    index.words = std::move(words);
    index.indexed = std::min(from + n, g_spellingWords.size());
}

namespace {

bool InRange(int bucket) {
    return bucket >= 0 && bucket < kDictionaryBucketCount;
}

// Returned by reference for a bucket out of range or a search without result, so they have to
// outlive the call.
const std::vector<DictionaryEntry> kNoEntries;
const std::vector<std::string> kNoWords;
const std::vector<int> kNoPositions;

// Packs the first two bytes into a key, "ab" giving 0x6162. The casts keep accented bytes from
// being sign-extended. The word must have at least two characters.
std::uint16_t TwoBytes(std::string_view word) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(word[0]) << 8 | static_cast<unsigned char>(word[1]));
}

} // namespace

DictionaryTable::DictionaryTable(int bucketCapacity) : m_bucketCapacity(bucketCapacity) {}

int DictionaryTable::Count(int bucket) const {
    return InRange(bucket) ? static_cast<int>(m_buckets[bucket].size()) : 0;
}

const std::vector<DictionaryEntry>& DictionaryTable::Bucket(int bucket) const {
    return InRange(bucket) ? m_buckets[bucket] : kNoEntries;
}

int DictionaryTable::TotalCount() const {
    int total = 0;
    for (const auto& b : m_buckets)
        total += static_cast<int>(b.size());
    return total;
}

// Only the first two characters count: "mai" gives the positions of all words in "ma", and the
// caller has to check the rest. Positions rise, so more frequent words come first. The reference
// holds until the bucket changes.
const std::vector<int>& DictionaryTable::PositionsBeginningWith(int bucket, std::string_view prefix) const {
    if (!InRange(bucket) || prefix.size() < 2) return kNoPositions;
    PrefixIndex& index = m_prefixIndex[static_cast<std::size_t>(bucket)];
    // Made at the first search of the bucket; later insertions then keep it up to date.
    if (!index.made) {
        const std::vector<DictionaryEntry>& entries = m_buckets[bucket];
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (entries[k].word.size() >= 2) index.positions[TwoBytes(entries[k].word)].push_back(static_cast<int>(k));
        index.made = true;
    }
    const auto found = index.positions.find(TwoBytes(prefix));
    return found == index.positions.end() ? kNoPositions : found->second;
}

void DictionaryTable::Changed(int bucket) {
    PrefixIndex& index = m_prefixIndex[static_cast<std::size_t>(bucket)];
    if (index.made) index = PrefixIndex();
}

void DictionaryTable::ChangedAll() {
    for (int b = 0; b < kDictionaryBucketCount; ++b)
        Changed(b);
}

// To be called before the entry is removed, as it reads the word from the end of the bucket.
void DictionaryTable::NoteLastEntryDropped(int bucket) {
    PrefixIndex& index = m_prefixIndex[static_cast<std::size_t>(bucket)];
    const std::vector<DictionaryEntry>& entries = m_buckets[bucket];
    if (!index.made || entries.empty() || entries.back().word.size() < 2) return;
    // The last entry has the highest position: the last of its list.
    const auto found = index.positions.find(TwoBytes(entries.back().word));
    if (found == index.positions.end()) return;
    found->second.pop_back();
    if (found->second.empty()) index.positions.erase(found);
}

// To be called after the insertion, as it reads the new word at its place.
void DictionaryTable::NoteInserted(int bucket, std::size_t at) {
    PrefixIndex& index = m_prefixIndex[static_cast<std::size_t>(bucket)];
    if (!index.made) return;
    const int position = static_cast<int>(at);
    // Entries from the new place on have moved up by one. For an insertion at 2, a list {0, 2, 5}
    // becomes {0, 3, 6}, and {0, 2, 3, 6} if the new word has the same first two characters.
    for (auto& [key, positions] : index.positions)
        for (auto k = std::lower_bound(positions.begin(), positions.end(), position); k != positions.end(); ++k)
            ++*k;
    const std::string& word = m_buckets[bucket][at].word;
    if (word.size() < 2) return;
    std::vector<int>& positions = index.positions[TwoBytes(word)];
    positions.insert(std::lower_bound(positions.begin(), positions.end(), position), position);
}

void DictionaryTable::Clear() {
    for (auto& b : m_buckets)
        b.clear();
    ChangedAll();
}

void DictionaryTable::Release() {
    // Unlike Clear, this also gives the buckets' memory back.
    for (auto& b : m_buckets)
        std::vector<DictionaryEntry>().swap(b);
    ChangedAll();
}

// Adds at the end without looking at the frequency. The caller must append in decreasing order, or
// InsertByFrequency will search a bucket that isn't sorted.
bool DictionaryTable::Append(int bucket, DictionaryEntry entry) {
    if (!InRange(bucket) || IsFull(bucket)) return false;
    m_buckets[bucket].push_back(std::move(entry));
    NoteInserted(bucket, m_buckets[bucket].size() - 1);
    return true;
}

void DictionaryTable::SetBucketCapacity(int bucketCapacity) {
    m_bucketCapacity = std::max(bucketCapacity, 0);
    // The entries cut off are the last ones, which are the least frequent.
    for (auto& b : m_buckets)
        if (static_cast<int>(b.size()) > m_bucketCapacity) b.resize(static_cast<std::size_t>(m_bucketCapacity));
    ChangedAll();
}

void DictionaryTable::InsertByFrequency(std::string_view word, float frequency) {
    InsertByFrequency(WordBucket(word), word, frequency);
}

bool DictionaryTable::InsertByFrequency(int b, std::string_view word, float frequency) {
    if (!InRange(b) || m_bucketCapacity <= 0) return false;
    std::vector<DictionaryEntry>& bucket = m_buckets[b];
    DictionaryEntry entry{std::string(word), frequency, kNoCategory, WordEndingClass(std::string(word) + ' ')};
    // The first position whose frequency is strictly lower: the bucket is kept in decreasing order.
    auto at = std::upper_bound(bucket.begin(), bucket.end(), frequency,
                               [](float f, const DictionaryEntry& e) { return e.frequency < f; });
    // Nothing in the bucket is less frequent, so a full bucket refuses the word. Among equals the
    // new word comes last: 7 put into 9, 7, 7, 3 goes to position 3.
    if (at == bucket.end()) {
        if (IsFull(b)) return false;
        bucket.push_back(std::move(entry));
        NoteInserted(b, bucket.size() - 1);
        return true;
    }
    // Kept as a number because pop_back may invalidate the iterator. In a full bucket 9, 7, 3, the
    // value 5 has index 2; 3 falls off and the bucket becomes 9, 7, 5.
    const auto index = at - bucket.begin();
    if (IsFull(b)) { // the least frequent entry falls off
        NoteLastEntryDropped(b);
        bucket.pop_back();
    }
    bucket.insert(bucket.begin() + index, std::move(entry));
    NoteInserted(b, static_cast<std::size_t>(index));
    return true;
}

DictionaryTable& PredictionDictionary() {
    // Only the chosen side is evaluated, so a language dictionary in force is returned without
    // waiting for the main one.
    return g_languageDictionaryInForce ? g_languageDictionary : MainDictionary();
}

void InsertWordByFrequency(std::string_view word, float frequency) {
    MainDictionary().InsertByFrequency(word, frequency);
}

// The last character of w is taken as the separator after the word. "parlons " gives 1 and "les "
// gives 4. The three-letter endings are tried first, or "ons" would be caught by the test for s.
// Words of fewer than three letters give 0.
int WordEndingClass(std::string_view w) {
    const std::size_t n = w.size();
    if (n < 4) return 0;
    const std::string_view three = w.substr(n - 4, 3);
    if (three == "ons") return 1;
    if (three == "ont" || three == "ent") return 2;
    if (w.substr(n - 3, 2) == "ez") return 3;
    const char last = w[n - 2];
    if (last == 's' || last == 'x') return 4;
    return 0;
}

int UpperLetterIndex(char c) {
    // B gives 1 and Z gives 25. A shares 0 with everything else, lower case and accented letters
    // included.
    return (c >= 'B' && c <= 'Z') ? c - 'A' : 0;
}

int EntryWordList::Count(int bucket) const {
    return InRange(bucket) ? static_cast<int>(m_buckets[bucket].size()) : 0;
}

const std::vector<std::string>& EntryWordList::Bucket(int bucket) const {
    return InRange(bucket) ? m_buckets[bucket] : kNoWords;
}

void EntryWordList::Clear() {
    for (auto& b : m_buckets)
        b.clear();
}

bool EntryWordList::Append(int bucket, std::string word) {
    if (!InRange(bucket) || Count(bucket) >= kEntryWordBucketCapacity) return false;
    m_buckets[bucket].push_back(std::move(word));
    return true;
}

void ResetDictionaryTables() {
    // Waits for a fill under way, which would otherwise put words back after the release.
    MainDictionary().Release();
    g_languageDictionary.Release();
    g_languageDictionaryInForce = false;
    g_entryWords.Clear();
    g_spellingWords.clear();
    // Said outright, since a list filled again past its former length would not look emptied to
    // FollowList.
    TheSpellingIndex().Forget();
    g_spellingCodes.clear();
    g_spellingLetterStart.fill(kNoSpellingStart);
    g_spellingListLoaded = 0;
}
