// Numbers read aloud by syllables: the words of a value and the number of words a digit token is heard as.
#include "morello2/speech/numbers_for_reading.h"

#include <gtest/gtest.h>

// The comparison is exact, spacing included: each non-empty result except "zero" ends in a blank.
TEST(NumbersForReading, ValuesGiveTheirFrenchWordsWithEtOnlyFrom21To71) {
    struct Case {
        uint64_t value;
        const char* words;
    };
    // An empty string means the value gets no words, as for 12, 16 and the first value past the
    // largest. "cents" keeps its s in 200 but loses it before another word, as in 201 and 200000.
    const Case cases[] = {
        {0, "zero"},
        {12, ""},
        {16, ""},
        {17, "dix-sept "},
        {20, "vingt "},
        {21, "vingt-et un "},
        {22, "vingt-deux "},
        {31, "trente et un "},
        {70, "soixante dix "},
        {71, "soixante et onze "},
        {80, "quatre-vingt "},
        {81, "quatre-vingt un "},
        {91, "quatre-vingt onze "},
        {101, "cent un "},
        {200, "deux cents "},
        {201, "deux cent un "},
        {1000, "mille "},
        {1001, "mille un "},
        {2000, "deux mille "},
        {2001, "deux mille un "},
        {2024, "deux mille vingt-quatre "},
        {71001, "soixante et onze mille un "},
        {200000, "deux cent mille "},
        {1000000, "un million "},
        {3000000000ULL, "trois milliards "},
        {5000000000ULL, "cinq milliards "},
        {kLargestNumberForReading + 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberToWordsForReading(c.value), c.words) << c.value;
}

TEST(NumbersForReading, ADigitTokenCountsTheWordsBeyondTheFirst) {
    EXPECT_EQ(CountSpokenWords("17"), 1);
    // A hyphen parts words as a blank does: "vingt-et un " is three words, so two beyond the
    // first.
    EXPECT_EQ(CountSpokenWords("21"), 2);
    // 12 has no words in the table above, so nothing is added.
    EXPECT_EQ(CountSpokenWords("12"), 0);
    EXPECT_EQ(CountSpokenWords("2024"), 3);
    EXPECT_EQ(CountSpokenWords("chat"), 0);
    // These 23 digits don't fit in a uint64_t; the count must be 0, not that of a wrapped value.
    EXPECT_EQ(CountSpokenWords("99999999999999999999999"), 0);
    EXPECT_EQ(CountCharacter("", 'a'), 0);
}
