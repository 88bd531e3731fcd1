// The character classes of the text treatments, with a 256-entry table per test built once.
#include "morello2/adaptation/char_classes.h"

#include "platform/system/cp1252.h"

#include <array>
#include <cstdint>

// Sorts 1252 bytes into overlapping classes and answers questions about a byte, a pair of bytes or
// a position in a text. A bit mask for each byte value is computed once, and the single-byte tests
// are lookups in it; the position tests check the bounds first, then combine the same lookups.
// Dropping and counting separators both rest on one position test, so they agree on what a
// separator is. SplitSyllables returns the copy but leaves its position shifts in a global, which
// the next call overwrites.
std::vector<int> g_separatorShift;
int g_separatorsRemoved = 0;

namespace {

// Separate bits, since a byte can be in several classes: '.' gets kPunct, kStrongPunct,
// kSentenceEnd and kSeparator together.
enum : std::uint16_t {
    kVowel = 1,
    kConsonant = 2,
    kAccented = 4,
    kAiou = 8,
    kSymbol = 16,
    kPunct = 32,
    kStrongPunct = 64,
    kSentenceEnd = 128,
    kDigit = 256,
    kSeparator = 512,
};

// Accented vowels that count as their base vowel, already lower case.
constexpr std::string_view kFoldedVowels = "\xE9\xE8\xEA\xEB\xE0\xE2\xE1\xEE\xEF\xED\xF4\xF3\xF9\xFB\xFC\xFA";
// \xE3, \xE4 and \xF6 are here but not in kFoldedVowels, so they count as accented letters and not
// as vowels.
constexpr std::string_view kAccentedLetters =
    "\xE1\xE0\xE3\xE4\xE2\xE9\xE8\xEA\xEB\xED\xEC\xEF\xEE\xF2\xF3\xF4\xF5\xF6\xF9\xFA\xFB\xFC\xFD\xFF\xF1\xDF\xBF?";
constexpr std::string_view kSeparators = "_+~|/.\x95\x97";

std::array<std::uint16_t, 256> BuildTable() {
    std::array<std::uint16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        // Letter classes are looked up by the lower-case byte, so one list serves both cases;
        // symbols, punctuation, digits and separators use the raw byte.
        const unsigned char lower = platform::ToLower1252(static_cast<unsigned char>(b));
        const char c = static_cast<char>(lower);
        std::uint16_t f = 0;
        if (std::string_view("aeiouy\x9C").find(c) != std::string_view::npos ||
            kFoldedVowels.find(c) != std::string_view::npos)
            f |= kVowel;
        if (std::string_view("bcdfghjklmnpqrstvwxz\xE7\xF1").find(c) != std::string_view::npos) f |= kConsonant;
        if (kAccentedLetters.find(c) != std::string_view::npos) f |= kAccented;
        if (std::string_view("aiou").find(c) != std::string_view::npos) f |= kAiou;
        const char raw = static_cast<char>(b);
        if (std::string_view("$&*+-/=@\x80").find(raw) != std::string_view::npos) f |= kSymbol;
        if (std::string_view(",.!:;?").find(raw) != std::string_view::npos) f |= kPunct;
        if (std::string_view(".!:;?").find(raw) != std::string_view::npos) f |= kStrongPunct;
        if (std::string_view(".!?").find(raw) != std::string_view::npos) f |= kSentenceEnd;
        if (b >= '0' && b <= '9') f |= kDigit;
        if (kSeparators.find(raw) != std::string_view::npos) f |= kSeparator;
        // Zero must stay in no class: At returns it outside the text, and the position tests are
        // false there because of it.
        if (b == 0) f = 0;
        table[b] = f;
    }
    return table;
}

const std::array<std::uint16_t, 256>& Table() {
    // Built on the first call, so a test made while other globals are still being initialised
    // finds the table ready.
    static const std::array<std::uint16_t, 256> table = BuildTable();
    return table;
}

// True when the byte has at least one of the flags. Without the cast, bytes from \x80 up would be
// negative indexes where char is signed.
inline bool Has(char c, std::uint16_t flags) {
    return (Table()[static_cast<unsigned char>(c)] & flags) != 0;
}

// The byte at pos, the terminating zero at the text's length.
inline char At(int pos, std::string_view text) {
    return pos >= 0 && pos < static_cast<int>(text.size()) ? text[pos] : '\0';
}

inline bool IsApostrophe(char c) {
    return c == '\'' || c == '\x92';
}

} // namespace

bool IsVowel(char c) {
    return Has(c, kVowel);
}
bool IsConsonant(char c) {
    return Has(c, kConsonant);
}
bool IsAccentedLetter(char c) {
    return Has(c, kAccented);
}
bool IsVowelAIOU(char c) {
    return Has(c, kAiou);
}
bool IsWordSymbol(char c) {
    return Has(c, kSymbol);
}
bool IsPunctuation(char c) {
    return Has(c, kPunct);
}
bool IsStrongPunctuation(char c) {
    return Has(c, kStrongPunct);
}
bool IsSentenceEnd(char c) {
    return Has(c, kSentenceEnd);
}
// Wider than IsVowelOrConsonant: \xE4 has only the accented bit and passes here, but not there.
bool IsLetterChar(char c) {
    return Has(c, kVowel | kConsonant | kAccented);
}
bool IsWordChar(char c) {
    return Has(c, kVowel | kConsonant | kSymbol | kDigit | kAccented);
}
bool IsAlphaNumChar(char c) {
    return Has(c, kVowel | kConsonant | kDigit | kAccented);
}
bool IsSeparatorChar(char c) {
    return Has(c, kSeparator);
}

