// The sound-alike search of spelling suggestions over the spelling list.
#include "morello2/prediction/spelling_suggestions.h"

#include "morello2/language/phonetic_key.h"
#include "morello2/prediction/dictionary_tables.h"
#include "platform/system/cp1252.h"

#include <algorithm>

// Finds words of the spelling list that sound like a typed word and ranks them.
// SpellingSuggestions lower-cases the word, turns it into a phonetic key, measures that key
// against the stored codes and gathers the words in classes of distance 0 to 3. Spelling itself
// counts only for an accent variant, which can be moved to the front. FindContextSuggestions
// appends the outcome to g_suggestions. The calls share g_spellingWord and g_distanceRow, so two
// searches must not overlap.
std::string g_spellingWord;
std::vector<std::string> g_suggestions(kSuggestionTableSize);
int g_suggestionCount = 0;

namespace {

// The accent class of a byte, 0 when it has none.
char AccentClass(unsigned char c) {
    // Only lower-case letters have a class, so capitals match just when the bytes are equal.
    switch (c) {
    case 'e':
    case 0xE9:
    case 0xE8:
    case 0xEA:
    case 0xEB:
        return 'e';
    case 'i':
    case 0xEE:
    case 0xEF:
        return 'i';
    case 'a':
    case 0xE0:
    case 0xE2:
        return 'a';
    case 'u':
    case 0xF9:
        return 'u';
    case 'o':
    case 0xF4:
        return 'o';
    case 'c':
    case 0xE7:
        return 'c';
    default:
        return 0;
    }
}

// The one row of the distance, kept between calls; it grows only for a longer first word.
std::vector<int> g_distanceRow(31);

constexpr int kClassListLimit = 100;

// Looks at the first two typed letters, A to Z only: "Ma" capitalises the first letter, "MA" the
// whole word, and a lone "M" only the first letter.
std::string AdaptCase(std::string word, std::string_view typed) {
    if (!typed.empty() && typed[0] >= 'A' && typed[0] <= 'Z' && !word.empty())
        word[0] = static_cast<char>(platform::ToUpper1252(static_cast<unsigned char>(word[0])));
    if (typed.size() >= 2 && typed[1] >= 'A' && typed[1] <= 'Z') word = platform::ToUpper1252(word);
    return word;
}

// Where the walk for letter index L stops: the next recorded section start, else the end entry, else the end.
std::size_t WalkEnd(int letter) {
    for (int next = letter + 1; next < kSpellingLetterSlots; ++next)
        if (g_spellingLetterStart[static_cast<std::size_t>(next)] != kNoSpellingStart)
            return static_cast<std::size_t>(g_spellingLetterStart[static_cast<std::size_t>(next)]);
    return g_spellingWords.size();
}

} // namespace

// Accents cost nothing within a class: 'e' against 0xE9 gives 0, 'e' against 'a' gives 1.
int LetterSubstitutionCost(char a, char b) {
    if (a == b) return 0;
    const char ca = AccentClass(static_cast<unsigned char>(a));
    return (ca != 0 && ca == AccentClass(static_cast<unsigned char>(b))) ? 0 : 1;
}

// Edit distance kept in a single row; anything over bound comes back as bound + 1. bound must not
// be negative, since it is compared as an unsigned size. For "ab" and "b" with bound 3 the row
// goes from 0 1 2 to 1 1 1, giving 1.
int WordDistanceUpTo(std::string_view first, std::string_view second, int bound) {
    const std::size_t m = first.size();
    const std::size_t longer = std::max(m, second.size()), shorter = std::min(m, second.size());
    if (longer - shorter > static_cast<std::size_t>(bound)) return bound + 1; // as many insertions at least
    if (bound == 0) {
        // Equal lengths, each pair of letters alike.
        for (std::size_t j = 0; j < m; ++j)
            if (LetterSubstitutionCost(first[j], second[j]) != 0) return 1;
        return 0;
    }
    if (g_distanceRow.size() < m + 1) g_distanceRow.resize(m + 1);
    std::vector<int>& row = g_distanceRow;
    for (std::size_t j = 0; j <= m; ++j)
        row[j] = static_cast<int>(j);
    for (std::size_t i = 0; i < second.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i + 1);
        int least = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            // The previous row's value is saved before it is overwritten, as the next column needs
            // it for its diagonal.
            const int above = row[j];
            const int substitute = diagonal + LetterSubstitutionCost(first[j - 1], second[i]);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
            diagonal = above;
            least = std::min(least, row[j]);
        }
        // Every way to the end goes through this row, and no step costs less than nothing.
        if (least > bound) return bound + 1;
    }
    return std::min(row[m], bound + 1);
}

