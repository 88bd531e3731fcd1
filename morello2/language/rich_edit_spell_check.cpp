// The spelling check's view over the rich-text control.
#include "morello2/language/rich_edit_spell_check.h"

#include "platform/richedit/rich_edit.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>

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

// Takes the mark off [start, end) and leaves every other underline: a range with one underline state is cleared
// at once when that state is the mark and left alone otherwise; a mixed range is halved. A text costs one format
// read per run of the same underline, times the depth of the halving.
void ClearMarks(platform::RichEdit& edit, int start, int end) {
    if (start >= end) return;
    const platform::CharFormat format = edit.GetCharFormatRange(start, end);
    const bool sameUnderline = (format.mask & platform::kCfmUnderline) != 0;
    if (sameUnderline && !(format.effects & platform::kCfeUnderline)) return;
    if (sameUnderline && (format.mask & platform::kCfmUnderlineType)) {
        if (format.underlineType == kMisspellingUnderlineType) edit.SetCharFormatRange(start, end, MarkFormat(false));
        return;
    }
    if (end - start == 1) return;
    const int middle = start + (end - start) / 2;
    ClearMarks(edit, start, middle);
    ClearMarks(edit, middle, end);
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
