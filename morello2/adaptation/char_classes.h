// The character classes of the text treatments: vowels, consonants, word and separator tests on 1252 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// ---- tests on one byte ----
bool IsVowel(char c);
bool IsConsonant(char c);
bool IsAccentedLetter(char c);
bool IsVowelAIOU(char c);
bool IsWordSymbol(char c);
bool IsPunctuation(char c);
bool IsStrongPunctuation(char c);
bool IsSentenceEnd(char c);
bool IsLetterChar(char c);
bool IsWordChar(char c);
bool IsAlphaNumChar(char c);
// A vowel or a consonant.
inline bool IsVowelOrConsonant(char c) {
    return IsVowel(c) || IsConsonant(c);
}
// One of the syllable separator characters, wherever it stands.
bool IsSeparatorChar(char c);

// ---- tests on two bytes ----
bool IsInseparableConsonantPair(char first, char second);
bool IsNumberChar(char previous, char current);

// ---- tests on a position of a text; pos may be the text's length (then false) ----
bool IsWordCharAt(int pos, std::string_view text);
bool IsWordCharOrApostropheAt(int pos, std::string_view text);
bool IsWordOrSymbolCharAt(int pos, std::string_view text);
bool IsTokenCharAt(int pos, std::string_view text);
bool IsLetterOrHyphenAt(int pos, bool lettersOnly, std::string_view text);
bool IsLetterOrJoinerAt(int pos, std::string_view text);
bool IsSyllableSeparatorAt(int pos, std::string_view text);

// 0 when the text holds anything but digits, points and commas, or no digit; 1 for exactly "1"; else 2.
int GetNumberAgreement(std::string_view text);

// ---- separators of a text ----
// Number of entries of g_separatorShift.
inline constexpr int kSeparatorShiftCapacity = 500000;
// Entry k: the separators that stood before character k of the last copy SplitSyllables made. Grown on demand
// up to kSeparatorShiftCapacity; characters beyond it are not recorded.
extern std::vector<int> g_separatorShift;
// Set to 1 whenever SplitSyllables drops a separator; the reading clears it before it prepares a text.
extern int g_separatorsRemoved;
// A copy of the text without its syllable separators (those between two letters); fills g_separatorShift.
std::string SplitSyllables(std::string_view text);
// The number of separators between two letters at positions 1 to length - 2.
int CountSyllableSeparators(std::string_view text);
// Puts the group back to its start values (tests).
void ResetCharClassState();
