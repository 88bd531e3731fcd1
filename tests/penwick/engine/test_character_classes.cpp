// The writing aid's character tests: its own vowel, consonant, accented-letter and word-character sets.
#include "penwick/engine/character_classes.h"
#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

using namespace penwick;

namespace {

int C(const char* utf8) {
    return static_cast<unsigned char>(platform::Utf8ToCp1252(utf8).at(0));
}

} // namespace

TEST(CharacterClasses, VowelsFoldOnlyTheFrenchAccents) {
    for (const char* v : {"a", "E", "y", "é", "è", "ê", "ë", "ù", "û", "à", "â", "î", "ï", "ô"})
        EXPECT_EQ(IsVowel(C(v)), 1) << v;
    // No fold for these, and capitals of accented letters stay as they are in the C locale.
    for (const char* v : {"ä", "ö", "ü", "á", "É", "b", "1", "œ"})
        EXPECT_EQ(IsVowel(C(v)), 0) << v;
}

TEST(CharacterClasses, ConsonantsAndAccentedLetters) {
    for (const char* c : {"b", "Z", "ç", "w", "x"})
        EXPECT_EQ(IsConsonant(C(c)), 1) << c;
    for (const char* c : {"a", "y", "ñ", "-", "Ç"})
        EXPECT_EQ(IsConsonant(C(c)), 0) << c;
    for (const char* c : {"á", "ä", "ö", "ü", "ß", "ñ", "¿", "ÿ", "'"})
        EXPECT_EQ(IsAccentedLetter(C(c)), 1) << c;
    // The letters of French that neither the vowels nor the consonants hold: a word never ends at them.
    for (const char* c : {"œ", "Œ", "æ", "Æ", "É", "À", "Ç", "È", "Ê", "Î", "Ô", "Ù", "Û", "Ÿ"}) {
        EXPECT_EQ(IsAccentedLetter(C(c)), 1) << c;
        EXPECT_EQ(IsWordChar('c', C(c), 'u'), 1) << c;
    }
    for (const char* c : {"é", "è", "ù", "ç", "e"})
        EXPECT_EQ(IsAccentedLetter(C(c)), 0) << c;
}

TEST(CharacterClasses, WordCharactersNumbersAndSymbols) {
    // ä is a word character through the accented set, é through the vowels.
    EXPECT_EQ(IsWordChar(' ', C("ä"), ' '), 1);
    EXPECT_EQ(IsWordChar(' ', C("é"), ' '), 1);
    // "3.5" is one number; in "3. " the word ends before the point.
    EXPECT_EQ(IsWordChar('3', '.', '5'), 1);
    EXPECT_EQ(IsWordChar('3', '.', ' '), 0);
    // The hyphen is a symbol: "porte-monnaie" is one word.
    EXPECT_EQ(IsWordChar('e', '-', 'm'), 1);
    EXPECT_EQ(IsSymbolChar(0x80), 1);
    EXPECT_EQ(IsSymbolChar('@'), 1);
    EXPECT_EQ(IsSymbolChar(','), 0);
    EXPECT_EQ(IsWordChar(' ', ',', ' '), 0);
    EXPECT_EQ(IsAlphanumericChar('7'), 1);
    EXPECT_EQ(IsAlphanumericChar('\''), 0);
    EXPECT_EQ(IsStopPunctuation(';'), 1);
    EXPECT_EQ(IsStopPunctuation('?'), 0);
}

TEST(CharacterClasses, InseparablePairs) {
    EXPECT_EQ(IsInseparableConsonantPair('b', 'l'), 1);
    EXPECT_EQ(IsInseparableConsonantPair('C', 'H'), 1);
    EXPECT_EQ(IsInseparableConsonantPair('s', 'c'), 1);
    EXPECT_EQ(IsInseparableConsonantPair('l', 'b'), 0);
    EXPECT_EQ(IsInseparableConsonantPair('s', 't'), 0);
}

TEST(CharacterClasses, NumberKind) {
    const struct {
        const char* word;
        int kind;
    } cases[] = {{"1", 1}, {"1,5", 2}, {"12", 2}, {"3.5", 2}, {"1a", 0}, {".", 0}, {"", 0}, {",,", 0}, {"01", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(GetNumberKind(c.word), c.kind) << c.word;
}
