// The grammatical categories of the main dictionary "dic.lib", by the codes the file stores. The prediction
// rules, the grammar helpers and the dictionary builder all speak these codes; the names say what each one is.
//
// The enum is unscoped inside its namespace on purpose: the codes travel as plain ints through the dictionary
// tables and the prediction context (-1 is the class of a word added by frequency, 0 a word the dictionary does
// not have), so a name compares with a stored code as it is.
#pragma once

namespace category {

enum Code : int {
    kNoClass = -1, // a word inserted by frequency (user and language dictionaries)
    kAbsent = 0,   // the word is empty or not in the dictionary

    // Determiners.
    kDeterminerEither = 1,    // either gender
    kDeterminerMasculine = 2, // masculine singular
    kDeterminerFeminine = 3,  // feminine singular
    kDeterminerPlural = 4,

    // Conjugated verbs: the code minus 4 is the person (je, tu, il/elle/on, nous, vous, ils/elles).
    kVerbPerson1 = 5,
    kVerbPerson2 = 6,
    kVerbPerson3 = 7,
    kVerbPerson4 = 8,
    kVerbPerson5 = 9,
    kVerbPerson6 = 10,

    kInfinitive = 11,

    // Past participles.
    kParticipleMS = 12,
    kParticipleFS = 13,
    kParticipleMP = 14,
    kParticipleFP = 15,

    // Nouns (their two gendered plurals come last, 33 and 34).
    kNounFS = 16,
    kNounMS = 17,
    kNounPlural = 18, // plural of either gender

    kAdverb = 19, // adverbs and interjections
    kPreposition = 20,
    kPronoun = 21,
    kSkipped = 22, // never stored: the loader skips the records of this code
    kConjunction = 23,

    // Adjectives.
    kAdjectiveS = 24, // singular of either gender
    kAdjectiveFS = 25,
    kAdjectiveMS = 26,
    kAdjectiveP = 27, // plural of either gender
    kAdjectiveMP = 28,
    kAdjectiveFP = 29,

    kSubjectPronoun1 = 30, // first-person subject pronoun; the elided "j" has this class
    kPresentParticiple = 31,

    kNounFP = 33,
    kNounMP = 34,
};

} // namespace category
