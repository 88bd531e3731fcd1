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

CConfig* ConfigWindow = nullptr;
DialogSP* ComplexSoundsWindow = nullptr;
Clettres* LetterTreatmentWindow = nullptr;
CDialSyl* SyllableToolBar = nullptr;
CSaveSyl* SyllableConfigWindow = nullptr;

ColouringActions& GetColouringActions() {
    static ColouringActions actions;
    return actions;
}

ColorRef ToColorRef(const QColor& colour) {
    return platform::Rgb(colour.red(), colour.green(), colour.blue());
}

QColor FromColorRef(ColorRef colour) {
    return QColor(platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour));
}

namespace {

platform::RichEdit* ActiveEditor() {
    auto& get = GetColouringActions().activeEditor;
    return get ? get() : nullptr;
}

void Run(const std::function<void()>& action) {
    if (action) action();
}

// The common "Raz": reset the active editor's text, then the settings window back to the front.
void ResetActive(platform::ui::Dialog* window) {
    if (platform::RichEdit* edit = ActiveEditor()) ResetFormatting(*edit);
    window->ShowWindow();
}

// The common "Fermer": hide, the editor to the front.
void CloseToEditor(platform::ui::Dialog* window) {
    window->HideWindow();
    if (platform::RichEdit* edit = ActiveEditor()) {
        edit->window()->raise();
        edit->setFocus();
    }
}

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

constexpr int kTextButtons[3] = {cfgid::kTextColour1, cfgid::kTextColour2, cfgid::kTextColour3};
constexpr int kBackButtons[3] = {cfgid::kBackColour1, cfgid::kBackColour2, cfgid::kBackColour3};

// Check box and picker of each sound, in sound order.
constexpr int kSoundBoxes[DialogSP::kSoundCount] = {1044, 1016, 1025, 1033, 1007, 1017, 1026, 1034, 2023, 1018,
                                                    1027, 1035, 1009, 1019, 1028, 1036, 1010, 1020, 1029, 1037,
                                                    1011, 1021, 1030, 1038, 1012, 1022, 1031, 1039, 1013, 1023,
                                                    1032, 1040, 1014, 1024, 1015, 1045, 1649, 1650, 1651};
constexpr int kSoundPickers[DialogSP::kSoundCount] = {1601, 1611, 1620, 1629, 1602, 1612, 1621, 1630, 1603, 1613,
                                                      1622, 1631, 1604, 1614, 1623, 1632, 1605, 1615, 1624, 1633,
                                                      1606, 1616, 1625, 1634, 1607, 1617, 1626, 1635, 1608, 1618,
                                                      1627, 1636, 1609, 1619, 1628, 1646, 1610, 1647, 1648};

} // namespace

// ---- CConfig ----

CConfig::CConfig(QWidget* parent) : Dialog(cfgid::kDialog, parent) {
    for (int k = 0; k < 3; ++k) {
        On(Notify::Clicked, kTextButtons[k], [this, k] {
            if (SyllableToolBar) {
                SyllableToolBar->textColours[k] = ToColorRef(Colour(kTextButtons[k]));
                SyllableToolBar->UpdateSwatches();
            }
            SaveDefaultSylConfig();
        });
        On(Notify::Clicked, kBackButtons[k], [this, k] {
            if (SyllableToolBar) SyllableToolBar->backColours[k] = ToColorRef(Colour(kBackButtons[k]));
            SaveDefaultSylConfig();
        });
    }
    for (int id : {cfgid::kSilentLetters, cfgid::kEndingsOnly, cfgid::kColourSyllables, cfgid::kSplitDoubles,
                   cfgid::kInsertSeparators, cfgid::kKeepIrregular})
        On(Notify::Clicked, id, [] { SaveDefaultSylConfig(); });
    On(Notify::SelChange, cfgid::kMode, [] { SaveDefaultSylConfig(); });
    On(Notify::SelChange, cfgid::kSeparator, [] { SaveDefaultSylConfig(); });
    On(Notify::EditChange, cfgid::kSeparator, [] { SaveDefaultSylConfig(); });
    On(Notify::Clicked, cfgid::kRun, [this] {
        Run(GetColouringActions().syllableImpregnation);
        ShowWindow();
    });
    On(Notify::Clicked, cfgid::kReset, [this] { ResetActive(this); });
    On(Notify::Clicked, cfgid::kClose, [this] { CloseToEditor(this); });
}

void CConfig::OnInitDialog() {
    for (int k = 0; k < 3; ++k) {
        const ColorRef text = SyllableToolBar ? SyllableToolBar->textColours[k] : ToColorRef(Colour(kTextButtons[k]));
        const ColorRef back = SyllableToolBar ? SyllableToolBar->backColours[k] : ToColorRef(Colour(kBackButtons[k]));
        SetUpColourButton(this, kTextButtons[k], false, text);
        SetUpColourButton(this, kBackButtons[k], true, back);
    }
}

