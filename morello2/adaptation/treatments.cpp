// Complex sounds, consonants and vowels, line colours and underlines, numbering, word and line spacing.
#include "morello2/adaptation/treatments.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/pronunciation_lists.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"

#include <algorithm>
#include <vector>

using platform::CharFormat;
using platform::ColorRef;
using platform::RichEdit;

namespace {

// Positions outside the text count as no letter, so Rejected can look one character before the
// first match or past the last one without testing bounds itself.
bool VorC(const std::string& t, int i) {
    return i >= 0 && i < static_cast<int>(t.size()) && IsVowelOrConsonant(t[i]);
}
bool V(const std::string& t, int i) {
    return i >= 0 && i < static_cast<int>(t.size()) && IsVowel(t[i]);
}
// Gives '\0' outside the text, a value that equals none of the letters Rejected compares with, so
// its letter rules simply do not fire at the edges.
char At(const std::string& t, int i) {
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : '\0';
}

// The word around pos, apostrophes counting as word characters.
std::string WordAround(const std::string& t, int pos) {
    // A hyphen ends the word even where the character test would accept it: from a position inside
    // "peut" in "peut-être" the result is "peut".
    auto inWord = [&](int i) { return IsWordCharOrApostropheAt(i, t) && t[i] != '-'; };
    int a = pos, b = pos;
    while (a > 0 && inWord(a - 1))
        --a;
    while (b < static_cast<int>(t.size()) && inWord(b))
        ++b;
    return t.substr(a, b - a);
}

// Decides whether a match of sound s at offset o must be dropped because of the letters around it.
// The number s is the sound's place in g_complexSounds counted from 1, so reordering that table
// silently attaches these rules to other sounds. The rules are independent: the first that fits
// rejects, and a match that passes them all is claimed.
bool Rejected(int s, const std::string& t, int o, int len) {
    const int after = o + len, before = o - 1;
    const char a = At(t, after), b = At(t, before);
    // Sound 3 before a "t" that no letter follows depends on the whole word, so the word is looked
    // up under its first letter. Only the answer -1 rejects; any other answer lets the remaining
    // rules decide.
    if (s == 3 && a == 't' && !VorC(t, after + 1)) {
        const std::string word = WordAround(t, o);
        if (!word.empty() && IsEntEndingPronounced(LetterIndex(word[0]), word) == -1) return true;
    }
    if ((s == 1 || s == 2 || s == 3 || s == 4 || s == 5 || s == 6 || s == 9 || s == 10 || s == 15) && V(t, after))
        return true;
    // Here the vowel stands before the match. Sound 3 is subject to this only from offset 2 on,
    // while 5 and 30 are tested at any offset.
    if (((s == 3 && o >= 2) || s == 5 || s == 30) && V(t, before)) return true;
    if ((s == 7 || s == 8 || s == 18 || s == 36) && V(t, after)) return true;
    if ((s == 10 || s == 18 || s == 29) && a == 'n') return true;
    if (s == 15 && (a == 'n' || a == 'l')) return true;
    if (s == 21 && a == 'u') return true;
    if (s == 37 && (a == 'l' || V(t, before))) return true;
    if (s == 16 && o >= 2 && (b == 'e' || b == 'i')) return true;
    // Sounds 12 to 14 survive only at the end of a word and after at least one letter: a letter
    // behind the match, or none in front of it, rejects.
    if ((s == 12 || s == 13 || s == 14) && (VorC(t, after) || !VorC(t, before))) return true;
    // A two-letter match whose second letter is doubled is dropped: a match "on" at offset 1 of
    // "bonne" has 'n' at offset 3, equal to the 'n' at offset 2. The length test also guarantees
    // that t[o + 1] exists.
    if (len == 2 && a == t[o + 1]) return true;
    return false;
}

// The mask decides what is overwritten. Modes 1 to 3 carry both bold and underline, so choosing
// one of them removes the other from the run, and they leave the colours alone. Any other mode
// writes both colours and touches neither bold nor underline.
void FormatSoundRun(RichEdit& edit, int start, int end, int displayMode, ColorRef colour, ColorRef back) {
    CharFormat f;
    switch (displayMode) {
    case 1: // Gras
        // Underline is in the mask but not in the effects, which is what clears an underline left
        // by an earlier run in another mode.
        f.mask = platform::kCfmBold | platform::kCfmUnderline | platform::kCfmUnderlineType;
        f.effects = platform::kCfeBold;
        break;
    case 2: // Souligné
        f.mask = platform::kCfmBold | platform::kCfmUnderline | platform::kCfmUnderlineType;
        f.effects = platform::kCfeUnderline;
        f.underlineType = platform::kCfuSingle;
        break;
    case 3: // Gras et souligné
        f.mask = platform::kCfmBold | platform::kCfmUnderline | platform::kCfmUnderlineType;
        f.effects = platform::kCfeBold | platform::kCfeUnderline;
        f.underlineType = platform::kCfuSingle;
        break;
    default: // Couleur
        f.mask = platform::kCfmColor | platform::kCfmBackColor | platform::kCfmProtected;
        f.textColor = colour;
        f.backColor = back;
        break;
    }
    edit.SetCharFormatRange(start, end, f);
}

// The walk of the showing loop: runs of positions claimed by the same sound, each formatted at once.
template <class Format>
bool ShowClaims(TreatmentFrame& frame, const std::string& claims, int start, int end, bool pump, Format format) {
    int i = start;
    while (i < end) {
        if (pump && !frame.Pump(i)) return false;
        const unsigned char s = static_cast<unsigned char>(claims[i]);
        if (s == 0) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < end && static_cast<unsigned char>(claims[j]) == s)
            ++j;
        format(i, j, s);
        i = j;
    }
    return true;
}

} // namespace

