// The custom pronunciations: parsing and writing "modphon", the association list and the reading table.
#include "morello2/adaptation/custom_pronunciations.h"

#include "platform/system/folders.h"

#include <algorithm>

// Holds the association list and derives the reading table from it, both as parallel vectors in
// which one index means one entry. ParsePronunciationFile turns a file's bytes into cleaned pairs,
// SetCustomPronunciations stores them, and BuildReadingPronunciationTable copies them into the
// table ahead of the fixed read-outs. Storing a list does not touch the table, so a rebuild must
// follow. The functions work on bytes and paths; opening the file is left to the caller.
std::vector<std::string> g_customPronunciationWords;
std::vector<std::string> g_customPronunciationSpoken;
int g_customPronunciationCount = 0;

std::vector<std::string> g_readingPronunciationWords;
std::vector<int> g_readingPronunciationKeyLengths;
std::vector<std::string> g_readingPronunciationSpoken;
// Both counts measure the same table from its start. The punctuation entries stand last, so a
// reading that stops at the smaller count leaves them out.
int g_readingPronunciationCount = 0;
int g_readingPronunciationCountWithPunctuation = 0;

namespace {

struct FixedEntry {
    const char* key;
    const char* spoken;
};

// Spelled so that the voice says them. The symbols stand between blanks, so that "5 µm" or "50%" are not read as
// one word; the punctuation read-outs keep the mark at their end, between blanks.
constexpr FixedEntry kSymbolEntries[kFixedSymbolEntries] = {
    {"\xB5", " mu "},
    {"%", " pourcent "},
    {"\xA7", " paragraphe "},
};
// The array size comes from the header: an entry too few would leave null pointers, from which
// AddReadingEntry cannot make a string. A \x escape swallows every hex digit after it; here 'x'
// and 'r' end it.
constexpr FixedEntry kPunctuationEntries[kFixedPunctuationEntries] = {
    {",", " virgule, "},       {".", " point. "},       {"!", " point-d\xE8xclamation! "},
    {";", " point-virgule; "}, {":", " deux-points: "}, {"?", " point-dint\xE9rrogation? "},
};

// The three vectors grow together here, so their indexes stay in step.
void AddReadingEntry(const std::string& key, const std::string& spoken) {
    g_readingPronunciationWords.push_back(key);
    g_readingPronunciationKeyLengths.push_back(int(key.size()));
    g_readingPronunciationSpoken.push_back(spoken);
}

} // namespace

// Also removes the CR that splitting at LF leaves on a line. Tabs and other white space stay.
std::string PronunciationKey(std::string_view written) {
    std::string key;
    for (char c : written)
        if (c != ' ' && c != '\r' && c != '\n') key += c;
    return key;
}

// Blanks at the ends become dashes too: " au revoir" gives "-au-revoir".
std::string PronunciationSpoken(std::string_view spoken) {
    std::string out;
    for (char c : spoken) {
        if (c == '\r' || c == '\n') continue;
        out += c == ' ' ? '-' : c;
    }
    return out;
}

PronunciationFile ParsePronunciationFile(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // A last line without LF runs to the end of the bytes. A final LF adds no empty line:
        // "a\r\nb\r\n" gives two lines.
        if (end == std::string_view::npos) end = bytes.size();
        lines.emplace_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    PronunciationFile file;
    for (size_t i = 0; i < lines.size(); i += 2) {
        const std::string key = PronunciationKey(lines[i]);
        if (i + 1 >= lines.size()) {
            file.unpaired = key;
            // A last line that is only blanks does not count as an unpaired form.
            file.hasUnpaired = !key.empty();
            break;
        }
        // The limit is 1000 - 3 - 6 = 991, so 1000 usable pairs give 991 kept and 9 dropped. The
        // step of two skips the spoken text as well, which keeps later pairs aligned.
        if (key.empty() || int(file.words.size()) >= kCustomPronunciationLimit) {
            ++file.dropped;
            continue;
        }
        file.words.push_back(key);
        file.spoken.push_back(PronunciationSpoken(lines[i + 1]));
    }
    return file;
}

std::string FormatPronunciationFile(const std::vector<std::string>& words, const std::vector<std::string>& spoken) {
    std::string bytes;
    // Stops at the shorter list, so a form is never written without its spoken text.
    for (size_t k = 0; k < words.size() && k < spoken.size(); ++k) {
        bytes += words[k];
        bytes += "\r\n";
        bytes += spoken[k];
        bytes += "\r\n";
    }
    return bytes;
}

// Surplus entries of the longer list are ignored. The arguments must not be the global lists
// themselves, as assign cannot take iterators into its own vector.
void SetCustomPronunciations(const std::vector<std::string>& words, const std::vector<std::string>& spoken) {
    const size_t n = std::min({words.size(), spoken.size(), size_t(kCustomPronunciationLimit)});
    g_customPronunciationWords.assign(words.begin(), words.begin() + long(n));
    g_customPronunciationSpoken.assign(spoken.begin(), spoken.begin() + long(n));
    g_customPronunciationCount = int(n);
}

void BuildReadingPronunciationTable(bool withFixedEntries) {
    g_readingPronunciationWords.clear();
    g_readingPronunciationKeyLengths.clear();
    g_readingPronunciationSpoken.clear();
    g_readingPronunciationCount = 0;
    g_readingPronunciationCountWithPunctuation = 0;
    if (!withFixedEntries) return;
    for (int k = 0; k < g_customPronunciationCount; ++k)
        AddReadingEntry(g_customPronunciationWords[size_t(k)], g_customPronunciationSpoken[size_t(k)]);
    for (const FixedEntry& entry : kSymbolEntries)
        AddReadingEntry(entry.key, entry.spoken);
    // Taken before the punctuation is added: with 2 associations this count is 5 and the next one
    // 11.
    g_readingPronunciationCount = int(g_readingPronunciationWords.size());
    for (const FixedEntry& entry : kPunctuationEntries)
        AddReadingEntry(entry.key, entry.spoken);
    g_readingPronunciationCountWithPunctuation = int(g_readingPronunciationWords.size());
}

std::string PronunciationFileReadPath() {
    return platform::ReadFilePath("modphon");
}

std::string PronunciationFileWritePath() {
    return platform::UserFilePath("modphon");
}

void ResetCustomPronunciations() {
    g_customPronunciationWords.clear();
    g_customPronunciationSpoken.clear();
    g_customPronunciationCount = 0;
    // false leaves out the fixed read-outs too, so nothing is substituted until the table is
    // rebuilt.
    BuildReadingPronunciationTable(false);
}
