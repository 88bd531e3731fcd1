// Loaders and writers of "dic.lib", "dcp.lib", "dico-ent.txt" and the weighted word files ("*.dic").
#include "morello2/prediction/dictionary_files.h"

#include "morello2/language/letter_index.h"
#include "morello2/language/phonetic_key.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <system_error>

namespace {

// A folder, a pipe or a file that fails at its first byte is a dictionary that cannot be opened.
std::ifstream OpenForReading(const std::string& path) {
    return platform::OpenRegularFile1252(path);
}

// One line without its line break (a CR before the LF included: files written on Windows read alike).
bool ReadLine(std::istream& in, std::string& line) {
    // A last line without a line break is still returned, and the loop that calls this ends at the
    // following call. One CR at most is removed.
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The set is spelled out so that it doesn't depend on the locale. Bytes of code page 1252 above
// 127, the no-break space among them, count as part of a word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// Offsets into the line, end excluded, rather than copies of the text: the caller can then cut
// from the first token to a later one and keep the blanks between them.
struct Token {
    std::size_t start;
    std::size_t end;
};

// In "ab  12" the tokens are {0,2} and {4,6}. Blanks at the end of the line leave start equal to
// i, so they add no empty token.
std::vector<Token> Tokens(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start) tokens.push_back({start, i});
    }
    return tokens;
}

// A weight token in the C locale whatever the user's locale: "5", "12.5", "+3", "1e2".
bool ParseWeight(std::string_view token, float& weight) {
    // std::from_chars takes a minus sign but refuses a plus sign.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The number has to fill the whole token, so "12a" is a word and not the weight 12. from_chars
    // also reads "inf" and "nan", which the finite test turns away. On failure weight keeps its
    // former value.
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return false;
    weight = static_cast<float>(value);
    return true;
}

// Words outside 1 to 255 characters are dropped here without a sign to the caller, and the reading
// goes on.
void AddWeighted(std::vector<WeightedWord>& words, std::string_view word, float weight) {
    if (!word.empty() && word.size() <= static_cast<std::size_t>(kWeightedWordMax))
        words.push_back({std::string(word), weight});
}

// The bytes are joined as unsigned values, lowest first, so the result doesn't depend on the
// machine's byte order or on the alignment of p, and no shift reaches a sign bit.
std::int32_t ReadInt32(const unsigned char* p) {
    const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(u);
}

// The inverse of ReadInt32: 258 is written as the bytes 02 01 00 00.
void WriteInt32(std::string& out, std::int32_t value) {
    const std::uint32_t u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((u >> shift) & 0xFF);
}

// Writes the whole content beside the target, then puts it in place: a failed write leaves the former file.
bool WriteFileAtomically(const std::string& path, const std::string& content) {
    return platform::WriteFileSafely(platform::PathFrom1252(path), content);
}

} // namespace

// Record 0 gives 3 x 2 = 6, record 7 gives (3 + 0) x (2 + 2) = 12, and the series repeats every 35
// records. For n from 0 up the result lies between 6 and 54, so the reader can divide by it.
// Reader and writer must give a record the same n, or the category comes out wrong.
int DicLibDivisor(int n) {
    return (kDicLibBase1 + n % kDicLibPeriod1) * (kDicLibBase2 + n % kDicLibPeriod2);
}

std::string MainDictionaryMissingMessage() {
    return "Quenmar ne peut pas ouvrir le fichier dic.lib .. ?? ";
}

std::string FrequencyDictionaryMissingMessage(std::string_view path) {
    return "le dictionnaire " + std::string(path) + "  est introuvable !";
}

