// The grammar categories of words: each word sorted into one of 14 categories from the main dictionary's codes,
// the word lists and the grammar heuristics, with a context of the two words before it and the word after it.
// Windowless; the colouring of a document builds on it.
#include "morello2/adaptation/grammar_spans.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/language/grammar.h"
#include "morello2/language/word_lists.h"
#include "morello2/prediction/dictionary_tables.h"
#include "platform/system/cp1252.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Goes through a text word by word and reports the byte ranges of the words that belong to the one
// category asked for. ScanGrammarSpans drives a GrammarScanner, whose Next finds a word, looks
// ahead with FindNext, applies the rules of the category and then moves the word into the context.
// That context lives from one call to the next, so words have to be taken in text order, and
// punctuation such as a comma or a full stop cuts it. Words are compared as lower-case 1252 text,
// while the ranges refer to the original text.
template <size_t N> bool InList(std::string_view w, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}
bool IsClauseMark(char c) {
    return c == ',' || c == '.' || c == '!' || c == ';' || c == '?' || c == ':';
}
bool IsApostrophe(char c) {
    return c == '\'' || c == '\x92';
}
// Serves both the word being classified and, through nextIsVerb, the word after it.
bool IsVerbCode(int code) {
    return code >= 5 && code <= 10;
}
// An elided or lone letter: "l" or "l'".
bool IsElided(std::string_view w, std::string_view letters) {
    // "l" and "l'" pass when the letters hold an l; "le" fails on its second character.
    if (w.empty() || w.size() > 2) return false;
    if (w.size() == 2 && w[1] != '\'') return false;
    return letters.find(w[0]) != std::string_view::npos;
}

std::string Lower(std::string_view text) {
    std::string w = platform::ToLower1252(text);
    // The curly apostrophe of 1252 becomes the straight one, so the rules need only one spelling.
    // It is one byte for one byte: Next relies on offsets in the lowered word still counting from
    // the word's start in the text.
    std::replace(w.begin(), w.end(), '\x92', '\'');
    return w;
}

// Holds a view of the text, which must outlive the scanner, and an end that must not exceed the
// text's size. One scanner serves one category and one pass.
class GrammarScanner {
public:
    GrammarScanner(std::string_view text, int end, int category) : t(text), m_end(end), cat(category) {}

    // What belongs to a word depends on the category, so passes for different categories can cut
    // the same text at different places. Positions outside the range answer false, which ends the
    // loops.
    bool Letter(int pos) const {
        if (pos < 0 || pos >= m_end) return false;
        if (cat <= 6) return IsLetterOrHyphenAt(pos, false, t);
        if (cat <= 13) return IsLetterOrHyphenAt(pos, true, t);
        return IsLetterOrJoinerAt(pos, t);
    }

