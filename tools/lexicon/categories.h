// The category codes of the main dictionary, chosen from a form's morphological readings.
#pragma once

#include "tools/lexicon/morphology.h"

#include <vector>

namespace lexicon {

// Codes of "dic.lib": 1 determiner of either gender, 2 masculine singular, 3 feminine singular, 4 plural;
// 5 to 10 conjugated verb of person 1 to 6; 11 infinitive; 12 to 15 past participle masculine singular,
// feminine singular, masculine plural, feminine plural; 16 noun feminine singular, 17 masculine singular,
// 18 plural of either gender, 33 feminine plural, 34 masculine plural; 19 adverb and interjection;
// 20 preposition; 21 pronoun; 23 conjunction; 24 to 29 adjective singular of either gender, feminine singular,
// masculine singular, plural of either gender, masculine plural, feminine plural; 30 first-person subject
// pronoun; 31 present participle. 22 is never written (the loader skips it).
namespace code {
inline constexpr int kDeterminerEither = 1, kDeterminerMasculine = 2, kDeterminerFeminine = 3, kDeterminerPlural = 4;
inline constexpr int kVerbPerson1 = 5; // persons 1 to 6 are 5 to 10
inline constexpr int kInfinitive = 11;
inline constexpr int kParticipleMS = 12, kParticipleFS = 13, kParticipleMP = 14, kParticipleFP = 15;
inline constexpr int kNounFS = 16, kNounMS = 17, kNounPlural = 18, kNounFP = 33, kNounMP = 34;
inline constexpr int kAdverb = 19, kPreposition = 20, kPronoun = 21, kSkipped = 22, kConjunction = 23;
inline constexpr int kAdjectiveS = 24, kAdjectiveFS = 25, kAdjectiveMS = 26, kAdjectiveP = 27, kAdjectiveMP = 28,
                     kAdjectiveFP = 29;
inline constexpr int kSubjectPronoun1 = 30, kPresentParticiple = 31;
} // namespace code

// At most this many categories are kept for one form; each one becomes a record of its own.
inline constexpr int kMaxCategoriesPerForm = 3;

struct FormCategories {
    // The codes, most likely reading first; empty when the form has no reading the dictionary can use (proper
    // nouns, symbols, affixes).
    std::vector<int> codes;
    bool thirdPersonPlural = false; // one reading is a conjugated verb of person 6
    bool thirdPersonSingular = false;
    bool otherThanVerb = false; // one reading is a noun, adjective, adverb or another invariable word
};

// The categories of a form from its readings. `verbFirst` puts the verb readings before the noun and adjective
// ones (the forms of être, avoir and the other very common verbs).
FormCategories ChooseCategories(const std::vector<Reading>& readings, bool verbFirst);

// True when the code is one of the conjugated-verb codes 5 to 10.
inline bool IsConjugatedVerb(int c) {
    return c >= code::kVerbPerson1 && c <= code::kVerbPerson1 + 5;
}

} // namespace lexicon