// The order counts and the case does not: "Tr" is a pair, "rt" is not.
bool IsInseparableConsonantPair(char first, char second) {
    static constexpr std::string_view kPairs[] = {"bl", "br", "cl", "cr", "ch", "dr", "fl", "fr", "gl",
                                                  "gn", "gr", "pl", "pr", "ph", "tr", "th", "vr", "sc"};
    const char a = static_cast<char>(platform::ToLower1252(static_cast<unsigned char>(first)));
    const char b = static_cast<char>(platform::ToLower1252(static_cast<unsigned char>(second)));
    for (std::string_view p : kPairs)
        if (p[0] == a && p[1] == b) return true;
    return false;
}

// A point counts only after a digit: in "3.5" it is part of the number, in ".5" it is not. A comma
// is refused.
bool IsNumberChar(char previous, char current) {
    return Has(current, kDigit) || (current == '.' && Has(previous, kDigit));
}

bool IsWordCharAt(int pos, std::string_view text) {
    const char c = At(pos, text);
    return Has(c, kVowel | kConsonant | kAccented | kDigit) || c == '-';
}

bool IsWordCharOrApostropheAt(int pos, std::string_view text) {
    return IsWordCharAt(pos, text) || IsApostrophe(At(pos, text));
}

bool IsWordOrSymbolCharAt(int pos, std::string_view text) {
    const char c = At(pos, text);
    // At position 0 a space stands in for the previous byte, so a leading point is not taken as
    // part of a number.
    const char previous = pos > 0 ? At(pos - 1, text) : ' ';
    return Has(c, kVowel | kConsonant | kSymbol | kAccented) || IsNumberChar(previous, c) || IsApostrophe(c);
}

bool IsTokenCharAt(int pos, std::string_view text) {
    const char c = At(pos, text);
    return IsWordOrSymbolCharAt(pos, text) || IsPunctuation(c) || c == '(' || c == ')';
}

bool IsLetterOrHyphenAt(int pos, bool lettersOnly, std::string_view text) {
    const char c = At(pos, text);
    return IsVowelOrConsonant(c) || (!lettersOnly && c == '-');
}

bool IsLetterOrJoinerAt(int pos, std::string_view text) {
    const char c = At(pos, text);
    return IsVowelOrConsonant(c) || c == '-' || IsApostrophe(c);
}

bool IsSyllableSeparatorAt(int pos, std::string_view text) {
    const int n = static_cast<int>(text.size());
    // The first and last positions have no neighbour on one side; refusing them also keeps the
    // direct indexing below within the text.
    if (pos <= 0 || pos >= n - 1) return false;
    // Both neighbours must be letters: the point in "a.b" separates, those in "3.5" and "a..b" do
    // not.
    return IsSeparatorChar(text[pos]) && IsVowelOrConsonant(text[pos - 1]) && IsVowelOrConsonant(text[pos + 1]);
}

int GetNumberAgreement(std::string_view text) {
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != ',')
            return 0;
    }
    if (!digit) return 0;
    // The comparison is on the exact text, so "0", "01" and "1.0" all give 2.
    return text == "1" ? 1 : 2;
}

std::string SplitSyllables(std::string_view text) {
    const int n = static_cast<int>(text.size());
    // Five spare entries let positions just past the end of the copy be looked up too.
    g_separatorShift.assign(std::min(n + 5, kSeparatorShiftCapacity), 0);
    std::string out;
    out.reserve(text.size());
    int s = 0;
    for (int k = 0; k < n; ++k) {
        if (IsSyllableSeparatorAt(k, text)) {
            ++s;
            // Only set here, never cleared, so it tells whether any text since the last clearing
            // lost a separator.
            g_separatorsRemoved = 1;
            continue;
        }
        const int a = static_cast<int>(out.size());
        // Adding the shift to a position in the copy gives the position in the source: "ba_teau"
        // becomes "bateau", where 't' at 2 has shift 1 and came from 3.
        if (a < kSeparatorShiftCapacity) g_separatorShift[a] = s;
        out.push_back(text[k]);
    }
    const int a = static_cast<int>(out.size());
    // The end positions take the final shift, so the end of "bateau", 6, maps to 7, the length of
    // "ba_teau".
    for (int k = a; k < a + 5 && k < static_cast<int>(g_separatorShift.size()); ++k)
        g_separatorShift[k] = s;
    return out;
}

int CountSyllableSeparators(std::string_view text) {
    int count = 0;
    for (int k = 1; k + 1 < static_cast<int>(text.size()); ++k)
        if (IsSyllableSeparatorAt(k, text)) ++count;
    return count;
}

// Leaves g_separatorShift empty, so it must not be indexed until SplitSyllables has run again.
void ResetCharClassState() {
    g_separatorShift.clear();
    g_separatorsRemoved = 0;
}
