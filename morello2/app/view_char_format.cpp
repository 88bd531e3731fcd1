// CMorello2View: the character commands (effects, sizes, font names, colours, underlines, letter spacing) and
// the ribbon's font controls kept in step with the text.
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "platform/richedit/rich_document.h"
#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"

#include <QApplication>
#include <QPalette>

using platform::CharFormat;
using platform::ColorRef;

namespace {

// Longest face name put into a character format here. Names are cut with substr, so a longer one
// is shortened rather than refused.
constexpr std::size_t kMaxFaceLength = 31;

// Null as long as there is no main frame, so a caller has to test the result before it uses a
// control.
RibbonControls* Ribbon() {
    return g_mainFrame ? &g_mainFrame->Ribbon() : nullptr;
}

void SaveConfiguration() {
    if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
}

// Turns "automatic" into the palette's present window text colour. The text then carries a fixed
// colour and does not follow a later palette change.
ColorRef SystemWindowText() {
    const QColor c = QApplication::palette().color(QPalette::WindowText);
    return platform::Rgb(c.red(), c.green(), c.blue());
}

// Clears the guard and switches redraw on again however the command ends.
struct TreatmentGuard {
    platform::RichEdit& edit;
    explicit TreatmentGuard(platform::RichEdit& e) : edit(e) {
        // The flag is a plain 0 or 1, not a count, so guards must not nest: the inner one would
        // clear the flag while the outer command still runs. The spacing commands return early
        // when it is set for that reason, and CanEditText refuses cut, paste, undo and redo
        // meanwhile.
        g_treatmentRunning = 1;
        edit.SetRedraw(false);
    }
    ~TreatmentGuard() {
        edit.SetRedraw(true);
        edit.viewport()->update();
        g_treatmentRunning = 0;
    }
};

} // namespace

// ---- the word frames ----

void CMorello2View::RestoreFirstLine(int firstLine) {
    LineScroll(-GetFirstVisibleLine());
    LineScroll(firstLine);
}

// Runs an operation on the selection or, with a bare caret, on the word GetSelectionOrCaretWord
// finds there, then puts the caret back. When no word is found the selection stays empty and the
// operation acts at the caret alone. The selection is hidden meanwhile, so the temporary one does
// not flash.
void CMorello2View::WordFrameA(const std::function<void()>& operation, bool restoreScroll) {
    const int firstLine = GetFirstVisibleLine();
    HideSelection(true);
    const platform::CharRange saved = GetSel();
    if (saved.min == saved.max) {
        const WordRange word = GetSelectionOrCaretWord();
        if (!word.word.empty()) SetSel(word.start, word.end);
    }
    operation();
    HideSelection(false);
    SetSel(saved);
    // The scroll position comes last, because setting the selection back can itself move the view.
    if (restoreScroll) RestoreFirstLine(firstLine);
}

// Like WordFrameA, but the word comes from SelectWordAtCaret, an existing selection stays visible
// during the operation, and the scroll position is not put back.
void CMorello2View::WordFrameB(const std::function<void()>& operation) {
    const platform::CharRange saved = GetSel();
    if (saved.min == saved.max) {
        HideSelection(true);
        SelectWordAtCaret();
    }
    operation();
    HideSelection(false);
    SetSel(saved);
}

// Widens from the caret in both directions while IsWordCharAt agrees. With letters as word
// characters, "un chat noir" and the caret at 5 give 3 to 7; the caret at 7, just after the word,
// gives the same. Between two non-word characters the selection stays empty.
void CMorello2View::SelectWordAtCaret() {
    const platform::CharRange sel = GetSel();
    int start = sel.min;
    int end = sel.min;
    const int length = GetTextLength();
    while (start > 0 && IsWordCharAt(start - 1))
        --start;
    while (end < length && IsWordCharAt(end))
        ++end;
    SetSel(start, end);
}

void CMorello2View::ToggleCharEffect(std::uint32_t mask, std::uint32_t effect) {
    const CharFormat current = GetSelectionCharFormat();
    // The effect counts as on only when the format read back reports it as valid in its mask too.
    // Text with the effect in some places only therefore gets it everywhere at the first press,
    // and loses it at the second.
    const bool on = (current.mask & mask) && (current.effects & effect);
    CharFormat format;
    format.mask = mask;
    format.effects = on ? 0 : effect;
    SetSelectionCharFormat(format);
}

