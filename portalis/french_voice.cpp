// The French-voice search over the speech engine's voices, each source with its own cap.
#include "portalis/french_voice.h"

#include <algorithm>
#include <cctype>

namespace portalis {

namespace {

// The installed voices are cut to a bounded list, then scanned once for the best match, a name
// counting for more than a language. Lower-casing makes the comparisons independent of letter
// case.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Names(const platform::speech::VoiceInfo& voice, const char* lowerName) {
    // A part of the name or token is enough, so "Microsoft Hortense Desktop" matches; lowerName
    // itself must already be in lower case.
    return Lower(voice.name).find(lowerName) != std::string::npos ||
           Lower(voice.token).find(lowerName) != std::string::npos;
}

bool SpeaksFrench(const platform::speech::VoiceInfo& voice) {
    const std::string language = Lower(voice.language);
    // "fr-CA" and "fr_FR" pass, but "fra" does not: beyond the bare "fr" a separator is required.
    return language == "fr" || language.rfind("fr-", 0) == 0 || language.rfind("fr_", 0) == 0;
}

} // namespace

std::vector<platform::speech::VoiceInfo> VoiceTokenList(const std::vector<platform::speech::VoiceInfo>& voices) {
    std::vector<platform::speech::VoiceInfo> list;
    // The count restarts for each source, so many engine voices cannot crowd out the databases:
    // 150 of the first and 20 of the second list 120.
    for (bool databases : {false, true}) {
        size_t taken = 0;
        for (const platform::speech::VoiceInfo& voice : voices) {
            if (voice.mbrola != databases) continue;
            if (taken == kTokensPerSource) break;
            list.push_back(voice);
            ++taken;
        }
    }
    return list;
}

int FindFrenchVoice(const std::vector<platform::speech::VoiceInfo>& voices) {
    int result = kNoFrenchVoice;
    for (const platform::speech::VoiceInfo& voice : VoiceTokenList(voices)) {
        // Nothing ranks higher, so the scan ends here. Hortense is only noted, as Virginie may
        // still follow, and another French voice never replaces a result already noted.
        if (Names(voice, "virginie")) return kVirginieVoice;
        if (Names(voice, "hortense"))
            result = kHortenseVoice;
        else if (result == kNoFrenchVoice && SpeaksFrench(voice))
            result = kOtherFrenchVoice;
    }
    return result;
}

int FindFrenchVoice() {
    platform::speech::SpeechEngine* engine = platform::speech::Engine();
    return engine ? FindFrenchVoice(engine->Voices()) : kNoFrenchVoice;
}

} // namespace portalis
