// The colouring settings windows: start values, the handlers of their controls, saving on change.
#include "morello2/adaptation/colouring_windows.h"

#include "morello2/adaptation/colouring_file.h"
#include "morello2/adaptation/treatment_frame.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_service.h"

#include <QLabel>
#include <QWidget>

using platform::ColorRef;
using platform::ui::Notify;

// Builds the five colouring windows and wires their controls: each constructor binds a handler to
// every control it serves, and OnInitDialog fills in the start values. Treatments are started
// through the functions held in GetColouringActions, while resets and the swatches work directly
// on the active editor. The windows reach one another through these global pointers, which the
// handlers test for null before use. The tool bar owns the six syllable colours, and CConfig edits
// them there, so CreateColouringWindows makes the tool bar first. Changes to the syllable and
// sound settings call SaveDefaultSylConfig straight away.
CConfig* ConfigWindow = nullptr;
DialogSP* ComplexSoundsWindow = nullptr;
Clettres* LetterTreatmentWindow = nullptr;
CDialSyl* SyllableToolBar = nullptr;
CSaveSyl* SyllableConfigWindow = nullptr;

// The one set of actions, made on the first call. Handlers look their entry up at the moment of
// the click, so the frame may bind or replace entries after the windows exist.
ColouringActions& GetColouringActions() {
    static ColouringActions actions;
    return actions;
}

// Alpha is dropped, and an invalid QColor comes out as black, since its components are 0.
ColorRef ToColorRef(const QColor& colour) {
    return platform::Rgb(colour.red(), colour.green(), colour.blue());
}

QColor FromColorRef(ColorRef colour) {
    return QColor(platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour));
}

namespace {

// Gives null both when no function is bound and when the bound one has no editor, so callers need
// a single test.
platform::RichEdit* ActiveEditor() {
    auto& get = GetColouringActions().activeEditor;
    return get ? get() : nullptr;
}

// Calling an empty std::function throws, hence the test: a button whose treatment is not bound
// does nothing.
void Run(const std::function<void()>& action) {
    if (action) action();
}

// The common "Raz": reset the active editor's text, then the settings window back to the front.
void ResetActive(platform::ui::Dialog* window) {
    // Without an editor the reset is skipped, but the window is still shown again.
    if (platform::RichEdit* edit = ActiveEditor()) ResetFormatting(*edit);
    window->ShowWindow();
}

// The common "Fermer": hide, the editor to the front.
void CloseToEditor(platform::ui::Dialog* window) {
    window->HideWindow();
    if (platform::RichEdit* edit = ActiveEditor()) {
        // window() is the top-level window that holds the editor; it is raised first, then the
        // keyboard focus goes to the editor itself.
        edit->window()->raise();
        edit->setFocus();
    }
}

// The given colour serves twice, as the button's automatic colour and as its current one. The
// caller chooses the palette through `highlight`: true for background colours, false for text
// colours.
void SetUpColourButton(platform::ui::Dialog* d, int id, bool highlight, ColorRef colour) {
    platform::ui::ColourButton* button = d->ColourButtonAt(id);
    if (!button) return;
    const auto& palette = highlight ? platform::ui::HighlightPalette() : platform::ui::TextPalette();
    button->EnableAutomatic(QString(), FromColorRef(colour));
    button->EnableOther(QStringLiteral("Plus de couleurs..."));
    button->SetColumns(10);
    button->SetPalette(palette);
    button->SetColour(FromColorRef(colour));
}

// Position k in both tables goes with index k of the tool bar's textColours and backColours, so
// the order must not change.
constexpr int kTextButtons[3] = {cfgid::kTextColour1, cfgid::kTextColour2, cfgid::kTextColour3};
constexpr int kBackButtons[3] = {cfgid::kBackColour1, cfgid::kBackColour2, cfgid::kBackColour3};

} // namespace

// ---- CConfig ----