void CMorello2View::ToggleEffect(std::uint32_t mask, std::uint32_t effect) {
    WordFrameB([&] { ToggleCharEffect(mask, effect); });
}

// ---- effects ----

void CMorello2View::OnBold() {
    WordFrameA([&] { ToggleCharEffect(platform::kCfmBold, platform::kCfeBold); });
}

void CMorello2View::OnItalic() {
    WordFrameA([&] { ToggleCharEffect(platform::kCfmItalic, platform::kCfeItalic); });
}

void CMorello2View::OnUnderline() {
    WordFrameA([&] { ToggleCharEffect(platform::kCfmUnderline, platform::kCfeUnderline); });
}

void CMorello2View::OnStrikeOut() {
    ToggleEffect(platform::kCfmStrikeOut, platform::kCfeStrikeOut);
}

void CMorello2View::OnSuperscript() {
    // Superscript and subscript share one mask, so setting either clears the other: pressing this
    // on subscript text replaces the subscript.
    ToggleEffect(platform::kCfmSubSuperscript, platform::kCfeSuperscript);
}

void CMorello2View::OnSubscript() {
    ToggleEffect(platform::kCfmSubSuperscript, platform::kCfeSubscript);
}

void CMorello2View::OnCapitals() {
    ToggleEffect(platform::kCfmAllCaps, platform::kCfeAllCaps);
}

// Clears the capitals whatever the present state, where OnCapitals toggles; a second call changes
// nothing.
void CMorello2View::OnCapitalsOff() {
    WordFrameB([&] {
        CharFormat format;
        format.mask = platform::kCfmAllCaps;
        format.effects = 0;
        SetSelectionCharFormat(format);
    });
}

void CMorello2View::OnFontLarger() {
    WordFrameB([&] {
        CharFormat format;
        format.mask = platform::kCfmSize;
        // Sizes are in twips, 20 to the point, so 240 (12 points) becomes 260 (13 points). The
        // size is read at the start of the selection, after the frame has selected the word, and
        // the whole selection takes the result: a mix of 240 and 480 that begins with 240 becomes
        // 260 throughout.
        format.height = GetCharFormatAt(GetSel().min).height + 20;
        SetSelectionCharFormat(format);
    });
    UpdateFormatControls();
}

void CMorello2View::OnFontSmaller() {
    WordFrameB([&] {
        const int height = GetCharFormatAt(GetSel().min).height;
        // One point is the floor. The return leaves only the lambda, so the frame still puts the
        // selection back.
        if (height <= 20) return;
        CharFormat format;
        format.mask = platform::kCfmSize;
        format.height = height - 20;
        SetSelectionCharFormat(format);
    });
    UpdateFormatControls();
}

void CMorello2View::OnClearFormatting() {
    WordFrameB([&] {
        CharFormat format;
        format.mask = platform::kCfmBold | platform::kCfmItalic | platform::kCfmUnderline | platform::kCfmStrikeOut |
                      platform::kCfmColor | platform::kCfmBackColor;
        // Bold, italic, underline and strike-out are in the mask without their effect bits, which
        // switches them off, while the two colours go back to automatic. Face, size and letter
        // spacing are not in the mask and stay.
        format.effects = platform::kCfeAutoColor | platform::kCfeAutoBackColor;
        SetSelectionCharFormat(format);
    });
}

// ---- sizes ----

void CMorello2View::OnFontSize() {
    // ApplyFontSizeFromCombo opens a word frame of its own. The outer frame has already selected
    // the word, so the inner one finds a selection and restores just that; the outer one brings
    // the caret back.
    WordFrameA([&] { ApplyFontSizeFromCombo(); });
    setFocus();
    SaveConfiguration();
}

