// The writing aid's syllable cutting, mute letters and complex sounds on words and short texts.
#include "morello2/prediction/dictionary_tables.h"
#include "penwick/engine/writing_aid_dictionaries.h"
#include "penwick/sounds/sound_engines.h"

#include <gtest/gtest.h>

namespace {

using penwick::SegmentWord;

// The positions of a word that get a colour set.
std::vector<int> PositionsOfSet(const penwick::SegmentedWord& word, int set) {
    // Positions count from 0 and come out in rising order, ready to compare with a plain list.
    std::vector<int> positions;
    for (size_t i = 0; i < word.sets.size(); ++i)
        if (word.sets[i] == set) positions.push_back(static_cast<int>(i));
    return positions;
}

// Stands for an empty list of words in "-ent" that are not verb forms: with it, every such ending
// is treated as a verb's.
bool NoEntWords(std::string_view) {
    return false;
}

TEST(SyllableCutting, CutsWordsBetweenTheirSyllables) {
    // The cut comes back in lower case, hence "Partir" giving "par-tir". A double consonant goes
    // whole to the next syllable (po-mme), as does a consonant with its l (ta-ble); a word of one
    // syllable comes back without a hyphen.
    const std::pair<const char*, const char*> cases[] = {
        {"ami", "a-mi"},
        {"partir", "par-tir"},
        {"table", "ta-ble"},
        {"pomme", "po-mme"},
        {"Partir", "par-tir"},
        {"moment", "mo-ment"},
        {"confient", "con-fient"},
        {"parlent", "par-lent"},
        {"plat", "plat"},
        {"le", "le"},
        {"chapeau", "cha-peau"},
        {"crayon", "cray-on"},
        {"instruction", "in-struc-tion"},
    };
    for (const auto& [word, cut] : cases)
        EXPECT_EQ(SegmentWord(word, NoEntWords).cut, cut) << word;
}

TEST(SyllableCutting, SyllablesAlternateFromTheSecondSetAndMuteLettersTakeTheThird) {
    const penwick::SegmentedWord word = SegmentWord("partir", NoEntWords);
    EXPECT_EQ(word.sets, (std::vector<int>{2, 2, 2, 1, 1, 1}));
    const penwick::SegmentedWord parlent = SegmentWord("parlent", NoEntWords);
    // The mute mark wins over the syllable's own set: "lent" would be all 1, but its n and t are
    // 3.
    EXPECT_EQ(parlent.sets, (std::vector<int>{2, 2, 2, 1, 1, 3, 3}));
}

TEST(SyllableCutting, AOneSyllableWordKeepsItsColoursButItsMuteLetterIsMarked) {
    const penwick::SegmentedWord plat = SegmentWord("plat", NoEntWords);
    // Set 0 leaves a letter's colour alone. With a single syllable there is nothing to alternate,
    // so only the t is marked.
    EXPECT_EQ(plat.sets, (std::vector<int>{0, 0, 0, 3}));
}

TEST(SyllableCutting, TheEndOfAVerbFormIsMuteButNotTheEndOfANoun) {
    const auto isEntWord = [](std::string_view w) { return w == "moment"; };
    EXPECT_EQ(PositionsOfSet(SegmentWord("parlent", isEntWord), 3), (std::vector<int>{5, 6}));
    // After an i the e is mute as well, so three letters are marked here against two in "parlent".
    EXPECT_EQ(PositionsOfSet(SegmentWord("confient", isEntWord), 3), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(PositionsOfSet(SegmentWord("moment", isEntWord), 3), (std::vector<int>{5}));
    // The plural of a noun in the list keeps its n: only "ts" is mute.
    EXPECT_EQ(PositionsOfSet(SegmentWord("moments", isEntWord), 3), (std::vector<int>{5, 6}));
}

TEST(SyllableCutting, TheListReadFromTheEntWordFileDecides) {
    // SegmentWord with one argument asks this shared list, so words left in it would alter the
    // result.
    g_entryWords.Clear();
    // A word is filed under the index worked out from the word itself.
    ASSERT_TRUE(g_entryWords.Append(penwick::WordIndex("moment"), "moment"));
    EXPECT_EQ(PositionsOfSet(SegmentWord("moment"), 3), (std::vector<int>{5}));
    EXPECT_EQ(PositionsOfSet(SegmentWord("parlent"), 3), (std::vector<int>{5, 6}));
    g_entryWords.Clear();
    // With the list empty, "moment" passes for a verb form and its n turns mute too. The list is
    // also left empty for the tests that follow.
    EXPECT_EQ(PositionsOfSet(SegmentWord("moment"), 3), (std::vector<int>{4, 5}));
}

TEST(SyllableCutting, FinalConsonantsFollowTheirWordLists) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"chats", {4}},    {"bus", {}},        {"nid", {2}},        {"sud", {}}, {"prix", {3}},
        {"index", {}},     {"loup", {3}},      {"cap", {}},         {"est", {}}, {"amie", {3}},
        {"amies", {3, 4}}, {"blancs", {4, 5}}, {"\xE9t\xE9s", {3}},
    };
    // The accented letters are single bytes, so the s of the last word is at position 3. In
    // "chats" only the s is mute, while "blancs" loses both c and s.
    for (const auto& [word, mute] : cases)
        EXPECT_EQ(PositionsOfSet(SegmentWord(word, NoEntWords), 3), mute) << word;
}

