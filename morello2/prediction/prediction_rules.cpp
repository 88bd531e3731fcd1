// The agreement filters and the context rules of the prediction list. The rules run in a fixed order and the
// order is part of their meaning; each block below carries the number of its rule so that the tests can name it.
#include "morello2/prediction/prediction_rules.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/language/grammar.h"
#include "morello2/language/word_categories.h"
#include "morello2/language/word_lists.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"

#include <initializer_list>
#include <string>

using namespace category;

namespace {

using Words = std::initializer_list<std::string_view>;

// Both ends count. Callers pass the first and last category of a block, such as kVerbPerson1 and
// kVerbPerson6, so the categories of a block must stay numbered in a row with no foreign category
// between them.
bool In(int v, int low, int high) {
    return v >= low && v <= high;
}

bool OneOf(int v, std::initializer_list<int> values) {
    for (int x : values)
        if (v == x) return true;
    return false;
}

bool StartsWith(std::string_view w, std::string_view prefix) {
    // substr cuts its length to what the word has, so a word shorter than the prefix simply
    // compares unequal: "q" does not start with "qu". An empty prefix matches every word.
    return w.substr(0, prefix.size()) == prefix;
}

// Noun categories are listed one by one, whereas verbs, participles, adjectives and determiners
// are tested as ranges. A new noun category has to be added here, or none of the noun flags will
// see it.
bool IsNounCat(int k) {
    return k == kNounFS || k == kNounMS || k == kNounPlural || k == kNounFP || k == kNounMP;
}
// Plural nouns and adjectives of either gender. Plural participles are not counted, so a rule that
// asks for a plural through this test refuses them.
bool IsPluralCat(int k) {
    return OneOf(k, {kNounPlural, kAdjectiveP, kAdjectiveMP, kAdjectiveFP, kNounFP, kNounMP});
}

// Words with accents, in code page 1252.
constexpr std::string_view kA = "\xE0";        // à
constexpr std::string_view kEte = "\xE9t\xE9"; // été
constexpr std::string_view kEtre = "\xEAtre";  // être
constexpr std::string_view kTres = "tr\xE8s";  // très
// The literal is cut in two because a hexadecimal escape takes every hexadecimal digit that
// follows: written in one piece, the "a" would be read as part of the escape and not as a letter.
constexpr std::string_view kCa = "\xE7"
                                 "a";     // ça
constexpr std::string_view kNe = "n\xE9"; // né
// Cut for the same reason: "e" is a hexadecimal digit too.
constexpr std::string_view kNee = "n\xE9"
                                  "e"; // née

// Elided forms appear with and without their apostrophe because both spellings can reach the
// rules. "ne" and "n'" are in the list as well, since they stand in the same place before a verb;
// "en" and "y" are not, and rules that want them add them by hand.
bool IsObjectPronoun(std::string_view w) {
    return IsOneOf(w, "la", "les", "leur", "lui", "vous", "nous", "me", "m'", "m", "le", "l'", "l", "se", "s'", "s",
                   "te", "t'", "t", "ne", "n'", "n");
}

// The candidate and the context in the notation of the rules.
struct Candidate {
    // A view into the dictionary entry, not a copy, so a Candidate must not be kept across a
    // change of the table. An empty view means there is no such entry, and the three filters
    // answer 0 to it before reading anything else.
    std::string_view w;
    int k = 0;
    float f = 0.0f;
    bool verb = false, participle = false, adjective = false, determiner = false, noun = false;
};

// Reads one dictionary entry and works out its category flags once, so that the rules can test
// c.noun or c.verb without repeating the ranges.
Candidate CandidateAt(int bucket, int position) {
    Candidate c;
    const DictionaryTable& table = PredictionDictionary();
    // A position outside the bucket gives back the empty candidate with all flags false. The
    // bucket itself is not checked here; it goes to Count as received.
    if (position < 0 || position >= table.Count(bucket)) return c;
    const DictionaryEntry& e = table.Entry(bucket, position);
    c.w = e.word;
    c.k = e.category;
    c.f = e.frequency;
    c.verb = In(c.k, kVerbPerson1, kVerbPerson6);
    c.participle = In(c.k, kParticipleMS, kParticipleFP);
    c.adjective = In(c.k, kAdjectiveS, kAdjectiveFP);
    c.determiner = In(c.k, kDeterminerEither, kDeterminerPlural);
    c.noun = IsNounCat(c.k);
    return c;
}

// The stored states and the rules number the two gendered plurals the opposite way round. Swapping
// 4 and 5 converts in both directions, since doing it twice gives the first value back; other
// values pass unchanged.
int SwapPlurals(int v) {
    return v == 4 ? 5 : v == 5 ? 4 : v;
}

// The rows of gender and number: the participle and adjective categories each value accepts.
bool FitsGenderNumber(int value, int k) {
    // As the lists show, 1 is masculine singular, 2 feminine singular, 3 singular of either
    // gender, 4 masculine plural, 5 feminine plural and 6 plural of either gender. kAdjectiveS and
    // kAdjectiveP fit both genders of their number. Any other value, 0 included, fits nothing, so
    // an unknown agreement refuses every adjective and participle tested here.
    switch (value) {
    case 1:
        return OneOf(k, {kParticipleMS, kAdjectiveS, kAdjectiveMS});
    case 2:
        return OneOf(k, {kParticipleFS, kAdjectiveS, kAdjectiveFS});
    case 3:
        return OneOf(k, {kParticipleMS, kParticipleFS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS});
    case 4:
        return OneOf(k, {kParticipleMP, kAdjectiveP, kAdjectiveMP});
    case 5:
        return OneOf(k, {kParticipleFP, kAdjectiveP, kAdjectiveFP});
    case 6:
        return OneOf(k, {kParticipleMP, kParticipleFP, kAdjectiveP, kAdjectiveMP, kAdjectiveFP});
    default:
        return false;
    }
}

// The two sets of rules are numbered separately, so rule 5 of one has nothing to do with rule 5 of
// the other and the kind must go with the number.
enum class Rules { Agreement, Context };

// The condition of a rule, noted in the trace when it holds.
bool Held(Rules kind, int rule, bool condition) {
    // The caller has already evaluated the condition and gets it back unchanged, so tracing cannot
    // alter a verdict. A rule is noted as soon as its condition holds, even when its block then
    // returns nothing and the rules go on.
    if (condition && g_ruleTrace) {
        if (kind == Rules::Agreement)
            g_ruleTrace->agreement.set(static_cast<std::size_t>(rule));
        else
            g_ruleTrace->context.set(static_cast<std::size_t>(rule));
    }
    return condition;
}

// A step that always applies.
void Step(int rule) {
    // Marks a step without a condition, so the trace shows that the verdict got that far.
    Held(Rules::Context, rule, true);
}

} // namespace

// Null means no tracing. Nothing in these rules allocates or frees the trace: whoever sets the
// pointer must keep the object alive while candidates are judged.
RuleTrace* g_ruleTrace = nullptr;

// The rules must go through these accessors rather than read the stored state: a stored 5 comes
// out as 4, which FitsGenderNumber matches with masculine plurals. Read directly, it would accept
// feminine ones.
int AgreementGenderNumber() {
    return SwapPlurals(g_agreementState);
}
void SetAgreementGenderNumber(int value) {
    g_agreementState = SwapPlurals(value);
}
// The saved value is kept apart from the current one. Rules 13 and 63 of ContextRulesVerdict judge
// adjectives and participles against this one.
int SavedGenderNumber() {
    return SwapPlurals(g_savedAgreementState);
}
void SetSavedGenderNumber(int value) {
    g_savedAgreementState = SwapPlurals(value);
}

// Takes a snapshot of the two context words as the globals stand now. The flags do not follow
// later changes: when context rule 58 rewrites g_contextCategory, x.adjective or x.noun still
// describe the word as it was first classed.
ContextClasses ComputeContextClasses() {
    const int cc = g_contextCategory;
    const int bc = g_contextCategoryBefore;
    ContextClasses c;
    c.verb = In(cc, kVerbPerson1, kVerbPerson6);
    c.participle = In(cc, kParticipleMS, kParticipleFP);
    c.adjective = In(cc, kAdjectiveS, kAdjectiveFP);
    c.determiner = In(cc, kDeterminerEither, kDeterminerPlural);
    c.noun = IsNounCat(cc);
    c.beforeParticiple = In(bc, kParticipleMS, kParticipleFP);
    c.beforeAdjective = In(bc, kAdjectiveS, kAdjectiveFP);
    c.beforeDeterminer = In(bc, kDeterminerEither, kDeterminerPlural);
    c.beforeNoun = IsNounCat(bc);
    // "été" is also the noun for summer. If it counted as nominal, context rule 11 would clear
    // g_contextIsEte on the very word that flag is about.
    c.nominal = (c.adjective || c.determiner || c.noun) && g_contextWord != kEte;
    c.wordAvoir = IsAvoirForm(g_contextWord);
    c.wordEtre = IsEtreForm(g_contextWord);
    c.beforeAvoir = IsAvoirForm(g_contextWordBefore);
    c.beforeEtre = IsEtreForm(g_contextWordBefore);
    return c;
}

