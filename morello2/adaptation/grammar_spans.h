// The grammar categories of words in a text, without a document: the spans each of the 14 categories marks.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

// Walks text over [start, end) (end clamped to the text) and calls span(a, b) for each stretch [a, b) of a word
// that category 1 to 14 marks, left to right. pump (when set) is called with the walk's position before each
// word and stops the walk when it returns false; the result is false then, true otherwise.
bool ScanGrammarSpans(std::string_view text, int start, int end, int category, const std::function<bool(int)>& pump,
                      const std::function<void(int, int)>& span);

// The spans [start, end) of text that the category marks, without touching any editor (tests, measurement).
std::vector<std::pair<int, int>> FindGrammarSpans(std::string_view text, int start, int end, int category);
