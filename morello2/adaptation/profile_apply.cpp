// The adaptation dispatcher and the three ways of applying the current profile: to the text, to the word just
// typed and to a selection.
#include "morello2/adaptation/profile_apply.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/adaptation/view_treatments.h"
#include "morello2/adaptation/word_engines.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"

#include <algorithm>

using platform::CharFormat;
using platform::RichEdit;

// Applies a pupil profile by turning its font record and rows into treatments of a view's
// selection. The entry points that apply one share a frame: they clear g_cancelProfileApply, give
// up while a profile or treatment runs, raise g_profileApplyRunning, treat the rows one at a time
// and lower both running flags at the end. RunAdaptation chooses the treatment from the mode
// number. Some rows are held back until the others are done: word spacing in the full apply,
// alternating lines in the forms without progress, which report word spacing to their caller
// instead of applying it.
void ResetProfileApplyState() {
    g_profileApplyRunning = 0;
    g_cancelProfileApply = 0;
}

namespace {

// Modes form consecutive number ranges: the switch takes the ones with a treatment of their own,
// and the chain after it tests the upper limits in ascending order, so its branches cannot be
// reordered. A negative mode returns at once, because it would otherwise pass the first limit test
// and be taken for a grammar category.
void RunAdaptation(CMorello2View& view, const AdaptationRecord& r, int mode, int prog) {
    const auto& tc = r.textColours;
    const auto& hc = r.backColours;
    const int val = r.value, ut = r.useText, uh = r.useBack;
    if (mode < 0) return;
    switch (mode) {
    case kModeFont:
        ApplyProfileCharFormat(view, r.fontName, r.fontSizeChoice, val, ut, uh, tc[0], hc[0], prog);
        return;
    case kModeLineSpacing:
        ApplyLineSpacing(view, val, prog);
        return;
    case kModeWordSpacing:
        SetWordSpacing(view, val);
        return;
    case kModeLetterSpacing:
        ApplyLetterSpacing(view, val, prog);
        return;
    case kModeSyllables:
        ApplyProfileSyllableColours(view, val, ut, uh, tc[0], tc[1], tc[2], hc[0], hc[1], hc[2], prog, r.separator);
        return;
    case kModeAlternateWords:
        FormatAlternateWords(view, tc[0], tc[1], hc[0], hc[1], ut, uh, val, prog);
        return;
    case kModeConsonantsVowels:
        ColourConsonantsVowels(view, val, ut, uh, tc[0], tc[1], hc[0], hc[1], prog);
        return;
    case kModeLines2:
        AlternateLineColours2Ex(view, val, ut, uh, tc[0], tc[1], hc[0], hc[1], prog);
        return;
    case kModeLines3:
        AlternateLineColours3Ex(view, 0, ut, uh, tc[0], tc[1], tc[2], hc[0], hc[1], hc[2], prog);
        return;
    case kModeCapitals:
        FormatCapitals(view, tc[0], hc[0], ut, uh, val, prog);
        return;
    case kModePunctuation:
        FormatPunctuation(view, tc[0], hc[0], ut, uh, val, prog);
        return;
    default:
        break;
    }
    // The category is the mode less 10, so mode 11 marks category 1 and mode 24 category 14.
    if (mode <= kModeLastGrammar) {
        FormatGrammar(view, mode - 10, tc[0], hc[0], ut, uh, val);
    } else if (mode <= kModeLastSound) {
        ColourComplexSoundsEx(view, g_complexSounds[mode - kModeFirstSound], val, ut, uh, tc[0], hc[0], prog);
    } else if (mode <= kModeLastLetter) {
        FormatLetter(view, LetterOfMode(mode), tc[0], hc[0], ut, uh, val, prog);
    } else if (!r.word.empty()) {
        // Above the letter modes the row's own word comes first, whatever the mode number;
        // soundFlag decides whether it is looked for as a group of letters or as a list of words.
        if (r.soundFlag)
            FormatLetterGroups(view, r.word, tc[0], hc[0], ut, uh, val, prog);
        else
            FormatWordList(view, r.word, tc[0], hc[0], ut, uh, val, prog);
    } else {
        // A row without a word points into the shared word list by its mode: kFixedAdaptationModes
        // itself is entry 0. An index past the present list is ignored, as the list may be shorter
        // than when the row was made.
        const int k = mode - kFixedAdaptationModes;
        if (k < 0 || k >= g_wordListCount) return;
        if (g_wordListIsWord[k])
            FormatWordList(view, g_wordListWords[k], tc[0], hc[0], ut, uh, val, prog);
        else
            FormatLetterGroups(view, g_wordListWords[k], tc[0], hc[0], ut, uh, val, prog);
    }
}

// Redraw off and the remembered selection given back before each row, so that every row treats one range.
void PrepareRow(RichEdit& edit, platform::CharRange selection) {
    edit.SetRedraw(false);
    edit.SetSel(selection);
}

void RestoreScroll(RichEdit& edit, int firstLine) {
    if (edit.GetFirstVisibleLine() != firstLine) RestoreFirstVisibleLine(edit, firstLine);
}

// Once the settings window has been created its check box decides; until then the stored flag
// does.
bool KeepFormatting() {
    // A window still waiting for its first use is not made for this: the value it would show is the table's.
    CProfils* made = ProfilesWindow.Made();
    return made && made->IsCreated() ? made->IsChecked(profileid::kKeepFormatting) : g_keepExistingFormatting != 0;
}

} // namespace

