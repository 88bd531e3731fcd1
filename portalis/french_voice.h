// The search for an installed French voice, which decides whether the launcher offers to install one.
#pragma once

#include "platform/speech/speech_engine.h"

#include <string>
#include <vector>

namespace portalis {

/// What FindFrenchVoice found. The launcher only tests it against kNoFrenchVoice.
enum FrenchVoiceResult {
    kNoFrenchVoice = 0,
    kVirginieVoice = 3,
    kHortenseVoice = 4,
    kOtherFrenchVoice = 5, ///< a French voice of another name (the speech engine's own French voices)
};

/// How many voices are listed from each of the two sources at most.
inline constexpr size_t kTokensPerSource = 100;

/// The list of voice tokens searched, in order: first the engine's own voices, then the added voice databases
/// (mbrola), each source listing at most kTokensPerSource voices of its own.
std::vector<platform::speech::VoiceInfo> VoiceTokenList(const std::vector<platform::speech::VoiceInfo>& voices);

/// Searches the token list: kVirginieVoice when any voice is named Virginie (any letter case), else
/// kHortenseVoice when any is named Hortense, else kOtherFrenchVoice when any speaks French, else kNoFrenchVoice.
int FindFrenchVoice(const std::vector<platform::speech::VoiceInfo>& voices);

/// The same over the installed speech engine's voices; no engine means no French voice.
int FindFrenchVoice();

} // namespace portalis
