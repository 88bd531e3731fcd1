// The spelling check's view over the rich-text control.
#include "morello2/language/rich_edit_spell_check.h"

#include "platform/richedit/rich_edit.h"

#include <QCoreApplication>
#include <QEventLoop>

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

void RemoveMisspellingMarks(platform::RichEdit& edit, int start, int end) {
    if (end < 0) end = edit.GetTextLength();
    edit.SetCharFormatRange(start, end, MarkFormat(false));
}

bool HasMisspellingMark(const platform::RichEdit& edit, int pos) {
    const platform::CharFormat format = edit.GetCharFormatAt(pos);
    return (format.effects & platform::kCfeUnderline) != 0 && format.underlineType == kMisspellingUnderlineType;
}
