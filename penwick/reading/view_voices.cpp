// The writing aid's voices: the installed voices listed once, a French default chosen, and the voice, rate and
// volume set on the speech engine.
#include "penwick/app/penwick_view.h"
#include "penwick/reading/speech_settings_dialog.h"
#include "platform/speech/speech_engine.h"

#include <QComboBox>

#include <algorithm>
#include <cctype>

namespace penwick {

namespace {

// At most this many voices are listed.
constexpr int kVoiceLimit = 100;

struct VoiceTables {
    std::vector<std::string> names;
    std::vector<std::string> tokens;
    int defaultIndex = 0;
    bool hortenseFound = false;
    bool boosted = false; // the chosen voice speaks 2 steps faster
} g_voices;

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Sets a listed voice on the engine; false for a line that lists none.
bool UseVoice(int index) {
    if (index < 0 || index >= static_cast<int>(g_voices.tokens.size())) return false;
    const std::string& token = g_voices.tokens[static_cast<std::size_t>(index)];
    const std::string lower = Lower(token);
    g_voices.boosted = lower.find("ortense") != std::string::npos || lower.find("armonie") != std::string::npos;
    platform::speech::SpeechEngine* engine = platform::speech::Engine();
    if (engine && !engine->SetVoice(token)) {
        // A voice that has gone leaves the engine's own default voice.
        const auto voices = engine->Voices();
        if (!voices.empty()) engine->SetVoice(voices.front().token);
    }
    return true;
}

} // namespace

void CMorello2View::PopulateVoices() {
    g_voices = VoiceTables{};
    platform::speech::SpeechEngine* engine = platform::speech::Engine();
    AppendDebugText(g_debugLogPath, "PopulateVoices  : liste des voix \n");
    if (engine) {
        for (const platform::speech::VoiceInfo& voice : engine->Voices()) {
            if (static_cast<int>(g_voices.names.size()) >= kVoiceLimit) break;
            g_voices.names.push_back(voice.name);
            g_voices.tokens.push_back(voice.token);
        }
    }
    for (size_t i = 0; i < g_voices.names.size(); ++i) {
        const std::string name = Lower(g_voices.names[i]);
        if (name.find("irgin") != std::string::npos) {
            g_voices.defaultIndex = static_cast<int>(i);
            break;
        }
        if (name.find("ortense") != std::string::npos) {
            g_voices.defaultIndex = static_cast<int>(i);
            g_voices.hortenseFound = true;
        }
    }
    if (auto* dialog = dynamic_cast<DialogSynt*>(SpeechSettingsDialog())) dialog->FillVoices(g_voices.names);
    if (!g_voices.names.empty()) {
        if (auto* dialog = dynamic_cast<DialogSynt*>(SpeechSettingsDialog()))
            dialog->VoiceCombo()->setCurrentIndex(g_voices.defaultIndex);
        SelectVoice(g_voices.defaultIndex, 1);
    }
    AppendDebugText(g_debugLogPath, "PopulateVoices  : " + std::to_string(g_voices.names.size()) + " voix \n");
}

void CMorello2View::SelectVoice(int index, int /*withDefaults*/) {
    if (!UseVoice(index)) return;
    m_configuration.voiceLine = index;
    // The rate and volume are those the speech settings window shows, with and without the defaults: at the
    // start they are its start values, so a first start reads at the rate the window shows.
    ApplySpeechRateAndVolume();
    AutoSaveConfiguration();
}

void CMorello2View::ApplySpeechRateAndVolume() {
    SetReadingRate(m_configuration.speedPosition - 10, g_voices.boosted ? 1 : 0);
    if (platform::speech::SpeechEngine* engine = platform::speech::Engine())
        engine->SetVolume(m_configuration.volumePosition);
}

void CMorello2View::ApplyStoredVoice() {
    auto* dialog = dynamic_cast<DialogSynt*>(SpeechSettingsDialog());
    if (UseVoice(m_configuration.voiceLine) && dialog) dialog->VoiceCombo()->setCurrentIndex(m_configuration.voiceLine);
    ApplySpeechRateAndVolume();
    if (dialog) dialog->Refresh();
}

void CMorello2View::SetReadingRate(int rate, int boosted) {
    if (platform::speech::SpeechEngine* engine = platform::speech::Engine())
        engine->SetRate(std::clamp(boosted ? rate + 2 : rate, -10, 10));
}

int VoiceCount() {
    return static_cast<int>(g_voices.names.size());
}

bool ChosenVoiceBoosted() {
    return g_voices.boosted;
}

} // namespace penwick