TEST(ComplexSounds, MarksTheChosenSoundsWithTheirNumbers) {
    // Starts with no sound chosen; the index is the sound's number, and entry 0 is not used here.
    penwick::ComplexSoundChoice only{};
    only[9] = only[14] = 1;
    // "eau" over "au": one sound, 14.
    EXPECT_EQ(penwick::MarkComplexSounds("beau", 0, 4, only), (std::vector<int>{0, 14, 14, 14}));
    only[14] = 0;
    // With "eau" left out, "au" is found inside it and the e stays unmarked.
    EXPECT_EQ(penwick::MarkComplexSounds("beau", 0, 4, only), (std::vector<int>{0, 0, 9, 9}));
}

TEST(ComplexSounds, SkipsSoundsFollowedByAVowelAndSoundsThatAreWholeWords) {
    penwick::ComplexSoundChoice an{};
    an[1] = 1;
    EXPECT_EQ(penwick::MarkComplexSounds("cane", 0, 4, an), (std::vector<int>(4, 0)));
    EXPECT_EQ(penwick::MarkComplexSounds("an", 0, 2, an), (std::vector<int>(2, 0)));
    // A sound that is a whole word is skipped inside a longer text too, not only when it is the
    // entire text.
    EXPECT_EQ(penwick::MarkComplexSounds("un an", 0, 5, an), (std::vector<int>(5, 0)));
    EXPECT_EQ(penwick::MarkComplexSounds("plan", 0, 4, an), (std::vector<int>{0, 0, 1, 1}));
    penwick::ComplexSoundChoice on{};
    on[2] = 1;
    // An n after "on" also rules the sound out, though it is not a vowel.
    EXPECT_EQ(penwick::MarkComplexSounds("bonne", 0, 5, on), (std::vector<int>(5, 0)));
    penwick::ComplexSoundChoice er{};
    er[15] = 1;
    EXPECT_EQ(penwick::MarkComplexSounds("parler", 0, 6, er), (std::vector<int>{0, 0, 0, 0, 15, 15}));
    // "er" counts at the end of "parler" but not in front of the b of "herbe".
    EXPECT_EQ(penwick::MarkComplexSounds("herbe", 0, 5, er), (std::vector<int>(5, 0)));
}

TEST(ComplexSounds, OnlyTheRangeIsMarked) {
    // The end is exclusive and the marks count from the start of the range: four marks for
    // positions 5 to 8, the first for the second "p".
    const auto marks = penwick::MarkComplexSounds("plan plan", 5, 9, penwick::AllComplexSounds());
    EXPECT_EQ(marks, (std::vector<int>{0, 0, 1, 1}));
}

TEST(ComplexSounds, EachSoundStartsInTheFirstSetAndNeighboursAlternate) {
    // A run of one number is one sound. An unmarked letter between two sounds starts the sets
    // over, so 7 gets set 1 here; directly after another sound, as in the next case, it gets set
    // 2.
    EXPECT_EQ(penwick::ComplexSoundSets({0, 1, 1, 0, 7, 7}), (std::vector<int>{0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(penwick::ComplexSoundSets({0, 1, 1, 7, 7, 0}), (std::vector<int>{0, 1, 1, 2, 2, 0}));
}

TEST(VowelsAndConsonants, VowelsTakeTheFirstSetAndConsonantsTheSecond) {
    // The accented e is one byte and counts as a vowel; the blank and the "!" get no set.
    EXPECT_EQ(penwick::VowelConsonantSets("t\xE9 !"), (std::vector<int>{2, 1, 0, 0}));
}

} // namespace