// Adds to words without emptying it. Three layouts are told apart by the number of tokens and by
// which of them parse as weights: a word and its weight on separate lines, several pairs on one
// line, or one word with its weight last.
bool ReadWeightedWordFile(const std::string& path, std::vector<WeightedWord>& words) {
    std::ifstream in = OpenForReading(path);
    if (!in) return false;
    std::string line;
    std::string pending; // a word whose weight stands on a later line
    while (ReadLine(in, line)) {
        const std::vector<Token> tokens = Tokens(line);
        // Blank lines are passed over before pending is touched, so a word and its weight may have
        // some between them.
        if (tokens.empty()) continue;
        // The views point into line and die at the next ReadLine, which is why pending holds a
        // copy.
        auto text = [&line](const Token& t) { return std::string_view(line).substr(t.start, t.end - t.start); };
        float weight = 0.0f;
        if (tokens.size() == 1) {
            // A number counts as a weight only when a word is waiting. With "5" and then "7" on
            // two lines, "5" becomes the word and 7 its weight.
            if (!pending.empty() && ParseWeight(text(tokens[0]), weight)) {
                AddWeighted(words, pending, weight);
                pending.clear();
            } else {
                // A word still waiting is replaced and lost, since no weight came for it.
                pending = std::string(text(tokens[0]));
            }
            continue;
        }
        // A line of several tokens stands by itself, so a word waiting from an earlier line is
        // given up.
        pending.clear();
        // Several pairs on one line: word, weight, word, weight ...
        bool pairs = tokens.size() % 2 == 0;
        // Each second token must be a weight. "a 1 b 2" passes; "pomme de terre 5" fails at "de"
        // and is read below as one word with the weight 5.
        for (std::size_t i = 1; pairs && i < tokens.size(); i += 2)
            pairs = ParseWeight(text(tokens[i]), weight);
        // A line of just two tokens goes on to the general case below, which gives the same result
        // for it.
        if (pairs && tokens.size() > 2) {
            for (std::size_t i = 0; i < tokens.size(); i += 2) {
                // The check above left only the last weight in the variable, so each one is parsed
                // again. Its result needs no test, as all of them passed.
                ParseWeight(text(tokens[i + 1]), weight);
                AddWeighted(words, text(tokens[i]), weight);
            }
            continue;
        }
        // One word, which may hold blanks, and its weight last.
        if (ParseWeight(text(tokens.back()), weight)) {
            // The token before the weight closes the word. Cutting from the line itself keeps the
            // inner blanks as they were written.
            const Token& last = tokens[tokens.size() - 2];
            AddWeighted(words, std::string_view(line).substr(tokens.front().start, last.end - tokens.front().start),
                        weight);
        }
    }
    return true;
}

namespace {

// "dic.lib", opened, and then the user dictionary into the table; returns the words stored.
int ReadMainDictionary(std::ifstream& in, const std::string& userDictionaryPath, DictionaryTable& table,
                       const DictionaryFileRules& rules) {
    int wordsLoaded = 0;
    table.Clear();
    unsigned char record[kDicLibRecordSize];
    // n is the record's place in the file. It goes up for skipped and refused records too, because
    // both the divisor and the frequency depend on it.
    for (int n = 0; n < kDicLibMaxRecords; ++n) {
        in.read(reinterpret_cast<char*>(record), kDicLibRecordSize);
        if (in.gcount() != kDicLibRecordSize) break; // the end of the file, or a truncated last record
        // For record 7 the divisor is 12, so a stored 60 gives category 5.
        const int category = ReadInt32(record) / DicLibDivisor(n);
        const char* field = reinterpret_cast<const char*>(record + 4);
        // The search stops after 31 bytes, so a field without a NUL yields 31 characters and
        // doesn't run past the record.
        const std::string_view word(field, std::find(field, field + kDicLibWordMax, '\0') - field);
        // Compared before the word is put in lower case: only the capitals end the file, and
        // "zend" is a word like another.
        if (word == kDicLibEndWord) break;
        if (category == kDicLibSkippedCategory || word.empty()) continue;
        std::string lower = AsciiToLower(word);
        const int bucket = rules.bucketOf(lower);
        // WordEndingClass expects one character after the word, hence the added blank. This and
        // the bucket are worked out before lower is moved into the entry.
        const int endingClass = WordEndingClass(lower + ' ');
        // With the default rules record 0 gets 59,999 and record 7 gets 59,992. The values fall
        // from record to record, so appending leaves each bucket in decreasing order, which the
        // insertions below rely on.
        const float frequency = rules.firstFrequency - static_cast<float>(n);
        if (table.Append(bucket, {std::move(lower), frequency, category, endingClass})) ++wordsLoaded;
    }
    std::vector<WeightedWord> userWords;
    if (ReadWeightedWordFile(userDictionaryPath, userWords)) {
        // The user words go in after the whole of "dic.lib", each at its place by frequency. With
        // the default rules a weight of 5 gives 15,000, the frequency of record 44,999, and a
        // weight of 20 gives 60,000, ahead of every record.
        for (const WeightedWord& w : userWords)
            table.InsertByFrequency(rules.bucketOf(w.word), w.word, w.weight * rules.weightToFrequency);
        wordsLoaded += static_cast<int>(userWords.size());
    }
    return wordsLoaded;
}

// Once "dic.lib" opened, the language dictionary gives way to the main one.
void MainDictionaryOpened() {
    // Once this is false PredictionDictionary turns to the main table, so the language table can
    // give back its memory.
    g_languageDictionaryInForce = false;
    g_languageDictionary.Release();
}

} // namespace