namespace {

// rowFlag 0 applies the font record, always as kModeFont whatever mode it stores; otherwise row
// picks an adaptation. A row outside the profile's count or the table's slots does nothing.
void ApplyProfileAdaptationOn(CMorello2View& view, int profile, int rowFlag, int row, int showProgress) {
    g_useTextColour = 1;
    g_useBackColour = 1;
    if (!IsValidProfile(profile)) return;
    if (rowFlag == 0) {
        RunAdaptation(view, g_profileFonts[profile], kModeFont, showProgress);
    } else if (row >= 0 && row < std::min(g_profileHeaders[profile].rowCount, kProfileRowSlots)) {
        const AdaptationRecord& r = g_profileAdaptations[profile][row];
        RunAdaptation(view, r, r.mode, showProgress);
    }
    // Lowered after each row, since the entry points refuse to start while it is set.
    g_treatmentRunning = 0;
}

} // namespace

void ApplyCurrentProfile() {
    g_cancelProfileApply = 0;
    const int p = CurrentProfileOrNone();
    if (p < 0) return;
    if (CMorello2View* view = GetActiveEditView()) ApplyProfileOn(*view, p);
}

// Rows run in table order with the selection put back before each, so a later row can overwrite
// what an earlier one did. A call made while another profile or treatment is running changes
// nothing in the text.
void ApplyProfileOn(CMorello2View& view, int p) {
    g_cancelProfileApply = 0;
    if (!IsValidProfile(p)) return;
    // Taken before the formatting reset and the treatments, which may move the selection; the rows
    // and the final caret are based on this copy.
    const platform::CharRange selection = view.GetSel();
    if (g_profileApplyRunning || g_treatmentRunning) return;
    g_profileApplyRunning = 1;
    // The view can be destroyed while a treatment runs. The guard then becomes null, the loop ends
    // and the view is left alone, but the running flags below are still lowered so that later
    // calls are not refused.
    QPointer<CMorello2View> guard(&view);
    // The whole profile, the reset of the formatting included, is one undo step: one Ctrl+Z gives the text back
    // as it was before, as for a single treatment.
    view.Document().BeginDeferred();
    if (!KeepFormatting()) ResetFormatting(view);
    const int firstLine = view.GetFirstVisibleLine();
    PrepareRow(view, selection);
    if (g_profileHeaders[p].applyFont) ApplyProfileAdaptationOn(view, p, 0, 0, 1);
    // The word-spacing row is remembered here and run after the others. With several such rows,
    // the last one wins.
    int spacingRow = -1;
    bool stopped = false;
    const int rows = std::min(g_profileHeaders[p].rowCount, kProfileRowLimit);
    for (int r = 0; r < rows && guard; ++r) {
        // Cancelling is noticed between rows: the rows already done stay, the remaining ones and
        // the word spacing are dropped, and the request is used up.
        if (g_cancelProfileApply) {
            g_cancelProfileApply = 0;
            stopped = true;
            break;
        }
        PrepareRow(view, selection);
        if (g_profileAdaptations[p][r].mode == kModeWordSpacing)
            spacingRow = r;
        else
            ApplyProfileAdaptationOn(view, p, 1, r, 1);
    }
    if (guard) {
        if (spacingRow >= 0 && !stopped) {
            PrepareRow(view, selection);
            ApplyProfileAdaptationOn(view, p, 1, spacingRow, 1);
        }
        // The caret goes to the start of the old selection, limited to the text's length in case a
        // treatment shortened it.
        const int caret = std::min(selection.min, view.GetTextLength());
        view.SetSel(caret, caret);
        RestoreScroll(view, firstLine);
        view.SetRedraw(true);
        // Closes the BeginDeferred above, which a cancelled run reaches as well.
        view.Document().EndDeferred();
        view.viewport()->update();
    }
    g_treatmentRunning = 0;
    g_profileApplyRunning = 0;
}

