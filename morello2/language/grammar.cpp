// Grammar heuristics: list tests, dictionary categories, agreement state, successor and pronoun rules.
#include "morello2/language/grammar.h"

#include "morello2/language/word_lists.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "platform/system/cp1252.h"

#include <initializer_list>

// Judges whether a French word can follow the words before it, from dictionary categories, word
// lists and an agreement state kept in globals. The two Update functions turn a determiner or
// pronoun into an expected person and a gender and number state, and MatchesAgreementState later
// tests prediction entries against them. IsAllowedAfterCategory checks category pairs in the
// successor table, and FitsPronounContext applies rules tied to particular words. All of this
// reads shared context globals such as g_contextCategory and g_contextWord, so these must describe
// the current text before the calls. Dictionary codes and rule codes differ for three pairs, which
// HeuristicCode swaps.
int g_expectedPerson = 0;
// 0 means no constraint, 1 masculine singular, 2 feminine singular, 3 singular of either gender, 4
// feminine plural, 5 masculine plural, 6 plural of either gender. "le" sets 1, "la" 2, "les" 6.
int g_agreementState = 0;
// The saved pair is written together with the live pair by the Update functions.
// IsAllowedAfterCategory changes the live state alone, so the two can differ.
int g_savedExpectedPerson = 0;
int g_savedAgreementState = 0;
// Refreshed by IsAllowedAfterCategory only when the context is a conjugated verb or the previous
// word is "avoir" or "être"; otherwise the earlier value stays.
int g_afterEtreForm = 0;
std::string g_lookupWord;

// Clears the live and saved values together, so nothing from an earlier sentence can constrain the
// next candidate.
void ResetAgreementState() {
    g_expectedPerson = 0;
    g_agreementState = 0;
    g_savedExpectedPerson = 0;
    g_savedAgreementState = 0;
    g_afterEtreForm = 0;
    g_lookupWord.clear();
}

// Rows are written in the rules' own codes (see HeuristicCode).
constexpr std::array<SuccessorRow, kSuccessorRowCount> g_successorCategories = {{
    {1, {0}},                                                                                               // 0
    {5, {16, 17, 24, 25, 26}},                                                                              // 1
    {3, {17, 24, 26}},                                                                                      // 2
    {3, {16, 24, 25}},                                                                                      // 3
    {6, {18, 27, 28, 29, 33, 34}},                                                                          // 4
    {25, {13, 14, 15, 12, 1, 2, 3, 4, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 32, 11, 16, 17, 18, 33, 34}}, // 5
    {25, {13, 14, 15, 12, 1, 2, 3, 4, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 32, 11, 16, 17, 18, 33, 34}}, // 6
    {25, {13, 14, 15, 12, 1, 2, 3, 4, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 32, 11, 16, 17, 18, 33, 34}}, // 7
    {25, {13, 14, 15, 12, 1, 2, 3, 4, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 32, 11, 16, 17, 18, 33, 34}}, // 8
    {25, {13, 14, 15, 12, 1, 2, 3, 4, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 32, 11, 16, 17, 18, 33, 34}}, // 9
    {25, {13, 14, 15, 12, 1, 2, 3, 4, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 32, 11, 16, 17, 18, 33, 34}}, // 10
    {14, {1, 2, 3, 4, 12, 13, 14, 15, 19, 20, 21, 23, 30, 32}},                                             // 11
    {12, {1, 2, 3, 4, 11, 19, 20, 21, 23, 24, 26, 32}},                                                     // 12
    {12, {1, 2, 3, 4, 11, 19, 20, 21, 23, 24, 25, 32}},                                                     // 13
    {12, {1, 2, 3, 4, 11, 19, 20, 21, 23, 27, 28, 32}},                                                     // 14
    {12, {1, 2, 3, 4, 11, 19, 20, 21, 23, 27, 29, 32}},                                                     // 15
    {16, {5, 6, 7, 8, 9, 10, 19, 20, 21, 23, 24, 25, 31, 32, 13, 30}},                                      // 16
    {16, {5, 6, 7, 8, 9, 10, 19, 20, 21, 23, 24, 26, 31, 32, 12, 30}},                                      // 17
    {18, {5, 6, 7, 8, 9, 10, 19, 20, 21, 23, 27, 28, 29, 31, 32, 14, 15, 30}},                              // 18
    {22, {1, 2, 3, 4, 11, 12, 13, 14, 15, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 32, 0}},              // 19
    {15, {1, 2, 3, 4, 11, 16, 17, 18, 21, 22, 23, 31, 32, 33, 34}},                                         // 20
    {14, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 19, 21, 32}},                                                  // 21
    {8, {5, 6, 7, 8, 9, 10, 11, 21}},                                                                       // 22
    {33, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
          18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}},        // 23
    {19, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 19, 20, 23, 31, 24, 25, 26}},     // 24
    {17, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 19, 20, 23, 31, 24, 25}},             // 25
    {17, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 19, 20, 23, 31, 24, 26}},             // 26
    {20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19, 20, 23, 31, 33, 34, 27, 28, 29}}, // 27
    {18, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19, 20, 23, 31, 34, 27, 28}},         // 28
    {18, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19, 20, 23, 31, 34, 27, 29}},         // 29
    {7, {5, 6, 7, 8, 9, 10, 21}},                                                  // 30
    {11, {1, 2, 3, 4, 11, 19, 20, 21, 22, 23, 30}},                                // 31
    {12, {1, 2, 3, 4, 11, 16, 17, 18, 21, 31, 33, 34}},                            // 32
    {16, {5, 6, 7, 8, 9, 10, 19, 20, 21, 23, 27, 29, 31, 32, 15, 30}},             // 33
    {16, {5, 6, 7, 8, 9, 10, 19, 20, 21, 23, 27, 28, 31, 32, 14, 30}},             // 34
}};

