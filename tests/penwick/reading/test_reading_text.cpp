// What a reading hands to the voice: its range, its plain typography and its segments.
#include "penwick/reading/reading_text.h"

#include <gtest/gtest.h>

namespace {

std::pair<int, int> Range(std::string_view text, int start, int end) {
    penwick::ReadingRange(text, start, end);
    return {start, end};
}

TEST(ReadingRange, AnEmptySelectionReadsToTheEndOrTheWholeTextFromItsEnd) {
    const std::string text = "Le chat dort.";
    EXPECT_EQ(Range(text, 3, 3), std::make_pair(3, 13));
    EXPECT_EQ(Range(text, 13, 13), std::make_pair(0, 13));
    // Where a reading leaves the caret: after the last word, with only its full stop after it.
    EXPECT_EQ(Range(text, 12, 12), std::make_pair(0, 13));
    // A selection of signs alone reads nothing.
    const auto [start, end] = Range(text, 12, 13);
    EXPECT_GE(start, end);
}

TEST(ReadingRange, StartsAtTheFirstLetterAndLosesALastBlank) {
    EXPECT_EQ(Range("  \"Oui\" ", 0, 8), std::make_pair(3, 7));
}

TEST(ReadingRange, AStopTagEndsTheReadingUnlessItIsTheFirstCharacter) {
    EXPECT_EQ(Range("un deux<#0>trois", 0, 16), std::make_pair(0, 7));
    // A tag at the head of the range is passed over with the other characters before the first letter.
    EXPECT_EQ(Range("<#0>un deux", 0, 11), std::make_pair(4, 11));
}

TEST(PlainTypography, TypographicSignsBecomePlainOneForOne) {
    std::string text = "l\x92\xE9t\xE9 \xABoui\xBB\x85 \x93"
                       "a\x94\x99";
    const size_t size = text.size();
    penwick::PlainTypography(text);
    EXPECT_EQ(text, "l'\xE9t\xE9 \"oui\". \"a\" ");
    EXPECT_EQ(text.size(), size);
}

TEST(ReadingSegments, PauseTagsCutTheTextAndGiveTheNextSegmentItsPause) {
    const auto segments = penwick::SplitIntoReadingSegments("un.<#5>deux<#0>trois", 100, true);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_TRUE(segments[0].text.empty());
    EXPECT_EQ(segments[1].text, "un.");
    EXPECT_EQ(segments[1].start, 100);
    EXPECT_EQ(segments[2].text, "deuxtrois");
    EXPECT_EQ(segments[2].pauseSeconds, 5);
    EXPECT_EQ(segments[2].start, 107);
}

TEST(ReadingSegments, SegmentsPastTheLimitGoOnInTheLastOne) {
    std::string text;
    for (int i = 0; i < penwick::kReadingSegmentLimit + 10; ++i)
        text += "a<#1>";
    const auto segments = penwick::SplitIntoReadingSegments(text, 0, true);
    EXPECT_EQ(static_cast<int>(segments.size()), penwick::kReadingSegmentLimit);
    std::string all;
    for (const auto& segment : segments)
        all += segment.text;
    EXPECT_EQ(all.size(), static_cast<size_t>(penwick::kReadingSegmentLimit + 10));
}

} // namespace