// Runs the numbered rules from the top; the first one that returns decides, so moving a rule
// changes the answers of those after it. The result is 1, 0 or -1, and -1 must not be tested as a
// boolean, where it would count as true. An entry with a frequency of exactly 60000 is accepted
// before any grammar is looked at. Rule 45 also writes g_personBeforeQui, which rule 51 reads once
// "qui" has become the word before the context word.
int AgreementFilter(int bucket, int position, const ContextClasses& x) {
    // Cleared for each candidate, so the trace describes the last one judged. The context half is
    // left alone; ContextRulesVerdict clears that one.
    if (g_ruleTrace) g_ruleTrace->agreement.reset();
    const Candidate c = CandidateAt(bucket, position);
    if (c.w.empty()) return 0;
    const std::string_view w = c.w;
    const int k = c.k;
    const std::string_view cw = g_contextWord;
    const std::string_view wb = g_contextWordBefore;
    const int cc = g_contextCategory;
    const int bc = g_contextCategoryBefore;
    const bool cwAvoir = x.wordAvoir, cwEtre = x.wordEtre;
    const bool wbAvoir = x.beforeAvoir, wbEtre = x.beforeEtre;
    const bool plural = IsPluralCat(k);
    // "d'" with its apostrophe is not included here, while the flag of the same name in
    // ContextRulesVerdict does include it.
    const bool cwDe = IsOneOf(cw, "d", "de");

    /* 1 */ if (Held(Rules::Agreement, 1, c.f == 60000.0f))
        return 1;
    /* 2 */ if (Held(Rules::Agreement, 2, x.determiner && (k == kPronoun || k == kSubjectPronoun1)))
        return 0;
    /* 3 */ if (Held(Rules::Agreement, 3, cwDe && IsOneOf(wb, "pas", "rien", "moins", "plus")))
        return (c.noun || c.adjective) ? 1 : 0;
    /* 4 */ if (Held(Rules::Agreement, 4, (x.participle || x.adjective) && IsOneOf(w, "ce", "cette", "cet", "ces")))
        return 1;
    /* 5 */ if (Held(Rules::Agreement, 5, cw == "si" && (k == kPronoun || k == kSubjectPronoun1 || c.determiner)))
        return 1;
    /* 6 */ if (Held(Rules::Agreement, 6, cw == "ne" && IsOneOf(w, "pas", "rien", "plus")))
        return 1;
    /* 7 */ if (Held(Rules::Agreement, 7,
                     (x.noun || x.adjective) && IsOneOf(w, "de", "d", "des", "du", "le", "la", "les", "un")))
        return 1;
    /* 8 */ if (Held(Rules::Agreement, 8,
                     (x.beforeNoun || x.beforeAdjective || x.beforeParticiple) && IsOneOf(cw, "les", "le", "la") &&
                         c.verb))
        return -1;
    /* 9 */ if (Held(Rules::Agreement, 9, IsOneOf(w, "au", "aux") && (x.noun || x.adjective)))
        return 1;
    /* 10 */ if (Held(Rules::Agreement, 10, cw == "par" && (c.adjective || c.noun)))
        return 1;
    /* 11 */ if (Held(Rules::Agreement, 11, (wbEtre || wbAvoir) && cc == kAdverb && c.participle))
        return -1;
    /* 12 */ if (Held(Rules::Agreement, 12, cwEtre || cwAvoir)) {
        // Forms of être and avoir take adverbs at once. This has to stand before the refusal three
        // lines down, which would drop them.
        if (k == kAdverb) return 1;
        if (cwEtre && c.adjective) return -1;
        if (cwAvoir && w == "de") return -1;
        // From here on, with an auxiliary as context word, the candidate can be nothing but a
        // participle or a determiner. Later rules that deal with participles rely on this and on
        // rule 13, which refuses participles after any other word.
        if (!c.participle && !c.determiner) return 0;
    }
    /* 13 */ if (Held(Rules::Agreement, 13, !cwAvoir && !cwEtre && c.participle))
        return 0;
    /* 14 */ if (Held(Rules::Agreement, 14, !wbAvoir && !wbEtre && IsOneOf(cw, "pas", "rien", "moins", "plus"))) {
        if (c.participle) return 0;
        // Accepts the infinitive of "ne pas manger". It must come before rule 36, which refuses
        // infinitives after a word classed as an adverb.
        if (k == kInfinitive) return 1;
    }
    /* 15 */ if (Held(Rules::Agreement, 15, wb == "beaucoup" && cwDe))
        return plural ? 1 : 0;
    /* 16 */ if (Held(Rules::Agreement, 16, cw == "j" && k == kVerbPerson1))
        return 1;
    /* 17 */ if (Held(Rules::Agreement, 17, IsOneOf(cw, "l", "le", "la") && plural))
        return 0;
    /* 18 */ if (Held(Rules::Agreement, 18, IsOneOf(cw, "plusieurs", "quelques") && (c.adjective || c.noun)))
        return plural ? 1 : 0;
    /* 19 */ if (Held(Rules::Agreement, 19, (x.noun || x.adjective) && (k == kSubjectPronoun1 || c.determiner)))
        return 0;
    /* 20 */ if (Held(Rules::Agreement, 20,
                      wb == "de" && (x.determiner || cc == kPronoun || IsOneOf(cw, "nous", "vous")) &&
                          k == kInfinitive))
        return 1;
    /* 21 */ if (Held(Rules::Agreement, 21, IsOneOf(cw, "s", "se") && IsAvoirForm(w)))
        return 0;
    /* 22 */ if (Held(Rules::Agreement, 22, cwDe)) {
        // Must precede the acceptance of infinitives below: a form of être or avoir classed as a
        // verb would otherwise let the infinitive through there.
        if ((wbAvoir || wbEtre) && k == kInfinitive) return 0;
        if (w == "assez") return 1;
        if (IsOneOf(w, "au", "aux")) return 0;
        if (In(bc, kVerbPerson1, kVerbPerson6)) {
            // Fixed phrases such as "d'abord", "d'accord" and "d'ordinaire". They are nouns or
            // adjectives that the next line would refuse: after a verb and "d", "accord" returns 1
            // here, while another noun goes on and returns 0.
            if (IsOneOf(w, "abord", "accord", "ordinaire", "assez")) return 1;
            if (c.noun || c.adjective || c.participle) return 0;
            if (k == kInfinitive) return 1;
        }
    }
    /* 23 */ if (Held(Rules::Agreement, 23,
                      cc == kSubjectPronoun1 && k != kPronoun && k != kSubjectPronoun1 && !c.determiner && !c.verb))
        return 0;
    /* 24 */ if (Held(Rules::Agreement, 24, cw == "par")) {
        if (OneOf(k, {kNounPlural, kNounFP, kNounMP})) return 0;
        // The infinitive is refused after "par" when the punctuation flag is set. With the flag at
        // 0 nothing is decided here and the candidate goes on to the later rules.
        if (g_contextAfterPunctuation == 1 && k == kInfinitive) return 0;
    }
    /* 25 */ if (Held(Rules::Agreement, 25,
                      IsOneOf(cw, "tous", "toutes") && IsOneOf(w, "les", "ces", "leurs", "vos", "nos", "ses", "mes")))
        return 1;
    /* 26 */ if (Held(Rules::Agreement, 26, cw == "tout" && IsOneOf(w, "le", "l", "leur", "son", "mon", "ton", "cet")))
        return 1;
    /* 27 */ if (Held(Rules::Agreement, 27, cw == "toute" && IsOneOf(w, "la", "l", "leur", "sa", "ma", "ta", "cette")))
        return 1;
    /* 28 */ if (Held(Rules::Agreement, 28,
                      bc == kSubjectPronoun1 && (x.determiner || cc == kPronoun || cc == kSubjectPronoun1)))
        return ((g_contextAfterPunctuation == 0 || k != kInfinitive) && (c.verb || k == kInfinitive)) ? -1 : 0;
    /* 29 */ if (Held(Rules::Agreement, 29,
                      IsOneOf(wb, "pour", "sans", "outre", "par", "de", kA, "hormis") &&
                          IsOneOf(cw, "le", "les", "l") && k == kInfinitive))
        return 1;
    /* 30 */ if (Held(Rules::Agreement, 30, bc == kPreposition && x.determiner && k == kInfinitive))
        return 0;
    /* 31 */ if (Held(Rules::Agreement, 31, cw == "en")) {
        // After "en", whatever is not an infinitive, a pronoun, a present participle or a
        // determiner is refused, so nouns stop here. "cours" is let through for "en cours".
        if (k != kInfinitive && k != kPronoun && k != kPresentParticiple && !c.determiner && w != "cours") return 0;
        if (g_contextAfterPunctuation == 1 && k == kInfinitive) return 0;
    }
    /* 32 */ if (Held(Rules::Agreement, 32, cw == "et" && k == kInfinitive && g_contextAfterPunctuation == 1))
        return 0;
    /* 33 */ if (Held(Rules::Agreement, 33, cw == kA && (k == kConjunction || c.noun || IsOneOf(w, kA, "au", "aux"))))
        return 0;
    /* 34 */ if (Held(Rules::Agreement, 34, x.beforeDeterminer && x.adjective && !c.noun))
        return 0;
    /* 35 */ if (Held(Rules::Agreement, 35, bc == kSubjectPronoun1 && IsOneOf(cw, "le", "l", "les") && !c.verb))
        return 0;
    /* 36 */ if (Held(Rules::Agreement, 36, cc == kAdverb)) {
        // The infinitive after "pas", "rien", "moins" and "plus" does not suffer from this when no
        // auxiliary stands before them, since rule 14 has already accepted it.
        if (k == kInfinitive || c.noun || k == kSubjectPronoun1) return 0;
        if (c.participle) return -1;
    }
    /* 37 */ if (Held(Rules::Agreement, 37, x.verb && !cwEtre && c.adjective))
        return 0;
    /* 38 */ if (Held(Rules::Agreement, 38, cwDe)) {
        // The articles and "de" itself have to go before the next line, which would accept those
        // stored as determiners. "nous" and "vous" are spared because they can follow "de", unlike
        // subject pronouns such as "je".
        if ((k == kSubjectPronoun1 && !IsOneOf(w, "nous", "vous")) || IsOneOf(w, "de", "des", "du", "d")) return 0;
        if (k == kInfinitive || c.determiner) return 1;
    }
    /* 39 */ if (Held(Rules::Agreement, 39, IsOneOf(wb, "d", "de"))) {
        // Two words after "de", verbs and pronouns are refused. Infinitives after "de" and a
        // determiner or pronoun, as in "de le faire", were accepted by rule 20.
        if (c.verb || c.participle || k == kSubjectPronoun1 || k == kPronoun) return 0;
        if (IsOneOf(cw, "nous", "vous") && wb != "d") return k == kInfinitive ? 1 : 0;
    }
    /* 40 */ if (Held(Rules::Agreement, 40, cwDe)) {
        if (In(bc, kVerbPerson1, kVerbPerson6) || bc == kAdverb) {
            // Rules 3 and 15 have already answered for "pas de", "rien de", "moins de", "plus de"
            // and "beaucoup de", so this refusal of nouns concerns the other adverbs before "de".
            if (c.noun) return 0;
            if (c.adjective) return 1;
        }
        if (c.participle) return 0;
        if (k == kInfinitive && x.beforeNoun) return 0;
        if ((k == kSubjectPronoun1 && !IsOneOf(w, "nous", "vous")) || IsOneOf(w, "de", "des", "du", "d")) return 0;
    }
    /* 41 */ if (Held(Rules::Agreement, 41,
                      IsOneOf(cw, "des", "du") && (k == kInfinitive || k == kSubjectPronoun1 || c.participle)))
        return 0;
    /* 42 */ if (Held(Rules::Agreement, 42, IsOneOf(cw, "dans", "sous", "sur", "devant", "derriere"))) {
        // These prepositions open a noun group, so a determiner or a pronoun is expected next, as
        // in "dans la" or "sur ces".
        if (c.determiner || k == kPronoun) return 1;
        // A few program names are used without an article after "dans" and "sous". They are
        // compared in lower case and must be tested before the refusal that follows.
        if (IsOneOf(cw, "dans", "sous") &&
            IsOneOf(w, "firefox", "windows", "internet", "word", "microsoft", "openoffice", "penwick"))
            return 1;
        // The rule always decides: nothing typed after one of these five words reaches rule 43 or
        // beyond.
        return 0;
    }
    /* 43 */ if (Held(Rules::Agreement, 43, cw == "pour"))
        return (k == kInfinitive || k == kPronoun || IsOneOf(w, "nous", "vous") || c.determiner) ? 1 : 0;
    /* 44 */ if (Held(Rules::Agreement, 44, wb == "afin" && IsOneOf(cw, "de", "d", "d'")))
        return k == kInfinitive ? 1 : 0;
    /* 45 */ if (Held(Rules::Agreement, 45, cw == "qui"))
        g_personBeforeQui = g_expectedPerson;
    /* 46 */ if (Held(Rules::Agreement, 46, cw == "en" && k == kPresentParticiple))
        return 1;
    /* 47 */ if (Held(Rules::Agreement, 47, g_contextIsEte == 1 && k == kInfinitive))
        return 0;
    /* 48 */ if (Held(Rules::Agreement, 48, cw == "ce"))
        return (OneOf(k, {kNounMS, kAdjectiveS, kAdjectiveMS}) ||
                (StartsWith(w, "qu") && (k == kPronoun || k == kConjunction)))
                   ? 1
                   : 0;
    /* 49 */ if (Held(Rules::Agreement, 49,
                      IsOneOf(w, "lui", "les", "la", "leur", "s", "se", "le", "l", "l'", "te", "t", "t'", "me", "m",
                              "m'", "ne", "n", "n'", "vous", "s'y", "n'y", "m'en") &&
                          (x.noun || x.adjective || cw == "autres")))
        return 1;
    /* 50 */ if (Held(Rules::Agreement, 50, x.noun || x.adjective)) {
        // Must come before the next line, which refuses pronouns after a noun and would take these
        // three words along if they are stored as such.
        if (IsOneOf(w, "qui", "nous", "vous")) return 1;
        if (x.noun && (c.noun || OneOf(k, {kInfinitive, kPronoun, kSubjectPronoun1}))) return 0;
    }
    /* 51 */ if (Held(Rules::Agreement, 51, wb == "qui" && (IsObjectPronoun(cw) || StartsWith(cw, "m'")))) {
        // With "qui" and an object pronoun before it, as in "qui la", the next word has to be a
        // verb.
        if (!c.verb) return 0;
        // Persons 1 to 6 map to the verb categories by adding kVerbPerson1 - 1, so person 3 asks
        // for kVerbPerson3. The range test keeps a person outside 1 to 6 from pointing at a
        // category that is no verb. A verb of another person is not refused here; it goes on to
        // the next rules.
        if (In(g_personBeforeQui, 1, 6) && k == g_personBeforeQui + (kVerbPerson1 - 1)) return 1;
    }
    /* 52 */ if (Held(Rules::Agreement, 52, cc == kPreposition && IsOneOf(w, "d", "de")))
        return 1;
    /* 53 */ if (Held(Rules::Agreement, 53, g_contextIsEte == 1 && cwAvoir && k == kInfinitive))
        return 1;
    /* 54 */ if (Held(Rules::Agreement, 54, w == kEte && !cwAvoir))
        return 0;
    /* 55 */ if (Held(Rules::Agreement, 55, cw == kEte && k == kInfinitive))
        return 1;
    /* 56 */ if (Held(Rules::Agreement, 56, c.adjective || c.participle)) {
        // True when the candidate is an adjective or a participle that is missing from the list
        // for its kind. The lists name what agrees with the noun before.
        const auto reject = [&](std::initializer_list<int> adjectives, std::initializer_list<int> participles) {
            return (c.adjective && !OneOf(k, adjectives)) || (c.participle && !OneOf(k, participles));
        };
        // An adjective that agrees is not accepted here, it just survives: after kNounMS,
        // kAdjectiveFS returns 0, while kAdjectiveMS and kAdjectiveS go on to rule 57.
        if (cc == kNounFS && reject({kAdjectiveS, kAdjectiveFS}, {kParticipleFS})) return 0;
        if (cc == kNounMS && reject({kAdjectiveS, kAdjectiveMS}, {kParticipleMS})) return 0;
        if (cc == kNounPlural && reject({kAdjectiveP, kAdjectiveMP, kAdjectiveFP}, {kParticipleMP, kParticipleFP}))
            return 0;
        if (cc == kNounFP && reject({kAdjectiveP, kAdjectiveFP}, {kParticipleFP})) return 0;
        if (cc == kNounMP && reject({kAdjectiveP, kAdjectiveMP}, {kParticipleMP})) return 0;
    }
    /* 57 */ if (Held(Rules::Agreement, 57, IsOneOf(cw, "n", "ne") && bc < kDeterminerEither && !StartsWith(w, cw)))
        return (k == kVerbPerson2 || k == kVerbPerson5) ? 1 : 0;
    /* 58 */ if (Held(Rules::Agreement, 58, cw == kA)) {
        // "le" and "les" are left out of this list on purpose of the test below: "à" contracts
        // with them into "au" and "aux".
        if (IsOneOf(w, "la", "leur", "lui", "vous", "nous", "me", "m'", "m", "l'", "l", "se", "s'", "s", "te", "t'",
                    "t", "ne", "n'", "n"))
            return 1;
        if (k == kInfinitive || k == kAdverb) return 1;
        // The four contracting words, adjectives and participles fall through to the refusal; what
        // remains gets -1. Nouns do not come this far, as rule 33 refuses them after "à".
        if (!IsOneOf(w, "le", "les", "lesquels", "lesquelles") && !c.adjective && !c.participle) return -1;
        return 0;
    }
    /* 59 */ if (Held(Rules::Agreement, 59, wb != kA))
        return -1;
    /* 60 */ if (Held(Rules::Agreement, 60, IsObjectPronoun(cw))) {
        // Rule 59 has returned -1 unless the word before is "à", so from here to the end the
        // context is "à" plus one word. After "à l" a singular noun or adjective is accepted, as
        // in "à l'école".
        if (cw == "l" && OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS})) return 1;
        // The pronouns other than "la" leave room for the infinitive alone, as in "à lui dire".
        if (cw != "la") return k == kInfinitive ? 1 : 0;
        // "la" may be an article or a pronoun, so "à la maison" and "à la voir" are both accepted;
        // the rest is refused and rule 61 is not reached.
        if (OneOf(k, {kNounFS, kAdjectiveS, kAdjectiveFS})) return 1;
        return k == kInfinitive ? 1 : 0;
    }
    /* 61 */ if (Held(Rules::Agreement, 61,
                      bc == kInfinitive && IsOneOf(cw, "et", "ou") && (c.verb || c.adjective || c.participle)))
        return 0;
    /* 62 */ if (Held(Rules::Agreement, 62,
                      cc == kSubjectPronoun1 && (c.adjective || c.participle || k == kInfinitive)))
        return 0;
    /* 63 */ if (Held(Rules::Agreement, 63, w == kEte))
        return cwAvoir ? 1 : 0;
    /* 64 */ if (Held(Rules::Agreement, 64, x.beforeNoun && c.noun && (x.participle || x.adjective)))
        return 0;
    /* 65 */ if (Held(Rules::Agreement, 65, cw == "en")) {
        if ((x.beforeNoun && c.noun) || k == kPronoun || k == kPresentParticiple || w == "cas") return 1;
        if (IsOneOf(wb, "vous", "nous", "leur", "lui") && k != kInfinitive && !c.verb) return 0;
    }
    /* 66 */ if (Held(Rules::Agreement, 66, IsOneOf(cw, kCa, "cela") && c.adjective))
        return 0;
    /* 67 */ if (Held(Rules::Agreement, 67, w == "leur" && x.verb))
        return 1;
    /* 68 */ if (Held(Rules::Agreement, 68,
                      (cc == kSubjectPronoun1 || cc == kPronoun) &&
                          (c.adjective || (!In(bc, kVerbPerson1, kVerbPerson6) && k == kInfinitive))))
        return 0;
    /* 69 */ if (Held(Rules::Agreement, 69, bc == kSubjectPronoun1)) {
        if ((x.determiner || cc == kPronoun) && !c.verb) return 0;
        if (cc == kSubjectPronoun1) {
            if (IsOneOf(w, "l", "le", "les")) return 1;
            if (!c.verb) return 0;
        }
    }
    /* 70 */ if (Held(Rules::Agreement, 70, cw == "l"))
        return (OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS}) ||
                In(k, kAbsent, kDeterminerPlural))
                   ? 1
                   : 0;
    /* 71 */ {
        // Noted without a condition: seeing 71 in a trace tells that the filter got this far, not
        // that the number decided.
        Held(Rules::Agreement, 71, true);
        const int number = GetNumberAgreement(cw);
        // A context word known to be singular admits singular nouns and adjectives and refuses
        // everything else, verbs and adverbs included. With 2 the same holds for plurals. Other
        // numbers leave the choice to the rules below.
        if (number == 1) return OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS}) ? 1 : 0;
        if (number == 2 || (number == 0 && wb == "beaucoup" && cwDe)) return plural ? 1 : 0;
    }
    /* 72 */ if (Held(Rules::Agreement, 72, x.determiner)) {
        // An adverb cannot follow a determiner whose number did not already settle the matter in
        // rule 71.
        if (k == kAdverb) return 0;
        if (IsOneOf(wb, "dans", "sous", "sur", "devant", "derriere") && k == kInfinitive) return 0;
    }
    /* 73 */ if (Held(Rules::Agreement, 73,
                      (w == "qui" && (x.adjective || x.noun)) || (cw == "d" && IsOneOf(w, "en", "y")) ||
                          (cw == "afin" && IsOneOf(w, "de", "d", "d'")) ||
                          (IsOneOf(cw, "un", "une") && IsOneOf(w, "d", "de", "des")) ||
                          (cw == "pas" && IsOneOf(w, "plusieurs", "plus", "encore", "ou", "et", "moins"))))
        return 1;
    /* 74 */ if (Held(Rules::Agreement, 74, !IsOneOf(cw, "plusieurs", "quelques"))) {
        if (!cwEtre && !cwAvoir) return -1;
        return (k == kPronoun || k == kSubjectPronoun1) ? 0 : -1;
    }
    return plural ? 1 : 0;
}