void CConfig::OnClose() {
    CloseToEditor(this);
}

char CConfig::SeparatorChar() const {
    const int item = CurSel(cfgid::kSeparator);
    if (item >= 0 && item < static_cast<int>(kSeparatorItems.size())) return kSeparatorItems[item];
    // A character typed into the combo's edit field stands for itself.
    const std::string typed = Text1252(cfgid::kSeparator);
    return typed.size() == 1 ? typed[0] : '_';
}

// ---- DialogSP ----

int DialogSP::SoundBox(int sound) {
    return sound >= 1 && sound <= kSoundCount ? kSoundBoxes[sound - 1] : 0;
}
int DialogSP::SoundPicker(int sound) {
    return sound >= 1 && sound <= kSoundCount ? kSoundPickers[sound - 1] : 0;
}

DialogSP::DialogSP(QWidget* parent) : Dialog(13313, parent) {
    soundFlags.fill(1);
    soundFlags[0] = 0;
    for (int s = 1; s <= kSoundCount; ++s) {
        On(Notify::Clicked, SoundBox(s), [] { SaveDefaultSylConfig(); });
        On(Notify::Clicked, SoundPicker(s), [] { SaveDefaultSylConfig(); });
    }
    On(Notify::Clicked, kHighlight, [] { SaveDefaultSylConfig(); });
    On(Notify::SelChange, kDisplayMode, [] { SaveDefaultSylConfig(); });
    for (int id : {kSelectAll, kDeselectAll}) {
        On(Notify::Clicked, id, [this, id] {
            for (int s = 1; s <= kSoundCount; ++s)
                SetCheck(SoundBox(s), id == kSelectAll);
            SetCheck(id, false);
            SaveDefaultSylConfig();
        });
    }
    On(Notify::Clicked, kRun, [this] {
        Run(GetColouringActions().complexSounds);
        ShowWindow();
    });
    On(Notify::Clicked, kReset, [this] { ResetActive(this); });
    On(Notify::Clicked, kClose, [this] { CloseToEditor(this); });
}

void DialogSP::OnInitDialog() {
    for (int s = 1; s <= kSoundCount; ++s) {
        SetUpColourButton(this, SoundPicker(s), false, ToColorRef(Colour(SoundPicker(s))));
        SetCheck(SoundBox(s), soundFlags[s] != 0);
    }
    SetUpColourButton(this, kHighlight, true, ToColorRef(Colour(kHighlight)));
}

void DialogSP::OnClose() {
    CloseToEditor(this);
}

ColorRef DialogSP::SoundColour(int sound) const {
    return ToColorRef(Colour(SoundPicker(sound)));
}
ColorRef DialogSP::HighlightColour() const {
    return ToColorRef(Colour(kHighlight));
}

// ---- Clettres ----

Clettres::Clettres(QWidget* parent) : Dialog(413, parent) {
    On(Notify::Clicked, kLetterColour, [this] { storedLetterColour = ToColorRef(Colour(kLetterColour)); });
    On(Notify::Clicked, kLetterBack, [this] { storedLetterBack = ToColorRef(Colour(kLetterBack)); });
    On(Notify::Clicked, kRun, [this] {
        const int item = CurSel(kLetter);
        if (item < 0) return;
        const unsigned char letter = LetterOfItem(item);
        if (letter == 0) return;
        auto& action = GetColouringActions().formatLetter;
        if (action)
            action(std::string(1, static_cast<char>(letter)), ToColorRef(Colour(kLetterColour)),
                   ToColorRef(Colour(kLetterBack)), CurSel(kStyle));
        ShowWindow();
    });
    On(Notify::Clicked, kReset, [this] { ResetActive(this); });
}

void Clettres::OnInitDialog() {
    SetUpColourButton(this, kLetterColour, false, storedLetterColour);
    SetUpColourButton(this, kLetterBack, true, storedLetterBack);
}

unsigned char Clettres::LetterOfItem(int item) {
    static constexpr unsigned char kAccented[10] = {224, 226, 233, 232, 234, 238, 244, 251, 249, 231};
    if (item >= 0 && item < 26) return static_cast<unsigned char>('a' + item);
    if (item >= 26 && item < 36) return kAccented[item - 26];
    return 0;
}

// ---- CDialSyl ----