namespace {

// The rows of the typing forms: no progress, word spacing reported, alternating lines last.
int ApplyRowsWithoutProgress(CMorello2View& view, int p, platform::CharRange selection, bool stopOnCancel,
                             bool& stopped) {
    // The return value is the word-spacing row's value + 1, so value 0 is reported as 1 and -1
    // means no such row. With duplicate rows of one of these three modes, the last is kept.
    int spacing = -1, lines2 = -1, lines3 = -1;
    const int rows = std::min(g_profileHeaders[p].rowCount, kProfileRowLimit);
    QPointer<CMorello2View> guard(&view);
    for (int r = 0; r < rows && guard; ++r) {
        if (stopOnCancel && g_cancelProfileApply) {
            g_cancelProfileApply = 0;
            stopped = true;
            break;
        }
        // Without stopOnCancel the request is wiped before each row, so one raised during a row
        // does not end the run.
        if (!stopOnCancel) g_cancelProfileApply = 0;
        PrepareRow(view, selection);
        const int mode = g_profileAdaptations[p][r].mode;
        if (mode == kModeWordSpacing)
            spacing = g_profileAdaptations[p][r].value + 1;
        else if (mode == kModeLines2)
            lines2 = r;
        else if (mode == kModeLines3)
            lines3 = r;
        else
            ApplyProfileAdaptationOn(view, p, 1, r, 0);
    }
    // Three-colour lines follow two-colour lines, so they have the last word when a profile holds
    // both. A cancelled run applies neither.
    if (!stopped && guard) {
        if (lines2 >= 0) {
            PrepareRow(view, selection);
            ApplyProfileAdaptationOn(view, p, 1, lines2, 0);
        }
        if (lines3 >= 0) {
            PrepareRow(view, selection);
            ApplyProfileAdaptationOn(view, p, 1, lines3, 0);
        }
    }
    return spacing;
}

} // namespace

