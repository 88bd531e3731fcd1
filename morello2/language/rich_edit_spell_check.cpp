// The spelling check's view over the rich-text control.
#include "morello2/language/rich_edit_spell_check.h"

#include "platform/richedit/rich_edit.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

platform::CharFormat MarkFormat(bool on) {
    platform::CharFormat format;
    format.mask = platform::kCfmUnderline | platform::kCfmUnderlineType;
    format.effects = on ? platform::kCfeUnderline : 0;
    format.underlineType = on ? kMisspellingUnderlineType : platform::kCfuNone;
    return format;
}

} // namespace

std::string RichEditSpellCheckView::GetText() {
    return m_edit.GetText();
}

void RichEditSpellCheckView::GetSelection(int& start, int& end) {
    m_edit.GetSel(start, end);
}

void RichEditSpellCheckView::SetSelection(int start, int end) {
    m_edit.SetSel(start, end);
}

void RichEditSpellCheckView::MarkMisspelled(int start, int end) {
    m_edit.SetCharFormatRange(start, end, MarkFormat(true));
}

void RichEditSpellCheckView::BeginTreatment(const std::string& status) {
    if (setStatusText) setStatusText(status);
    m_redrawWasOn = m_edit.IsRedrawOn();
    m_edit.SetRedraw(false);
    m_keptFirstLine = m_edit.GetFirstVisibleLine();
    int end = 0;
    m_edit.GetSel(m_keptSelectionStart, end);
}

void RichEditSpellCheckView::EndTreatment() {
    m_edit.SetSel(m_keptSelectionStart, m_keptSelectionStart);
    const int line = m_edit.GetFirstVisibleLine();
    if (line != m_keptFirstLine) m_edit.LineScroll(m_keptFirstLine - line);
    if (m_redrawWasOn) m_edit.SetRedraw(true);
    if (setStatusText) setStatusText(std::string());
}

void RichEditSpellCheckView::SetProgress(int value) {
    if (setProgress) setProgress(value);
}

bool RichEditSpellCheckView::PumpAndTakeCancel() {
    if (pumpEvents)
        pumpEvents();
    else
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return takeCancelRequest && takeCancelRequest();
}

bool RichEditSpellCheckView::SpellCheckSwitchedOn() {
    return !spellCheckSwitchedOn || spellCheckSwitchedOn();
}

void RichEditSpellCheckView::FindSuggestions(const std::string& word, int start) {
    if (findSuggestions) findSuggestions(word, start);
}

void RichEditSpellCheckView::ClearSpellingWindow() {
    if (clearSpellingWindow) clearSpellingWindow();
}

void RichEditSpellCheckView::ShowSpellingWindow(bool show) {
    if (showSpellingWindow) showSpellingWindow(show);
}

void RichEditSpellCheckView::ShowMessage(const std::string& text) {
    if (showMessage) showMessage(text);
}

namespace {

// Takes the mark off [start, end) and leaves every other underline: one walk over the runs of the text finds the
// marked stretches, and each loses its mark at once.
void ClearMarks(platform::RichEdit& edit, int start, int end) {
    if (start >= end) return;
    std::vector<std::pair<int, int>> marked;
    edit.Document().ForEachCharFormatRun(start, end, [&](int a, int b, const platform::CharFormat& format) {
        const bool mark =
            (format.effects & platform::kCfeUnderline) && format.underlineType == kMisspellingUnderlineType;
        if (!mark) return;
        if (!marked.empty() && marked.back().second == a)
            marked.back().second = b;
        else
            marked.emplace_back(a, b);
    });
    for (const auto& [a, b] : marked)
        edit.SetCharFormatRange(a, b, MarkFormat(false));
}

} // namespace

void RemoveMisspellingMarks(platform::RichEdit& edit, int start, int end) {
    if (end < 0) end = edit.GetTextLength();
    ClearMarks(edit, std::max(start, 0), std::min(end, edit.GetTextLength()));
}

bool HasMisspellingMark(const platform::RichEdit& edit, int pos) {
    const platform::CharFormat format = edit.GetCharFormatAt(pos);
    return (format.effects & platform::kCfeUnderline) != 0 && format.underlineType == kMisspellingUnderlineType;
}
