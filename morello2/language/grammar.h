// Grammar heuristics over the word lists and the main dictionary: categories, agreement, successor rules.
#pragma once

#include "morello2/language/letter_index.h"

#include <array>
#include <string>
#include <string_view>

// Category codes of the main dictionary, as the file carries them: 1-4 determiners, 5-10 verbs of person 1-6,
// 11 infinitive, 12/13/14/15 past participle masculine singular / feminine singular / masculine plural /
// feminine plural, 16/17 noun feminine / masculine singular, 18 noun plural, 33/34 noun feminine / masculine
// plural, 20 preposition, 21 pronoun, 24/25/26 adjective singular / feminine / masculine, 27/28/29 adjective
// plural / masculine plural / feminine plural, 30 first-person subject pronoun.
//
// The agreement rules and the successor table below were written with the other gender in each of the pairs
// 14/15, 28/29 and 33/34; HeuristicCode maps a file code to the code those rules use (it swaps each pair), so
// that "elles sont parties" agrees with the feminine plural participle of the file.
int HeuristicCode(int fileCategory);

// The agreement state of the prediction.
extern int g_expectedPerson;      // person 1 to 6 the next verb should have; 0 when free
extern int g_agreementState;      // 0 free, 1 masc. sing., 2 fem. sing., 3 singular, 4 fem. plural,
                                  // 5 masc. plural, 6 plural
extern int g_savedExpectedPerson; // the two values as the agreement rules last set them
extern int g_savedAgreementState;
extern int g_afterEtreForm; // 1 when IsAllowedAfterCategory last saw a form of être
// The last word IsEntEndingPronounced looked at, lower-cased (the prediction reads and overwrites it).
extern std::string g_lookupWord;

// Clears the agreement state (tests, and the context scan when the caret moves).
void ResetAgreementState();

// The successor table: for each previous category 0 to 34, the categories that may follow, in order.
struct SuccessorRow {
    int count;
    std::array<int, 35> next;
};
inline constexpr int kSuccessorRowCount = 35;
extern const std::array<SuccessorRow, kSuccessorRowCount> g_successorCategories;

// List tests: the whole word against lists of word_lists.h, byte for byte, case-sensitive.
bool IsDeterminer(std::string_view word);
bool IsCoreDeterminer(std::string_view word);
bool IsNonDefiniteDeterminer(std::string_view word);
bool IsPreposition(std::string_view word);
bool IsInvariableWord(std::string_view word);
bool IsPersonalPronoun(std::string_view word);
bool IsPossessivePronoun(std::string_view word);
bool IsDemonstrativeOrRelativePronoun(std::string_view word);
bool IsStandalonePronoun(std::string_view word);
bool IsPronoun(std::string_view word);
bool IsAvoirForm(std::string_view word);
bool IsEtreForm(std::string_view word);
bool IsPreverbalClitic(std::string_view word);

// Dictionary tests over the French main dictionary: the word is lower-cased (code page 1252) and searched in
// the bucket of its first letter; true at the first equal entry whose category fits.
bool IsInDico(std::string_view word); // true for the empty word
bool IsInfinitive(std::string_view word);
bool IsConjugatedVerb(std::string_view word);
bool IsParticiple(std::string_view word);
bool IsAdjective(std::string_view word);
bool IsCommonNoun(std::string_view word);
// The category of the first equal entry, 0 when absent or empty; the elided letters have fixed categories.
int GetWordCategory(std::string_view word);

// Filters of the prediction over an entry of its dictionary (bucket, position); false for a position that is
// not a used entry.
bool IsDeterminerCandidate(int bucket, int index);
bool MatchesAgreementState(int bucket, int index, std::string_view word);

// The successor rule: may a word of category c follow a word of category p? May set g_agreementState (after
// avoir) and g_afterEtreForm. A previous category outside 0..34 allows nothing.
bool IsAllowedAfterCategory(int previousCategory, int candidateCategory, std::string_view previousWord,
                            std::string_view candidateWord);

// The pronoun rules: b and c are the categories of w1 (the word before the caret) and w3 (the candidate); w2 is
// the word before w1.
bool FitsPronounContext(int b, int c, std::string_view w1, std::string_view w2, std::string_view w3);

// Set the agreement state from a determiner or numeral, or from a pronoun; true when the word set it.
bool UpdateDeterminerAgreement(int flag, std::string_view word);
bool UpdatePronounAgreement(std::string_view word);
