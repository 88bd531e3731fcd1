// espeak-ng's text-to-phoneme translation for single French words.
#include "tools/lexicon/pronunciation.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>

namespace lexicon {

FrenchPhonemes& FrenchPhonemes::Instance() {
    static FrenchPhonemes instance;
    return instance;
}

FrenchPhonemes::FrenchPhonemes() {
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) < 0) return;
    m_available = espeak_SetVoiceByName("fr") == EE_OK;
}

FrenchPhonemes::~FrenchPhonemes() {
    if (m_available) espeak_Terminate();
}

std::string FrenchPhonemes::Phonemes(const std::string& word) {
    if (!m_available) return {};
    std::string result;
    const void* text = word.c_str();
    while (text != nullptr) {
        const char* phonemes = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, 0);
        if (phonemes == nullptr) break;
        result += phonemes;
    }
    result.erase(std::remove_if(result.begin(), result.end(), [](char c) { return c == ' ' || c == '\n'; }),
                 result.end());
    return result;
}

bool FrenchPhonemes::FinalEntSounded(const std::string& word) {
    const std::string phonemes = Phonemes(word);
    return phonemes.size() >= 2 && phonemes.back() == '~';
}

} // namespace lexicon