// Judges a candidate against the determiner before it and answers 0 or 1, without the -1 of
// AgreementFilter and without touching any shared state or trace.
int DeterminerAgreementFilter(int bucket, int position) {
    const Candidate c = CandidateAt(bucket, position);
    if (c.w.empty()) return 0;
    const std::string_view cw = g_contextWord;
    const int k = c.k;
    if (IsOneOf(cw, "d", "de")) {
        // As in AgreementFilter, the refusals come first; the infinitive is accepted next, and
        // other candidates after "de" run through the lists below to the final 1.
        if ((k == kSubjectPronoun1 && !IsOneOf(c.w, "nous", "vous")) || IsOneOf(c.w, "de", "des", "du", "d")) return 0;
        if (k == kInfinitive) return 1;
    }
    // The lists name the categories that are refused. A category not named passes, so after "le" a
    // verb or an adverb gets 1 just like kNounMS, and this function alone does not prove that a
    // word fits.
    if (IsOneOf(cw, "le", "un", "mon", "ton", "son", "du"))
        return OneOf(k, {kNounFS, kNounPlural, kAdjectiveFS, kAdjectiveP, kNounFP, kNounMP}) ? 0 : 1;
    if (IsOneOf(cw, "la", "une", "ma", "sa", "ta"))
        return OneOf(k, {kNounMS, kNounPlural, kAdjectiveMS, kAdjectiveP, kNounFP, kNounMP}) ? 0 : 1;
    if (IsOneOf(cw, "l", "l'", "leur", "votre", "notre"))
        return OneOf(k, {kNounPlural, kAdjectiveP, kNounFP, kNounMP}) ? 0 : 1;
    if (IsOneOf(cw, "les", "ses", "mes", "tes", "nos", "vos", "leurs"))
        return OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS}) ? 0 : 1;
    // A context word that is none of the determiners above refuses nothing.
    return 1;
}

