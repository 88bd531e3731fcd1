// The reading tags: only "<#n>" counts, whatever else stands between "<" and ">".
#include "penwick/editor/reading_tags.h"

#include <gtest/gtest.h>

using namespace penwick;

// Checks which "<#n>" spans are found in a text and which tag a menu command stands for. A span
// needs digits and a closing ">".
TEST(ReadingTags, OnlyNumberedTagsCount) {
    const auto tags = FindReadingTags("a<#5>b <#0> a < b et c > d <#> <#x> <#12");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].start, 1);
    // The end is one past ">": "<#5>" fills 1 to 4.
    EXPECT_EQ(tags[0].end, 5);
    EXPECT_EQ(tags[1].start, 7);
    EXPECT_EQ(tags[1].end, 11);
    const auto adjacent = FindReadingTags("<#2><#5>");
    ASSERT_EQ(adjacent.size(), 2u);
    EXPECT_EQ(adjacent[1].start, adjacent[0].end);
}

TEST(ReadingTags, CommandsInsertTheirTag) {
    EXPECT_EQ(TagForCommand(161), "<#0>");
    EXPECT_EQ(TagForCommand(170), "<#1>");
    EXPECT_EQ(TagForCommand(172), "<#5>");
    EXPECT_EQ(TagForCommand(175), "<#30>");
    // A command without a tag gives an empty text.
    EXPECT_EQ(TagForCommand(158), "");
}
