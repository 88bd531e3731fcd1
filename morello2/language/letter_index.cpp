// First-letter buckets and the ASCII-only case changes of the dictionary files.
#include "morello2/language/letter_index.h"

#include "platform/system/cp1252.h"

#include <array>

namespace {

// Accented small letters of code page 1252 and the base letter each folds to.
struct Fold {
    unsigned char accented;
    char base;
};
constexpr std::array<Fold, 27> kFolds = {{
    {0xE7, 'c'}, {0xE9, 'e'}, {0xE8, 'e'}, {0xEA, 'e'}, {0xEB, 'e'}, {0xE1, 'a'}, {0xE0, 'a'}, {0xE3, 'a'}, {0xE4, 'a'},
    {0xE2, 'a'}, {0xEE, 'i'}, {0xEF, 'i'}, {0xED, 'i'}, {0xEC, 'i'}, {0xF2, 'o'}, {0xF3, 'o'}, {0xF4, 'o'}, {0xF5, 'o'},
    {0xF6, 'o'}, {0xFB, 'u'}, {0xFC, 'u'}, {0xF9, 'u'}, {0xFA, 'u'}, {0xFD, 'y'}, {0xFF, 'y'}, {0xDF, 's'}, {0xF1, 'n'},
}};

// The smaller fold of FoldBroadAccents: the letters whose accent changes neither sound nor ending.
constexpr std::array<Fold, 9> kBroadFolds = {{
    {0xEA, 'e'},
    {0xEB, 'e'},
    {0xF9, 'u'},
    {0xFB, 'u'},
    {0xE0, 'a'},
    {0xE2, 'a'},
    {0xEE, 'i'},
    {0xEF, 'i'},
    {0xF4, 'o'},
}};

} // namespace

namespace {

// The character lower-cased and folded to its base letter.
unsigned char FoldedLower(char c) {
    const unsigned char lower = platform::ToLower1252(static_cast<unsigned char>(c));
    for (const Fold& f : kFolds)
        if (f.accented == lower) return static_cast<unsigned char>(f.base);
    return lower;
}

} // namespace

int LetterIndex(char c) {
    const unsigned char lower = FoldedLower(c);
    if (lower >= 'b' && lower <= 'z') return lower - 'a';
    return 0;
}

int WordBucket(std::string_view word) {
    return word.empty() ? 0 : LetterIndex(word.front());
}

int LetterBucket(char c) {
    const unsigned char lower = FoldedLower(c);
    if (lower >= 'a' && lower <= 'z') return lower - 'a';
    return kNoLetterBucket;
}

std::string FoldBroadAccents(std::string_view word) {
    std::string out(word);
    for (char& c : out)
        for (const Fold& f : kBroadFolds)
            if (f.accented == static_cast<unsigned char>(c)) {
                c = f.base;
                break;
            }
    return out;
}

std::string AsciiToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    return out;
}

std::string AsciiToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return out;
}