CConfig::CConfig(QWidget* parent) : Dialog(cfgid::kDialog, parent) {
    for (int k = 0; k < 3; ++k) {
        // k is captured by value because the handler runs long after the loop has ended.
        On(Notify::Clicked, kTextButtons[k], [this, k] {
            if (SyllableToolBar) {
                // The tool bar's copy is brought up to date before the save, since the file is
                // written from the current controls and variables.
                SyllableToolBar->textColours[k] = ToColorRef(Colour(kTextButtons[k]));
                SyllableToolBar->UpdateSwatches();
            }
            SaveDefaultSylConfig();
        });
        On(Notify::Clicked, kBackButtons[k], [this, k] {
            // No UpdateSwatches here: the swatches show the text colours, not the highlights.
            if (SyllableToolBar) SyllableToolBar->backColours[k] = ToColorRef(Colour(kBackButtons[k]));
            SaveDefaultSylConfig();
        });
    }
    for (int id : {cfgid::kSilentLetters, cfgid::kEndingsOnly, cfgid::kColourSyllables, cfgid::kSplitDoubles,
                   cfgid::kInsertSeparators, cfgid::kKeepIrregular})
        On(Notify::Clicked, id, [] { SaveDefaultSylConfig(); });
    On(Notify::SelChange, cfgid::kMode, [] { SaveDefaultSylConfig(); });
    On(Notify::SelChange, cfgid::kSeparator, [] { SaveDefaultSylConfig(); });
    // The combo also accepts typed text, which changes no list selection, so the edit field needs
    // its own handler for the save.
    On(Notify::EditChange, cfgid::kSeparator, [] { SaveDefaultSylConfig(); });
    On(Notify::Clicked, cfgid::kRun, [this] {
        Run(GetColouringActions().syllableImpregnation);
        ShowWindow();
    });
    On(Notify::Clicked, cfgid::kReset, [this] { ResetActive(this); });
    On(Notify::Clicked, cfgid::kClose, [this] { CloseToEditor(this); });
}

// Takes the colours from the tool bar when it exists, otherwise from what the buttons already
// show. A tool bar created later would not be reflected here.
void CConfig::OnInitDialog() {
    for (int k = 0; k < 3; ++k) {
        const ColorRef text = SyllableToolBar ? SyllableToolBar->textColours[k] : ToColorRef(Colour(kTextButtons[k]));
        const ColorRef back = SyllableToolBar ? SyllableToolBar->backColours[k] : ToColorRef(Colour(kBackButtons[k]));
        SetUpColourButton(this, kTextButtons[k], false, text);
        SetUpColourButton(this, kBackButtons[k], true, back);
    }
}

// Closing the window acts like its close button: it is hidden, not destroyed, so ConfigWindow
// stays valid.
void CConfig::OnClose() {
    CloseToEditor(this);
}

// A list item wins over the edit field: item 1 gives '+'. With no valid item, a typed "*" gives
// '*', while an empty field or "ab" gives '_'.
char CConfig::SeparatorChar() const {
    const int item = CurSel(cfgid::kSeparator);
    if (item >= 0 && item < static_cast<int>(kSeparatorItems.size())) return kSeparatorItems[item];
    // A character typed into the combo's edit field stands for itself.
    const std::string typed = Text1252(cfgid::kSeparator);
    return typed.size() == 1 ? typed[0] : '_';
}

// ---- DialogSP ----

int DialogSP::SoundBox(int sound) {
    // Sounds count from 1 and the id table from 0, so sound 39 reads entry 38. A number outside 1
    // to 39 gives id 0 instead of reading past the table.
    return sound >= 1 && sound <= kSoundCount ? soundid::kSoundBoxes[size_t(sound - 1)] : 0;
}
int DialogSP::SoundPicker(int sound) {
    return sound >= 1 && sound <= kSoundCount ? soundid::kSoundPickers[size_t(sound - 1)] : 0;
}

