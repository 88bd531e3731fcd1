// Spelling suggestions by sound: the words of the spelling list whose phonetic codes are closest to the key of
// a misspelt word, closest first, with a variant differing by accents alone promoted to the first place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// 0 for equal bytes and for two letters of one accent class (e é è ê ë, i î ï, a à â, u ù, o ô, c ç), else 1.
int LetterSubstitutionCost(char a, char b);
// Edit distance: insertion and deletion 1, substitution LetterSubstitutionCost. Any lengths.
int WordDistance(std::string_view first, std::string_view second);
// WordDistance when it is at most `bound` (0 or more), else bound + 1: the measure stops as soon as it is over.
int WordDistanceUpTo(std::string_view first, std::string_view second, int bound);

inline constexpr int kMaxSpellingSuggestions = 20;
inline constexpr int kSuggestionTableSize = 100;

// The word under correction, lower-cased; set by every search and read by the spelling window's buttons.
extern std::string g_spellingWord;
// The suggestions the editor's context menu shows, and how many are used.
extern std::vector<std::string> g_suggestions;
extern int g_suggestionCount;

enum class SuggestionSearch {
    SpellingWindow, // first letters of code and key compared without case; accent variant looked for in 0..5
    ContextMenu,    // compared exactly; accent variant looked for everywhere
};

// The suggestions for a typed word, at most 20, adapted to its capitals. Reads the spelling list (the caller
// loads it first). Empty for an empty word or one whose key is empty.
std::vector<std::string> SpellingSuggestions(std::string_view typed, SuggestionSearch search);

// The context menu's search: appends to g_suggestions and g_suggestionCount (bounded by the table's 100).
void FindContextSuggestions(std::string_view typed);
