// The typing follow-up: after every change of the text, the word being typed, its suggestions, the end of the
// first suggestion shown in the text, the list under the caret; and the insertion of a chosen suggestion, typed
// into the other application in hook mode.
#include "penwick/app/key_synthesis.h"
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_engine.h"
#include "penwick/app/suggestion_windows.h"
#include "penwick/engine/abbreviations.h"
#include "penwick/engine/character_classes.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"

#include <QComboBox>
#include <QFontInfo>

#include <algorithm>

namespace penwick {
namespace {

namespace vk = platform::input::vk;

platform::input::InputService& Input() {
    return platform::input::Input();
}

bool IsApostrophe(unsigned char c) {
    return c == '\'' || c == 0x92;
}

int At(const std::string& text, int i) {
    return i >= 0 && i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)])
                                                       : 0;
}

// The writing aid's word test at index i of the text (the characters on each side decide for a point).
bool IsWordCharAt(const std::string& text, int i) {
    if (i < 0 || i >= static_cast<int>(text.size())) return false;
    return IsWordChar(At(text, i - 1), At(text, i), At(text, i + 1)) == 1;
}

bool IsNumberCharAt(const std::string& text, int i) {
    if (i < 0 || i >= static_cast<int>(text.size())) return false;
    return IsNumberChar(At(text, i - 1), At(text, i), At(text, i + 1)) == 1;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t';
}

// The end of the word the caret stands in or after (its blanks and the text after them excluded).
int WordEndAfter(const std::string& text, int caret) {
    int end = caret;
    while (end < static_cast<int>(text.size()) &&
           (IsWordCharAt(text, end) || text[static_cast<std::size_t>(end)] == '-' ||
            IsApostrophe(static_cast<unsigned char>(text[static_cast<std::size_t>(end)])) ||
            IsDigitChar(At(text, end)) == 1))
        ++end;
    return end;
}

void Tap(int virtualKey) {
    Input().SendKeyEvent(virtualKey, true);
    Input().SendKeyEvent(virtualKey, false);
}

// Ctrl+Shift+Left in the other application: the word before the caret becomes selected.
void SelectWordBeforeCaretInTarget() {
    Input().SendKeyEvent(vk::kControl, true);
    Input().SendKeyEvent(vk::kShift, true);
    Tap(vk::kLeft);
    Input().SendKeyEvent(vk::kShift, false);
    Input().SendKeyEvent(vk::kControl, false);
}

} // namespace

void CMorello2View::GetWordBoundsAtCaret(int& start, int& end) const {
    const std::string text = GetText();
    const int caret = GetSel().max;
    start = end = caret;
    if (caret < static_cast<int>(text.size()) && text[static_cast<std::size_t>(caret)] == ' ') return;
    while (end < static_cast<int>(text.size()) &&
           (IsWordCharAt(text, end) || IsApostrophe(static_cast<unsigned char>(text[static_cast<std::size_t>(end)])) ||
            text[static_cast<std::size_t>(end)] == '-' || IsNumberCharAt(text, end)))
        ++end;
    while (start > 0) {
        const int i = start - 1;
        const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if (IsApostrophe(c)) break;
        if (!(IsWordCharAt(text, i) || c == '-' || IsNumberCharAt(text, i))) break;
        --start;
    }
}

void CMorello2View::GetWordBoundsWithSpaces(int& start, int& end) const {
    const std::string text = GetText();
    const int caret = GetSel().max;
    start = end = caret;
    const auto inWord = [&text](int i) {
        const int c = At(text, i);
        return IsWordCharAt(text, i) || c == '-' || IsApostrophe(static_cast<unsigned char>(c)) || IsDigitChar(c) == 1;
    };
    while (end < static_cast<int>(text.size()) && inWord(end))
        ++end;
    // The blanks after the word, stopping on the last of them.
    while (end + 1 < static_cast<int>(text.size()) &&
           IsBlank(static_cast<unsigned char>(text[static_cast<std::size_t>(end)])) &&
           IsBlank(static_cast<unsigned char>(text[static_cast<std::size_t>(end + 1)])))
        ++end;
    while (start > 0 && inWord(start - 1))
        --start;
}

void CMorello2View::UpdatePredictionContext() {
    const platform::CharRange selection = GetSel();
    const std::string before = GetTextRange(0, selection.max);
    const std::string previous = UpdateSuggestionContext(before);
    if (m_pSuggestionWindow) m_pSuggestionWindow->previousWordText = previous;
}

void CMorello2View::RemoveShownCompletion() {
    CDialogDico* window = m_pSuggestionWindow;
    if (m_hookActive || !window || window->completionText.empty()) return;
    const std::string shown = window->completionText;
    window->completionText.clear();
    // It stands right after the caret, wherever the typing moved the caret.
    const int caret = GetSel().max;
    if (GetTextRange(caret, caret + static_cast<int>(shown.size())) != shown) return;
    const int guard = g_refreshingSuggestions;
    g_refreshingSuggestions = 1;
    // Shown and taken away within the pupil's last edit: undo and redo never see it, and the pupil's own edits
    // stay in the undo history.
    Document().BeginDeferredInLastStep();
    SetSel(caret, caret + static_cast<int>(shown.size()));
    ReplaceSel("");
    SetSel(caret, caret);
    Document().EndDeferred();
    g_refreshingSuggestions = guard;
}

