// The treatment frame: guard, view kept, redraw off, progress and a bounded message pump; the style appliers.
#include "morello2/adaptation/treatment_frame.h"

#include "morello2/adaptation/char_classes.h"

#include <QCoreApplication>

#include <algorithm>

using platform::CharFormat;
using platform::ColorRef;
using platform::RichEdit;

namespace {
// How often the loop lets waiting events through: often enough for STOP and scrolling to feel immediate.
constexpr int kPumpIntervalMs = 25;

void SetStatus(const char* text) {
    auto& hook = GetTreatmentHooks().setStatusText;
    if (hook) hook(text ? text : "");
}
} // namespace

TreatmentFrame::TreatmentFrame(RichEdit& edit, const Options& options) : m_edit(&edit), m_options(options) {
    if (options.takeGuard) {
        if (g_treatmentRunning) return;
        g_treatmentRunning = 1;
    }
    m_started = true;
    g_cancelTreatment = 0;
    m_firstLine = edit.GetFirstVisibleLine();
    m_selection = edit.GetSel();
    m_wasReadOnly = edit.isReadOnly();
    edit.SetReadOnly(true);
    m_wasRedraw = edit.IsRedrawOn();
    edit.SetRedraw(false);
    // The formats the treatment gives range by range are written together at its end (or at its next edit of
    // the text), inside the one undo step that redraw off opens.
    edit.Document().BeginFormatBatch();
    if (options.showProgress) {
        g_treatmentProgress = kProgressIdle;
        if (GetTreatmentHooks().progressStarted) GetTreatmentHooks().progressStarted();
        SetStatus(options.statusText);
    }
    const int length = edit.GetTextLength();
    if (!options.wholeTextOnly && m_selection.min < m_selection.max) {
        m_start = std::clamp(m_selection.min, 0, length);
        m_end = std::clamp(m_selection.max, 0, length);
    } else {
        m_start = 0;
        m_end = length;
    }
    m_sincePump.start();
}

