// The suggestion modes of the view (on in hook mode, on in the editor, off), the hot keys that pick and page the
// suggestions while another application has the focus, and the paging of the list.
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"

#include <QApplication>

namespace penwick {
namespace {

namespace vk = platform::input::vk;

platform::input::InputService& Input() {
    return platform::input::Input();
}

} // namespace

void CMorello2View::ShowStatePicture(int pictureId) {
    if (m_pSuggestionWindow) m_pSuggestionWindow->SetPicture(CDialogDico::kOnOff, pictureId);
}

// The two bars are set independently: (false, true) leaves only the off bar showing, (false,
// false) hides both. Nothing happens while there is no suggestion window.
void CMorello2View::ShowStateBars(bool editorBar, bool offBar) {
    if (!m_pSuggestionWindow) return;
    m_pSuggestionWindow->ShowControl(CDialogDico::kEditorBar, editorBar);
    m_pSuggestionWindow->ShowControl(CDialogDico::kOffBar, offBar);
}

// Both id ranges are unregistered first, so the call can be repeated in any state without
// registering an id twice. The key set is read from m_keypadMode and the kKeypadPlus check at the
// time of the call: a later change of either takes effect only when this runs again with enable
// set.
void CMorello2View::RegisterSuggestionHotKeys(int enable) {
    for (int id = hotkey::kChooseFirst; id <= hotkey::kUnregisterLast; ++id)
        Input().UnregisterHotKey(id);
    for (int id = hotkey::kUp; id <= hotkey::kReadAll; ++id)
        Input().UnregisterHotKey(id);
    if (!enable) return;
    if (m_pSuggestionConfig && m_pSuggestionConfig->IsChecked(CDialogDC::kKeypadPlus))
        Input().RegisterHotKey(hotkey::kReadAll, 0, vk::kAdd);
    // Choice n takes the id kChooseFirst + n and the nth key of its row: n = 3 is Numpad 3 in
    // keypad mode and F4 otherwise. OnHotKey subtracts kChooseFirst to get n back, so the ids must
    // stay consecutive.
    for (int n = 0; n < 10; ++n)
        Input().RegisterHotKey(hotkey::kChooseFirst + n, 0, m_keypadMode ? vk::kNumpad0 + n : vk::kF1 + n);
    Input().RegisterHotKey(hotkey::kUp, 0, vk::kUp);
    Input().RegisterHotKey(hotkey::kDown, 0, vk::kDown);
    Input().RegisterHotKey(hotkey::kPageUp, 0, vk::kPrior);
    Input().RegisterHotKey(hotkey::kPageDown, 0, vk::kNext);
}

// -1 leaves the mode as it is, and any other nonzero value is stored as 1. The hot keys are
// registered again after the change because RegisterSuggestionHotKeys reads m_keypadMode to choose
// between the numeric pad and the function keys.
void CMorello2View::SetKeypadMode(int mode) {
    if (mode == -1) return;
    RegisterSuggestionHotKeys(0);
    m_keypadMode = mode != 0 ? 1 : 0;
    RegisterSuggestionHotKeys(1);
    if (m_pSuggestionConfig) m_pSuggestionConfig->OnLimitFive();
}

// Returns 0 when the hook is already installed as well as when it fails to start. A caller that
// takes 0 for a failure must therefore know that m_hookInstalled is 0 beforehand, as
// ToggleSuggestions does.
int CMorello2View::StartKeyboardHook() {
    if (m_hookInstalled == 1) return 0;
    const int result = m_hook.StartHook([this](const HookReport& report) { OnHookKey(report); },
                                        [this](unsigned long key, long code) { OnHookMessage(key, code); });
    if (result != 0) {
        m_hookInstalled = 1;
        ShowStatePicture(picture::kSuggestionsOn);
        RegisterSuggestionHotKeys(1);
        m_hookActive = 1;
    }
    return result;
}

// Leaves m_hookInstalled alone. ToggleSuggestions and SwitchToEditorMode set it to 0 themselves,
// because StartKeyboardHook does nothing while it is 1.
int CMorello2View::StopKeyboardHook() {
    m_hook.StopHook();
    m_hookActive = 0;
    return 1;
}

// The outcome depends on the state and on whether the editor is open. Off with the editor open
// turns the suggestions on in the editor; a closed editor with no hook installed starts hook mode;
// the remaining cases turn them off. A state still at kOnEditor after the editor has closed thus
// goes to hook mode, not to off.
void CMorello2View::ToggleSuggestions() {
    if (m_pSuggestionWindow) {
        m_pSuggestionWindow->ShowControl(CDialogDico::kEditorBar, m_editorOpen != 0);
        if (m_editorOpen) m_pSuggestionWindow->ShowControl(CDialogDico::kOffBar, false);
    }
    // Also undoes a failed start of hook mode, where the hot keys are already registered when the
    // hook reports 0.
    const auto turnOff = [this] {
        RegisterSuggestionHotKeys(0);
        StopKeyboardHook();
        m_hookInstalled = 0;
        m_suggestionState = kOff;
        ShowStatePicture(picture::kSuggestionsOff);
        ShowStateBars(false, true);
        m_suggestionsActive = 0;
        ClearSuggestions();
        m_repeatCount = 0;
    };
    if (m_suggestionState == kOff && m_editorOpen) {
        RegisterSuggestionHotKeys(1);
        m_suggestionState = kOnEditor;
        ShowStatePicture(picture::kOwnEditor);
        m_suggestionsActive = 1;
        ClearSuggestions();
        m_repeatCount = 0;
    } else if (!(m_suggestionState == kOnEditor && m_editorOpen) && m_hookInstalled == 0 && m_editorOpen == 0) {
        // On in hook mode, but only when the desktop lets the hook follow the keys: otherwise the window
        // would show the suggestions on while nothing is followed.
        RegisterSuggestionHotKeys(1);
        if (StartKeyboardHook() == 0) {
            AddStartupProblem(QStringLiteral("Penwick ne peut pas suivre la frappe dans les autres applications : "
                                             "les suggestions restent arrêtées."));
            turnOff();
            if (g_autoSaveEnabled) ShowStartupProblems();
            return;
        }
        m_suggestionState = kOnHookMode;
        ShowStatePicture(picture::kSuggestionsOn);
        if (m_pSuggestionWindow) m_pSuggestionWindow->ShowControl(CDialogDico::kOffBar, false);
        // Must precede OnTextChanged, which returns at once while this is 0.
        m_suggestionsActive = 1;
        m_hookInstalled = 1;
        OnTextChanged();
        m_repeatCount = 0;
    } else {
        turnOff();
    }
}

// Reads m_suggestionState but does not change it, so the caller sets it first: with kOnEditor the
// hot keys stay registered, with kOnHookMode they are released. Either way the hook stops and the
// list is emptied, since its rows belong to a word typed elsewhere.
void CMorello2View::SwitchToEditorMode() {
    if (m_suggestionState == kOff) return;
    StopKeyboardHook();
    m_hookInstalled = 0;
    if (m_suggestionState == kOnEditor) {
        ShowStatePicture(picture::kOwnEditor);
        RegisterSuggestionHotKeys(1);
    } else {
        ShowStatePicture(picture::kSuggestionsOff);
        ShowStateBars(false, true);
        RegisterSuggestionHotKeys(0);
    }
    ClearSuggestions();
    m_repeatCount = 0;
}

void CMorello2View::OpenEditor() {
    // A closed editor may still hold the mirror of what was typed in another application, so it
    // starts empty. Calling this while the editor is open keeps the pupil's text.
    if (!m_editorOpen) SetText("");
    if (m_pSuggestionWindow) m_pSuggestionWindow->ShowControl(CDialogDico::kEditorBar, true);
    if (m_frame) {
        m_frame->show();
        m_frame->raise();
        m_frame->activateWindow();
    }
    // The pupil types into the text at once, not into the tool bar's combos.
    setFocus();
    m_editorOpen = 1;
    // The state is set before the call so that SwitchToEditorMode takes its editor branch, even
    // when the suggestions were on in hook mode.
    if (m_suggestionState != kOff) {
        m_suggestionState = kOnEditor;
        SwitchToEditorMode();
    }
}

void CMorello2View::QuitProgram() {
    // The text of the open editor is never lost without the question.
    if (m_editorOpen && !LetTextGo()) return;
    // Released only once LetTextGo has agreed: after a refusal the program goes on with its hot
    // keys and hook untouched.
    RegisterSuggestionHotKeys(0);
    StopKeyboardHook();
    if (endProgram)
        endProgram();
    else
        QApplication::quit();
}

void CMorello2View::OnHotKey(int id) {
    // Handled before the window test below, as OnChooseSuggestion makes its own.
    if (id >= hotkey::kChooseFirst && id <= hotkey::kChooseLast) {
        OnChooseSuggestion(viewcmd::kChooseSuggestion1 + (id - hotkey::kChooseFirst));
        return;
    }
    CDialogDico* window = m_pSuggestionWindow;
    if (!window) return;
    if (id == hotkey::kUp || id == hotkey::kDown) {
        const int rows = window->RowCount();
        if (rows == 0) {
            // With an empty list the keys move the caret of the open editor a line up or down.
            if (!m_editorOpen) return;
            const int caret = GetSel().max;
            const int line = LineFromChar(caret);
            // The column is counted from the start of the line: caret 25 on a line starting at 20
            // is column 5, and on a long enough line starting at 40 it becomes position 45.
            const int column = caret - LineIndex(line);
            const int target = id == hotkey::kUp ? line - 1 : line + 1;
            if (target < 0 || target >= GetLineCount()) return;
            const int start = LineIndex(target);
            const int position = column > LineLength(start) ? start : start + column;
            SetSel(position, position);
            return;
        }
        const int step = m_suggestionListLayout == 5 ? 2 : 1;
        const int current = window->CurSel(CDialogDico::kList);
        // The list under the caret may hold fewer rows than the window, or none, so its selection
        // follows only where the row exists.
        const auto select = [this, window](int row) {
            window->SetCurSel(CDialogDico::kList, row);
            if (m_predictionListBox && row < m_predictionListBox->count()) m_predictionListBox->setCurrentRow(row);
        };
        if (id == hotkey::kUp) {
            if (current < 0) return;
            // At the top the list itself moves back one suggestion. OnTextChanged refills the rows
            // on the way, so the selection is set after it.
            if (current == 0) {
                MoveInSuggestionList(-step, 1);
                select(0);
            } else {
                select(std::max(0, current - step));
            }
        } else {
            // With nothing selected (-1) and a step of 1, this selects row 0. Past the end, a full
            // page moves on by one suggestion; a page with fewer rows than m_suggestionListLayout
            // is the last, and the key does nothing.
            if (current + step < rows) {
                select(current + step);
            } else if (rows >= m_suggestionListLayout) {
                MoveInSuggestionList(step, 1);
                // The row count is read again because the refill may have changed it.
                select(std::max(0, window->RowCount() - step));
            }
        }
        return;
    }
    if (id == hotkey::kReadAll) {
        ReadAllSuggestionsIfEnabled();
        return;
    }
    if (id == hotkey::kPageUp)
        window->Click(CDialogDico::kPreviousPage);
    else if (id == hotkey::kPageDown)
        window->Click(CDialogDico::kNextPage);
}

// Only the sign of direction counts; single chooses between one suggestion and a whole page. With
// ten rows a page, offset 0 goes forward to 10, while going back from 4 gives -6, which is held at
// 0. A page that is not full stops the forward move, as nothing follows it.
void CMorello2View::MoveInSuggestionList(int direction, int single) {
    m_repeatCount = 0;
    const int step = single ? 1 : m_suggestionListLayout;
    if (direction > 0 && m_pSuggestionWindow && m_pSuggestionWindow->RowCount() < m_suggestionListLayout) return;
    m_listOffset += direction > 0 ? step : -step;
    if (m_listOffset < 0) m_listOffset = 0;
    if (m_pSuggestionConfig) m_pSuggestionConfig->SetCheck(CDialogDC::kInlineCompletion, false);
    // Makes OnTextChanged keep m_listOffset, which it otherwise resets to 0, and rebuild the rows
    // though no letter was typed. It also skips the spelling mark, since the word is unchanged.
    m_paging = 1;
    OnTextChanged();
    m_paging = 0;
    UpdatePredictionContext();
    if (m_pSuggestionConfig) m_pSuggestionConfig->SetCheck(CDialogDC::kInlineCompletion, true);
}

// Builds a window with the new font in the place of the former one and carries over its state
// picture, row numbering and visibility. m_suggestionWindows owns the windows and
// m_pSuggestionWindow points to the newest, at the back, so dropping the oldest from the front
// never removes the one in use.
void CMorello2View::RecreateSuggestionWindow(const std::string& fontName, int size) {
    const bool wasVisible = m_pSuggestionWindow && m_pSuggestionWindow->isVisible();
    const QPoint where = m_pSuggestionWindow ? m_pSuggestionWindow->pos() : QPoint();
    if (m_pSuggestionWindow) m_pSuggestionWindow->HideWindow();
    auto window = CDialogDico::CreateWithFont(this, fontName, size);
    window->move(where);
    m_pSuggestionWindow = window.get();
    m_suggestionWindows.push_back(std::move(window));
    // Former windows are hidden and no longer used; only the last few are kept.
    while (m_suggestionWindows.size() > 4)
        m_suggestionWindows.erase(m_suggestionWindows.begin());
    m_pSuggestionWindow->ShowControl(CDialogDico::kEditorBar, false);
    m_pSuggestionWindow->ShowControl(CDialogDico::kOffBar, false);
    const int statePicture = m_suggestionState == kOnEditor ? picture::kOwnEditor
                             : m_suggestionsActive          ? picture::kSuggestionsOn
                                                            : picture::kSuggestionsOff;
    ShowStatePicture(statePicture);
    if (m_pSuggestionConfig) m_pSuggestionConfig->FillDictionaryCombos();
    // The new window numbers its rows as the former one did (keypad or function keys, five or ten rows, or no
    // numbers); its own start shows the function keys for ten rows. Laying them out runs the typing handler.
    m_pSuggestionWindow->LayoutLabels(m_fiveSuggestions);
    if (!m_numberingShown && m_pSuggestionConfig) m_pSuggestionConfig->HideNumberingLabels();
    if (wasVisible) m_pSuggestionWindow->ShowNoActivate();
}

} // namespace penwick
