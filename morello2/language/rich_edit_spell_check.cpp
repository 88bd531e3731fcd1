// The spelling check's view over the rich-text control.
#include "morello2/language/rich_edit_spell_check.h"

#include "platform/richedit/rich_document.h"
#include "platform/richedit/rich_edit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// How much marking (or unmarking) is laid out at once, at most, between two turns of the event loop.
constexpr auto kLayoutInterval = std::chrono::milliseconds(20);
// The longest stretch of text marked before it is laid out.
constexpr int kCharsPerLayout = 3000;
// The paragraphs unmarked before the layout and the events of a turn.
constexpr int kParagraphsPerPart = 8;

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
    if (m_unlaidFrom < 0) m_unlaidFrom = start;
    m_unlaidTo = end;
}

void RichEditSpellCheckView::BeginTreatment(const std::string& status) {
    if (setStatusText) setStatusText(status);
    m_redrawWasOn = m_edit.IsRedrawOn();
    m_edit.SetRedraw(false);
    m_laidOut = std::chrono::steady_clock::now();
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
    // The marks made since the last layout are laid out now and then: left to the end, the layout of a long text
    // marked all over would hold the window up once the check is over.
    const auto now = std::chrono::steady_clock::now();
    if (m_unlaidFrom >= 0 && (m_unlaidTo - m_unlaidFrom > kCharsPerLayout || now - m_laidOut >= kLayoutInterval)) {
        m_edit.Document().FlushDeferred();
        m_laidOut = std::chrono::steady_clock::now();
        m_unlaidFrom = m_unlaidTo = -1;
    }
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

bool RemoveAllMisspellingMarksInParts(platform::RichEdit& edit, const std::function<void()>& pumpEvents) {
    edit.SetRedraw(false);
    const QPointer<platform::RichEdit> alive(&edit);
    platform::RichDocument& document = edit.Document();
    for (int paragraph = 0; paragraph < document.ParagraphCount(); paragraph += kParagraphsPerPart) {
        const int start = document.ParagraphStart(paragraph);
        const int next = paragraph + kParagraphsPerPart;
        const int end = next < document.ParagraphCount() ? document.ParagraphStart(next) : edit.GetTextLength();
        ClearMarks(edit, start, end);
        document.FlushDeferred();
        if (pumpEvents) pumpEvents();
        if (!alive) return false;
    }
    return true;
}

bool HasMisspellingMark(const platform::RichEdit& edit, int pos) {
    const platform::CharFormat format = edit.GetCharFormatAt(pos);
    return (format.effects & platform::kCfeUnderline) != 0 && format.underlineType == kMisspellingUnderlineType;
}