namespace {

using Words = std::initializer_list<std::string_view>;

// Both ends are included, so Between(c, 5, 10) covers all six conjugated persons.
bool Between(int value, int low, int high) {
    return value >= low && value <= high;
}

// 16 is feminine singular, 17 masculine singular, and 18, 33 and 34 are plural. Swapping 33 and 34
// keeps a code inside this set, so the test works on dictionary codes and rule codes alike.
bool IsNounCode(int c) {
    return c == 16 || c == 17 || c == 18 || c == 33 || c == 34;
}

// The elided letters that never stand for a verb or a noun.
const Words kElidedLetters = {"s", "m", "t", "n", "j", "l", "d"};

// The first entry of the main dictionary that is `lower` and whose category fits.
template <typename Fits> const DictionaryEntry* FirstInMainDictionary(const std::string& lower, Fits fits) {
    // The word must already be in lower case, because it serves both to choose the bucket and to
    // find the entry.
    return MainDictionary().FirstEntry(WordBucket(lower), lower, fits);
}

// A word with several entries passes if any one of them fits, so a form listed as both noun and
// verb satisfies both IsCommonNoun and IsConjugatedVerb.
template <typename Fits> bool FindInMainDictionary(const std::string& lower, Fits fits) {
    return FirstInMainDictionary(lower, fits) != nullptr;
}

// Gives null for an index outside the bucket, which both callers turn into a refusal. Only the
// index is checked here; the bucket number goes to the table as it is.
const DictionaryEntry* PredictionEntry(int bucket, int index) {
    const DictionaryTable& table = PredictionDictionary();
    if (index < 0 || index >= table.Count(bucket)) return nullptr;
    return &table.Entry(bucket, index);
}

} // namespace

// Converts between dictionary codes and rule codes. The swap is its own inverse, so it works in
// either direction, but applying it twice undoes it. Each code stays within its group: participles
// 12 to 15, adjectives 24 to 29, nouns 33 and 34. Range tests therefore need no conversion, while
// a test for one exact plural gender does.
int HeuristicCode(int c) {
    switch (c) {
    case 14:
        return 15;
    case 15:
        return 14;
    case 28:
        return 29;
    case 29:
        return 28;
    case 33:
        return 34;
    case 34:
        return 33;
    default:
        return c;
    }
}

