// From hunspell's part-of-speech, gender, number and person tags to the dictionary's category codes.
#include "tools/lexicon/categories.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lexicon {
namespace {

// Word classes in the order that decides which reading of a form comes first.
enum class Kind {
    Determiner,
    SubjectPronoun,
    Preposition,
    Conjunction,
    Pronoun,
    Adverb, // a grammatical adverb: pas, plus, très, même
    Noun,
    Adjective,
    PlainAdverb, // an adverb that is also a noun or an adjective comes after them: fin, juste
    Verb,
    PastParticiple,
    Infinitive,
    PresentParticiple,
    Count
};

// A noun comes before an adjective of the same spelling that the dictionary lists apart ("porte"); when one
// entry is both ("petit"), the adjective comes first (see AddOtherReading).
constexpr std::array<Kind, static_cast<int>(Kind::Count)> kDefaultOrder = {
    Kind::Determiner,     Kind::SubjectPronoun, Kind::Preposition,      Kind::Conjunction, Kind::Pronoun,
    Kind::Adverb,         Kind::Noun,           Kind::Adjective,        Kind::PlainAdverb, Kind::Verb,
    Kind::PastParticiple, Kind::Infinitive,     Kind::PresentParticiple};
constexpr std::array<Kind, static_cast<int>(Kind::Count)> kVerbFirstOrder = {
    Kind::Determiner, Kind::SubjectPronoun, Kind::Preposition,      Kind::Conjunction, Kind::Pronoun,
    Kind::Verb,       Kind::PastParticiple, Kind::Infinitive,       Kind::Adverb,      Kind::Adjective,
    Kind::Noun,       Kind::PlainAdverb,    Kind::PresentParticiple};

static_assert(kDefaultOrder.back() == Kind::PresentParticiple && kVerbFirstOrder.back() == Kind::PresentParticiple,
              "every kind is ordered");

// Part-of-speech tags of the word classes. The interrogative adverbs ("comment", "pourquoi", "combien") are
// grammatical adverbs, and "cj" is the conjunction that is neither coordinating nor subordinating ("sinon").
struct TagKind {
    std::string_view tag;
    Kind kind;
};
constexpr TagKind kTagKinds[] = {
    {"det", Kind::Determiner},     {"detpos", Kind::Determiner},
    {"detdem", Kind::Determiner},  {"detind", Kind::Determiner},
    {"detex", Kind::Determiner},   {"detneg", Kind::Determiner},
    {"nb", Kind::Determiner},      {"propersuj", Kind::SubjectPronoun},
    {"properobj", Kind::Pronoun},  {"prodem", Kind::Pronoun},
    {"proind", Kind::Pronoun},     {"prorel", Kind::Pronoun},
    {"proint", Kind::Pronoun},     {"properpos", Kind::Pronoun},
    {"proneg", Kind::Pronoun},     {"proadv", Kind::Pronoun},
    {"prep", Kind::Preposition},   {"prepv", Kind::Preposition},
    {"cjco", Kind::Conjunction},   {"cjsub", Kind::Conjunction},
    {"adv", Kind::PlainAdverb},    {"negadv", Kind::Adverb},
    {"interj", Kind::PlainAdverb}, {"nom", Kind::Noun},
    {"adj", Kind::Adjective},      {"advint", Kind::Adverb},
    {"cj", Kind::Conjunction},
};

// The parts of locutions ("parce" of "parce que", "afin" of "afin de", "auprès" of "auprès de") give a class
// only to a word that has no reading of its own: a word's own readings decide its class.
constexpr TagKind kLocutionTagKinds[] = {
    {"loc.prep", Kind::Preposition},  {"loc.prepv", Kind::Preposition}, {"loc.cj", Kind::Conjunction},
    {"loc.cjsub", Kind::Conjunction}, {"loc.adv", Kind::Adverb},        {"loc.interj", Kind::Adverb},
};

// Readings that never give a dictionary word: affixes, symbols, punctuation and spellings the dictionary itself
// marks as errors. Proper nouns, first names and titles give no class of their own, but a reading that is also
// a common noun ("maman": noun and title) keeps it.
constexpr std::string_view kUnusableTags[] = {"pfx", "sfx", "symb", "ponc", "err"};

// Finite tenses, and the person tags with the person they give.
constexpr std::string_view kFiniteTenses[] = {"ipre", "iimp", "ipsi", "ifut", "cond", "spre", "simp", "impe"};
struct PersonTag {
    std::string_view tag;
    int person;
};
constexpr PersonTag kPersonTags[] = {{"1sg", 1}, {"1isg", 1}, {"1jsg", 1}, {"2sg", 2}, {"3sg", 3},
                                     {"1pl", 4}, {"2pl", 5},  {"3pl", 6},  {"3pl!", 6}};
// The order in which the persons of one form are listed: the third persons are by far the most frequent.
constexpr int kPersonOrder[] = {3, 6, 1, 4, 5, 2};

enum class Gender { Masculine, Feminine, Either };
enum class Number { Singular, Plural, Invariable };

Gender GenderOf(const Reading& r) {
    if (r.HasTrait("mas")) return Gender::Masculine;
    if (r.HasTrait("fem")) return Gender::Feminine;
    return Gender::Either;
}

Number NumberOf(const Reading& r) {
    if (r.HasTrait("pl")) return Number::Plural;
    if (r.HasTrait("sg")) return Number::Singular;
    return Number::Invariable;
}

// Codes by gender (masculine, feminine, either) for the singular and the plural of one class.
struct GenderNumberCodes {
    int singular[3];
    int plural[3];
};
constexpr GenderNumberCodes kNounCodes = {{code::kNounMS, code::kNounFS, code::kNounMS},
                                          {code::kNounMP, code::kNounFP, code::kNounPlural}};
constexpr GenderNumberCodes kAdjectiveCodes = {{code::kAdjectiveMS, code::kAdjectiveFS, code::kAdjectiveS},
                                               {code::kAdjectiveMP, code::kAdjectiveFP, code::kAdjectiveP}};
constexpr GenderNumberCodes kParticipleCodes = {{code::kParticipleMS, code::kParticipleFS, code::kParticipleMS},
                                                {code::kParticipleMP, code::kParticipleFP, code::kParticipleMP}};
constexpr GenderNumberCodes kDeterminerCodes = {
    {code::kDeterminerMasculine, code::kDeterminerFeminine, code::kDeterminerEither},
    {code::kDeterminerPlural, code::kDeterminerPlural, code::kDeterminerPlural}};

struct Candidate {
    Kind kind;
    int code;
    int rank; // order within the kind
};

// An invariable form gets the singular code first and the plural one after it.
void AddInflected(std::vector<Candidate>& out, Kind kind, const GenderNumberCodes& codes, const Reading& r, int rank) {
    const int g = static_cast<int>(GenderOf(r));
    switch (NumberOf(r)) {
    case Number::Singular:
        out.push_back({kind, codes.singular[g], rank});
        break;
    case Number::Plural:
        out.push_back({kind, codes.plural[g], rank});
        break;
    case Number::Invariable:
        out.push_back({kind, codes.singular[g], rank});
        if (kind != Kind::Determiner) out.push_back({kind, codes.plural[g], rank + 1});
        break;
    }
}

void AddVerbReading(std::vector<Candidate>& out, FormCategories& result, const Reading& r, int rank) {
    if (r.HasPos("infi")) out.push_back({Kind::Infinitive, code::kInfinitive, rank});
    if (r.HasPos("ppre")) out.push_back({Kind::PresentParticiple, code::kPresentParticiple, rank});
    if (r.HasPos("ppas")) {
        AddInflected(out, Kind::PastParticiple, kParticipleCodes, r, rank);
        if (r.HasPos("adj")) AddInflected(out, Kind::PastParticiple, kAdjectiveCodes, r, rank + 10);
    }
    const bool finite = std::any_of(std::begin(kFiniteTenses), std::end(kFiniteTenses),
                                    [&](std::string_view tense) { return r.HasPos(tense); });
    if (!finite) return;
    for (const PersonTag& p : kPersonTags) {
        if (!r.HasPos(p.tag)) continue;
        const int order = static_cast<int>(std::find(std::begin(kPersonOrder), std::end(kPersonOrder), p.person) -
                                           std::begin(kPersonOrder));
        out.push_back({Kind::Verb, code::kVerbPerson1 + p.person - 1, order});
        if (p.person == 6) result.thirdPersonPlural = true;
        if (p.person == 3) result.thirdPersonSingular = true;
    }
}

void AddOtherReading(std::vector<Candidate>& out, FormCategories& result, const Reading& r, int rank) {
    // One entry that is both noun and adjective is mostly used as the adjective ("petites maisons").
    const bool nounAndAdjective = r.HasPos("nom") && r.HasPos("adj");
    for (const TagKind& tk : kTagKinds) {
        if (!r.HasPos(tk.tag)) continue;
        result.otherThanVerb = true;
        switch (tk.kind) {
        case Kind::Noun:
            AddInflected(out, Kind::Noun, kNounCodes, r, rank + (nounAndAdjective ? 5 : 0));
            break;
        case Kind::Adjective:
            AddInflected(out, nounAndAdjective ? Kind::Noun : Kind::Adjective, kAdjectiveCodes, r, rank);
            break;
        case Kind::Determiner:
            AddInflected(out, Kind::Determiner, kDeterminerCodes, r, rank);
            break;
        case Kind::SubjectPronoun:
            if (r.HasPos("1pe") && NumberOf(r) == Number::Singular)
                out.push_back({Kind::SubjectPronoun, code::kSubjectPronoun1, rank});
            else
                out.push_back({Kind::Pronoun, code::kPronoun, rank});
            break;
        case Kind::Pronoun:
            out.push_back({Kind::Pronoun, code::kPronoun, rank});
            break;
        case Kind::Preposition:
            out.push_back({Kind::Preposition, code::kPreposition, rank});
            break;
        case Kind::Conjunction:
            out.push_back({Kind::Conjunction, code::kConjunction, rank});
            break;
        case Kind::Adverb:
            out.push_back({Kind::Adverb, code::kAdverb, rank});
            break;
        case Kind::PlainAdverb:
            out.push_back({r.HasPos("mg") ? Kind::Adverb : Kind::PlainAdverb, code::kAdverb, rank});
            break;
        default:
            break;
        }
    }
}

} // namespace

