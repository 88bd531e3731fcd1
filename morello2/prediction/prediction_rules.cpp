// The agreement filters and the context rules of the prediction list. The rules run in a fixed order and the
// order is part of their meaning; each block below carries the number of its rule so that the tests can name it.
#include "morello2/prediction/prediction_rules.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/language/grammar.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"

#include <initializer_list>
#include <string>

namespace {

using Words = std::initializer_list<std::string_view>;

bool OneOf(std::string_view w, Words words) {
    for (std::string_view x : words)
        if (w == x) return true;
    return false;
}

bool In(int v, int low, int high) {
    return v >= low && v <= high;
}

bool OneOf(int v, std::initializer_list<int> values) {
    for (int x : values)
        if (v == x) return true;
    return false;
}

bool StartsWith(std::string_view w, std::string_view prefix) {
    return w.substr(0, prefix.size()) == prefix;
}

bool IsNounCat(int k) {
    return k == 16 || k == 17 || k == 18 || k == 33 || k == 34;
}
bool IsPluralCat(int k) {
    return OneOf(k, {18, 27, 28, 29, 33, 34});
}

// Words with accents, in code page 1252.
constexpr std::string_view kA = "\xE0";        // à
constexpr std::string_view kEte = "\xE9t\xE9"; // été
constexpr std::string_view kEtre = "\xEAtre";  // être
constexpr std::string_view kTres = "tr\xE8s";  // très
constexpr std::string_view kCa = "\xE7"
                                 "a";     // ça
constexpr std::string_view kNe = "n\xE9"; // né
constexpr std::string_view kNee = "n\xE9"
                                  "e"; // née

bool IsObjectPronoun(std::string_view w) {
    return OneOf(w, {"la", "les", "leur", "lui", "vous", "nous", "me", "m'", "m",  "le", "l'",
                     "l",  "se",  "s'",   "s",   "te",   "t'",   "t",  "ne", "n'", "n"});
}

// The candidate and the context in the notation of the rules.
struct Candidate {
    std::string_view w;
    int k = 0;
    float f = 0.0f;
    bool verb = false, participle = false, adjective = false, determiner = false, noun = false;
};

Candidate CandidateAt(int bucket, int position) {
    Candidate c;
    const DictionaryTable& table = PredictionDictionary();
    if (position < 0 || position >= table.Count(bucket)) return c;
    const DictionaryEntry& e = table.Entry(bucket, position);
    c.w = e.word;
    c.k = e.category;
    c.f = e.frequency;
    c.verb = In(c.k, 5, 10);
    c.participle = In(c.k, 12, 15);
    c.adjective = In(c.k, 24, 29);
    c.determiner = In(c.k, 1, 4);
    c.noun = IsNounCat(c.k);
    return c;
}

int SwapPlurals(int v) {
    return v == 4 ? 5 : v == 5 ? 4 : v;
}

// The rows of gender and number: the participle and adjective categories each value accepts.
bool FitsGenderNumber(int value, int k) {
    switch (value) {
    case 1:
        return OneOf(k, {12, 24, 26});
    case 2:
        return OneOf(k, {13, 24, 25});
    case 3:
        return OneOf(k, {12, 13, 24, 25, 26});
    case 4:
        return OneOf(k, {14, 27, 28});
    case 5:
        return OneOf(k, {15, 27, 29});
    case 6:
        return OneOf(k, {14, 15, 27, 28, 29});
    default:
        return false;
    }
}

enum class Rules { Agreement, Context };

// The condition of a rule, noted in the trace when it holds.
bool Held(Rules kind, int rule, bool condition) {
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
    Held(Rules::Context, rule, true);
}

} // namespace

RuleTrace* g_ruleTrace = nullptr;

int AgreementGenderNumber() {
    return SwapPlurals(g_agreementState);
}
void SetAgreementGenderNumber(int value) {
    g_agreementState = SwapPlurals(value);
}
int SavedGenderNumber() {
    return SwapPlurals(g_savedAgreementState);
}
void SetSavedGenderNumber(int value) {
    g_savedAgreementState = SwapPlurals(value);
}

ContextClasses ComputeContextClasses() {
    const int cc = g_contextCategory;
    const int bc = g_contextCategoryBefore;
    ContextClasses c;
    c.verb = In(cc, 5, 10);
    c.participle = In(cc, 12, 15);
    c.adjective = In(cc, 24, 29);
    c.determiner = In(cc, 1, 4);
    c.noun = IsNounCat(cc);
    c.beforeParticiple = In(bc, 12, 15);
    c.beforeAdjective = In(bc, 24, 29);
    c.beforeDeterminer = In(bc, 1, 4);
    c.beforeNoun = IsNounCat(bc);
    c.nominal = (c.adjective || c.determiner || c.noun) && g_contextWord != kEte;
    return c;
}