// The same lists as IsCoreDeterminer plus the qualifying indefinites. The word is passed on
// unchanged, whereas the dictionary tests below convert it to lower case first.
bool IsDeterminer(std::string_view w) {
    return ListHolds(g_determiners, w) || ListHolds(g_articles, w) || ListHolds(g_possessiveDeterminers, w) ||
           ListHolds(g_indefiniteDeterminers, w) || ListHolds(g_qualifyingIndefinites, w);
}

bool IsCoreDeterminer(std::string_view w) {
    return ListHolds(g_determiners, w) || ListHolds(g_articles, w) || ListHolds(g_possessiveDeterminers, w) ||
           ListHolds(g_indefiniteDeterminers, w);
}

bool IsNonDefiniteDeterminer(std::string_view w) {
    return ListHolds(g_determiners2, w);
}
bool IsPreposition(std::string_view w) {
    return ListHolds(g_prepositions, w);
}
bool IsInvariableWord(std::string_view w) {
    return ListHolds(g_invariableWords, w);
}
bool IsPersonalPronoun(std::string_view w) {
    return ListHolds(g_personalPronouns, w);
}
bool IsPossessivePronoun(std::string_view w) {
    return ListHolds(g_possessivePronouns, w);
}
bool IsDemonstrativeOrRelativePronoun(std::string_view w) {
    return ListHolds(g_demonstrativeRelativePronouns, w);
}
bool IsStandalonePronoun(std::string_view w) {
    return ListHolds(g_standalonePronouns, w);
}

// Covers three of the pronoun lists; a word found only in the standalone list is not counted.
bool IsPronoun(std::string_view w) {
    return IsPersonalPronoun(w) || IsDemonstrativeOrRelativePronoun(w) || IsPossessivePronoun(w);
}

// The infinitive is compared separately, so the answer for "avoir" does not depend on the list.
bool IsAvoirForm(std::string_view w) {
    return w == "avoir" || ListHolds(g_avoirForms, w);
}
bool IsEtreForm(std::string_view w) {
    return w == "\xEAtre" || ListHolds(g_etreForms, w);
}

// Elided forms are accepted with and without their apostrophe, so the caller may pass either. The
// object pronouns "le", "la" and "les" are not in this set.
bool IsPreverbalClitic(std::string_view w) {
    return IsOneOf(w, "lui", "vous", "nous", "me", "m'", "m", "se", "s'", "s", "te", "t'", "t", "ne", "n'", "n");
}

// An empty word counts as known, unlike in the category tests below, which answer false for it.
bool IsInDico(std::string_view word) {
    if (word.empty()) return true;
    return FindInMainDictionary(platform::ToLower1252(word), [](int) { return true; });
}

// Category 11 is the infinitive. Elided letters are refused before the lookup, so a dictionary
// entry for a single letter cannot make one a verb.
bool IsInfinitive(std::string_view word) {
    const std::string lower = platform::ToLower1252(word);
    if (lower.empty() || OneOf(lower, kElidedLetters)) return false;
    return FindInMainDictionary(lower, [](int c) { return c == 11; });
}

// Categories 5 to 10 are the first person singular to the third person plural, in the order je,
// tu, il, nous, vous, ils.
bool IsConjugatedVerb(std::string_view word) {
    const std::string lower = platform::ToLower1252(word);
    if (lower.empty() || OneOf(lower, kElidedLetters)) return false;
    return FindInMainDictionary(lower, [](int c) { return Between(c, 5, 10); });
}

// Accepts all four gender and number forms. Unlike the verb tests, it does not filter out the
// elided letters.
bool IsParticiple(std::string_view word) {
    const std::string lower = platform::ToLower1252(word);
    return !lower.empty() && FindInMainDictionary(lower, [](int c) { return Between(c, 12, 15); });
}

