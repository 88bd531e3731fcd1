// The first-letter bucket of a word, shared by the dictionary tables and every test that searches them.
#pragma once

#include <string>
#include <string_view>

// The bucket 0 to 25 of a character: lower-cased with the code page's own case mapping, accented letters folded
// to their base letter (ç to c, é è ê ë to e, ß to s, ñ to n ...), then 'b' to 'z' give 1 to 25; 'a' and every
// other character give 0.
int LetterIndex(char c);

// The bucket of a word: LetterIndex of its first character, 0 for the empty word.
int WordBucket(std::string_view word);

// The same folds, for dictionaries that keep only letters: 0 to 25 for 'a' to 'z' (capitals and accented
// letters folded), kNoLetterBucket for any other character.
inline constexpr int kNoLetterBucket = -1;
int LetterBucket(char c);

// The word with ê ë folded to e, ù û to u, à â to a, î ï to i and ô to o, while é, è, ç and ü stay (code page
// 1252): the form the entry dictionary stores and the word-ending rules of the syllable cut test.
std::string FoldBroadAccents(std::string_view word);

// ASCII-only case changes, as the dictionary files use them: accented letters stay as they are.
std::string AsciiToLower(std::string_view text);
std::string AsciiToUpper(std::string_view text);
