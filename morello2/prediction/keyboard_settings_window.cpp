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

// Links the controls of the settings window to the running keyboard and to the settings file. Each
// handler reads its control and passes the state on at once to the keyboard window, its keys, a
// global or another settings window. Saving gathers a record from the controls and the first
// prediction label. Loading starts from that same record, overlays what the file holds, sets the
// controls and then runs the handlers so that the keyboard follows. Dwell and scanning exclude
// each other, which makes the order of the loading steps matter.
QColor Q(platform::ColorRef c) {
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

// Red, green and blue are kept; an alpha value is dropped.
platform::ColorRef Ref(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

// The prediction labels sit in the key array from index 81, so label 0 is key 81. The result is
// null without a keyboard window, and callers test it before use.
CButtonK* Label(int n) {
    return VirtualKeyboardWindow ? VirtualKeyboardWindow->keys[static_cast<std::size_t>(81 + n)] : nullptr;
}

} // namespace

// Connects control ids to handlers. The reading boxes and the spoken echo get no handler here:
// their state stays in the box, and ChoosePredictionLabel asks the echo box directly when it needs
// it.
CDialkey::CDialkey(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(Notify::Clicked, keyboardsetid::kDwell, [this] { OnDwell(); });
    On(Notify::Clicked, keyboardsetid::kScanning, [this] { OnScanning(); });
    On(Notify::Clicked, keyboardsetid::kTurbo, [this] { OnTurbo(); });
    On(Notify::Clicked, keyboardsetid::kAddSpace, [this] {
        if (VirtualKeyboardWindow)
            VirtualKeyboardWindow->addSpaceAfterWord = IsChecked(keyboardsetid::kAddSpace) ? 1 : 0;
    });
    On(Notify::Clicked, keyboardsetid::kShowPredictions, [this] {
        if (VirtualKeyboardWindow)
            VirtualKeyboardWindow->showPredictions = IsChecked(keyboardsetid::kShowPredictions) ? 1 : 0;
    });
    // This setting lives in a global, so it takes effect without a keyboard window.
    On(Notify::Clicked, keyboardsetid::kAddWords,
       [this] { g_addTypedWordsToDictionary = IsChecked(keyboardsetid::kAddWords) ? 1 : 0; });
    On(Notify::Clicked, keyboardsetid::kHighlight, [this] { OnHighlight(); });
    On(Notify::SelChange, keyboardsetid::kDwellDelay, [this] { OnDwellDelay(); });
    On(Notify::SelChange, keyboardsetid::kScanDelay, [this] { OnScanDelay(); });
    On(Notify::Clicked, keyboardsetid::kAbbreviations, [this] { OnAbbreviations(); });
    On(Notify::Clicked, keyboardsetid::kBackColour, [this] { OnBackColour(); });
    On(Notify::Clicked, keyboardsetid::kTextColour, [this] { OnTextColour(); });
    On(Notify::Clicked, keyboardsetid::kFont, [this] { OnFont(); });
    On(Notify::SelChange, keyboardsetid::kDictionary, [this] { OnDictionary(); });
    On(Notify::Clicked, keyboardsetid::kManageDictionaries, [this] { OnManageDictionaries(); });
    On(Notify::Clicked, keyboardsetid::kManageAbbreviations, [] {
        if (AbbreviationsWindow) AbbreviationsWindow->showNormal();
    });
    On(Notify::Clicked, keyboardsetid::kSpellingCursor,
       [this] { g_spellingCursor = IsChecked(keyboardsetid::kSpellingCursor) ? 1 : 0; });
    // The other handlers act on the running keyboard at once; this one writes the present state to
    // disk.
    On(Notify::Clicked, keyboardsetid::kSaveDefaults, [] { SaveKeyboardSettings(); });
}

void CDialkey::closeEvent(QCloseEvent* event) {
    // Closing only hides it; the keyboard stays as it was, without the focus.
    hide();
    // An ignored close event makes Qt keep the window, so its controls hold their state for the
    // next show and for SaveKeyboardSettings.
    event->ignore();
}

// Key 0 stands for the whole keyboard, since SetDwell gives the same flag to the keys up to index
// 85. With no keyboard or no key 0, the dwell box starts clear and the colour controls are left
// alone.
void CDialkey::SetStartValues() {
    CClavier* keyboard = VirtualKeyboardWindow;
    CButtonK* first = keyboard ? keyboard->keys[0] : nullptr;
    SetCheck(keyboardsetid::kDwell, first && first->dwellEnabled);
    // Without a keyboard these two boxes start ticked; with one they show its present flags.
    SetCheck(keyboardsetid::kAddSpace, !keyboard || keyboard->addSpaceAfterWord);
    SetCheck(keyboardsetid::kShowPredictions, !keyboard || keyboard->showPredictions);
    SetCheck(keyboardsetid::kSpeakTyping, false);
    // These are positions, not seconds: dwell position 2 is 1.7 s and scanning position 3 is 1.5
    // s.
    SetCurSel(keyboardsetid::kDwellDelay, 2);
    SetCurSel(keyboardsetid::kScanDelay, 3);
    for (int id :
         {keyboardsetid::kHighlight, keyboardsetid::kSpellingCursor, keyboardsetid::kAddWords, keyboardsetid::kTurbo})
        SetCheck(id, true);
    if (first) {
        SetColour(keyboardsetid::kTextColour, Q(first->textColour));
        SetColour(keyboardsetid::kBackColour, Q(first->backColour));
    }
}

// Ticking dwell clears the scanning box and shows the switch as off before the keys get their
// flag. Unticking changes the keys alone and does not bring scanning back.
void CDialkey::OnDwell() {
    if (IsChecked(keyboardsetid::kDwell)) {
        SetCheck(keyboardsetid::kScanning, false);
        if (VirtualKeyboardWindow) VirtualKeyboardWindow->ShowSwitchPicture(CClavier::kScanOffPicture);
    }
    if (VirtualKeyboardWindow) VirtualKeyboardWindow->SetDwell(IsChecked(keyboardsetid::kDwell));
}

void CDialkey::OnScanning() {
    if (IsChecked(keyboardsetid::kScanning)) {
        SetCheck(keyboardsetid::kDwell, false);
        // Scanning and dwell exclude each other: the keys stop clicking themselves.
        if (VirtualKeyboardWindow) VirtualKeyboardWindow->SetDwell(false);
    }
    // Runs for both states of the box, so the switch picture follows unticking as well.
    if (VirtualKeyboardWindow)
        VirtualKeyboardWindow->ShowSwitchPicture(IsChecked(keyboardsetid::kScanning) ? CClavier::kScanOnPicture
                                                                                     : CClavier::kScanOffPicture);
}

// Does nothing until the turbo key exists, because KeyOfId then gives null.
void CDialkey::OnTurbo() {
    CButtonK* turbo = VirtualKeyboardWindow ? VirtualKeyboardWindow->KeyOfId(kTurboPictureId) : nullptr;
    if (!turbo) return;
    const bool on = IsChecked(keyboardsetid::kTurbo);
    // The normal and shifted entries get the same number, so Shift does not alter the look: 406
    // with hover 407 when on, 408 with hover 409 when off.
    turbo->pictures[kNormalPicture] = turbo->pictures[kShiftedPicture] = on ? 406 : 408;
    turbo->pictures[kHoverPicture] = turbo->pictures[kShiftedHoverPicture] = on ? 407 : 409;
    turbo->ShowPicture(turbo->pictures[kNormalPicture]);
}

void CDialkey::OnDwellDelay() {
    // Kept as a float, as the settings always were, then given to every key and label.
    const float seconds = static_cast<float>(DwellDelayOfPosition(CurSel(keyboardsetid::kDwellDelay)));
    if (VirtualKeyboardWindow) VirtualKeyboardWindow->SetDwellDelay(static_cast<double>(seconds));
}

// Stores the delay in the keyboard without touching a timer here; no selection gives 1.5 s.
void CDialkey::OnScanDelay() {
    if (VirtualKeyboardWindow)
        VirtualKeyboardWindow->scanDelay = static_cast<float>(ScanDelayOfPosition(CurSel(keyboardsetid::kScanDelay)));
}

void CDialkey::OnHighlight() {
    // SetKeyHighlights reads the global, while each key draws from its own copy, so both are set
    // before the redraw.
    g_highlightCompletingKeys = IsChecked(keyboardsetid::kHighlight) ? 1 : 0;
    if (CClavier* keyboard = VirtualKeyboardWindow)
        for (int i = 0; i < kKeyboardKeyCount; ++i)
            if (CButtonK* key = keyboard->keys[static_cast<std::size_t>(i)]) {
                key->highlightEnabled = g_highlightCompletingKeys;
                // A hot key keeps the picture it shows now, the same rule SetKeyHighlights
                // follows.
                if (!key->hot) key->ShowStateImage();
            }
}

// When the prediction settings window exists, its box is set first and the global is read back
// from it, so the two boxes and the global agree. Otherwise this window's box decides alone.
void CDialkey::OnAbbreviations() {
    if (CDialogDC* settings = PredictionSettingsWindow) {
        settings->SetCheck(predictid::kAbbreviations, IsChecked(keyboardsetid::kAbbreviations));
        g_useAbbreviations = settings->IsChecked(predictid::kAbbreviations) ? 1 : 0;
    } else {
        g_useAbbreviations = IsChecked(keyboardsetid::kAbbreviations) ? 1 : 0;
    }
}

void CDialkey::OnBackColour() {
    const platform::ColorRef colour = Ref(Colour(keyboardsetid::kBackColour));
    for (int n = 0; n < kPredictionLabelCount; ++n)
        if (CButtonK* label = Label(n)) {
            // The saved colour must change too: ChoosePredictionLabel restores it after each
            // chosen word, and would otherwise bring the old colour back.
            label->savedBackColour = colour;
            label->SetBackColour(colour);
        }
    raise();
}

void CDialkey::OnTextColour() {
    const platform::ColorRef colour = Ref(Colour(keyboardsetid::kTextColour));
    for (int n = 0; n < kPredictionLabelCount; ++n)
        if (CButtonK* label = Label(n)) {
            // Saved for the same reason as the background: choosing a label resets its text colour
            // from this field.
            label->savedTextColour = colour;
            label->SetTextColour(colour);
        }
    raise();
}

// The first label gives the dialog its starting font, and the chosen one goes to all labels.
// Cancelling changes nothing.
void CDialkey::OnFont() {
    CButtonK* first = Label(0);
    if (!first) return;
    platform::ui::FontChoice initial;
    initial.font = QFont(first->fontFace);
    // Qt accepts point sizes above zero only, so a height of 0 is offered as 1.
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

// Only the position is passed on, so both combos must list the dictionaries in the same order.
void CDialkey::OnDictionary() {
    if (CDialogDC* settings = PredictionSettingsWindow) {
        settings->SetCurSel(predictid::kDictionaryCombo, CurSel(keyboardsetid::kDictionary));
        settings->OnDictionaryChange();
    }
}

void CDialkey::OnManageDictionaries() {
    GestionDico* manager = DictionaryManagerWindow;
    if (!manager) return;
    manager->showNormal();
    manager->raise();
    // Selects the first dictionary when none is selected, so that OnSelectDictionary has one to
    // work on; an empty combo stays without a selection.
    if (manager->CurSel(dictmgrid::kCombo) < 0 && manager->ItemCount(dictmgrid::kCombo) > 0)
        manager->SetCurSel(dictmgrid::kCombo, 0);
    manager->OnSelectDictionary();
}

// The settings as the window and the first label show them.
static KeyboardSettingsRecord RecordFromWindow(CDialkey* w) {
    // Serves both directions: it is what SaveKeyboardSettings writes, and the set of values
    // LoadKeyboardSettings falls back on.
    KeyboardSettingsRecord r;
    r.showPredictions = w->IsChecked(keyboardsetid::kShowPredictions);
    r.addSpace = w->IsChecked(keyboardsetid::kAddSpace);
    r.dwell = w->IsChecked(keyboardsetid::kDwell);
    r.dwellPosition = w->CurSel(keyboardsetid::kDwellDelay);
    // Without a keyboard, the record's defaults stand: blue on yellow, Arial, height 16.
    if (CButtonK* first = Label(0)) {
        r.labelTextColour = first->textColour;
        r.labelBackColour = first->backColour;
        r.labelFontHeight = first->fontHeight;
        // The file's face field is counted in bytes, so the name is turned into one byte per
        // character before it gets there.
        r.labelFontFace = platform::ToCp1252(first->fontFace);
    }
    r.readNamedKeys = w->IsChecked(keyboardsetid::kReadNamed);
    r.readOtherCharacters = w->IsChecked(keyboardsetid::kReadOthers);
    r.readLetters = w->IsChecked(keyboardsetid::kReadLetters);
    r.readLabels = w->IsChecked(keyboardsetid::kReadLabels);
    r.speakTyping = w->IsChecked(keyboardsetid::kSpeakTyping);
    r.useAbbreviations = w->IsChecked(keyboardsetid::kAbbreviations);
    r.addNewWords = w->IsChecked(keyboardsetid::kAddWords);
    r.spellingCursor = w->IsChecked(keyboardsetid::kSpellingCursor);
    r.highlightKeys = w->IsChecked(keyboardsetid::kHighlight);
    r.scanning = w->IsChecked(keyboardsetid::kScanning);
    r.scanPosition = w->CurSel(keyboardsetid::kScanDelay);
    r.turbo = w->IsChecked(keyboardsetid::kTurbo);
    return r;
}

// Without the settings window nothing is written. A failed write is traced, and the caller is not
// told.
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
    // A file that cannot be read leaves the window and the keyboard as they are.
    if (!read.ok()) return;
    // Fields a short file lacks keep the values of the window as it stands.
    KeyboardSettingsRecord r = RecordFromWindow(w);
    const int fields = DecodeKeyboardSettings(read.bytes, r);
    // A short file is still applied. One of 100 bytes holds the first seven integers but not the
    // whole face, so 7 fields are read and the rest come from the window.
    if (fields < 20) TraceLine(FormatText("defautK2.cm: %d fields of 20 read\n", fields));
    w->SetCheck(keyboardsetid::kShowPredictions, r.showPredictions);
    w->SetCheck(keyboardsetid::kAddSpace, r.addSpace);
    w->SetCheck(keyboardsetid::kDwell, r.dwell);
    w->SetCurSel(keyboardsetid::kDwellDelay, r.dwellPosition);
    // This runs before the scanning box is loaded, because OnDwell clears that box when dwell is
    // ticked. If a file has both set, scanning is ticked again further down and OnScanning then
    // turns dwell off, so scanning wins.
    w->Notify(keyboardsetid::kDwell, Notify::Clicked);
    w->Notify(keyboardsetid::kAddSpace, Notify::Clicked);
    w->Notify(keyboardsetid::kShowPredictions, Notify::Clicked);
    w->OnDwellDelay();
    for (int n = 0; n < kPredictionLabelCount; ++n)
        if (CButtonK* label = Label(n)) {
            // The current and saved colours are set together, so the loaded colours outlast the
            // reset in ChoosePredictionLabel. ApplyFont comes after the new height and face are
            // stored.
            label->textColour = label->savedTextColour = r.labelTextColour;
            label->backColour = label->savedBackColour = r.labelBackColour;
            label->fontHeight = r.labelFontHeight;
            label->fontFace = platform::FromCp1252(r.labelFontFace);
            label->ApplyFont();
        }
    // The colour controls are set from the record, so they show the loaded colours even without a
    // keyboard.
    w->SetColour(keyboardsetid::kTextColour, Q(r.labelTextColour));
    w->SetColour(keyboardsetid::kBackColour, Q(r.labelBackColour));
    w->SetCheck(keyboardsetid::kReadNamed, r.readNamedKeys);
    w->SetCheck(keyboardsetid::kReadOthers, r.readOtherCharacters);
    w->SetCheck(keyboardsetid::kReadLetters, r.readLetters);
    w->SetCheck(keyboardsetid::kReadLabels, r.readLabels);
    w->SetCheck(keyboardsetid::kSpeakTyping, r.speakTyping);
    w->SetCheck(keyboardsetid::kAbbreviations, r.useAbbreviations);
    w->OnAbbreviations();
    w->SetCheck(keyboardsetid::kAddWords, r.addNewWords);
    // The decoder has already brought the value to 0 or 1, the form the tests of these globals
    // expect.
    g_addTypedWordsToDictionary = r.addNewWords;
    w->SetCheck(keyboardsetid::kSpellingCursor, r.spellingCursor);
    g_spellingCursor = r.spellingCursor;
    w->SetCheck(keyboardsetid::kHighlight, r.highlightKeys);
    w->OnHighlight();
    w->SetCheck(keyboardsetid::kScanning, r.scanning);
    w->SetCurSel(keyboardsetid::kScanDelay, r.scanPosition);
    // The turbo box comes back; the turbo picture keeps its look until the box is clicked.
    w->SetCheck(keyboardsetid::kTurbo, r.turbo);
    w->OnScanDelay();
    // Runs last among the handlers, so that the switch picture and the exclusion of dwell reflect
    // the final state of both boxes.
    w->OnScanning();
    g_addTypedWordsToDictionary = w->IsChecked(keyboardsetid::kAddWords) ? 1 : 0;
}