DialogSP::DialogSP(QWidget* parent) : Dialog(soundid::kDialog, parent) {
    // Every sound starts ticked; index 0 is cleared because no sound has that number.
    soundFlags.fill(1);
    soundFlags[0] = 0;
    for (int s = 1; s <= kSoundCount; ++s) {
        On(Notify::Clicked, SoundBox(s), [] { SaveDefaultSylConfig(); });
        On(Notify::Clicked, SoundPicker(s), [] { SaveDefaultSylConfig(); });
    }
    On(Notify::Clicked, soundid::kHighlight, [] { SaveDefaultSylConfig(); });
    On(Notify::SelChange, soundid::kDisplayMode, [] { SaveDefaultSylConfig(); });
    for (int id : {soundid::kSelectAll, soundid::kDeselectAll}) {
        // One handler serves both controls: the comparison with kSelectAll is true for one and
        // false for the other, and that is the state given to all 39 boxes.
        On(Notify::Clicked, id, [this, id] {
            for (int s = 1; s <= kSoundCount; ++s)
                SetCheck(SoundBox(s), id == soundid::kSelectAll);
            // The control just clicked is unticked again, so it behaves as a command and not as a
            // setting.
            SetCheck(id, false);
            SaveDefaultSylConfig();
        });
    }
    On(Notify::Clicked, soundid::kRun, [this] {
        Run(GetColouringActions().complexSounds);
        ShowWindow();
    });
    On(Notify::Clicked, soundid::kReset, [this] { ResetActive(this); });
    On(Notify::Clicked, soundid::kClose, [this] { CloseToEditor(this); });
}

// The pickers keep the colour they already have and only gain their palette and options.
// soundFlags supplies the start state of the boxes; SoundTicked later asks the box, not the flag.
void DialogSP::OnInitDialog() {
    for (int s = 1; s <= kSoundCount; ++s) {
        SetUpColourButton(this, SoundPicker(s), false, ToColorRef(Colour(SoundPicker(s))));
        SetCheck(SoundBox(s), soundFlags[s] != 0);
    }
    SetUpColourButton(this, soundid::kHighlight, true, ToColorRef(Colour(soundid::kHighlight)));
}

void DialogSP::OnClose() {
    CloseToEditor(this);
}

// `sound` must be from 1 to 39; any other number would ask for the colour of control 0.
ColorRef DialogSP::SoundColour(int sound) const {
    return ToColorRef(Colour(SoundPicker(sound)));
}
ColorRef DialogSP::HighlightColour() const {
    return ToColorRef(Colour(soundid::kHighlight));
}

// ---- Clettres ----

Clettres::Clettres(QWidget* parent) : Dialog(letterid::kDialog, parent) {
    // The two choices are kept in members because the tool bar puts them back on the buttons each
    // time it opens this window.
    On(Notify::Clicked, letterid::kLetterColour,
       [this] { storedLetterColour = ToColorRef(Colour(letterid::kLetterColour)); });
    On(Notify::Clicked, letterid::kLetterBack,
       [this] { storedLetterBack = ToColorRef(Colour(letterid::kLetterBack)); });
    On(Notify::Clicked, letterid::kRun, [this] {
        const int item = CurSel(letterid::kLetter);
        if (item < 0) return;
        const unsigned char letter = LetterOfItem(item);
        // With no item selected, or one beyond the known letters, nothing is formatted and the
        // handler ends before showing the window again.
        if (letter == 0) return;
        auto& action = GetColouringActions().formatLetter;
        if (action)
            action(std::string(1, static_cast<char>(letter)), ToColorRef(Colour(letterid::kLetterColour)),
                   ToColorRef(Colour(letterid::kLetterBack)), CurSel(letterid::kStyle));
        ShowWindow();
    });
    On(Notify::Clicked, letterid::kReset, [this] { ResetActive(this); });
}

void Clettres::OnInitDialog() {
    SetUpColourButton(this, letterid::kLetterColour, false, storedLetterColour);
    SetUpColourButton(this, letterid::kLetterBack, true, storedLetterBack);
}

// Items 0 to 25 are 'a' to 'z', and 26 to 35 index the table: item 26 gives 224, item 35 gives
// 231, item 36 gives 0. The order must match the items of the combo.
unsigned char Clettres::LetterOfItem(int item) {
    static constexpr unsigned char kAccented[10] = {224, 226, 233, 232, 234, 238, 244, 251, 249, 231};
    if (item >= 0 && item < 26) return static_cast<unsigned char>('a' + item);
    if (item >= 26 && item < 36) return kAccented[item - 26];
    return 0;
}

// ---- CDialSyl ----

