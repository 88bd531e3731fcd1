// The writing aid's own character tests on code page 1252 bytes: word characters, vowels and consonants, number
// characters, the consonant pairs a syllable never splits, and the kind of a number word.
#pragma once

#include <string_view>

namespace penwick {

// Each test takes a byte (an int holding a 1252 character, signed or not) and returns 1 or 0.

// The two letters, compared in lower case, are one of bl cl fl gl pl br cr dr fr gr pr tr vr ch ph gn th sc.
int IsInseparableConsonantPair(int a, int b);
// "!", "." or ";".
int IsStopPunctuation(int ch);
// $ & * + - / = @ or the euro sign (0x80).
int IsSymbolChar(int ch);
// 0 to 9.
int IsDigitChar(int ch);
// A digit, or a point with a digit on each side ("3.5" is one number, "3." ends before the point).
int IsNumberChar(int prev, int ch, int next);
// An accented vowel of code page 1252 as its plain letter (é → e, ù → u ...); any other byte as it is.
unsigned char FoldVowel(unsigned char c);
// a e i o u y after lower-casing (ASCII only, as in the C locale) and folding é è ê ë to e, ù û to u, à â to a,
// î ï to i and ô to o: ä ö ü á are not vowels here.
int IsVowel(int ch);
// b c d f g h j k l m n p q r s t v w x z after lower-casing and folding ç to c.
int IsConsonant(int ch);
// á à ã ä â ê ë í ì ï î ò ó ô õ ö ú û ü ý ÿ ¿ ß ñ or the apostrophe, and the letters of French that the vowel
// and consonant tests miss: œ Œ æ Æ and the accented capitals. é, è, ù and ç are not in this set.
int IsAccentedLetter(int ch);
// A vowel, consonant, symbol, number character, apostrophe or accented letter.
int IsWordChar(int prev, int ch, int next);
int IsVowelOrConsonant(int ch);
// A vowel, consonant, symbol or digit.
int IsAlphanumericChar(int ch);

// 0 for an empty word, a word holding anything but digits, points and commas, or one without a digit; 1 for the
// single digit "1"; 2 for any other number ("12", "1,5", "3.5").
int GetNumberKind(std::string_view word);

} // namespace penwick
