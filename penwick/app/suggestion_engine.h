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

// Loads every dictionary at start-up (the main one with the user's new words, and the entry-word list); returns
// the French sentences of what is missing (empty when all was found).
std::vector<std::string> LoadStartupDictionaries();
// Loads the main dictionary again (after a user dictionary); the sentence of a failure, or "".
std::string LoadWritingAidMainDictionary();
// Loads one user dictionary in place of the main one; the sentence of the failure, or "".
std::string LoadWritingAidUserDictionary(const std::string& path);

// How the list is built: the page, the keys that choose the rows, and the words not proposed again.
struct SuggestionOptions {
    int offset = 0;    // accepted words skipped before the first row (paging)
    int pageSize = 10; // 10, 5 with blank rows between the words, or 1
    bool capsLock = false;
    bool keypad = false;        // rows chosen with the keypad digits
    bool numbersShown = true;   // the list under the caret shows the keys
    bool noRepeatFirst = false; // the first word of a list is not proposed again
    bool noRepeatList = false;  // no word of a list is proposed again
    bool abbreviations = false; // the abbreviations come first
    bool dictionaryOff = false; // no suggestions at all (only the speech)
};

// Builds the suggestions for the typed word, from the prediction context already brought up to date.
SuggestionRows BuildSuggestions(std::string_view typed, const SuggestionOptions& options);

// Recomputes the prediction context from the text before the caret (code page 1252). Returns the previous word.
std::string UpdateSuggestionContext(std::string_view textBeforeCaret);
// Empties the context (a sentence start).
void ResetSuggestionContext();

} // namespace penwick
