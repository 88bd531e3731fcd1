// The voice list: the speech engine's voices with French labels and guessed languages, the start voice, and the
// selection of a voice with its rate adjustment.
#include "morello2/frame/main_frame.h"

#include "morello2/app/control_ids.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/speech/speech_windows.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/ui/ribbon.h"

#include <cstdio>

namespace {

// True when text holds pattern somewhere after its first character.
bool ContainsAfterFirst(const std::string& text, std::string_view pattern) {
    const size_t at = text.find(pattern);
    return at != std::string::npos && at > 0;
}

// One pass of the language guess. A pass of a language whose first voice was already found gives the further
// code; fixed passes always give their own code.
struct LanguagePass {
    int language; // passes of one language share the "first voice found" flag
    const char* pattern;
    int firstCode;
    int furtherCode;
    bool fixed;
    bool onlyIfPreviousFoundNone; // "or else": run only when the pass before gave no code
};

constexpr LanguagePass kLanguagePasses[] = {
    {1, "Hortense", 1, 1, true, false},
    {1, "Virginie", 1, 10, false, false},
    {1, "fr-FR", 1, 10, false, false},
    {2, "Hazel", 2, 2, true, false},
    {2, "BOV-SAPI-Matteo", 91, 91, true, false},
    {2, "BOV-SAPI-Helene", 92, 92, true, false},
    {2, "BOV-SAPI-Loic", 93, 93, true, false},
    {2, "en-GB", 2, 20, false, false},
    {2, "Anna", 2, 20, false, true},
    {3, "Hedda", 3, 3, true, false},
    {3, "de-DE", 3, 30, false, false},
    {4, "Helena", 4, 4, true, false},
    {4, "es-ES", 4, 40, false, false},
    {5, "Harmonie", 5, 5, true, false},
    {5, "fr-CA", 5, 50, false, false},
    {6, "Lucia", 6, 6, true, false},
    {6, "it-IT", 6, 60, false, false},
    {7, "Hanna", 7, 7, true, false},
    {7, "nl-NL", 7, 70, false, false},
};

void GuessLanguages() {
    g_voiceLanguages.assign(size_t(g_voiceCount), -1);
    int language = 0;
    bool found = false;
    bool previousGave = false;
    for (const LanguagePass& pass : kLanguagePasses) {
        if (pass.language != language) {
            language = pass.language;
            found = false;
        }
        if (pass.onlyIfPreviousFoundNone && previousGave) continue;
        previousGave = false;
        for (int v = 0; v < g_voiceCount; ++v) {
            if (g_voiceLanguages[size_t(v)] != -1) continue;
            if (!ContainsAfterFirst(g_voiceTokenNames[size_t(v)], pass.pattern)) continue;
            g_voiceLanguages[size_t(v)] = pass.fixed || !found ? pass.firstCode : pass.furtherCode;
            found = true;
            previousGave = true;
            break;
        }
    }
}

// The friendly labels: a name found in the key gives its label; a later voice of the same counter gets the
// numbered form.
struct LabelRule {
    const char* name;
    const char* label;
    const char* numbered;
    int counter;
};

constexpr LabelRule kLabelRules[] = {
    {"Anna", "Voix d'Anna", "Voix d'Anna - %d", 0},
    {"Hazel", "Voix d'Hazel", "Voix d'Hazel - %d", 0},
    {"Helena", "Voix d'Helena", "Voix d'Helena - %d", 1},
    {"Lucia", "Voix de Lucia", "Voix de Lucia - %d", 2},
    {"Hanna", "Voix d'Hanna", "Voix d'Hanna - %d", 3},
    {"Virginie", "Voix de Virginie", "Voix de Virginie - %d", 4},
    {"Hortense", "Voix d'Hortense", "Voix d'Hortense - %d", 4},
    {"Harmonie", "Voix d'Harmonie", "Voix d'Harmonie - %d", 5},
    {"Hedda", "Voix d'Hedda", "Voix d'Hedda - %d", 6},
};

std::vector<std::string> BuildLabels() {
    int counters[7] = {};
    std::vector<std::string> labels;
    for (const std::string& key : g_voiceTokenNames) {
        std::string label = key;
        for (const LabelRule& rule : kLabelRules) {
            if (!ContainsAfterFirst(label, rule.name)) continue;
            int& counter = counters[rule.counter];
            if (counter == 0) {
                label = rule.label;
                counter = 1;
            } else {
                ++counter;
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, rule.numbered, counter);
                label = buffer;
            }
        }
        labels.push_back(label);
    }
    return labels;
}

} // namespace