// Returns one byte per character of t: 0 for unclaimed, otherwise the sound number. Sounds are
// handled in rising order and overwrite each other, so the highest number wins where matches
// overlap: if sound 5 claims positions 3 and 4 and sound 9 then claims 4 to 6, only position 3
// stays with 5. Entry 0 of treat is not read.
std::string ClaimComplexSounds(const std::string& t, int start, int end, const bool (&treat)[40]) {
    std::string claims(t.size(), '\0');
    for (int s = 1; s <= 39; ++s) {
        if (!treat[s]) continue;
        const std::string_view sound = g_complexSounds[s - 1];
        const int len = static_cast<int>(sound.size());
        std::size_t o = t.find(sound, start);
        // Only the start of a match has to lie before end. Its last letters may be claimed beyond
        // that, and ShowClaims cuts them off by stopping at the end of the range.
        while (o != std::string::npos && static_cast<int>(o) < end) {
            const int oi = static_cast<int>(o);
            if (!Rejected(s, t, oi, len))
                for (int k = oi; k < oi + len && k < static_cast<int>(claims.size()); ++k)
                    claims[k] = static_cast<char>(s);
            // Moves on by one character, not by the length of the sound, so that a match
            // overlapping a rejected one is still found.
            o = t.find(sound, o + 1);
        }
    }
    return claims;
}

namespace {
// The text as the search sees it. lower is one character longer than the fetched text, while end
// counts only real characters and is already limited to the treated range.
struct SoundRun {
    std::string lower;
    int end = 0;
};
SoundRun FetchLower(RichEdit& edit, const TreatmentFrame& frame) {
    SoundRun r;
    std::string text = edit.GetText();
    // The cut comes before end is computed, so a very long text is treated up to the limit and
    // left unchanged after it.
    if (static_cast<int>(text.size()) > kTreatmentPositionLimit) text.resize(kTreatmentPositionLimit);
    r.lower = platform::ToLower1252(text);
    // The added blank gives the last word a following character that is no letter. It lies at or
    // after end, so it is not formatted.
    r.lower.push_back(' ');
    r.end = std::min(frame.End(), static_cast<int>(text.size()));
    return r;
}
} // namespace

// Takes its settings from the complex sounds window; with no window or no ticked sound it leaves,
// and the frame's destructor still puts the editor back as it was.
void ColourComplexSounds(RichEdit& edit) {
    TreatmentFrame::Options o;
    o.statusText = kStatusComplexSounds;
    TreatmentFrame frame(edit, o);
    if (!frame.Started()) return;
    DialogSP* w = ComplexSoundsWindow;
    if (!w) return;
    bool treat[40] = {};
    bool any = false;
    for (int s = 1; s <= 39; ++s)
        any |= treat[s] = w->SoundTicked(s);
    if (!any) return;
    const SoundRun run = FetchLower(edit, frame);
    const std::string claims = ClaimComplexSounds(run.lower, frame.Start(), run.end, treat);
    // A combo without a selection gives a negative index, which becomes 0 and so the colour mode.
    const int mode = std::max(0, w->CurSel(soundid::kDisplayMode));
    const ColorRef back = w->HighlightColour();
    // Mode and colours are copied before the loop because ShowClaims lets events through: the user
    // could change or close the window meanwhile, and w is not used again from there on.
    std::array<ColorRef, 40> colours{};
    for (int s = 1; s <= 39; ++s)
        colours[s] = w->SoundColour(s);
    ShowClaims(frame, claims, frame.Start(), run.end, true,
               [&](int a, int b, int s) { FormatSoundRun(edit, a, b, mode, colours[s], back); });
}

