// The custom pronunciations: the association list (a written form and the text spoken in its place), the file
// "modphon" that keeps it, and the reading substitution table built from it with the fixed read-outs of symbols
// and punctuation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The reading table holds this many entries; the fixed read-outs follow the associations, so at most
// kCustomPronunciationLimit associations can be spoken and the list keeps no more.
inline constexpr int kPronunciationCapacity = 1000;
inline constexpr int kFixedSymbolEntries = 3;      // µ, %, §: read in every reading
inline constexpr int kFixedPunctuationEntries = 6; // , . ! ; : ?: read only when punctuation is read aloud
inline constexpr int kCustomPronunciationLimit =
    kPronunciationCapacity - kFixedSymbolEntries - kFixedPunctuationEntries;
// A "modphon" larger than this is not a list of ours and is not read.
inline constexpr size_t kPronunciationFileMaxBytes = 4u << 20;

// ---- the association list of the window ----
extern std::vector<std::string> g_customPronunciationWords;  // written forms (1252, without blanks)
extern std::vector<std::string> g_customPronunciationSpoken; // texts spoken in their place (blanks as "-")
extern int g_customPronunciationCount;

// ---- the reading substitution table ----
extern std::vector<std::string> g_readingPronunciationWords;  // keys
extern std::vector<int> g_readingPronunciationKeyLengths;     // length of each key
extern std::vector<std::string> g_readingPronunciationSpoken; // replacements
extern int g_readingPronunciationCount;                       // entries of every reading: n + 3
extern int g_readingPronunciationCountWithPunctuation;        // entries when punctuation is read aloud: n + 9

// What a "modphon" file holds: the associations in order and, when the file has an odd number of lines, the
// last written form, which has no spoken text and is no association.
struct PronunciationFile {
    std::vector<std::string> words;
    std::vector<std::string> spoken;
    std::string unpaired;
    bool hasUnpaired = false;
    int dropped = 0; // pairs left out: an empty written form, or beyond kCustomPronunciationLimit
};

// A written form as the list keeps it: every blank, CR and LF removed.
std::string PronunciationKey(std::string_view written);
// A spoken text as the list keeps it: CR and LF removed, every blank replaced by "-".
std::string PronunciationSpoken(std::string_view spoken);

// Reads the lines of a file's bytes, whole whatever their length: odd lines are written forms, even lines
// their spoken texts. A written form that is empty once its blanks are gone is left out with its spoken text
// (it would match nowhere and could never be replaced); at most kCustomPronunciationLimit pairs are kept.
PronunciationFile ParsePronunciationFile(std::string_view bytes);
// The file's bytes: per association its written form and its spoken text, each on a line ended by CR LF.
std::string FormatPronunciationFile(const std::vector<std::string>& words, const std::vector<std::string>& spoken);

// Makes the list the given associations (the first kCustomPronunciationLimit of them).
void SetCustomPronunciations(const std::vector<std::string>& words, const std::vector<std::string>& spoken);
// Rebuilds the reading table from the association list: the n associations, then the three symbol read-outs,
// then the six punctuation read-outs; the counts become n + 3 and n + 9. With `withFixedEntries` false the table
// and both counts are empty (the state before any list was loaded).
void BuildReadingPronunciationTable(bool withFixedEntries = true);

// The full path the list is read from (the user's copy, else the shipped one) and written to.
std::string PronunciationFileReadPath();
std::string PronunciationFileWritePath();

// Puts the list and the table back to empty (tests).
void ResetCustomPronunciations();
