// The word, letter and punctuation treatments over the editor's text, each in the common treatment frame.
#include "morello2/adaptation/word_engines.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_frame.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"

#include <algorithm>

using platform::ColorRef;
using platform::RichEdit;

// Finds words, letters, punctuation and letter groups in the editor's text and formats each run
// found. The engines open a TreatmentFrame for the range, fetch the text once and scan that copy;
// only formatting is written, so its positions stay valid throughout. Runs are half-open ranges,
// mostly applied through Mark. Where an engine pumps the frame, a false result ends it at once and
// the runs already formatted stay so. This parity is only read here: nonzero starts the
// alternation of a run without progress on the first colours.
int g_typedWordParity = 1;

namespace {

constexpr ColorRef kBlack = 0, kWhite = 0xFFFFFF;

// The applier of a style with "on", colours passed only where their flag is set.
void Mark(RichEdit& edit, int style, int a, int b, bool on, int useText, int useBack, ColorRef text, ColorRef back) {
    if (a >= b) return;
    const ColorRef t = useText ? text : kBlack, h = useBack ? back : kWhite;
    // A valid style is switched on or off together with the flagged colours. Any other value, such
    // as 0, writes colours alone, and then "on" has no effect.
    if (style >= 1 && style < kStyleCount)
        FormatRangeStyle(edit, style, a, b, on, useText != 0, useBack != 0, t, h);
    else
        FormatRangeColours(edit, a, b, useText != 0, useBack != 0, t, h);
}

TreatmentFrame::Options FrameOptions(const char* status, int showProgress) {
    TreatmentFrame::Options o;
    o.statusText = showProgress ? status : nullptr;
    o.showProgress = showProgress != 0;
    o.restoreView = showProgress != 0;
    return o;
}

// Clips the range to the fetched copy so that text[i] stays in bounds: a frame end of 12 over 10
// characters gives 10.
int FetchedEnd(const std::string& text, const TreatmentFrame& frame) {
    return std::min(frame.End(), static_cast<int>(text.size()));
}

// Marks every position of [start, end) that `pick` accepts, one run of neighbours at a time.
template <class Pick>
bool MarkCharacters(TreatmentFrame& frame, RichEdit& edit, const std::string& text, int end, bool pump, Pick pick,
                    int style, int useText, int useBack, ColorRef colour, ColorRef back) {
    // Neighbours are joined to save format calls: in "ab,.;c" punctuation is marked once, as [2,
    // 5). Returns false only when the pump stops it.
    int i = frame.Start();
    while (i < end) {
        if (pump && !frame.Pump(i)) return false;
        if (!pick(text[i])) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < end && pick(text[j]))
            ++j;
        Mark(edit, style, i, j, true, useText, useBack, colour, back);
        i = j;
    }
    return true;
}

} // namespace

char LetterOfMode(int mode) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz\xE0\xE2\xE9\xE8\xEA\xEE\xF4\xFB\xF9\xE7";
    // Mode 64 gives 'a', 89 gives 'z', and 90 to 99 the ten characters after it; modes outside 64
    // to 99 give '\0'.
    const int k = mode - 64;
    return k >= 0 && k < static_cast<int>(kLetters.size()) ? kLetters[k] : '\0';
}

void FormatWords(RichEdit& edit) {
    TreatmentFrame frame(edit, FrameOptions(kStatusWords, 1));
    if (!frame.Started()) return;
    const std::string text = edit.GetText();
    const int end = FetchedEnd(text, frame);
    int parity = 1;
    int i = frame.Start();
    while (i < end) {
        while (i < end && !IsWordOrSymbolCharAt(i, text))
            ++i;
        if (i >= end) break;
        if (!frame.Pump(i)) return;
        int j = i;
        while (j < end && IsWordOrSymbolCharAt(j, text))
            ++j;
        // Looked up again for each word, after the pump, so a setting changed during the run
        // counts from the next word. Without the window, mode 0 applies: blue and black words in
        // turn on white.
        const CColorMot* w = WordColourWindow;
        const int mode = w ? std::max(0, w->CurSel(wordcolourid::kMode)) : 0;
        const ColorRef text1 = w ? w->TextColour(1) : platform::Rgb(0, 0, 255);
        const ColorRef text2 = w ? w->TextColour(2) : kBlack;
        const ColorRef back1 = w ? w->BackColour(1) : kWhite;
        const ColorRef back2 = w ? w->BackColour(2) : kWhite;
        // Modes 0, 1 and 2 are colours, bold and underline alone; 3 is colours with bold, 4
        // colours with underline, 5 bold with underline, 6 all three. Any other mode formats
        // nothing.
        const bool colours = mode == 0 || mode == 3 || mode == 4 || mode == 6;
        const bool bold = mode == 1 || mode == 3 || mode == 5 || mode == 6;
        const bool underline = mode == 2 || mode == 4 || mode == 5 || mode == 6;
        if (colours) FormatRangeColours(edit, i, j, true, true, parity ? text1 : text2, parity ? back1 : back2);
        // Every second word has the style switched off rather than skipped, which clears bold left
        // there by an earlier run.
        if (bold) FormatRangeStyle(edit, 1, i, j, parity != 0, false, false, kBlack, kWhite);
        if (underline) FormatRangeStyle(edit, 3, i, j, parity != 0, false, false, kBlack, kWhite);
        parity = parity ? 0 : 1;
        i = j;
    }
}

