// The writing aid's use of the shared prediction engine: loading its dictionaries and building the suggestion
// list for the word being typed. One place, so the view does not depend on how the dictionaries are held.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace penwick {

// The rows of one fill: the suggestion window's rows and the list under the caret's rows, the word and kind
// (1: replaces the whole typed word, an abbreviation) of each row, and the first word.
struct SuggestionRows {
    std::vector<std::string> windowRows;
    std::vector<std::string> caretRows;
    std::vector<std::string> words;
    std::vector<int> kinds;
    std::string first;
};

// The letter bucket of the first character of a word; -1 for an empty word or a character without a bucket.
int SuggestionBucket(std::string_view word);

// Loads the main dictionary and the user's new words of the program folder; returns the French sentences of what
// is missing (empty when all was found). The buckets keep their content when the main file is missing.
std::vector<std::string> LoadWritingAidMainDictionary(const std::string& folder);
// Loads one user dictionary in place of the main one; the sentence of the failure, or "".
std::string LoadWritingAidUserDictionary(const std::string& path);
// Loads the entry-word list (silently nothing when missing).
void LoadWritingAidEntryWords(const std::string& folder);

// Builds the suggestions for the typed word, from the prediction context already brought up to date, skipping
// `offset` accepted words and showing `pageSize` words (10, 5 with blank rows between them, or 1).
SuggestionRows BuildSuggestions(std::string_view typed, int offset, int pageSize, bool capsLock);

// Recomputes the prediction context from the text before the caret (code page 1252). Returns the previous word.
std::string UpdateSuggestionContext(std::string_view textBeforeCaret);
// Empties the context (a sentence start).
void ResetSuggestionContext();

// The number of words the prediction holds (all buckets).
int SuggestionWordCount();

} // namespace penwick