void CMorello2View::OnTextChanged() {
    const bool shiftHeld = Input().IsKeyDown(vk::kShift);
    CDialogDC* config = m_pSuggestionConfig.get();
    const bool dictionaryOff = config && config->IsChecked(CDialogDC::kDictionaryOff);
    const bool inlineActive = config && config->IsChecked(CDialogDC::kInlineCompletion) && !dictionaryOff;
    if (DictionaryWindowsShown() || g_insertingSuggestion || g_refreshingSuggestions || m_suggestionsActive == 0)
        return;
    g_typedWord.clear();
    if (!(g_letterTyped || m_paging)) return;
    CDialogDico* window = m_pSuggestionWindow;
    if (!window || !window->isVisible()) return;
    g_refreshingSuggestions = 1;

    // Holding Shift while typing in hook mode turns the completion shown in the text off for this change.
    const bool showInline = inlineActive && !(shiftHeld && m_hookActive);
    if (config) config->SetCheck(CDialogDC::kInlineCompletion, showInline);

    if (!m_hookActive) RemoveShownCompletion();
    int wordStart = 0, wordEnd = 0;
    GetWordBoundsWithSpaces(wordStart, wordEnd);
    const int caret = GetSel().max;
    // The word being typed begins after an apostrophe: in "l'él" the pupil is typing "él" after the elided "l",
    // which the context takes as the previous word (the insertion's bounds stop at the apostrophe too).
    {
        const std::string typed = GetTextRange(wordStart, caret);
        for (std::size_t i = typed.size(); i > 0; --i)
            if (IsApostrophe(static_cast<unsigned char>(typed[i - 1]))) {
                wordStart += static_cast<int>(i);
                break;
            }
    }
    SetSel(caret, caret);
    UpdatePredictionContext();
    if (wordStart <= 1) ResetSuggestionContext();

    if (!m_paging) m_listOffset = 0;
    m_suggestionListLayout = m_fiveSuggestions ? 5 : 10;
    if (config && config->IsChecked(CDialogDC::kSingleSuggestion)) m_suggestionListLayout = 1;

    g_typedWord = GetTextRange(wordStart, caret);
    SuggestionOptions options;
    options.offset = m_listOffset;
    options.pageSize = m_suggestionListLayout;
    options.capsLock = Input().CapsLockOn();
    options.keypad = m_keypadMode != 0;
    options.numbersShown = m_numberingShown != 0;
    options.noRepeatFirst = m_noRepeatFirstWord != 0;
    options.noRepeatList = m_noRepeatList != 0;
    options.abbreviations = m_useAbbreviations != 0;
    options.dictionaryOff = dictionaryOff;
    const SuggestionRows rows = BuildSuggestions(g_typedWord, options);
    window->ShowRows(rows);

    // The spelling check while typing: a word that no dictionary word begins with is marked, and the mark goes
    // as soon as one does. An abbreviation is not misspelt, and while the dictionary is off nothing can say a
    // word is (no suggestion comes back then, whatever the spelling). Paging through the list changes no word.
    if (m_spellCheckWhileTyping && !m_paging) {
        const bool misspelt =
            !g_typedWord.empty() && rows.first.empty() && !dictionaryOff && !IsAbbreviationKey(g_typedWord);
        MarkMisspelled(wordStart, WordEndAfter(GetText(), caret), misspelt ? 1 : 0);
    }

    // The list under the caret follows the typing in the editor only.
    if (m_predictionListBox) {
        if (m_listFollowsCaret && !m_hookActive && !rows.words.empty()) {
            m_predictionListBox->clear();
            for (const std::string& row : rows.caretRows)
                m_predictionListBox->addItem(platform::FromCp1252(row));
            PlaceSuggestionListAtCaret();
            m_predictionListBox->show();
            m_predictionListBox->setCurrentRow(0);
        } else {
            m_predictionListBox->hide();
        }
    }
    window->SetCurSel(CDialogDico::kList, rows.windowRows.empty() ? -1 : 0);

    // The end of the first suggestion, kept in the window's own buffer (never on the user's clipboard); in the
    // editor it also stands after the caret until the next change replaces it.
    window->completionText.clear();
    if (showInline) {
        std::string first = rows.words.empty() ? std::string() : rows.words.front();
        while (!first.empty() && first.front() == ' ')
            first.erase(first.begin());
        const int kind = rows.kinds.empty() ? 0 : rows.kinds.front();
        std::string completion;
        if (!first.empty()) {
            if (kind == 1)
                completion = first + " ";
            else if (first.size() > g_typedWord.size())
                completion = first.substr(g_typedWord.size()) + " ";
        }
        // In hook mode it is only kept (typed with the word when the word is chosen).
        if (m_hookActive) window->completionText = completion;
        if (!m_hookActive && !g_typedWord.empty() && !completion.empty()) {
            platform::CharFormat format;
            format.mask = platform::kCfmColor | platform::kCfmBackColor;
            format.textColor = g_suggestionTextColour;
            format.backColor = platform::Rgb(255, 255, 255);
            Document().BeginDeferredInLastStep(); // part of the letter just typed, as its removal will be
            SetSel(caret, caret);
            ReplaceSel(completion);
            SetCharFormatRange(caret, caret + static_cast<int>(completion.size()), format);
            SetSel(caret, caret);
            Document().EndDeferred();
            window->completionText = completion;
        }
    }
    if (config && inlineActive) config->SetCheck(CDialogDC::kInlineCompletion, true);
    g_refreshingSuggestions = 0;
}

