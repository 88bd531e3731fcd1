// CMorello2View: the paragraph commands: alignment, indent steps, bullets, numbering and line spacing.
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"

using platform::ParaFormat;

// The mask names the alignment alone, so the paragraphs' indents, numbering and spacing stay as
// they are.
void CMorello2View::SetAlignment(int alignment) {
    ParaFormat format;
    format.mask = platform::kPfmAlignment;
    format.alignment = alignment;
    SetParaFormat(format);
}

void CMorello2View::OnAlignLeft() {
    SetAlignment(platform::kPfaLeft);
}

void CMorello2View::OnAlignCentre() {
    SetAlignment(platform::kPfaCenter);
}

void CMorello2View::OnAlignRight() {
    SetAlignment(platform::kPfaRight);
}

void CMorello2View::OnJustify() {
    SetAlignment(platform::kPfaJustify);
    // Clearing the flag lets the next LeftAlignToggle act again.
    g_leftAlignToggle = 0;
}

// Works once: with the flag at 1 a further call changes nothing, until OnJustify puts it back to
// 0.
void CMorello2View::LeftAlignToggle() {
    if (g_leftAlignToggle) return;
    SetAlignment(platform::kPfaLeft);
    g_leftAlignToggle = 1;
}

void CMorello2View::OnIndentUp() {
    const ParaFormat current = GetParaFormat();
    const std::optional<int> next = NextIndentStop(current.startIndent);
    // Past the last stop there is no next one, and the paragraphs are left untouched.
    if (!next) return;
    ParaFormat format;
    format.mask = platform::kPfmStartIndent | platform::kPfmOffset;
    format.startIndent = *next;
    format.offset = *next;
    SetParaFormat(format);
}

// Unlike OnIndentUp this has no early return: PreviousIndentStop gives a plain number for any
// indent, and that number is written even when it equals the present one.
void CMorello2View::OnIndentDown() {
    const ParaFormat current = GetParaFormat();
    const int previous = PreviousIndentStop(current.startIndent);
    ParaFormat format;
    format.mask = platform::kPfmStartIndent | platform::kPfmOffset;
    format.startIndent = previous;
    format.offset = previous;
    SetParaFormat(format);
}

// A toggle. Bullets come off only when the current format reports its numbering and that numbering
// is a bullet; otherwise they go on, also over another kind of numbering. A start indent of 720
// stays 720 when they go on and becomes 0 when they come off.
void CMorello2View::OnBullets() {
    const ParaFormat current = GetParaFormat();
    ParaFormat format;
    format.mask = platform::kPfmNumbering | platform::kPfmStartIndent | platform::kPfmOffset;
    if ((current.mask & platform::kPfmNumbering) && current.numbering == platform::kPfnBullet) {
        format.numbering = platform::kPfnNone;
        format.startIndent = 0;
        format.offset = 0;
    } else {
        format.numbering = platform::kPfnBullet;
        format.startIndent = current.startIndent;
        format.offset = 0;
    }
    SetParaFormat(format);
}

// Type 0 removes the numbering when the current format reports one; every other case takes its
// look from NumberingForType and counts from 1. The start indent is not in either mask, so unlike
// OnBullets this leaves it alone.
void CMorello2View::SetNumbering(int type) {
    const ParaFormat current = GetParaFormat();
    ParaFormat format;
    if (type == 0 && (current.mask & platform::kPfmNumbering)) {
        format.mask = platform::kPfmNumbering | platform::kPfmOffset | platform::kPfmNumberingStart;
        format.numbering = platform::kPfnNone;
        format.offset = 0;
        format.numberingStart = 1;
    } else {
        const NumberingStyle style = NumberingForType(type);
        format.mask = platform::kPfmNumbering | platform::kPfmOffset | platform::kPfmNumberingStart |
                      platform::kPfmNumberingStyle;
        format.numbering = style.numbering;
        format.numberingStyle = style.style;
        format.numberingStart = 1;
        format.offset = 0;
    }
    SetParaFormat(format);
}

// Acts on the current selection, so a caller that means the whole text must select it first. The
// value counts twentieths of a line: 20 is single spacing, 30 one and a half.
void CMorello2View::ApplyLineSpacingItem(int item) {
    ParaFormat format;
    format.mask = platform::kPfmLineSpacing;
    format.lineSpacingRule = platform::kLineSpacingTwentieths;
    format.lineSpacing = LineSpacingForItem(item);
    SetParaFormat(format);
}

// The flag keeps this from running inside another treatment and must be cleared on the way out, or
// later calls would return at once. The focus goes back to the text.
void CMorello2View::OnLineSpacing() {
    if (g_treatmentRunning) return;
    g_treatmentRunning = 1;
    SetLineSpacing(g_mainFrame ? g_mainFrame->Ribbon().Selection(viewcmd::kLineSpacing) : 0);
    activateWindow();
    setFocus();
    g_treatmentRunning = 0;
    if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
}

void CMorello2View::SetLineSpacing(int type) {
    const int item = type >= 1 && type <= 3 ? type : 0;
    const int firstLine = GetFirstVisibleLine();
    const platform::CharRange saved = GetSel();
    SetRedraw(false);
    // A bare caret means the whole text; a real selection limits the change to its paragraphs. The
    // selection is restored before redrawing resumes, so the temporary one is not painted.
    if (saved.min == saved.max) SetSel(0, -1);
    ApplyLineSpacingItem(item);
    RestoreFirstLine(firstLine);
    SetSel(saved);
    SetRedraw(true);
    viewport()->update();
}

// Takes the whole text even when a part is selected, and does not save the default configuration
// as OnLineSpacing does.
void CMorello2View::ApplyLineSpacingToAll() {
    if (g_treatmentRunning) return;
    g_treatmentRunning = 1;
    const int item = g_mainFrame ? g_mainFrame->Ribbon().Selection(viewcmd::kLineSpacing) : 0;
    const platform::CharRange saved = GetSel();
    SetRedraw(false);
    SetSel(0, -1);
    ApplyLineSpacingItem(item);
    SetSel(saved);
    SetRedraw(true);
    viewport()->update();
    g_treatmentRunning = 0;
}

// Only reads: the whole text is selected for a moment, with redrawing off, because GetParaFormat
// is asked about the selection.
void CMorello2View::SyncLineSpacingCombo() {
    SetRedraw(false);
    const platform::CharRange saved = GetSel();
    SetSel(0, -1);
    const ParaFormat format = GetParaFormat();
    SetSel(saved);
    SetRedraw(true);
    // When no spacing is reported, or it is counted by another rule, the combo shows the item for
    // 20, single spacing.
    const int twentieths =
        (format.mask & platform::kPfmLineSpacing) && format.lineSpacingRule == platform::kLineSpacingTwentieths
            ? format.lineSpacing
            : 20;
    if (g_mainFrame) g_mainFrame->Ribbon().SetSelection(viewcmd::kLineSpacing, LineSpacingItem(twentieths));
}
