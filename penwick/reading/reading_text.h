// What the writing aid hands to its voice: the range a reading covers, the typographic characters made plain
// one for one, and a long text cut into segments at its pause tags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace penwick {

// A text up to this length is spoken as one stream; a longer one in segments.
inline constexpr int kWholeReadingLimit = 65000;
// At most this many segments are kept (the first is number 1; entry 0 stays empty).
inline constexpr int kReadingSegmentLimit = 5000;

// The range a reading covers in the text: an empty range [start, start) reads from start to the end (from the
// beginning when start is the end); it starts at its first letter, loses a last blank, and ends before a stop
// tag "<#0>" that is not its first character. start == end on return when nothing is left to read.
void ReadingRange(std::string_view text, int& start, int& end);

// Replaces the typographic quotes, dashes and signs of 1252 by plain ones, one character for one.
void PlainTypography(std::string& text1252);

struct ReadingSegment {
    std::string text;
    int pauseSeconds = 0; // silence before the segment
    int start = 0;        // document offset of its first character
};

// Cuts a text at its pause tags "<#n>" (n > 0: the next segment waits n seconds; "<#0>" adds nothing; the tags'
// characters are not copied). Segment 0 is empty; segment k starts at its first character's offset (start +
// index when relative, else start). Past the limit, text goes on in the last segment.
std::vector<ReadingSegment> SplitIntoReadingSegments(std::string_view text, int start, bool relative);

} // namespace penwick