CDialSyl::CDialSyl(QWidget* parent) : Dialog(sylbarid::kDialog, parent) {
    // Captures a pointer to the member and not the function itself, so a treatment bound after the
    // tool bar was built is still found at the click.
    auto treat = [this](int id, std::function<void()> ColouringActions::*member) {
        On(Notify::Clicked, id, [member] { Run(GetColouringActions().*member); });
    };
    On(Notify::Clicked, sylbarid::kRunSyllables, [] {
        // Both flags are set before the command runs so that it finds them on. The swatch handlers
        // test the same flags.
        g_useTextColour = 1;
        g_useBackColour = 1;
        Run(GetColouringActions().syllableImpregnation);
    });
    treat(sylbarid::kRunSounds, &ColouringActions::complexSounds);
    treat(sylbarid::kConsonantsVowels, &ColouringActions::consonantsVowels);
    treat(sylbarid::kLines2, &ColouringActions::alternateLines2);
    treat(sylbarid::kLines3, &ColouringActions::alternateLines3);
    treat(sylbarid::kTextSpacing, &ColouringActions::showTextSpacing);
    On(Notify::Clicked, sylbarid::kManualCut, [this] {
        // Flips between 0 and 1, which holds only while the mode has no other value. The border is
        // just its display; the mode changes even if the control is not found.
        manualCutMode = 1 - manualCutMode;
        if (QWidget* w = Control(sylbarid::kManualCut))
            w->setStyleSheet(manualCutMode ? "border: 2px solid black;" : "");
    });
    On(Notify::Clicked, sylbarid::kLabelMode, [this] {
        labelMode = 1 - labelMode;
        if (QWidget* w = Control(sylbarid::kLabelMode)) w->setStyleSheet(labelMode ? "border: 2px solid black;" : "");
    });
    for (int k = 0; k < 3; ++k) {
        // Relies on the three swatch ids being consecutive from kSwatch1.
        On(Notify::Clicked, sylbarid::kSwatch1 + k, [this, k] {
            platform::RichEdit* edit = ActiveEditor();
            if (!edit) return;
            const platform::CharRange sel = edit->GetSel();
            // An empty selection, or both colour flags off, leaves the text and the focus as they
            // were.
            if (sel.min >= sel.max || (!g_useTextColour && !g_useBackColour)) return;
            FormatRangeColours(*edit, sel.min, sel.max, g_useTextColour != 0, g_useBackColour != 0, textColours[k],
                               backColours[k]);
            edit->setFocus();
            // The selection shrinks to its start: after colouring 10 to 14, the caret stands at 10
            // and nothing stays selected.
            edit->SetSel(sel.min, sel.min);
        });
    }
    On(Notify::Clicked, sylbarid::kConfig, [] {
        if (ConfigWindow) ConfigWindow->ShowWindow();
    });
    On(Notify::Clicked, sylbarid::kSoundsConfig, [] {
        if (!ComplexSoundsWindow) return;
        // The stored colours are put on the two fields at each opening, as their backgrounds; the
        // invalid QColor stands for no other colour given.
        ComplexSoundsWindow->SetControlColours(soundid::kSoundColourField, QColor(),
                                               FromColorRef(ComplexSoundsWindow->storedSoundColour));
        ComplexSoundsWindow->SetControlColours(soundid::kSoundBackField, QColor(),
                                               FromColorRef(ComplexSoundsWindow->storedSoundBack));
        ComplexSoundsWindow->ShowWindow();
    });
    On(Notify::Clicked, sylbarid::kLetters, [] {
        if (!LetterTreatmentWindow) return;
        LetterTreatmentWindow->SetColour(letterid::kLetterColour,
                                         FromColorRef(LetterTreatmentWindow->storedLetterColour));
        LetterTreatmentWindow->SetColour(letterid::kLetterBack, FromColorRef(LetterTreatmentWindow->storedLetterBack));
        // Each opening starts again at item 0, the letter 'a', whatever was chosen last time.
        LetterTreatmentWindow->SetCurSel(letterid::kLetter, 0);
        LetterTreatmentWindow->ShowWindow();
    });
    On(Notify::Clicked, sylbarid::kReset, [] {
        if (platform::RichEdit* edit = ActiveEditor()) ResetFormatting(*edit);
    });
    On(Notify::Clicked, sylbarid::kSave, [] {
        if (SyllableConfigWindow) SyllableConfigWindow->ShowWindow();
    });
    On(Notify::Clicked, sylbarid::kMinimise, [this] { showMinimized(); });
    On(Notify::Clicked, sylbarid::kHide, [this] { HideWindow(); });
}

