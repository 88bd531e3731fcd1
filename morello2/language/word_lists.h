// The fixed French word lists of the grammar tests: function words, a list of nouns, the forms of avoir and être.
#pragma once

#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

// Every list is code page 1252 text in its own order; repeated entries are part of the data. A lookup compares
// whole words byte for byte (see grammar.h); entries of several words hold their inner blanks.
extern const std::array<std::string_view, 1056> g_invariableWords;
extern const std::array<std::string_view, 71> g_determiners;
extern const std::array<std::string_view, 51> g_determiners2;
extern const std::array<std::string_view, 6> g_articles;
extern const std::array<std::string_view, 15> g_possessiveDeterminers;
extern const std::array<std::string_view, 26> g_indefiniteDeterminers;
extern const std::array<std::string_view, 7> g_qualifyingIndefinites;
extern const std::array<std::string_view, 50> g_prepositions;
extern const std::array<std::string_view, 47> g_demonstrativeRelativePronouns;
extern const std::array<std::string_view, 21> g_possessivePronouns;
extern const std::array<std::string_view, 25> g_personalPronouns;
extern const std::array<std::string_view, 34> g_standalonePronouns;
extern const std::array<std::string_view, 282> g_nouns;
extern const std::array<std::string_view, 39> g_avoirForms;
extern const std::array<std::string_view, 38> g_etreForms;

// True when the two words are the same, byte for byte. The length and the first byte are compared in place: most
// words of a list differ there, and a call to compare costs more.
inline bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || a[0] == b[0]) && a == b;
}

namespace word_lists_detail {
template <std::size_t N> bool Equals(std::string_view word, const char (&written)[N]) {
    return word.size() == N - 1 && std::memcmp(word.data(), written, N - 1) == 0;
}
inline bool Equals(std::string_view word, std::string_view written) {
    return SameWord(word, written);
}
} // namespace word_lists_detail

// True when the word equals one of the words written out (string literals, or string views), byte for byte. The
// words are compared one by one, a literal by its length first, which is known when the code is built, and no list
// is made at each call: the prediction rules test hundreds of these a keystroke.
template <typename... Words> bool IsOneOf(std::string_view word, const Words&... words) {
    return (word_lists_detail::Equals(word, words) || ...);
}

// True when the word equals an entry of a list kept as a table of its own (the rules' word lists), byte for byte.
inline bool OneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (SameWord(word, w)) return true;
    return false;
}

// True when the word equals an entry of the list, byte for byte.
template <std::size_t N> bool ListHolds(const std::array<std::string_view, N>& list, std::string_view word) {
    for (std::string_view entry : list)
        if (entry == word) return true;
    return false;
}
