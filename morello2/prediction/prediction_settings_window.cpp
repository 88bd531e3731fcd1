// The prediction settings window: its boxes set the prediction's flags, the numbering of the suggestion window
// and the no-repeat memory; its colour buttons colour the suggestion list.
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/user_dictionaries.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include "morello2/app/app_globals.h"
#include "morello2/prediction/dictionary_files.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFont>

namespace {

using platform::ui::Notify;

// Keeps the boxes of the prediction settings, the globals behind them and the suggestion window in
// step. The constructor binds the controls to handlers that read a box and write its flag. Changes
// of the limit and of the keypad choice pass through OnLimitSuggestions, which renews the
// numbering labels. FillDictionaryCombos fills the combos and g_dictionaryPaths in one pass, and
// OnDictionaryChange relies on that common order to turn a position into a file.
platform::ColorRef ToColorRef(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

// Red is the low byte, green the next and blue the third: 0xB46464 gives 100, 100, 180, the start
// colour of the list's text.
QColor FromColorRef(platform::ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void HideNumberLabels() {
    if (!SuggestionWindow) return;
    for (int id : {suggestid::kLabelF10, suggestid::kLabelF5, suggestid::kLabelDigits10, suggestid::kLabelDigits5})
        SuggestionWindow->ShowControl(id, false);
}

const char* const kMainDictionaryItem = "Dictionnaire principal";

// The language dictionaries by file name, in the order of the keyboard's language indexes.
const char* const kLanguageDictionaryNames[] = {"Dictionnaire-anglais", "Dictionnaire-allemand",
                                                "Dictionnaire-espagnol", "Dictionnaire-italien",
                                                "Dictionnaire-portugais"};

} // namespace

std::vector<std::string> g_dictionaryPaths;

// Rebuilds the combos and the path table together, so file n of the list stands at position n of
// the first two combos and at entry n - 1 of g_dictionaryPaths. The manager's combo has no main
// dictionary item, so there file n is at position n - 1.
void FillDictionaryCombos() {
    CDialogDC* settings = PredictionSettingsWindow;
    // Read before ResetContent empties the combo. It only tells whether a file was chosen, as the
    // old position may mean another file after the refill.
    const int remembered = settings ? settings->CurSel(predictid::kDictionaryCombo) : 0;
    // The shipped dictionaries and the user's own, a user's copy in place of the shipped file of its name.
    const std::vector<std::string> names = DictionaryFileNames();
    if (names.empty()) return;
    platform::ui::Dialog* const combos[] = {settings, KeyboardSettingsWindow, DictionaryManagerWindow};
    const int ids[] = {predictid::kDictionaryCombo, keyboardsetid::kDictionary, dictmgrid::kCombo};
    for (int c = 0; c < 3; ++c)
        if (combos[c]) {
            combos[c]->ResetContent(ids[c]);
            if (c < 2) combos[c]->AddItem(ids[c], QString::fromLatin1(kMainDictionaryItem));
        }
    g_dictionaryPaths.clear();
    // 0 means that no file was listed for the language, since listed files get numbers from 1.
    if (VirtualKeyboardWindow) VirtualKeyboardWindow->languageDictionaryIndex.fill(0);
    for (const std::string& name : names) {
        // The table of paths is bounded: further files are left out of the combos too.
        if (static_cast<int>(g_dictionaryPaths.size()) >= kDictionaryPathsLimit) break;
        const QString file = platform::FromCp1252(name);
        const QString display = file.section(QLatin1Char('.'), 0, 0);
        for (int c = 0; c < 3; ++c)
            if (combos[c]) combos[c]->AddItem(ids[c], display);
        g_dictionaryPaths.push_back(DictionaryReadPath(name));
        // Taken after the push, so the first file gives 1, its position in the combos that begin
        // with the main dictionary.
        const int k = static_cast<int>(g_dictionaryPaths.size());
        for (int language = 0; language < 5; ++language)
            if (VirtualKeyboardWindow && file == QString::fromLatin1(kLanguageDictionaryNames[language]) + ".dic")
                VirtualKeyboardWindow->languageDictionaryIndex[static_cast<std::size_t>(language)] = k;
    }
    if (settings) {
        settings->SetCurSel(predictid::kDictionaryCombo, 0);
        // The combo now stands at 0, so this call loads the main dictionary again in place of the
        // file that was chosen.
        if (remembered > 0) settings->OnDictionaryChange();
    }
    if (KeyboardSettingsWindow) KeyboardSettingsWindow->SetCurSel(keyboardsetid::kDictionary, 0);
}

// A selection of 3 loads entry 2 of g_dictionaryPaths. Position 0, or one beyond the table, falls
// through to the main dictionary, and only that path reloads the entry word list and resets the
// keyboard's language index.
void CDialogDC::OnDictionaryChange() {
    int p = CurSel(predictid::kDictionaryCombo);
    if (p < 0) {
        SetCurSel(predictid::kDictionaryCombo, 0);
        p = 0;
    }
    if (p > 0 && p - 1 < static_cast<int>(g_dictionaryPaths.size())) {
        const DictionaryLoadResult result = LoadFrequencyDictionary(g_dictionaryPaths[static_cast<std::size_t>(p - 1)]);
        if (!result.failureMessage.empty()) platform::ui::Warning(platform::FromCp1252(result.failureMessage));
        return;
    }
    const DictionaryLoadResult result = LoadMainDictionary();
    if (!result.failureMessage.empty()) platform::ui::Warning(platform::FromCp1252(result.failureMessage));
    LoadEntryWordList();
    g_keyboardLanguageIndex = 0;
}

// Stores the choice first because OnLimitSuggestions then renews the label, which depends on it;
// before the settings window exists only the flag is kept.
void SetDictionaryOption(int flag) {
    g_chooseWithKeypad = flag != 0 ? 1 : 0;
    if (PredictionSettingsWindow) PredictionSettingsWindow->OnLimitSuggestions();
}

CDialogDC::CDialogDC(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    const auto chooseColour = [this](bool text) {
        platform::ui::ColourDialogRequest request;
        request.initial = FromColorRef(text ? listTextColour : listBackColour);
        const std::optional<QColor> chosen = platform::ui::Dialogs().ShowColourDialog(request);
        // A cancelled dialog gives no colour and leaves the swatch, the member and the list
        // untouched.
        if (!chosen) return;
        (text ? listTextColour : listBackColour) = ToColorRef(*chosen);
        SetColour(text ? predictid::kTextSample : predictid::kBackSample, *chosen);
        if (SuggestionWindow)
            SuggestionWindow->SetControlColours(suggestid::kList, FromColorRef(listTextColour),
                                                FromColorRef(listBackColour));
        ShowWindow();
    };
    On(Notify::Clicked, predictid::kTextColour, [chooseColour] { chooseColour(true); });
    On(Notify::Clicked, predictid::kBackColour, [chooseColour] { chooseColour(false); });
    On(Notify::Clicked, predictid::kSpaceSelects, [this] { OnSpaceSelectsFirst(); });
    On(Notify::Clicked, predictid::kAbbreviations,
       [this] { g_useAbbreviations = IsChecked(predictid::kAbbreviations) ? 1 : 0; });
    On(Notify::Clicked, predictid::kAddWords, [this] { g_addNewWords = IsChecked(predictid::kAddWords) ? 1 : 0; });
    On(Notify::Clicked, predictid::kKeypad, [this] {
        SetDictionaryOption(IsChecked(predictid::kKeypad) ? 1 : 0);
        if (g_showSuggestionNumbers == 0) HideNumberLabels();
    });
    On(Notify::Clicked, predictid::kHideNumbers, [this] {
        if (IsChecked(predictid::kHideNumbers)) {
            HideNumberLabels();
            g_showSuggestionNumbers = 0;
        } else {
            // Must be 1 before the call below: OnLimitSuggestions hides the labels while the flag
            // is 0.
            g_showSuggestionNumbers = 1;
            SetDictionaryOption(IsChecked(predictid::kKeypad) ? 1 : 0);
        }
    });
    On(Notify::Clicked, predictid::kLimitFive, [this] { OnLimitSuggestions(); });
    On(Notify::Clicked, predictid::kSingleSuggestion, [this] {
        // Unchecking the box leaves the no-repeat settings as they are.
        if (!IsChecked(predictid::kSingleSuggestion)) return;
        SetCheck(predictid::kNoRepeatFirst, true);
        SetCheck(predictid::kNoRepeatList, false);
        // Cleared before OnLimitSuggestions reads it; left checked, it would give a page of 5 and
        // uncheck the single suggestion box.
        SetCheck(predictid::kLimitFive, false);
        OnLimitSuggestions();
        g_noRepeatWholeList = 0;
        g_noRepeatActive = 1;
    });
    On(Notify::Clicked, predictid::kNoRepeatList, [this] { OnNoRepeatList(); });
    On(Notify::Clicked, predictid::kNoRepeatFirst, [this] { OnNoRepeatFirstWord(); });
    On(Notify::Clicked, predictid::kFollowCaret, [this] {
        g_listFollowsCaret = IsChecked(predictid::kFollowCaret) ? 1 : 0;
        if (g_listFollowsCaret == 0) HidePredictionListBox();
    });
    On(Notify::Clicked, predictid::kSpellWhileTyping, [this] {
        g_checkSpellingWhileTyping = IsChecked(predictid::kSpellWhileTyping) ? 1 : 0;
        if (g_checkSpellingWhileTyping == 0)
            if (CMorello2View* view = GetActiveEditView()) view->RemoveSpellingMarks();
    });
    // The two "Police" buttons: the font of the suggestion lists and the font of the completions in the text, on
    // the active editor.
    On(Notify::Clicked, predictid::kListFont, [] {
        if (CMorello2View* view = GetActiveEditView()) view->ChooseDictionaryListFont();
    });
    On(Notify::Clicked, predictid::kEditFont, [] {
        if (CMorello2View* view = GetActiveEditView()) view->ChooseDictionaryEditFont();
    });
    On(Notify::SelChange, predictid::kDictionaryCombo, [this] { OnDictionaryChange(); });
    On(Notify::Clicked, predictid::kSynthesis, [] {
        if (g_mainFrame) g_mainFrame->SendCommand(kIdSynthesisSettings);
    });
}

void CDialogDC::OnInitDialog() {
    listTextColour = platform::Rgb(100, 100, 180);
    listBackColour = platform::Rgb(255, 255, 255);
    SetColour(predictid::kTextSample, FromColorRef(listTextColour));
    SetColour(predictid::kBackSample, FromColorRef(listBackColour));
    SetCheck(predictid::kSpaceSelects, true);
    g_spaceSelectsFirst = 1;
    SetCheck(predictid::kEndInText, false);
}

void CDialogDC::OnSpaceSelectsFirst() {
    g_spaceSelectsFirst = IsChecked(predictid::kSpaceSelects) ? 1 : 0;
}

// The memory of proposed words is emptied on both checking and unchecking, so the new setting
// starts without earlier words. Checked sets g_noRepeatWholeList and g_noRepeatActive to 1 and 1,
// unchecked to 0 and 0.
void CDialogDC::OnNoRepeatList() {
    g_proposedWords.clear();
    const bool on = IsChecked(predictid::kNoRepeatList);
    if (on) SetCheck(predictid::kNoRepeatFirst, false);
    g_noRepeatWholeList = on ? 1 : 0;
    g_noRepeatActive = on ? 1 : 0;
}

// The two no-repeat boxes exclude each other. Here checked gives whole list 0 and active 1, which
// tells this mode from the whole-list one; unchecked gives 0 and 0.
void CDialogDC::OnNoRepeatFirstWord() {
    g_proposedWords.clear();
    if (IsChecked(predictid::kNoRepeatFirst)) {
        SetCheck(predictid::kNoRepeatList, false);
        g_noRepeatActive = 1;
    } else {
        g_noRepeatActive = 0;
    }
    g_noRepeatWholeList = 0;
}

// Reads the box rather than taking an argument, so a caller sets kLimitFive first. Checking the
// limit unchecks the single suggestion box, while lifting it leaves that box alone.
void CDialogDC::OnLimitSuggestions() {
    const bool limit = IsChecked(predictid::kLimitFive);
    if (limit) SetCheck(predictid::kSingleSuggestion, false);
    // Five suggestions, each followed by a blank row, line up with the spaced labels "F1      F2 ...".
    g_suggestionPageSize = limit ? 5 : 10;
    if (SuggestionWindow) {
        SuggestionWindow->ShowSuggestionNumbering(limit);
        // Comes after ShowSuggestionNumbering, which chooses the label to display, so that
        // numbering switched off stays hidden.
        if (g_showSuggestionNumbers == 0) HideNumberLabels();
    }
}