// Works on the active view's selection, so the caller must have selected the word there first.
// Redraw is left off on return, and the caller has to turn it on again.
int ApplyProfileToTypedText() {
    g_cancelProfileApply = 0;
    const int p = CurrentProfileOrNone();
    if (p < 0) return -1;
    CMorello2View* view = GetActiveEditView();
    if (!view) return -1;
    const platform::CharRange selection = view->GetSel();
    if (g_profileApplyRunning || g_treatmentRunning) return -1;
    g_profileApplyRunning = 1;
    PrepareRow(*view, selection);
    if (g_profileHeaders[p].applyFont) ApplyProfileAdaptationOn(*view, p, 0, 0, 0);
    bool stopped = false;
    QPointer<CMorello2View> guard(view);
    const int spacing = ApplyRowsWithoutProgress(*view, p, selection, true, stopped);
    if (guard) view->SetSel(selection.min, selection.min);
    g_treatmentRunning = 0;
    g_profileApplyRunning = 0;
    return spacing;
}

// An empty selection, a missing view or a run in progress also gives 1, so the result does not
// tell whether anything was applied.
int ApplyProfileToSelection() {
    g_cancelProfileApply = 0;
    const int p = CurrentProfileOrNone();
    if (p < 0) return 0;
    CMorello2View* view = GetActiveEditView();
    if (!view) return 1;
    const int firstLine = view->GetFirstVisibleLine();
    const platform::CharRange selection = view->GetSel();
    if (selection.min >= selection.max) return 1;
    if (g_profileApplyRunning || g_treatmentRunning) return 1;
    view->SetRedraw(false);
    g_profileApplyRunning = 1;
    view->SetSel(selection);
    // The selection is cleared to black on the default background, without bold, italic or
    // underline, before any row. The option to keep existing formatting is not consulted here.
    CharFormat clear;
    clear.mask = platform::kCfmBold | platform::kCfmItalic | platform::kCfmUnderline | platform::kCfmColor |
                 platform::kCfmBackColor;
    clear.effects = 0;
    clear.textColor = 0;
    clear.backColor = g_defaultBackColour;
    view->SetSelectionCharFormat(clear);
    if (g_profileHeaders[p].applyFont) ApplyProfileAdaptationOn(*view, p, 0, 0, 0);
    bool stopped = false;
    QPointer<CMorello2View> guard(view);
    // Word spacing is the caller's: the rows of mode 2 are reported, not applied.
    ApplyRowsWithoutProgress(*view, p, selection, false, stopped);
    if (guard) {
        // The caret goes behind the treated text, unlike in ApplyProfileOn, where it goes to the
        // start.
        const int caret = std::min(selection.max, view->GetTextLength());
        view->SetSel(caret, caret);
        RestoreScroll(*view, firstLine);
        view->SetRedraw(true);
        view->viewport()->update();
    }
    g_treatmentRunning = 0;
    g_profileApplyRunning = 0;
    return 1;
}

// Stops at the first word-spacing row, whereas ApplyRowsWithoutProgress reports the last.
int GetProfileWordSpacing() {
    const int p = CurrentProfileOrNone();
    if (p < 0) return -1;
    const int rows = std::min(g_profileHeaders[p].rowCount, kProfileRowLimit);
    for (int r = 0; r < rows; ++r)
        if (g_profileAdaptations[p][r].mode == kModeWordSpacing) return g_profileAdaptations[p][r].value + 1;
    return -1;
}

