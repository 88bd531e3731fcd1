// The names spoken for typed characters and the characters that end or continue a word.
#include "penwick/editor/typed_character_names.h"
#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

using namespace penwick;

namespace {

unsigned char C(const char* utf8) {
    return static_cast<unsigned char>(platform::Utf8ToCp1252(utf8).at(0));
}

} // namespace

TEST(TypedCharacterNames, SpokenNames) {
    const struct {
        const char* typed;
        const char* spoken;
    } cases[] = {
        {"/", "Divisé par"},
        {"i", "'y"},
        {"I", "I"},
        {"€", "Euro"},
        {"&", "et"},
        {"*", "Multiplié par"},
        {".", "point"},
        {",", "virgule"},
        {"-", "moins"},
        {"@", "ate"},
        {"µ", "mu"},
        {"\"", "guillemet"},
        {"}", "accolade fermée"},
        {"é", "e accent aigu"},
        {"ç", "c cédille"},
        {"ï", "itréma"},
        {"î", "'y accent circonflexe"},
        {"(", "parenthèse ouverte"},
        {"?", "point d'interrogation"},
        {"b", "b"},
        {"É", "É"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpokenCharacterName(C(c.typed)), platform::Utf8ToCp1252(c.spoken)) << c.typed;
}

TEST(TypedCharacterNames, WordCharactersAndEnds) {
    for (const char* c : {"a", "Z", "5", "-", "é", "à", "ç", "Ç", "ï", "ü"})
        EXPECT_TRUE(ContinuesWord(C(c))) << c;
    // Every letter of French continues the word and none ends it: œ (0x9C) and Ÿ lie in the range that ends words.
    for (const char* c : {"œ", "Œ", "æ", "î", "ô", "É", "À", "Ô", "Ÿ"}) {
        EXPECT_TRUE(ContinuesWord(C(c))) << c;
        EXPECT_FALSE(EndsWord(C(c))) << c;
    }
    for (const char* c : {" ", "'", ","})
        EXPECT_FALSE(ContinuesWord(C(c))) << c;
    for (const char* c : {",", ".", ";", "!", ":", "?"})
        EXPECT_TRUE(EndsClause(C(c))) << c;
    for (const char* c : {"!", "(", ".", "/", "@", "[", "`", "{", "€", "©"})
        EXPECT_TRUE(EndsWord(C(c))) << c;
    for (const char* c : {"'", "-", " ", "a", "î", "0"})
        EXPECT_FALSE(EndsWord(C(c))) << c;
}