void CMorello2View::ApplyFontSizeFromCombo() {
    RibbonControls* ribbon = Ribbon();
    if (!ribbon) return;
    const int twips = FontSizeTextToTwips(ribbon->Text(viewcmd::kFontSize));
    // A refused entry changes neither the text nor g_fontSize; the box goes back to the size of
    // the selection.
    if (!IsValidFontSizeTwips(twips)) {
        ribbon->SetText(viewcmd::kFontSize, TwipsToFontSizeText(GetSelectionCharFormat().height));
        return;
    }
    // The remembered size is in whole points: 250 twips are kept as 12, while the text gets the
    // full 250.
    g_fontSize = twips / 20;
    WordFrameA([&] {
        CharFormat format;
        format.mask = platform::kCfmSize;
        format.height = twips;
        SetSelectionCharFormat(format);
    });
    SaveConfiguration();
}

void CMorello2View::ApplyFontSize(const std::string& sizeText) {
    const int twips = FontSizeTextToTwips(sizeText);
    // 32760 twips are 1638 points, the upper limit named in the message of ApplyDefaultFontSize.
    // Here a size out of range is dropped silently.
    if (twips <= 0 || twips > 32760) return;
    WordFrameA([&] {
        CharFormat format;
        format.mask = platform::kCfmSize;
        format.height = twips;
        SetSelectionCharFormat(format);
    });
}

void CMorello2View::ApplyDefaultFontSize() {
    const std::string text = std::to_string(g_fontSize);
    const int twips = FontSizeTextToTwips(text);
    if (!IsValidFontSizeTwips(twips)) {
        if (RibbonControls* ribbon = Ribbon()) ribbon->SetText(viewcmd::kFontSize, text);
        platform::ui::MessageBox(QStringLiteral("The number must be between 1 and 1638."));
        return;
    }
    CharFormat format;
    format.mask = platform::kCfmSize;
    format.height = twips;
    // The default format is set as well as the range below, so that an empty text takes the size
    // too.
    SetDefaultCharFormat(format);
    // The bulk path: a long text is laid out once, not once per run of its formats.
    BulkFormatScope bulk(*this);
    SetCharFormatRange(0, GetTextLength(), format);
}

// ---- font names ----

void CMorello2View::OnFontName() {
    ApplyFontNameFromCombo();
    setFocus();
    SaveConfiguration();
}

void CMorello2View::ApplyFontNameFromCombo() {
    RibbonControls* ribbon = Ribbon();
    if (!ribbon) return;
    const std::string typed = ribbon->Text(viewcmd::kFontName);
    const std::string selected = ribbon->SelectedItemText(viewcmd::kFontName);
    // Remembers the last standard font, leaving out the special ones. The first test looks at the
    // text of the box, the other two at the item selected in its list.
    if (typed != "OpenDyslexic" && selected != "Alphas" && selected != "Accessible Dfa") g_lastStandardFontName = typed;
    // Only a face from the list is applied. For another name the box shows the selection's face
    // again and g_fontName keeps its value.
    if (!ribbon->HasItem(viewcmd::kFontName, typed)) {
        ribbon->SetText(viewcmd::kFontName, GetSelectionCharFormat().faceName);
        return;
    }
    const std::string face = typed.substr(0, kMaxFaceLength);
    WordFrameA([&] {
        CharFormat format;
        format.mask = platform::kCfmFace;
        format.faceName = face;
        SetSelectionCharFormat(format);
    });
    g_fontName = face;
}

void CMorello2View::ApplyFontName(const std::string& name) {
    WordFrameA([&] {
        CharFormat format;
        format.mask = platform::kCfmFace;
        format.faceName = name.substr(0, kMaxFaceLength);
        SetSelectionCharFormat(format);
    });
}

void CMorello2View::ApplyDefaultFontName(const std::string& name) {
    RibbonControls* ribbon = Ribbon();
    // A name absent from the list leaves the box, g_fontName and the text as they are.
    if (!ribbon || !ribbon->HasItem(viewcmd::kFontName, name)) return;
    ribbon->SetSelection(viewcmd::kFontName, ribbon->FindItem(viewcmd::kFontName, name));
    g_fontName = name.substr(0, kMaxFaceLength);
    CharFormat format;
    // The character set goes with the face because SyncFormatControls shows a face name only when
    // both are reported as valid.
    format.mask = platform::kCfmFace | platform::kCfmCharSet;
    format.faceName = g_fontName;
    format.charSet = platform::kAnsiCharSet;
    SetDefaultCharFormat(format);
    BulkFormatScope bulk(*this);
    SetCharFormatRange(0, GetTextLength(), format);
}

