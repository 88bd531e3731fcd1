// The lexicon's file writers: the dictionary formats as the program's loaders read them.
#include "tools/lexicon/output_files.h"

#include "platform/system/cp1252.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace lexicon {
namespace {

bool WriteWhole(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// The base letter of a lower-case 1252 letter, or 0 for a character that is no letter.
char BaseLetter(unsigned char c) {
    static constexpr std::pair<std::string_view, char> kFolds[] = {{"\xE7", 'c'},
                                                                   {"\xE9\xE8\xEA\xEB", 'e'},
                                                                   {"\xE1\xE0\xE3\xE4\xE2", 'a'},
                                                                   {"\xEE\xEF\xED\xEC", 'i'},
                                                                   {"\xF2\xF3\xF4\xF5\xF6", 'o'},
                                                                   {"\xFB\xFC\xF9\xFA", 'u'},
                                                                   {"\xFD\xFF", 'y'},
                                                                   {"\xDF", 's'},
                                                                   {"\xF1", 'n'}};
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return static_cast<char>(c);
    for (const auto& [letters, base] : kFolds)
        if (letters.find(static_cast<char>(c)) != std::string_view::npos) return base;
    return 0;
}

int UpperIndex(char c) {
    return c >= 'B' && c <= 'Z' ? c - 'A' : 0;
}

} // namespace

int WordBucketOf(std::string_view word) {
    if (word.empty()) return 0;
    const char base = BaseLetter(static_cast<unsigned char>(word[0]));
    return base ? base - 'a' : 0;
}

int EntryWordBucketOf(std::string_view word) {
    return WordBucketOf(word);
}

bool WriteMainDictionary(const std::string& path, const std::vector<MainRecord>& records) {
    auto divisor = [](int n) { return (3 + n % 7) * (2 + n % 5); };
    std::string content;
    int n = 0;
    auto put = [&](int category, std::string_view word) {
        const auto stored = static_cast<std::uint32_t>(category * divisor(n));
        for (int shift = 0; shift < 32; shift += 8)
            content += static_cast<char>((stored >> shift) & 0xFF);
        std::string field(32, '\0');
        std::copy_n(word.begin(), std::min<std::size_t>(word.size(), 31), field.begin());
        content += field;
        ++n;
    };
    for (const MainRecord& r : records)
        put(r.category, r.word);
    put(0, "ZEND");
    return WriteWhole(path, content);
}

bool WriteSpellingList(const std::string& path, const std::vector<SpellingItem>& items, int& skipped) {
    std::vector<const SpellingItem*> order;
    skipped = 0;
    for (const SpellingItem& item : items) {
        if (item.word.empty() || item.key.empty() || item.word == "zeend") {
            ++skipped;
            continue;
        }
        order.push_back(&item);
    }
    std::stable_sort(order.begin(), order.end(), [](const SpellingItem* a, const SpellingItem* b) {
        return UpperIndex(a->key[0]) < UpperIndex(b->key[0]);
    });
    std::string content;
    for (const SpellingItem* item : order)
        content.append(item->word).append("\n").append(item->key).append("\n");
    content.append("zeend\nZEND\n");
    return WriteWhole(path, content);
}

bool WriteEntryWords(const std::string& path, const std::vector<std::string>& words) {
    return WriteWordLines(path, words);
}

bool WriteWeightedWords(const std::string& path, const std::vector<std::pair<std::string, int>>& words) {
    std::string content;
    for (const auto& [word, weight] : words)
        content.append(word).append("\t").append(std::to_string(weight)).append("\n");
    return WriteWhole(path, content);
}

bool WriteWordLines(const std::string& path, const std::vector<std::string>& words) {
    std::string content;
    for (const std::string& word : words)
        content.append(word).append("\n");
    return WriteWhole(path, content);
}

} // namespace lexicon
