// How a French word sounds, from espeak-ng's phonemes, where the spelling alone cannot tell.
#pragma once

#include <string>

namespace lexicon {

// espeak-ng's French voice, used for its phonemes only (no audio). espeak-ng keeps one global state that cannot
// be opened again once closed, so one instance serves the whole process, from one thread at a time.
class FrenchPhonemes {
public:
    static FrenchPhonemes& Instance();
    FrenchPhonemes(const FrenchPhonemes&) = delete;
    FrenchPhonemes& operator=(const FrenchPhonemes&) = delete;

    // False when espeak-ng or its French voice could not be opened.
    bool Available() const { return m_available; }
    // The phonemes of a UTF-8 word in espeak-ng's ASCII notation ("paR'A~" for parent); empty when unavailable.
    std::string Phonemes(const std::string& word);
    // True when the word, which ends in "ent", is read with that ending sounded (a final nasal vowel, as in
    // parent or il vient), false when the ending is mute (ils chantent).
    bool FinalEntSounded(const std::string& word);

private:
    FrenchPhonemes();
    ~FrenchPhonemes();

    bool m_available = false;
};

// The phonemes of espeak-ng's notation written with the plainest French letters (code page 1252, lower case): "f'Er"
// (faire) gives "fèr", "mEz'O~" (maison) "mèzon", "bat'o" (bateau) "bato". Its phonetic key is the key of the way
// the word sounds, which a pupil's sound-alike spelling ("fére", "mézon", "bato") shares.
std::string RespellPhonemes(const std::string& phonemes);

} // namespace lexicon
