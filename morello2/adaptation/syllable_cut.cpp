// The syllable cut of one word: the cut itself, the word-initial fixes, the hiatus rule and the exceptions of
// the language engine. No document is touched, so the dictionary tools use it too.
#include "morello2/adaptation/syllable_cut.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/language/syllable_exceptions.h"
#include "morello2/language/word_lists.h"
#include "platform/system/cp1252.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Turns one word into lower-case letters with "#" at the syllable boundaries, without touching a
// document. The marked string passes through Cut, WordInitialFixes, Hiatus and then the language
// engine's exceptions, in that order, because the later steps match text in which the "#" marks
// already stand. A word that KeptWhole accepts skips these steps and comes back unmarked. The
// irregular-word test stored here is shared by all calls and has a say only when the run's
// keepIrregular option is on.
std::function<bool(std::string_view)> g_irregularTest;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// ---- the cut ----

std::string Cut(std::string_view w, bool splitDoubles) {
    // The scan goes from right to left and starts at the last letter but one, since a boundary
    // needs a letter after the consonant. A matched pattern marks its boundary in "before" and
    // moves p past the letters it has used. In "papa", p = 2 lies between two vowels, so before[2]
    // gives "pa#pa".
    const int n = static_cast<int>(w.size());
    std::vector<char> before(n + 1, 0); // before[i]: a boundary before letter i
    auto V = [&](int i) { return i >= 0 && i < n && IsVowel(w[i]); };
    auto C = [&](int i) { return i >= 0 && i < n && IsConsonant(w[i]); };
    int p = n - 2;
    while (p >= 1) {
        const char L = w[p];
        if (!IsConsonant(L) && L != 'y') {
            p -= 1;
            continue;
        }
        if (V(p - 1) && V(p + 1)) {
            if (L != 'y') before[p] = 1; // V#CV
            p -= 2;
            continue;
        }
        // V C1 C2 V: L is C2, so a "y" between a consonant and a vowel (po#lyes#ter) is not cut before.
        if (p >= 2 && IsConsonant(L) && V(p - 2) && C(p - 1) && V(p + 1)) {
            const char c1 = w[p - 1];
            // A double consonant stays together when splitDoubles is off: in "belle" p = 3 and the
            // boundary goes to p - 1, "be#lle".
            const bool split = c1 != L || splitDoubles;
            const bool inseparable = IsInseparableConsonantPair(c1, L);
            // "sc" is cut between its letters even when it counts as inseparable: "piscine" gives
            // "pis#ci#ne".
            if (inseparable || !split)
                before[(c1 == 's' && L == 'c') ? p : p - 1] = 1;
            else
                before[p] = 1;
            p -= 3;
            continue;
        }
        // Four consonants must be tried before three, because such a run would also pass the
        // three-consonant test below.
        if (p >= 3 && C(p - 3) && C(p - 2) && C(p - 1) && C(p)) {
            const char c1 = w[p - 2], c2 = w[p - 1];
            if (IsInseparableConsonantPair(c1, c2) && !(c1 == 's' && c2 == 'c'))
                before[p - 2] = 1;
            else
                before[p - 1] = 1;
            p -= 4;
            continue;
        }
        if (p >= 3 && C(p - 2) && C(p - 1) && C(p)) {
            const char c1 = w[p - 2], c2 = w[p - 1], c3 = L;
            const bool strScr = (c1 == 's' && c2 == 't' && c3 == 'r') || (c1 == 's' && c2 == 'c' && c3 == 'r');
            const bool inseparable = IsInseparableConsonantPair(c1, c2);
            // For "astre" p = 3: "str" follows a vowel at p - 3, so the boundary goes to p - 1 =
            // 2, "as#tre". Without that vowel the whole group opens the syllable.
            if ((c3 == 'r' || c3 == 'l') && (!inseparable || strScr)) {
                const bool keptDouble = c1 == c2 && !splitDoubles;
                if ((strScr || keptDouble) && !V(p - 3))
                    before[p - 2] = 1;
                else
                    before[p - 1] = 1;
                p -= 3;
            } else if (c3 == 'r' || c3 == 'l') {
                before[p - 2] = 1;
                p -= 4;
            } else if (IsInseparableConsonantPair(c2, c3)) {
                before[p - 1] = 1;
                p -= 3;
            } else {
                before[p] = 1;
                p -= 3;
            }
            continue;
        }
        p -= 1;
    }
    std::string marked;
    marked.reserve(2 * n);
    for (int i = 0; i < n; ++i) {
        if (before[i] && i > 0) marked.push_back('#');
        marked.push_back(w[i]);
    }
    return marked;
}

void WordInitialFixes(std::string& m) {
    if (m.size() <= 3) return;
    struct Fix {
        std::string_view from, to;
    };
    static constexpr Fix kFixes[] = {{"e#nn", "enn#"}, {"ann#", "a#nn"}, {"an#n", "a#nn"}, {"inn#", "i#nn"},
                                     {"in#n", "i#nn"}, {"imm#", "i#mm"}, {"im#m", "i#mm"}};
    // The first match ends the search. Both sides of a fix have the same length, so just the "#"
    // moves: "an#née" becomes "a#nnée".
    for (const Fix& f : kFixes) {
        if (StartsWith(m, f.from)) {
            m.replace(0, f.from.size(), f.to);
            return;
        }
    }
}

void Hiatus(std::string& m) {
    static constexpr std::string_view kPairs[] = {"o\xEB",
                                                  "\xE9o",
                                                  "\xE9"
                                                  "a",
                                                  "oa",
                                                  "a\xE9",
                                                  "\xE8o",
                                                  "a\xEB",
                                                  "a\xEF",
                                                  "o\xE9",
                                                  "o\xE8",
                                                  "\xE9\xE9"};
    m = platform::ToLower1252(m);
    // The length includes the "#" marks: "chaos" has five characters and keeps its "ao", while
    // "aorte", already cut once, has six and is cut between "a" and "o".
    const bool longWord = m.size() > 5;
    std::string out;
    out.reserve(m.size() + 4);
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (i > 0) {
            // A "#" already standing between two vowels keeps them from forming a pair, so no
            // boundary is doubled here.
            const std::string_view pair(m.data() + i - 1, 2);
            bool cut = longWord && pair == "ao";
            for (std::string_view p : kPairs)
                cut = cut || pair == p;
            if (cut) out.push_back('#');
        }
        out.push_back(m[i]);
    }
    m = std::move(out);
}

bool KeptWhole(const std::string& lw, const SyllableOptions& options) {
    // The test is checked for being set before the call, because calling an empty std::function
    // throws.
    return lw.size() < 3 || OneOf(lw, {"une", "elle", "unes", "elles"}) ||
           (options.keepIrregular && g_irregularTest && g_irregularTest(lw));
}

} // namespace

void SetIrregularWordTest(std::function<bool(std::string_view)> test) {
    g_irregularTest = std::move(test);
}

std::string MarkSyllablesBeforeExceptions(std::string_view word, const SyllableOptions& options) {
    const std::string lw = platform::ToLower1252(word);
    if (KeptWhole(lw, options)) return lw;
    std::string m = Cut(lw, options.splitDoubles);
    WordInitialFixes(m);
    Hiatus(m);
    return m;
}

std::string MarkSyllables(std::string_view word, const SyllableOptions& options) {
    const std::string lw = platform::ToLower1252(word);
    // Checked here as well as in the inner call, so that a word kept whole does not reach the
    // exceptions.
    if (KeptWhole(lw, options)) return lw;
    return ApplySyllableExceptions(MarkSyllablesBeforeExceptions(lw, options), "#", options.splitDoubles);
}