// Works on the table it is given and leaves the choice of dictionary in force alone;
// LoadMainDictionary adds that step.
DictionaryLoadResult LoadMainDictionaryFile(const std::string& dicLibPath, const std::string& userDictionaryPath,
                                            DictionaryTable& table, const DictionaryFileRules& rules) {
    DictionaryLoadResult result;
    std::ifstream in = OpenForReading(dicLibPath);
    // Tested before ReadMainDictionary, whose first act is to clear the table.
    if (!in) {
        result.failureMessage = MainDictionaryMissingMessage();
        return result;
    }
    result.opened = true;
    result.wordsLoaded = ReadMainDictionary(in, userDictionaryPath, table, rules);
    return result;
}

DictionaryLoadResult LoadWeightedWordFile(const std::string& path, DictionaryTable& table,
                                          const DictionaryFileRules& rules) {
    DictionaryLoadResult result;
    std::vector<WeightedWord> words;
    // The file is read into a list of its own first, so the table is emptied only once the file is
    // known to open.
    if (!ReadWeightedWordFile(path, words)) return result;
    result.opened = true;
    table.Clear();
    for (const WeightedWord& w : words)
        table.InsertByFrequency(rules.bucketOf(w.word), w.word, w.weight * rules.weightToFrequency);
    // Counted from the table and not from the list, so words without a bucket, or pushed out of a
    // full one, are not included.
    result.wordsLoaded = table.TotalCount();
    return result;
}

DictionaryLoadResult LoadMainDictionary() {
    // MainDictionary() is called before the load begins and waits for a background read still
    // under way, so the two don't fill the table at the same time.
    DictionaryLoadResult result =
        LoadMainDictionaryFile(platform::InAppFolder(kMainDictionaryFileName),
                               platform::ReadFilePath(kUserDictionaryFileName), MainDictionary());
    if (result.opened) MainDictionaryOpened();
    return result;
}

DictionaryLoadResult LoadMainDictionaryInBackground() {
    DictionaryLoadResult result;
    // Opened on the calling thread so that a failure is known on return. The stream is shared
    // because std::function needs a callable that can be copied, and a stream can't be.
    auto in = std::make_shared<std::ifstream>(OpenForReading(platform::InAppFolder(kMainDictionaryFileName)));
    if (!*in) {
        result.failureMessage = MainDictionaryMissingMessage();
        return result;
    }
    result.opened = true;
    // Done before the read starts: from here on a prediction goes through MainDictionary(), and so
    // waits for the fill instead of using the language dictionary.
    MainDictionaryOpened();
    // The user dictionary's path is worked out here, on the calling thread, and carried along in
    // the callable. The file itself is read on the thread, after "dic.lib".
    FillMainDictionaryInBackground(
        [in, user = platform::ReadFilePath(kUserDictionaryFileName)](DictionaryTable& table) {
            ReadMainDictionary(*in, user, table, kMorello2DictionaryRules);
        });
    return result;
}

DictionaryLoadResult LoadFrequencyDictionary(const std::string& path) {
    DictionaryLoadResult result = LoadWeightedWordFile(path, g_languageDictionary);
    if (!result.opened) {
        result.failureMessage = FrequencyDictionaryMissingMessage(path);
        return result;
    }
    // Set only after the table has been filled. On failure both the flag and the table are left
    // alone, so a language dictionary already in force stays so.
    g_languageDictionaryInForce = true;
    return result;
}