// Unlike AgreementFilter this does not stop at the first match: the rules overwrite one another
// and the last to speak counts, so their order is the priority. The result is 0 or 1. Judging a
// candidate also writes shared state: the agreement values, the expected person, the relative
// values, g_contextIsEte, g_contextCategory and g_afterAvoirForm can all change, so the call is
// not a plain query and the order of candidates can matter.
int ContextRulesVerdict(int bucket, int position, const ContextClasses& x) {
    if (g_ruleTrace) g_ruleTrace->context.reset();
    const Candidate c = CandidateAt(bucket, position);
    if (c.w.empty()) return 0;
    const std::string_view w = c.w;
    const int k = c.k;
    const std::string_view cw = g_contextWord;
    const std::string_view wb = g_contextWordBefore;
    const int bc = g_contextCategoryBefore;
    const bool cwAvoir = x.wordAvoir, cwEtre = x.wordEtre;
    const bool cwDe = IsOneOf(cw, "de", "d", "d'");
    const bool wbDe = IsOneOf(wb, "de", "d", "d'");
    const bool bVerb = In(bc, kVerbPerson1, kVerbPerson6);
    // Two verdicts run side by side. v is the running answer and conf its confirmation; rule 103
    // keeps an accepted v only if conf is 1 too. A rule that sets v = 1 alone therefore needs conf
    // from an earlier or later rule, while v = 0 alone is enough to refuse when there is a
    // previous word.
    int v = 0;
    int conf = 0;
    // Replaces whatever the earlier rules decided, in both verdicts.
    const auto both = [&](bool value) { v = conf = value ? 1 : 0; };
    // A success raises both verdicts, a failure lowers v and leaves conf at its earlier value.
    const auto confirm = [&](bool value) {
        v = value ? 1 : 0;
        if (value) conf = 1;
    };

    // Stage 1: agreement preparation.
    /* 1 */ if (Held(Rules::Context, 1, AgreementGenderNumber() == 6)) {
        // Value 6 is a plural of unknown gender; a plural noun in the context can now settle it.
        // After kNounFP it becomes 5, so the rule no longer holds for the next candidate. Another
        // category gives 0 here and leaves the state at 6.
        const int cc = g_contextCategory;
        const int value = cc == kNounFP ? 5 : cc == kNounMP ? 4 : cc == kNounPlural ? 6 : 0;
        if (value != 0) {
            SetAgreementGenderNumber(value);
            SetSavedGenderNumber(value);
        }
    }
    /* 2 */ if (Held(Rules::Context, 2, IsOneOf(cw, "nous", "vous", "lui", "leur"))) {
        // After a noun these words are object pronouns and the noun is the subject: "le chat nous"
        // calls for a verb in person 3, "les chats nous" for person 6.
        if (bc == kNounFS || bc == kNounMS) g_expectedPerson = 3;
        if (bc == kNounPlural || bc == kNounFP || bc == kNounMP) g_expectedPerson = 6;
    }

    // Stage 2: the base verdict.
    /* 3 */ Step(3);
    bool s = IsAllowedAfterCategory(g_contextCategory, k, cw, w);
    // The category table does not have the last word here: a noun directly after a verb is refused
    // in the base verdict even if the table allows it.
    if (x.verb && c.noun) s = false;
    /* 4 */ Step(4);
    // After a subject pronoun the base verdict is open, because the choice of the verb's person
    // belongs to the calls in rule 7.
    bool base = g_contextCategory == kSubjectPronoun1 ? true : s;
    if (x.participle && c.verb) base = true;
    /* 5 */ if (Held(Rules::Context, 5, wb == "certains" && cw == "des")) {
        SetAgreementGenderNumber(5);
        SetSavedGenderNumber(5);
        if (k == kNounMP) base = false;
    } else if (wb == "certaines" && cw == "des") {
        SetAgreementGenderNumber(4);
        SetSavedGenderNumber(4);
        if (k == kNounFP) base = false;
    }
    /* 6 */ if (Held(Rules::Context, 6, c.determiner && (x.adjective || x.noun || x.verb)))
        base = !IsOneOf(w, "sien", "tiennes", "tiens", "mienne", "sienne", "tienne");
    /* 7 */ Step(7);
    // All three tests must agree, and they run from left to right: MatchesAgreementState is not
    // called when the pronoun test or the base verdict has already failed. This gives v and conf
    // their first values.
    both(FitsPronounContext(g_contextCategory, k, cw, wb, w) && base && MatchesAgreementState(bucket, position, cw));
    /* 8 */ if (Held(Rules::Context, 8, IsOneOf(cw, "pas", "plus", "toujours", "jamais") && x.adjective))
        v = 1;

    // Stage 3: relative words and être.
    /* 9 */ if (Held(Rules::Context, 9, IsOneOf(cw, "que", "qu", "qu'", "dont"))) {
        // Remembers the word before "que" or "dont" for the clause that follows. gn uses the
        // numbers of FitsGenderNumber: a kNounFS before "que" gives gender and number 2 and person
        // 3, a kNounMP gives 4 and 6.
        int gn = 0, person = 0;
        if (bc == kNounFS || bc == kAdjectiveFS)
            gn = 2, person = 3;
        else if (bc == kNounMS || bc == kAdjectiveMS)
            gn = 1, person = 3;
        else if (bc == kNounPlural || bc == kAdjectiveP)
            gn = 6, person = 6;
        else if (bc == kAdjectiveS)
            gn = 3, person = 3;
        else if (bc == kAdjectiveMP || bc == kNounMP)
            gn = 4, person = 6;
        else if (bc == kAdjectiveFP || bc == kNounFP)
            gn = 5, person = 6;
        // Written even when both are 0, so a "que" that follows neither a noun nor an adjective
        // wipes what an earlier one left.
        g_relativeGenderNumber = gn;
        g_relativePerson = person;
    }
    /* 10 */ if (Held(Rules::Context, 10, g_relativeGenderNumber != 0 && (x.adjective || x.determiner || x.noun)))
        g_relativeGenderNumber = 0;
    /* 11 */ if (Held(Rules::Context, 11, x.nominal))
        g_contextIsEte = 0;
    /* 12 */ if (Held(Rules::Context, 12,
                      g_afterEtreForm || g_contextIsEte == 1 || cw == kEtre || g_relativeGenderNumber != 0)) {
        /* 13 */ Step(13);
        // Starts again from the confirmed verdict, which drops the acceptance that rule 8 put in v
        // alone.
        v = conf;
        if ((c.adjective || c.participle) && g_contextCategory >= kDeterminerEither) {
            int expected;
            if (g_relativeGenderNumber != 0) {
                // In a relative clause the agreement goes with the word before "que". In "les
                // pommes que j'ai mangées", a kNounFP before "que" gives 5, which lets
                // kParticipleFP through.
                expected = g_relativeGenderNumber;
                // The saved value is wiped for good, not just for this test. Rule 63 reads it
                // later in the same call, and 0 fits no adjective.
                SetSavedGenderNumber(0);
            } else {
                expected = SavedGenderNumber();
            }
            // With 2 expected, kParticipleFS, kAdjectiveS and kAdjectiveFS pass and the masculine
            // and plural forms fail. An expected value of 0 fails them all.
            v = FitsGenderNumber(expected, k) ? 1 : 0;
        }
        /* 14 */ if (Held(Rules::Context, 14, k == kAdverb || k == kInfinitive || k <= kDeterminerPlural))
            v = 1;
        /* 15 */ if (Held(Rules::Context, 15, g_relativeGenderNumber == 0 && g_contextIsEte == 0)) {
            // With no relative word pending, the participle after avoir stays masculine singular,
            // here with an adverb in between, as in "a bien mangé". Rule 15 excludes the relative
            // case because there the participle agrees with the object placed before it.
            if (x.beforeAvoir && g_contextCategory == kAdverb && c.participle) v = k == kParticipleMS;
            if (cwAvoir && c.participle) v = k == kParticipleMS;
        }
        /* 16 */ Step(16);
        // Makes the result of this stage the confirmed one, so acceptances made by rules 14 and 15
        // in v alone can reach the end.
        conf = v;
    }

    // Stage 4: rules by the previous word. They read the context category as it stands, rule 58 changing it.
    const auto cc = [] { return g_contextCategory; };
    const bool ctxVerb = x.verb;
    /* 17 */ if (Held(Rules::Context, 17, cw == "beaucoup" && w == "de"))
        v = 1;
    /* 18 */ if (Held(Rules::Context, 18, IsOneOf(cw, "et", "ou"))) {
        // "et" and "ou" join like with like: a singular noun calls for a singular noun of either
        // gender, an infinitive for an infinitive, a participle for the same participle category.
        bool p = ((bc == kNounFS || bc == kNounMS) && (k == kNounFS || k == kNounMS)) ||
                 ((bc == kNounPlural || bc == kNounFP || bc == kNounMP) &&
                  (k == kNounPlural || k == kNounFP || k == kNounMP)) ||
                 (bc == kInfinitive && k == kInfinitive) || (In(bc, kParticipleMS, kParticipleFP) && k == bc) ||
                 (bc == kAdjectiveS && (k == kAdjectiveMS || k == kAdjectiveP)) ||
                 (bc == kAdjectiveFS && (k == kAdjectiveS || k == kAdjectiveFS)) ||
                 (bc == kAdjectiveMS && (k == kAdjectiveS || k == kAdjectiveMS)) ||
                 (bc == kAdjectiveP && (k == kAdjectiveFP || k == kAdjectiveMP)) ||
                 (bc == kAdjectiveMP && (k == kAdjectiveP || k == kAdjectiveMP)) ||
                 (bc == kAdjectiveFP && (k == kAdjectiveP || k == kAdjectiveFP));
        if (IsOneOf(w, "aux", kA, "des", "de", "d", "d'") || c.verb) p = true;
        // Words that can open a new group are accepted whatever stands before the conjunction.
        // When nothing fits, v alone is lowered and conf keeps its value.
        if (p || c.determiner || OneOf(k, {kPreposition, kInfinitive, kPronoun, kSubjectPronoun1}))
            both(true);
        else
            v = 0;
    }
    /* 19 */ if (Held(Rules::Context, 19, IsOneOf(cw, "j", "j'")))
        both(k == kVerbPerson1);
    /* 20 */ if (Held(Rules::Context, 20, IsOneOf(cw, "c", "c'")))
        both(w == "est");
    /* 21 */ if (Held(Rules::Context, 21, cw == "parce"))
        v = IsOneOf(w, "que", "qu'");
    /* 22 */ if (Held(Rules::Context, 22, cw == kA))
        v = OneOf(k, {kInfinitive, kAdverb, kPronoun, kSubjectPronoun1}) || IsDeterminerCandidate(bucket, position);
    /* 23 */ if (Held(Rules::Context, 23, cw == "au"))
        v = k == kNounMS;
    /* 24 */ if (Held(Rules::Context, 24, ctxVerb && IsOneOf(w, "au", "aux")))
        both(true);
    /* 25 */ if (Held(Rules::Context, 25, cw == "aux" && IsPluralCat(k)))
        v = 1;
    /* 26 */ if (Held(Rules::Context, 26, cw == kTres))
        v = v && OneOf(k, {kAdverb, kAdjectiveS, kAdjectiveFS, kAdjectiveP, kAdjectiveMP, kAdjectiveFP});
    /* 27 */ if (Held(Rules::Context, 27, cw == "un"))
        v = OneOf(k, {kNounMS, kAdjectiveS, kAdjectiveMS}) || IsOneOf(w, "pour", "de", "d");
    /* 28 */ if (Held(Rules::Context, 28, cw == "une"))
        v = OneOf(k, {kNounFS, kAdjectiveS, kAdjectiveFS}) || IsOneOf(w, "pour", "de", "d");
    /* 29 */ if (Held(Rules::Context, 29, cw == "de")) {
        if (c.noun)
            v = 1;
        else if (OneOf(k, {kInfinitive, kPronoun, kAdjectiveP, kAdjectiveMP, kAdjectiveFP}) ||
                 (IsDeterminerCandidate(bucket, position) && !IsOneOf(w, "une", "un", "du", "de")))
            v = 1;
    }
    /* 30 */ if (Held(Rules::Context, 30, IsOneOf(cw, "votre", "notre")))
        v = OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS});
    /* 31 */ if (Held(Rules::Context, 31, IsOneOf(cw, "son", "ton", "mon", "un", "cet", "du", "certain", "au"))) {
        // Refusal is the starting point, in v alone, and it also undoes what rules 23 and 27
        // accepted after "au" and "un". The lines below then raise both verdicts for what fits.
        v = 0;
        // These two nouns are feminine but begin with a vowel, so French puts "son", "ton" and
        // "mon" before them. The masculine list on the next line would not let them in.
        if (IsOneOf(w, "utilisation", "application") && IsOneOf(cw, "son", "ton", "mon")) both(true);
        if (OneOf(k, {kNounMS, kAdjectiveS, kAdjectiveMS})) both(true);
    }
    /* 32 */ if (Held(Rules::Context, 32, x.noun && IsOneOf(w, "des", "de", "d'", "d")))
        both(true);
    /* 33 */ if (Held(Rules::Context, 33, cw == "ce")) {
        v = 0;
        if (OneOf(k, {kNounMS, kAdjectiveS, kAdjectiveMS}) || IsOneOf(w, "que", "qui") || StartsWith(w, "qu'"))
            both(true);
    }
    /* 34 */ if (Held(Rules::Context, 34, cw == "leur")) {
        v = 0;
        // "leur" is both a pronoun and a determiner, hence the mix: an infinitive for "leur
        // parler", a singular noun for "leur maison".
        if (OneOf(k, {kInfinitive, kNounFS, kNounMS, kAdjectiveS, kAdjectiveMS})) both(true);
    }
    /* 35 */ if (Held(Rules::Context, 35, cw == "le")) {
        v = 0;
        // Here too "le" has two readings, the pronoun of "le faire" and the article of "le chat".
        // Rule 56 narrows this again when "de" stands before it.
        if (OneOf(k, {kInfinitive, kNounMS, kAdjectiveS, kAdjectiveMS})) both(true);
    }
    /* 36 */ if (Held(Rules::Context, 36, cw == "la")) {
        v = 0;
        if (OneOf(k, {kInfinitive, kNounFS, kAdjectiveS, kAdjectiveFS})) both(true);
    }
    /* 37 */ if (Held(Rules::Context, 37, IsOneOf(cw, "l'", "l"))) {
        v = 0;
        // The elided article hides its gender, so singular nouns of both genders pass, next to the
        // infinitive of "l'ouvrir".
        if (OneOf(k, {kInfinitive, kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS})) both(true);
    }
    /* 38 */ if (Held(Rules::Context, 38, IsOneOf(cw, "ta", "ma", "sa", "cette", "une", "certaine")))
        v = OneOf(k, {kNounFS, kAdjectiveS, kAdjectiveFS});
    /* 39 */ if (Held(Rules::Context, 39, cw == "chaque")) {
        v = 0;
        if (OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS})) both(true);
    }
    /* 40 */ if (Held(Rules::Context, 40,
                      IsOneOf(cw, "leurs", "mes", "ses", "tes", "les", "ces", "nos", "vos", "quelques", "aux", "des",
                              "certains") &&
                          IsPluralCat(k)))
        v = 1;
    /* 41 */ if (Held(Rules::Context, 41,
                      IsOneOf(cw, "toutes", "certaines") &&
                          OneOf(k, {kNounPlural, kAdjectiveP, kAdjectiveMP, kNounMP})))
        v = 1;
    /* 42 */ if (Held(Rules::Context, 42,
                      IsOneOf(cw, "l", "l'") && OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS})))
        v = 1;
    /* 43 */ if (Held(Rules::Context, 43, cw == "les" && k == kInfinitive))
        both(true);
    /* 44 */ if (Held(Rules::Context, 44,
                      g_afterEtreForm && In(bc, kParticipleMS, kParticipleFP) && IsObjectPronoun(cw) && cw != "nous"))
        v = k == kInfinitive;
    /* 45 */ if (Held(Rules::Context, 45, x.participle && c.adjective))
        v = 0;
    /* 46 */ if (Held(Rules::Context, 46, cc() == kInfinitive)) {
        // One infinitive may follow another, as in "vouloir manger", but v alone is raised; for
        // the common verbs of this kind rule 47 confirms it.
        if (k == kInfinitive) {
            v = 1;
            // "être" and "avoir" call for a participle instead, so the infinitive loses both
            // verdicts.
            if (IsOneOf(cw, kEtre, "avoir")) both(false);
        } else if (c.participle && !IsOneOf(cw, kEtre, "avoir")) {
            v = 0;
        }
    }
    /* 47 */ if (Held(Rules::Context, 47,
                      k == kInfinitive &&
                          IsOneOf(cw, "savoir", "vouloir", "aller", "devoir", "aimer", "d\xE9tester",
                                  "pr\xE9"
                                  "f\xE9rer",
                                  "adorer", "faire", "venir", "voir", "pr\xE9voir", "falloir", "pouvoir")))
        both(true);
    /* 48 */ if (Held(Rules::Context, 48,
                      wb == "de" && IsOneOf(cw, "les", "lui", "vous", "nous", "me", "m'", "m", "le", "l'", "l", "se",
                                            "s'", "s", "te", "t'", "t", "ne", "n'", "n"))) {
        // The infinitive of "de le faire". A failure here does not touch conf, so a later rule
        // that raises v alone can still succeed.
        confirm(k == kInfinitive || k == kPresentParticiple);
        // "de ne pas": these three words are no infinitives and the line above has just refused
        // them, so they are raised again here.
        if (cw == "ne" && IsOneOf(w, "pas", "plus", "rien")) both(true);
    }
    /* 49 */ if (Held(Rules::Context, 49, IsObjectPronoun(cw))) {
        // A verb after a subject or noun and an object pronoun, as in "il la voit". v alone is
        // raised: whether the person is right is examined in rules 91 and 93.
        if (c.verb && (In(bc, kDeterminerEither, kDeterminerPlural) ||
                       OneOf(bc, {kNounFS, kNounMS, kNounPlural, kPronoun, kSubjectPronoun1, kNounFP})))
            v = 1;
        if (k == kPresentParticiple) both(true);
    }
    /* 50 */ if (Held(Rules::Context, 50, wbDe && In(cc(), kAdjectiveS, kAdjectiveFP))) {
        const int ccv = cc();
        // Between "de" and its noun the adjective decides: after kAdjectiveFP, kNounFP and
        // kNounPlural pass and kNounMP fails. kNounPlural carries no gender of its own, so every
        // plural adjective takes it.
        both(((ccv == kAdjectiveS || ccv == kAdjectiveMS) && k == kNounMS) ||
             ((ccv == kAdjectiveS || ccv == kAdjectiveFS) && k == kNounFS) ||
             (In(ccv, kAdjectiveP, kAdjectiveFP) && k == kNounPlural) ||
             ((ccv == kAdjectiveP || ccv == kAdjectiveFP) && k == kNounFP) ||
             ((ccv == kAdjectiveP || ccv == kAdjectiveMP) && k == kNounMP));
    }
    /* 51 */ if (Held(Rules::Context, 51, cw == "de"))
        both(OneOf(k, {kInfinitive, kParticipleMP, kParticipleFP, kNounFS, kNounMS, kNounPlural, kNounFP, kNounMP}) ||
             IsObjectPronoun(w));
    /* 52 */ if (Held(Rules::Context, 52, wb == "en" && IsObjectPronoun(cw)))
        both(k == kPresentParticiple);
    /* 53 */ if (Held(Rules::Context, 53,
                      wbDe && IsOneOf(cw, "lui", "vous", "nous", "me", "m'", "m", "le", "l'", "l", "se", "s'", "s",
                                      "te", "t'", "t", "ne", "n'", "n")))
        both(k == kInfinitive || IsOneOf(w, "l'", "le", "l"));
    /* 54 */ if (Held(Rules::Context, 54, cw == "y" && ((!c.verb && !bVerb) || (k != kInfinitive && bVerb))))
        both(false);
    /* 55 */ if (Held(Rules::Context, 55, cw == "par" && w == "de"))
        both(true);
    /* 56 */ if (Held(Rules::Context, 56, wb == "de")) {
        // "de la" can go before a feminine noun or an infinitive, but "de le" before a noun
        // contracts into "du". So "le" keeps the infinitive alone, and the masculine nouns that
        // rule 35 accepted are refused here.
        if (cw == "la")
            both(OneOf(k, {kInfinitive, kNounFS, kAdjectiveS, kAdjectiveFS}));
        else if (cw == "le")
            both(k == kInfinitive);
        else if (IsOneOf(cw, "l", "l'"))
            both(OneOf(k, {kInfinitive, kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS}));
    }
    /* 57 */ if (Held(Rules::Context, 57, cw == "du"))
        both(k == kNounMS);
    /* 58 */ if (Held(Rules::Context, 58, cwDe)) {
        // Changes the shared category, not a local copy, and nothing in this function puts it
        // back. Later rules that call cc() now see a preposition, while the flags in x still hold
        // the former class.
        g_contextCategory = kPreposition;
        // Sets both verdicts anew for "de", so whatever rule 51 decided is replaced.
        both(c.adjective || c.determiner || c.noun || OneOf(k, {kInfinitive, kPronoun, kSubjectPronoun1}));
    }
    /* 59 */ if (Held(Rules::Context, 59, IsNounCat(bc) && cwDe))
        confirm(k == kInfinitive || c.noun || c.adjective);
    /* 60 */ if (Held(Rules::Context, 60, bc == kInfinitive && IsObjectPronoun(cw) && (c.verb || k == kInfinitive)))
        both(false);
    /* 61 */ {
        Step(61);
        const int ccv = cc();
        const bool beforeNoun = x.beforeNoun;
        if (ccv == kAdjectiveS) {
            // Refuse first, then accept the agreeing nouns, unless a noun already stands before
            // the adjective. With kNounMS as candidate and no noun before, the result goes to 0
            // and back to 1; in "chat rouge" the adjective already has its noun, and the 0 stays.
            if (c.noun) both(false);
            if ((k == kNounFS || k == kNounMS) && !beforeNoun) both(true);
        } else if (ccv == kAdjectiveFS) {
            if (c.noun && !beforeNoun) both(false);
            // Unlike the other adjective cases, the matching noun is accepted even when a noun
            // stands before the adjective.
            if (k == kNounFS) both(true);
        } else if (ccv == kAdjectiveMS) {
            if (c.noun) both(false);
            if (k == kNounMS && !beforeNoun) both(true);
        } else if (ccv == kAdjectiveP) {
            // No refusal comes first in this case, so a noun that is not accepted here keeps its
            // earlier verdict.
            if (OneOf(k, {kNounPlural, kNounFP, kNounMP}) && !beforeNoun) both(true);
        } else if (ccv == kAdjectiveMP) {
            if (c.noun) both(false);
            if ((k == kNounPlural || k == kNounMP) && !beforeNoun) both(true);
        } else if (ccv == kAdjectiveFP) {
            if (c.noun) both(false);
            if ((k == kNounPlural || k == kNounFP) && !beforeNoun) both(true);
        }
    }
    /* 62 */ if (Held(Rules::Context, 62, cw == kA && k == kInfinitive))
        both(true);
    /* 63 */ if (Held(Rules::Context, 63, c.adjective && cc() >= kDeterminerEither && AgreementGenderNumber() != 0))
        both(FitsGenderNumber(SavedGenderNumber(), k));
    /* 64 */ if (Held(Rules::Context, 64,
                      bc == kConjunction && IsOneOf(cw, "le", "l") && (k == kVerbPerson3 || k == kVerbPerson6)))
        both(true);
    /* 65 */ if (Held(Rules::Context, 65, x.adjective || x.participle)) {
        if (IsOneOf(w, "du", "des", "de", "d", "d'")) both(true);
        // Two adjectives or participles do not follow each other directly. After a participle the
        // infinitive is accepted again by rule 69.
        if (c.adjective || c.participle || k == kInfinitive) both(false);
    }
    /* 66 */ if (Held(Rules::Context, 66, cwDe)) {
        if (cw == "de" && IsOneOf(w, "plus", "moins")) both(true);
        if (k == kPresentParticiple) {
            // The state is cleared because this candidate is being judged, not because the word
            // was typed; reading g_afterAvoirForm after the list is built gives the changed value.
            g_afterAvoirForm = 0;
            both(false);
        }
        if (k == kInfinitive) {
            g_afterAvoirForm = 0;
            both(true);
        }
        if (c.adjective || c.determiner ||
            OneOf(k, {kSubjectPronoun1, kPronoun, kNounPlural, kNounFP, kNounMP, kNounMS, kNounFS}))
            both(true);
    }
    /* 67 */ if (Held(Rules::Context, 67, IsNounCat(cc()))) {
        const int ccv = cc();
        // All adjectives are refused first and those that agree come back below: after kNounMS,
        // kAdjectiveFS stays at 0, kAdjectiveS and kAdjectiveMS return to 1. A participle that
        // does not agree keeps its earlier verdict.
        if (c.adjective) both(false);
        const bool kept =
            (ccv == kNounMS && OneOf(k, {kParticipleMS, kAdjectiveS, kAdjectiveMS})) ||
            (ccv == kNounFS && OneOf(k, {kParticipleFS, kAdjectiveS, kAdjectiveFS})) ||
            (ccv == kNounPlural && OneOf(k, {kParticipleMP, kParticipleFP, kAdjectiveP, kAdjectiveMP, kAdjectiveFP})) ||
            (ccv == kNounFP && OneOf(k, {kParticipleFP, kAdjectiveP, kAdjectiveFP})) ||
            (ccv == kNounMP && OneOf(k, {kParticipleMP, kAdjectiveP, kAdjectiveMP}));
        if (kept || IsOneOf(w, "du", "des", "de", "d", "d'")) both(true);
    }
    /* 68 */ if (Held(Rules::Context, 68, bVerb)) {
        // After a verb these words are read as pronouns of a following infinitive, as in "veut le
        // faire". Verdicts given earlier for "le" or "la" as articles are replaced; rule 79 opens
        // the noun reading again.
        if (IsOneOf(cw, "nous", "vous", "lui", "m", "le", "la", "n", "leur", "s", "t", "m'", "n'", "s'", "t'", "me",
                    "se", "te"))
            both(k == kInfinitive);
        // Has to follow the line above, which has just refused nouns after "leur": "mange leur
        // pain" needs the determiner reading as well.
        if (cw == "leur") both(OneOf(k, {kInfinitive, kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS}));
        if (cw == "leurs") both(IsPluralCat(k));
    }
    // Shared by rules 69 and 75, so a word added here is accepted after participles and also after
    // "pas", "plus", "rien", "toujours" and "jamais".
    static const Words rule69 = {"la",   "les", "des", "mes", "ces",  "tes",  "vos", "nos", "votre", "du",
                                 "leur", "lui", "et",  "ou",  "vous", "nous", "me",  "m'",  "m",     "le",
                                 "l'",   "l",   "se",  "s'",  "s",    "te",   "t'",  "t",   "ne",    "n'",
                                 "n",    "de",  "d'",  "d",   "que",  "qu'",  "qu"};
    /* 69 */ if (Held(Rules::Context, 69, x.participle)) {
        // Whatever can open a new group after a participle is accepted, the rest refused. A verb
        // is neither: it keeps its verdict, which rule 4 had opened.
        if (OneOf(k, {kInfinitive, kAdverb, kPreposition}) || OneOf(w, rule69))
            both(true);
        else if (!c.verb)
            both(false);
    }
    /* 70 */ if (Held(Rules::Context, 70, cw == "aucun")) {
        both(OneOf(k, {kNounMS, kAdjectiveS, kAdjectiveMS}));
        // "aucun" can also stand alone as a pronoun, as in "aucun ne" and "aucun de", words that
        // the line above has refused.
        if (IsOneOf(w, "n", "ne", "de", "des")) both(true);
    }
    /* 71 */ if (Held(Rules::Context, 71, cw == "aucuns"))
        both(OneOf(k, {kNounPlural, kAdjectiveP, kAdjectiveFP, kNounFP}) || IsOneOf(w, "n'", "n", "ne", "de", "des"));
    /* 72 */ if (Held(Rules::Context, 72, cw == "aucune")) {
        both(OneOf(k, {kNounFS, kAdjectiveS, kAdjectiveFS}));
        if (IsOneOf(w, "n'", "n", "ne", "de", "des")) both(true);
    }
    /* 73 */ if (Held(Rules::Context, 73, cw == "aucunes")) {
        both(OneOf(k, {kNounPlural, kAdjectiveP, kAdjectiveMP, kNounMP}));
        if (IsOneOf(w, "n'", "n", "ne", "de", "des")) both(true);
    }
    /* 74 */ if (Held(Rules::Context, 74, cw == "ne")) {
        // Refuses all but verbs, then the next line gives back the negative words and pronouns
        // that may stand between "ne" and the verb. In the other order "pas" would be lost. Verbs
        // keep their earlier verdict.
        if (!c.verb) both(false);
        if (IsOneOf(w, "rien", "pas", "plus", "lui", "nous", "vous", "les", "leur", "le", "l", "l'", "te", "t", "t'",
                    "se", "s", "s'", "me", "m", "m'", "ne", "n", "n'") ||
            StartsWith(w, "m'"))
            both(true);
    }
    /* 75 */ if (Held(Rules::Context, 75,
                      IsOneOf(cw, "rien", "pas", "plus", "toujours", "jamais") &&
                          (k == kInfinitive || OneOf(w, rule69))))
        both(true);
    /* 76 */ if (Held(Rules::Context, 76, cwAvoir && g_contextIsEte == 0)) {
        if (c.adjective || IsOneOf(w, "te", "t", "t'", "se", "s", "s'", "me", "m", "m'", "ne", "n", "n'")) both(false);
        // Nouns used without an article after avoir, as in "avoir faim" or "avoir peur". Rule 86
        // refuses again those that are stored as adjectives.
        if (IsOneOf(w, "chaud", "froid", "faim", "sommeil", "peur", "mal", "envie", "besoin", "plus", "beaucoup",
                    "peut-\xEAtre", "moins"))
            both(true);
        // "né" and "née" are conjugated with être, and the stressed pronouns cannot follow avoir
        // directly.
        if (IsOneOf(w, "moi", "toi", "soi", "nous", "vous", "lui", kNe, kNee, "c")) both(false);
    }
    /* 77 */ if (Held(Rules::Context, 77,
                      IsOneOf(cw, "se", "te", "me", "nous", "vous") &&
                          (k == kInfinitive || IsOneOf(w, "le", "l'", "l", "les"))))
        both(true);
    /* 78 */ if (Held(Rules::Context, 78,
                      IsOneOf(wb, "se", "te", "me", "nous", "vous") && IsOneOf(cw, "l", "l'", "la", "le", "les")))
        both(k == kInfinitive || c.verb);
    /* 79 */ if (Held(Rules::Context, 79,
                      (bVerb || IsOneOf(wb, "pas", "jamais", "toujours", "plus", "rien")) &&
                          (IsObjectPronoun(cw) || IsOneOf(cw, "d'", "d")))) {
        // The line of a particular pronoun below can still overwrite this; rule 99 later raises
        // "en" again after "s", "l", "n", "m" and "t".
        if (w == "en") both(true);
        if (k == kInfinitive) {
            both(true);
        } else {
            // With no infinitive the pronoun is read as an article, "mange le pain", or as the
            // first of two pronouns, "donne-le lui". The lines that follow do the same for the
            // other words; each matching line replaces the one before.
            if (cw == "le") both(OneOf(k, {kNounMS, kAdjectiveS, kAdjectiveMS}) || IsOneOf(w, "lui", "leur"));
            if (IsOneOf(cw, "l", "l'")) both(OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS}));
            if (cw == "la") both(OneOf(k, {kNounFS, kAdjectiveS, kAdjectiveFS}) || IsOneOf(w, "lui", "leur"));
            if (cw == "les") both(IsPluralCat(k) || IsOneOf(w, "lui", "leur"));
            if (IsOneOf(cw, "leur", "l'", "l"))
                both(OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS}));
            if (IsOneOf(cw, "m", "n", "s", "t", "m'", "n'", "s'", "t'", "me", "se", "te"))
                both(k == kInfinitive || w == "y");
            if (cw == "ne") both(k == kInfinitive || IsOneOf(w, "pas", "rien", "plus") || c.verb);
            if (cw == "lui") both(false);
        }
    }
    /* 80 */ if (Held(Rules::Context, 80, wb == "toutes" && cw == "les"))
        both(OneOf(k, {kNounPlural, kAdjectiveP, kAdjectiveMP, kNounMP}) || IsOneOf(w, "lui", "leur"));
    /* 81 */ if (Held(Rules::Context, 81, wb == "tous" && cw == "les"))
        both(OneOf(k, {kNounPlural, kAdjectiveP, kAdjectiveFP, kNounFP}) || IsOneOf(w, "lui", "leur"));
    /* 82 */ if (Held(Rules::Context, 82, cw == "en" && (k == kPresentParticiple || c.noun || c.adjective)))
        both(true);
    /* 83 */ if (Held(Rules::Context, 83,
                      cw == "pour" && k != kInfinitive &&
                          !IsOneOf(w, "la", "les", "leur", "lui", "vous", "des", "ses", "ces", "ce", "cet", "cette",
                                   "leurs", "nous", "me", "m'", "m", "le", "l'", "l", "se", "s'", "s", "te", "t'", "t",
                                   "ne", "n'", "n")))
        both(false);
    /* 84 */ if (Held(Rules::Context, 84,
                      wb == "pour" && IsOneOf(cw, "la", "les", "leurs", "des", "ces", "ses", "cet", "cette", "ce",
                                              "leur", "lui", "vous", "nous", "me", "m'", "m", "le", "l'", "l", "se",
                                              "s'", "s", "te", "t'", "t", "ne", "n'", "n"))) {
        // "pour le faire" is accepted outright. Adjectives and nouns, as in "pour le chat", keep
        // the verdict of the rules for the determiner, and everything else is refused.
        if (k == kInfinitive)
            both(true);
        else if (!c.adjective && !c.noun)
            both(false);
    }
    /* 85 */ if (Held(Rules::Context, 85,
                      cw == "pour" && (k == kInfinitive || k == kPronoun || IsDeterminerCandidate(bucket, position))))
        both(true);
    /* 86 */ if (Held(Rules::Context, 86, cwAvoir && c.adjective))
        both(false);
    /* 87 */ if (Held(Rules::Context, 87, (ctxVerb || g_contextIsEte == 1) && c.verb))
        both(false);
    /* 88 */ if (Held(Rules::Context, 88, bVerb && c.verb && !IsOneOf(cw, "ou", "et") && g_relativeGenderNumber == 0))
        both(false);
    /* 89 */ if (Held(Rules::Context, 89, k == kPresentParticiple)) {
        // With a pronoun before it, the present participle needs "en" one word further back, as in
        // "en le faisant".
        if (IsOneOf(cw, "la", "les", "en", "leur", "lui", "vous", "nous", "me", "le", "se", "te", "ne"))
            both(wb == "en");
        else
            both(false);
        // Follows the refusal above because a noun can carry a participle without "en", as in "un
        // homme marchant".
        if (x.noun) both(true);
    }
    /* 90 */ if (Held(Rules::Context, 90, cw == "ayant"))
        both(k == kParticipleMS || IsDeterminerCandidate(bucket, position));
    /* 91 */ if (Held(Rules::Context, 91,
                      IsOneOf(wb, "je", "j", "j'", "tu", "il", "une", "un", "elle", "on", "nous", "vous", "ils",
                              "elles", "tout", "toute", "chacun", "tous", "toutes", "quelqu'un", "laquelle", "lequel",
                              "chacune", "autres", "lui-m\xEAme", "elle-m\xEAme", "certains", "plusieurs", "celles-ci",
                              "quelques-uns", "beaucoup", "vous-m\xEAme", "certaines", "quelques-unes", "ceux-l\xE0",
                              "quiconque", "elles-m\xEAmes", "nous-m\xEAmes", "celles-l\xE0", "vous-m\xEAmes") &&
                          (IsObjectPronoun(cw) || IsOneOf(cw, "en", "s'y") || StartsWith(cw, "m'")))) {
        // Every verb is refused first, so that a verb of the wrong person does not slip through on
        // an earlier acceptance. Other categories are left as they are.
        if (c.verb) both(false);
        // The subject two words back fixes the person across the pronoun: after "ils les",
        // kVerbPerson6 is accepted and kVerbPerson3 stays refused. "tout" and "chacun" count as
        // person 3, "tous" and "beaucoup" as person 6.
        const bool fits =
            (k == kVerbPerson1 && (wb == "je" || (wb == "j" && cw == "en"))) || (k == kVerbPerson2 && wb == "tu") ||
            (k == kVerbPerson3 &&
             IsOneOf(wb, "il", "une", "un", "elle", "on", "tout", "toute", "chacun", "quelqu'un", "laquelle", "lequel",
                     "chacune", "lui-m\xEAme", "elle-m\xEAme", "quiconque")) ||
            (k == kVerbPerson4 && IsOneOf(wb, "nous", "nous-m\xEAmes")) ||
            (k == kVerbPerson5 && IsOneOf(wb, "vous", "vous-m\xEAme", "vous-m\xEAmes")) ||
            (k == kVerbPerson6 && IsOneOf(wb, "ils", "elles", "tous", "toutes", "autres", "certains", "plusieurs",
                                          "celles-ci", "quelques-uns", "beaucoup", "certaines", "quelques-unes",
                                          "ceux-l\xE0", "elles-m\xEAmes", "celles-l\xE0"));
        if (fits) both(true);
    }
    /* 92 */ if (Held(Rules::Context, 92, IsOneOf(cw, "certains", "certaines") && (w == "des" || k == kVerbPerson6)))
        both(true);
    /* 93 */ if (Held(Rules::Context, 93,
                      (OneOf(bc, {kNounFS, kNounMS, kNounPlural, kNounFP, kNounMP}) ||
                       In(bc, kAdjectiveS, kAdjectiveFP)) &&
                          (IsObjectPronoun(cw) || cw == "en" || StartsWith(cw, "m'")))) {
        // The same scheme as rule 91 with a noun or adjective as subject: "le chat la" admits
        // kVerbPerson3, "les chats la" kVerbPerson6. Only v is lowered for the other persons.
        if (c.verb) v = 0;
        if ((k == kVerbPerson3 && OneOf(bc, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS})) ||
            (k == kVerbPerson6 && OneOf(bc, {kNounPlural, kAdjectiveP, kAdjectiveMP, kAdjectiveFP, kNounFP, kNounMP})))
            both(true);
    }

    // Stage 5: the final rules, on a new running verdict.
    /* 94 */ Step(94);
    // The rules up to 102 work on r, so that v can be recomputed from r and conf together in rule
    // 103.
    int r = v;
    // After "qui" the earlier verdict is dropped: an object pronoun or a verb must follow. conf is
    // untouched, so it still has to be 1 for the word to pass.
    if (cw == "qui") r = (IsObjectPronoun(w) || c.verb) ? 1 : 0;
    // Raising r without conf would not be enough, as rule 103 takes conf as the result when r is
    // 1.
    const auto yes = [&] { r = 1, conf = 1; };
    /* 95 */ if (Held(Rules::Context, 95, cw == "en" && k == kInfinitive))
        yes();
    /* 96 */ if (Held(Rules::Context, 96, IsOneOf(w, "aux", "au") && (x.participle || x.adjective)))
        yes();
    /* 97 */ if (Held(Rules::Context, 97, IsOneOf(w, "nous", "vous") && IsOneOf(cw, "vous", "nous")))
        yes();
    /* 98 */ if (Held(Rules::Context, 98, cc() == kConjunction && k == kAdverb))
        yes();
    /* 99 */ if (Held(Rules::Context, 99, IsOneOf(cw, "s", "l", "n", "m", "t") && w == "en"))
        yes();
    /* 100 */ if (Held(Rules::Context, 100,
                       cc() == kSubjectPronoun1 && IsOneOf(w, "s'en", "l'en", "n'en", "m'en", "t'en")))
        yes();
    /* 101 */ if (Held(Rules::Context, 101,
                       x.participle && g_relativeGenderNumber != 0 && c.verb &&
                           k - (kVerbPerson1 - 1) == g_relativePerson))
        yes();
    /* 102 */ if (Held(Rules::Context, 102, w == "s'en" && cw == "je"))
        r = 0, conf = 0;
    /* 103 */ if (Held(Rules::Context, 103, (cwAvoir || cwEtre) && k == kInfinitive)) {
        // An infinitive directly after a form of avoir or être is refused here, whatever the rules
        // above accepted.
        v = 0;
        conf = 0;
    } else if (r == 1) {
        // Both verdicts have to be positive: v = 1 from rule 23 with conf = 0 ends as 0 here.
        v = conf;
    } else {
        // A refused candidate comes back if there is no previous word at all and the confirmation
        // holds, since the refusal then has no word to rest on.
        v = (cw.empty() && conf == 1) ? 1 : 0;
    }
    /* 104 */ if (Held(Rules::Context, 104, g_contextAtTextStart == 1))
        v = conf = 1;
    /* 105 */ if (Held(Rules::Context, 105,
                       IsOneOf(cw, "m", "m'", "t", "t'", "n'") && wb.empty() && k != kInfinitive &&
                           !IsOneOf(w, "y", "en")))
        v = conf = 0;
    /* 106 */ Step(106);
    // Taken after rules 104 and 105, which may have changed conf. Rule 108 uses it to decide
    // whether the person of a verb is still worth testing.
    int wv = conf;
    if (IsOneOf(wb, "pas", "plus", "rien") && IsOneOf(cw, "la", "les", "leur", "lui", "y", "en", "vous", "nous", "me",
                                                      "m'", "m", "le", "l'", "l", "se", "s'", "s", "te", "t'", "t")) {
        // After a negative word and a pronoun, as in "pas le", the infinitive is the sole choice.
        // This overrides even the acceptance at the start of the text.
        v = k == kInfinitive;
        wv = v;
    }
    /* 107 */ if (Held(Rules::Context, 107,
                       (In(cc(), kParticipleMS, kParticipleFP) || In(cc(), kAdjectiveS, kAdjectiveFP)) &&
                           (c.participle || c.adjective)))
        v = wv = 0;
    /* 108 */ if (Held(Rules::Context, 108, w == kEte && cwEtre)) {
        // "été" goes with avoir, as in "a été", and not with être.
        v = 0;
    } else if (wv == 1 && c.verb && cc() > kDeterminerPlural && cc() != kSubjectPronoun1 &&
               g_relativeGenderNumber != 0) {
        // Past the participle the clause of "que" is complete and the verb belongs to the word
        // before "que": "les pommes que j'ai mangées sont" takes the relative person, 6. Before
        // the participle the verb follows the expected person.
        const int person = In(cc(), kParticipleMS, kParticipleFP) ? g_relativePerson : g_expectedPerson;
        // The reverse of the mapping used in AgreementFilter: kVerbPerson3 gives 3, so it passes
        // when person is 3. A person of 0 refuses every verb.
        v = k - (kVerbPerson1 - 1) == person;
    }
    /* 109 */ if (Held(Rules::Context, 109, cc() == kInfinitive && (c.adjective || c.participle))) {
        // Of the infinitives, "être" leaves the verdict as it is and "avoir" admits masculine
        // singular forms, as in "avoir mangé". After the others no adjective or participle can
        // follow.
        if (cw != kEtre && cw != "avoir") v = 0;
        if (cw == "avoir" && !OneOf(k, {kParticipleMS, kAdjectiveS, kAdjectiveMS})) v = 0;
    }
    /* 110 */ if (Held(Rules::Context, 110,
                       bVerb && !x.beforeAvoir && !x.beforeEtre && IsOneOf(cw, "de", "d", "d'") &&
                           (c.noun || c.adjective)))
        v = 0;
    /* 111 */ if (Held(Rules::Context, 111,
                       cwAvoir && IsOneOf(wb, "lui", "leur", "nous", "vous") && !c.participle && k != kAdverb))
        v = 0;
    /* 112 */ if (Held(Rules::Context, 112, cwEtre)) {
        if (IsOneOf(wb, "lui", "leur") && !(k == kAdverb || In(k, kAdjectiveS, kAdjectiveFP))) v = 0;
        if (IsOneOf(wb, "nous", "vous") && !(k == kAdverb || c.adjective || c.participle)) v = 0;
    }
    /* 113 */ if (Held(Rules::Context, 113, cc() < kDeterminerEither)) {
        // Runs last and replaces every earlier verdict, including the acceptance of rule 104 at
        // the start of the text. With a context category below the determiners, the candidate's
        // own category decides: words that can open a group pass, while nouns, verbs and
        // adjectives do not.
        v = c.determiner || OneOf(k, {kAdverb, kPreposition, kPronoun, kConjunction, kSubjectPronoun1});
        // The elided "j" and "l" are exceptions to the line above, which would refuse the verb or
        // the noun they need.
        if (cw == "j") v = k == kVerbPerson1;
        if (cw == "l") v = OneOf(k, {kNounFS, kNounMS, kAdjectiveS, kAdjectiveFS, kAdjectiveMS});
    }
    return v;
}
