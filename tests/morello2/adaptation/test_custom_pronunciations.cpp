// The custom pronunciations' file and tables: a written form loses its blanks, a spoken text gets hyphens, whole
// lines whatever their length, empty written forms and pairs beyond the capacity left out, and the fixed
// read-outs after the user's entries.
#include "morello2/adaptation/custom_pronunciations.h"

#include <gtest/gtest.h>

namespace {

class CustomPronunciations : public ::testing::Test {
protected:
    void TearDown() override { ResetCustomPronunciations(); }
};

} // namespace

TEST_F(CustomPronunciations, AFileGivesTheKeysWithoutBlanksAndTheSpokenTextsWithHyphens) {
    const PronunciationFile file = ParsePronunciationFile("pomme de terre\r\npome de t\xE8re\r\nParis\r\npari\r\n");
    EXPECT_EQ(file.words, (std::vector<std::string>{"pommedeterre", "Paris"}));
    EXPECT_EQ(file.spoken, (std::vector<std::string>{"pome-de-t\xE8re", "pari"}));
    EXPECT_FALSE(file.hasUnpaired);
    // Written back, each text on a line of its own ended by CR LF.
    EXPECT_EQ(FormatPronunciationFile(file.words, file.spoken), "pommedeterre\r\npome-de-t\xE8re\r\nParis\r\npari\r\n");
}

TEST_F(CustomPronunciations, OddLinesLongLinesBlankFormsAndAFullListAreReadSafely) {
    // An odd number of lines: the last written form has no spoken text and is no association.
    PronunciationFile file = ParsePronunciationFile("chat\nsha\nchien\n");
    EXPECT_EQ(file.words.size(), 1u);
    EXPECT_TRUE(file.hasUnpaired);
    EXPECT_EQ(file.unpaired, "chien");
    // A line of 300 characters stays one line, so the pairs after it keep their places.
    const std::string longForm(300, 'a');
    file = ParsePronunciationFile(longForm + "\nA\nchat\nsha\n");
    EXPECT_EQ(file.words, (std::vector<std::string>{longForm, "chat"}));
    EXPECT_EQ(file.spoken, (std::vector<std::string>{"A", "sha"}));
    // A written form of blanks alone would be an empty key that matches everywhere: it is left out.
    file = ParsePronunciationFile("   \nrien\nchat\nsha\n");
    EXPECT_EQ(file.words, std::vector<std::string>{"chat"});
    EXPECT_EQ(file.dropped, 1);
    // Pairs beyond the capacity are left out.
    std::string many;
    for (int k = 0; k < kCustomPronunciationLimit + 5; ++k)
        many += "mot" + std::to_string(k) + "\ndit\n";
    file = ParsePronunciationFile(many);
    EXPECT_EQ(int(file.words.size()), kCustomPronunciationLimit);
    EXPECT_EQ(file.dropped, 5);
    EXPECT_EQ(kCustomPronunciationLimit, 991);
}

TEST_F(CustomPronunciations, TheReadingTableHasTheUserEntriesThenTheSymbolsThenThePunctuation) {
    SetCustomPronunciations({"pommedeterre", "Paris"}, {"pome-de-t\xE8re", "pari"});
    BuildReadingPronunciationTable();
    ASSERT_EQ(g_readingPronunciationCount, 2 + 3);
    ASSERT_EQ(g_readingPronunciationCountWithPunctuation, 2 + 9);
    const std::vector<std::string> keys = {"pommedeterre", "Paris", "\xB5", "%", "\xA7", ",", ".", "!", ";", ":", "?"};
    const std::vector<std::string> spoken = {"pome-de-t\xE8re",
                                             "pari",
                                             " mu ",
                                             " pourcent ",
                                             " paragraphe ",
                                             " virgule, ",
                                             " point. ",
                                             " point-d\xE8xclamation! ",
                                             " point-virgule; ",
                                             " deux-points: ",
                                             " point-dint\xE9rrogation? "};
    EXPECT_EQ(g_readingPronunciationWords, keys);
    EXPECT_EQ(g_readingPronunciationSpoken, spoken);
    EXPECT_EQ(g_readingPronunciationKeyLengths[0], 12);
    EXPECT_EQ(g_readingPronunciationKeyLengths[10], 1);
    // Without a file there is no entry at all, not even the fixed ones.
    BuildReadingPronunciationTable(false);
    EXPECT_EQ(g_readingPronunciationCount, 0);
    EXPECT_EQ(g_readingPronunciationCountWithPunctuation, 0);
    EXPECT_TRUE(g_readingPronunciationWords.empty());
}
