// Parsing of the language-model counts, word lists and data lists the converter reads.
#include "tools/lexicon/sources.h"

#include "platform/system/cp1252.h"
#include "tools/lexicon/catalogue.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace lexicon {
namespace {

// Reads the lexicon's text inputs into words, counts and category overrides. The file readers open
// through OpenText, which throws when a file cannot be opened and uses binary mode, so carriage
// returns reach the readers and each has to drop them. ReadTextWordCounts converts its words to
// lower-case code page 1252, while the others return the bytes as the source has them. Malformed
// count lines are skipped, but ReadCategoryOverrides, which takes its lines from ReadDataLines,
// throws on a bad one. ExactCp1252 stands apart and converts a single text, refusing any loss.
std::ifstream OpenText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return in;
}

// Text made of blanks alone returns early; past that test a non-blank character exists, so `last`
// is a valid position.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

std::vector<WordCount> ReadUnigramCounts(const std::string& path) {
    std::ifstream in = OpenText(path);
    std::vector<WordCount> counts;
    std::string line;
    bool inUnigrams = false;
    while (std::getline(in, line)) {
        // The section name is compared whole below, so a carriage return left on the line would
        // hide the unigram section.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Any line starting with a backslash is a section marker, so "\2-grams:" or "\end\"
        // switches collection off again.
        if (!line.empty() && line[0] == '\\') {
            inUnigrams = line == "\\1-grams:";
            continue;
        }
        if (!inUnigrams || line.empty()) continue;
        const auto blank = line.find(' ');
        if (blank == std::string::npos) continue;
        WordCount wc;
        const auto [end, error] = std::from_chars(line.data(), line.data() + blank, wc.count);
        // The number must fill the whole first field: "12 le" is read as 12, while "3.5 le" stops
        // at the point and "-2 le" fails for an unsigned count, so both lines are skipped.
        if (error != std::errc() || end != line.data() + blank) continue;
        wc.word = Trim(std::string_view(line).substr(blank + 1));
        // The empty test comes first because front() and back() need a character.
        if (wc.word.empty() || (wc.word.front() == '<' && wc.word.back() == '>')) continue;
        counts.push_back(std::move(wc));
    }
    return counts;
}

std::unordered_map<std::string, double> ReadTextWordCounts(const std::string& path) {
    std::ifstream file = OpenText(path);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> catalogue = CatalogueTranslations(bytes);
    std::string joined;
    // The line break keeps the last word of one translation from running into the first word of
    // the next.
    for (const std::string& translation : catalogue)
        joined += translation + '\n';
    // No translations means the file is taken as running text.
    std::istringstream in(catalogue.empty() ? bytes : joined);
    // Works on code page 1252 bytes: 9C and 8C are œ and Œ, and D7 and F7 are the signs × and ÷
    // amid the accented letters. The unsigned parameter matters, since bytes from 80 up would be
    // negative as a signed char.
    auto isLetter = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0x9C || c == 0x8C || c == 0xE6 || c == 0xC6 ||
               (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    };
    std::unordered_map<std::string, double> counts;
    std::string line;
    while (std::getline(in, line)) {
        // Texts converted twice from code page 1252 carry its quotes as the control characters U+0091 and U+0092.
        std::string cleaned;
        cleaned.reserve(line.size());
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The pair C2 B4 is the acute accent, also taken as an apostrophe. Both bytes give one
            // character, hence the extra step of `i` below.
            const bool quote = line[i] == '\xC2' && i + 1 < line.size() &&
                               (line[i + 1] == '\x91' || line[i + 1] == '\x92' || line[i + 1] == '\xB4');
            cleaned += quote ? '\'' : line[i];
            if (quote) ++i;
        }
        // A word is counted when a non-letter follows it, so the added blank makes sure the last
        // word of the line is counted too.
        const std::string text = platform::Utf8ToCp1252(cleaned) + ' ';
        std::string word;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (isLetter(c)) {
                word += static_cast<char>(c);
                continue;
            }
            const bool apostrophe = c == '\'' || c == 0x92;
            const bool letterNext = i + 1 < text.size() && isLetter(static_cast<unsigned char>(text[i + 1]));
            // An apostrophe elides only between a word and a letter: "l'arbre" counts "l'" and
            // then "arbre". Otherwise it ends the word like any other non-letter, as the hyphen
            // does in "peut-être", which counts "peut" and "être".
            if (apostrophe && letterNext && !word.empty()) {
                const std::string lower = platform::ToLower1252(word);
                if (lower == "aujourd" || lower == "quelqu" || lower == "presqu") {
                    // The word goes on through the apostrophe, so "Aujourd'hui" is counted once as
                    // "aujourd'hui".
                    word += '\'';
                    continue;
                }
                ++counts[platform::ToLower1252(word + '\'')];
                word.clear();
                continue;
            }
            // The test skips runs of separators, which would otherwise count an empty word.
            if (!word.empty()) ++counts[platform::ToLower1252(word)];
            word.clear();
        }
    }
    return counts;
}