DictionaryLoadResult LoadEntryWordListFile(const std::string& path, EntryWordList& list,
                                           const DictionaryFileRules& rules) {
    DictionaryLoadResult result;
    std::ifstream in = OpenForReading(path);
    if (!in) return result;
    result.opened = true;
    list.Clear();
    std::string line;
    std::string previous;
    bool first = true;
    while (ReadLine(in, line)) {
        // The test on 0 lets an empty line through once, which resets previous. A line of 600
        // characters gives pieces at 0, 254 and 508; one of exactly 254 gives a single piece.
        for (std::size_t from = 0; from == 0 || from < line.size(); from += kEntryWordLinePiece) {
            std::string word =
                rules.foldEntryWord(AsciiToLower(std::string_view(line).substr(from, kEntryWordLinePiece)));
            // Only neighbours are compared, after lower case and folding. Two equal words with
            // another word or an empty line between them are both offered to the list.
            const bool repeated = !first && word == previous;
            first = false;
            // Copied before the word is moved into the list below.
            previous = word;
            const int bucket = rules.bucketOf(word);
            // Under this rule the first word without a bucket ends the reading, and what was
            // stored before it is kept. Otherwise Append refuses the word and the reading goes on.
            if (bucket < 0 && !word.empty() && rules.entryWordWithoutBucketEnds) return result;
            if (!repeated && !word.empty() && list.Append(bucket, std::move(word))) ++result.wordsLoaded;
            if (line.empty()) break;
        }
    }
    return result;
}

void LoadEntryWordList() {
    LoadEntryWordListFile(platform::InAppFolder(kEntryWordFileName), g_entryWords);
}

namespace {

// "dcp.lib" as read, before it joins the spelling list: the entries and where each letter's entries start among
// them. Reading it touches no table, so it can be done on a thread of its own.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool operator==(const FileStamp&) const = default;
};

// Any error gives the default stamp, so a file missing at both moments compares equal and isn't
// read a second time.
FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    std::error_code error;
    const std::filesystem::path file = platform::PathFrom1252(path);
    stamp.size = std::filesystem::file_size(file, error);
    if (error) return {};
    stamp.written = std::filesystem::last_write_time(file, error);
    if (error) return {};
    // Set last, so a true value means that both the size and the time were obtained.
    stamp.exists = true;
    return stamp;
}

// Words and codes run in parallel: position k in both is one entry. Positions in letterStart and
// in index count from the start of this file's words, and JoinSpellingList moves them when the
// shared list already holds some. A default object has an empty path.
struct SpellingFile {
    std::string path;
    FileStamp stamp; // the file as it was when its read began
    std::vector<std::string> words;
    std::vector<std::string> codes;
    std::array<int, kSpellingLetterSlots> letterStart{};
    WordPositionIndex index; // of the words, made where they were read: the check's first look-up has it at once
};

SpellingFile ReadSpellingFile(const std::string& dcpPath) {
    SpellingFile file;
    file.path = dcpPath;
    // Taken before the file is opened, so a change made during the read shows as a different stamp
    // afterwards.
    file.stamp = StampOf(dcpPath);
    file.letterStart.fill(kNoSpellingStart);
    std::ifstream in = OpenForReading(dcpPath);
    // A missing file still returns its path and stamp, with empty lists; joined as it is, it adds
    // nothing.
    if (!in) return file;
    std::string wordLine;
    std::string keyLine;
    for (int entry = 0; entry < kSpellingListMaxEntries; ++entry) {
        // Both lines must be there. A word at the end of the file without its key line is dropped,
        // which keeps words and codes the same length.
        if (!ReadLine(in, wordLine) || !ReadLine(in, keyLine)) break;
        std::string word = PhoneticCodesToLower(AsciiToLower(wordLine));
        std::string key = PhoneticCodesToUpper(AsciiToUpper(keyLine));
        const int letter = UpperLetterIndex(key.empty() ? '\0' : key.front());
        const int position = static_cast<int>(file.words.size());
        // Tested before the word is moved into the list.
        const bool end = word == kSpellingEndWord;
        file.words.push_back(std::move(word));
        file.codes.push_back(std::move(key));
        // Only the first entry of a letter is noted. With keys in A, A and B, slot 0 gets position
        // 0 and slot 1 gets position 2. An empty key falls in slot 0.
        if (file.letterStart[letter] == kNoSpellingStart) file.letterStart[letter] = position;
        if (end) {
            // The end entry stays in the list, and the last slot takes its position whatever its
            // key begins with.
            file.letterStart[kSpellingLetterSlots - 1] = position;
            break;
        }
    }
    file.index.Add(file.words, 0, file.words.size());
    return file;
}