bool IsAdjective(std::string_view word) {
    const std::string lower = platform::ToLower1252(word);
    return !lower.empty() && FindInMainDictionary(lower, [](int c) { return Between(c, 24, 29); });
}

// The order of the tests matters: "son" and "sous" are refused even if a list or the dictionary
// has them as nouns, and a word in g_nouns is accepted before the elided letters are refused.
bool IsCommonNoun(std::string_view word) {
    const std::string lower = platform::ToLower1252(word);
    if (lower.empty() || lower == "son" || lower == "sous") return false;
    if (ListHolds(g_nouns, lower)) return true;
    if (OneOf(lower, kElidedLetters)) return false;
    return FindInMainDictionary(lower, IsNounCode);
}

// Returns a dictionary code, or 0 for an empty or unknown word. The elided letters get fixed codes
// ahead of the lookup: "l" gives 1, whose successor row allows singular nouns and adjectives, and
// "j" gives 30, whose row allows conjugated verbs. For a word with several entries, the first one
// in the table decides.
int GetWordCategory(std::string_view word) {
    if (word.empty()) return 0;
    const std::string lower = platform::ToLower1252(word);
    if (IsOneOf(lower, "s", "m", "t", "n")) return 21;
    if (lower == "j") return 30;
    if (lower == "l") return 1;
    if (lower == "d") return 20;
    const DictionaryEntry* e = FirstInMainDictionary(lower, [](int) { return true; });
    return e ? e->category : 0;
}

// Categories 0 to 4 pass at once, so the excluded words are refused only when their entry has
// category 5 or more. Any other word passes whatever its category, and a missing entry fails.
bool IsDeterminerCandidate(int bucket, int index) {
    const DictionaryEntry* e = PredictionEntry(bucket, index);
    if (!e) return false;
    if (e->category < 5) return true;
    return !IsOneOf(e->word, "au", "aux", "sien", "tien", "siens", "sienne", "tiens", "tienne", "siennes", "tiennes");
}

// Compares one prediction entry with the state left by the last determiner or pronoun. The word is
// only checked for being empty; the category comes from the entry.
bool MatchesAgreementState(int bucket, int index, std::string_view word) {
    const DictionaryEntry* e = PredictionEntry(bucket, index);
    if (!e || word.empty()) return false;
    // The cases below are written in rule codes. In state 4, for example, an adjective must be 27
    // or 28, and 28 is stored in the dictionary as 29.
    const int c = HeuristicCode(e->category);
    const int s = g_agreementState;
    // Persons 1 to 6 map to categories 5 to 10. After "il" the expected person is 3, so only
    // category 7 passes; 0 lets every conjugated form through.
    if (Between(c, 5, 10)) return g_expectedPerson == 0 || c == g_expectedPerson + 4;
    // 24 and 27 are the adjectives with one form for both genders, singular and plural, so they
    // pass in every state of their number.
    if (Between(c, 24, 29)) {
        switch (s) {
        case 0:
            return true;
        case 1:
            return c == 26 || c == 24;
        case 2:
            return c == 25 || c == 24;
        case 3:
            return c == 26 || c == 25 || c == 24;
        case 4:
            return c == 28 || c == 27;
        case 5:
            return c == 29 || c == 27;
        case 6:
            return c == 29 || c == 28 || c == 27;
        default:
            return false;
        }
    }
    // Participles have no form shared by both genders, so states 1, 2, 4 and 5 each accept exactly
    // one code.
    if (Between(c, 12, 15)) {
        switch (s) {
        case 0:
            return true;
        case 1:
            return c == 12;
        case 2:
            return c == 13;
        case 3:
            return c == 12 || c == 13;
        case 4:
            return c == 14;
        case 5:
            return c == 15;
        case 6:
            return c == 14 || c == 15;
        default:
            return false;
        }
    }
    // Singular nouns must match the gender, but states 4 to 6 accept all three plural codes, so a
    // plural noun is checked for number alone.
    if (IsNounCode(c)) {
        switch (s) {
        case 0:
            return true;
        case 1:
            return c == 17;
        case 2:
            return c == 16;
        case 3:
            return c == 16 || c == 17;
        case 4:
        case 5:
        case 6:
            return c == 18 || c == 33 || c == 34;
        default:
            return false;
        }
    }
    // Categories that carry no agreement, such as prepositions or infinitives, are never refused
    // here.
    return true;
}