void FormatAlternateWords(RichEdit& edit, ColorRef text1, ColorRef text2, ColorRef back1, ColorRef back2, int useText,
                          int useBack, int style, int showProgress) {
    TreatmentFrame frame(edit, FrameOptions(kStatusWords, showProgress));
    if (!frame.Started()) return;
    const std::string text = edit.GetText();
    const int end = FetchedEnd(text, frame);
    // With progress the first word always takes the first colours; without it the shared parity
    // decides. The flips below change only the local copy.
    int parity = showProgress ? 1 : (g_typedWordParity ? 1 : 0);
    int i = frame.Start();
    while (i < end) {
        while (i < end && !IsWordOrSymbolCharAt(i, text))
            ++i;
        if (i >= end) break;
        if (showProgress && !frame.Pump(i)) return;
        int j = i;
        while (j < end && IsWordOrSymbolCharAt(j, text))
            ++j;
        Mark(edit, style, i, j, parity != 0, useText, useBack, parity ? text1 : text2, parity ? back1 : back2);
        parity = parity ? 0 : 1;
        i = j;
    }
}

void FormatCapitals(RichEdit& edit, ColorRef colour, ColorRef back, int useText, int useBack, int style,
                    int showProgress) {
    TreatmentFrame frame(edit, FrameOptions(kStatusWords, showProgress));
    if (!frame.Started()) return;
    const std::string text = edit.GetText();
    // Only A to Z count: an accented capital is passed over and splits a run.
    MarkCharacters(
        frame, edit, text, FetchedEnd(text, frame), showProgress != 0, [](char c) { return c >= 'A' && c <= 'Z'; },
        style, useText, useBack, colour, back);
}

void FormatPunctuation(RichEdit& edit, ColorRef colour, ColorRef back, int useText, int useBack, int style,
                       int showProgress) {
    TreatmentFrame::Options o = FrameOptions(nullptr, 0);
    // Without progress the frame is asked for the whole text only. No status is shown in either
    // case, and the scan is not pumped, so it runs to its end.
    o.wholeTextOnly = showProgress == 0;
    TreatmentFrame frame(edit, o);
    if (!frame.Started()) return;
    const std::string text = edit.GetText();
    MarkCharacters(frame, edit, text, FetchedEnd(text, frame), false, IsPunctuation, style, useText, useBack, colour,
                   back);
}

void FormatLetter(RichEdit& edit, char letter, ColorRef colour, ColorRef back, int useText, int useBack, int style,
                  int showProgress) {
    TreatmentFrame frame(edit, FrameOptions(kStatusLetters, showProgress));
    if (!frame.Started()) return;
    // The cast to unsigned char keeps accented letters, which may be negative as char, within the
    // code page's 0 to 255.
    const char lower = static_cast<char>(platform::ToLower1252(static_cast<unsigned char>(letter)));
    const char upper = static_cast<char>(platform::ToUpper1252(static_cast<unsigned char>(letter)));
    const std::string text = edit.GetText();
    MarkCharacters(
        frame, edit, text, FetchedEnd(text, frame), showProgress != 0,
        [lower, upper](char c) { return c == lower || c == upper; }, style, useText, useBack, colour, back);
}

std::vector<std::pair<int, int>> FindLetterGroups(std::string_view text, int start, int end, std::string_view group,
                                                  bool wholeWord) {
    std::vector<std::pair<int, int>> found;
    const int n = static_cast<int>(group.size());
    // An empty group would match everywhere and advance by 0, so the loop would never end.
    if (n == 0) return found;
    end = std::min(end, static_cast<int>(text.size()));
    // Each letter is compared with both forms, so "on" also finds "On" and "oN" without folding
    // the text.
    const std::string lower = platform::ToLower1252(group), upper = platform::ToUpper1252(group);
    // A letter of the code page (ç, ñ, ß and the accented ones included) joins a word: "on" is no word of "leçon".
    // The two question marks, which the accented-letter class holds, are punctuation here: "ça" is a word of
    // "C'est ça?".
    auto joins = [](char c) {
        if (c == '?' || c == '\xBF') return false;
        return IsLetterChar(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    int i = std::max(0, start);
    while (i + n <= end) {
        bool match = true;
        for (int k = 0; k < n && match; ++k)
            match = text[i + k] == lower[k] || text[i + k] == upper[k];
        // Neighbours outside [start, end) do not count: in "bon" searched from 1, "on" passes as a
        // whole word.
        if (match && wholeWord) match = !(i - 1 >= start && joins(text[i - 1])) && !(i + n < end && joins(text[i + n]));
        if (match) {
            found.emplace_back(i, i + n);
            // Matches never overlap: "aa" in "aaa" gives [0, 2) only.
            i += n;
        } else {
            ++i;
        }
    }
    return found;
}

void FormatLetterGroups(RichEdit& edit, std::string group, ColorRef colour, ColorRef back, int useText, int useBack,
                        int style, int showProgress) {
    TreatmentFrame::Options o = FrameOptions(nullptr, 0);
    // This frame takes no guard and Started is not tested, unlike the other engines here.
    o.takeGuard = false;
    o.restoreView = showProgress != 0;
    TreatmentFrame frame(edit, o);
    const std::string text = edit.GetText();
    // Not limited to whole words: "on" is marked inside "bon" too.
    for (const auto& [a, b] : FindLetterGroups(text, frame.Start(), FetchedEnd(text, frame), group, false))
        Mark(edit, style, a, b, true, useText, useBack, colour, back);
}

void FormatWordList(RichEdit& edit, std::string word, ColorRef colour, ColorRef back, int useText, int useBack,
                    int style, int showProgress) {
    TreatmentFrame frame(edit, FrameOptions(kStatusWordTools, showProgress));
    if (!frame.Started()) return;
    const std::string text = edit.GetText();
    for (const auto& [a, b] : FindLetterGroups(text, frame.Start(), FetchedEnd(text, frame), word, true)) {
        // Pumped once per match, not per character; all matches are already found by then.
        if (showProgress && !frame.Pump(a)) return;
        Mark(edit, style, a, b, true, useText, useBack, colour, back);
    }
}
