// The word lists and the pronunciation lists: their sizes, their order and the entries the rules rely on.
#include "language_fixture.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/language/word_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Pins positions, repeat counts and exact bytes in the constant language lists, so a list that is
// reordered, trimmed or stripped of its repeats fails here. Expected words with accents pass
// through W, while plain ASCII words are compared as they stand. Occurrences takes the list's
// length as a template argument, so it accepts std::array lists of any size and counts whole-entry
// matches. The other tests call the matching helpers directly; they load nothing and share no
// changing state, so they can run in any order.
template <std::size_t N> int Occurrences(const std::array<std::string_view, N>& list, const std::string& word) {
    return static_cast<int>(std::count(list.begin(), list.end(), word));
}

TEST(WordLists, FirstAndLastEntriesInTheirOrder) {
    const std::string etre = W("fussent");
    EXPECT_EQ(g_invariableWords.front(), "rien");
    EXPECT_EQ(g_determiners.front(), "le");
    EXPECT_EQ(g_determiners2.back(), W("onzième"));
    EXPECT_EQ(g_articles.back(), "aux");
    EXPECT_EQ(g_possessiveDeterminers.back(), "leurs");
    EXPECT_EQ(g_indefiniteDeterminers.back(), "dix");
    EXPECT_EQ(g_qualifyingIndefinites.back(), "certaines");
    EXPECT_EQ(g_prepositions.front(), W("à"));
    EXPECT_EQ(g_prepositions.back(), "sous");
    EXPECT_EQ(g_demonstrativeRelativePronouns.front(), "c");
    EXPECT_EQ(g_possessivePronouns.front(), "le mien");
    EXPECT_EQ(g_personalPronouns.back(), "s'");
    EXPECT_EQ(g_standalonePronouns.back(), "auxquelles");
    EXPECT_EQ(g_nouns.front(), W("noël"));
    EXPECT_EQ(g_avoirForms.front(), "avoir");
    EXPECT_EQ(g_etreForms.front(), "suis");
    EXPECT_EQ(g_etreForms.back(), etre);
}

TEST(WordLists, OneOfTheWordsWrittenOutIsTheWholeWordByteForByte) {
    // The byte E0 is "à" in code page 1252. It is written as an escape because the same letter
    // typed in a UTF-8 source would be two bytes and match nothing.
    constexpr std::string_view kA = "\xE0";
    struct Case {
        std::string_view word;
        bool expected;
    };
    // "l'" fails although "l" and "d'" are listed, so no apostrophe is stripped or added. The last
    // case gives its length explicitly to keep the zero byte: a comparison that stopped at the
    // zero would see "l" and wrongly accept it.
    const Case cases[] = {
        {"le", true}, {"l", true},    {"l'", false}, {"les", false}, {"Le", false},
        {"", false},  {"\xE0", true}, {"a", false},  {"d'", true},   {std::string_view("l\0", 2), false}};
    // Written out as literals, as string views (compared as SameWord does), and as a list kept as a table.
    constexpr std::string_view kL = "l", kLe = "le", kD = "d'";
    for (const Case& c : cases) {
        EXPECT_EQ(IsOneOf(c.word, "l", "le", kA, "d'"), c.expected) << c.word;
        EXPECT_EQ(IsOneOf(c.word, kL, kLe, kA, kD), c.expected) << c.word;
        EXPECT_EQ(OneOf(c.word, {"l", "le", kA, "d'"}), c.expected) << c.word;
    }
    // An empty word matches only where the list itself holds an empty entry, and an empty list
    // matches nothing.
    EXPECT_TRUE(IsOneOf("", "x", ""));
    EXPECT_TRUE(OneOf("", {"x", ""}));
    EXPECT_FALSE(OneOf("x", {}));
}