// The same search for one sound named by its text, with the look given by the caller. The text
// must equal an entry of g_complexSounds exactly, since the entry's number selects the rules in
// Rejected; an unknown sound changes nothing.
void ColourComplexSoundsEx(RichEdit& edit, std::string_view sound, int style, int useText, int useBack,
                           ColorRef textColour, ColorRef backColour, int showProgress) {
    TreatmentFrame::Options o;
    o.statusText = kStatusComplexSounds;
    o.showProgress = showProgress != 0;
    TreatmentFrame frame(edit, o);
    if (!frame.Started()) return;
    bool treat[40] = {};
    bool any = false;
    for (int s = 1; s <= 39; ++s)
        if (g_complexSounds[s - 1] == sound) any = treat[s] = true;
    if (!any) return;
    const SoundRun run = FetchLower(edit, frame);
    const std::string claims = ClaimComplexSounds(run.lower, frame.Start(), run.end, treat);
    ShowClaims(frame, claims, frame.Start(), run.end, true, [&](int a, int b, int) {
        ApplyStyleToRange(edit, style, a, b, useText != 0, useBack != 0, textColour, backColour);
    });
}

// The type style goes to the consonants only; vowels receive colours and keep their own bold,
// italic and underline. "bonjour" gives five runs, b, o, nj, ou and r, hence five format calls
// instead of seven. Characters of class 0 are passed over in runs as well.
void ColourConsonantsVowels(RichEdit& edit, int style, int useText, int useBack, ColorRef vowelText,
                            ColorRef consonantText, ColorRef vowelBack, ColorRef consonantBack, int showProgress) {
    TreatmentFrame::Options o;
    o.statusText = kStatusConsonantsVowels;
    o.showProgress = showProgress != 0;
    TreatmentFrame frame(edit, o);
    if (!frame.Started()) return;
    const std::string text = edit.GetText();
    const int end = std::min(frame.End(), static_cast<int>(text.size()));
    // 1 consonant, 2 vowel, 0 other; runs of one class are formatted at once.
    auto cls = [&](int i) { return IsConsonant(text[i]) ? 1 : IsVowel(text[i]) ? 2 : 0; };
    int i = frame.Start();
    while (i < end) {
        if (!frame.Pump(i)) return;
        const int c = cls(i);
        int j = i + 1;
        while (j < end && cls(j) == c)
            ++j;
        if (c == 1)
            ApplyStyleToRange(edit, style, i, j, useText != 0, useBack != 0, consonantText, consonantBack);
        else if (c == 2)
            FormatRangeColours(edit, i, j, useText != 0, useBack != 0, vowelText, vowelBack);
        i = j;
    }
}

// ---- lines ----

