// Numbers read aloud by syllables: a value in the French words the speech engine says well, and how many words
// beyond the first a digit token is spoken as.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The largest value spelled out; above it the words are empty and the engine reads the digits.
inline constexpr uint64_t kLargestNumberForReading = 999'999'999'999ULL;

// The words of a value in the numbering of France, each followed by one blank ("vingt-et un ", "deux cents ",
// "cent un "): "zero" for 0; empty for 1 to 16 (the engine reads them from the digits) and above
// kLargestNumberForReading. "et" joins only 21, 31, 41, 51, 61 and 71.
std::string NumberToWordsForReading(uint64_t value);

// The number of occurrences of c in text.
int CountCharacter(std::string_view text, char c);

// For a token of digits only: the number of words beyond the first its words are spoken as (hyphens count as
// word breaks); 0 for any other token.
int CountSpokenWords(std::string_view token);

// The value of a token of digits, or nothing (returned false) when it holds anything else or is too large.
bool DigitTokenValue(std::string_view token, uint64_t& value);
