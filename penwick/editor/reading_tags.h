// The reading tags of the writing aid's text: "<#0>" ends a reading, "<#n>" pauses n seconds. Only these count
// as tags; other text between "<" and ">" ("a < b et c > d") is the pupil's and stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace penwick {

struct TagRange {
    int start = 0; // the "<"
    int end = 0;   // one past the ">"
};

// The reading tags of a text ("<#" digits ">"), in order.
std::vector<TagRange> FindReadingTags(std::string_view text);

// The tag a command of the editor's context menu inserts: 161 "<#0>", 170 .. 175 "<#1>", "<#2>", "<#5>", "<#10>",
// "<#20>", "<#30>"; "" for another command.
std::string TagForCommand(int command);

} // namespace penwick