void CMainFrame::PopulateVoices() {
    g_voiceNames.clear();
    g_voiceTokenNames.clear();
    g_voiceCount = 0;
    g_hortenseVoicePresent = 0;
    if (platform::speech::SpeechEngine* engine = platform::speech::Engine())
        for (const platform::speech::VoiceInfo& voice : engine->Voices()) {
            if (g_voiceCount >= kVoiceCapacity) break;
            // Labels and language guesses work on 1252 text like the rest of the program; the engine keeps
            // its own (UTF-8) token to select the voice by.
            g_voiceTokenNames.push_back(platform::Utf8ToCp1252(voice.token));
            g_voiceNames.push_back(voice.token);
            ++g_voiceCount;
        }
    GuessLanguages();
    const std::vector<std::string> labels = BuildLabels();

    DialogSynt* synthesis = SynthesisSettingsWindow;
    if (synthesis) synthesis->ResetContent(synthid::kVoice);
    std::vector<std::string> ribbonItems;
    for (const std::string& label : labels) {
        if (synthesis) synthesis->AddItem(synthid::kVoice, platform::FromCp1252(label));
        ribbonItems.push_back(label);
    }
    m_ribbon.SetItems(kIdVoiceCombo, ribbonItems);

    int chosen = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].find("irgin") != std::string::npos) {
            chosen = int(i);
            break;
        }
        if (labels[i].find("ortense") != std::string::npos) {
            chosen = int(i);
            g_hortenseVoicePresent = 1;
        }
    }
    if (labels.empty()) return;
    if (synthesis) synthesis->SetCurSel(synthid::kVoice, chosen);
    m_ribbon.SetSelection(kIdVoiceCombo, chosen);
    SelectVoice(chosen, 1);
    SyncVoiceLanguageImage();
}

void CMainFrame::SelectVoice(int index, int atStartUp) {
    if (index < 0 || index >= g_voiceCount || g_voiceNames[size_t(index)].empty()) return;
    const std::string& path = g_voiceNames[size_t(index)];
    auto has = [&path](const char* part) { return path.find(part) != std::string::npos; };
    g_voiceRatePlus2 = has("ortense") || has("armonie") ? 1 : 0;
    g_voiceRatePlus3 = has("att") || has("oic") || has("emma") ? 1 : 0;
    platform::speech::SpeechEngine* engine = platform::speech::Engine();
    if (!engine) return;
    engine->SetVoice(path);
    if (atStartUp) {
        SetVoiceRate(-4);
        engine->SetVolume(60);
    } else if (DialogSynt* synthesis = SynthesisSettingsWindow) {
        SetVoiceRate(synthesis->Pos(synthid::kRate) - 10);
        engine->SetVolume(synthesis->Pos(synthid::kVolume));
    }
}

void CMainFrame::SetVoiceRate(int rate) {
    platform::speech::SpeechEngine* engine = platform::speech::Engine();
    if (!engine) return;
    if (g_voiceRatePlus3)
        rate += 3;
    else if (g_voiceRatePlus2)
        rate += 2;
    engine->SetRate(rate);
}

int VoiceLanguagePicture(int code) {
    switch (code) {
    case 1:
    case 10:
        return 777;
    case 2:
    case 20:
        return 780;
    case 3:
        return 779;
    case 4:
        return 778;
    case 5:
        return 22992;
    case 6:
        return 22993;
    case 7:
        return 781;
    case 91:
        return 22997;
    case 92:
        return 22996;
    case 93:
        return 22995;
    default:
        return 13048;
    }
}

namespace {

// The picture of the reading category that shows a voice's language beside the ribbon's voice combo.
int VoiceLanguageRibbonImage(int code) {
    switch (code) {
    case 1:
    case 10:
        return 25;
    case 2:
    case 20:
        return 26;
    case 3:
        return 27;
    case 4:
        return 28;
    case 5:
        return 29;
    case 6:
        return 32;
    case 7:
        return 33;
    case 91:
        return 34;
    case 92:
        return 35;
    case 93:
        return 36;
    default:
        return 22;
    }
}

} // namespace

void CMainFrame::ShowVoiceLanguageImage(platform::ui::RibbonElement& voices) const {
    // The settings window is not made for it: the frame state holds the same selection.
    const DialogSynt* synthesis = SynthesisSettingsWindow.Made();
    const int index = synthesis ? synthesis->CurSel(synthid::kVoice) : m_ribbon.Selection(kIdVoiceCombo);
    const int code = index >= 0 && size_t(index) < g_voiceLanguages.size() ? g_voiceLanguages[size_t(index)] : -1;
    voices.SetImage(VoiceLanguageRibbonImage(code));
}

void CMainFrame::SyncVoiceLanguageImage() {
    // The ribbon's voice combo and the settings window's flag show the language of the selected voice.
    RequestIdleUpdate();
    DialogSynt* synthesis = SynthesisSettingsWindow;
    const int index = synthesis ? synthesis->CurSel(synthid::kVoice) : m_ribbon.Selection(kIdVoiceCombo);
    const int code = index >= 0 && size_t(index) < g_voiceLanguages.size() ? g_voiceLanguages[size_t(index)] : -1;
    // A voice combo whose category waits takes it when made (ShowVoiceLanguageImage).
    if (platform::ui::Ribbon* ribbon = FrameRibbon(*this))
        for (platform::ui::RibbonElement* element : ribbon->MadeElements(kIdVoiceCombo))
            element->SetImage(VoiceLanguageRibbonImage(code));
    if (!synthesis) return;
    synthesis->SetPicture(synthid::kVoiceLanguageFlag, VoiceLanguagePicture(code));
    synthesis->m_voiceLanguagePicture = VoiceLanguagePicture(code);
}