namespace {

// Lengths of display lines, the paragraph end of a paragraph's last line included; line count gives 0.
int LineSpan(RichEdit& edit, int line, int lineCount, int textLength) {
    if (line >= lineCount) return 0;
    const int a = edit.LineIndex(line);
    if (a < 0) return 0;
    const int b = line + 1 < lineCount ? edit.LineIndex(line + 1) : textLength;
    return std::max(0, b - a);
}

// The lengths of lines first to last, read before any is formatted: colours and underlines move no line, and a
// line asked for after a format would lay the text out again for each line.
std::vector<int> LineSpans(RichEdit& edit, int first, int last, int lineCount, int textLength) {
    std::vector<int> spans;
    spans.reserve(static_cast<std::size_t>(std::max(0, last - first + 1)));
    for (int line = first; line <= last; ++line)
        spans.push_back(LineSpan(edit, line, lineCount, textLength));
    return spans;
}

struct LinePair {
    ColorRef text, back;
};

// The common walk: format(lineRange, colourIndex) per line; the colour moves on after a line longer than 1.
template <class Format>
void WalkLines(RichEdit& edit, bool showProgress, bool useSelection, int colourCount, Format format) {
    TreatmentFrame::Options o;
    o.statusText = kStatusLines;
    o.showProgress = showProgress;
    TreatmentFrame frame(edit, o);
    if (!frame.Started()) return;
    const platform::CharRange sel = frame.Selection();
    const int length = edit.GetTextLength();
    const int lineCount = edit.GetLineCount();
    int first = 0, last = lineCount;
    if (sel.min < sel.max && useSelection) {
        first = edit.LineFromChar(sel.min);
        last = edit.LineFromChar(sel.max - 1);
    }
    int offset = first > 0 ? edit.LineIndex(first) : 0;
    const std::vector<int> spans = LineSpans(edit, first, last, lineCount, length);
    int colour = 0, done = 0;
    for (int line = first; line <= last; ++line, ++done) {
        if (showProgress) {
            // Over the whole text last is the line count, so four lines show 0, 25, 50 and 75, and
            // the empty step after them shows 100. A single selected line would divide by zero,
            // hence the fixed 0.
            const int percent = last == first ? 0 : static_cast<int>(done * 100.0 / (last - first));
            if (!frame.PumpPercent(percent)) break;
        }
        const int m = spans[static_cast<std::size_t>(line - first)];
        if (m == 0) continue;
        // The start of each line is the running sum of the lengths before it, which holds because
        // the formats change no text and lines of length 0 add nothing.
        format(offset, offset + m, colour);
        offset += m;
        // A line holding just its paragraph end is coloured but does not use up the colour:
        // lengths 12, 1 and 9 with two colours give 0, 1 and 1, so the next written line still
        // differs from the previous one.
        if (m > 1) colour = (colour + 1) % colourCount;
    }
    // The selection is dropped for a caret at its former start, also after a stop.
    frame.SetFinalCaret(sel.min);
}

// Writes only what its flags ask for. underline = false leaves an existing underline in place, it
// does not remove one.
void WriteLine(RichEdit& edit, int a, int b, bool useText, bool useBack, ColorRef text, ColorRef back,
               bool underline = false) {
    CharFormat f;
    if (useText) {
        f.mask |= platform::kCfmColor;
        f.textColor = text;
    }
    if (useBack) {
        f.mask |= platform::kCfmBackColor;
        f.backColor = back;
    }
    if (underline) {
        f.mask |= platform::kCfmUnderline | platform::kCfmUnderlineType;
        f.effects |= platform::kCfeUnderline;
        f.underlineType = platform::kCfuSingle;
    }
    if (f.mask) edit.SetCharFormatRange(a, b, f);
}

} // namespace

void AlternateLineColours2(RichEdit& edit, ColorRef text1, ColorRef back1, ColorRef text2, ColorRef back2) {
    const LinePair pairs[2] = {{text1, back1}, {text2, back2}};
    WalkLines(edit, true, true, 2,
              [&](int a, int b, int c) { WriteLine(edit, a, b, true, true, pairs[c].text, pairs[c].back); });
}

void AlternateLineColours3(RichEdit& edit, ColorRef text1, ColorRef back1, ColorRef text2, ColorRef back2,
                           ColorRef text3, ColorRef back3) {
    const LinePair pairs[3] = {{text1, back1}, {text2, back2}, {text3, back3}};
    WalkLines(edit, true, true, 3,
              [&](int a, int b, int c) { WriteLine(edit, a, b, true, true, pairs[c].text, pairs[c].back); });
}

// Style 1 underlines the lines of the first colour; other styles add nothing. showProgress also
// decides the range: when it is 0, the selection is ignored and the whole text is treated.
void AlternateLineColours2Ex(RichEdit& edit, int style, int useText, int useBack, ColorRef textA, ColorRef textB,
                             ColorRef backA, ColorRef backB, int showProgress) {
    WalkLines(edit, showProgress != 0, showProgress != 0, 2, [&](int a, int b, int c) {
        if (c == 0)
            WriteLine(edit, a, b, useText != 0, useBack != 0, textA, backA, style == 1);
        else
            WriteLine(edit, a, b, useText != 0, useBack != 0, textB, backB);
    });
}