// Applies a font change to the selection; with no selection, to the characters around the caret and to what is
// typed next, so the pupil sees the change at once where she is writing.
void CMorello2View::ApplyCharFormatAroundCaret(const CharFormat& format) {
    const platform::CharRange saved = GetSel();
    if (saved.min == saved.max) {
        // Takes one character on each side of the caret, kept inside the text: in a text of 10,
        // caret 5 gives 4 to 6, caret 0 gives 0 to 1 and caret 10 gives 9 to 10. A text of at most
        // one character is taken whole.
        if (GetTextLength() <= 1)
            SetSel(0, -1);
        else
            SetSel(std::max(0, saved.min - 1), std::min(GetTextLength(), saved.min + 1));
    }
    SetSelectionCharFormat(format);
    SetSel(saved);
    if (saved.min == saved.max) SetSelectionCharFormat(format); // typing goes on in the new format
}

void CMorello2View::SetFontName(const std::string& name) {
    g_fontName = name;
    CharFormat format;
    format.mask = platform::kCfmFace;
    format.faceName = name.substr(0, kMaxFaceLength);
    ApplyCharFormatAroundCaret(format);
}

void CMorello2View::SetFontSizePoints(int points) {
    g_fontSize = points;
    CharFormat format;
    format.mask = platform::kCfmSize;
    format.height = points * 20;
    ApplyCharFormatAroundCaret(format);
}

void CMorello2View::SetFontSizeAndColour(const std::string& name, int points, ColorRef colour) {
    CharFormat format;
    format.mask = platform::kCfmColor;
    format.effects = 0;
    format.textColor = colour;
    // With no text yet, the colour also becomes the default format. The two calls at the end apply
    // the face and the size around the caret and update g_fontName and g_fontSize.
    if (GetTextLength() == 0) {
        SetDefaultCharFormat(format);
        SetSelectionCharFormat(format);
    } else {
        SetSelectionCharFormat(format);
    }
    SetFontName(name);
    SetFontSizePoints(points);
}

// ---- colours ----

void CMorello2View::OnTextColour() {
    RibbonControls* ribbon = Ribbon();
    if (!ribbon) return;
    const bool automatic = ribbon->IsAutomatic(viewcmd::kTextColour);
    g_textColour = ribbon->Colour(viewcmd::kTextColour);
    CharFormat format;
    format.mask = platform::kCfmColor;
    format.effects = 0;
    format.textColor = automatic ? SystemWindowText() : g_textColour;
    // No word frame here: with a bare caret the word is left alone, whereas OnTextColour2 colours
    // it.
    SetSelectionCharFormat(format);
    // The two colour buttons mirror each other, so whichever is used hands its colour and its
    // automatic state to the other.
    ribbon->SetColour(viewcmd::kTextColour2, g_textColour, automatic);
    SaveConfiguration();
}

void CMorello2View::OnTextColour2() {
    RibbonControls* ribbon = Ribbon();
    if (!ribbon) return;
    const bool automatic = ribbon->IsAutomatic(viewcmd::kTextColour2);
    g_textColour = ribbon->Colour(viewcmd::kTextColour2);
    ribbon->SetColour(viewcmd::kTextColour, g_textColour, automatic);
    WordFrameA([&] {
        CharFormat format;
        format.mask = platform::kCfmColor;
        format.effects = 0;
        format.textColor = automatic ? SystemWindowText() : g_textColour;
        SetSelectionCharFormat(format);
    });
    SaveConfiguration();
}

void CMorello2View::OnHighlightColour() {
    ApplyHighlightColourFromButton();
}

void CMorello2View::ApplyHighlightColourFromButton() {
    RibbonControls* ribbon = Ribbon();
    if (!ribbon) return;
    if (ribbon->IsAutomatic(viewcmd::kHighlight)) {
        WordFrameA(
            [&] {
                CharFormat format;
                format.mask = platform::kCfmBackColor;
                // Automatic is kept as a flag here, which removes the highlight, unlike the text
                // colour, where it is turned into a fixed colour.
                format.effects = platform::kCfeAutoBackColor;
                SetSelectionCharFormat(format);
            },
            false);
        return;
    }
    SetHighlightColour(ribbon->Colour(viewcmd::kHighlight));
}