// Finds the word around the caret, resets its format and hands it to ApplyProfileToTypedText as
// the selection. Nothing happens during speech, with live applying off or without a current
// profile.
void ApplyProfileToTypedWord(CMorello2View& view, bool afterWord) {
    if (g_speakingState != 0 || !g_liveProfileApply || CurrentProfileOrNone() < 0) return;
    if (g_profileApplyRunning || g_treatmentRunning) return;
    // A reading that stopped leaves its state: the adaptation is not a reading.
    g_syllableReadingMode = 0;
    g_speechEventSource = 0;
    g_readingEndCaret = 0;
    g_caretBeforeReading = -1;
    const platform::CharRange kept = view.GetSel();
    const int s = kept.min, e = kept.max;
    const int firstLine = view.GetFirstVisibleLine();
    const int length = view.GetTextLength();
    if (length == 0) return;
    // The word before the caret; with none, the punctuation mark or blank just typed. Read from the text around
    // the caret (the whole text of a book at every key would cost more than the rest of the key); a word that
    // reaches the edge of that stretch is looked for in the whole text.
    constexpr int kAround = 512;
    // With the caret at 2000 in a text of 10000, the stretch is 1488 to 2512 and the character
    // before the caret is at index 511.
    int from = std::max(0, s - kAround);
    int to = std::min(length, std::max(s, 0) + kAround);
    std::string text = view.GetTextRange(from, to);
    int wordStart = -1, wordEnd = -1;
    // At most two passes: the second has the whole text and ends the loop whatever it finds.
    for (bool whole = from == 0 && to == length;; whole = true) {
        // Positions in text are relative to from.
        const int size = static_cast<int>(text.size());
        const int last = std::min(s - from, size) - 1;
        wordStart = -1;
        for (int p = last; p >= 0 && IsWordOrSymbolCharAt(p, text); --p)
            wordStart = p;
        wordEnd = wordStart;
        if (wordStart >= 0) {
            // The end is searched forward from the word's start, beyond the caret if need be, and
            // takes in apostrophes: with the caret after the l of "l'ami", the range covers all
            // five characters. \x92 is the curly apostrophe of Windows-1252.
            while (wordEnd < size &&
                   (IsWordOrSymbolCharAt(wordEnd, text) || text[wordEnd] == '\'' || text[wordEnd] == '\x92'))
                ++wordEnd;
        } else if (last >= 0 && (IsPunctuation(text[last]) || text[last] == ' ')) {
            wordStart = last;
            wordEnd = last + 1;
        } else {
            // Adding from further down turns both into 0, an empty range, so no word is treated.
            wordStart = wordEnd = -from;
        }
        // A word touching a cut edge may go on outside the stretch; an edge that is the real start
        // or end of the text does not count.
        const bool reachesEdge = (wordStart >= 0 && wordStart <= 1 && from > 0) || (wordEnd >= size && to < length);
        if (whole || !reachesEdge) break;
        from = 0;
        to = length;
        text = view.GetText();
    }
    view.HideSelection(true);
    view.SetRedraw(false);
    CharFormat plain;
    plain.mask = platform::kCfmBold | platform::kCfmItalic | platform::kCfmUnderline | platform::kCfmUnderlineType |
                 platform::kCfmColor | platform::kCfmBackColor;
    plain.effects = 0;
    plain.underlineType = platform::kCfuNone;
    plain.textColor = 0;
    plain.backColor = g_defaultBackColour;
    // The blanks typed after a word take no colour of the word before them.
    if (afterWord)
        for (int i = std::max(0, s - 10); i < std::min(s, from + static_cast<int>(text.size())); ++i)
            if (text[i - from] == ' ') view.SetCharFormatRange(i, i + 1, plain);
    wordStart += from;
    wordEnd += from;
    int spacing = -1;
    QPointer<CMorello2View> guard(&view);
    if (wordEnd > wordStart) {
        view.SetSel(wordStart, wordEnd);
        view.SetCharFormatRange(wordStart, wordEnd, plain);
        spacing = ApplyProfileToTypedText();
    }
    if (!guard) return;
    view.SetSel(e, e);
    // Only values 0 to 3 pass, as spacing is the value + 1; -1 means the profile has no
    // word-spacing row or the word was not treated.
    if (afterWord && spacing >= 1 && spacing <= 4) ApplyWordSpacing(view, spacing);
    RestoreScroll(view, firstLine);
    view.SetRedraw(true);
    view.HideSelection(false);
    view.viewport()->update();
    // "Répéter" reads this word again.
    if (wordEnd > wordStart) {
        g_lastReadingStart = wordStart;
        g_lastReadingEnd = wordEnd;
        g_lastReadingKind = 2;
    }
}