// Looks for category c in the successor row of p, both given as dictionary codes. Apart from
// answering, it can change g_afterEtreForm and g_agreementState, and those changes remain even
// when the candidate is refused.
bool IsAllowedAfterCategory(int p, int c, std::string_view previousWord, std::string_view candidateWord) {
    // HeuristicCode keeps a valid p within the table, so checking the range before the conversion
    // is enough.
    if (p < 0 || p >= kSuccessorRowCount) return false;
    const SuccessorRow& row = g_successorCategories[HeuristicCode(p)];
    int count = row.count;
    // Rows 5 to 10 begin with the participles 13, 14, 15, 12. Starting at slot 4 hides them, so an
    // ordinary verb form cannot be followed by a participle; only the auxiliaries below open those
    // slots.
    int start = Between(p, 5, 10) ? 4 : 0;
    bool a = false;
    bool e = false;
    // Forms of avoir and être count as auxiliaries only when the context category is a conjugated
    // verb, or when the word is the infinitive itself.
    if (Between(g_contextCategory, 5, 10) || previousWord == "avoir" || previousWord == "\xEAtre") {
        a = IsAvoirForm(previousWord);
        e = IsEtreForm(previousWord);
        g_afterEtreForm = e ? 1 : 0;
    }
    if (a || e) {
        // Leaves out the last entry of the row. In rows 5 to 10 this is noun code 34, so a
        // candidate with dictionary code 33 is refused after an auxiliary.
        count -= 1;
        start = 0;
        if (a) {
            // In rows 5 to 10, starting at slot 3 leaves 12 as the only participle allowed after
            // avoir: "il a" accepts a masculine singular participle and refuses 13, 14 and 15. The
            // state is set to match, so agreement tests that follow ask for the same form. After
            // être the start is 0 and all four pass.
            start = 3;
            g_agreementState = 1;
        }
    }
    // Placed after the avoir case on purpose: it resets a start of 3 or 4 and opens the whole
    // beginning of the row.
    if (g_contextIsEte) start = 0;
    if (e && candidateWord == "\xE9t\xE9") return false;
    if (a && Between(c, 24, 29)) return false;
    // After an auxiliary, the only conjunctions allowed are these two adverb-like words. The first
    // is written as two joined literals because the "a" after \xE9 would otherwise be read as
    // another hexadecimal digit.
    if ((a || e) && c == 23 &&
        candidateWord != "n\xE9"
                         "anmoins" &&
        candidateWord != "cependant")
        return false;
    // The rows hold rule codes, so the candidate is converted as well: dictionary code 14 is
    // looked up as 15.
    const int wanted = HeuristicCode(c);
    for (int i = start; i < count; ++i)
        if (row.next[i] == wanted) return true;
    return false;
}