    // Classifies the word at the scan position; false at the end. span and resume are set.
    bool Next(int& pos, int& spanStart, int& spanEnd, bool& mark) {
        while (pos < m_end && !Letter(pos)) {
            if (IsClauseMark(t[pos])) {
                // In "il mange, la" the word "la" thus has no previous word. prev2 is cleared for
                // category 14 alone; in the others it outlives the mark.
                prev.clear();
                prevIsVerb = false;
                if (cat == 14) prev2.clear();
            }
            ++pos;
        }
        if (pos >= m_end) return false;
        const int ws = pos;
        int we = ws;
        int hyphens = 0;
        while (we < m_end && Letter(we)) {
            // A word keeps one hyphen at most and ends before the second: "mange-t-il" gives
            // "mange-t" first.
            if (t[we] == '-' && ++hyphens > 1) break;
            ++we;
        }
        // Articles and subject pronouns take their apostrophe along, so that the span of "l'"
        // covers both characters. In other categories the word is just "l".
        if ((cat == 1 || cat == 8) && we < m_end && IsApostrophe(t[we])) ++we;
        std::string word = Lower(t.substr(ws, we - ws));

        // Category 5: "mange-t-il" is read as "mange" and then the rest.
        bool splitAfterIsVerb = false;
        if (cat == 5) {
            const size_t h = word.find('-');
            // Only a compound unknown to the dictionary is split. "mange-t" becomes "mange"
            // because the rest begins with t, and "prends-le" becomes "prends" because of "le";
            // the end moves back, so the rest is scanned as a word of its own.
            if (h != std::string::npos && GetWordCategory(word) == 0) {
                const std::string before = word.substr(0, h), after = word.substr(h + 1);
                splitAfterIsVerb = IsConjugatedVerb(after);
                if (IsConjugatedVerb(before) && (IsPersonalPronoun(after) || (!after.empty() && after[0] == 't') ||
                                                 OneOf(after, {"la", "le", "les", "leur"}))) {
                    word = before;
                    we = ws + static_cast<int>(before.size());
                }
            }
        }
        // Called after the split, because the end of the word decides which word comes next.
        FindNext(we);
        const bool nextIsVerb = IsVerbCode(nextCode);
        const bool hyphenBefore = ws > 0 && t[ws - 1] == '-';

        // Holds the verdict: 0 for none, -1 for ruled out, otherwise a category number. A word may
        // end with the number of another category, which marks nothing in this pass.
        int r = 0;
        spanStart = ws;
        spanEnd = we;
        int resume = we;
        mark = false;

        if (cat == 5 || cat == 6 || cat == 12) {
            // A word can have several entries, and each known code overwrites the verdict of the
            // one before, so the last such entry counts.
            for (const DictionaryEntry& e : MainDictionary().Bucket(WordBucket(word))) {
                if (e.word != word) continue;
                const int c = e.category;
                if (IsVerbCode(c)) {
                    const bool ruledOut = IsInfinitive(prev) ||
                                          (prevIsVerb && !IsAdjective(prev) && !IsCommonNoun(prev)) ||
                                          IsPreposition(prev) || splitAfterIsVerb;
                    r = ruledOut ? -1 : 5;
                    // These lines correct one another in order. After "dans l'" the first can give
                    // 5, the second turns it into -1 because a preposition stands before the "l",
                    // and the third restores 5 for forms of être and avoir or after "puis".
                    if (IsConjugatedVerb(word) && OneOf(prev, {"l", "le", "la", "les"})) r = 5;
                    if (IsPreposition(prev2) && prev == "l") r = -1;
                    if (IsEtreForm(word) || IsAvoirForm(word) || prev == "puis") r = 5;
                } else if (c == 11) {
                    r = 6;
                } else if (c >= 24 && c <= 29) {
                    r = 12;
                    // The context can withdraw the candidate: after a form of avoir such as "a"
                    // the verdict is -1. The rules of case 12 may still change it.
                    if (IsAvoirForm(prev) ||
                        (IsAvoirForm(prev2) && IsConjugatedVerb(prev2) && IsInvariableWord(prev)) ||
                        (IsCommonNoun(word) && IsAdjective(prev)) ||
                        OneOf(word, {"grec", "grecs", "troyens", "troyen", "moyen", "moyens"}) ||
                        (IsDeterminer(prev) && !IsInDico(next)) || IsPreverbalClitic(prev) ||
                        (IsDeterminer(prev) && next.empty()))
                        r = -1;
                } else if (c == 23) {
                    r = 13;
                } else if (c == 19) {
                    r = 14;
                } else if (c == 20) {
                    r = 15;
                }
            }
        }

        switch (cat) {
        case 1:
            if (InList(word, g_articles)) r = 1;
            if ((word == "l'" || word == "l") && !nextIsVerb) {
                r = 1;
                spanEnd = ws + std::min<int>(2, we - ws);
            }
            if (OneOf(word, {"le", "la", "les"}) && nextCode > 0 && !nextIsVerb) r = 1;
            // "de la" becomes one span, and the scan resumes behind "la" so that it is not marked
            // a second time.
            if (word == "de" && OneOf(next, {"la", "l"})) {
                r = 1;
                spanEnd = resume = nextEnd;
            }
            break;
        case 2:
            if (OneOf(word, {"ce", "cet", "cette", "ces"})) r = 2;
            break;
        case 3:
            // Before a verb, as in "leur parle", the word is left out.
            if (InList(word, g_possessiveDeterminers) && !(word == "leur" && nextIsVerb)) r = 3;
            break;
        case 4:
            if (InList(word, g_indefiniteDeterminers) || InList(word, g_qualifyingIndefinites)) {
                r = 4;
                // "tout" needs a determiner or a conjugated verb after it: "tout le monde" stays,
                // "tout petit" is ruled out.
                if (OneOf(word, {"tout", "toute", "toutes", "tous"}) && !IsDeterminer(next) && !IsConjugatedVerb(next))
                    r = -1;
            } else if (IsPronoun(prev) || IsPronoun(next)) {
                r = -1;
            }
            break;
        case 5:
            // A second chance for conjugated forms the dictionary pass did not accept: at the
            // start of a clause, after a subject pronoun, before "ce" or after "ne".
            if (r != 5 && IsConjugatedVerb(word) &&
                (prev.empty() || (IsPersonalPronoun(prev) && !OneOf(prev, {"le", "les", "leur"})) || next == "ce" ||
                 prev == "ne"))
                r = 5;
            if (OneOf(word, {"supportaient",   "arpent\xE8rent",    "farcit",
                             "exau\xE7\x61",   "poss\xE9\x64\xE2t", "assemblaient",
                             "f\xEAt\xE8rent", "rembarqua",         "remport\xE8rent",
                             "reconquirent",   "ch\xE2ti\xE8rent",  "soit",
                             "invoqua",        "cessera",           "supplierai",
                             "repoussera",     "produira",          "emparerais",
                             "aiguisez",       "cong\xE9\x64ia",    "fut",
                             "survivra",       "pi\xE9tina",        "habiterions",
                             "trahissent",     "r\xE9\x63hauffa",   "fora",
                             "raccommodaient", "transmirent",       "go\xFBtaient",
                             "d\xE9truirait",  "confi\xE8rent",     "querell\xE8rent",
                             "\xE9prit",       "regretteront",      "frapperas",
                             "inclinerai",     "succombera",        "lasse",
                             "compte",         "flotteraient",      "flotte",
                             "flottent"}))
                r = 5;
            // The vetoes come last, so they also apply to the words listed just above.
            if (r == 5) {
                const bool verb = IsConjugatedVerb(word);
                if (word == "contes" || (word == "a" && prev.empty() && IsDeterminer(next)) ||
                    (verb && IsNonDefiniteDeterminer(prev)) || (verb && IsEtreForm(prev)) ||
                    OneOf(word, {"dits", "nuit", "p\xEA\x63he", "nuits", "centre", "prise", "force", "classe"}) ||
                    (IsInvariableWord(word) && word != "soit") || (IsDeterminer(prev) && IsConjugatedVerb(next)))
                    r = -1;
            }
            break;
        case 6:
            if (word == "insuffler") r = 6;
            break;
        case 7:
            if (IsCommonNoun(word)) r = 7;
            if (r == 7 && prevIsVerb) r = -1;
            if (r == 7 && IsPronoun(prev) &&
                !OneOf(prev, {"les", "le", "leur", "leurs", "l'", "ce", "ces", "cette", "cet", "en"}))
                r = -1;
            if (r == 7 && (IsInvariableWord(word) || prevIsInfinitive || IsInfinitive(word))) r = -1;
            // Placed after the vetoes, so these words stay nouns even behind a verb.
            if (OneOf(word, {"anonymat", "r\xE9ticences", "tutelle", "candidature", "r\xE9\x63hauffement", "plastique",
                             "dilatation"}))
                r = 7;
            break;
        case 8:
        // Categories 8 and 9 share the subject test, because 9 has to leave out what 8 would mark.
        case 9: {
            r = OneOf(word, {"je", "tu", "il", "on", "elle", "ils", "elles"}) ? 8 : 0;
            if (OneOf(word, {"je", "tu", "il", "on", "elle", "ils", "elles", "nous", "vous"})) {
                if (nextIsVerb || OneOf(next, {"y", "en"}) ||
                    OneOf(next, {"le", "la", "lui", "me", "se", "te", "vous", "nous", "ne", "leur", "les"}) ||
                    IsElided(nextToken, "lmst"))
                    r = 8;
                // A pronoun behind a verb, a "t" or a hyphen is inverted and counts as 9, even if
                // the lines above made it 8.
                if (prevIsVerb || prev == "t" || hyphenBefore) r = 9;
            }
            if (!prev.empty() && IsPronoun(prev) && !IsStandalonePronoun(prev)) r = -1;
            if (cat == 9) {
                // A subject leaves here unmarked. For the rest the verdict starts again from -1,
                // and the lists below decide alone. The "t" of "-t-il" is kept out by the hyphen
                // after it.
                if (r == 8) break;
                r = -1;
                if (OneOf(word, {"je",  "tu",  "il",  "on",  "se",  "me",   "te",   "s",    "m",   "y",
                                 "moi", "toi", "soi", "lui", "eux", "elle", "nous", "vous", "ils", "elles"}) ||
                    (word == "t" && !(we < m_end && t[we] == '-')))
                    r = 9;
                if (IsElided(word, "lmsjt") && (nextIsVerb || OneOf(next, {"y", "en"}))) r = 9;
                if (OneOf(word, {"en", "y"}) && OneOf(prev, {"l", "m", "s", "j", "t"})) r = 9;
                if (OneOf(word, {"leur", "le", "me", "la", "se", "te", "en", "y", "les"}) &&
                    (nextIsVerb || IsPronoun(next)))
                    r = 9;
                // Marks directly, whatever the verdict: "le" in "prends-le" counts because of the
                // hyphen.
                if (OneOf(word, {"leur", "le", "la", "lui", "les"}) && hyphenBefore) mark = true;
            }
            break;
        }
        case 10:
            r = 0;
            if (OneOf(word, {"le", "la", "les"}) &&
                OneOf(next,
                      {"mien", "tien", "sien", "n\xF4tre", "v\xF4tre", "leur", "mienne", "tienne", "sienne", "miens",
                       "tiens", "siens", "miennes", "tiennes", "siennes", "n\xF4tres", "v\xF4tres", "leurs"})) {
                // The pair is one span, "le mien", and the mark is set here because the verdict
                // stays 0.
                mark = true;
                spanEnd = resume = nextEnd;
            }
            break;
        case 11:
            if (InList(word, g_demonstrativeRelativePronouns)) r = 11;
            if (OneOf(word, {"ce", "c"})) {
                const bool keep = OneOf(next, {"que", "dont", "qu", "qu'"}) || IsConjugatedVerb(next) || hyphenBefore;
                // Overrides the list above: "ce que" is kept, "ce livre" is ruled out.
                r = keep ? 11 : -1;
            }
            if (OneOf(word, {"\xE0", "de"}) && next == "laquelle") {
                mark = true;
                spanEnd = resume = nextEnd;
            }
            break;
        case 12: {
            const bool participle = IsParticiple(word), adjective = IsAdjective(word);
            // From here on the later rule wins. A participle is ruled out after avoir and accepted
            // after être, also with an invariable word between: "a bien mangé" gives -1, "est bien
            // mangé" gives 12. The core determiners are excluded at the very end.
            if (participle && r != 12 && IsCommonNoun(prev) && adjective) r = 12;
            if (IsConjugatedVerb(word))
                r = -1;
            else if (r == 12 && IsAvoirForm(prev) && adjective && participle)
                r = -1;
            if (IsEtreForm(prev) && adjective) r = 12;
            if (participle && (IsAvoirForm(prev) || (IsInvariableWord(prev) && IsAvoirForm(prev2)))) r = -1;
            if (OneOf(word, {"f\xE9lin", "f\xE9lins", "dit", "dits", "m\xEAme", "m\xEAmes"})) r = -1;
            if (participle && IsCommonNoun(prev) && !IsInvariableWord(prev)) r = 12;
            if (participle && IsEtreForm(prev)) r = 12;
            if (participle && IsInvariableWord(prev) && IsEtreForm(prev2)) r = 12;
            if (OneOf(word, {"glaci\xE8re", "glaci\xE8res", "phr\xE9\x61tiques", "intensifs", "intensif"})) r = 12;
            if (IsCoreDeterminer(word)) r = -1;
            break;
        }
        case 13:
            r = OneOf(word, {"mais", "ou", "et", "donc", "or", "ni", "car"}) ? 13 : 0;
            break;
        case 14:
            if (InList(word, g_invariableWords) && word != "soit") r = 14;
            if (OneOf(word, {"tous", "tout", "toute", "toutes"}) && (IsDeterminer(next) || IsConjugatedVerb(next)))
                r = r == 14 ? -1 : r;
            break;
        default:
            break;
        }
        // Only adds a mark: categories 9, 10 and 11 may have set it already with another verdict.
        if (r == cat) mark = true;

        // prev2 must take its value before prev is replaced. prev becomes the word just read even
        // if the span took in the next one: after "de la" it is "de".
        prev2 = prev;
        prev = word;
        prevIsVerb = IsConjugatedVerb(word);
        prevIsInfinitive = IsInfinitive(word);
        pos = resume;
        return true;
    }

private:
    // Looks ahead without moving the scan. A clause mark in between leaves next empty and its code
    // 0, but nextToken is still filled: behind "mange" in "mange, il" only nextToken is "il".
    void FindNext(int from) {
        next.clear();
        nextToken.clear();
        nextCode = 0;
        nextEnd = from;
        bool clause = false;
        int p = from;
        while (p < m_end && !IsVowelOrConsonant(t[p])) {
            if (IsClauseMark(t[p])) clause = true;
            ++p;
        }
        int q = p;
        while (q < m_end && IsLetterOrJoinerAt(q, t))
            ++q;
        nextToken = Lower(t.substr(p, q - p));
        if (clause) return;
        q = p;
        while (q < m_end && IsLetterOrHyphenAt(q, false, t))
            ++q;
        next = Lower(t.substr(p, q - p));
        nextEnd = q;
        nextCode = GetWordCategory(next);
    }

