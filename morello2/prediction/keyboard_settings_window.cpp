// CDialkey: the on-screen keyboard's settings window, its handlers, and the settings file "defautK2.cm".
#include "morello2/app/helpers.h"
#include "morello2/prediction/keyboard_settings_file.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"
#include "platform/ui/dialog_service.h"

#include <QCloseEvent>

using platform::ui::Notify;

namespace {

QColor Q(platform::ColorRef c) {
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

platform::ColorRef Ref(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

CButtonK* Label(int n) {
    return VirtualKeyboardWindow ? VirtualKeyboardWindow->keys[static_cast<std::size_t>(81 + n)] : nullptr;
}

} // namespace

CDialkey::CDialkey(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(Notify::Clicked, kDwell, [this] { OnDwell(); });
    On(Notify::Clicked, kScanning, [this] { OnScanning(); });
    On(Notify::Clicked, kTurbo, [this] { OnTurbo(); });
    On(Notify::Clicked, kAddSpace, [this] {
        if (VirtualKeyboardWindow) VirtualKeyboardWindow->addSpaceAfterWord = IsChecked(kAddSpace) ? 1 : 0;
    });
    On(Notify::Clicked, kShowPredictions, [this] {
        if (VirtualKeyboardWindow) VirtualKeyboardWindow->showPredictions = IsChecked(kShowPredictions) ? 1 : 0;
    });
    On(Notify::Clicked, kAddWords, [this] { g_addTypedWordsToDictionary = IsChecked(kAddWords) ? 1 : 0; });
    On(Notify::Clicked, kHighlight, [this] { OnHighlight(); });
    On(Notify::SelChange, kDwellDelay, [this] { OnDwellDelay(); });
    On(Notify::SelChange, kScanDelay, [this] { OnScanDelay(); });
    On(Notify::Clicked, kAbbreviations, [this] { OnAbbreviations(); });
    On(Notify::Clicked, kBackColour, [this] { OnBackColour(); });
    On(Notify::Clicked, kTextColour, [this] { OnTextColour(); });
    On(Notify::Clicked, kFont, [this] { OnFont(); });
    On(Notify::SelChange, kDictionary, [this] { OnDictionary(); });
    On(Notify::Clicked, kManageDictionaries, [this] { OnManageDictionaries(); });
    On(Notify::Clicked, kManageAbbreviations, [] {
        if (AbbreviationsWindow) AbbreviationsWindow->showNormal();
    });
    On(Notify::Clicked, kSpellingCursor, [this] { g_spellingCursor = IsChecked(kSpellingCursor) ? 1 : 0; });
    On(Notify::Clicked, kSaveDefaults, [] { SaveKeyboardSettings(); });
}

void CDialkey::closeEvent(QCloseEvent* event) {
    // Closing only hides it; the keyboard stays as it was, without the focus.
    hide();
    event->ignore();
}

void CDialkey::SetStartValues() {
    CClavier* keyboard = VirtualKeyboardWindow;
    CButtonK* first = keyboard ? keyboard->keys[0] : nullptr;
    SetCheck(kDwell, first && first->dwellEnabled);
    SetCheck(kAddSpace, !keyboard || keyboard->addSpaceAfterWord);
    SetCheck(kShowPredictions, !keyboard || keyboard->showPredictions);
    SetCheck(kSpeakTyping, false);
    SetCurSel(kDwellDelay, 2);
    SetCurSel(kScanDelay, 3);
    for (int id : {kHighlight, kSpellingCursor, kAddWords, kTurbo})
        SetCheck(id, true);
    if (first) {
        SetColour(kTextColour, Q(first->textColour));
        SetColour(kBackColour, Q(first->backColour));
    }
}

void CDialkey::OnDwell() {
    if (IsChecked(kDwell)) {
        SetCheck(kScanning, false);
        if (VirtualKeyboardWindow) VirtualKeyboardWindow->ShowSwitchPicture(CClavier::kScanOffPicture);
    }
    if (VirtualKeyboardWindow) VirtualKeyboardWindow->SetDwell(IsChecked(kDwell));
}

void CDialkey::OnScanning() {
    if (IsChecked(kScanning)) {
        SetCheck(kDwell, false);
        // Scanning and dwell exclude each other: the keys stop clicking themselves.
        if (VirtualKeyboardWindow) VirtualKeyboardWindow->SetDwell(false);
    }
    if (VirtualKeyboardWindow)
        VirtualKeyboardWindow->ShowSwitchPicture(IsChecked(kScanning) ? CClavier::kScanOnPicture
                                                                      : CClavier::kScanOffPicture);
}

void CDialkey::OnTurbo() {
    CButtonK* turbo = VirtualKeyboardWindow ? VirtualKeyboardWindow->KeyOfId(kTurboPictureId) : nullptr;
    if (!turbo) return;
    const bool on = IsChecked(kTurbo);
    turbo->pictures[kNormalPicture] = turbo->pictures[kShiftedPicture] = on ? 406 : 408;
    turbo->pictures[kHoverPicture] = turbo->pictures[kShiftedHoverPicture] = on ? 407 : 409;
    turbo->ShowPicture(turbo->pictures[kNormalPicture]);
}

void CDialkey::OnDwellDelay() {
    // Kept as a float, as the settings always were, then given to every key and label.
    const float seconds = static_cast<float>(DwellDelayOfPosition(CurSel(kDwellDelay)));
    if (VirtualKeyboardWindow) VirtualKeyboardWindow->SetDwellDelay(static_cast<double>(seconds));
}

void CDialkey::OnScanDelay() {
    if (VirtualKeyboardWindow)
        VirtualKeyboardWindow->scanDelay = static_cast<float>(ScanDelayOfPosition(CurSel(kScanDelay)));
}

void CDialkey::OnHighlight() {
    g_highlightCompletingKeys = IsChecked(kHighlight) ? 1 : 0;
    if (CClavier* keyboard = VirtualKeyboardWindow)
        for (int i = 0; i < kKeyboardKeyCount; ++i)
            if (CButtonK* key = keyboard->keys[static_cast<std::size_t>(i)]) {
                key->highlightEnabled = g_highlightCompletingKeys;
                if (!key->hot) key->ShowStateImage();
            }
}

void CDialkey::OnAbbreviations() {
    if (CDialogDC* settings = PredictionSettingsWindow) {
        settings->SetCheck(CDialogDC::kAbbreviations, IsChecked(kAbbreviations));
        g_useAbbreviations = settings->IsChecked(CDialogDC::kAbbreviations) ? 1 : 0;
    } else {
        g_useAbbreviations = IsChecked(kAbbreviations) ? 1 : 0;
    }
}

void CDialkey::OnBackColour() {
    const platform::ColorRef colour = Ref(Colour(kBackColour));
    for (int n = 0; n < kPredictionLabelCount; ++n)
        if (CButtonK* label = Label(n)) {
            label->savedBackColour = colour;
            label->SetBackColour(colour);
        }
    raise();
}

void CDialkey::OnTextColour() {
    const platform::ColorRef colour = Ref(Colour(kTextColour));
    for (int n = 0; n < kPredictionLabelCount; ++n)
        if (CButtonK* label = Label(n)) {
            label->savedTextColour = colour;
            label->SetTextColour(colour);
        }
    raise();
}

void CDialkey::OnFont() {
    CButtonK* first = Label(0);
    if (!first) return;
    platform::ui::FontChoice initial;
    initial.font = QFont(first->fontFace);
    initial.font.setPointSize(std::max(1, first->fontHeight));
    const std::optional<platform::ui::FontChoice> chosen = platform::ui::ChooseFont(initial);
    if (!chosen) return;
    // The size in whole points becomes the labels' cell height.
    const int points = std::max(1, static_cast<int>(chosen->font.pointSizeF()));
    for (int n = 0; n < kPredictionLabelCount; ++n)
        if (CButtonK* label = Label(n)) {
            label->fontFace = chosen->font.family();
            label->fontHeight = points;
            label->ApplyFont();
        }
}

void CDialkey::OnDictionary() {
    if (CDialogDC* settings = PredictionSettingsWindow) {
        settings->SetCurSel(CDialogDC::kDictionaryCombo, CurSel(kDictionary));
        settings->OnDictionaryChange();
    }
}

void CDialkey::OnManageDictionaries() {
    GestionDico* manager = DictionaryManagerWindow;
    if (!manager) return;
    manager->showNormal();
    manager->raise();
    if (manager->CurSel(GestionDico::kCombo) < 0 && manager->ItemCount(GestionDico::kCombo) > 0)
        manager->SetCurSel(GestionDico::kCombo, 0);
    manager->OnSelectDictionary();
}

// The settings as the window and the first label show them.
static KeyboardSettingsRecord RecordFromWindow(CDialkey* w) {
    KeyboardSettingsRecord r;
    r.showPredictions = w->IsChecked(CDialkey::kShowPredictions);
    r.addSpace = w->IsChecked(CDialkey::kAddSpace);
    r.dwell = w->IsChecked(CDialkey::kDwell);
    r.dwellPosition = w->CurSel(CDialkey::kDwellDelay);
    if (CButtonK* first = Label(0)) {
        r.labelTextColour = first->textColour;
        r.labelBackColour = first->backColour;
        r.labelFontHeight = first->fontHeight;
        r.labelFontFace = platform::ToCp1252(first->fontFace);
    }
    r.readNamedKeys = w->IsChecked(CDialkey::kReadNamed);
    r.readOtherCharacters = w->IsChecked(CDialkey::kReadOthers);
    r.readLetters = w->IsChecked(CDialkey::kReadLetters);
    r.readLabels = w->IsChecked(CDialkey::kReadLabels);
    r.speakTyping = w->IsChecked(CDialkey::kSpeakTyping);
    r.useAbbreviations = w->IsChecked(CDialkey::kAbbreviations);
    r.addNewWords = w->IsChecked(CDialkey::kAddWords);
    r.spellingCursor = w->IsChecked(CDialkey::kSpellingCursor);
    r.highlightKeys = w->IsChecked(CDialkey::kHighlight);
    r.scanning = w->IsChecked(CDialkey::kScanning);
    r.scanPosition = w->CurSel(CDialkey::kScanDelay);
    r.turbo = w->IsChecked(CDialkey::kTurbo);
    return r;
}

void SaveKeyboardSettings() {
    CDialkey* w = KeyboardSettingsWindow;
    if (!w) return;
    KeyboardSettingsRecord r = RecordFromWindow(w);
    std::string error;
    if (!platform::WriteFileSafely(platform::PathFrom1252(platform::UserFilePath(kKeyboardSettingsFileName)),
                                   EncodeKeyboardSettings(r), &error))
        TraceLine("keyboard settings not written: " + error + "\n");
}

void LoadKeyboardSettings() {
    CDialkey* w = KeyboardSettingsWindow;
    if (!w) return;
    const platform::FileRead read =
        platform::ReadWholeFile1252(platform::ReadFilePath(kKeyboardSettingsFileName), 4096);
    if (!read.ok()) return;
    // Fields a short file lacks keep the values of the window as it stands.
    KeyboardSettingsRecord r = RecordFromWindow(w);
    const int fields = DecodeKeyboardSettings(read.bytes, r);
    if (fields < 20) TraceLine(FormatText("defautK2.cm: %d fields of 20 read\n", fields));
    w->SetCheck(CDialkey::kShowPredictions, r.showPredictions);
    w->SetCheck(CDialkey::kAddSpace, r.addSpace);
    w->SetCheck(CDialkey::kDwell, r.dwell);
    w->SetCurSel(CDialkey::kDwellDelay, r.dwellPosition);
    w->Notify(CDialkey::kDwell, Notify::Clicked);
    w->Notify(CDialkey::kAddSpace, Notify::Clicked);
    w->Notify(CDialkey::kShowPredictions, Notify::Clicked);
    w->OnDwellDelay();
    for (int n = 0; n < kPredictionLabelCount; ++n)
        if (CButtonK* label = Label(n)) {
            label->textColour = label->savedTextColour = r.labelTextColour;
            label->backColour = label->savedBackColour = r.labelBackColour;
            label->fontHeight = r.labelFontHeight;
            label->fontFace = platform::FromCp1252(r.labelFontFace);
            label->ApplyFont();
        }
    w->SetColour(CDialkey::kTextColour, Q(r.labelTextColour));
    w->SetColour(CDialkey::kBackColour, Q(r.labelBackColour));
    w->SetCheck(CDialkey::kReadNamed, r.readNamedKeys);
    w->SetCheck(CDialkey::kReadOthers, r.readOtherCharacters);
    w->SetCheck(CDialkey::kReadLetters, r.readLetters);
    w->SetCheck(CDialkey::kReadLabels, r.readLabels);
    w->SetCheck(CDialkey::kSpeakTyping, r.speakTyping);
    w->SetCheck(CDialkey::kAbbreviations, r.useAbbreviations);
    w->OnAbbreviations();
    w->SetCheck(CDialkey::kAddWords, r.addNewWords);
    g_addTypedWordsToDictionary = r.addNewWords;
    w->SetCheck(CDialkey::kSpellingCursor, r.spellingCursor);
    g_spellingCursor = r.spellingCursor;
    w->SetCheck(CDialkey::kHighlight, r.highlightKeys);
    w->OnHighlight();
    w->SetCheck(CDialkey::kScanning, r.scanning);
    w->SetCurSel(CDialkey::kScanDelay, r.scanPosition);
    // The turbo box comes back; the turbo picture keeps its look until the box is clicked.
    w->SetCheck(CDialkey::kTurbo, r.turbo);
    w->OnScanDelay();
    w->OnScanning();
    g_addTypedWordsToDictionary = w->IsChecked(CDialkey::kAddWords) ? 1 : 0;
}