void CMorello2View::SetHighlightColour(ColorRef colour) {
    WordFrameA(
        [&] {
            CharFormat format;
            format.mask = platform::kCfmBackColor;
            // With the mask set, an effects value of 0 clears the automatic background flag; if
            // that stayed on, backColor would not show.
            format.effects = 0;
            format.backColor = colour;
            SetSelectionCharFormat(format);
        },
        false);
}

// Recolours the whole existing text with g_textColour. The default format is not touched, unlike
// in ApplyDefaultFontSize and ApplyDefaultFontName.
void CMorello2View::ApplyDefaultTextColour() {
    if (RibbonControls* ribbon = Ribbon()) ribbon->SetColour(viewcmd::kTextColour, g_textColour);
    CharFormat format;
    format.mask = platform::kCfmColor;
    format.effects = 0;
    format.textColor = g_textColour;
    BulkFormatScope bulk(*this);
    SetCharFormatRange(0, GetTextLength(), format);
}

// ---- underlines ----

void CMorello2View::MarkMisspelled(int start, int end, bool mark, bool freezeRedraw) {
    if (freezeRedraw) SetRedraw(false);
    const int firstLine = GetFirstVisibleLine();
    const platform::CharRange saved = GetSel();
    SetSel(start, end);
    CharFormat format;
    // Both fields are in the mask, so with mark false an underline of any type in the range is
    // removed.
    format.mask = platform::kCfmUnderline | platform::kCfmUnderlineType;
    format.effects = mark ? platform::kCfeUnderline : 0;
    format.underlineType = mark ? 0x18 : 0;
    SetSelectionCharFormat(format);
    // Only a pass over the whole text, given as 0 and -1, puts the scroll position back, and only
    // if it moved.
    if (start == 0 && end == -1 && GetFirstVisibleLine() != firstLine) RestoreFirstLine(firstLine);
    if (freezeRedraw) {
        SetRedraw(true);
        viewport()->repaint();
    }
    SetSel(saved);
}

void CMorello2View::SetColouredUnderline(int type, bool clear) {
    static constexpr std::array<std::uint8_t, 4> kTypes = {0xA1, 0x61, 0x11, 0x51};
    CharFormat format;
    format.mask = platform::kCfmUnderline | platform::kCfmUnderlineType;
    // Types 1 to 4 pick from the table, so 2 gives 0x61. Any other value keeps the selection's own
    // underline type, which also keeps the index within bounds.
    format.underlineType =
        type >= 1 && type <= 4 ? kTypes[static_cast<std::size_t>(type - 1)] : GetSelectionCharFormat().underlineType;
    format.effects = clear ? 0 : platform::kCfeUnderline;
    SetSelectionCharFormat(format);
}

// ---- letter spacing ----

namespace {
constexpr std::uintmax_t kMaxStyleFileBytes = 64 * 1024;
} // namespace

void CMorello2View::ApplyCharSpacingPreset(int preset) {
    const platform::CharRange saved = GetSel();
    // Without a selection the spacing applies to the whole text.
    if (saved.min == saved.max) SetSel(0, -1);
    const std::string path = g_appFolder + "/cext" + std::to_string(CharSpacingPresetNumber(preset));
    // A style file is a few hundred bytes; a folder or anything large in its place is not one.
    const platform::FileRead read = platform::ReadWholeFile1252(path, kMaxStyleFileBytes);
    if (!read.ok())
        TraceLine(FormatText("style file not read (%s): %s", platform::ReadErrorText(read.error), path.c_str()));
    if (read.ok()) {
        platform::RichDocument sample;
        if (sample.LoadRtf(read.bytes).ok) {
            // An empty sample still gets a range of one character. Only the spacing is taken from
            // what is found; the sample's face, size and colours are ignored.
            const CharFormat found = sample.GetCharFormat(0, std::max(1, sample.Length()));
            CharFormat format;
            format.mask = platform::kCfmSpacing;
            format.spacing = found.spacing;
            setFocus();
            SetSelectionCharFormat(format);
        }
    }
    // A missing or foreign style file changes nothing; the callers get redraw and the guard back.
    SetSel(saved);
}