namespace {

// Pronoun rules of one shape: after one of the words, a candidate among the listed words fits, or one of the
// given category.
struct PronounRule {
    // An initializer_list does not own its array. Rules must be brace-initialised in place, as
    // below, so that the arrays live as long as the rule; assigning a temporary list would leave
    // it dangling.
    Words before;
    Words accepted;
    // The verb category of the subject's person, that is person plus 4: 5 for "je", 10 for "ils".
    int category;
};

// A listed word is accepted whatever its category. These are mostly object pronouns and negations
// that can stand between the subject and its verb.
const PronounRule kJeRule = {{"je"},
                             {"lui", "les", "la", "leur", "le", "l", "l'", "te", "t", "t'", "me", "m", "m'", "ne", "n",
                              "n'", "vous", "n'y", "m'en"},
                             5};
const PronounRule kTuRule = {{"tu"},
                             {"lui", "les", "la", "nous", "leur", "le", "l", "l'", "te", "t", "t'", "me", "m", "m'",
                              "ne", "n", "n'", "n'y", "m'en"},
                             6};
// Kept apart from the rules for je and tu because the noun subject test must run first; "nous" and
// "vous" appear in both.
const PronounRule kLaterRules[] = {
    {{"nous"},
     {"lui", "en", "le", "l",  "l'",  "te", "t",   "t'",   "me",   "m",
      "m'",  "ne", "n",  "n'", "les", "la", "n'y", "leur", "vous", "nous"},
     8},
    {{"vous"},
     {"lui", "en", "le", "l", "l'", "me", "m", "m'", "ne", "n", "n'", "m'en", "n'y", "les", "la", "leur", "nous"},
     9},
    {{"cela",
      "\xE7"
      "a",
      "il", "elle", "on"},
     {"lui", "en", "les", "la", "leur", "le", "l", "l'", "te",   "t",   "t'",   "se",
      "s",   "s'", "me",  "m",  "m'",   "ne", "n", "n'", "m'en", "n'y", "nous", "vous"},
     7},
    {{"ils", "elles", "d'autres", "autres"},
     {"lui", "en", "les", "la",   "leur", "nous", "vous", "le", "l",  "l'", "te", "t", "t'",
      "se",  "s",  "s'",  "m'en", "n'y",  "s'y",  "me",   "m",  "m'", "ne", "n",  "n'"},
     10},
};

} // namespace

// w3 is the candidate and c its category; w1 is the word just before it and w2 the one before
// that. The rules run in order and most settle the answer as soon as w1 matches, so moving one
// changes the results for words that several rules share.
bool FitsPronounContext(int b, int c, std::string_view w1, std::string_view w2, std::string_view w3) {
    // 1. After the elided je, alone or before an elided object pronoun.
    if (IsOneOf(w1, "j", "j'") || (IsOneOf(w2, "j", "j'") && IsOneOf(w1, "l", "n", "m", "t")))
        return w3 == "en" || c == 5;
    // 2, 3. After je and tu.
    for (const PronounRule* rule : {&kJeRule, &kTuRule})
        if (OneOf(w1, rule->before)) return OneOf(w3, rule->accepted) || c == rule->category;
    // 4. A noun or adjective before nous, vous, leur, lui is the subject of a third-person verb.
    if (IsOneOf(w1, "nous", "vous", "leur", "lui")) {
        // This rule can only accept; otherwise the later rules still apply. In "le chien nous
        // regarde", the noun before "nous" is 17 and the verb is 7, so it passes here, while the
        // rule for "nous" as subject would demand 8.
        const int before = g_contextCategoryBefore;
        if (((before == 16 || before == 17) && c == 7) || ((before == 18 || before == 33 || before == 34) && c == 10) ||
            (Between(before, 24, 26) && c == 7) || (Between(before, 27, 29) && c == 10))
            return true;
    }
    // 5 to 8. The other subject pronouns.
    for (const PronounRule& rule : kLaterRules)
        if (OneOf(w1, rule.before)) return OneOf(w3, rule.accepted) || c == rule.category;
    // 9. Anything may follow a word that is not a conjunction.
    if (b != 23) return true;
    // 10 to 18. Conjunctions and linking words.
    if (w1 == "en" && w3 == "temps") return true;
    if (w1 == "ni" && c != 11) return false;
    // The candidate's word alone decides here; its category is ignored.
    if (w1 == "qu'")
        return IsOneOf(w3, "on", "en", "il", "elle", "elles", "ils", "\xE0", "au", "aux", "avec", "une", "un", "eux",
                       "apr\xE8s", "avant", "est");
    if (IsOneOf(w1, "quoiqu'", "lorsqu'", "puisqu'"))
        return IsOneOf(w3, "en", "on", "il", "elle", "elles", "ils", "\xE0", "au", "aux", "une", "un");
    if (w1 == "m'") return Between(c, 5, 11);
    // The range starts at 0, the code GetWordCategory gives to unknown words, so a word missing
    // from the dictionary is still accepted.
    if (IsOneOf(w1, "pourquoi", "comment", "quand", "ou", "o\xF9"))
        return c == 20 || c == 21 || c == 23 || c == 30 || w3 == "en" || Between(c, 0, 11);
    if (IsOneOf(w1, "mais", "puis", "sinon",
                "n\xE9"
                "anmoins",
                "cependant", "car", "comme", "or", "soit", "donc", "que", "si")) {
        if (c == 19 || c == 21 || c == 23 || c == 30 || c <= 11 || IsOneOf(w3, "dans", "pour", "en")) return true;
        // Nouns are accepted after "comme" but not after the other words of this group.
        return w1 == "comme" && IsNounCode(c);
    }
    if (IsOneOf(w1, "quoique", "lorsque", "puisque")) {
        if (c == 21) return true;
        // A subject pronoun must be one of these six; others with category 30 are refused.
        if (c == 30) return IsOneOf(w3, "je", "j'", "j", "tu", "nous", "vous");
        return c <= 6 || c == 11;
    }
    // A conjunction that none of the rules above accepts ends in a refusal, the opposite of the
    // default for other words.
    return false;
}