CDialSyl::CDialSyl(QWidget* parent) : Dialog(367, parent) {
    auto treat = [this](int id, std::function<void()> ColouringActions::*member) {
        On(Notify::Clicked, id, [member] { Run(GetColouringActions().*member); });
    };
    On(Notify::Clicked, kRunSyllables, [] {
        g_useTextColour = 1;
        g_useBackColour = 1;
        Run(GetColouringActions().syllableImpregnation);
    });
    treat(kRunSounds, &ColouringActions::complexSounds);
    treat(kConsonantsVowels, &ColouringActions::consonantsVowels);
    treat(kLines2, &ColouringActions::alternateLines2);
    treat(kLines3, &ColouringActions::alternateLines3);
    treat(kTextSpacing, &ColouringActions::showTextSpacing);
    On(Notify::Clicked, kManualCut, [this] {
        manualCutMode = 1 - manualCutMode;
        if (QWidget* w = Control(kManualCut)) w->setStyleSheet(manualCutMode ? "border: 2px solid black;" : "");
    });
    On(Notify::Clicked, kLabelMode, [this] {
        labelMode = 1 - labelMode;
        if (QWidget* w = Control(kLabelMode)) w->setStyleSheet(labelMode ? "border: 2px solid black;" : "");
    });
    for (int k = 0; k < 3; ++k) {
        On(Notify::Clicked, kSwatch1 + k, [this, k] {
            platform::RichEdit* edit = ActiveEditor();
            if (!edit) return;
            const platform::CharRange sel = edit->GetSel();
            if (sel.min >= sel.max || (!g_useTextColour && !g_useBackColour)) return;
            FormatRangeColours(*edit, sel.min, sel.max, g_useTextColour != 0, g_useBackColour != 0, textColours[k],
                               backColours[k]);
            edit->setFocus();
            edit->SetSel(sel.min, sel.min);
        });
    }
    On(Notify::Clicked, kConfig, [] {
        if (ConfigWindow) ConfigWindow->ShowWindow();
    });
    On(Notify::Clicked, kSoundsConfig, [] {
        if (!ComplexSoundsWindow) return;
        ComplexSoundsWindow->SetControlColours(DialogSP::kSoundColourField, QColor(),
                                               FromColorRef(ComplexSoundsWindow->storedSoundColour));
        ComplexSoundsWindow->SetControlColours(DialogSP::kSoundBackField, QColor(),
                                               FromColorRef(ComplexSoundsWindow->storedSoundBack));
        ComplexSoundsWindow->ShowWindow();
    });
    On(Notify::Clicked, kLetters, [] {
        if (!LetterTreatmentWindow) return;
        LetterTreatmentWindow->SetColour(Clettres::kLetterColour,
                                         FromColorRef(LetterTreatmentWindow->storedLetterColour));
        LetterTreatmentWindow->SetColour(Clettres::kLetterBack, FromColorRef(LetterTreatmentWindow->storedLetterBack));
        LetterTreatmentWindow->SetCurSel(Clettres::kLetter, 0);
        LetterTreatmentWindow->ShowWindow();
    });
    On(Notify::Clicked, kReset, [] {
        if (platform::RichEdit* edit = ActiveEditor()) ResetFormatting(*edit);
    });
    On(Notify::Clicked, kSave, [] {
        if (SyllableConfigWindow) SyllableConfigWindow->ShowWindow();
    });
    On(Notify::Clicked, kMinimise, [this] { showMinimized(); });
    On(Notify::Clicked, kHide, [this] { HideWindow(); });
}

void CDialSyl::OnInitDialog() {
    setWindowFlag(Qt::Tool, true);
    SetStayOnTop(true);
    setStyleSheet(QStringLiteral("CDialSyl { background-color: rgb(200,208,222); }"));
    move(75, 5);
    UpdateSwatches();
}

void CDialSyl::UpdateSwatches() {
    for (int k = 0; k < 3; ++k)
        SetControlColours(kSwatch1 + k, QColor(), FromColorRef(textColours[k]));
}

// ---- CSaveSyl ----

CSaveSyl::CSaveSyl(QWidget* parent) : Dialog(419, parent) {
    static const QString kFilter = QStringLiteral("Fichiers CM  (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||");
    On(Notify::Clicked, kLoad, [this] {
        const QString path = platform::ui::GetOpenFileName(QString(), kFilter);
        if (!path.isEmpty()) ReadSylConfig(platform::ToCp1252(path), false);
        HideWindow();
    });
    On(Notify::Clicked, kSave, [this] {
        const QString path =
            platform::ui::GetSaveFileName(QString(), kFilter, QStringLiteral("cm"), QString(), QStringLiteral("*.cm"));
        if (!path.isEmpty()) WriteSylConfig(platform::ToCp1252(path));
        HideWindow();
    });
    On(Notify::Clicked, kSaveDefault, [] { SaveDefaultSylConfig(); });
}

void CSaveSyl::OnInitDialog() {
    setStyleSheet(QStringLiteral("CSaveSyl { background-color: rgb(200,208,222); }"));
}

// ---- creation ----

void CreateColouringWindows() {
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