TEST(WordLists, RepeatedAndSeparateEntriesAreData) {
    EXPECT_EQ(Occurrences(g_determiners, "leur"), 1);
    EXPECT_EQ(Occurrences(g_determiners, "nos"), 1);
    EXPECT_EQ(Occurrences(g_determiners, "trois"), 1);
    EXPECT_EQ(Occurrences(g_determiners2, "trois"), 1);
    EXPECT_EQ(Occurrences(g_nouns, "milieu"), 2);
    EXPECT_EQ(Occurrences(g_nouns, "voleur"), 1);
    // The hyphen with and without blanks around it makes two distinct entries. Matching is exact,
    // so dropping either spelling would lose words written that way.
    EXPECT_EQ(Occurrences(g_invariableWords, W("après-demain")), 1);
    EXPECT_EQ(Occurrences(g_invariableWords, W("après - demain")), 1);
    EXPECT_EQ(Occurrences(g_invariableWords, W("au-delà")), 1);
    EXPECT_EQ(Occurrences(g_invariableWords, W("au - delà")), 1);
    EXPECT_EQ(Occurrences(g_invariableWords, "entre-temps"), 1);
    EXPECT_EQ(Occurrences(g_invariableWords, "entre-temps "), 0);
    EXPECT_EQ(Occurrences(g_invariableWords, W("là - haut")), 1);
    EXPECT_EQ(Occurrences(g_invariableWords, "d'abord"), 3);
}

TEST(WordLists, NoEntryIsEmptyOrPadded) {
    // The emptiness test must come first, since front() and back() are undefined on an empty view.
    auto clean = [](std::string_view e) { return !e.empty() && e.front() != ' ' && e.back() != ' '; };
    EXPECT_TRUE(std::ranges::all_of(g_invariableWords, clean));
    EXPECT_TRUE(std::ranges::all_of(g_nouns, clean));
    EXPECT_TRUE(std::ranges::all_of(g_muteHStems, clean));
    EXPECT_TRUE(std::ranges::all_of(g_finalSNotMuteWords, clean));
    EXPECT_FALSE(ListHolds(g_invariableWords, ""));
}

TEST(PronunciationLists, Entries) {
    EXPECT_EQ(g_muteHStems.front(), "absinthe");
    // A fixed index in the middle notices an entry added or removed before it, which the checks on
    // the first and last entries would miss.
    EXPECT_EQ(g_muteHStems[192], W("zénith"));
    EXPECT_EQ(g_muteHStems.back(), "cahot");
    EXPECT_EQ(Occurrences(g_muteHStems, "psychos"), 1);
    EXPECT_EQ(Occurrences(g_muteHStems, "abhor"), 1);
    EXPECT_EQ(g_muteEStems.back(), "tuerie");
    EXPECT_EQ(g_muteFinalConsonantWords.back(), "noeud");
    EXPECT_EQ(g_muteFinalPtCtWords.back(), "succinct");
    EXPECT_EQ(g_finalXNotMuteWords.back(), "addax");
    EXPECT_EQ(g_finalSNotMuteWords.back(), "penis");
    // Complex sound k is adaptation mode 25 + k.
    ASSERT_EQ(g_complexSounds.size(), 39u);
    // With 39 sounds k runs from 0 to 38, so the modes run from 25 to 63 and "ouille" is mode 63.
    // Moving an entry would renumber the modes after it.
    EXPECT_EQ(g_complexSounds[0], "an");
    EXPECT_EQ(g_complexSounds[20], W("œ"));
    EXPECT_EQ(g_complexSounds[21], W("œu"));
    EXPECT_EQ(g_complexSounds[38], "ouille");
}

TEST(PronunciationLists, StemTests) {
    const std::pair<const char*, bool> muteH[] = {{"théâtre", true}, {"THÉÂTRE", true}, {"h", false},
                                                  {"bonheur", true}, {"hibou", false},  {"Rhinocéros", true}};
    for (const auto& [word, expected] : muteH)
        EXPECT_EQ(HasMuteHStem(W(word)), expected) << word;
    EXPECT_TRUE(HasMuteEStem(W("dévouement")));
    EXPECT_TRUE(HasMuteEStem("PAIEMENTS"));
    // "moment" contains "ment" like the two accepted words, so that ending alone is not enough.
    EXPECT_FALSE(HasMuteEStem("moment"));
    EXPECT_FALSE(HasMuteEStem(""));
}

} // namespace
