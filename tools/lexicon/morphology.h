// The readings of a French word form, from a hunspell dictionary that carries morphological fields.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace lexicon {

// One analysis of a form: its lemma ("st:"), its part-of-speech and inflection tags ("po:") and its gender and
// number ("is:"), as the dictionary's fields give them.
struct Reading {
    std::string lemma;
    std::vector<std::string> pos;
    std::vector<std::string> traits;

    bool HasPos(std::string_view tag) const;
    bool HasTrait(std::string_view tag) const;
    // True for a verb reading (a "po:v" tag followed by the verb's group digit).
    bool IsVerb() const;
};

// Splits hunspell's analysis strings into readings.
std::vector<Reading> ParseAnalyses(const std::vector<std::string>& analyses);

// One hunspell dictionary, opened for spelling and analysis. Words go in and out as UTF-8. An instance is not
// safe to share between threads; each worker opens its own.
class Morphology {
public:
    // Throws std::runtime_error when a file is missing or the dictionary is not in UTF-8.
    Morphology(const std::string& affPath, const std::string& dicPath);
    ~Morphology();
    Morphology(const Morphology&) = delete;
    Morphology& operator=(const Morphology&) = delete;

    bool Accepts(const std::string& word);
    std::vector<Reading> Analyze(const std::string& word);

private:
    std::unique_ptr<Hunspell> m_hunspell;
};

} // namespace lexicon