// As in the two-colour form, a showProgress of 0 also means the whole text, whatever is selected.
void AlternateLineColours3Ex(RichEdit& edit, int, int useText, int useBack, ColorRef text1, ColorRef text2,
                             ColorRef text3, ColorRef back1, ColorRef back2, ColorRef back3, int showProgress) {
    const LinePair pairs[3] = {{text1, back1}, {text2, back2}, {text3, back3}};
    WalkLines(edit, showProgress != 0, showProgress != 0, 3, [&](int a, int b, int c) {
        WriteLine(edit, a, b, useText != 0, useBack != 0, pairs[c].text, pairs[c].back);
    });
}

// Types run from 1 to 4; any other number gives 0.
unsigned char AlternateUnderlineByte(int type) {
    static constexpr unsigned char kBytes[4] = {0xA1, 0x61, 0x11, 0x51};
    return type >= 1 && type <= 4 ? kBytes[type - 1] : 0;
}

// Works on the whole text even when something is selected. With remove set, the same walk clears
// underline and underline type line by line.
void AlternateLineUnderlines(RichEdit& edit, int remove) {
    TreatmentFrame::Options o;
    o.statusText = kStatusLines;
    TreatmentFrame frame(edit, o);
    if (!frame.Started()) return;
    const int length = edit.GetTextLength();
    const int lineCount = edit.GetLineCount();
    // Starting at 4 makes the first line longer than one character take type 1, since 4 % 4 + 1 =
    // 1; the following ones take 2, 3, 4 and 1 again.
    int offset = 0, type = 4;
    const std::vector<int> spans = LineSpans(edit, 0, lineCount - 1, lineCount, length);
    for (int line = 0; line < lineCount; ++line) {
        if (!frame.PumpPercent(static_cast<int>(line * 100.0 / lineCount))) break;
        const int m = spans[static_cast<std::size_t>(line)];
        if (m == 0) continue;
        // The type moves on before the line is written, so an empty paragraph shares the type of
        // the line above it, whereas in WalkLines it shares the colour of the line below.
        if (m > 1) type = type % 4 + 1;
        CharFormat f;
        f.mask = platform::kCfmUnderline | platform::kCfmUnderlineType;
        f.effects = remove ? 0 : platform::kCfeUnderline;
        f.underlineType = remove ? platform::kCfuNone : AlternateUnderlineByte(type);
        edit.SetCharFormatRange(offset, offset + m, f);
        offset += m;
    }
    frame.SetFinalCaret(frame.Selection().min);
}

// Numbers the whole text as one list starting at 1, or removes the numbering and its offset. The
// caret ends at the start of the text.
void SetLineNumberingOn(RichEdit& edit, bool on) {
    edit.SetRedraw(false);
    const platform::ParaFormat current = edit.Document().GetParaFormat(0, 0);
    platform::ParaFormat p;
    p.mask = platform::kPfmStartIndent | platform::kPfmOffset | platform::kPfmNumbering | platform::kPfmNumberingStyle |
             platform::kPfmNumberingStart;
    // The start indent is in the mask, so the first paragraph's indent is given to all paragraphs
    // of the text.
    p.startIndent = current.startIndent;
    p.numbering = on ? platform::kPfnArabic : platform::kPfnNone;
    p.offset = on ? 720 : 0;
    p.numberingStart = 1;
    p.numberingStyle = platform::kPfnsPeriod;
    edit.SetParaFormatRange(0, edit.GetTextLength(), p);
    edit.SetSel(0, 0);
    edit.SetRedraw(true);
}

// ---- word spacing ----

namespace {

// Half open, and counted from the start of the fetched text; ReplaceRuns adds base to reach
// document positions.
struct Run {
    int start, end;
};

// Replaces the runs (in text order, positions of the unchanged text) by n blanks, from the last one so that the
// positions of the others stay valid; returns the change of length before limit.
int ReplaceRuns(RichEdit& edit, const std::vector<Run>& runs, int n, int base, int limit) {
    int shiftBefore = 0;
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const int a = base + it->start, b = base + it->end;
        if (edit.Document().HasObject(a, b)) continue;
        if (!edit.Document().ResizeRun(a, b, ' ', n)) continue;
        if (it->end <= limit) shiftBefore += n - (it->end - it->start);
    }
    return shiftBefore;
}

} // namespace

