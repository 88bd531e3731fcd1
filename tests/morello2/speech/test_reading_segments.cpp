// The reading segments: how a reading's texts become numbered segments within the capacity, and when a due time
// counts as reached on a clock that goes round every month.
#include "morello2/speech/reading_segments.h"

#include <gtest/gtest.h>

#include <ctime>

class ReadingSegmentsTest : public ::testing::Test {
protected:
    void TearDown() override { ResetReadingSegments(); }
};

TEST_F(ReadingSegmentsTest, SegmentsAreNumberedFromOneWithTablesSizedToTheirTexts) {
    SetReadingSegments({"un", "deux trois"}, {0, 3}, {5});
    EXPECT_EQ(g_segmentCount, 3);
    EXPECT_EQ(g_currentSegment, 0);
    ASSERT_EQ(g_speechUnits.size(), 3u);
    EXPECT_EQ(g_speechUnits[0], "");
    EXPECT_EQ(g_speechUnits[2], "deux trois");
    EXPECT_EQ(g_segmentStarts[2], 3);
    EXPECT_EQ(g_segmentPauses[1], 5);
    EXPECT_EQ(g_segmentPauses[2], 0);
    // One separator shift per character and five more for the total, nothing allocated beyond.
    EXPECT_EQ(g_segmentSeparatorShifts[2].size(), 10u + 5u);
    EXPECT_TRUE(g_segmentSeparatorShifts[0].empty());
    SetReadingSegments({});
    EXPECT_EQ(g_segmentCount, 0);
}

TEST_F(ReadingSegmentsTest, TextsBeyondTheCapacityGoOnInTheLastSegment) {
    std::vector<std::string> texts;
    for (int i = 1; i <= kSegmentCapacity + 1; ++i)
        texts.push_back("s" + std::to_string(i));
    SetReadingSegments(texts);
    EXPECT_EQ(g_segmentCount, kSegmentCapacity);
    ASSERT_EQ(int(g_speechUnits.size()), kSegmentCapacity);
    EXPECT_EQ(g_speechUnits[kSegmentCapacity - 2], "s498");
    EXPECT_EQ(g_speechUnits[kSegmentCapacity - 1], "s499 s500 s501");
    EXPECT_EQ(g_segmentSeparatorShifts.back().size(), g_speechUnits.back().size() + 5);
}

TEST_F(ReadingSegmentsTest, ADueTimeIsReachedOnTimeAndWhenTheClockWentRound) {
    struct Case {
        int now;
        int due;
        bool reached;
    };
    const Case cases[] = {
        {1000, 1002, false},         {1001, 1002, false},        {1002, 1002, true},
        {1010, 1002, true},          {5, 31 * 86400 + 25, true}, // a new month began during the pause
        {1000, 1000 + 86400, false}, // the longest pause the clock can tell from a new month
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentDueTimeReached(c.now, c.due), c.reached) << c.now << " " << c.due;
}

TEST_F(ReadingSegmentsTest, TheClockCountsSecondsFromTheStartOfTheMonth) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int expected = ((local.tm_mday * 24 + local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec;
    EXPECT_NEAR(SecondsOfMonth(), expected, 2);
    SetReadingClockSource([] { return 42; });
    EXPECT_EQ(ReadingClockNow(), 42);
    SetReadingClockSource({});
    EXPECT_NEAR(ReadingClockNow(), expected, 2);
}