int AgreementFilter(int bucket, int position, const ContextClasses& x) {
    if (g_ruleTrace) g_ruleTrace->agreement.reset();
    const Candidate c = CandidateAt(bucket, position);
    if (c.w.empty()) return 0;
    const std::string_view w = c.w;
    const int k = c.k;
    const std::string& cw = g_contextWord;
    const std::string& wb = g_contextWordBefore;
    const int cc = g_contextCategory;
    const int bc = g_contextCategoryBefore;
    const bool cwAvoir = IsAvoirForm(cw), cwEtre = IsEtreForm(cw);
    const bool wbAvoir = IsAvoirForm(wb), wbEtre = IsEtreForm(wb);
    const bool plural = IsPluralCat(k);
    const bool cwDe = OneOf(cw, {"d", "de"});

    /* 1 */ if (Held(Rules::Agreement, 1, c.f == 60000.0f))
        return 1;
    /* 2 */ if (Held(Rules::Agreement, 2, x.determiner && (k == 21 || k == 30)))
        return 0;
    /* 3 */ if (Held(Rules::Agreement, 3, cwDe && OneOf(wb, {"pas", "rien", "moins", "plus"})))
        return (c.noun || c.adjective) ? 1 : 0;
    /* 4 */ if (Held(Rules::Agreement, 4, (x.participle || x.adjective) && OneOf(w, {"ce", "cette", "cet", "ces"})))
        return 1;
    /* 5 */ if (Held(Rules::Agreement, 5, cw == "si" && (k == 21 || k == 30 || c.determiner)))
        return 1;
    /* 6 */ if (Held(Rules::Agreement, 6, cw == "ne" && OneOf(w, {"pas", "rien", "plus"})))
        return 1;
    /* 7 */ if (Held(Rules::Agreement, 7,
                     (x.noun || x.adjective) && OneOf(w, {"de", "d", "des", "du", "le", "la", "les", "un"})))
        return 1;
    /* 8 */ if (Held(Rules::Agreement, 8,
                     (x.beforeNoun || x.beforeAdjective || x.beforeParticiple) && OneOf(cw, {"les", "le", "la"}) &&
                         c.verb))
        return -1;
    /* 9 */ if (Held(Rules::Agreement, 9, OneOf(w, {"au", "aux"}) && (x.noun || x.adjective)))
        return 1;
    /* 10 */ if (Held(Rules::Agreement, 10, cw == "par" && (c.adjective || c.noun)))
        return 1;
    /* 11 */ if (Held(Rules::Agreement, 11, (wbEtre || wbAvoir) && cc == 19 && c.participle))
        return -1;
    /* 12 */ if (Held(Rules::Agreement, 12, cwEtre || cwAvoir)) {
        if (k == 19) return 1;
        if (cwEtre && c.adjective) return -1;
        if (cwAvoir && w == "de") return -1;
        if (!c.participle && !c.determiner) return 0;
    }
    /* 13 */ if (Held(Rules::Agreement, 13, !cwAvoir && !cwEtre && c.participle))
        return 0;
    /* 14 */ if (Held(Rules::Agreement, 14, !wbAvoir && !wbEtre && OneOf(cw, {"pas", "rien", "moins", "plus"}))) {
        if (c.participle) return 0;
        if (k == 11) return 1;
    }
    /* 15 */ if (Held(Rules::Agreement, 15, wb == "beaucoup" && cwDe))
        return plural ? 1 : 0;
    /* 16 */ if (Held(Rules::Agreement, 16, cw == "j" && k == 5))
        return 1;
    /* 17 */ if (Held(Rules::Agreement, 17, OneOf(cw, {"l", "le", "la"}) && plural))
        return 0;
    /* 18 */ if (Held(Rules::Agreement, 18, OneOf(cw, {"plusieurs", "quelques"}) && (c.adjective || c.noun)))
        return plural ? 1 : 0;
    /* 19 */ if (Held(Rules::Agreement, 19, (x.noun || x.adjective) && (k == 30 || c.determiner)))
        return 0;
    /* 20 */ if (Held(Rules::Agreement, 20,
                      wb == "de" && (x.determiner || cc == 21 || OneOf(cw, {"nous", "vous"})) && k == 11))
        return 1;
    /* 21 */ if (Held(Rules::Agreement, 21, OneOf(cw, {"s", "se"}) && IsAvoirForm(w)))
        return 0;
    /* 22 */ if (Held(Rules::Agreement, 22, cwDe)) {
        if ((wbAvoir || wbEtre) && k == 11) return 0;
        if (w == "assez") return 1;
        if (OneOf(w, {"au", "aux"})) return 0;
        if (In(bc, 5, 10)) {
            if (OneOf(w, {"abord", "accord", "ordinaire", "assez"})) return 1;
            if (c.noun || c.adjective || c.participle) return 0;
            if (k == 11) return 1;
        }
    }
    /* 23 */ if (Held(Rules::Agreement, 23, cc == 30 && k != 21 && k != 30 && !c.determiner && !c.verb))
        return 0;
    /* 24 */ if (Held(Rules::Agreement, 24, cw == "par")) {
        if (OneOf(k, {18, 33, 34})) return 0;
        if (g_contextAfterPunctuation == 1 && k == 11) return 0;
    }
    /* 25 */ if (Held(Rules::Agreement, 25,
                      OneOf(cw, {"tous", "toutes"}) && OneOf(w, {"les", "ces", "leurs", "vos", "nos", "ses", "mes"})))
        return 1;
    /* 26 */ if (Held(Rules::Agreement, 26, cw == "tout" && OneOf(w, {"le", "l", "leur", "son", "mon", "ton", "cet"})))
        return 1;
    /* 27 */ if (Held(Rules::Agreement, 27, cw == "toute" && OneOf(w, {"la", "l", "leur", "sa", "ma", "ta", "cette"})))
        return 1;
    /* 28 */ if (Held(Rules::Agreement, 28, bc == 30 && (x.determiner || cc == 21 || cc == 30)))
        return ((g_contextAfterPunctuation == 0 || k != 11) && (c.verb || k == 11)) ? -1 : 0;
    /* 29 */ if (Held(Rules::Agreement, 29,
                      OneOf(wb, {"pour", "sans", "outre", "par", "de", kA, "hormis"}) &&
                          OneOf(cw, {"le", "les", "l"}) && k == 11))
        return 1;
    /* 30 */ if (Held(Rules::Agreement, 30, bc == 20 && x.determiner && k == 11))
        return 0;
    /* 31 */ if (Held(Rules::Agreement, 31, cw == "en")) {
        if (k != 11 && k != 21 && k != 31 && !c.determiner && w != "cours") return 0;
        if (g_contextAfterPunctuation == 1 && k == 11) return 0;
    }
    /* 32 */ if (Held(Rules::Agreement, 32, cw == "et" && k == 11 && g_contextAfterPunctuation == 1))
        return 0;
    /* 33 */ if (Held(Rules::Agreement, 33, cw == kA && (k == 23 || c.noun || OneOf(w, {kA, "au", "aux"}))))
        return 0;
    /* 34 */ if (Held(Rules::Agreement, 34, x.beforeDeterminer && x.adjective && !c.noun))
        return 0;
    /* 35 */ if (Held(Rules::Agreement, 35, bc == 30 && OneOf(cw, {"le", "l", "les"}) && !c.verb))
        return 0;
    /* 36 */ if (Held(Rules::Agreement, 36, cc == 19)) {
        if (k == 11 || c.noun || k == 30) return 0;
        if (c.participle) return -1;
    }
    /* 37 */ if (Held(Rules::Agreement, 37, x.verb && !cwEtre && c.adjective))
        return 0;
    /* 38 */ if (Held(Rules::Agreement, 38, cwDe)) {
        if ((k == 30 && !OneOf(w, {"nous", "vous"})) || OneOf(w, {"de", "des", "du", "d"})) return 0;
        if (k == 11 || c.determiner) return 1;
    }
    /* 39 */ if (Held(Rules::Agreement, 39, OneOf(wb, {"d", "de"}))) {
        if (c.verb || c.participle || k == 30 || k == 21) return 0;
        if (OneOf(cw, {"nous", "vous"}) && wb != "d") return k == 11 ? 1 : 0;
    }
    /* 40 */ if (Held(Rules::Agreement, 40, cwDe)) {
        if (In(bc, 5, 10) || bc == 19) {
            if (c.noun) return 0;
            if (c.adjective) return 1;
        }
        if (c.participle) return 0;
        if (k == 11 && x.beforeNoun) return 0;
        if ((k == 30 && !OneOf(w, {"nous", "vous"})) || OneOf(w, {"de", "des", "du", "d"})) return 0;
    }
    /* 41 */ if (Held(Rules::Agreement, 41, OneOf(cw, {"des", "du"}) && (k == 11 || k == 30 || c.participle)))
        return 0;
    /* 42 */ if (Held(Rules::Agreement, 42, OneOf(cw, {"dans", "sous", "sur", "devant", "derriere"}))) {
        if (c.determiner || k == 21) return 1;
        if (OneOf(cw, {"dans", "sous"}) &&
            OneOf(w, {"firefox", "windows", "internet", "word", "microsoft", "openoffice", "penwick"}))
            return 1;
        return 0;
    }
    /* 43 */ if (Held(Rules::Agreement, 43, cw == "pour"))
        return (k == 11 || k == 21 || OneOf(w, {"nous", "vous"}) || c.determiner) ? 1 : 0;
    /* 44 */ if (Held(Rules::Agreement, 44, wb == "afin" && OneOf(cw, {"de", "d", "d'"})))
        return k == 11 ? 1 : 0;
    /* 45 */ if (Held(Rules::Agreement, 45, cw == "qui"))
        g_personBeforeQui = g_expectedPerson;
    /* 46 */ if (Held(Rules::Agreement, 46, cw == "en" && k == 31))
        return 1;
    /* 47 */ if (Held(Rules::Agreement, 47, g_contextIsEte == 1 && k == 11))
        return 0;
    /* 48 */ if (Held(Rules::Agreement, 48, cw == "ce"))
        return (OneOf(k, {17, 24, 26}) || (StartsWith(w, "qu") && (k == 21 || k == 23))) ? 1 : 0;
    /* 49 */ if (Held(Rules::Agreement, 49,
                      OneOf(w, {"lui", "les", "la", "leur", "s",  "se", "le", "l",    "l'",  "te",  "t",
                                "t'",  "me",  "m",  "m'",   "ne", "n",  "n'", "vous", "s'y", "n'y", "m'en"}) &&
                          (x.noun || x.adjective || cw == "autres")))
        return 1;
    /* 50 */ if (Held(Rules::Agreement, 50, x.noun || x.adjective)) {
        if (OneOf(w, {"qui", "nous", "vous"})) return 1;
        if (x.noun && (c.noun || OneOf(k, {11, 21, 30}))) return 0;
    }
    /* 51 */ if (Held(Rules::Agreement, 51, wb == "qui" && (IsObjectPronoun(cw) || StartsWith(cw, "m'")))) {
        if (!c.verb) return 0;
        if (In(g_personBeforeQui, 1, 6) && k == g_personBeforeQui + 4) return 1;
    }
    /* 52 */ if (Held(Rules::Agreement, 52, cc == 20 && OneOf(w, {"d", "de"})))
        return 1;
    /* 53 */ if (Held(Rules::Agreement, 53, g_contextIsEte == 1 && cwAvoir && k == 11))
        return 1;
    /* 54 */ if (Held(Rules::Agreement, 54, w == kEte && !cwAvoir))
        return 0;
    /* 55 */ if (Held(Rules::Agreement, 55, cw == kEte && k == 11))
        return 1;
    /* 56 */ if (Held(Rules::Agreement, 56, c.adjective || c.participle)) {
        const auto reject = [&](std::initializer_list<int> adjectives, std::initializer_list<int> participles) {
            return (c.adjective && !OneOf(k, adjectives)) || (c.participle && !OneOf(k, participles));
        };
        if (cc == 16 && reject({24, 25}, {13})) return 0;
        if (cc == 17 && reject({24, 26}, {12})) return 0;
        if (cc == 18 && reject({27, 28, 29}, {14, 15})) return 0;
        if (cc == 33 && reject({27, 29}, {15})) return 0;
        if (cc == 34 && reject({27, 28}, {14})) return 0;
    }
    /* 57 */ if (Held(Rules::Agreement, 57, OneOf(cw, {"n", "ne"}) && bc < 1 && !StartsWith(w, cw)))
        return (k == 6 || k == 9) ? 1 : 0;
    /* 58 */ if (Held(Rules::Agreement, 58, cw == kA)) {
        if (OneOf(w, {"la", "leur", "lui", "vous", "nous", "me", "m'", "m", "l'", "l", "se", "s'", "s", "te", "t'", "t",
                      "ne", "n'", "n"}))
            return 1;
        if (k == 11 || k == 19) return 1;
        if (!OneOf(w, {"le", "les", "lesquels", "lesquelles"}) && !c.adjective && !c.participle) return -1;
        return 0;
    }
    /* 59 */ if (Held(Rules::Agreement, 59, wb != kA))
        return -1;
    /* 60 */ if (Held(Rules::Agreement, 60, IsObjectPronoun(cw))) {
        if (cw == "l" && OneOf(k, {16, 17, 24, 25, 26})) return 1;
        if (cw != "la") return k == 11 ? 1 : 0;
        if (OneOf(k, {16, 24, 25})) return 1;
        return k == 11 ? 1 : 0;
    }
    /* 61 */ if (Held(Rules::Agreement, 61,
                      bc == 11 && OneOf(cw, {"et", "ou"}) && (c.verb || c.adjective || c.participle)))
        return 0;
    /* 62 */ if (Held(Rules::Agreement, 62, cc == 30 && (c.adjective || c.participle || k == 11)))
        return 0;
    /* 63 */ if (Held(Rules::Agreement, 63, w == kEte))
        return cwAvoir ? 1 : 0;
    /* 64 */ if (Held(Rules::Agreement, 64, x.beforeNoun && c.noun && (x.participle || x.adjective)))
        return 0;
    /* 65 */ if (Held(Rules::Agreement, 65, cw == "en")) {
        if ((x.beforeNoun && c.noun) || k == 21 || k == 31 || w == "cas") return 1;
        if (OneOf(wb, {"vous", "nous", "leur", "lui"}) && k != 11 && !c.verb) return 0;
    }
    /* 66 */ if (Held(Rules::Agreement, 66, OneOf(cw, {kCa, "cela"}) && c.adjective))
        return 0;
    /* 67 */ if (Held(Rules::Agreement, 67, w == "leur" && x.verb))
        return 1;
    /* 68 */ if (Held(Rules::Agreement, 68, (cc == 30 || cc == 21) && (c.adjective || (!In(bc, 5, 10) && k == 11))))
        return 0;
    /* 69 */ if (Held(Rules::Agreement, 69, bc == 30)) {
        if ((x.determiner || cc == 21) && !c.verb) return 0;
        if (cc == 30) {
            if (OneOf(w, {"l", "le", "les"})) return 1;
            if (!c.verb) return 0;
        }
    }
    /* 70 */ if (Held(Rules::Agreement, 70, cw == "l"))
        return (OneOf(k, {16, 17, 24, 25, 26}) || In(k, 0, 4)) ? 1 : 0;
    /* 71 */ {
        Held(Rules::Agreement, 71, true);
        const int number = GetNumberAgreement(cw);
        if (number == 1) return OneOf(k, {16, 17, 24, 25, 26}) ? 1 : 0;
        if (number == 2 || (number == 0 && wb == "beaucoup" && cwDe)) return plural ? 1 : 0;
    }
    /* 72 */ if (Held(Rules::Agreement, 72, x.determiner)) {
        if (k == 19) return 0;
        if (OneOf(wb, {"dans", "sous", "sur", "devant", "derriere"}) && k == 11) return 0;
    }
    /* 73 */ if (Held(Rules::Agreement, 73,
                      (w == "qui" && (x.adjective || x.noun)) || (cw == "d" && OneOf(w, {"en", "y"})) ||
                          (cw == "afin" && OneOf(w, {"de", "d", "d'"})) ||
                          (OneOf(cw, {"un", "une"}) && OneOf(w, {"d", "de", "des"})) ||
                          (cw == "pas" && OneOf(w, {"plusieurs", "plus", "encore", "ou", "et", "moins"}))))
        return 1;
    /* 74 */ if (Held(Rules::Agreement, 74, !OneOf(cw, {"plusieurs", "quelques"}))) {
        if (!cwEtre && !cwAvoir) return -1;
        return (k == 21 || k == 30) ? 0 : -1;
    }
    return plural ? 1 : 0;
}