// n is the number of blanks each run gets. The runs are collected first and replaced afterwards,
// so the positions in the fetched copy match the document during the whole walk; a selection does
// not narrow the range.
void ApplyWordSpacingFromLevel(RichEdit& edit, int n) {
    if (n <= 0) return;
    TreatmentFrame::Options o;
    o.statusText = kStatusWordSpacing;
    o.wholeTextOnly = true;
    TreatmentFrame frame(edit, o);
    if (!frame.Started()) return;
    const int s = frame.Selection().min;
    const std::string t = edit.GetText();
    const int length = static_cast<int>(t.size());
    std::vector<Run> runs;
    for (int i = 0; i < length;) {
        if (t[i] != ' ') {
            ++i;
            continue;
        }
        // The progress of a one-character text is 0, not a division by zero.
        if (!frame.PumpPercent(length > 1 ? static_cast<int>(i * 100.0 / (length - 1)) : 0)) break;
        int j = i;
        while (j < length && t[j] == ' ')
            ++j;
        runs.push_back({i, j});
        i = j;
    }
    // A stop leaves the runs found so far widened; an editor closed meanwhile is not touched again.
    if (!frame.Edit()) return;
    const int startShift = ReplaceRuns(edit, runs, n, 0, s);
    frame.SetFinalCaret(frame.Stopped() ? s : s + startShift);
}

// Works on the selection, or on the whole text without one. Its loop sets the progress value
// directly and handles no events, so it runs to the end once started.
void SetWordSpacingLevel(RichEdit& edit, int n) {
    if (n <= 0) return;
    TreatmentFrame::Options o;
    o.statusText = "Pre-Traitement de l'espacement des mots en cours ...";
    TreatmentFrame frame(edit, o);
    if (!frame.Started()) return;
    const platform::CharRange sel = frame.Selection();
    CharFormat clear;
    // The mask names link and hidden while the effects stay unset, which clears both attributes,
    // over the whole text and not just the selection.
    clear.mask = platform::kCfmLink | platform::kCfmHidden;
    edit.SetCharFormatRange(0, edit.GetTextLength(), clear);
    const int r = frame.Start();
    const std::string t = edit.GetTextRange(r, frame.End());
    const int L = static_cast<int>(t.size());
    std::vector<Run> runs;
    if (L >= 2) {
        for (int i = 0; i < L - 1;) {
            g_treatmentProgress = static_cast<int>(i * 100.0 / (L - 1));
            // A single blank directly before '<' keeps its width: "a <b" is left alone, but in "a
            // <b" the first blank is followed by another blank and the run is resized.
            if (t[i] != ' ' || t[i + 1] == '<') {
                ++i;
                continue;
            }
            int j = i;
            while (j < L && t[j] == ' ')
                ++j;
            // Runs that already have n blanks are left out, so applying the same level twice does
            // not rewrite them.
            if (j - i != n && !edit.Document().HasObject(r + i, r + j)) runs.push_back({i, j});
            i = j;
        }
    }
    const int endShift = ReplaceRuns(edit, runs, n, r, sel.max - r);
    // An empty selection follows its text as a caret; a real one keeps its start and moves its end
    // by the change, so the same words stay selected.
    if (sel.min == sel.max)
        frame.SetFinalCaret(sel.max + endShift);
    else
        frame.SetFinalSelection({sel.min, sel.max + endShift});
}

int SetWordSpacing(RichEdit& edit, int type) {
    // Types 1, 2 and 3 mean 2, 3 and 4 blanks; any other type goes back to a single blank.
    SetWordSpacingLevel(edit, type >= 1 && type <= 3 ? type + 1 : 1);
    return 0;
}

// Takes the guard by hand instead of using a TreatmentFrame, and handles no events while it holds
// it. Unlike SetWordSpacingLevel it also resizes a single blank before '<' and one that ends the
// range.
void ApplyWordSpacing(RichEdit& edit, int n) {
    if (n <= 0 || g_treatmentRunning) return;
    g_treatmentRunning = 1;
    g_cancelTreatment = 0;
    const int firstLine = edit.GetFirstVisibleLine();
    const platform::CharRange sel = edit.GetSel();
    edit.SetRedraw(false);
    const int r = sel.min < sel.max ? sel.min : 0;
    const int e = sel.min < sel.max ? sel.max : edit.GetTextLength();
    const std::string t = edit.GetTextRange(r, e);
    std::vector<Run> runs;
    for (int i = 0; i < static_cast<int>(t.size());) {
        if (t[i] != ' ') {
            ++i;
            continue;
        }
        int j = i;
        while (j < static_cast<int>(t.size()) && t[j] == ' ')
            ++j;
        if (j - i != n) runs.push_back({i, j});
        i = j;
    }
    const int endShift = ReplaceRuns(edit, runs, n, r, sel.max - r);
    RestoreFirstVisibleLine(edit, firstLine);
    if (sel.min == sel.max)
        edit.SetSel(sel.max + endShift, sel.max + endShift);
    else
        edit.SetSel(sel.min, sel.max + endShift);
    g_treatmentRunning = 0;
}

