// The project files' values taken from and given back to the windows that hold them: the syllable colours, line
// numbering, the reading settings and voice, the prediction's limit and the 39 complex sounds.
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/project_file.h"
#include "morello2/frame/colouring_link.h"
#include "morello2/frame/main_frame.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"

#include <QColor>

namespace {

// The order pairs each button with the same index in the SyllableColours array: entries 0 to 2 are
// text colours, 3 to 5 background colours. Apply walks both with one index, so reordering this
// list would show colours on the wrong buttons.
constexpr int kColourButtons[6] = {cfgid::kTextColour1, cfgid::kTextColour2, cfgid::kTextColour3,
                                   cfgid::kBackColour1, cfgid::kBackColour2, cfgid::kBackColour3};

// The layout of the suggestion list has no control of its own yet: the project's value is kept and saved again.
std::int32_t g_suggestionLayout = 0;

// Starts from a default ProjectSettings and overwrites only what a window can supply, so the
// fields of a window that gives no pointer keep their defaults.
ProjectSettings Collect() {
    ProjectSettings s;
    const std::array<platform::ColorRef, 6> colours = SyllableColours();
    for (std::size_t i = 0; i < colours.size(); ++i)
        s.syllableColours[i] = static_cast<std::int32_t>(colours[i]);
    if (ConfigWindow) s.lineNumbering = ConfigWindow->IsChecked(cfgid::kLineNumbering) ? 1 : 0;
    if (DialogSynt* synt = SynthesisSettingsWindow) {
        s.wordColourFollow = synt->IsChecked(synthid::kFollowWordColour) ? 1 : 0;
        s.readingSpeed = synt->Pos(synthid::kRate);
        s.spellingSpeed = synt->Pos(synthid::kSpellingRate);
        s.volume = synt->Pos(synthid::kVolume);
        s.voiceIndex = synt->CurSel(synthid::kVoice);
    }
    if (PredictionSettingsWindow) s.limitSuggestions = PredictionSettingsWindow->IsChecked(predictid::kLimitFive);
    s.suggestionLayout = g_suggestionLayout;
    // The window numbers the sounds from 1 and the project from 0: slot 0 holds sound 1, slot 38
    // holds sound 39. Apply must use the same shift.
    if (DialogSP* sounds = ComplexSoundsWindow)
        for (int k = 0; k < kComplexSoundCount; ++k) {
            s.soundFlags[std::size_t(k)] = sounds->soundFlags[std::size_t(k + 1)];
            s.soundChecks[std::size_t(k)] = sounds->SoundTicked(k + 1) ? 1 : 0;
        }
    return s;
}

void Apply(CMainFrame& frame, const ProjectSettings& s) {
    // The project's values belong to its text: the controls' own handlers run so speech and ribbon follow,
    // but the user's general configuration is not rewritten with them.
    const int saveEnabled = g_configurationSaveEnabled;
    // Must be cleared before the first control changes, since the notifications below run handlers
    // as if the user had acted.
    g_configurationSaveEnabled = 0;
    std::array<platform::ColorRef, 6> colours{};
    // Only the low 24 bits are a colour; a stored -1, for instance, becomes 0xFFFFFF, white.
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = platform::ColorRef(s.syllableColours[i]) & 0xFFFFFF;
    // Done outside the window test, so the colours take effect even when there are no buttons to
    // show them.
    SetSyllableColours(colours);
    if (CConfig* config = ConfigWindow) {
        for (std::size_t i = 0; i < colours.size(); ++i)
            config->SetColour(kColourButtons[i], QColor(platform::RedOf(colours[i]), platform::GreenOf(colours[i]),
                                                        platform::BlueOf(colours[i])));
        config->SetCheck(cfgid::kLineNumbering, s.lineNumbering != 0);
        if (CMorello2View* view = GetActiveEditView()) view->SetLineNumbering(config->IsChecked(cfgid::kLineNumbering));
    }
    if (DialogSynt* synt = SynthesisSettingsWindow) {
        synt->SetCheck(synthid::kFollowWordColour, s.wordColourFollow != 0);
        synt->Notify(synthid::kFollowWordColour, platform::ui::Notify::Clicked);
        // Each position is set before its notification, so the handler finds the new value. These
        // also precede the voice, because SelectVoice, outside start-up, reads rate and volume
        // back from these sliders: position 12 gives 12 - 10 = 2, then 5 for a voice with the +3
        // adjustment.
        for (const auto& [id, value] : {std::pair{synthid::kRate, s.readingSpeed},
                                        {synthid::kSpellingRate, s.spellingSpeed},
                                        {synthid::kVolume, s.volume}}) {
            synt->SetPos(id, value);
            synt->Notify(id, platform::ui::Notify::Scroll);
        }
        // A negative index stands for no selection, and the current voice then stays.
        if (s.voiceIndex >= 0) {
            synt->SetCurSel(synthid::kVoice, s.voiceIndex);
            synt->Notify(synthid::kVoice, platform::ui::Notify::SelChange);
        }
    }
    if (PredictionSettingsWindow) PredictionSettingsWindow->SetCheck(predictid::kLimitFive, s.limitSuggestions != 0);
    g_suggestionLayout = s.suggestionLayout;
    if (DialogSP* sounds = ComplexSoundsWindow)
        for (int k = 0; k < kComplexSoundCount; ++k) {
            sounds->soundFlags[std::size_t(k + 1)] = s.soundFlags[std::size_t(k)];
            sounds->SetCheck(DialogSP::SoundBox(k + 1), s.soundChecks[std::size_t(k)] != 0);
        }
    // Puts back the earlier value rather than 1, so saving that was already off stays off. An
    // early return added above would skip this and leave saving disabled.
    g_configurationSaveEnabled = saveEnabled;
    frame.RequestIdleUpdate();
}

} // namespace

void CMainFrame::InstallProjectSettingsHooks() {
    ProjectSettingsHooks hooks;
    hooks.collect = Collect;
    // Keeps a bare pointer to this frame, so the hook must not be called once the frame is
    // destroyed.
    hooks.apply = [this](const ProjectSettings& s) { Apply(*this, s); };
    // Counted at each call, so a refilled voice list is seen; without the window the answer is 0.
    hooks.voiceCount = [] { return SynthesisSettingsWindow ? SynthesisSettingsWindow->ItemCount(synthid::kVoice) : 0; };
    SetProjectSettingsHooks(std::move(hooks));
}
