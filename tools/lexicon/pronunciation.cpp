// espeak-ng's text-to-phoneme translation for single French words.
#include "tools/lexicon/pronunciation.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <string_view>

namespace lexicon {

// Gets a word's phonemes from espeak-ng and respells them in plain French letters. The single
// instance opens the engine on first use and closes it at exit; when opening fails, m_available
// stays false and the queries return empty or false. FinalEntSounded builds on Phonemes, whereas
// RespellPhonemes works on a phoneme string alone and needs no engine.
FrenchPhonemes& FrenchPhonemes::Instance() {
    static FrenchPhonemes instance;
    return instance;
}

FrenchPhonemes::FrenchPhonemes() {
    // Without the DONT_EXIT flag espeak-ng would end the process when its data is missing. A
    // negative result means failure; otherwise it is the sample rate.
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
    // Each call translates one clause and moves `text` past it, setting it to null at the end of
    // the input. The phonemes are appended before the next call reuses the library's buffer.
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
    // "~" marks a nasal vowel, so "paR'A~" gives true and a word ending in a plain "t" sound gives
    // false.
    return phonemes.size() >= 2 && phonemes.back() == '~';
}

namespace {

// The glides "w", "j" and "H" are not in the list, so the neighbour tests below treat them as
// consonants.
bool IsVowelPhoneme(char c) {
    return std::string_view("aAeEiIoOuyYW9@").find(c) != std::string_view::npos;
}

} // namespace

std::string RespellPhonemes(const std::string& phonemes) {
    // Stress, syllable and liaison marks carry no sound of their own.
    std::string ph;
    // Done before the main loop so that neighbours in `ph` are neighbouring sounds: "f'Er" becomes
    // "fEr".
    for (char c : phonemes)
        if (std::string_view("',_|:;-=#").find(c) == std::string_view::npos) ph += c;
    std::string out;
    for (std::size_t i = 0; i < ph.size(); ++i) {
        const char c = ph[i];
        const bool nasal = i + 1 < ph.size() && ph[i + 1] == '~';
        const bool vowelBefore = i > 0 && IsVowelPhoneme(ph[i - 1]);
        const bool vowelAfter = i + 1 < ph.size() && IsVowelPhoneme(ph[i + 1]);
        const char next = i + 1 < ph.size() ? ph[i + 1] : '\0';
        if (nasal) {
            switch (c) {
            case 'a':
            case 'A':
                out += "an";
                break;
            case 'E':
            case 'e':
                out += "in";
                break;
            case 'O':
            case 'o':
                out += "on";
                break;
            default:
                out += "un";
                break;
            }
            // Skips the "~" already used, so "paRA~" comes out as "paran".
            ++i;
            continue;
        }
        switch (c) {
        case 'a':
        case 'A':
            out += 'a';
            break;
        case 'e':
        case 'E': {
            // Before a consonant that closes the syllable the plain letter sounds open ("fer", "sel"); elsewhere
            // é stands for both e sounds, as a pupil writes them ("mézon", "vré").
            const bool closed =
                next != '\0' && !IsVowelPhoneme(next) && (i + 2 >= ph.size() || !IsVowelPhoneme(ph[i + 2]));
            // In "fEr" nothing follows the r, so the syllable is closed and gives "fer". In
            // "mEzO~" a vowel follows the z, so the result is "mézon". The byte E9 is é in code
            // page 1252.
            out += closed ? 'e' : '\xE9';
            break;
        }
        case 'i':
        case 'I':
            out += 'i';
            break;
        case 'o':
        case 'O':
            out += 'o';
            break;
        case 'u':
        case 'w':
            out += "ou";
            break;
        case 'y':
        case 'H':
            out += 'u';
            break;
        case 'Y':
        case 'W':
        case '9':
            out += "eu";
            break;
        case '@':
            out += 'e';
            break;
        case 'S':
            out += "ch";
            break;
        case 'Z':
            out += 'j';
            break;
        case 'N':
            out += "gn";
            break;
        case 'R':
        case 'r':
            out += 'r';
            break;
        case 'j':
            out += vowelBefore || vowelAfter ? "y" : "i";
            break;
        case 'k':
            out += 'k';
            break;
        case 'g':
            // A bare g before e or i would read as "j", so "gEr" becomes "guer".
            out += next == 'e' || next == 'E' || next == 'i' || next == 'y' || next == '@' ? "gu" : "g";
            break;
        case 's':
            // A single s between vowels would read as "z", so "pase" becomes "passé". After a
            // nasal the previous symbol is "~", no vowel, and "pA~se" keeps one s: "pansé".
            out += vowelBefore && vowelAfter ? "ss" : "s";
            break;
        default:
            // Consonants written as they sound pass through; a symbol with no case above and not
            // in this list is dropped.
            if ((c >= 'b' && c <= 'z') && std::string_view("bdfvzptmnlx").find(c) != std::string_view::npos) out += c;
            break;
        }
    }
    return out;
}

} // namespace lexicon
