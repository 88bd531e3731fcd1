// Readers of the lexicon's inputs: word counts of a language model, plain word lists, and our own data lists.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lexicon {

struct WordCount {
    std::string word; // UTF-8, as the source writes it
    std::uint64_t count = 0;
};

// The unigram section of an ARPA-style language model ("\1-grams:", one "count word" line each), in file
// order. The markers "<unk>", "<s>", "</s>" and "<num>" are left out. Throws std::runtime_error when the
// file cannot be read.
std::vector<WordCount> ReadUnigramCounts(const std::string& path);

// The words of a running French text (UTF-8, or a compiled gettext catalogue whose translations are the text)
// with their number of uses, as code page 1252 in lower case. An elided word keeps its apostrophe ("l'", "qu'"),
// with "aujourd'hui", "quelqu'un" and "presqu'île" whole. Throws
// std::runtime_error when the file cannot be read.
std::unordered_map<std::string, double> ReadTextWordCounts(const std::string& path);

// One word a line (UTF-8), blank lines skipped. Throws std::runtime_error when the file cannot be read.
std::vector<std::string> ReadWordList(const std::string& path);

// The words of a hunspell ".dic" file: the first field of each line after the count, without its affix flags.
// Throws std::runtime_error when the file cannot be read.
std::vector<std::string> ReadHunspellStems(const std::string& path);

// The lines of one of our own data lists, with comments ("#" to the end of the line) and blank lines removed and
// blanks trimmed. Throws std::runtime_error when the file cannot be read.
std::vector<std::string> ReadDataLines(const std::string& path);

// Fixed categories for words whose readings alone mislead (the grammatical words), and the lemmas whose verb
// readings come before their noun and adjective readings.
struct CategoryOverride {
    std::vector<int> codes;
    // A count for a form the counts lack (the elided forms): `factor` times the count of `like`.
    std::string like;
    double factor = 0.0;
};
struct CategoryOverrides {
    std::map<std::string, CategoryOverride> words; // UTF-8 word -> override
    std::vector<std::string> verbFirstLemmas;
};
// Lines "@verb-first lemma lemma ..." and "word code code ... [| like factor]". Throws std::runtime_error on a
// malformed line, naming it.
CategoryOverrides ReadCategoryOverrides(const std::string& path);

// UTF-8 text as code page 1252, or nothing when a character has no place in the code page.
std::optional<std::string> ExactCp1252(std::string_view utf8);

} // namespace lexicon
