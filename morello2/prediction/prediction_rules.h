// The grammar judgement of a prediction candidate: the quick agreement filter, the determiner filter of the
// fill-up pass, and the ordered context rules that decide what the quick filter leaves open.
#pragma once

#include <bitset>
#include <string_view>

// Class flags of the context words, computed once per list from the prediction context.
struct ContextClasses {
    bool verb = false, participle = false, adjective = false, determiner = false, noun = false;
    bool beforeParticiple = false, beforeAdjective = false, beforeDeterminer = false, beforeNoun = false;
    bool nominal = false; // adjective, determiner or noun, and the previous word is not "été"
    // The previous word, and the word before it, is a form of "avoir" or of "être" (read once a keystroke, not
    // once a candidate).
    bool wordAvoir = false, wordEtre = false, beforeAvoir = false, beforeEtre = false;
};
ContextClasses ComputeContextClasses();

// The gender and number the rules speak of (1 masc. sing., 2 fem. sing., 3 singular, 4 masc. plural, 5 fem.
// plural, 6 plural, 0 any), read from and written to the agreement state of the grammar helpers, which numbers
// the two plurals the other way round.
int AgreementGenderNumber();
void SetAgreementGenderNumber(int value);
int SavedGenderNumber();
void SetSavedGenderNumber(int value);

// 1 accept, 0 reject, -1 no decision, for the entry (bucket, position) of the prediction dictionary.
int AgreementFilter(int bucket, int position, const ContextClasses& context);
// 1 accept, 0 reject: gender and number after a determiner, for the fill-up pass.
int DeterminerAgreementFilter(int bucket, int position);
// The verdict of the context rules (1 keep, 0 drop) for a candidate the quick filter left open.
int ContextRulesVerdict(int bucket, int position, const ContextClasses& context);

// Which rules held for the last candidate judged: the numbers of the agreement filter's rules (1 to 74) and of the
// context rules (1 to 113) whose condition was true. Filled only while g_ruleTrace points at a record (the rule
// tables of the tests trace each case to its rule); null otherwise, which costs one test per rule.
struct RuleTrace {
    std::bitset<75> agreement;
    std::bitset<114> context;
};
extern RuleTrace* g_ruleTrace;
