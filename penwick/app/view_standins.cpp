// What the view needs of the editor's typing and commands, until they come with their own code (that change deletes
// this file and standins.cmake): a character goes into the text, a blank or a punctuation mark ends the word, the
// numbered choices pick a suggestion, the settings window shows.
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"

#include <QListWidget>

namespace penwick {
namespace {

// Works on CP1252 codes: everything from 0xC0 up counts, so é (0xE9) continues a word. The
// apostrophe does not, which lets the word after an elision start afresh.
bool IsWordLetter(unsigned ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch >= 0xC0;
}

} // namespace

// The flag and the list are settled before DefaultCharProcessing changes the text, because
// OnTextChanged looks for suggestions only when g_letterTyped is set (or while paging). Return
// (13) and Tab (9) go in without clearing the list.
void CMorello2View::OnChar(unsigned ch, unsigned /*repeatCount*/, unsigned /*flags*/) {
    if (IsWordLetter(ch)) {
        g_letterTyped = 1;
        DefaultCharProcessing(ch);
        return;
    }
    if (ch == ' ') {
        OnSpaceTyped();
        return;
    }
    if (ch == 8 || ch == '\'' || ch == 0x92) {
        m_repeatCount = 0;
        ClearSuggestions();
    } else if (ch != 13 && ch != 9) {
        ClearSuggestions();
    }
    DefaultCharProcessing(ch);
}

void CMorello2View::EchoTypedCharacter(unsigned /*ch*/) {}

void CMorello2View::OnSpaceTyped() {
    CDialogDico* window = m_pSuggestionWindow;
    // In hook mode the blank goes into the mirror as it is and never picks a suggestion.
    if (m_suggestionsActive && m_spaceSelectsFirst && window && window->RowCount() > 0 && !m_hookActive) {
        int entry = window->CurSel(CDialogDico::kList);
        // No selection, or one beyond the rows, falls back to the first suggestion.
        if (entry < 0 || entry >= window->RowCount()) entry = 0;
        window->ChooseSuggestion(entry, 1);
    } else {
        DefaultCharProcessing(' ');
    }
    g_letterTyped = 0;
    // Reads the text again up to the caret, so the word just ended can serve as the previous word
    // for the next suggestions.
    UpdatePredictionContext();
}

// Resetting g_letterTyped also keeps OnTextChanged from filling the list again until a word letter
// is typed, unless the list is being paged.
void CMorello2View::ClearSuggestions() {
    g_letterTyped = 0;
    if (m_pSuggestionWindow) {
        m_pSuggestionWindow->ClearRows();
        m_pSuggestionWindow->completionText.clear();
    }
    if (m_predictionListBox) {
        m_predictionListBox->clear();
        m_predictionListBox->hide();
    }
    g_typedWord.clear();
}

// Commands count up from kChooseSuggestion1, which is entry 0. A hidden window ignores the choice.
void CMorello2View::OnChooseSuggestion(int command) {
    if (m_pSuggestionWindow && m_pSuggestionWindow->isVisible())
        m_pSuggestionWindow->ChooseSuggestion(command - viewcmd::kChooseSuggestion1, 0);
}

void CMorello2View::OnSuggestionListSelChange() {
    if (m_pSuggestionWindow) m_pSuggestionWindow->InsertSelectedSuggestion();
}

void CMorello2View::ShowSuggestionWindow() {
    g_letterTyped = 0;
    if (m_pSuggestionWindow) m_pSuggestionWindow->ShowNoActivate();
    // Set after the window is shown and before OnTextChanged, which gives up on an invisible
    // window or inactive suggestions.
    m_suggestionsActive = 1;
    OnTextChanged();
}

void CMorello2View::ShowSuggestionConfig() {
    if (!m_pSuggestionConfig) return;
    m_pSuggestionConfig->move(20, 400);
    m_pSuggestionConfig->ShowWindow();
}

void CMorello2View::ShowAbbreviations() {
    if (m_pAbbreviationsDialog) {
        m_pAbbreviationsDialog->show();
        m_pAbbreviationsDialog->raise();
    }
}

void CMorello2View::ShowSpeechSettings() {}

// An empty list is not moved, so OnTextChanged fills it first and shows it afterwards. The
// position is in screen coordinates, four pixels below the caret.
void CMorello2View::PlaceSuggestionListAtCaret() {
    if (!m_predictionListBox || m_predictionListBox->count() == 0) return;
    const QPoint caret = mapToGlobal(cursorRect().bottomLeft());
    m_predictionListBox->move(caret + QPoint(0, 4));
}

void CMorello2View::ChooseSuggestionTextFont() {}

void CMorello2View::ChooseSuggestionListFont() {}

} // namespace penwick