TreatmentFrame::~TreatmentFrame() {
    if (!m_started) return;
    if (RichEdit* edit = m_edit.data()) {
        // A part at a time, each laid out before the window is repainted (the pupil's input waits for the end).
        edit->Document().FlushFormatBatchInParts(
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    }
    // The treatment is over once its formats are written: the progress timer, which runs between the parts,
    // would otherwise end it in their middle.
    g_treatmentProgress = kProgressIdle;
    g_cancelTreatment = 0;
    // Read again: the text may have been closed while the parts were written.
    if (RichEdit* edit = m_edit.data()) {
        edit->Document().EndFormatBatch();
        if (m_options.restoreView) {
            RestoreFirstVisibleLine(*edit, m_firstLine);
            if (m_hasFinalSelection)
                edit->SetSel(m_finalSelection);
            else if (m_finalCaret >= 0)
                edit->SetSel(m_finalCaret, m_finalCaret);
            else
                edit->SetSel(m_selection);
        }
        edit->SetReadOnly(m_wasReadOnly);
        // A caller that had switched redraw off (a profile applying several rows) keeps it off.
        edit->SetRedraw(m_wasRedraw);
        if (m_options.restoreView) RestoreFirstVisibleLine(*edit, m_firstLine);
        if (!m_stopped) edit->setFocus();
    }
    if (m_options.showProgress) SetStatus("");
    g_treatmentRunning = 0;
}

bool TreatmentFrame::PumpEvents() {
    if (m_sincePump.elapsed() >= kPumpIntervalMs) {
        m_sincePump.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (g_cancelTreatment || m_edit.isNull()) {
        m_stopped = true;
        return false;
    }
    return true;
}

bool TreatmentFrame::Pump(int position) {
    if (m_stopped) return false;
    const int span = m_end - m_start;
    g_treatmentProgress = span > 0 ? static_cast<int>(100.0 * (position - m_start) / span) : 0;
    return PumpEvents();
}

bool TreatmentFrame::PumpPercent(int percent) {
    if (m_stopped) return false;
    g_treatmentProgress = percent;
    return PumpEvents();
}

void RestoreFirstVisibleLine(RichEdit& edit, int firstLine) {
    const int current = edit.GetFirstVisibleLine();
    if (current == firstLine) return;
    edit.LineScroll(-current);
    edit.LineScroll(firstLine);
}

std::uint32_t StyleEffects(int style) {
    static constexpr std::uint32_t kEffects[kStyleCount] = {
        0,
        platform::kCfeBold,
        platform::kCfeItalic,
        platform::kCfeUnderline,
        platform::kCfeBold | platform::kCfeItalic,
        platform::kCfeBold | platform::kCfeUnderline,
        platform::kCfeItalic | platform::kCfeUnderline,
        platform::kCfeBold | platform::kCfeItalic | platform::kCfeUnderline,
    };
    return style >= 0 && style < kStyleCount ? kEffects[style] : 0;
}

void FormatRangeColours(RichEdit& edit, int start, int end, bool useText, bool useBack, ColorRef textColour,
                        ColorRef backColour) {
    if (!useText && !useBack) return;
    CharFormat format;
    if (useText) {
        format.mask |= platform::kCfmColor;
        format.textColor = textColour;
    }
    if (useBack) {
        format.mask |= platform::kCfmBackColor;
        format.backColor = backColour;
    }
    edit.SetCharFormatRange(start, end, format);
}

void FormatRangeStyle(RichEdit& edit, int style, int start, int end, bool on, bool useText, bool useBack,
                      ColorRef textColour, ColorRef backColour) {
    const std::uint32_t effects = StyleEffects(style);
    CharFormat format;
    format.mask = effects;
    format.effects = on ? effects : 0;
    if (effects & platform::kCfeUnderline) {
        format.mask |= platform::kCfmUnderlineType;
        format.underlineType = on ? platform::kCfuSingle : platform::kCfuNone;
    }
    if (useText) {
        format.mask |= platform::kCfmColor;
        format.textColor = textColour;
    }
    if (useBack) {
        format.mask |= platform::kCfmBackColor;
        format.backColor = backColour;
    }
    if (useText || useBack) format.mask |= platform::kCfmProtected;
    if (format.mask == 0) return;
    edit.SetCharFormatRange(start, end, format);
}

void ApplyStyleToRange(RichEdit& edit, int style, int start, int end, bool useText, bool useBack, ColorRef textColour,
                       ColorRef backColour) {
    if (style >= 1 && style < kStyleCount)
        FormatRangeStyle(edit, style, start, end, true, useText, useBack, textColour, backColour);
    else
        FormatRangeColours(edit, start, end, useText, useBack, textColour, backColour);
}

void ResetFormatting(RichEdit& edit) {
    const int firstLine = edit.GetFirstVisibleLine();
    const platform::CharRange selection = edit.GetSel();
    edit.SetRedraw(false);
    const int length = edit.GetTextLength();
    const int start = selection.min < selection.max ? selection.min : 0;
    const int end = selection.min < selection.max ? selection.max : length;
    CharFormat format;
    format.mask = platform::kCfmColor | platform::kCfmBackColor | platform::kCfmBold | platform::kCfmItalic |
                  platform::kCfmUnderline | platform::kCfmUnderlineType;
    format.textColor = 0;
    format.backColor = g_defaultBackColour;
    format.effects = 0;
    format.underlineType = platform::kCfuNone;
    edit.SetCharFormatRange(start, end, format);
    // Separators are looked for from the range start to the end of the text, each judged on the letters that
    // now stand around it: the character before is the last one of the fetched text not deleted, the one after
    // has not moved yet.
    const std::string text = edit.GetText();
    const int length0 = static_cast<int>(text.size());
    int deleted = 0;
    char before = start > 0 && start <= length0 ? text[start - 1] : '\0';
    for (int k = start; k < length0; ++k) {
        const int pos = k - deleted;
        const bool remove = IsSeparatorChar(text[k]) && pos >= 2 && k + 1 < length0 && IsVowelOrConsonant(before) &&
                            IsVowelOrConsonant(text[k + 1]) &&
                            edit.Document().ReplaceRange(pos, pos + 1, "", true, true);
        if (remove)
            ++deleted;
        else
            before = text[k];
    }
    const int caret = std::min(selection.min, edit.GetTextLength());
    edit.SetSel(caret, caret);
    RestoreFirstVisibleLine(edit, firstLine);
    edit.SetRedraw(true);
    RestoreFirstVisibleLine(edit, firstLine);
    edit.setFocus();
}