void CMorello2View::InsertChosenSuggestion(const std::string& chosen, int kind) {
    if (m_readingSuggestions) m_readingSuggestions = 0;
    g_letterTyped = 0;
    CDialogDico* window = m_pSuggestionWindow;
    if (!window || window->RowCount() == 0 || !m_suggestionsActive) return;
    if (chosen.empty()) {
        OnChar(' ', 1, 0);
        return;
    }
    g_insertingSuggestion = 1;
    RemoveShownCompletion();
    CDialogDC* config = m_pSuggestionConfig.get();
    const bool inlineOption = config && config->IsChecked(CDialogDC::kInlineCompletion);
    const bool dictionaryOff = config && config->IsChecked(CDialogDC::kDictionaryOff);
    int start = 0, end = 0;
    GetWordBoundsAtCaret(start, end);
    const int caret = GetSel().max;
    std::string word = chosen;
    while (!word.empty() && word.front() == ' ')
        word.erase(word.begin());
    if (word.empty() || word.back() != ' ') word += ' ';

    if (m_hookActive && window->isVisible()) {
        int typed = caret > start ? caret - start : 0;
        int from = typed;
        if (!inlineOption || dictionaryOff) {
            if (kind == 1) {
                SelectWordBeforeCaretInTarget();
                from = 0;
            }
        } else if (static_cast<int>(word.size()) > typed && word.size() > 1) {
            const bool capsLock = Input().CapsLockOn();
            if (capsLock) Tap(vk::kCapital);
            if (kind == 1) {
                SelectWordBeforeCaretInTarget();
                from = 0;
            }
            if (capsLock) {
                for (std::size_t i = static_cast<std::size_t>(from); i < word.size(); ++i)
                    TypeTargetCharacter(word[i]);
                Tap(vk::kCapital);
                from = static_cast<int>(word.size());
            }
        } else {
            from = static_cast<int>(word.size()) - 1; // only the blank
        }
        for (std::size_t i = static_cast<std::size_t>(std::max(0, from)); i < word.size(); ++i)
            TypeTargetCharacter(word[i]);
    }

    // The word in the editor's text (the mirror, in hook mode).
    SetSel(start, std::max(end, caret));
    if (start == 0) {
        platform::CharFormat format = GetDefaultCharFormat();
        format.mask |= platform::kCfmUnderline | platform::kCfmProtected | platform::kCfmBackColor;
        format.effects &= ~(platform::kCfeUnderline | platform::kCfeProtected);
        format.backColor = platform::Rgb(255, 255, 255);
        SetSelectionCharFormat(format);
    }
    ReplaceSel(word);
    if (!m_hookActive) setFocus();

    g_typedWord.clear();
    ResetSuggestionContext();
    window->ClearRows();
    window->completionText.clear();
    if (m_predictionListBox) {
        m_predictionListBox->clear();
        m_predictionListBox->hide();
    }
    m_repeatCount = 0;
    if (config) config->SetCheck(CDialogDC::kInlineCompletion, inlineOption);
    g_insertingSuggestion = 0;
}

void CMorello2View::SelectFontInCombo(const std::string& face, int size, int plain, int italic, int underline,
                                      platform::ColorRef colour) {
    if (m_frame) {
        QComboBox* faces = m_frame->FontCombo();
        const QString wanted = platform::FromCp1252(face);
        // A face this desktop has not (such as "Comic Sans MS") is drawn with the one that stands for it: the
        // combo shows that one.
        for (const QString& name : {wanted, QFontInfo(QFont(wanted)).family()}) {
            const int index = faces->findText(name, Qt::MatchFixedString);
            if (index >= 0) {
                faces->setCurrentIndex(index);
                break;
            }
        }
        QComboBox* sizes = m_frame->SizeCombo();
        const int index = sizes->findText(QString::number(size));
        if (index >= 0) sizes->setCurrentIndex(index);
    }
    platform::CharFormat format;
    format.mask =
        platform::kCfmFace | platform::kCfmSize | platform::kCfmItalic | platform::kCfmUnderline | platform::kCfmColor;
    format.faceName = face;
    format.height = size * 20;
    format.textColor = colour;
    if (italic) format.effects |= platform::kCfeItalic;
    if (underline) format.effects |= platform::kCfeUnderline;
    if (plain == 0) {
        format.mask |= platform::kCfmBold;
        format.effects |= platform::kCfeBold;
    }
    SetSelectionCharFormat(format);
}

} // namespace penwick
