// Grammar-category colouring of a document: the spans of grammar_spans, styled as the treatment goes.
#include "morello2/adaptation/grammar_spans.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/adaptation/word_engines.h"
#include "platform/richedit/rich_edit.h"

void FormatGrammar(platform::RichEdit& edit, int category, platform::ColorRef text, platform::ColorRef back,
                   int useText, int useBack, int style) {
    TreatmentFrame::Options o;
    o.statusText = kStatusGrammar;
    TreatmentFrame frame(edit, o);
    if (!frame.Started()) return;
    // With style 0 a highlight alone marks nothing in this treatment.
    if ((style < 1 || style >= kStyleCount) && !useText) return;
    if (category < 1 || category > 14) return;
    const std::string content = edit.GetText();
    ScanGrammarSpans(
        content, frame.Start(), frame.End(), category, [&](int pos) { return frame.Pump(pos); },
        [&](int a, int b) { ApplyStyleToRange(edit, style, a, b, useText != 0, useBack != 0, text, back); });
}