// The read of "dcp.lib" started by LoadSpellingDictionaryInBackground, until the list is first needed.
std::future<SpellingFile>& PendingSpellingRead() {
    static std::future<SpellingFile> pending;
    return pending;
}

// The file read joins the spelling list (after any word added to it meanwhile, as a read at that moment would
// put it), then the user dictionary is read: it is small, and read now it holds every word added until now.
void JoinSpellingList(SpellingFile file, const std::string& userDictionaryPath) {
    // Set even when the file was missing, so its absence isn't tried again at each use.
    g_spellingListLoaded = 1;
    g_spellingLetterStart.fill(kNoSpellingStart);
    // With 3 words already in the list, a letter starting at 10 in the file starts at 13 here.
    // Slots without an entry keep their mark, to which no offset may be added.
    const int offset = static_cast<int>(g_spellingWords.size());
    // Taken now, because the words are moved out before the index needs their number.
    const std::size_t read = file.words.size();
    for (int letter = 0; letter < kSpellingLetterSlots; ++letter)
        if (file.letterStart[size_t(letter)] != kNoSpellingStart)
            g_spellingLetterStart[size_t(letter)] = file.letterStart[size_t(letter)] + offset;
    if (g_spellingWords.empty()) {
        g_spellingWords = std::move(file.words);
        g_spellingCodes = std::move(file.codes);
    } else {
        g_spellingWords.insert(g_spellingWords.end(), std::make_move_iterator(file.words.begin()),
                               std::make_move_iterator(file.words.end()));
        g_spellingCodes.insert(g_spellingCodes.end(), std::make_move_iterator(file.codes.begin()),
                               std::make_move_iterator(file.codes.end()));
    }
    // Comes after the words have joined the list: the index holds positions only and compares
    // words through the list.
    JoinSpellingListIndex(std::move(file.index), static_cast<std::size_t>(offset), read);
    std::vector<WeightedWord> userWords;
    if (!ReadWeightedWordFile(userDictionaryPath, userWords)) return;
    // These words stand after the end entry, outside the letter starts. The index takes them in at
    // the next look-up.
    for (const WeightedWord& w : userWords) {
        // The key's rules expect capitals of the code page's own case mapping (é arrives as É).
        g_spellingWords.push_back(AsciiToLower(w.word));
        g_spellingCodes.push_back(PhoneticKey(platform::ToUpper1252(w.word)));
    }
}

// Waits for the read on its thread with the window's events let through meanwhile (the pupil's input waits):
// the window keeps answering while the list is read.
SpellingFile TakePendingSpellingRead() {
    // A reference, so the loop sees it if code run by an event takes the result. The caller then
    // gets an empty SpellingFile.
    std::future<SpellingFile>& pending = PendingSpellingRead();
    while (pending.valid() && pending.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A wait let through may have taken it already.
    return pending.valid() ? pending.get() : SpellingFile{};
}

} // namespace

void LoadSpellingDictionaryFiles(const std::string& dcpPath, const std::string& userDictionaryPath) {
    JoinSpellingList(ReadSpellingFile(dcpPath), userDictionaryPath);
}

void LoadSpellingDictionary() {
    LoadSpellingDictionaryFiles(platform::InAppFolder(kSpellingDictionaryFileName),
                                platform::ReadFilePath(kUserDictionaryFileName));
}

void LoadSpellingDictionaryInBackground() {
    // Counts a finished read not yet taken as pending too, so a repeated call starts no second
    // thread.
    if (g_spellingListLoaded || PendingSpellingRead().valid()) return;
    // The async policy matters: a deferred read would not run until get(), and the wait loop,
    // which looks for the ready state, would not end.
    PendingSpellingRead() =
        std::async(std::launch::async, ReadSpellingFile, platform::InAppFolder(kSpellingDictionaryFileName));
}

