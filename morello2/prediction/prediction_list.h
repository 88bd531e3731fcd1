// The prediction list: the words proposed for the word being typed, filtered by the grammar of the two words
// before, most frequent first, in the capitals the pupil typed; and the paging of that list.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Rows of a list: at most 12 (10 words, or 5 words each followed by a blank row when the page size is 5).
inline constexpr int kPredictionRowCount = 12;
// Remembered proposed words are bounded; the oldest go first.
inline constexpr int kProposedWordsLimit = 1000;

extern std::array<std::string, kPredictionRowCount> g_predictionSuggestions; // the word of each row, "" blank
extern std::array<int, kPredictionRowCount> g_suggestionIsAbbreviation;      // 1 for an abbreviation row
extern int g_suggestionPageSize;                                             // words of a list, 10 at start
extern int g_suggestionPageOffset;               // accepted words skipped before the first row (paging)
extern std::vector<std::string> g_proposedWords; // words already proposed, as stored in the dictionary
extern int g_noRepeatActive;                     // proposed words are remembered
extern int g_noRepeatWholeList;                  // every row is remembered, not only the first
extern int g_chooseWithKeypad;                   // rows are chosen with the digits 0 to 9
extern int g_keyboardLanguageIndex; // a foreign dictionary chosen with the keyboard's language button: no filter
// The abbreviations (short form, full text) listed ahead of the words when g_useAbbreviations is on.
extern std::vector<std::pair<std::string, std::string>> g_abbreviations;

// What one fill gives the windows: the rows of the suggestion window ("  word" and 50 blanks, "" for a blank
// row) and of the list under the caret ("F1   word", digits with the keypad choice, the word alone when the
// numbers are hidden).
struct PredictionRows {
    std::vector<std::string> windowRows;
    std::vector<std::string> caretRows;
    std::string first; // the word of the first row; "" when no dictionary word begins with the typed word
};

// Builds the list for the typed word (as typed) and its bucket (LetterIndex of its first character, -1 when it is
// empty), from the prediction context already brought up to date. capsLock gives every row in capitals.
PredictionRows FillPredictionList(int bucket, std::string_view typed, bool capsLock = false);

// The row of the window's list that choice n (from 0) selects: 2n with blank rows (page size 5, n from 0 to
// 5), else n (0 to 11); -1 when n is outside the list.
int SuggestionRowForChoice(int n);

// Moves the window of accepted words forward (direction > 0) or back, by a page or one line. shownRows is the
// number of rows the suggestion window shows now: forward stops when it is not a full page. `aroundUpdate`, when
// given, runs with false just before the prediction context is updated and with true just after (the suggestion
// window unticks and ticks again the settings' box of the word's end in the text); a step that stops early runs it
// not at all.
void ScrollPredictionList(int direction, bool oneLine, int shownRows,
                          const std::function<void(bool)>& aroundUpdate = {});

// The display form of a stored word for what was typed: "bo" gives "bonjour", "Bo" "Bonjour", "BO" "BONJOUR".
std::string SuggestionDisplayForm(std::string_view stored, std::string_view typed, bool capsLock);

// For the editor: splits the text before the caret into the context text and the word being typed. An elided
// word is cut after its apostrophe ("l'en" gives the typed word "en" after the previous word "l'").
struct TypedText {
    std::string context; // what UpdatePredictionContext reads
    std::string word;    // the word being typed, possibly empty
};
TypedText SplitTypedText(std::string_view textBeforeCaret);

// Puts the list state back to its start values (tests).
void ResetPredictionList();