int DeterminerAgreementFilter(int bucket, int position) {
    const Candidate c = CandidateAt(bucket, position);
    if (c.w.empty()) return 0;
    const std::string& cw = g_contextWord;
    const int k = c.k;
    if (OneOf(cw, {"d", "de"})) {
        if ((k == 30 && !OneOf(c.w, {"nous", "vous"})) || OneOf(c.w, {"de", "des", "du", "d"})) return 0;
        if (k == 11) return 1;
    }
    if (OneOf(cw, {"le", "un", "mon", "ton", "son", "du"})) return OneOf(k, {16, 18, 25, 27, 33, 34}) ? 0 : 1;
    if (OneOf(cw, {"la", "une", "ma", "sa", "ta"})) return OneOf(k, {17, 18, 26, 27, 33, 34}) ? 0 : 1;
    if (OneOf(cw, {"l", "l'", "leur", "votre", "notre"})) return OneOf(k, {18, 27, 33, 34}) ? 0 : 1;
    if (OneOf(cw, {"les", "ses", "mes", "tes", "nos", "vos", "leurs"})) return OneOf(k, {16, 17, 24, 25, 26}) ? 0 : 1;
    return 1;
}

int ContextRulesVerdict(int bucket, int position, const ContextClasses& x) {
    if (g_ruleTrace) g_ruleTrace->context.reset();
    const Candidate c = CandidateAt(bucket, position);
    if (c.w.empty()) return 0;
    const std::string_view w = c.w;
    const int k = c.k;
    const std::string& cw = g_contextWord;
    const std::string& wb = g_contextWordBefore;
    const int bc = g_contextCategoryBefore;
    const bool cwAvoir = IsAvoirForm(cw), cwEtre = IsEtreForm(cw);
    const bool cwDe = OneOf(cw, {"de", "d", "d'"});
    const bool wbDe = OneOf(wb, {"de", "d", "d'"});
    const bool bVerb = In(bc, 5, 10);
    int v = 0;
    int conf = 0;
    const auto both = [&](bool value) { v = conf = value ? 1 : 0; };
    const auto confirm = [&](bool value) {
        v = value ? 1 : 0;
        if (value) conf = 1;
    };

    // Stage 1: agreement preparation.
    /* 1 */ if (Held(Rules::Context, 1, AgreementGenderNumber() == 6)) {
        const int cc = g_contextCategory;
        const int value = cc == 33 ? 5 : cc == 34 ? 4 : cc == 18 ? 6 : 0;
        if (value != 0) {
            SetAgreementGenderNumber(value);
            SetSavedGenderNumber(value);
        }
    }
    /* 2 */ if (Held(Rules::Context, 2, OneOf(cw, {"nous", "vous", "lui", "leur"}))) {
        if (bc == 16 || bc == 17) g_expectedPerson = 3;
        if (bc == 18 || bc == 33 || bc == 34) g_expectedPerson = 6;
    }

    // Stage 2: the base verdict.
    /* 3 */ Step(3);
    bool s = IsAllowedAfterCategory(g_contextCategory, k, cw, w);
    if (x.verb && c.noun) s = false;
    /* 4 */ Step(4);
    bool base = g_contextCategory == 30 ? true : s;
    if (x.participle && c.verb) base = true;
    /* 5 */ if (Held(Rules::Context, 5, wb == "certains" && cw == "des")) {
        SetAgreementGenderNumber(5);
        SetSavedGenderNumber(5);
        if (k == 34) base = false;
    } else if (wb == "certaines" && cw == "des") {
        SetAgreementGenderNumber(4);
        SetSavedGenderNumber(4);
        if (k == 33) base = false;
    }
    /* 6 */ if (Held(Rules::Context, 6, c.determiner && (x.adjective || x.noun || x.verb)))
        base = !OneOf(w, {"sien", "tiennes", "tiens", "mienne", "sienne", "tienne"});
    /* 7 */ Step(7);
    both(FitsPronounContext(g_contextCategory, k, cw, wb, w) && base && MatchesAgreementState(bucket, position, cw));
    /* 8 */ if (Held(Rules::Context, 8, OneOf(cw, {"pas", "plus", "toujours", "jamais"}) && x.adjective))
        v = 1;

    // Stage 3: relative words and être.
    /* 9 */ if (Held(Rules::Context, 9, OneOf(cw, {"que", "qu", "qu'", "dont"}))) {
        int gn = 0, person = 0;
        if (bc == 16 || bc == 25)
            gn = 2, person = 3;
        else if (bc == 17 || bc == 26)
            gn = 1, person = 3;
        else if (bc == 18 || bc == 27)
            gn = 6, person = 6;
        else if (bc == 24)
            gn = 3, person = 3;
        else if (bc == 28 || bc == 34)
            gn = 4, person = 6;
        else if (bc == 29 || bc == 33)
            gn = 5, person = 6;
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
        v = conf;
        if ((c.adjective || c.participle) && g_contextCategory >= 1) {
            int expected;
            if (g_relativeGenderNumber != 0) {
                expected = g_relativeGenderNumber;
                SetSavedGenderNumber(0);
            } else {
                expected = SavedGenderNumber();
            }
            v = FitsGenderNumber(expected, k) ? 1 : 0;
        }
        /* 14 */ if (Held(Rules::Context, 14, k == 19 || k == 11 || k <= 4))
            v = 1;
        /* 15 */ if (Held(Rules::Context, 15, g_relativeGenderNumber == 0 && g_contextIsEte == 0)) {
            if (IsAvoirForm(wb) && g_contextCategory == 19 && c.participle) v = k == 12;
            if (cwAvoir && c.participle) v = k == 12;
        }
        /* 16 */ Step(16);
        conf = v;
    }

    // Stage 4: rules by the previous word. They read the context category as it stands, rule 58 changing it.
    const auto cc = [] { return g_contextCategory; };
    const bool ctxVerb = x.verb;
    /* 17 */ if (Held(Rules::Context, 17, cw == "beaucoup" && w == "de"))
        v = 1;
    /* 18 */ if (Held(Rules::Context, 18, OneOf(cw, {"et", "ou"}))) {
        bool p = ((bc == 16 || bc == 17) && (k == 16 || k == 17)) ||
                 ((bc == 18 || bc == 33 || bc == 34) && (k == 18 || k == 33 || k == 34)) || (bc == 11 && k == 11) ||
                 (In(bc, 12, 15) && k == bc) || (bc == 24 && (k == 26 || k == 27)) ||
                 (bc == 25 && (k == 24 || k == 25)) || (bc == 26 && (k == 24 || k == 26)) ||
                 (bc == 27 && (k == 29 || k == 28)) || (bc == 28 && (k == 27 || k == 28)) ||
                 (bc == 29 && (k == 27 || k == 29));
        if (OneOf(w, {"aux", kA, "des", "de", "d", "d'"}) || c.verb) p = true;
        if (p || c.determiner || OneOf(k, {20, 11, 21, 30}))
            both(true);
        else
            v = 0;
    }
    /* 19 */ if (Held(Rules::Context, 19, OneOf(cw, {"j", "j'"})))
        both(k == 5);
    /* 20 */ if (Held(Rules::Context, 20, OneOf(cw, {"c", "c'"})))
        both(w == "est");
    /* 21 */ if (Held(Rules::Context, 21, cw == "parce"))
        v = OneOf(w, {"que", "qu'"});
    /* 22 */ if (Held(Rules::Context, 22, cw == kA))
        v = OneOf(k, {11, 19, 21, 30}) || IsDeterminerCandidate(bucket, position);
    /* 23 */ if (Held(Rules::Context, 23, cw == "au"))
        v = k == 17;
    /* 24 */ if (Held(Rules::Context, 24, ctxVerb && OneOf(w, {"au", "aux"})))
        both(true);
    /* 25 */ if (Held(Rules::Context, 25, cw == "aux" && IsPluralCat(k)))
        v = 1;
    /* 26 */ if (Held(Rules::Context, 26, cw == kTres))
        v = v && OneOf(k, {19, 24, 25, 27, 28, 29});
    /* 27 */ if (Held(Rules::Context, 27, cw == "un"))
        v = OneOf(k, {17, 24, 26}) || OneOf(w, {"pour", "de", "d"});
    /* 28 */ if (Held(Rules::Context, 28, cw == "une"))
        v = OneOf(k, {16, 24, 25}) || OneOf(w, {"pour", "de", "d"});
    /* 29 */ if (Held(Rules::Context, 29, cw == "de")) {
        if (c.noun)
            v = 1;
        else if (OneOf(k, {11, 21, 27, 28, 29}) ||
                 (IsDeterminerCandidate(bucket, position) && !OneOf(w, {"une", "un", "du", "de"})))
            v = 1;
    }
    /* 30 */ if (Held(Rules::Context, 30, OneOf(cw, {"votre", "notre"})))
        v = OneOf(k, {16, 17, 24, 25, 26});
    /* 31 */ if (Held(Rules::Context, 31, OneOf(cw, {"son", "ton", "mon", "un", "cet", "du", "certain", "au"}))) {
        v = 0;
        if (OneOf(w, {"utilisation", "application"}) && OneOf(cw, {"son", "ton", "mon"})) both(true);
        if (OneOf(k, {17, 24, 26})) both(true);
    }
    /* 32 */ if (Held(Rules::Context, 32, x.noun && OneOf(w, {"des", "de", "d'", "d"})))
        both(true);
    /* 33 */ if (Held(Rules::Context, 33, cw == "ce")) {
        v = 0;
        if (OneOf(k, {17, 24, 26}) || OneOf(w, {"que", "qui"}) || StartsWith(w, "qu'")) both(true);
    }
    /* 34 */ if (Held(Rules::Context, 34, cw == "leur")) {
        v = 0;
        if (OneOf(k, {11, 16, 17, 24, 26})) both(true);
    }
    /* 35 */ if (Held(Rules::Context, 35, cw == "le")) {
        v = 0;
        if (OneOf(k, {11, 17, 24, 26})) both(true);
    }
    /* 36 */ if (Held(Rules::Context, 36, cw == "la")) {
        v = 0;
        if (OneOf(k, {11, 16, 24, 25})) both(true);
    }
    /* 37 */ if (Held(Rules::Context, 37, OneOf(cw, {"l'", "l"}))) {
        v = 0;
        if (OneOf(k, {11, 16, 17, 24, 25, 26})) both(true);
    }
    /* 38 */ if (Held(Rules::Context, 38, OneOf(cw, {"ta", "ma", "sa", "cette", "une", "certaine"})))
        v = OneOf(k, {16, 24, 25});
    /* 39 */ if (Held(Rules::Context, 39, cw == "chaque")) {
        v = 0;
        if (OneOf(k, {16, 17, 24, 25, 26})) both(true);
    }
    /* 40 */ if (Held(Rules::Context, 40,
                      OneOf(cw, {"leurs", "mes", "ses", "tes", "les", "ces", "nos", "vos", "quelques", "aux", "des",
                                 "certains"}) &&
                          IsPluralCat(k)))
        v = 1;
    /* 41 */ if (Held(Rules::Context, 41, OneOf(cw, {"toutes", "certaines"}) && OneOf(k, {18, 27, 28, 34})))
        v = 1;
    /* 42 */ if (Held(Rules::Context, 42, OneOf(cw, {"l", "l'"}) && OneOf(k, {16, 17, 24, 25, 26})))
        v = 1;
    /* 43 */ if (Held(Rules::Context, 43, cw == "les" && k == 11))
        both(true);
    /* 44 */ if (Held(Rules::Context, 44, g_afterEtreForm && In(bc, 12, 15) && IsObjectPronoun(cw) && cw != "nous"))
        v = k == 11;
    /* 45 */ if (Held(Rules::Context, 45, x.participle && c.adjective))
        v = 0;
    /* 46 */ if (Held(Rules::Context, 46, cc() == 11)) {
        if (k == 11) {
            v = 1;
            if (OneOf(cw, {kEtre, "avoir"})) both(false);
        } else if (c.participle && !OneOf(cw, {kEtre, "avoir"})) {
            v = 0;
        }
    }
    /* 47 */ if (Held(Rules::Context, 47,
                      k == 11 && OneOf(cw, {"savoir", "vouloir", "aller", "devoir", "aimer", "d\xE9tester",
                                            "pr\xE9"
                                            "f\xE9rer",
                                            "adorer", "faire", "venir", "voir", "pr\xE9voir", "falloir", "pouvoir"})))
        both(true);
    /* 48 */ if (Held(Rules::Context, 48,
                      wb == "de" && OneOf(cw, {"les", "lui", "vous", "nous", "me", "m'", "m", "le", "l'", "l", "se",
                                               "s'", "s", "te", "t'", "t", "ne", "n'", "n"}))) {
        confirm(k == 11 || k == 31);
        if (cw == "ne" && OneOf(w, {"pas", "plus", "rien"})) both(true);
    }
    /* 49 */ if (Held(Rules::Context, 49, IsObjectPronoun(cw))) {
        if (c.verb && (In(bc, 1, 4) || OneOf(bc, {16, 17, 18, 21, 30, 33}))) v = 1;
        if (k == 31) both(true);
    }
    /* 50 */ if (Held(Rules::Context, 50, wbDe && In(cc(), 24, 29))) {
        const int ccv = cc();
        both(((ccv == 24 || ccv == 26) && k == 17) || ((ccv == 24 || ccv == 25) && k == 16) ||
             (In(ccv, 27, 29) && k == 18) || ((ccv == 27 || ccv == 29) && k == 33) ||
             ((ccv == 27 || ccv == 28) && k == 34));
    }
    /* 51 */ if (Held(Rules::Context, 51, cw == "de"))
        both(OneOf(k, {11, 14, 15, 16, 17, 18, 33, 34}) || IsObjectPronoun(w));
    /* 52 */ if (Held(Rules::Context, 52, wb == "en" && IsObjectPronoun(cw)))
        both(k == 31);
    /* 53 */ if (Held(Rules::Context, 53,
                      wbDe && OneOf(cw, {"lui", "vous", "nous", "me", "m'", "m", "le", "l'", "l", "se", "s'", "s", "te",
                                         "t'", "t", "ne", "n'", "n"})))
        both(k == 11 || OneOf(w, {"l'", "le", "l"}));
    /* 54 */ if (Held(Rules::Context, 54, cw == "y" && ((!c.verb && !bVerb) || (k != 11 && bVerb))))
        both(false);
    /* 55 */ if (Held(Rules::Context, 55, cw == "par" && w == "de"))
        both(true);
    /* 56 */ if (Held(Rules::Context, 56, wb == "de")) {
        if (cw == "la")
            both(OneOf(k, {11, 16, 24, 25}));
        else if (cw == "le")
            both(k == 11);
        else if (OneOf(cw, {"l", "l'"}))
            both(OneOf(k, {11, 16, 17, 24, 25, 26}));
    }
    /* 57 */ if (Held(Rules::Context, 57, cw == "du"))
        both(k == 17);
    /* 58 */ if (Held(Rules::Context, 58, cwDe)) {
        g_contextCategory = 20;
        both(c.adjective || c.determiner || c.noun || OneOf(k, {11, 21, 30}));
    }
    /* 59 */ if (Held(Rules::Context, 59, IsNounCat(bc) && cwDe))
        confirm(k == 11 || c.noun || c.adjective);
    /* 60 */ if (Held(Rules::Context, 60, bc == 11 && IsObjectPronoun(cw) && (c.verb || k == 11)))
        both(false);
    /* 61 */ {
        Step(61);
        const int ccv = cc();
        const bool beforeNoun = x.beforeNoun;
        if (ccv == 24) {
            if (c.noun) both(false);
            if ((k == 16 || k == 17) && !beforeNoun) both(true);
        } else if (ccv == 25) {
            if (c.noun && !beforeNoun) both(false);
            if (k == 16) both(true);
        } else if (ccv == 26) {
            if (c.noun) both(false);
            if (k == 17 && !beforeNoun) both(true);
        } else if (ccv == 27) {
            if (OneOf(k, {18, 33, 34}) && !beforeNoun) both(true);
        } else if (ccv == 28) {
            if (c.noun) both(false);
            if ((k == 18 || k == 34) && !beforeNoun) both(true);
        } else if (ccv == 29) {
            if (c.noun) both(false);
            if ((k == 18 || k == 33) && !beforeNoun) both(true);
        }
    }
    /* 62 */ if (Held(Rules::Context, 62, cw == kA && k == 11))
        both(true);
    /* 63 */ if (Held(Rules::Context, 63, c.adjective && cc() >= 1 && AgreementGenderNumber() != 0))
        both(FitsGenderNumber(SavedGenderNumber(), k));
    /* 64 */ if (Held(Rules::Context, 64, bc == 23 && OneOf(cw, {"le", "l"}) && (k == 7 || k == 10)))
        both(true);
    /* 65 */ if (Held(Rules::Context, 65, x.adjective || x.participle)) {
        if (OneOf(w, {"du", "des", "de", "d", "d'"})) both(true);
        if (c.adjective || c.participle || k == 11) both(false);
    }
    /* 66 */ if (Held(Rules::Context, 66, cwDe)) {
        if (cw == "de" && OneOf(w, {"plus", "moins"})) both(true);
        if (k == 31) {
            g_afterAvoirForm = 0;
            both(false);
        }
        if (k == 11) {
            g_afterAvoirForm = 0;
            both(true);
        }
        if (c.adjective || c.determiner || OneOf(k, {30, 21, 18, 33, 34, 17, 16})) both(true);
    }
    /* 67 */ if (Held(Rules::Context, 67, IsNounCat(cc()))) {
        const int ccv = cc();
        if (c.adjective) both(false);
        const bool kept = (ccv == 17 && OneOf(k, {12, 24, 26})) || (ccv == 16 && OneOf(k, {13, 24, 25})) ||
                          (ccv == 18 && OneOf(k, {14, 15, 27, 28, 29})) || (ccv == 33 && OneOf(k, {15, 27, 29})) ||
                          (ccv == 34 && OneOf(k, {14, 27, 28}));
        if (kept || OneOf(w, {"du", "des", "de", "d", "d'"})) both(true);
    }
    /* 68 */ if (Held(Rules::Context, 68, bVerb)) {
        if (OneOf(cw, {"nous", "vous", "lui", "m", "le", "la", "n", "leur", "s", "t", "m'", "n'", "s'", "t'", "me",
                       "se", "te"}))
            both(k == 11);
        if (cw == "leur") both(OneOf(k, {11, 16, 17, 24, 25, 26}));
        if (cw == "leurs") both(IsPluralCat(k));
    }
    const Words rule69 = {"la", "les",  "des",  "mes", "ces", "tes", "vos", "nos", "votre", "du",  "leur", "lui", "et",
                          "ou", "vous", "nous", "me",  "m'",  "m",   "le",  "l'",  "l",     "se",  "s'",   "s",   "te",
                          "t'", "t",    "ne",   "n'",  "n",   "de",  "d'",  "d",   "que",   "qu'", "qu"};
    /* 69 */ if (Held(Rules::Context, 69, x.participle)) {
        if (OneOf(k, {11, 19, 20}) || OneOf(w, rule69))
            both(true);
        else if (!c.verb)
            both(false);
    }
    /* 70 */ if (Held(Rules::Context, 70, cw == "aucun")) {
        both(OneOf(k, {17, 24, 26}));
        if (OneOf(w, {"n", "ne", "de", "des"})) both(true);
    }
    /* 71 */ if (Held(Rules::Context, 71, cw == "aucuns"))
        both(OneOf(k, {18, 27, 29, 33}) || OneOf(w, {"n'", "n", "ne", "de", "des"}));
    /* 72 */ if (Held(Rules::Context, 72, cw == "aucune")) {
        both(OneOf(k, {16, 24, 25}));
        if (OneOf(w, {"n'", "n", "ne", "de", "des"})) both(true);
    }
    /* 73 */ if (Held(Rules::Context, 73, cw == "aucunes")) {
        both(OneOf(k, {18, 27, 28, 34}));
        if (OneOf(w, {"n'", "n", "ne", "de", "des"})) both(true);
    }
    /* 74 */ if (Held(Rules::Context, 74, cw == "ne")) {
        if (!c.verb) both(false);
        if (OneOf(w, {"rien", "pas", "plus", "lui", "nous", "vous", "les", "leur", "le", "l", "l'", "te",
                      "t",    "t'",  "se",   "s",   "s'",   "me",   "m",   "m'",   "ne", "n", "n'"}) ||
            StartsWith(w, "m'"))
            both(true);
    }
    /* 75 */ if (Held(Rules::Context, 75,
                      OneOf(cw, {"rien", "pas", "plus", "toujours", "jamais"}) && (k == 11 || OneOf(w, rule69))))
        both(true);
    /* 76 */ if (Held(Rules::Context, 76, cwAvoir && g_contextIsEte == 0)) {
        if (c.adjective || OneOf(w, {"te", "t", "t'", "se", "s", "s'", "me", "m", "m'", "ne", "n", "n'"})) both(false);
        if (OneOf(w, {"chaud", "froid", "faim", "sommeil", "peur", "mal", "envie", "besoin", "plus", "beaucoup",
                      "peut-\xEAtre", "moins"}))
            both(true);
        if (OneOf(w, {"moi", "toi", "soi", "nous", "vous", "lui", kNe, kNee, "c"})) both(false);
    }
    /* 77 */ if (Held(Rules::Context, 77,
                      OneOf(cw, {"se", "te", "me", "nous", "vous"}) && (k == 11 || OneOf(w, {"le", "l'", "l", "les"}))))
        both(true);
    /* 78 */ if (Held(Rules::Context, 78,
                      OneOf(wb, {"se", "te", "me", "nous", "vous"}) && OneOf(cw, {"l", "l'", "la", "le", "les"})))
        both(k == 11 || c.verb);
    /* 79 */ if (Held(Rules::Context, 79,
                      (bVerb || OneOf(wb, {"pas", "jamais", "toujours", "plus", "rien"})) &&
                          (IsObjectPronoun(cw) || OneOf(cw, {"d'", "d"})))) {
        if (w == "en") both(true);
        if (k == 11) {
            both(true);
        } else {
            if (cw == "le") both(OneOf(k, {17, 24, 26}) || OneOf(w, {"lui", "leur"}));
            if (OneOf(cw, {"l", "l'"})) both(OneOf(k, {16, 17, 24, 25, 26}));
            if (cw == "la") both(OneOf(k, {16, 24, 25}) || OneOf(w, {"lui", "leur"}));
            if (cw == "les") both(IsPluralCat(k) || OneOf(w, {"lui", "leur"}));
            if (OneOf(cw, {"leur", "l'", "l"})) both(OneOf(k, {16, 17, 24, 25, 26}));
            if (OneOf(cw, {"m", "n", "s", "t", "m'", "n'", "s'", "t'", "me", "se", "te"})) both(k == 11 || w == "y");
            if (cw == "ne") both(k == 11 || OneOf(w, {"pas", "rien", "plus"}) || c.verb);
            if (cw == "lui") both(false);
        }
    }
    /* 80 */ if (Held(Rules::Context, 80, wb == "toutes" && cw == "les"))
        both(OneOf(k, {18, 27, 28, 34}) || OneOf(w, {"lui", "leur"}));
    /* 81 */ if (Held(Rules::Context, 81, wb == "tous" && cw == "les"))
        both(OneOf(k, {18, 27, 29, 33}) || OneOf(w, {"lui", "leur"}));
    /* 82 */ if (Held(Rules::Context, 82, cw == "en" && (k == 31 || c.noun || c.adjective)))
        both(true);
    /* 83 */ if (Held(Rules::Context, 83,
                      cw == "pour" && k != 11 &&
                          !OneOf(w, {"la",    "les",   "leur", "lui", "vous", "des", "ses", "ces", "ce", "cet",
                                     "cette", "leurs", "nous", "me",  "m'",   "m",   "le",  "l'",  "l",  "se",
                                     "s'",    "s",     "te",   "t'",  "t",    "ne",  "n'",  "n"})))
        both(false);
    /* 84 */ if (Held(Rules::Context, 84,
                      wb == "pour" &&
                          OneOf(cw, {"la",  "les",  "leurs", "des", "ces", "ses", "cet", "cette", "ce", "leur",
                                     "lui", "vous", "nous",  "me",  "m'",  "m",   "le",  "l'",    "l",  "se",
                                     "s'",  "s",    "te",    "t'",  "t",   "ne",  "n'",  "n"}))) {
        if (k == 11)
            both(true);
        else if (!c.adjective && !c.noun)
            both(false);
    }
    /* 85 */ if (Held(Rules::Context, 85,
                      cw == "pour" && (k == 11 || k == 21 || IsDeterminerCandidate(bucket, position))))
        both(true);
    /* 86 */ if (Held(Rules::Context, 86, cwAvoir && c.adjective))
        both(false);
    /* 87 */ if (Held(Rules::Context, 87, (ctxVerb || g_contextIsEte == 1) && c.verb))
        both(false);
    /* 88 */ if (Held(Rules::Context, 88, bVerb && c.verb && !OneOf(cw, {"ou", "et"}) && g_relativeGenderNumber == 0))
        both(false);
    /* 89 */ if (Held(Rules::Context, 89, k == 31)) {
        if (OneOf(cw, {"la", "les", "en", "leur", "lui", "vous", "nous", "me", "le", "se", "te", "ne"}))
            both(wb == "en");
        else
            both(false);
        if (x.noun) both(true);
    }
    /* 90 */ if (Held(Rules::Context, 90, cw == "ayant"))
        both(k == 12 || IsDeterminerCandidate(bucket, position));
    /* 91 */ if (Held(Rules::Context, 91,
                      OneOf(wb, {"je",
                                 "j",
                                 "j'",
                                 "tu",
                                 "il",
                                 "une",
                                 "un",
                                 "elle",
                                 "on",
                                 "nous",
                                 "vous",
                                 "ils",
                                 "elles",
                                 "tout",
                                 "toute",
                                 "chacun",
                                 "tous",
                                 "toutes",
                                 "quelqu'un",
                                 "laquelle",
                                 "lequel",
                                 "chacune",
                                 "autres",
                                 "lui-m\xEAme",
                                 "elle-m\xEAme",
                                 "certains",
                                 "plusieurs",
                                 "celles-ci",
                                 "quelques-uns",
                                 "beaucoup",
                                 "vous-m\xEAme",
                                 "certaines",
                                 "quelques-unes",
                                 "ceux-l\xE0",
                                 "quiconque",
                                 "elles-m\xEAmes",
                                 "nous-m\xEAmes",
                                 "celles-l\xE0",
                                 "vous-m\xEAmes"}) &&
                          (IsObjectPronoun(cw) || OneOf(cw, {"en", "s'y"}) || StartsWith(cw, "m'")))) {
        if (c.verb) both(false);
        const bool fits =
            (k == 5 && (wb == "je" || (wb == "j" && cw == "en"))) || (k == 6 && wb == "tu") ||
            (k == 7 && OneOf(wb, {"il", "une", "un", "elle", "on", "tout", "toute", "chacun", "quelqu'un", "laquelle",
                                  "lequel", "chacune", "lui-m\xEAme", "elle-m\xEAme", "quiconque"})) ||
            (k == 8 && OneOf(wb, {"nous", "nous-m\xEAmes"})) ||
            (k == 9 && OneOf(wb, {"vous", "vous-m\xEAme", "vous-m\xEAmes"})) ||
            (k == 10 && OneOf(wb, {"ils", "elles", "tous", "toutes", "autres", "certains", "plusieurs", "celles-ci",
                                   "quelques-uns", "beaucoup", "certaines", "quelques-unes", "ceux-l\xE0",
                                   "elles-m\xEAmes", "celles-l\xE0"}));
        if (fits) both(true);
    }
    /* 92 */ if (Held(Rules::Context, 92, OneOf(cw, {"certains", "certaines"}) && (w == "des" || k == 10)))
        both(true);
    /* 93 */ if (Held(Rules::Context, 93,
                      (OneOf(bc, {16, 17, 18, 33, 34}) || In(bc, 24, 29)) &&
                          (IsObjectPronoun(cw) || cw == "en" || StartsWith(cw, "m'")))) {
        if (c.verb) v = 0;
        if ((k == 7 && OneOf(bc, {16, 17, 24, 25, 26})) || (k == 10 && OneOf(bc, {18, 27, 28, 29, 33, 34}))) both(true);
    }

    // Stage 5: the final rules, on a new running verdict.
    /* 94 */ Step(94);
    int r = v;
    if (cw == "qui") r = (IsObjectPronoun(w) || c.verb) ? 1 : 0;
    const auto yes = [&] { r = 1, conf = 1; };
    /* 95 */ if (Held(Rules::Context, 95, cw == "en" && k == 11))
        yes();
    /* 96 */ if (Held(Rules::Context, 96, OneOf(w, {"aux", "au"}) && (x.participle || x.adjective)))
        yes();
    /* 97 */ if (Held(Rules::Context, 97, OneOf(w, {"nous", "vous"}) && OneOf(cw, {"vous", "nous"})))
        yes();
    /* 98 */ if (Held(Rules::Context, 98, cc() == 23 && k == 19))
        yes();
    /* 99 */ if (Held(Rules::Context, 99, OneOf(cw, {"s", "l", "n", "m", "t"}) && w == "en"))
        yes();
    /* 100 */ if (Held(Rules::Context, 100, cc() == 30 && OneOf(w, {"s'en", "l'en", "n'en", "m'en", "t'en"})))
        yes();
    /* 101 */ if (Held(Rules::Context, 101,
                       x.participle && g_relativeGenderNumber != 0 && c.verb && k - 4 == g_relativePerson))
        yes();
    /* 102 */ if (Held(Rules::Context, 102, w == "s'en" && cw == "je"))
        r = 0, conf = 0;
    /* 103 */ if (Held(Rules::Context, 103, (cwAvoir || cwEtre) && k == 11)) {
        v = 0;
        conf = 0;
    } else if (r == 1) {
        v = conf;
    } else {
        v = (cw.empty() && conf == 1) ? 1 : 0;
    }
    /* 104 */ if (Held(Rules::Context, 104, g_contextAtTextStart == 1))
        v = conf = 1;
    /* 105 */ if (Held(Rules::Context, 105,
                       OneOf(cw, {"m", "m'", "t", "t'", "n'"}) && wb.empty() && k != 11 && !OneOf(w, {"y", "en"})))
        v = conf = 0;
    /* 106 */ Step(106);
    int wv = conf;
    if (OneOf(wb, {"pas", "plus", "rien"}) &&
        OneOf(cw, {"la", "les", "leur", "lui", "y",  "en", "vous", "nous", "me", "m'",
                   "m",  "le",  "l'",   "l",   "se", "s'", "s",    "te",   "t'", "t"})) {
        v = k == 11;
        wv = v;
    }
    /* 107 */ if (Held(Rules::Context, 107, (In(cc(), 12, 15) || In(cc(), 24, 29)) && (c.participle || c.adjective)))
        v = wv = 0;
    /* 108 */ if (Held(Rules::Context, 108, w == kEte && cwEtre)) {
        v = 0;
    } else if (wv == 1 && c.verb && cc() > 4 && cc() != 30 && g_relativeGenderNumber != 0) {
        const int person = In(cc(), 12, 15) ? g_relativePerson : g_expectedPerson;
        v = k - 4 == person;
    }
    /* 109 */ if (Held(Rules::Context, 109, cc() == 11 && (c.adjective || c.participle))) {
        if (cw != kEtre && cw != "avoir") v = 0;
        if (cw == "avoir" && !OneOf(k, {12, 24, 26})) v = 0;
    }
    /* 110 */ if (Held(Rules::Context, 110,
                       bVerb && !IsAvoirForm(wb) && !IsEtreForm(wb) && OneOf(cw, {"de", "d", "d'"}) &&
                           (c.noun || c.adjective)))
        v = 0;
    /* 111 */ if (Held(Rules::Context, 111,
                       cwAvoir && OneOf(wb, {"lui", "leur", "nous", "vous"}) && !c.participle && k != 19))
        v = 0;
    /* 112 */ if (Held(Rules::Context, 112, cwEtre)) {
        if (OneOf(wb, {"lui", "leur"}) && !(k == 19 || In(k, 24, 29))) v = 0;
        if (OneOf(wb, {"nous", "vous"}) && !(k == 19 || c.adjective || c.participle)) v = 0;
    }
    /* 113 */ if (Held(Rules::Context, 113, cc() < 1)) {
        v = c.determiner || OneOf(k, {19, 20, 21, 23, 30});
        if (cw == "j") v = k == 5;
        if (cw == "l") v = OneOf(k, {16, 17, 24, 25, 26});
    }
    return v;
}
