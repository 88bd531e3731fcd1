// The spoken names of typed characters and the word-ending characters of the editor.
#include "penwick/editor/typed_character_names.h"

#include <array>
#include <string_view>
#include <utility>

namespace penwick {

namespace {

struct Name {
    unsigned char ch;
    std::string_view spoken;
};

// Names by substitution inside the one-character text, in this order (the first group applies twice).
constexpr std::array<Name, 5> kFirstGroup = {{
    {0x80, "Euro"},
    {'&', "et"},
    {'/', "Divis\xE9 par"},
    {'*', "Multipli\xE9 par"},
    {'.', "point"},
}};
constexpr std::array<Name, 11> kSecondGroup = {{
    {'{', "accolade ouverte"},
    {'}', "accolade ferm\xE9"
          "e"},
    {'[', "crochet ouvert"},
    {']', "crochet ferm\xE9"},
    {'#', "di\xE8ze"},
    {'-', "moins"},
    {'@', "ate"},
    {0xB5, "mu"},
    {'%', "pourcent"},
    {'"', "guillemet"},
    {'^', "accent circonflexe"},
}};
// Names that replace the whole text when the typed character is exactly this one.
constexpr std::array<Name, 25> kWholeNames = {{
    {'i', "'y"},
    {'r', "aire"},
    {'v', "v\xE9"},
    {'x', "ixe"},
    {',', "virgule"},
    {';', "point virgule"},
    {':', "deux points"},
    {'!', "point d'exclamation"},
    {'?', "point d'interrogation"},
    {'\'', "apostrophe"},
    {0xE9, "e accent aigu"},
    {0xF9, "u accent grave"},
    {0xE8, "e accent grave"},
    {0xE0, "a accent grave"},
    {0xE2, "a accent circonflexe"},
    {0xEE, "'y accent circonflexe"},
    {0xF4, "o accent circonflexe"},
    {0xFB, "u accent circonflexe"},
    {0xE7, "c c\xE9"
           "dille"},
    {'(', "parenth\xE8se ouverte"},
    {')', "parenth\xE8se ferm\xE9"
          "e"},
    {0xEB, "e tr\xE9ma"},
    {0xEF, "itr\xE9ma"},
    {0xFC, "u tr\xE9ma"},
    {0xEA, "e accent circonflexe"},
}};

template <std::size_t N> void Substitute(std::string& text, const std::array<Name, N>& names) {
    for (const Name& name : names) {
        std::size_t at = 0;
        while ((at = text.find(static_cast<char>(name.ch), at)) != std::string::npos) {
            text.replace(at, 1, name.spoken);
            at += name.spoken.size();
        }
    }
}

} // namespace

std::string SpokenCharacterName(unsigned char ch) {
    std::string text(1, static_cast<char>(ch));
    Substitute(text, kFirstGroup);
    Substitute(text, kFirstGroup);
    Substitute(text, kSecondGroup);
    for (const Name& name : kWholeNames)
        if (name.ch == ch) return std::string(name.spoken);
    return text;
}

namespace {

// The letters of French beyond a to z, in code page 1252: the ligatures, the accented small letters and their
// capitals. None of them ends a word: "œuf", "cœur" and "côté" are typed letter by letter like "chat".
bool IsFrenchLetterBeyondAscii(unsigned char ch) {
    switch (ch) {
    case 0x9C:
    case 0x8C:
    case 0xE6:
    case 0xC6: // œ Œ æ Æ
    case 0xEE:
    case 0xF4:
    case 0xFF:
    case 0x9F: // î ô ÿ Ÿ
    case 0xC0:
    case 0xC2:
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB: // À Â È É Ê Ë
    case 0xCE:
    case 0xCF:
    case 0xD4:
    case 0xD9:
    case 0xDB:
    case 0xDC: // Î Ï Ô Ù Û Ü
        return true;
    default:
        return false;
    }
}

} // namespace

bool ContinuesWord(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           (ch >= 0xE0 && ch <= 0xE2) || (ch >= 0xE7 && ch <= 0xEB) || (ch >= 0xF9 && ch <= 0xFC) || ch == '-' ||
           ch == 0xC7 || ch == 0xEF || IsFrenchLetterBeyondAscii(ch);
}

bool EndsClause(unsigned char ch) {
    return ch == ',' || ch == '.' || ch == ';' || ch == '!' || ch == ':' || ch == '?';
}

bool EndsWord(unsigned char ch) {
    if (IsFrenchLetterBeyondAscii(ch)) return false;
    return (ch >= 0x21 && ch <= 0x26) || (ch >= 0x28 && ch <= 0x2C) || ch == 0x2E || ch == 0x2F ||
           (ch >= 0x3A && ch <= 0x40) || (ch >= 0x5B && ch <= 0x60) || (ch >= 0x7B && ch <= 0x9F) ||
           (ch >= 0xA2 && ch <= 0xA9);
}

} // namespace penwick