void EnsureSpellingDictionaryLoaded() {
    if (g_spellingListLoaded) return;
    LoadSpellingDictionaryInBackground();
    SpellingFile file = TakePendingSpellingRead();
    if (g_spellingListLoaded) return; // joined while the events ran
    // A read of another program folder, or of a file changed since, is made again.
    const std::string dcpPath = platform::InAppFolder(kSpellingDictionaryFileName);
    // An empty result from TakePendingSpellingRead has no path, so it leads to a read here as
    // well.
    if (file.path != dcpPath || !(file.stamp == StampOf(dcpPath))) file = ReadSpellingFile(dcpPath);
    JoinSpellingList(std::move(file), platform::ReadFilePath(kUserDictionaryFileName));
}

std::string EncodeMainDictionaryRecord(int recordNumber, int category, std::string_view word) {
    std::string record;
    record.reserve(kDicLibRecordSize);
    // Category 5 in record 7 is stored as 5 x 12 = 60. recordNumber must be the place the record
    // will have in the file.
    WriteInt32(record, static_cast<std::int32_t>(category * DicLibDivisor(recordNumber)));
    // Cut to 31 bytes and then padded to 32, so at least one NUL ends the word and the record is
    // 36 bytes long.
    std::string field(word.substr(0, kDicLibWordMax));
    field.resize(kDicLibWordSize, '\0');
    return record + field;
}

bool WriteMainDictionaryFile(const std::string& path, const std::vector<MainDictionaryRecord>& records, int* written) {
    std::string content;
    content.reserve((records.size() + 1) * kDicLibRecordSize);
    // Counts the records written, not the entries received: the reader numbers records by their
    // place, so a word left out must not use up a number.
    int n = 0;
    for (const MainDictionaryRecord& r : records) {
        // An end word in the middle would stop the reader there, and a NUL inside a word would cut
        // it short.
        if (r.word.empty() || r.word.size() > static_cast<std::size_t>(kDicLibWordMax) || r.word == kDicLibEndWord ||
            r.word.find('\0') != std::string::npos)
            continue;
        content += EncodeMainDictionaryRecord(n++, r.category, r.word);
    }
    content += EncodeMainDictionaryRecord(n, 0, kDicLibEndWord);
    if (written) *written = n;
    return WriteFileAtomically(path, content);
}

bool WriteSpellingDictionaryFile(const std::string& path, const std::vector<SpellingEntry>& entries, int* skipped) {
    struct Packed {
        int letter;
        std::string word;
        std::string key;
    };
    std::vector<Packed> packed;
    packed.reserve(entries.size());
    int left = 0;
    auto hasBreak = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    for (const SpellingEntry& e : entries) {
        // Either result is empty when the text can't be packed; the test below leaves such an
        // entry out.
        std::optional<std::string> word = PackSpellingWord(e.word);
        std::optional<std::string> key = PackPhoneticKey(e.key);
        // A line break inside a word or key would shift the two-line pairs for the rest of the
        // file.
        if (e.word.empty() || e.word == kSpellingEndWord || hasBreak(e.word) || hasBreak(e.key) || !word || !key) {
            ++left;
            continue;
        }
        // The letter comes from the key before packing, since the reader also takes it from the
        // unpacked key.
        packed.push_back({UpperLetterIndex(e.key.empty() ? '\0' : e.key.front()), std::move(*word), std::move(*key)});
    }
    // ReadSpellingFile notes only the first position of each letter, so the entries of one letter
    // have to stand together. The stable sort keeps the caller's order within a letter.
    std::stable_sort(packed.begin(), packed.end(),
                     [](const Packed& a, const Packed& b) { return a.letter < b.letter; });
    std::string content;
    for (const Packed& p : packed)
        content.append(p.word).append("\n").append(p.key).append("\n");
    const std::string endKey = PhoneticKey("ZEEND");
    content.append(*PackSpellingWord(kSpellingEndWord)).append("\n");
    // The end entry needs its second line too, since the reader drops a word without one; "Z"
    // stands in when the key can't be packed.
    content.append(PackPhoneticKey(endKey).value_or("Z")).append("\n");
    if (skipped) *skipped = left;
    return WriteFileAtomically(path, content);
}

bool WriteEntryWordFile(const std::string& path, const std::vector<std::string>& words) {
    std::string content;
    // An empty word or one with a line break would not come back as a single word. The others are
    // written as they are, as lower case and folding are applied on reading.
    for (const std::string& w : words)
        if (!w.empty() && w.find_first_of("\r\n") == std::string::npos) content.append(w).append("\n");
    return WriteFileAtomically(path, content);
}
