// The syllable lexicon "libp.lib": the written syllables of each dictionary word from the program's own
// syllable cut, and spoken syllables spelled so that the speech engine says each one right on its own.
#pragma once

#include "morello2/speech/lexicon.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexicon {

// The entry of a word (1252, lower case) from its written syllables ("pe_tit"); false when the word cannot be
// stored (a field too long, letters that are not the word's).
bool MakeSyllableEntry(std::string_view word, const std::vector<std::string>& syllables, LexiconEntry& entry);

// The spoken spelling of written syllable i of a word's syllables (the rule table).
std::string SpokenSyllable(const std::vector<std::string>& syllables, size_t i);

// The syllables of a word by the program's syllable cut, lower case; empty when the cut does not give back the
// word's letters.
std::vector<std::string> WrittenSyllables(std::string_view word);

// Writes the lexicon file of these words (most frequent first within each first letter), at most
// kLexiconBucketCapacity per bucket, then the end record, through a temporary file. Returns the entries
// written, -1 when the file cannot be written.
int WriteSyllableLexicon(const std::string& path, const std::vector<std::string>& words);

// The share of words (0 to 1) whose joined spoken syllables, each said alone, give the phonemes of the whole
// word, over at most `sample` entries; phonemes is the engine's translation of a UTF-8 text.
double SpokenSyllableAgreement(const std::vector<LexiconEntry>& entries,
                               const std::function<std::string(const std::string&)>& phonemes, size_t sample,
                               std::vector<std::string>* misses = nullptr);

} // namespace lexicon
