// The spelling check: known words, the word scanner, the checking pass and the step-by-step check.
#include "morello2/language/spell_check.h"

#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_tables.h"
#include "platform/system/cp1252.h"

#include <algorithm>

// Finds unknown words in the editor's text, either marking them all in one pass or stopping at one
// word at a time. Both ways cut the text with NextWordRange, test each piece through
// IsKnownWordInRange and IsKnownWord, and reach the editor through SpellCheckView.
// FindFirstMisspelling fixes the range and the position from which FindNextMisspelling resumes, so
// it comes first. The ignore list is shared: a word ignored while stepping is passed over by
// CheckSpelling too.
std::vector<std::string> g_ignoredWords;
std::string g_pendingMisspelling;
int g_misspellingStart = 0;
int g_misspellingEnd = 0;

void ResetSpellCheckGlobals() {
    g_ignoredWords.clear();
    g_pendingMisspelling.clear();
    g_misspellingStart = 0;
    g_misspellingEnd = 0;
}

namespace {

// Exact byte comparison, so the list and the word must already be in the same case.
bool Contains(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// The check's range: up to the end of the selection when there is one, else the whole text; always from 0.
int RangeEnd(SpellCheckView& view, const std::string& text) {
    int start = 0;
    int end = 0;
    view.GetSelection(start, end);
    const int length = static_cast<int>(text.size());
    // A bare caret (start equal to end) is no selection and gives the whole text; the clamp keeps
    // a selection end beyond the text inside it.
    if (start < end) return std::clamp(end, 0, length);
    return length;
}

// Stops at the first unrecognised word from `from`: marks and selects it and keeps it as the pending word.
// Returns false when the scan reached the end; lastStart is the start of the last word scanned (or -1).
bool StopAtNextMisspelling(SpellCheckView& view, SpellCheckState& state, const std::string& text, int from, int end,
                           int& lastStart) {
    lastStart = -1;
    while (std::optional<TextRange> word = NextWordRange(text, from, end)) {
        lastStart = word->start;
        std::string found;
        if (!IsKnownWordInRange(text, found, word->start, word->end)) {
            view.FindSuggestions(found, word->start);
            if (!found.empty()) g_pendingMisspelling = found;
            g_misspellingStart = word->start;
            g_misspellingEnd = word->end;
            view.MarkMisspelled(word->start, word->end);
            view.SetSelection(word->start, word->end);
            // Resuming after the word, not at it, keeps the next step from stopping on the same
            // word again.
            state.spellCheckPos = word->end;
            return true;
        }
        from = word->end;
    }
    return false;
}

void ReportFinished(SpellCheckView& view, int caret) {
    view.ShowSpellingWindow(false);
    view.SetSelection(caret, caret);
    view.ShowMessage(SpellCheckFinishedText());
}

// The endings of an ordinal written in figures: 1er, 1re, 2e, 3ème, 2nd, 2nde, and their plurals.
constexpr std::string_view kOrdinalEndings[] = {"e",  "er",  "re",  "\xE8re",  "\xE8me",  "eme",  "nd",  "nde",
                                                "es", "ers", "res", "\xE8res", "\xE8mes", "emes", "nds", "ndes"};

// A number is not a word to correct: "8", "2025", each half of "12,50", "1914-1918", and an ordinal such as "2e".
bool IsNumberWord(std::string_view lower) {
    // Skips leading figures and hyphens, then looks at what is left: "1914-1918" leaves nothing
    // and passes, "2e" leaves "e", which is listed, and "2b" leaves "b", which is not. A lone "-"
    // has no digit and fails.
    size_t i = 0;
    bool digit = false;
    for (; i < lower.size() && ((lower[i] >= '0' && lower[i] <= '9') || lower[i] == '-'); ++i)
        digit = digit || lower[i] != '-';
    if (!digit) return false;
    const std::string_view ending = lower.substr(i);
    return ending.empty() ||
           std::find(std::begin(kOrdinalEndings), std::end(kOrdinalEndings), ending) != std::end(kOrdinalEndings);
}

} // namespace

bool IsKnownWord(std::string_view word) {
    // The tests below all use this lower-cased form, which is why FindNextMisspelling lower-cases
    // a word before ignoring it.
    const std::string lower = platform::ToLower1252(word);
    if (IsNumberWord(lower)) return true;
    if (Contains(g_ignoredWords, lower)) return true;
    if (MainDictionary().Holds(WordBucket(lower), lower)) return true;
    return SpellingListHas(lower);
}

bool IsSpellWordChar(char ch) {
    // The cast keeps accented bytes from being negative where char is signed, and lower-casing
    // first means the cases need only the small letters.
    const unsigned char c = platform::ToLower1252(static_cast<unsigned char>(ch));
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') return true;
    switch (c) {
    case 0x9C: // oe
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3:
    case 0xE4: // a with accents
    case 0xE7: // c cedilla
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB: // e
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF: // i
    case 0xF1: // n tilde
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF6: // o
    case 0xF9:
    case 0xFA:
    case 0xFB:
    case 0xFC: // u
    case 0xFD:
    case 0xFF: // y
    case 0xDF: // sharp s
        return true;
    default:
        return false;
    }
}

// Ranges are half-open. The apostrophe is no word character, so "l'eau" gives [0, 1) and then,
// from 1, [2, 5). A word that crosses end is cut there.
std::optional<TextRange> NextWordRange(std::string_view text, int from, int end) {
    end = std::min(end, static_cast<int>(text.size()));
    int i = std::max(from, 0);
    while (i < end && !IsSpellWordChar(text[i]))
        ++i;
    if (i >= end) return std::nullopt;
    int j = i;
    while (j < end && IsSpellWordChar(text[j]))
        ++j;
    return TextRange{i, j};
}

std::string SpellCheckStatusText() {
    return "V\xE9rification orthographique en cours...";
}
std::string SpellCheckFinishedText() {
    // The literal is split because a hex escape takes every hex digit that follows it, and "e" is
    // one.
    return "La verification orthographique est termin\xE9"
           "e";
}

bool IsKnownWordInRange(std::string_view text, std::string& word, int start, int end) {
    const int length = static_cast<int>(text.size());
    start = std::clamp(start, 0, length);
    // Clamping end against the already clamped start keeps the length from going negative.
    end = std::clamp(end, start, length);
    word.assign(text.substr(start, end - start));
    return word.empty() || IsKnownWord(word);
}

void CheckSpelling(SpellCheckView& view, SpellCheckState& state) {
    state.spellCheckRunning = 1;
    view.BeginTreatment(SpellCheckStatusText());
    const std::string text = view.GetText();
    state.spellMarksShown = 1;
    // The range must be read before the loop, which moves the selection to each unknown word.
    const int end = RangeEnd(view, text);
    view.SetProgress(0);
    bool first = true;
    int position = 0;
    while (view.SpellCheckSwitchedOn()) {
        const std::optional<TextRange> word = NextWordRange(text, position, end);
        if (!word) break;
        // The division is sound because a word was found before end, so end is above 0. Position
        // 50 of 200 shows 25.
        view.SetProgress(static_cast<int>(100.0 * position / end));
        if (view.PumpAndTakeCancel()) break; // the cancel path restores the view like the normal end
        std::string found;
        if (!IsKnownWordInRange(text, found, word->start, word->end)) {
            // Suggestions are asked for the first unknown word only; the later ones are just
            // marked.
            if (first) view.FindSuggestions(found, word->start);
            first = false;
            view.MarkMisspelled(word->start, word->end);
            view.SetSelection(word->start, word->end);
        }
        position = word->end;
    }
    view.SetProgress(101);
    view.EndTreatment();
    state.spellCheckRunning = 0;
}

void FindFirstMisspelling(SpellCheckView& view, SpellCheckState& state) {
    state.spellCheckPos = 0;
    view.ClearSpellingWindow();
    g_pendingMisspelling.clear();
    const std::string text = view.GetText();
    int start = 0;
    int end = 0;
    view.GetSelection(start, end);
    // The end is stored now because stopping at a word replaces the user's selection. A caret
    // alone stores -1, so later steps run to the end of the text as it then stands.
    state.spellCheckEnd = start < end ? RangeEnd(view, text) : -1;
    int lastStart = -1;
    if (StopAtNextMisspelling(view, state, text, 0, RangeEnd(view, text), lastStart)) {
        view.ShowSpellingWindow(true);
        return;
    }
    // Without a single word in the range lastStart is -1, and the caret goes to 0.
    ReportFinished(view, std::max(lastStart, 0));
}

void FindNextMisspelling(SpellCheckView& view, SpellCheckState& state, int ignorePending) {
    view.ClearSpellingWindow();
    if (!g_pendingMisspelling.empty() && ignorePending)
        g_ignoredWords.push_back(platform::ToLower1252(g_pendingMisspelling));
    // Cleared after its use above, so that another call after the end of the check does not add
    // the same word again.
    g_pendingMisspelling.clear();
    const std::string text = view.GetText();
    if (state.spellCheckPos > static_cast<int>(text.size())) return;
    int lastStart = -1;
    const int length = static_cast<int>(text.size());
    // The text is read afresh at each step and may have become shorter than the stored end.
    const int end = state.spellCheckEnd < 0 ? length : std::min(state.spellCheckEnd, length);
    if (StopAtNextMisspelling(view, state, text, state.spellCheckPos, end, lastStart)) return;
    ReportFinished(view, lastStart >= 0 ? lastStart : state.spellCheckPos);
}

std::vector<std::string> PlainSpellCheckView::MarkedWords() const {
    std::vector<std::string> words;
    for (const TextRange& r : marks)
        words.push_back(m_text.substr(r.start, r.end - r.start));
    return words;
}