    std::string_view t;
    int m_end;
    int cat;
    std::string prev, prev2, next, nextToken;
    bool prevIsVerb = false, prevIsInfinitive = false;
    int nextCode = 0, nextEnd = 0;
};

} // namespace

// Returns false only when the pump stops the scan; spans reported until then stand. An unknown
// category yields no span and counts as complete. The start must not be negative, since the text
// is read from it directly.
bool ScanGrammarSpans(std::string_view text, int start, int end, int category, const std::function<bool(int)>& pump,
                      const std::function<void(int, int)>& span) {
    if (category < 1 || category > 14) return true;
    end = std::min(end, static_cast<int>(text.size()));
    GrammarScanner scanner(text, end, category);
    int pos = start, a = 0, b = 0;
    bool mark = false;
    while (true) {
        // Asked before each word, and once more before the end is found.
        if (pump && !pump(pos)) return false;
        if (!scanner.Next(pos, a, b, mark)) break;
        if (mark && a < b) span(a, b);
    }
    return true;
}

// Without a pump the scan cannot be stopped, so its result needs no test. A negative start is
// raised to 0 here.
std::vector<std::pair<int, int>> FindGrammarSpans(std::string_view text, int start, int end, int category) {
    std::vector<std::pair<int, int>> spans;
    ScanGrammarSpans(text, std::max(0, start), end, category, nullptr, [&](int a, int b) { spans.emplace_back(a, b); });
    return spans;
}
