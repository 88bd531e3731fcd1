// The range, the plain typography and the segments of a reading.
#include "penwick/reading/reading_text.h"

#include "penwick/engine/character_classes.h"

#include <algorithm>
#include <cctype>

namespace penwick {

// Both bounds are clamped first, so offsets outside the text are harmless. A reversed pair (start
// > end) counts as a caret at start; it is not swapped.
void ReadingRange(std::string_view text, int& start, int& end) {
    const int length = static_cast<int>(text.size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    const bool fromCaret = start >= end;
    if (fromCaret) {
        if (start == length) start = 0;
        end = length;
    }
    const auto skipToFirstLetter = [&] {
        while (start < end && !IsVowelOrConsonant(static_cast<unsigned char>(text[start])))
            ++start;
    };
    // With "Bonjour." and the caret at 7, end is 8 and the skip passes the full stop: start
    // reaches 8, nothing is left, and the reading restarts at 0.
    skipToFirstLetter();
    // A reading leaves the caret after its last word, before the final full stop: from there nothing is left to
    // read, and the text is read from its beginning, as when the caret stands at its very end.
    if (fromCaret && start >= end) {
        start = 0;
        skipToFirstLetter();
    }
    // One blank goes, not a run of them; the test end > start also keeps text[end - 1] inside an
    // empty text.
    if (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    const std::string_view range = text.substr(start, end - start);
    const size_t stop = range.find("<#0>");
    if (stop != std::string_view::npos && stop > 0) end = start + static_cast<int>(stop);
}

// The length must not change, because the voice's positions are counted back to document offsets.
// That is why the ellipsis (0x85) becomes one full stop and not three.
void PlainTypography(std::string& text) {
    for (char& c : text) {
        switch (static_cast<unsigned char>(c)) {
        case 0x92:
        case 0x91:
            c = '\'';
            break;
        case 0xBB:
        case 0xAB:
        case 0x94:
        case 0x93:
            c = '"';
            break;
        case 0x85:
            c = '.';
            break;
        case 0x99:
            c = ' ';
            break;
        default:
            break;
        }
    }
}

// With start 10 and relative set, "ab<#2>cd" gives segment 1 "ab" at 10 and segment 2 "cd" at 16
// with a pause of 2.
std::vector<ReadingSegment> SplitIntoReadingSegments(std::string_view text, int start, bool relative) {
    std::vector<ReadingSegment> segments(2);
    segments[1].start = start;
    bool opened = false;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '<' && i + 1 < n && text[i + 1] == '#') {
            size_t j = i + 2;
            int number = 0;
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
                // The cap is applied at each digit, so the next number * 10 still fits an int
                // however long the tag is.
                number = std::min(number * 10 + (text[j] - '0'), 1000000);
                ++j;
            }
            // A tag without its '>' is not a tag: control falls through and its '<' is copied as
            // text.
            if (j < n && text[j] == '>') {
                if (number != 0 && static_cast<int>(segments.size()) < kReadingSegmentLimit) {
                    segments.push_back({});
                    segments.back().pauseSeconds = number;
                    segments.back().start = relative ? start + static_cast<int>(j + 1) : start;
                    opened = false;
                }
                i = j;
                continue;
            }
        }
        ReadingSegment& current = segments.back();
        // The offset set at the tag is corrected at the first copied character, so in "<#2><#0>cd"
        // the segment starts at the 'c' and not at the second tag.
        if (!opened) {
            current.start = relative ? start + static_cast<int>(i) : start;
            opened = true;
        }
        current.text.push_back(text[i]);
    }
    return segments;
}

} // namespace penwick