void CMorello2View::OnCharSpacing() {
    if (g_treatmentRunning) return;
    const int firstLine = GetFirstVisibleLine();
    const platform::CharRange saved = GetSel();
    {
        // The inner block ends the guard before the configuration is saved, so by then redraw is
        // on again and the flag is clear.
        TreatmentGuard guard(*this);
        // Selecting everything here makes ApplyCharSpacingPreset restore that whole-text
        // selection, so the scroll position and the real selection are put back after it.
        if (saved.min == saved.max) SetSel(0, -1);
        const RibbonControls* ribbon = Ribbon();
        // List items count from 0 and presets from 1: item 2 is preset 3. Without a ribbon, preset
        // 1 is used.
        const int preset = (ribbon ? ribbon->Selection(viewcmd::kCharSpacing) : 0) + 1;
        ApplyCharSpacingPreset(preset);
        RestoreFirstLine(firstLine);
        SetSel(saved);
    }
    SaveConfiguration();
}

// The same work as OnCharSpacing without restoring the scroll position or saving the
// configuration. The guard lasts until the return, so the selection is back before redraw is
// switched on.
void CMorello2View::ApplyCharSpacingFromCombo() {
    if (g_treatmentRunning) return;
    const platform::CharRange saved = GetSel();
    TreatmentGuard guard(*this);
    if (saved.min == saved.max) SetSel(0, -1);
    const RibbonControls* ribbon = Ribbon();
    ApplyCharSpacingPreset((ribbon ? ribbon->Selection(viewcmd::kCharSpacing) : 0) + 1);
    SetSel(saved);
}

// Finds the item with CharSpacingItemForSync, while SyncFormatControls uses
// CharSpacingItemForControls; a change to the presets concerns both.
void CMorello2View::SyncCharSpacingCombo() {
    if (RibbonControls* ribbon = Ribbon())
        ribbon->SetSelection(viewcmd::kCharSpacing, CharSpacingItemForSync(GetSelectionCharFormat().spacing));
}

void CMorello2View::UpdateFormatControls() {
    SyncFormatControls();
    setFocus();
}

// Copies the format at the selection into the ribbon without taking the focus. It writes none of
// the remembered settings such as g_fontName or g_textColour.
void CMorello2View::SyncFormatControls() {
    RibbonControls* ribbon = Ribbon();
    if (!ribbon) return;
    const CharFormat format = GetSelectionCharFormat();
    // When the face or the character set is not reported as valid, as with mixed fonts, the box is
    // left blank rather than showing one of them.
    const bool uniformFace = (format.mask & platform::kCfmFace) && (format.mask & platform::kCfmCharSet);
    ribbon->SetText(viewcmd::kFontName, uniformFace ? format.faceName : std::string());
    ribbon->SetText(viewcmd::kFontSize, TwipsToFontSizeText(format.height));
    const bool automatic = (format.effects & platform::kCfeAutoColor) != 0;
    ribbon->SetColour(viewcmd::kTextColour2, format.textColor, automatic);
    ribbon->SetColour(viewcmd::kTextColour, format.textColor, automatic);
    ribbon->SetSelection(viewcmd::kCharSpacing, CharSpacingItemForControls(format.spacing));
    const platform::ParaFormat para = GetParaFormat();
    // Line spacing is shown in twentieths of a line. Under any other rule it counts as 20, a
    // single line.
    const int twentieths = para.lineSpacingRule == platform::kLineSpacingTwentieths ? para.lineSpacing : 20;
    ribbon->SetSelection(viewcmd::kLineSpacing, LineSpacingItem(twentieths));
    // The word spacing is in the text itself (its gaps of 1 to 4 spaces): the gaps around the caret tell it.
    if (!ribbon->Items(viewcmd::kWordSpacing).empty()) {
        const int caret = GetSel().min;
        constexpr int kAround = 300;
        // Reads at most 300 characters on each side, so the cost does not grow with the text. The
        // caret is passed relative to that piece: caret 1000 reads from 700 and becomes 300, caret
        // 50 reads from 0 and stays 50.
        const int from = std::max(0, caret - kAround);
        const std::string near = GetTextRange(from, caret + kAround);
        ribbon->SetSelection(viewcmd::kWordSpacing, WordSpacingItemAround(near, caret - from));
    }
}
