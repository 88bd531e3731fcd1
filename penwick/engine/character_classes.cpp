// The writing aid's character tests.
#include "penwick/engine/character_classes.h"

#include <cstring>

namespace penwick {

namespace {

unsigned char Byte(int ch) {
    return static_cast<unsigned char>(ch & 0xFF);
}

// Lower case as the C locale gives it: only A to Z change.
unsigned char AsciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c;
}

bool OneOf(unsigned char c, const char* set) {
    return c != 0 && std::strchr(set, static_cast<char>(c)) != nullptr;
}

} // namespace

unsigned char FoldVowel(unsigned char c) {
    switch (c) {
    case 0xE9:
    case 0xE8:
    case 0xEA:
    case 0xEB:
        return 'e';
    case 0xF9:
    case 0xFB:
        return 'u';
    case 0xE0:
    case 0xE2:
        return 'a';
    case 0xEE:
    case 0xEF:
        return 'i';
    case 0xF4:
        return 'o';
    default:
        return c;
    }
}

int IsInseparableConsonantPair(int a, int b) {
    static constexpr const char* kPairs[] = {"bl", "cl", "fl", "gl", "pl", "br", "cr", "dr", "fr",
                                             "gr", "pr", "tr", "vr", "ch", "ph", "gn", "th", "sc"};
    const unsigned char x = AsciiLower(Byte(a));
    const unsigned char y = AsciiLower(Byte(b));
    for (const char* pair : kPairs)
        if (x == static_cast<unsigned char>(pair[0]) && y == static_cast<unsigned char>(pair[1])) return 1;
    return 0;
}

int IsStopPunctuation(int ch) {
    const unsigned char c = Byte(ch);
    return c == '!' || c == '.' || c == ';';
}

int IsSymbolChar(int ch) {
    const unsigned char c = Byte(ch);
    return OneOf(c, "$&*+-/=@") || c == 0x80;
}

int IsDigitChar(int ch) {
    const unsigned char c = Byte(ch);
    return c >= '0' && c <= '9';
}

int IsNumberChar(int prev, int ch, int next) {
    if (IsDigitChar(ch)) return 1;
    return Byte(ch) == '.' && IsDigitChar(prev) && IsDigitChar(next);
}

int IsVowel(int ch) {
    return OneOf(FoldVowel(AsciiLower(Byte(ch))), "aeiouy");
}

int IsConsonant(int ch) {
    unsigned char c = AsciiLower(Byte(ch));
    if (c == 0xE7) c = 'c';
    return OneOf(c, "bcdfghjklmnpqrstvwxz");
}

int IsAccentedLetter(int ch) {
    switch (Byte(ch)) {
    case 0xE1:
    case 0xE0:
    case 0xE3:
    case 0xE4:
    case 0xE2: // á à ã ä â
    case 0xEA:
    case 0xEB: // ê ë
    case 0xED:
    case 0xEC:
    case 0xEF:
    case 0xEE: // í ì ï î
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF6: // ò ó ô õ ö
    case 0xFA:
    case 0xFB:
    case 0xFC: // ú û ü
    case 0xFD:
    case 0xFF: // ý ÿ
    case 0xBF:
    case 0xDF:
    case 0xF1: // ¿ ß ñ
    case '\'':
        return 1;
    // The other letters of French, which neither the vowel nor the consonant test knows: the ligatures œ and æ,
    // and the accented capitals (only A to Z are lower-cased there). A letter of French never ends a word.
    case 0x9C:
    case 0x8C:
    case 0xE6:
    case 0xC6: // œ Œ æ Æ
    case 0xC0:
    case 0xC2:
    case 0xC4:
    case 0xC7:
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB: // À Â Ä Ç È É Ê Ë
    case 0xCE:
    case 0xCF:
    case 0xD4:
    case 0xD6:
    case 0xD9:
    case 0xDB:
    case 0xDC:
    case 0x9F: // Î Ï Ô Ö Ù Û Ü Ÿ
        return 1;
    default:
        return 0;
    }
}

int IsWordChar(int prev, int ch, int next) {
    return IsVowel(ch) || IsConsonant(ch) || IsSymbolChar(ch) || IsNumberChar(prev, ch, next) || Byte(ch) == '\'' ||
           IsAccentedLetter(ch);
}

int IsVowelOrConsonant(int ch) {
    return IsVowel(ch) || IsConsonant(ch);
}

int IsAlphanumericChar(int ch) {
    return IsVowel(ch) || IsConsonant(ch) || IsSymbolChar(ch) || IsDigitChar(ch);
}

int GetNumberKind(std::string_view word) {
    bool digit = false;
    for (char ch : word) {
        if (IsDigitChar(ch))
            digit = true;
        else if (ch != '.' && ch != ',')
            return 0;
    }
    if (!digit) return 0;
    return word == "1" ? 1 : 2;
}

} // namespace penwick
