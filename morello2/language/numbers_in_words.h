// Numbers written as French words in the Belgian and Swiss numberings, and the cleaning of texts to be spoken.
#pragma once

#include <string>
#include <string_view>

// The numbering of spoken numbers (the speech settings' combo): France, Belgium, Switzerland.
enum NumberingCountry { kNumberingFrance = 0, kNumberingBelgium = 1, kNumberingSwitzerland = 2 };

inline constexpr int kNumberDigitsMax = 255;

// A number text taken apart: its integer and decimal digits (at most 255 each), its sign and separator.
struct NumberParts {
    std::string integerDigits;
    std::string decimalDigits;
    int negative = 0;
    int decimal = 0;
};

// The words of 0 to 999 ("" for 0; "cent " keeps its trailing blank). The Swiss tens when the country is
// Switzerland, the Belgian ones otherwise.
std::string SpellHundreds(int n, int numberingCountry);
// The words of 0 to 999,999,999 ("zero" for 0); the empty string from 1,000,000,000 on.
std::string SpellInteger(long long n, int numberingCountry);
// Reads sign, digits and the first "," or "." of a number text; every other character is ignored.
NumberParts ParseNumberText(std::string_view text);
// The words of a number text in the given numbering; the text unchanged in the French numbering, in the
// Belgian one without a 7 or 9, in the Swiss one without a 7, 9 or 8. lengthChange receives how many
// characters longer the result is than the text. An integer part of ten or more significant digits comes back
// as its digits; a decimal part of that size leaves the whole text unchanged.
std::string NumberToFrenchWords(std::string_view text, int& lengthChange, int numberingCountry);

// A copy of the text with each of the ignored characters (but the blank), in lower and in upper case, made a
// blank, and every em dash made a hyphen.
std::string CleanWord(std::string_view text, std::string_view ignoredCharacters);

// The text that SpeakText hands to the speech queue: cleaned, and in the Belgian or Swiss numbering every run of
// digits (with its inner "," and ".") written as words between blanks, then cleaned again. A sign that ends a
// run (a number closing a sentence) stays text.
std::string BuildSpokenText(std::string_view text, int numberingCountry, std::string_view ignoredCharacters);
