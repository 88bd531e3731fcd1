// Numbers in words with the Belgian and Swiss tens, and the cleaning of texts before speech.
#include "morello2/language/numbers_in_words.h"

#include "platform/system/cp1252.h"

#include <array>

namespace {

// Entry 0 is empty, so SpellHundreds can append the unit of 100 without a test: "cent " is
// followed by nothing.
constexpr std::array<std::string_view, 10> kUnits = {"",     "un",  "deux", "trois", "quatre",
                                                     "cinq", "six", "sept", "huit",  "neuf"};
constexpr std::array<std::string_view, 10> kTeens = {"dix",    "onze",  "douze",    "treize",   "quatorze",
                                                     "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
// Entries 0 and 1 are empty because SpellHundreds uses the units and teens tables for those tens
// digits. The Swiss table differs from this one at 8 alone.
constexpr std::array<std::string_view, 10> kTensBelgium = {
    "", "", "vingt", "trente", "quarante", "cinquante", "soixante", "septante", "quatre-vingt", "nonante"};
constexpr std::array<std::string_view, 10> kTensSwitzerland = {
    "", "", "vingt", "trente", "quarante", "cinquante", "soixante", "septante", "octante", "nonante"};

constexpr long long kSpelledLimit = 1000000000LL;
// Must agree with kSpelledLimit: nine digits stay below it, so SpellInteger can spell every value
// that DigitsValue accepts.
constexpr std::size_t kSpelledDigitsMax = 9; // 999,999,999

const std::array<std::string_view, 10>& Tens(int country) {
    return country == kNumberingSwitzerland ? kTensSwitzerland : kTensBelgium;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the numbering writes this text in words at all.
bool NeedsWords(std::string_view text, int country) {
    if (country == kNumberingBelgium) return text.find_first_of("79") != std::string_view::npos;
    if (country == kNumberingSwitzerland) return text.find_first_of("798") != std::string_view::npos;
    return false;
}

// The value of a digit string, or -1 when it has more significant digits than the spelled numbers allow (so
// that a number of 255 digits never overflows).
long long DigitsValue(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0;
    // Leading zeros do not count: "0000000007" has ten characters but one significant digit, and
    // gives 7.
    if (digits.size() - first > kSpelledDigitsMax) return -1;
    long long value = 0;
    for (char c : digits.substr(first))
        value = value * 10 + (c - '0');
    return value;
}

} // namespace

std::string SpellHundreds(int n, int country) {
    if (n <= 0 || n > 999) return {};
    const int h = n / 100;
    const int t = (n / 10) % 10;
    const int u = n % 10;
    std::string out;
    if (h == 1) {
        out = "cent ";
    } else if (h >= 2) {
        out.append(kUnits[h]).append(" cent");
        // 200 ends here as "deux cents"; in 201 a unit follows, so "cent" stays without the s.
        if (t == 0 && u == 0) return out + "s";
        out += ' ';
    }
    const auto& tens = Tens(country);
    if (t == 0) {
        out.append(kUnits[u]);
    } else if (t == 1) {
        out.append(kTeens[u]);
    } else {
        out.append(tens[t]);
        // The joint depends on the tens: 55 gives "cinquante-cinq", 75 gives "septante cinq" and
        // 71 "septante et un". A unit of 0 adds nothing.
        if (u == 1)
            out.append(" et un");
        else if (u > 1)
            out.append(t <= 6 ? "-" : " ").append(kUnits[u]);
    }
    return out;
}

std::string SpellInteger(long long n, int country) {
    if (n >= kSpelledLimit || n < 0) return {};
    if (n == 0) return "zero";
    std::string out;
    // Each pass spells the largest group and keeps the remainder. With the Belgian tens 2,001,075
    // gives "deux millions", then "mille" without "un", then "septante cinq".
    while (n != 0) {
        if (n >= 1000000) {
            const int m = static_cast<int>(n / 1000000);
            out += SpellHundreds(m, country) + (m == 1 ? " million" : " millions");
            n %= 1000000;
        } else if (n >= 1000) {
            const int k = static_cast<int>(n / 1000);
            out += k == 1 ? std::string("mille") : SpellHundreds(k, country) + " mille";
            n %= 1000;
        } else {
            out += SpellHundreds(static_cast<int>(n), country);
            break;
        }
        if (n > 0) out += ' ';
    }
    return out;
}

NumberParts ParseNumberText(std::string_view text) {
    NumberParts parts;
    bool digitSeen = false;
    for (char c : text) {
        if (c == '-' && !digitSeen && !parts.decimal) {
            parts.negative = 1;
        } else if (c == ',' || c == '.') {
            parts.decimal = 1;
        } else if (IsDigit(c)) {
            digitSeen = true;
            // Once a separator was seen, all later digits are decimals and further separators
            // change nothing: "1.234,5" gives the integer "1" and the decimals "2345".
            std::string& digits = parts.decimal ? parts.decimalDigits : parts.integerDigits;
            if (digits.size() < static_cast<std::size_t>(kNumberDigitsMax)) digits += c;
        }
    }
    return parts;
}

std::string NumberToFrenchWords(std::string_view text, int& lengthChange, int country) {
    lengthChange = 0;
    if (!NeedsWords(text, country)) return std::string(text);
    const NumberParts parts = ParseNumberText(text);
    std::string result = parts.negative ? "moins " : "";
    const long long integer = DigitsValue(parts.integerDigits);
    // lengthChange may be negative here: "-1234567890,7" has 13 characters and its integer part
    // 10, so it becomes -3.
    if (integer < 0) {
        lengthChange = static_cast<int>(parts.integerDigits.size()) - static_cast<int>(text.size());
        return parts.integerDigits;
    }
    result += SpellInteger(integer, country);
    if (parts.decimal) {
        const long long decimals = DigitsValue(parts.decimalDigits);
        // lengthChange is still the 0 set at the top, which fits the unchanged text.
        if (decimals < 0) return std::string(text);
        result += " virgule ";
        // One "zero" per leading zero; when every decimal is a zero the number itself is the last one.
        std::size_t zeros = parts.decimalDigits.find_first_not_of('0');
        // "7,05" has one leading zero and reads "sept virgule zero cinq", 18 characters longer. In
        // "7,00" one zero is written by the loop and the last by SpellInteger; "7," gets its
        // single "zero" from SpellInteger too.
        if (zeros == std::string::npos) zeros = parts.decimalDigits.empty() ? 0 : parts.decimalDigits.size() - 1;
        for (std::size_t i = 0; i < zeros; ++i)
            result += "zero ";
        result += SpellInteger(decimals, country);
    }
    lengthChange = static_cast<int>(result.size()) - static_cast<int>(text.size());
    return result;
}

std::string CleanWord(std::string_view text, std::string_view ignoredCharacters) {
    std::string out(text);
    auto blankOut = [&out](unsigned char target) {
        for (char& c : out)
            if (static_cast<unsigned char>(c) == target) c = ' ';
    };
    for (char c : ignoredCharacters)
        if (c != ' ') blankOut(platform::ToLower1252(static_cast<unsigned char>(c)));
    for (char c : ignoredCharacters)
        if (c != ' ') blankOut(platform::ToUpper1252(static_cast<unsigned char>(c)));
    // Runs after the blanking, so an em dash among the ignored characters has already become a
    // blank.
    for (char& c : out)
        if (static_cast<unsigned char>(c) == 0x97) c = '-';
    return out;
}

std::string BuildSpokenText(std::string_view text, int country, std::string_view ignoredCharacters) {
    const std::string cleaned = CleanWord(text, ignoredCharacters);
    if (!NeedsWords(cleaned, country)) return cleaned;
    std::string spoken;
    std::size_t i = 0;
    while (i < cleaned.size()) {
        if (!IsDigit(cleaned[i])) {
            spoken += cleaned[i++];
            continue;
        }
        std::size_t end = i;
        while (end < cleaned.size() && (IsDigit(cleaned[end]) || cleaned[end] == ',' || cleaned[end] == '.'))
            ++end;
        std::size_t runEnd = end;
        // Stops at i at the latest, because cleaned[i] is a digit. For "9." the run is "9", and
        // the next pass copies the point as text.
        while (!IsDigit(cleaned[runEnd - 1]))
            --runEnd; // a closing sign belongs to the sentence
        int change = 0;
        // A run without a digit that calls for words comes back as it was, but still between
        // blanks: in the Belgian numbering "12 et 7" keeps its "12".
        spoken.append(" ").append(
            NumberToFrenchWords(std::string_view(cleaned).substr(i, runEnd - i), change, country));
        spoken.append(" ");
        i = runEnd;
    }
    // The second cleaning also reaches the new words: with "-" ignored, "dix-sept" becomes "dix
    // sept".
    return CleanWord(spoken, ignoredCharacters);
}