std::vector<std::string> ReadWordList(const std::string& path) {
    std::ifstream in = OpenText(path);
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        std::string word = Trim(line);
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> ReadHunspellStems(const std::string& path) {
    std::ifstream in = OpenText(path);
    std::vector<std::string> words;
    std::string line;
    // Dropped unread, so a list lacking the count line would lose its first word.
    std::getline(in, line); // the word count
    while (std::getline(in, line)) {
        // A slash escaped with a backslash belongs to the word; the first free slash starts the flags.
        std::string word;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            // For example "km\/h/S" gives "km/h": the escaped slash is kept and the next one ends
            // the word.
            if (c == '\\' && i + 1 < line.size() && line[i + 1] == '/') {
                word += '/';
                ++i;
                continue;
            }
            // Stopping at blanks also cuts off any morphological fields after the word, and a
            // carriage return when there are no flags.
            if (c == '/' || c == ' ' || c == '\t' || c == '\r') break;
            word += c;
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> ReadDataLines(const std::string& path) {
    std::ifstream in = OpenText(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        const auto hash = line.find('#');
        // Without a "#", `hash` is npos and substr keeps the whole line. There is no escape, so an
        // entry cannot contain "#".
        std::string text = Trim(std::string_view(line).substr(0, hash));
        if (!text.empty()) lines.push_back(std::move(text));
    }
    return lines;
}

CategoryOverrides ReadCategoryOverrides(const std::string& path) {
    CategoryOverrides overrides;
    for (const std::string& line : ReadDataLines(path)) {
        std::istringstream fields(line);
        std::string first;
        // ReadDataLines returns no blank lines, so there is always a first field.
        fields >> first;
        if (first == "@verb-first") {
            std::string lemma;
            while (fields >> lemma)
                overrides.verbFirstLemmas.push_back(lemma);
            // Several "@verb-first" lines add up, in file order.
            continue;
        }
        CategoryOverride entry;
        std::string field;
        bool like = false;
        while (fields >> field) {
            if (field == "|") {
                like = true;
                break;
            }
            int value = 0;
            const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
            // The field must be a whole number from 1 to 34 other than 22; "5x" is refused because
            // parsing stops before its end.
            if (error != std::errc() || end != field.data() + field.size() || value < 1 || value > 34 || value == 22)
                throw std::runtime_error(path + ": bad category in line \"" + line + "\"");
            entry.codes.push_back(value);
        }
        // After "|" both a word and a number are required, as in "l' 5 | le 0.5", which sets
        // `like` to "le" and `factor` to 0.5.
        if (like && !(fields >> entry.like >> entry.factor))
            throw std::runtime_error(path + ": bad count reference in line \"" + line + "\"");
        // Catches a line with a word alone, and one whose "|" comes straight after the word.
        if (entry.codes.empty()) throw std::runtime_error(path + ": no category in line \"" + line + "\"");
        // A later line for the same word replaces the earlier one whole.
        overrides.words[first] = std::move(entry);
    }
    return overrides;
}

// Detects loss by counting question marks, the mark the conversion leaves for a character it
// cannot place. A "?" already in the text counts on both sides and passes, while one unplaceable
// character makes the converted count higher and gives nullopt.
std::optional<std::string> ExactCp1252(std::string_view utf8) {
    std::string text = platform::Utf8ToCp1252(utf8);
    const auto placeholders = [](std::string_view s) { return std::count(s.begin(), s.end(), '?'); };
    if (placeholders(text) != placeholders(utf8)) return std::nullopt;
    return text;
}

} // namespace lexicon
