// The writing aid's own syllable cutting, mute letters and complex sounds on code page 1252 text: what each
// character gets (a colour set or nothing), decided without any window.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace penwick {

// The colour set a character gets: 0 none (left as it is, or black on white where a command says so), 1 to 3
// the writing aid's colour sets.
using ColourSets = std::vector<int>;

// Tells whether a lower-cased, accent-folded word stands in the list of words whose "ent" is not a verb ending.
using EntWordTest = std::function<bool(std::string_view)>;
// The test over the list read from "dico-ent.txt" (its bucket of the word's first letter).
bool IsInEntWordList(std::string_view foldedWord);

struct SegmentedWord {
    std::string cut; // the lower-cased word with "-" between its syllables
    ColourSets sets; // one per character of the word: 1, 2 (syllables), 3 (mute letters) or 0
};

// Cuts a word (letters only) into syllables and finds its mute letters. A word of 2 characters or fewer is not
// cut; a word without a cut gets no syllable colours, but its mute letters are still marked.
SegmentedWord SegmentWord(std::string_view word, const EntWordTest& isEntWord = IsInEntWordList);

// The complex sounds, numbered 1 to 34 ("an" .. "tion").
inline constexpr int kComplexSoundCount = 34;

// Which sounds the complex-sound colouring marks (index 1 .. 34; index 0 unused). All are on at start.
using ComplexSoundChoice = std::array<int, kComplexSoundCount + 1>;
ComplexSoundChoice AllComplexSounds();

// The sound number (0 none) of each character of [start, end) of the text, later sounds over earlier ones.
std::vector<int> MarkComplexSounds(std::string_view text, int start, int end, const ComplexSoundChoice& choice);
// The set of each character of [start, end) from its marks: adjacent different sounds alternate sets 1 and 2;
// 0 for an unmarked character.
ColourSets ComplexSoundSets(const std::vector<int>& marks);

// Vowels set 1, consonants set 2, anything else 0.
ColourSets VowelConsonantSets(std::string_view text);

} // namespace penwick
