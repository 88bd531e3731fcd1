// The category codes of the main dictionary, chosen from a form's morphological readings.
#pragma once

#include "morello2/language/word_categories.h"
#include "tools/lexicon/morphology.h"

#include <vector>

namespace lexicon {

// The codes of "dic.lib" (morello2/language/word_categories.h), the ones the program reads.
namespace code = category;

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
