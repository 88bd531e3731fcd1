// Writing of the lexicon's files, each whole or not at all.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexicon {

struct MainRecord {
    std::string word; // code page 1252, lower case
    int category = 0;
};
struct SpellingItem {
    std::string word; // code page 1252, lower case
    std::string key;  // its phonetic key, capitals
};

// The first-letter bucket of a word as the dictionary tables sort it.
int WordBucketOf(std::string_view word);
// The bucket of a line of "dico-ent.txt" once its loader has folded it.
int EntryWordBucketOf(std::string_view word);

bool WriteMainDictionary(const std::string& path, const std::vector<MainRecord>& records);
bool WriteSpellingList(const std::string& path, const std::vector<SpellingItem>& items, int& skipped);
bool WriteEntryWords(const std::string& path, const std::vector<std::string>& words);
// "word<TAB>weight" lines, as the weighted word files ("*.dic") hold them.
bool WriteWeightedWords(const std::string& path, const std::vector<std::pair<std::string, int>>& words);
// One word a line.
bool WriteWordLines(const std::string& path, const std::vector<std::string>& words);

} // namespace lexicon
