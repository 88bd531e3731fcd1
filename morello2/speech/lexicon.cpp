// The syllable lexicon: its record format, its character substitution and its loader with a first-match index.
#include "morello2/speech/lexicon.h"

#include "platform/system/background_read.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"

#include <array>
#include <cstring>
#include <fstream>
#include <unordered_map>

// Loads fixed-size records from a file into per-bucket vectors, with a parallel hash index that
// maps each lower-cased word to its first entry. Text fields are unscrambled on reading and
// scrambled on writing by the same byte table. A load may run on a background thread, so look-ups,
// loads and the reset wait for it before touching the shared vectors. Code reading g_lexicon
// directly gets no such wait.
std::vector<std::vector<LexiconEntry>> g_lexicon;

namespace {

// The substitution: 30 ordered replacements that swap ten pairs of letters through a character that never
// stands in text (0x01), so the whole is its own inverse.
struct Replacement {
    char from;
    char to;
};
// No letter may appear in two pairs: a later swap would then change the result of an earlier one,
// and applying the table twice would no longer restore the text.
constexpr std::array<std::pair<char, char>, 10> kSwaps = {{
    {'a', 'q'},
    {'e', 'z'},
    {'i', 'k'},
    {'o', 'w'},
    {'u', 'x'},
    {'s', 'j'},
    {'n', 'h'},
    {'t', 'f'},
    {'r', 'g'},
    {'l', 'y'},
}};
// Each pair needs three steps in this order. For a and q: a is parked as 0x01, q becomes a, then
// 0x01 becomes q. Without the parking, the new a's could not be told from the old ones.
constexpr std::array<Replacement, 30> MakeReplacements() {
    std::array<Replacement, 30> table{};
    for (size_t i = 0; i < kSwaps.size(); ++i) {
        table[i * 3] = {kSwaps[i].first, '\x01'};
        table[i * 3 + 1] = {kSwaps[i].second, kSwaps[i].first};
        table[i * 3 + 2] = {'\x01', kSwaps[i].second};
    }
    return table;
}
constexpr std::array<Replacement, 30> kReplacements = MakeReplacements();

// The 30 replacements composed into one table: what each byte becomes once all of them ran over it in order, so a
// string is walked once instead of 30 times.
constexpr std::array<char, 256> MakeSubstitutionTable() {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        char c = char(b);
        for (const Replacement& r : kReplacements)
            if (c == r.from) c = r.to;
        table[size_t(b)] = c;
    }
    return table;
}
constexpr std::array<char, 256> kSubstitution = MakeSubstitutionTable();

// Per bucket: the index of the first entry of each lower-cased word.
std::vector<std::unordered_map<std::string, int>>& Index() {
    static std::vector<std::unordered_map<std::string, int>> index;
    return index;
}

// Both containers get the same number of buckets, since a bucket number indexes both. This happens
// before the file is opened, so a failed load still leaves empty buckets to search.
void Prepare() {
    g_lexicon.assign(kLexiconBuckets, {});
    Index().assign(kLexiconBuckets, {});
}

void Add(int bucket, LexiconEntry entry) {
    if (bucket < 0 || bucket >= kLexiconBuckets) return;
    std::vector<LexiconEntry>& entries = g_lexicon[size_t(bucket)];
    if (int(entries.size()) >= kLexiconBucketCapacity) return;
    // Must run before the push: the current size is the position the entry is about to take, and
    // the word is still there to read. emplace leaves an existing key alone, so a duplicate is
    // stored but look-ups keep finding the first.
    Index()[size_t(bucket)].emplace(platform::ToLower1252(entry.word), int(entries.size()));
    entries.push_back(std::move(entry));
}

// The search for the end stops at the field's width, so a field filled to its last byte without a
// NUL does not run into the next one.
std::string Field(const char* record, LexiconField field) {
    const char* begin = record + field.offset;
    const void* nul = std::memchr(begin, '\0', size_t(field.width));
    const size_t length = nul ? size_t(static_cast<const char*>(nul) - begin) : size_t(field.width);
    return std::string(begin, length);
}

bool PutField(std::string& record, LexiconField field, const std::string& text) {
    // One byte is kept for the closing NUL, so the 22-byte word field takes at most 21 characters.
    // The NUL itself comes from the zero-filled record.
    if (int(text.size()) >= field.width) return false;
    const std::string scrambled = SubstituteLexiconChars(text);
    record.replace(size_t(field.offset), scrambled.size(), scrambled);
    return true;
}

struct HandWord {
    const char* word;
    const char* spoken;
    const char* written;
};
// The longest of these words has 25 letters, more than a record's word field can hold.
constexpr HandWord kHandWords[] = {
    {"anticonstitutionnel", "ans_tis_consse_tis_tu_sio_nelle", "an_ti_cons_ti_tu_tion_nel"},
    {"anticonstitutionnelle", "ans_tis_consse_tis_tu_sio_nelle", "an_ti_cons_ti_tu_tion_nelle"},
    {"anticonstitutionnellement", "ans_tis_consse_tis_tu_sio_nais_le_mant", "an_ti_cons_ti_tu_tion_nel_le_ment"},
};

} // namespace

