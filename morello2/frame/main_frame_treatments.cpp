// CMainFrame's colouring commands: the treatments of the "Tranchet" ribbon on the active view, the syllable tool
// bar's modes, the commands that show the colouring settings windows, and the link of those windows to the view.
#include "morello2/frame/main_frame.h"

#include "morello2/adaptation/colouring_file.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/adaptation/word_engines.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/ribbon_builders.h"
#include "platform/ui/ribbon.h"

namespace {

// A mode button's picture when its mode is off and when it is on.
struct ModePictures {
    int off;
    int on;
};
constexpr ModePictures kManualCutPictures = {0, 2};
constexpr ModePictures kLabelModePictures = {1, 3};

// The commands that only show a settings window.
struct SettingsWindowCommand {
    int command;
    platform::ui::Dialog* (*window)();
    bool toFront;
};
const SettingsWindowCommand kSettingsWindowCommands[] = {
    {kIdSyllableSettings, []() -> platform::ui::Dialog* { return ConfigWindow; }, true},
    {kIdConsonantVowelSettings, []() -> platform::ui::Dialog* { return ConsonantVowelWindow; }, true},
    {kIdWordColourSettings, []() -> platform::ui::Dialog* { return WordColourWindow; }, true},
    {kIdAlternateLineSettings, []() -> platform::ui::Dialog* { return AlternateLinesWindow; }, true},
    {kIdSyllableFileSettings, []() -> platform::ui::Dialog* { return SyllableConfigWindow; }, false},
    // The syllable tool bar floats above the other windows, at its place of the screen.
    {kIdShowSyllableToolBar, []() -> platform::ui::Dialog* { return SyllableToolBar; }, true},
};

platform::RichEdit* ActiveEditor() {
    return GetActiveEditView();
}

void ColourConsonantsVowelsOfView() {
    platform::RichEdit* edit = ActiveEditor();
    if (!edit || !ConsonantVowelWindow) return;
    g_cancelTreatment = 0;
    const ConfigCV& w = *ConsonantVowelWindow;
    const int style = w.CurSel(vowelid::kStyle);
    ColourConsonantsVowels(*edit, style < 0 ? 0 : style, 1, 1, w.vowelText, w.consonantText, w.vowelBack,
                           w.consonantBack, 1);
}

void AlternateLinesOfView(int count) {
    platform::RichEdit* edit = ActiveEditor();
    if (!edit || !AlternateLinesWindow) return;
    const platform::ColorRef* c = AlternateLinesWindow->colours;
    if (count == 2)
        AlternateLineColours2(*edit, c[0], c[3], c[1], c[4]);
    else
        AlternateLineColours3(*edit, c[0], c[3], c[1], c[4], c[2], c[5]);
}

void ColourComplexSoundsOfView() {
    if (platform::RichEdit* edit = ActiveEditor()) ColourComplexSounds(*edit);
}

// Toggles one mode of the syllable tool bar and shows it on the ribbon button.
void ToggleMode(const CMainFrame& frame, int CDialSyl::*mode, int button, ModePictures pictures) {
    if (!SyllableToolBar) return;
    int& value = SyllableToolBar->*mode;
    value = value ? 0 : 1;
    if (platform::ui::Ribbon* ribbon = FrameRibbon(frame))
        for (platform::ui::RibbonElement* element : ribbon->FindElements(button))
            element->SetImage(value ? pictures.on : pictures.off);
}

} // namespace

void CMainFrame::OnSyllableImpregnation() {
    if (g_treatmentRunning) return;
    platform::RichEdit* edit = ActiveEditor();
    if (!edit) return;
    g_useTextColour = 1;
    g_useBackColour = 1;
    // The treatment takes the guard itself, shows its progress through timer 245 and clears the guard at its end.
    CutSyllables(*edit, 1, 1);
}

void CMainFrame::OnManualCutMode() {
    ToggleMode(*this, &CDialSyl::manualCutMode, kIdManualCut, kManualCutPictures);
}

void CMainFrame::OnLabelMode() {
    ToggleMode(*this, &CDialSyl::labelMode, kIdLabelMode, kLabelModePictures);
}

void CMainFrame::BindTreatmentCommands() {
    OnCommand(kIdSyllables, [this] { OnSyllableImpregnation(); });
    OnCommand(kIdManualCut, [this] { OnManualCutMode(); });
    OnCommand(kIdLabelMode, [this] { OnLabelMode(); });
    OnCommand(kIdConsonantsVowels, [] { ColourConsonantsVowelsOfView(); });
    OnCommand(kIdComplexSounds, [] { ColourComplexSoundsOfView(); });
    OnCommand(kIdAlternateLines2, [] { AlternateLinesOfView(2); });
    OnCommand(kIdAlternateLines3, [] { AlternateLinesOfView(3); });
    // 1641: the word window's alternation of word formats.
    OnCommand(kIdAlternateWords, [] {
        if (platform::RichEdit* edit = ActiveEditor()) FormatWords(*edit);
    });
    OnCommand(kIdResetFormatting, [] {
        if (platform::RichEdit* edit = ActiveEditor()) ResetFormatting(*edit);
    });
    for (const SettingsWindowCommand& entry : kSettingsWindowCommands) {
        OnCommand(entry.command, [entry] {
            platform::ui::Dialog* window = entry.window();
            if (!window) return;
            if (entry.toFront)
                window->ShowWindow();
            else
                window->ShowNoActivate();
        });
    }
    // 2228: the two coloured fields of the complex-sounds window take the colours it keeps for them.
    OnCommand(kIdComplexSoundSettings, [] {
        if (!ComplexSoundsWindow) return;
        ComplexSoundsWindow->SetControlColours(soundid::kSoundColourField, QColor(),
                                               FromColorRef(ComplexSoundsWindow->storedSoundColour));
        ComplexSoundsWindow->SetControlColours(soundid::kSoundBackField, QColor(),
                                               FromColorRef(ComplexSoundsWindow->storedSoundBack));
        ComplexSoundsWindow->ShowWindow();
    });
    // 2234: the two colour buttons of the letter window take the colours it keeps for them.
    OnCommand(kIdLetterSettings, [] {
        if (!LetterTreatmentWindow) return;
        LetterTreatmentWindow->SetColour(letterid::kLetterColour,
                                         FromColorRef(LetterTreatmentWindow->storedLetterColour));
        LetterTreatmentWindow->SetColour(letterid::kLetterBack, FromColorRef(LetterTreatmentWindow->storedLetterBack));
        LetterTreatmentWindow->ShowWindow();
    });

    // The settings windows and the syllable tool bar start their treatments on the active view.
    ColouringActions& actions = GetColouringActions();
    actions.activeEditor = [] { return ActiveEditor(); };
    actions.syllableImpregnation = [] {
        if (g_mainFrame) g_mainFrame->OnSyllableImpregnation();
    };
    actions.complexSounds = [] { ColourComplexSoundsOfView(); };
    actions.consonantsVowels = [] { ColourConsonantsVowelsOfView(); };
    actions.alternateLines2 = [] { AlternateLinesOfView(2); };
    actions.alternateLines3 = [] { AlternateLinesOfView(3); };
    // A colouring file the user loads from window 419 gives the active text its font, size and colour.
    SetColouringApplyFontHook([](const std::string& name, int points, platform::ColorRef colour) {
        if (CMorello2View* view = GetActiveEditView()) view->SetFontSizeAndColour(name, points, colour);
    });
    actions.showTextSpacing = [] {
        if (TextSpacingWindow) TextSpacingWindow->ShowWindow();
    };
}