void CDialSyl::OnInitDialog() {
    // Qt hides a window whose flags change, so this belongs in the set-up, before the window is
    // first shown.
    setWindowFlag(Qt::Tool, true);
    SetStayOnTop(true);
    // The selector is the class name, which keeps the colour off the child controls; renaming the
    // class means changing this string too.
    setStyleSheet(QStringLiteral("CDialSyl { background-color: rgb(200,208,222); }"));
    move(75, 5);
    UpdateSwatches();
}

// The swatches hold copies of the colours, so this must be called after each change to
// textColours.
void CDialSyl::UpdateSwatches() {
    for (int k = 0; k < 3; ++k)
        SetControlColours(sylbarid::kSwatch1 + k, QColor(), FromColorRef(textColours[k]));
}

// ---- CSaveSyl ----

CSaveSyl::CSaveSyl(QWidget* parent) : Dialog(sylsaveid::kDialog, parent) {
    // Static, so the handlers can use it without capturing it and after the constructor has
    // returned.
    static const QString kFilter = QStringLiteral("Fichiers CM  (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||");
    On(Notify::Clicked, sylsaveid::kLoad, [this] {
        const QString path = platform::ui::GetOpenFileName(QString(), kFilter);
        // false means the file is loaded by the user, so its font goes to the text as well. An
        // empty path reads nothing, but the window is hidden all the same.
        if (!path.isEmpty()) ReadSylConfig(platform::ToCp1252(path), false);
        HideWindow();
    });
    On(Notify::Clicked, sylsaveid::kSave, [this] {
        const QString path =
            platform::ui::GetSaveFileName(QString(), kFilter, QStringLiteral("cm"), QString(), QStringLiteral("*.cm"));
        if (!path.isEmpty()) WriteSylConfig(platform::ToCp1252(path));
        HideWindow();
    });
    On(Notify::Clicked, sylsaveid::kSaveDefault, [] { SaveDefaultSylConfig(); });
}

void CSaveSyl::OnInitDialog() {
    setStyleSheet(QStringLiteral("CSaveSyl { background-color: rgb(200,208,222); }"));
}

// ---- creation ----

void CreateColouringWindows() {
    // The tool bar comes first because CConfig::OnInitDialog reads its colours. In each block the
    // pointer is set before Create, so code that runs during creation can already reach the window
    // through it.
    if (!SyllableToolBar) {
        SyllableToolBar = new CDialSyl();
        SyllableToolBar->Create();
        SyllableToolBar->HideWindow();
    }
    if (!ConfigWindow) {
        ConfigWindow = new CConfig();
        ConfigWindow->Create();
        ConfigWindow->HideWindow();
    }
    if (!ComplexSoundsWindow) {
        ComplexSoundsWindow = new DialogSP();
        ComplexSoundsWindow->Create();
        ComplexSoundsWindow->HideWindow();
    }
    if (!LetterTreatmentWindow) {
        LetterTreatmentWindow = new Clettres();
        LetterTreatmentWindow->Create();
        LetterTreatmentWindow->HideWindow();
    }
    if (!SyllableConfigWindow) {
        SyllableConfigWindow = new CSaveSyl();
        SyllableConfigWindow->Create();
        SyllableConfigWindow->HideWindow();
    }
}

// Goes in the reverse order of creation, so the tool bar outlives the windows that use it. Setting
// each pointer to null keeps the handlers' tests valid and lets CreateColouringWindows build the
// windows again.
void DestroyColouringWindows() {
    delete SyllableConfigWindow;
    SyllableConfigWindow = nullptr;
    delete LetterTreatmentWindow;
    LetterTreatmentWindow = nullptr;
    delete ComplexSoundsWindow;
    ComplexSoundsWindow = nullptr;
    delete ConfigWindow;
    ConfigWindow = nullptr;
    delete SyllableToolBar;
    SyllableToolBar = nullptr;
}
