// The corrections of the syllable cut that the general rules get wrong for French.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct SyllableSubstitution {
    std::string_view found;
    std::string_view replacement;
};

// The ordered substitutions, cuts written "_". Entries 36 to 38 (indices 35 to 37) only apply when double
// consonants are split.
inline constexpr int kSyllableSubstitutionCount = 231;
extern const std::array<SyllableSubstitution, kSyllableSubstitutionCount> g_syllableSubstitutions;

// Corrects the cuts of a lower-case 1252 word in which every cut is marked by the separator; returns the word
// with the same letters and the separator at the corrected cuts. splitDoubleConsonants is the state of the
// syllable settings' box "Séparer les doubles consonnes", read by the caller at each call.
std::string ApplySyllableExceptions(std::string_view word, std::string_view separator, bool splitDoubleConsonants);

// Replaces every occurrence of found by replacement, left to right, without overlaps and without scanning
// again what a replacement inserted.
void ReplaceAllLiteral(std::string& text, std::string_view found, std::string_view replacement);