// Works on a string and multiplies each blank by itself, where the editor versions set the width
// of a whole run: two blanks with count 3 become six. A count of 0 or less returns the text
// unchanged.
std::string ExpandWordSpaces(std::string_view text, int count) {
    if (count <= 0) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == ' ')
            out.append(static_cast<std::size_t>(count), ' ');
        else
            out.push_back(c);
    }
    return out;
}

// ---- line spacing, replace-all ----

int LineSpacingOfLevel(int level) {
    // In twentieths of a line: levels 0 to 3 give 20, 40, 60 and 80, that is single to quadruple
    // spacing, and any other level gives single.
    return level >= 0 && level <= 3 ? 20 * (level + 1) : 20;
}

namespace {
void WriteLineSpacing(RichEdit& edit, int start, int end, int level) {
    platform::ParaFormat p;
    // Only the line spacing is in the mask, so alignment, indents and numbering of the paragraphs
    // stay as they are.
    p.mask = platform::kPfmLineSpacing;
    p.lineSpacingRule = platform::kLineSpacingTwentieths;
    p.lineSpacing = LineSpacingOfLevel(level);
    edit.SetParaFormatRange(start, end, p);
}
} // namespace

// Neither checks nor takes the treatment guard, and gives the selection back as it was.
void ApplyLineSpacingLevel(RichEdit& edit, int level) {
    const platform::CharRange sel = edit.GetSel();
    edit.SetRedraw(false);
    if (sel.min < sel.max)
        WriteLineSpacing(edit, sel.min, sel.max, level);
    else
        WriteLineSpacing(edit, 0, edit.GetTextLength(), level);
    edit.SetSel(sel);
    edit.SetRedraw(true);
}

// Does nothing while a treatment runs. Unlike ApplyLineSpacingLevel it reduces the selection to a
// caret at its start and brings back the first visible line.
void ApplyLineSpacing(RichEdit& edit, int level, int repaint) {
    if (g_treatmentRunning) return;
    g_treatmentRunning = 1;
    const int firstLine = edit.GetFirstVisibleLine();
    const platform::CharRange sel = edit.GetSel();
    edit.SetRedraw(false);
    if (sel.min < sel.max)
        WriteLineSpacing(edit, sel.min, sel.max, level);
    else
        WriteLineSpacing(edit, 0, edit.GetTextLength(), level);
    edit.SetSel(sel.min, sel.min);
    RestoreFirstVisibleLine(edit, firstLine);
    edit.SetRedraw(true);
    if (repaint) edit.viewport()->update();
    g_treatmentRunning = 0;
}

// The result is 0 however many places were replaced. An empty search text is turned away first,
// because the loop relies on a match having a length.
int ReplaceAllKeepView(RichEdit& edit, std::string_view find, std::string_view replace, bool matchCase) {
    if (find.empty()) return 0;
    const int firstLine = edit.GetFirstVisibleLine();
    const int s = edit.GetSel().min;
    edit.SetRedraw(false);
    const int flags = platform::kFindDown | (matchCase ? platform::kFindMatchCase : 0);
    int pos = 0;
    while (true) {
        const int found = edit.Document().Find(find, pos, -1, flags);
        if (found < 0) break;
        if (!edit.Document().ReplaceRange(found, found + static_cast<int>(find.size()), replace, true, true)) {
            // A match the document refuses to replace is stepped over by one character; searching
            // again from the same position would find it forever.
            pos = found + 1;
            continue;
        }
        // The search resumes behind the inserted text, so replacing "a" by "aa" ends instead of
        // finding its own result again.
        pos = found + static_cast<int>(replace.size());
    }
    RestoreFirstVisibleLine(edit, firstLine);
    // The caret keeps its old offset, limited to the text length because shorter replacements may
    // have left the text ending before it.
    edit.SetSel(std::min(s, edit.GetTextLength()), std::min(s, edit.GetTextLength()));
    edit.SetRedraw(true);
    RestoreFirstVisibleLine(edit, firstLine);
    return 0;
}
