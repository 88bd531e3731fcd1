// The syllable-cut exceptions: the substitution table and its examples with the separator "|".
#include "language_fixture.h"
#include "morello2/language/syllable_exceptions.h"

#include <gtest/gtest.h>

namespace {

// Checks the corrections made to a word that is already cut into syllables: a table of
// substitutions removes, moves or adds cuts without touching the letters. The table writes a cut
// as "_", while callers pass their own separator. The literal replacement helper is tested by
// itself at the end.
struct Case {
    const char* word;
    bool splitDoubles;
    const char* expected;
};

TEST(SyllableExceptions, Examples) {
    // The place of the cut decides the match: "e|xa" loses its cut, "ex|a" keeps it. The flag
    // changes "i|mmo" to "im|mo", but "tran|quil|le" gives the same result with or without it.
    const Case cases[] = {
        {"déo", false, "dé|o"},
        {"e|xa", false, "exa"},
        {"ex|a", false, "ex|a"},
        {"bri|lle", false, "brille"},
        {"pa|pi|llon", false, "pa|pillon"},
        {"tran|quil|le", false, "tran|quille"},
        {"tran|quil|le", true, "tran|quille"},
        {"i|mmo|bi|le", false, "i|mmo|bi|le"},
        {"i|mmo|bi|le", true, "im|mo|bi|le"},
        {"a|nnée", false, "a|nnée"},
        {"a|nnée", true, "an|née"},
        {"bil|lé", false, "billé"},
        {"bi|llé", false, "billé"},
        {"vil|lant", false, "villant"},
        {"vi|llant", false, "villant"},
        {"gé|o", false, "géo"},
        {"tables", false, "tables"},
        // Words without a cut change only by substitutions whose found text has no cut.
        {"disparu", false, "dis|paru"},
        {"espace", false, "es|pace"},
        {"histoire", false, "his|toire"},
        {"paroles", false, "paro|les"},
    };
    // Some words appear twice with different flags, so the failure message names the flag as well.
    for (const Case& c : cases)
        EXPECT_EQ(U(ApplySyllableExceptions(W(c.word), "|", c.splitDoubles)), c.expected)
            << c.word << (c.splitDoubles ? " (double consonants split)" : "");
}

TEST(SyllableExceptions, TheSeparatorIsAnyString) {
    // A separator of two characters must be handled as one cut: only the second "--" goes.
    EXPECT_EQ(U(ApplySyllableExceptions(W("pa--pi--llon"), "--", false)), "pa--pillon");
    EXPECT_EQ(U(ApplySyllableExceptions(W("pa_pi_llon"), "_", false)), "pa_pillon");
    EXPECT_EQ(ApplySyllableExceptions("", "|", true), "");
}

TEST(SyllableExceptions, TheTableInItsOrder) {
    // Adding or removing a row changes the size and may shift these indexes, so they must be
    // updated together with the table.
    ASSERT_EQ(g_syllableSubstitutions.size(), 231u);
    EXPECT_EQ(g_syllableSubstitutions[0].found, "e_pt");
    EXPECT_EQ(g_syllableSubstitutions[35].found, "i_mm");
    EXPECT_EQ(g_syllableSubstitutions[64].replacement, W("billé"));
    EXPECT_EQ(g_syllableSubstitutions[98].replacement, "villant");
    EXPECT_EQ(g_syllableSubstitutions[230].found, "eui_ll");
    // The letters never change: only the places of the cuts.
    for (const SyllableSubstitution& s : g_syllableSubstitutions) {
        std::string a(s.found), b(s.replacement);
        std::erase(a, '_');
        std::erase(b, '_');
        EXPECT_EQ(a, b) << s.found;
    }
}

TEST(SyllableExceptions, ReplacementsDoNotOverlapAndAreNotScannedAgain) {
    // Matches are taken at 0 and 2, giving "aa"; scanning the result again would shrink it to "a".
    std::string text = "aaaa";
    ReplaceAllLiteral(text, "aa", "a");
    EXPECT_EQ(text, "aa");
    text = "abab";
    // The replacement contains the searched text, so the search must resume after it or it would
    // never end. Two matches give eight letters.
    ReplaceAllLiteral(text, "ab", "abab");
    EXPECT_EQ(text, "abababab");
}

} // namespace