int WordDistance(std::string_view first, std::string_view second) {
    // No distance is over the longer length: the bound never stops the measure.
    return WordDistanceUpTo(first, second, static_cast<int>(std::max(first.size(), second.size())));
}

std::vector<std::string> SpellingSuggestions(std::string_view typed, SuggestionSearch search) {
    g_spellingWord = platform::ToLower1252(typed);
    std::vector<std::string> result;
    if (g_spellingWord.empty()) return result;
    const std::string key = PhoneticKey(platform::ToUpper1252(g_spellingWord));
    if (key.empty()) return result;
    const int letter = UpperLetterIndex(key[0]);
    // Keeps i within both parallel tables, words and codes, even when one is shorter.
    const std::size_t end = std::min({WalkEnd(letter), g_spellingWords.size(), g_spellingCodes.size()});
    const bool exact = search == SuggestionSearch::ContextMenu;
    const unsigned char keyFirst = static_cast<unsigned char>(key[0]);

    std::vector<std::string> classes[4];
    std::string accentVariant;
    bool haveVariant = false;
    for (std::size_t i = 0; i < end; ++i) {
        const std::string& code = g_spellingCodes[i];
        if (code.empty()) continue;
        const unsigned char c = static_cast<unsigned char>(code[0]);
        if (exact ? c != keyFirst : platform::ToLower1252(c) != platform::ToLower1252(keyFirst)) continue;
        const std::string& word = g_spellingWords[i];
        // Tested before the sound distance, so the first word that differs from the typed one by
        // accents or not at all is noted even when its class is full.
        if (!haveVariant && WordDistanceUpTo(g_spellingWord, word, 0) == 0) {
            accentVariant = word;
            haveVariant = true;
        }
        const int s = WordDistanceUpTo(key, code, 3);
        // The measure gives at most 4 here, so what passes is a valid index of classes.
        if (s > 3) continue;
        std::vector<std::string>& list = classes[s];
        if (static_cast<int>(list.size()) >= kClassListLimit) continue;
        const std::string lower = platform::ToLower1252(word);
        const bool present = std::any_of(list.begin(), list.end(),
                                         [&](const std::string& x) { return platform::ToLower1252(x) == lower; });
        if (!present) list.push_back(word);
    }
    for (const auto& list : classes)
        for (const std::string& word : list) {
            // Leaves the inner loop only; later classes then stop at their first word.
            if (static_cast<int>(result.size()) >= kMaxSpellingSuggestions) break;
            result.push_back(AdaptCase(word, typed));
        }
    if (haveVariant) {
        const std::string variant = AdaptCase(accentVariant, typed);
        // Outside the context menu a variant is moved only from the first 6 places; one at index 6
        // or beyond keeps its rank.
        const std::size_t limit = exact ? result.size() : std::min<std::size_t>(result.size(), 6);
        const auto found = std::find(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(limit), variant);
        // Rotating keeps the order of the rest: a, b, c with c found becomes c, a, b.
        if (found != result.begin() + static_cast<std::ptrdiff_t>(limit)) std::rotate(result.begin(), found, found + 1);
    }
    return result;
}

// Adds after the words already counted, so a new list needs g_suggestionCount at 0 beforehand;
// words past the table's size are dropped.
void FindContextSuggestions(std::string_view typed) {
    if (static_cast<int>(g_suggestions.size()) < kSuggestionTableSize) g_suggestions.resize(kSuggestionTableSize);
    for (std::string& word : SpellingSuggestions(typed, SuggestionSearch::ContextMenu)) {
        if (g_suggestionCount < 0) g_suggestionCount = 0;
        if (g_suggestionCount >= kSuggestionTableSize) break;
        g_suggestions[static_cast<std::size_t>(g_suggestionCount++)] = std::move(word);
    }
}
