// Numbers read aloud by syllables, in the spellings the speech engine reads well.
#include "morello2/speech/numbers_for_reading.h"

#include <algorithm>
#include <array>

namespace {

// Spells whole numbers in French by cutting them into milliards, millions, thousands and units,
// and wording each group of up to three digits with its scale word. The table words carry their
// own closing blank or hyphen, so pieces are simply appended and a result usually ends in a blank.
// A digit token is first parsed with a range check, then worded, and the separators in the wording
// are counted.
constexpr std::array<const char*, 10> kDigitWords = {"",      "un ",  "deux ", "trois ", "quatre ",
                                                     "cinq ", "six ", "sept ", "huit ",  "neuf "};
constexpr std::array<const char*, 10> kTeenWords = {"dix ",    "onze ",  "douze ",    "treize ",   "quatorze ",
                                                    "quinze ", "seize ", "dix-sept ", "dix-huit ", "dix-neuf "};
// 70 and 90 repeat the words of 60 and 80 because the teens table supplies the rest: 75 is
// "soixante " plus "quinze ". The entry for 10 is empty for the same reason.
constexpr std::array<const char*, 10> kTensWords = {
    "", "", "vingt-", "trente ", "quarante ", "cinquante ", "soixante ", "soixante ", "quatre-vingt ", "quatre-vingt "};

struct Scale {
    uint64_t value;
    const char* one;
    const char* many;
};
// Must run from largest to smallest and end with 1, as each step passes only its remainder on.
constexpr Scale kScales[] = {
    {1'000'000'000ULL, "milliard ", "milliards "},
    {1'000'000ULL, "million ", "millions "},
    {1'000ULL, "mille ", "mille "},
    {1ULL, "", ""},
};

// The words of a group of 1 to 999 with the scale it stands before.
std::string GroupWords(unsigned d, uint64_t scale) {
    const unsigned h = d / 100, t = (d % 100) / 10, u = d % 10;
    std::string out;
    if (h == 1) {
        out += "cent ";
    } else if (h > 1) {
        // The digit word loses its closing blank because " cent " brings a leading one: 200 gives
        // "deux cents ", 200 before mille gives "deux cent ".
        out += std::string(kDigitWords[h], 0, std::string(kDigitWords[h]).size() - 1);
        // "cents" ends a number or stands before million and milliard, never before mille.
        out += t == 0 && u == 0 && scale != 1000 ? " cents " : " cent ";
    }
    const bool teen = t == 1 || t == 7 || t == 9;
    if (t == 2 && u == 0)
        out += "vingt ";
    else
        out += kTensWords[t];
    if (teen) {
        if (u == 1 && t == 7)
            out += "et onze ";
        else
            out += kTeenWords[u];
    } else if (u == 1) {
        // 21 to 61 take "et un", while 81 and 101 take a plain "un".
        if (t >= 2 && t <= 6)
            out += "et un ";
        else if (!(scale == 1000 && d == 1))
            out += "un "; // "mille", not "un mille"
    } else {
        out += kDigitWords[u];
    }
    return out;
}

} // namespace

std::string NumberToWordsForReading(uint64_t value) {
    if (value == 0) return "zero";
    // 1 to 16 give an empty string, as do values above the limit, so callers must be ready for
    // one.
    if (value <= 16 || value > kLargestNumberForReading) return {};
    std::string out;
    uint64_t n = value;
    for (const Scale& scale : kScales) {
        const uint64_t d = n / scale.value;
        if (d == 0) continue;
        // GroupWords indexes ten-entry tables by digit, so d must stay below 1000. The remainder
        // ensures this for the lower scales; for milliards it rests on kLargestNumberForReading.
        out += GroupWords(unsigned(d), scale.value);
        out += d == 1 ? scale.one : scale.many;
        n -= d * scale.value;
    }
    return out;
}

int CountCharacter(std::string_view text, char c) {
    return int(std::count(text.begin(), text.end(), c));
}

bool DigitTokenValue(std::string_view token, uint64_t& value) {
    if (token.empty()) return false;
    value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return false;
        // Checked before multiplying, so a long run of digits stops here instead of overflowing.
        // Leading zeros pass: "007" gives 7.
        if (value > kLargestNumberForReading) return false;
        value = value * 10 + uint64_t(c - '0');
    }
    return value <= kLargestNumberForReading;
}

int CountSpokenWords(std::string_view token) {
    uint64_t value = 0;
    if (!DigitTokenValue(token, value)) return 0;
    std::string words = NumberToWordsForReading(value);
    if (words.empty()) return 0;
    std::replace(words.begin(), words.end(), '-', ' ');
    if (!words.empty() && words.back() == ' ') words.pop_back();
    // Counts the blanks between words: "21" becomes "vingt et un" and gives 2, "0" gives 0.
    return CountCharacter(words, ' ');
}