std::string SubstituteLexiconChars(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = kSubstitution[static_cast<unsigned char>(c)];
    return out;
}

namespace {

// The reading started by LoadLexiconInBackground, until a use of the lexicon waits for it.
platform::BackgroundRead& PendingLoad() {
    static platform::BackgroundRead pending;
    return pending;
}

void WaitForPendingLoad() {
    PendingLoad().Wait();
}

int ReadLexicon(const std::string& path);

} // namespace

int LoadLexicon(const std::string& path) {
    WaitForPendingLoad();
    return ReadLexicon(path);
}

void LoadLexiconInBackground(const std::string& path) {
    // The path is captured by value because the caller's string may be gone before the thread
    // reads it. The count, and the -1 of a failed opening, are dropped here.
    PendingLoad().Start([path] { ReadLexicon(path); });
}

namespace {

// Does not wait for a pending load itself: it is also the body of that load and would be waiting
// for its own end.
int ReadLexicon(const std::string& path) {
    Prepare();
    std::ifstream in = platform::OpenRegularFile(path);
    if (!in) return -1;
    int read = 0;
    char record[kLexiconRecordSize];
    // Skipped records count towards the limit too.
    for (int n = 0; n < kLexiconRecordLimit; ++n) {
        if (!in.read(record, kLexiconRecordSize)) break; // a record cut short is not read
        const std::string word = Field(record, kLexiconWord);
        if (platform::ToUpper1252(word) == "ZEND") break;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(record + kLexiconBucket.offset);
        // Low byte first, and unsigned, so that a bucket written as -1 reads as 0xFFFFFFFF and is
        // skipped by the one comparison below.
        const uint32_t bucket = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        if (bucket >= uint32_t(kLexiconBuckets)) continue;
        LexiconEntry entry;
        entry.word = SubstituteLexiconChars(word);
        entry.spokenJoined = SubstituteLexiconChars(Field(record, kLexiconSpokenJoined));
        entry.writtenJoined = SubstituteLexiconChars(Field(record, kLexiconWrittenJoined));
        entry.spokenSplit = SubstituteLexiconChars(Field(record, kLexiconSpokenSplit));
        entry.writtenSplit = SubstituteLexiconChars(Field(record, kLexiconWrittenSplit));
        // Add reports nothing when a bucket is full, so the size before and after tells whether
        // the entry was kept.
        const size_t before = g_lexicon[bucket].size();
        Add(int(bucket), std::move(entry));
        if (g_lexicon[bucket].size() > before) ++read;
    }
    // Added after the file's entries, so a file entry for the same word in bucket 0 wins the
    // look-up. They are not part of the returned count.
    for (const HandWord& hand : kHandWords)
        Add(0, LexiconEntry{hand.word, hand.spoken, hand.written, hand.spoken, hand.written});
    return read;
}

} // namespace

std::string EncodeLexiconRecord(const LexiconEntry& entry, int bucket) {
    std::string record(size_t(kLexiconRecordSize), '\0');
    if (!PutField(record, kLexiconWord, entry.word) || !PutField(record, kLexiconSpokenJoined, entry.spokenJoined) ||
        !PutField(record, kLexiconWrittenJoined, entry.writtenJoined) ||
        !PutField(record, kLexiconSpokenSplit, entry.spokenSplit) ||
        !PutField(record, kLexiconWrittenSplit, entry.writtenSplit))
        return {};
    // Written low byte first, as the reader assembles it: bucket 34 gives the bytes 34, 0, 0, 0.
    // The bucket's range is not checked here, only on reading.
    for (int i = 0; i < 4; ++i)
        record[size_t(kLexiconBucket.offset + i)] = char((uint32_t(bucket) >> (8 * i)) & 0xFF);
    return record;
}

std::string LexiconEndRecord() {
    std::string record(size_t(kLexiconRecordSize), '\0');
    // The end record's word is compared as it stands in the file, unsubstituted.
    record.replace(0, 4, "ZEND");
    return record;
}

// The pointer leads into g_lexicon and is valid only until the next load or reset. The size checks
// also cover a look-up before any load, when both containers are empty.
const LexiconEntry* FindLexiconEntry(int bucket, std::string_view word) {
    WaitForPendingLoad();
    if (bucket < 0 || size_t(bucket) >= g_lexicon.size() || size_t(bucket) >= Index().size()) return nullptr;
    const auto& index = Index()[size_t(bucket)];
    const auto found = index.find(platform::ToLower1252(word));
    return found == index.end() ? nullptr : &g_lexicon[size_t(bucket)][size_t(found->second)];
}

void ResetLexicon() {
    WaitForPendingLoad();
    g_lexicon.clear();
    Index().clear();
}
