// The syllable treatment: the walk over the text, the cut of one word, its showing and the silent letters.
#include "morello2/adaptation/syllables.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/language/syllable_exceptions.h"
#include "morello2/language/word_lists.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

using platform::CharFormat;
using platform::ColorRef;
using platform::RichEdit;

namespace {

// Splits a stretch of the document into runs of letters and shows the syllables and silent letters
// of each run in the document. CutSyllablesWith reads the stretch once and hands its words, left
// to right, to SegmentSyllables, which paints the syllables, inserts separators if asked, and then
// lets SilentLetterRules paint over the result. Word positions refer to the text as it was read,
// so g_insertedSeparators, reset at the start of a run, must be added to reach the present
// document position. g_hyphenJoined is set around a single word and changes how its last letter is
// treated. A run works on one SyllableOptions copy from start to end.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
template <std::size_t N> bool InList(const std::array<std::string_view, N>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// ---- the document side of one word ----

class WordPainter {
public:
    // The painter keeps references to the options and to sepBefore, so both must outlive it.
    // SegmentSyllables goes on raising sepBefore after building the painter, and Pos sees the new
    // counts. wordBase is fixed here and includes just the separators of earlier words.
    WordPainter(RichEdit& edit, const SyllableOptions& o, int wordBase, const std::vector<int>& sepBefore)
        : m_edit(edit), m_o(o), m_base(wordBase), m_sepBefore(sepBefore) {}

    // Document position of letter i of the word.
    int Pos(int i) const { return m_base + i + m_sepBefore[i]; }

    // "set" picks the colour pair: 0 and 1 for the two syllable types, 2 for silent letters, -1 to
    // leave colours alone. An effect is changed only if its bit is in effectsMask, so a bit in the
    // mask but not in "effects" switches that effect off. With nothing in the mask the document is
    // not written.
    void Colours(int start, int end, int set, std::uint32_t effectsMask, std::uint32_t effects) {
        CharFormat f;
        f.mask = effectsMask;
        f.effects = effects;
        // The underline style is written together with the underline bit, so switching the effect
        // off also resets the style to none.
        if (effectsMask & platform::kCfmUnderline) {
            f.mask |= platform::kCfmUnderlineType;
            f.underlineType = (effects & platform::kCfeUnderline) ? platform::kCfuSingle : platform::kCfuNone;
        }
        if (set >= 0 && m_o.useText) {
            f.mask |= platform::kCfmColor;
            f.textColor = m_o.textColours[set];
        }
        if (set >= 0 && m_o.useBack) {
            f.mask |= platform::kCfmBackColor;
            f.backColor = m_o.backColours[set];
        }
        // The protected bit enters the mask but not the effects, so writing effects and colours
        // together also lifts protection from the range.
        if (effectsMask && (f.mask & (platform::kCfmColor | platform::kCfmBackColor)))
            f.mask |= platform::kCfmProtected;
        if (f.mask) m_edit.SetCharFormatRange(start, end, f);
    }
    // Bold or underline switched over for type 1 (on where the range is plain), off for type 0.
    void Toggle(int start, int end, bool type1, std::uint32_t bit) {
        bool on = false;
        if (type1) {
            const CharFormat now = m_edit.Document().GetCharFormat(start, end);
            // A range whose returned mask lacks the bit counts as plain, and the effect is
            // switched on for the whole of it.
            on = !((now.mask & bit) && (now.effects & bit));
        }
        Colours(start, end, -1, bit, on ? bit : 0);
    }
    // "a" is 1 for the first syllable type and 0 for the second. In modes 4 to 7 the second type
    // still passes the effect mask with no effects, so bold or underline left there earlier is
    // removed. A mode outside 0 to 7 paints nothing.
    void Syllable(int mode, int start, int end, int a) {
        const bool t1 = a == 1;
        const int set = t1 ? 0 : 1;
        constexpr std::uint32_t B = platform::kCfeBold, U = platform::kCfeUnderline;
        switch (mode) {
        case 0:
        case 1:
            Colours(start, end, set, 0, 0);
            break;
        case 2:
            Toggle(start, end, t1, B);
            break;
        case 3:
            Toggle(start, end, t1, U);
            break;
        case 4:
            Colours(start, end, set, B, t1 ? B : 0);
            break;
        case 5:
            Colours(start, end, set, U, t1 ? U : 0);
            break;
        case 6:
            Colours(start, end, -1, B | U, t1 ? (B | U) : 0);
            break;
        case 7:
            Colours(start, end, set, B | U, t1 ? (B | U) : 0);
            break;
        default:
            break;
        }
    }
    // Both ends are inclusive letter indexes. The end is Pos(last) + 1 and not Pos(last + 1), so
    // that a separator inserted after the last silent letter is not coloured with it.
    void Silent(int first, int last) { Colours(Pos(first), Pos(last) + 1, 2, 0, 0); }
    // Reads the colours as they stand in the document now, after the syllable painting, and writes
    // both of them whatever useText and useBack say.
    void CopyColour(int from, int to) {
        const CharFormat src = m_edit.Document().CharFormatAt(Pos(from));
        CharFormat f;
        f.mask = platform::kCfmColor | platform::kCfmBackColor;
        f.textColor = src.textColor;
        f.backColor = src.backColor;
        m_edit.SetCharFormatRange(Pos(to), Pos(to) + 1, f);
    }
    // Gives the letter black text on the default background; bold and underline stay as they are.
    void Clear(int i) {
        CharFormat f;
        f.mask = platform::kCfmColor | platform::kCfmBackColor;
        f.textColor = 0;
        f.backColor = g_defaultBackColour;
        m_edit.SetCharFormatRange(Pos(i), Pos(i) + 1, f);
    }

private:
    RichEdit& m_edit;
    const SyllableOptions& m_o;
    int m_base;
    const std::vector<int>& m_sepBefore;
};

// The silent-letter rules, applied in order, each on its own.
void SilentLetterRules(WordPainter& paint, const std::string& lw, bool inner) {
    // The rules do not exclude one another: several may paint the same letter, and a later one
    // paints over an earlier one. With "inner" false, the rules for letters at the start or inside
    // of a word are left out and the ending rules remain. The length tests keep short words
    // readable and also guard the indexes counted back from n.
    const int n = static_cast<int>(lw.size());
    auto last = [&](int count) { paint.Silent(n - count, n - 1); };
    auto one = [&](int i) { paint.Silent(i, i); };
    // 1 to 18 on the lower-cased word
    if (EndsWith(lw, "\xEAt") && n > 2) one(n - 1);
    if (inner && n > 2 && (StartsWith(lw, "chl") || StartsWith(lw, "chr") || StartsWith(lw, "ch\x9C"))) one(1);
    if (inner && n > 2 && StartsWith(lw, "rh")) one(1);
    if (inner && n > 3 && (StartsWith(lw, "chol") || StartsWith(lw, "chor"))) one(1);
    if (EndsWith(lw, "ch") && n > 2 && !OneOf(lw, {"putsch", "cocktail", "sandwich", "coach"})) one(n - 1);
    // In the three listed plurals the "h" is sounded, so just the "s" is painted.
    if (EndsWith(lw, "hs") && n > 2) {
        if (!OneOf(lw, {"putschs", "sandwichs", "coachs"})) one(n - 2);
        one(n - 1);
    }
    if (EndsWith(lw, "w") && n > 2) one(n - 1);
    // "banque" has n = 6, so letters 4 and 5, "ue", are painted; the word "que" itself is too
    // short to match.
    if (EndsWith(lw, "que") && n > 3) last(2);
    if (EndsWith(lw, "ques") && n > 4) last(3);
    // The limit n - 5 asks for at least one letter after "ompt". In "compter" the match is at i =
    // 1 and letter 3, the "p", is painted.
    if (inner && n > 4)
        for (int i = 0; i <= n - 5; ++i)
            if (lw.compare(i, 4, "ompt") == 0) one(i + 2);
    if (inner)
        for (int i = 0; i + 1 < n; ++i)
            if (lw[i] == 'n' && lw[i + 1] == 'h') one(i + 1);
    // Matches "gt" as the fourth and fifth letters, as in "vingt" or "doigt", and paints the "g";
    // the final "t" is left to the ending rules.
    if (inner && n > 4 && lw[3] == 'g' && lw[4] == 't') one(3);
    if (EndsWith(lw, "ws") && n > 2) last(2);
    if (EndsWith(lw, "chs") && n > 2) last(2);
    if (EndsWith(lw, "il") && n > 2 && !OneOf(lw, {"cocktail", "mail", "email"})) one(n - 1);
    if (EndsWith(lw, "ils") && n > 3 && !OneOf(lw, {"cocktails", "fils"})) last(2);
    if (EndsWith(lw, "ie") && n > 2) one(n - 1);
    if (EndsWith(lw, "ies") && n > 2) last(2);

    // 19 to 43 on the folded word
    const std::string f = FoldBroadAccents(lw);
    // Built once, on the first call, and folded like the word it is compared with, so that an
    // accented entry can match.
    static const std::vector<std::string> kTWords = [] {
        std::vector<std::string> words;
        for (std::string_view w : {"test",    "but",    "zut",   "ouest",    "est",   "rut",     "soft", "raft",
                                   "txt",     "loft",   "sept",  "exact",    "net",   "respect", "best", "huit",
                                   "ao\xFBt", "gadget", "short", "tabouret", "toast", "transat", "shirt"})
            words.push_back(FoldBroadAccents(w));
        return words;
    }();
    // The "t" after an "e" is left alone here, which spares words in "et"; the "t" of "ent" does
    // pass this test.
    if (EndsWith(f, "t") && n > 2 && f[n - 2] != 'e' && std::find(kTWords.begin(), kTWords.end(), f) == kTWords.end())
        one(n - 1);
    if (EndsWith(f, "gt") && n > 2) last(2);
    if (EndsWith(f, "gts") && n > 2) last(3);
    if (EndsWith(f, "s") && n > 2 && !OneOf(f, {"tennis", "sens", "mars", "f\x9Ctus"}) &&
        !InList(g_finalSNotMuteWords, f))
        one(n - 1);
    // The listed words skip this block, but their final "t" has already been painted by the rule
    // above.
    if (EndsWith(f, "ent") && n > 3 &&
        !OneOf(f, {"patient", "aboiement", "urgent", "omnipr\xE9sent", "omniscient", "pr\xE9\xE9minent", "pr\xE9sident",
                   "bivalent", "ambivalent"})) {
        // A pronounced ending loses just its "t". Otherwise it is treated as a mute verb ending:
        // "chantent" has its last two letters painted, while "crient", with an "i" at n - 4, has
        // all of "ent" painted.
        if (IsEntEndingPronounced(LetterIndex(lw[0]), lw) == 1)
            one(n - 1);
        else if (f[n - 4] == 'i')
            last(3);
        else
            last(2);
    }
    // In "premiers" n = 8: letters 6 and 7, "rs", become silent, and the "e" at 5 takes the
    // colours of the "i" at 4, so that the two vowels look alike.
    if (EndsWith(f, "ers") && n > 4 && IsVowelAIOU(f[n - 4])) {
        paint.Silent(n - 2, n - 1);
        paint.CopyColour(n - 4, n - 3);
    }
    if (EndsWith(f, "er") && n > 3 && IsVowelAIOU(f[n - 3])) {
        one(n - 1);
        paint.CopyColour(n - 3, n - 2);
    }
    // The pronunciation test is asked about the singular: for "moments" it receives "moment", and
    // a pronounced ending has "ts" painted.
    if (EndsWith(f, "ents") && n > 4 && IsEntEndingPronounced(LetterIndex(lw[0]), lw.substr(0, n - 1)) == 1) last(2);
    if (EndsWith(f, "\xE9"
                    "es") &&
        n > 2)
        last(2);
    if (EndsWith(f, "\xE9s") && n > 2) one(n - 1);
    if ((EndsWith(f, "\xE9"
                     "e") ||
         EndsWith(f, "ee")) &&
        n > 2)
        one(n - 1);
    // The "e" stays unpainted after "qu", which has its own rule above, and after "gu". The test n
    // > 2 comes first because f[n - 3] is read.
    if (n > 2 && ((EndsWith(f, "ue") && f[n - 3] != 'q' && f[n - 3] != 'g') || EndsWith(f, "ie"))) one(n - 1);
    if (EndsWith(f, "ds") && n > 3 && f != "pieds") last(2);
    if (EndsWith(f, "x") && n > 2 && f != "six" && !InList(g_finalXNotMuteWords, f)) one(n - 1);
    if (inner && n > 3 && f[0] == 'h') one(0);
    auto muteConsonant = [](char c) { return std::string_view("zpgcbt").find(c) != std::string_view::npos; };
    // Takes the consonant along with the plural "s", as the "ts" of "plats". An "e" before the
    // consonant blocks it, so "nets" does not lose its "t" here.
    if (n > 3 && f[n - 1] == 's' && muteConsonant(f[n - 2]) && f[n - 3] != 'e') last(2);
    auto finalConsonant = [](char c) { return std::string_view("zpfgcbt").find(c) != std::string_view::npos; };
    if (n > 2 && finalConsonant(f[n - 1]) && InList(g_muteFinalConsonantWords, f)) one(n - 1);
    // The list is searched for the word without its "s", so a plural needs no entry of its own.
    if (n > 3 && f[n - 1] == 's' && finalConsonant(f[n - 2]) &&
        InList(g_muteFinalConsonantWords, std::string_view(f).substr(0, n - 1)))
        last(2);
    if (inner && HasMuteHStem(f))
        for (int i = 0; i < n; ++i)
            if (f[i] == 'h') one(i);
    // Both loops start at 2, so an "e" among the first two letters is not touched. In "paiement",
    // if its stem is listed, the "e" at 3 stands before "m" and is painted. The upper limits keep
    // the look-ahead of one or three letters inside the word.
    if (inner && HasMuteEStem(f)) {
        for (int i = 2; i <= n - 2; ++i)
            if (f[i] == 'e' && f[i + 1] == 'm') one(i);
        for (int i = 2; i <= n - 4; ++i)
            if (f[i] == 'e' && f.compare(i + 1, 3, "rie") == 0) one(i);
    }
    // Unlike the "ompt" rule above, this one also matches at the very end of a word.
    if (inner)
        for (int i = 0; i + 5 <= n; ++i)
            if (f.compare(i, 5, "compt") == 0) one(i + 3);
    if (inner && f == "sept") one(2);
    if (inner && OneOf(f, {"poing", "coing", "poings", "coings"})) one(4);
    if (inner && EndsWith(f, "qu")) one(n - 1);
    if (n > 2 && InList(g_muteFinalPtCtWords, f)) last(2);
}

} // namespace

SyllableOptions CurrentSyllableOptions() {
    // Without the settings window or the tool bar, the defaults of the structure stay in force. A
    // negative mode becomes 0.
    SyllableOptions o;
    if (CConfig* c = ConfigWindow) {
        o.mode = std::max(0, c->Mode());
        o.separator = c->SeparatorChar();
        o.splitDoubles = c->IsChecked(cfgid::kSplitDoubles);
        o.insertSeparators = c->IsChecked(cfgid::kInsertSeparators);
        o.silentLetters = c->IsChecked(cfgid::kSilentLetters);
        o.endingsOnly = c->IsChecked(cfgid::kEndingsOnly);
        o.colourSyllables = c->IsChecked(cfgid::kColourSyllables);
        o.keepIrregular = c->IsChecked(cfgid::kKeepIrregular);
    }
    if (CDialSyl* bar = SyllableToolBar) {
        o.textColours = bar->textColours;
        o.backColours = bar->backColours;
    }
    o.useText = g_useTextColour != 0;
    o.useBack = g_useBackColour != 0;
    return o;
}

namespace {
// An elided word ("d'une", "l'ami", "aujourd'hui") ends at its apostrophe, and the letter before it is
// pronounced with the next word: such an ending is no ending for the silent-letter rules.
bool EndsAtApostrophe(const RichEdit& edit, int pos) {
    const char next = edit.Document().CharAt(pos);
    return next == '\'' || next == '\x92';
}

} // namespace

// wordStart is the word's position before this run inserted separators. A "mark" other than 1
// leaves the document unchanged and just computes the result. Syllable positions come from
// counting the letters of the marked form, so the exceptions may move boundaries but must not add
// or drop letters.
std::string SegmentSyllables(RichEdit& edit, std::string_view word, int wordStart, int mark, const SyllableOptions& o) {
    const std::string lw = platform::ToLower1252(word);
    const std::string marked = MarkSyllables(word, o);
    const int n = static_cast<int>(lw.size());
    int boundaries = 0;
    for (char c : marked)
        boundaries += c == '#';

    // Separators received before each letter of this word, once they are inserted.
    std::vector<int> sepBefore(n + 1, 0);
    const int wordBase = wordStart + g_insertedSeparators;
    WordPainter paint(edit, o, wordBase, sepBefore);

    if (mark == 1 && boundaries > 0) {
        int a = 1, k = 0, letters = 0, syllableStart = 0;
        // Mode 1 sets off the last syllable from the earlier ones and needs at least three
        // syllables. A word with one boundary is not coloured in this mode, though a separator can
        // still be inserted.
        const bool signal = o.mode == 1 && boundaries >= 2;
        auto flush = [&](int end) {
            if (end <= syllableStart) return;
            // Separators inserted so far all lie before this syllable, so their count gives its
            // true start. This holds only if a syllable is flushed before the separator that
            // follows it is inserted.
            const int start = wordStart + g_insertedSeparators + syllableStart;
            const int len = end - syllableStart;
            if (signal)
                paint.Colours(start, start + len, a == 1 ? 0 : 1, 0, 0);
            else if (o.mode != 1)
                paint.Syllable(o.mode, start, start + len, a);
        };
        for (char c : marked) {
            if (c != '#') {
                ++letters;
                continue;
            }
            flush(letters);
            ++k;
            if (signal)
                a = k == boundaries ? 0 : 1;
            else
                a = 1 - a;
            if (o.insertSeparators) {
                // For "pa#pa" at position 10 with no earlier separators, the first syllable covers
                // 10 to 12 and the separator goes in at 12. The count is then 1, so the second
                // syllable starts at 10 + 1 + 2 = 13, which is also what Pos(2) returns.
                const int at = wordStart + g_insertedSeparators + letters;
                edit.Document().ReplaceRange(at, at, std::string(1, o.separator), true, false);
                // The separator gets a format of its own, so that it does not take on the colours,
                // bold or underline of the syllable beside it.
                CharFormat f;
                f.mask = platform::kCfmColor | platform::kCfmBackColor | platform::kCfmBold | platform::kCfmItalic |
                         platform::kCfmUnderline | platform::kCfmUnderlineType;
                f.backColor = g_defaultBackColour;
                edit.SetCharFormatRange(at, at + 1, f);
                ++g_insertedSeparators;
                for (int i = letters; i <= n; ++i)
                    ++sepBefore[i];
            }
            syllableStart = letters;
        }
        flush(letters);
    }

    const bool finished =
        n >= 3 && (o.mode == 0 || o.mode == 4 || o.mode == 5 || o.mode == 7) && !o.silentLetters && !o.colourSyllables;
    if (!finished && n > 0) {
        // g_insertedSeparators now includes this word's own separators, so the position is that of
        // the character right after the word.
        const bool elided = EndsAtApostrophe(edit, wordStart + g_insertedSeparators + n);
        const bool marking = mark == 1 && o.silentLetters && !elided;
        // A final consonant joined to a following vowel, as in "est-il", is sounded: it is cleared
        // and the silent-letter rules are skipped. Clearing comes first, so a final "d" can still
        // be painted silent further down.
        if (marking && g_hyphenJoined) paint.Clear(n - 1);
        bool exception = OneOf(lw, {"fil", "fox", "fast", "food", "laps", "mass", "oeil", "poil", "soleil", "soleils",
                                    "poils", "post", "artefact", "artefacts", "hot", "dog"});
        // In "fils" just the "l" at index 2 is silent; the general rules would paint the "s"
        // instead or as well, so they are bypassed.
        if (lw == "fils") {
            if (marking) paint.Silent(2, 2);
            exception = true;
        } else if (lw.back() == 'd' && lw != "food") {
            if (marking) paint.Silent(n - 1, n - 1);
            exception = true;
        }
        if (marking && !g_hyphenJoined && !exception) SilentLetterRules(paint, lw, !o.endingsOnly);
    }

    std::string result = marked;
    std::replace(result.begin(), result.end(), '#', o.separator);
    // The caller receives the word backwards: "pa#pa" with separator "+" is returned as "ap+ap".
    std::reverse(result.begin(), result.end());
    return result;
}

std::string CutSyllables(RichEdit& edit, int mark, int showProgress) {
    return CutSyllablesWith(edit, mark, showProgress, CurrentSyllableOptions());
}

std::string CutSyllablesWith(RichEdit& edit, int mark, int showProgress, const SyllableOptions& options) {
    TreatmentFrame::Options fo;
    fo.statusText = kStatusSyllables;
    fo.showProgress = showProgress != 0;
    fo.restoreView = showProgress != 0;
    TreatmentFrame frame(edit, fo);
    if (!frame.Started()) return {};
    // Only the stretch treated is read (a word typed is treated in a book without reading the book).
    const int length = edit.GetTextLength();
    // A text at or over the limit is treated only up to kSyllableFetchLimit; a frame end beyond
    // that is cut back.
    const int fetched = length >= kSyllableTextLimit ? kSyllableFetchLimit : length;
    const int start = frame.Start();
    const int end = std::min(frame.End(), fetched);
    const std::string stretch = start < end ? edit.GetTextRange(start, end) : std::string();
    const auto at = [&](int pos) { return stretch[static_cast<size_t>(pos - start)]; };
    // Must be zero before the first word, because positions in the stretch and in the document
    // still agree at that point.
    g_insertedSeparators = 0;
    std::string last;
    int i = start;
    while (i < end) {
        if (!IsVowelOrConsonant(at(i))) {
            ++i;
            continue;
        }
        // Stopping is checked before each word, so a word is not left half treated. With progress
        // shown the frame decides; otherwise the cancel flag and the presence of the edit control
        // do.
        if (showProgress && !frame.Pump(i)) return {};
        if (!showProgress && (g_cancelTreatment || !frame.Edit())) return {};
        int j = i;
        while (j < end && IsVowelOrConsonant(at(j)))
            ++j;
        const int lastLetter = j - 1;
        // The test lastLetter < end - 2 keeps the look-ahead of two characters inside the stretch.
        // For "est-il" read from 0 to 6, lastLetter is 2 and the letters at 2 and 4 are "t" and
        // "i", so the flag is 1.
        g_hyphenJoined = lastLetter >= 1 && lastLetter < end - 2 && IsConsonant(at(lastLetter)) &&
                                 at(lastLetter + 1) == '-' && IsVowel(at(lastLetter + 2))
                             ? 1
                             : 0;
        last = SegmentSyllables(edit, std::string_view(stretch).substr(i - start, j - i), i, mark, options);
        g_hyphenJoined = 0;
        i = j;
    }
    if (frame.Stopped()) return {};
    // The caret goes back to the start of the selection, limited to the present length of the
    // text.
    frame.SetFinalCaret(std::min(frame.Selection().min + 0, edit.GetTextLength()));
    return last;
}

void ApplyProfileSyllableColours(RichEdit& edit, int mode, int useText, int useBack, ColorRef text1, ColorRef text2,
                                 ColorRef text3, ColorRef back1, ColorRef back2, ColorRef back3, int showProgress,
                                 int separator) {
    // Does nothing while another treatment is running, since the separator count and the hyphen
    // flag are shared.
    if (g_treatmentRunning) return;
    // The profile's values are given to this one run; the window's controls keep the user's settings.
    SyllableOptions o = CurrentSyllableOptions();
    o.useText = useText != 0;
    o.useBack = useBack != 0;
    o.textColours = {text1, text2, text3};
    o.backColours = {back1, back2, back3};
    o.mode = mode;
    o.colourSyllables = useText != 0;
    o.insertSeparators = false;
    // "separator" counts from 1, so 1 takes the first entry of kSeparatorItems. Zero or a number
    // past the list means that no separators are inserted.
    if (separator >= 1 && separator <= static_cast<int>(kSeparatorItems.size())) {
        o.separator = kSeparatorItems[separator - 1];
        o.insertSeparators = true;
    }
    CutSyllablesWith(edit, 1, showProgress, o);
}
