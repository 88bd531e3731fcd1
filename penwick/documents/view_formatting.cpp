// The editor's formatting commands: bold, italic, underline, alignment, indent, line spacing, bullets and
// numbering, the text colour, the font dialog and the font name and size combos of the tool bar.
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/sounds/colouring.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QAction>
#include <QComboBox>

namespace penwick {

// Turns formatting command ids and tool bar choices into partial character or paragraph formats
// and applies them to the editor's text. OnFormattingCommand hands each id to a handler, which
// fills a format whose mask names the fields to change and applies it. Effects, alignment and line
// spacing then update their button through ShowFormattingButton. The flags for effects and
// alignment live in g_formatting, apart from the text's own format, so a handler has to update
// both. The font name and size combos are not dispatched by id: they go through
// ApplyFontAroundCaret and keep their last value in globals.
FormattingState g_formatting;

namespace {

// Indents move between multiples of 640, the highest being 640 * 32 = 20480.
constexpr int kIndentStep = 640, kIndentStops = 32;
// A wave underline (low nibble 8) in colour 5 of the underline colours.
constexpr std::uint8_t kMisspellingMark = 0x58;

} // namespace

// Shows a flag on its tool bar button (pressed or released).
void CMorello2View::ShowFormattingButton(int command, int on) {
    if (!m_frame) return;
    // The button is found by its object name, "tool" followed by the command number, so a renamed
    // action silently stops following its flag.
    if (QAction* action = m_frame->findChild<QAction*>(QStringLiteral("tool%1").arg(command))) {
        // Only a checkable action can show as pressed, hence this comes before setChecked.
        action->setCheckable(true);
        action->setChecked(on != 0);
    }
}

// Bold, italic or underline: inverted from the selection's own state, or switched off while a stored font is
// applied.
void CMorello2View::ToggleCharEffect(std::uint32_t effect, int& flag, int command) {
    const platform::CharFormat current = GetSelectionCharFormat();
    platform::CharFormat format;
    // The same bit serves in mask and effects: masked with effects 0 it clears the effect, masked
    // with the bit set it applies it. Effects outside the mask are left alone.
    format.mask = effect;
    if (g_applyingStoredFont) {
        format.effects = 0;
        flag = effect == platform::kCfmUnderline ? !flag : 0;
    } else {
        format.effects = (current.effects & effect) ? 0 : effect;
        flag = !flag;
    }
    SetSelectionCharFormat(format);
    ShowFormattingButton(command, flag);
}

void CMorello2View::OnAlign(int command) {
    FormattingState& f = g_formatting;
    platform::ParaFormat format;
    format.mask = platform::kPfmAlignment;
    if (command == fmtcmd::kAlignLeft) {
        format.alignment = platform::kPfaLeft;
        SetParaFormat(format);
        f.alignLeft = !f.alignLeft;
        if (f.alignLeft) f.alignCenter = f.alignRight = 0;
    } else {
        int& flag = command == fmtcmd::kAlignCenter ? f.alignCenter : f.alignRight;
        // A second press on center or right changes nothing; in this method only choosing another
        // alignment takes it off.
        if (flag) return;
        format.alignment = command == fmtcmd::kAlignCenter ? platform::kPfaCenter : platform::kPfaRight;
        SetParaFormat(format);
        f.alignCenter = command == fmtcmd::kAlignCenter;
        f.alignRight = command == fmtcmd::kAlignRight;
        f.alignLeft = 0;
    }
    ShowFormattingButton(fmtcmd::kAlignLeft, f.alignLeft);
    ShowFormattingButton(fmtcmd::kAlignCenter, f.alignCenter);
    ShowFormattingButton(fmtcmd::kAlignRight, f.alignRight);
}

// Goes to the nearest stop strictly above or below the current start indent, so an indent between
// stops lands on one. From 700, more gives 1280 and less gives 640; from 640, less finds no lower
// stop and gives 0.
void CMorello2View::OnIndent(int more) {
    const int current = GetParaFormat().startIndent;
    int indent = 0;
    if (more) {
        indent = -1;
        for (int n = 1; n <= kIndentStops; ++n)
            if (kIndentStep * n > current) {
                indent = kIndentStep * n;
                break;
            }
        // At 20480 or beyond no stop is higher; -1 marks this and the paragraph stays untouched.
        if (indent < 0) return;
    } else {
        // Counting down makes the first match the largest stop below the current indent.
        for (int n = kIndentStops; n >= 1; --n)
            if (kIndentStep * n < current) {
                indent = kIndentStep * n;
                break;
            }
    }
    platform::ParaFormat format;
    format.mask = platform::kPfmStartIndent | platform::kPfmOffset;
    format.startIndent = indent;
    // The offset is overwritten along with the start indent, including one set by the list
    // commands.
    format.offset = indent;
    SetParaFormat(format);
}

void CMorello2View::OnBulletList() {
    const platform::ParaFormat current = GetParaFormat();
    platform::ParaFormat format;
    format.mask = platform::kPfmNumbering | platform::kPfmOffset | platform::kPfmStartIndent;
    // The numbering read back counts only when the mask says it is valid; otherwise the command
    // applies bullets rather than removing them.
    if ((current.mask & platform::kPfmNumbering) && current.numbering == platform::kPfnBullet) {
        format.numbering = platform::kPfnNone;
        format.startIndent = 0;
        format.offset = current.offset;
    } else {
        // The start indent leaves the mask here, so adding bullets keeps it, while removing them
        // resets it to 0.
        format.mask = platform::kPfmNumbering | platform::kPfmOffset;
        format.numbering = platform::kPfnBullet;
        format.offset = 0;
    }
    SetParaFormat(format);
}

void CMorello2View::OnNumberedList() {
    const platform::ParaFormat current = GetParaFormat();
    platform::ParaFormat format;
    format.mask = platform::kPfmNumbering | platform::kPfmOffset | platform::kPfmNumberingStart;
    // Only arabic numbering is switched off. A bulleted paragraph takes the other branch and turns
    // directly into a numbered one.
    if ((current.mask & platform::kPfmNumbering) && current.numbering == platform::kPfnArabic) {
        format.mask |= platform::kPfmStartIndent;
        format.numbering = platform::kPfnNone;
        format.offset = 0;
        format.startIndent = 0;
    } else {
        format.mask |= platform::kPfmNumberingStyle;
        format.numbering = platform::kPfnArabic;
        format.numberingStyle = platform::kPfnsPeriod;
        format.numberingStart = 1;
        // A zero offset becomes 4; an existing one is kept.
        format.offset = current.offset == 0 ? 4 : current.offset;
    }
    SetParaFormat(format);
}

void CMorello2View::OnTextColour() {
    const platform::ColorRef now = g_typingColour;
    // A ColorRef holds red in its low byte, then green, then blue: 0x336699 gives red 0x99, green
    // 0x66, blue 0x33.
    const auto colour = platform::ui::ChooseColour(QColor(now & 0xFF, (now >> 8) & 0xFF, (now >> 16) & 0xFF));
    if (!colour) return;
    g_typingColour = platform::Rgb(colour->red(), colour->green(), colour->blue());
    platform::CharFormat format;
    format.mask = platform::kCfmColor;
    format.textColor = g_typingColour;
    SetSelectionCharFormat(format);
}

void CMorello2View::OnEditorFont() {
    int start = 0, end = 0;
    GetSel(start, end);
    platform::ui::FontChoice initial;
    initial.font = QFont(platform::FromCp1252(m_textCharFormat.faceName));
    // Heights are in twips, 20 to the point, so 240 opens the dialog at 12. The minimum of 1 is
    // there because QFont rejects sizes of zero or less.
    initial.font.setPointSize(std::max(1, m_textCharFormat.heightTwips / 20));
    const auto chosen = platform::ui::ChooseFont(initial);
    if (!chosen) return;
    platform::CharFormat format;
    // All four effects are in the mask, so those not ticked in the dialog are removed from the
    // selection.
    format.mask = platform::kCfmFace | platform::kCfmSize | platform::kCfmBold | platform::kCfmItalic |
                  platform::kCfmUnderline | platform::kCfmStrikeOut;
    format.faceName = platform::ToCp1252(chosen->font.family());
    format.height = std::max(1, chosen->font.pointSize()) * 20;
    if (chosen->font.bold()) format.effects |= platform::kCfeBold;
    if (chosen->font.italic()) format.effects |= platform::kCfeItalic;
    if (chosen->font.underline()) format.effects |= platform::kCfeUnderline;
    if (chosen->font.strikeOut()) format.effects |= platform::kCfmStrikeOut;
    SetSelectionCharFormat(format);
    // Kept so that the next dialog opens on this face and size.
    m_textCharFormat.faceName = format.faceName;
    m_textCharFormat.heightTwips = format.height;
    setFocus();
    SetSel(end, end);
}

// A face or size from the tool bar's combos: on the selection, or on the characters around the caret (the whole
// text when it holds fewer than 2 characters); the selection stays as it was.
void CMorello2View::ApplyFontAroundCaret(const platform::CharFormat& format) {
    int start = 0, end = 0;
    GetSel(start, end);
    if (start < end) {
        SetSelectionCharFormat(format);
        return;
    }
    // With no selection, one character on each side of the caret is formatted: caret 5 of 10 gives
    // 4 to 6, caret 0 gives 0 to 1, caret 10 gives 9 to 10.
    const int length = GetTextLength();
    if (length < 2)
        SetCharFormatRange(0, length, format);
    else
        SetCharFormatRange(std::max(0, start - 1), std::min(length, start + 1), format);
    SetSel(start, end);
}

void CMorello2View::OnFontNameCombo(const QString& face) {
    g_currentFontName = platform::ToCp1252(face);
    platform::CharFormat format;
    format.mask = platform::kCfmFace;
    format.faceName = g_currentFontName;
    ApplyFontAroundCaret(format);
}

void CMorello2View::OnFontSizeCombo(const QString& size) {
    bool ok = false;
    const int points = size.toInt(&ok);
    // Text that is not a whole positive number, such as a half-typed or empty entry, leaves both
    // the stored size and the text as they were.
    if (!ok || points <= 0) return;
    g_currentFontSize = points;
    platform::CharFormat format;
    format.mask = platform::kCfmSize;
    format.height = points * 20;
    ApplyFontAroundCaret(format);
}

void CMorello2View::MarkMisspelled(int start, int end, int mark) {
    SetViewMark(start, end, mark ? kMisspellingMark : platform::kCfuNone);
}

bool CMorello2View::OnFormattingCommand(int id) {
    FormattingState& f = g_formatting;
    switch (id) {
    case fmtcmd::kBold:
        ToggleCharEffect(platform::kCfmBold, f.bold, id);
        return true;
    case fmtcmd::kItalic:
        ToggleCharEffect(platform::kCfmItalic, f.italic, id);
        return true;
    case fmtcmd::kUnderline:
        ToggleCharEffect(platform::kCfmUnderline, f.underline, id);
        return true;
    case fmtcmd::kAlignLeft:
    case fmtcmd::kAlignCenter:
    case fmtcmd::kAlignRight:
        OnAlign(id);
        return true;
    case fmtcmd::kIndentMore:
        OnIndent(1);
        return true;
    case fmtcmd::kIndentLess:
        OnIndent(0);
        return true;
    case fmtcmd::kLineSpacing:
        SetDoubleLineSpacing(g_layoutOptions.doubleLineSpacing ? 0 : 1);
        // Read again after SetDoubleLineSpacing, so the button shows what the option now holds.
        ShowFormattingButton(id, g_layoutOptions.doubleLineSpacing);
        return true;
    case fmtcmd::kBullets:
        OnBulletList();
        return true;
    case fmtcmd::kNumbered:
        OnNumberedList();
        return true;
    case fmtcmd::kTextColour:
        OnTextColour();
        return true;
    case fmtcmd::kFont:
        OnEditorFont();
        return true;
    default:
        // False tells the caller that the id is not a formatting command.
        return false;
    }
}

} // namespace penwick