FormCategories ChooseCategories(const std::vector<Reading>& readings, bool verbFirst) {
    FormCategories result;
    std::vector<Candidate> candidates;
    int rank = 0;
    for (const Reading& r : readings) {
        const bool unusable = std::any_of(std::begin(kUnusableTags), std::end(kUnusableTags),
                                          [&](std::string_view tag) { return r.HasPos(tag); });
        if (unusable) continue;
        if (r.IsVerb())
            AddVerbReading(candidates, result, r, rank);
        else
            AddOtherReading(candidates, result, r, rank);
        rank += 100;
    }
    if (candidates.empty()) {
        rank = 0;
        for (const Reading& r : readings) {
            for (const TagKind& tk : kLocutionTagKinds) {
                if (!r.HasPos(tk.tag)) continue;
                result.otherThanVerb = true;
                const int c = tk.kind == Kind::Preposition   ? code::kPreposition
                              : tk.kind == Kind::Conjunction ? code::kConjunction
                                                             : code::kAdverb;
                candidates.push_back({tk.kind, c, rank});
            }
            rank += 100;
        }
    }
    const auto& order = verbFirst ? kVerbFirstOrder : kDefaultOrder;
    auto kindPlace = [&](Kind k) { return std::find(order.begin(), order.end(), k) - order.begin(); };
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.kind != b.kind) return kindPlace(a.kind) < kindPlace(b.kind);
        return a.rank < b.rank;
    });
    for (const Candidate& c : candidates) {
        if (static_cast<int>(result.codes.size()) >= kMaxCategoriesPerForm) break;
        if (std::find(result.codes.begin(), result.codes.end(), c.code) == result.codes.end())
            result.codes.push_back(c.code);
    }
    return result;
}

} // namespace lexicon