namespace {

// When an agreement word applies beyond the word itself.
enum class When {
    Always,
    ContextWordNotQui,            // g_contextWord is not "qui"
    FlagClear,                    // the caller's flag is 0
    FlagSet,                      // the caller's flag is set
    BeforeNotPluralNounOrSubject, // g_contextCategoryBefore not 18, 33, 34, 30, and g_contextWord not "qui"
    BeforeNotSubjectNotQui,       // g_contextCategoryBefore not 30, and g_contextWord not "qui"
    BeforeNotSubject,             // g_contextCategoryBefore not 30
};

// Lets a row change the state and leave the expected person alone. "des" with the flag set uses
// it: the state becomes 0 and the person stays, whereas with the flag clear both become 6.
constexpr int kPersonUnchanged = -1;

struct AgreementRow {
    Words words;
    int person;
    int state;
    When when = When::Always;
};

// Reads the context globals at the moment of the call, so they must already describe the words
// around the one being tested.
bool Holds(When when, int flag) {
    const int before = g_contextCategoryBefore;
    const bool notQui = g_contextWord != "qui";
    switch (when) {
    case When::Always:
        return true;
    case When::ContextWordNotQui:
        return notQui;
    case When::FlagClear:
        return flag == 0;
    case When::FlagSet:
        return flag != 0;
    case When::BeforeNotPluralNounOrSubject:
        return before != 18 && before != 33 && before != 34 && before != 30 && notQui;
    case When::BeforeNotSubjectNotQui:
        return before != 30 && notQui;
    case When::BeforeNotSubject:
        return before != 30;
    }
    return false;
}

// Gives the person of the verb expected after the noun group, 3 for singular and 6 for plural,
// together with the state its nouns and adjectives must match. "la" after "qui" matches no row,
// since it is then an object pronoun, and leaves the agreement untouched.
const AgreementRow kDeterminerRows[] = {
    {{"l'", "l", "autre", "quelque", "leur", "votre", "notre", "chaque", "ce"}, 3, 3},
    {{"le", "un", "du", "au", "son", "mon", "ton", "cet", "sien"}, 3, 1},
    {{"la"}, 3, 2, When::ContextWordNotQui},
    {{"une", "sa", "cette", "ma", "ta", "sienne", "tienne", "mienne"}, 3, 2},
    {{"les", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix", "onze", "douze", "quelques",
      "plusieurs"},
     6,
     6},
    {{"des"}, 6, 6, When::FlagClear},
    {{"ses", "aux", "ces", "leurs", "mes", "tes", "nos", "vos"}, 6, 6},
    {{"tiens"}, 6, 5},
    {{"tiennes", "siennes"}, 6, 4},
    {{"des"}, kPersonUnchanged, 0, When::FlagSet},
};

// The conditional rows keep object pronouns from replacing the real subject. In "je vous", the
// category before is 30, so "vous" is skipped and the verb is still expected in the first person.
const AgreementRow kPronounRows[] = {
    {{"je", "j", "j'"}, 1, 3},
    {{"tu", "toi-m\xEAme"}, 2, 3},
    {{"il",          "un",       "c",           "c'",          "ce",     "cela",     "tout",        "quoi",
      "chacun",      "personne", "celui",       "quelqu'un",   "lequel", "celui-ci", "lui-m\xEAme", "ceci",
      "celui-l\xE0", "aucun",    "moi-m\xEAme", "auquel",      "mien",   "soi",      "sien",        "tien",
      "nul",         "n\xF4tre", "v\xF4tre",    "soi-m\xEAme", "tel",    "autrui"},
     3,
     1},
    {{"lui"}, 3, 1, When::BeforeNotPluralNounOrSubject},
    {{"une", "elle", "toute", "celle", "laquelle", "chacune", "celle-ci", "elle-m\xEAme", "aucune", "mienne", "sienne",
      "celle-l\xE0", "tienne", "telle", "nulle", "certaine", "quelqu'une"},
     3,
     2},
    {{"on", "chaque",
      "\xE7"
      "a",
      "toi", "rien", "autre", "quiconque"},
     3,
     3},
    {{"nous"}, 4, 6, When::BeforeNotSubjectNotQui},
    {{"nous-m\xEAmes"}, 4, 6},
    {{"vous"}, 5, 6, When::BeforeNotSubjectNotQui},
    {{"vous-m\xEAme", "vous-m\xEAmes"}, 5, 6},
    {{"ils"}, 6, 5, When::BeforeNotSubject},
    {{"divers", "eux", "ceux", "lesquels", "certains", "ceux-ci", "eux-m\xEAmes", "quelques-uns", "siens", "ceux-l\xE0",
      "miens", "tiens", "desquels", "tels"},
     6,
     5},
    {{"diverses", "elles", "celles", "lesquelles", "toutes", "celles-ci", "unes", "certaines", "siennes", "desquelles",
      "quelques-unes", "miennes", "tiennes", "elles-m\xEAmes", "celles-l\xE0", "auxquelles"},
     6,
     4},
    {{"tous", "autres", "d'autres", "plusieurs", "m\xEAmes", "beaucoup", "auxquels", "n\xF4tres", "v\xF4tres"}, 6, 6},
};

// The first row that lists the word and whose condition holds is applied, live and saved values
// together. A row whose condition fails does not end the search, which is how "des" reaches its
// second row. With no match, nothing changes.
template <std::size_t N> bool ApplyAgreement(const AgreementRow (&rows)[N], int flag, std::string_view word) {
    for (const AgreementRow& row : rows) {
        if (!OneOf(word, row.words) || !Holds(row.when, flag)) continue;
        if (row.person != kPersonUnchanged) {
            g_expectedPerson = row.person;
            g_savedExpectedPerson = row.person;
        }
        g_agreementState = row.state;
        g_savedAgreementState = row.state;
        return true;
    }
    return false;
}

} // namespace

// The elided article sets state 3, as it hides the gender. Once the noun after it is known, its
// category settles the matter: 17 gives state 1, 16 gives state 2. The word's own row is applied
// afterwards and may override this. The result tells only whether a row applied, not whether the
// gender was settled.
bool UpdateDeterminerAgreement(int flag, std::string_view word) {
    if (g_contextWordBefore == "l" || g_contextWordBefore == "l'") {
        if (g_contextCategory == 17)
            g_agreementState = g_savedAgreementState = 1;
        else if (g_contextCategory == 16)
            g_agreementState = g_savedAgreementState = 2;
    }
    return ApplyAgreement(kDeterminerRows, flag, word);
}

// The flag is passed as 0 because no pronoun row depends on it.
bool UpdatePronounAgreement(std::string_view word) {
    return ApplyAgreement(kPronounRows, 0, word);
}
