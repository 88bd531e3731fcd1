// The words the speech layer reports: blank-separated, outer punctuation trimmed, one character per byte.
#include "platform/speech/spoken_words.h"
#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::speech;

// Checks how a text is cut into word spans and how an offset reported during speech is turned back
// into words. Offsets and lengths count code page 1252 bytes, so the cases are converted from
// UTF-8 before they are split. WordAt looks an offset up without memory, while WordTracker
// remembers how far it has reported.
TEST(SpokenWords, SplitsAtBlanksAndTrimsOuterPunctuation) {
    const struct {
        const char* utf8;
        std::vector<WordSpan> words;
    } cases[] = {
        {"L’œuvre d’été, «va» très bien.", {{0, 7}, {8, 5}, {16, 2}, {20, 4}, {25, 4}}},
        {"  un  deux\ttrois\r\n", {{2, 2}, {6, 4}, {11, 5}}},
        {"- ... « »", {}},
        {"€5 50% (oui)", {{0, 2}, {3, 3}, {8, 3}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpokenWords(Utf8ToCp1252(c.utf8)), c.words) << c.utf8;
}

TEST(SpokenWords, WordAtFindsTheWordHoldingAnOffset) {
    const auto words = SpokenWords("ab  cd.");
    EXPECT_EQ(WordAt(words, 0), 0);
    EXPECT_EQ(WordAt(words, 1), 0);
    // A word's end is exclusive: "ab" covers offsets 0 and 1, so 2 is already the gap.
    EXPECT_EQ(WordAt(words, 2), -1);
    EXPECT_EQ(WordAt(words, 4), 1);
    EXPECT_EQ(WordAt(words, 6), -1); // the full stop
    EXPECT_EQ(WordAt(words, 99), -1);
}

TEST(SpokenWords, TrackerReportsEachWordOnceAndFillsSkippedWords) {
    WordTracker tracker(Utf8ToCp1252("un deux trois quatre"));
    EXPECT_EQ(tracker.Report(0), (std::vector<WordSpan>{{0, 2}}));
    EXPECT_TRUE(tracker.Report(1).empty()); // inside a word already reported
    EXPECT_TRUE(tracker.Report(2).empty()); // between words
    // The synthesiser jumped over "deux": it is reported with "trois".
    EXPECT_EQ(tracker.Report(8), (std::vector<WordSpan>{{3, 4}, {8, 5}}));
    // Going back does not rewind the tracker either: offset 14 then gives "quatre" alone.
    EXPECT_TRUE(tracker.Report(3).empty()); // going back
    EXPECT_EQ(tracker.Report(14), (std::vector<WordSpan>{{14, 6}}));
}

TEST(SpokenWords, SynthesiserInputKeepsOneCharacterPerByte) {
    std::string text = Utf8ToCp1252("é’œ€");
    text.push_back('\0');
    text.push_back('\x81');
    text.push_back('\n');
    const QString wide = QString::fromUtf8(SpeechInputUtf8(text).c_str());
    ASSERT_EQ(wide.size(), static_cast<int>(text.size()));
    // The NUL, the unassigned byte 0x81 and the line feed each become a blank; a NUL left in would
    // cut the string short at c_str.
    EXPECT_EQ(wide, QString::fromUtf8("é’œ€   "));
}
