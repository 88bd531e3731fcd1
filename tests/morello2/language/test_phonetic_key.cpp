// The phonetic key: the examples of French words, the rule table, and the packing of the spelling list.
#include "morello2/app/regex.h"
#include "morello2/language/phonetic_key.h"
#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

namespace {

std::string Key(const char* utf8) {
    return platform::Cp1252ToUtf8(PhoneticKey(platform::Utf8ToCp1252(utf8)));
}

struct KeyCase {
    const char* word;
    const char* key;
};

TEST(PhoneticKey, FrenchWordsGiveTheirKeys) {
    const KeyCase cases[] = {
        {"PHARMACIE", "FARMASI"},
        {"BATEAU", "BATO"},
        {"CHOCOLAT", "CHOKOLA"},
        {"ÉCOLE", "EKOL"},
        {"THÉÂTRE", "TEATR"},
        {"ENFANT", "ANFAN"},
        {"ÉLÉPHANT", "ELEFAN"},
        {"PARLER", "PARLEZ"},
        {"PARLENT", "PARL"},
        {"ÉTÉ", "ETEZ"},
        {"HIVER", "IVEZ"},
        {"CŒUR", "SER"},
        {"Y", "Y"},
        {"EU", "EU"},
        {"HE", "HE"},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(Key(c.word), c.key) << c.word;
}

TEST(PhoneticKey, DigitsAndUnknownCharactersStayInTheKey) {
    EXPECT_NE(Key("R2D2").find('2'), std::string::npos);
    EXPECT_EQ(Key("12"), "12");
}

TEST(PhoneticKey, TheRuleTableHoldsEveryRuleInOrder) {
    ASSERT_EQ(g_phoneticRules.size(), 374u);
    EXPECT_EQ(g_phoneticRules[0].pattern, "ENT$");
    EXPECT_EQ(g_phoneticRules[0].replacement, "\\1E");
    EXPECT_EQ(g_phoneticRules[52].pattern, "\x8C"); // rule 53, the capital oe
    EXPECT_EQ(g_phoneticRules[316].pattern, "X$|[TD]S$|[DS]$");
    EXPECT_EQ(g_phoneticRules[316].replacement, "");
    EXPECT_EQ(g_phoneticRules[373].pattern, "-");
    // Every pattern compiles in the engine's dialect.
    for (const PhoneticRule& rule : g_phoneticRules) {
        RegExp expression;
        EXPECT_NE(expression.Compile(std::string(rule.pattern).c_str()), nullptr) << rule.pattern;
    }
}

// Words that reach each stage of the rules and its conditions: a key of more than four letters gets rule 8,
// one of two letters or more the whole table, and a key the table shortens below two letters falls back to the
// word; doubled and silent letters, "ch" as k, accents.
TEST(PhoneticKey, EveryStageOfTheRulesGivesItsKey) {
    const KeyCase cases[] = {
        {"ANTICONSTITUTIONNELLEMENT", "ANTIKONSTITUSIONELEM"},
        {"CHRYSANTHÈME", "KRISANTEM"},
        {"SIEMESIEMA", "SIAMESIAMA"},
        {"OOOO", "OU"},
        {"ACCENT", "AKS"},
        {"SCHTROUMPF", "CHTROUMPF"},
        {"GAILLET", "GAI"},
        {"HHA", "HHA"},
        {"AAAA", "AAAA"},
        {"CHOEUR", "KER"},
        {"ÉCHOUER", "ECHOUEZ"},
        {"INNOMBRABLE", "INONBRABL"},
        {"QUATORZE", "KATORZ"},
        {"PHILHARMONIE", "FILARMONI"},
        {"A", "A"},
        {"HA", "HA"},
        {"EE", "EZ"},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(Key(c.word), c.key) << c.word;
}

TEST(PhoneticKey, PackedLinesUnpackToTheirText) {
    const char* keys[] = {"ANFAN", "KONSTITUSIONEL", "OUIOI", "EZ", "CHKSARORESLE", "B"};
    for (const char* k : keys) {
        const std::optional<std::string> packed = PackPhoneticKey(k);
        ASSERT_TRUE(packed) << k;
        EXPECT_EQ(PhoneticCodesToUpper(*packed), k);
    }
    const char* words[] = {"anticonstitutionnellement", "chou", "question",
                           "\xE9"
                           "cole",
                           "abc"};
    for (const char* w : words) {
        const std::optional<std::string> packed = PackSpellingWord(w);
        ASSERT_TRUE(packed) << w;
        EXPECT_EQ(PhoneticCodesToLower(*packed), w);
    }
    EXPECT_LT(PackSpellingWord("anticonstitutionnellement")->size(), std::string("anticonstitutionnellement").size());
    // Text that already holds a code character cannot be packed.
    EXPECT_FALSE(PackSpellingWord("a!b"));
    EXPECT_FALSE(PackPhoneticKey("A0B"));
    // The two tables use different code characters.
    for (const PhoneticCode& k : g_keyCodes)
        for (const PhoneticCode& w : g_wordCodes)
            EXPECT_NE(k.code, w.code);
}

} // namespace
