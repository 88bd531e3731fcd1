// The pronunciation exception lists and the tests over them.
#include "morello2/language/pronunciation_lists.h"

#include "morello2/language/grammar.h"
#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_tables.h"
#include "platform/system/cp1252.h"

#include <algorithm>
#include <string>

// The last stem, cahot, stands in its list together with the word chaos, whose h belongs to a sounded ch.
constexpr std::array<std::string_view, 194> g_muteHStems = {
    "absinthe",
    "acanthe",
    "a\xE9rolithe",
    "ahuri",
    "almanach",
    "am\xE9thyste",
    "anesth\xE9si",
    "anthologie",
    "anthracite",
    "anthrax",
    "anthropologue",
    "antipathie",
    "apathi",
    "apoth\xE9ose",
    "apothicaire",
    "arithm\xE9tique",
    "arrhes",
    "arthrite",
    "asthme",
    "ath\xE9"
    "e",
    "athl\xE8t",
    "authentique",
    "bacchanale",
    "bacchante",
    "bah",
    "bahut",
    "biblioth\xE8qu",
    "boh\xE8m",
    "bonheur",
    "bonhomme",
    "brahmane",
    "brouhaha",
    "cahier",
    "cacahu\xE8te",
    "cahute",
    "cathare",
    "catarrhe",
    "cath\xE9"
    "drale",
    "catholique",
    "cathode",
    "cathodique",
    "cahute",
    "chahut",
    "cirrhose",
    "cithare",
    "chlor",
    "chol\xE9ra",
    "chr\xE9tien",
    "christ",
    "chrysanth\xE8me",
    "coh\xE9ren",
    "coh\xE9sion",
    "cohorte",
    "cohue",
    "compr\xE9hensi",
    "dahlia",
    "dahu",
    "d\xE9"
    "cathlon",
    "d\xE9hanch\xE9",
    "d\xE9sh\xE9rence",
    "ecchymose",
    "enthousiasme",
    "\xE9pith\xE8te",
    "esth\xE9tique",
    "\xE9ther",
    "\xE9thique",
    "euh",
    "euthanasie",
    "exhaustif",
    "g\xE9henne",
    "gentilhomme",
    "ghetto",
    "gothique",
    "hypoth\xE8qu",
    "hypoth\xE8se",
    "honnete",
    "inh\xE9rent",
    "inhal",
    "inhib",
    "isthme",
    "jacinthe",
    "kin\xE9sith\xE9rap",
    "labyrinthe",
    "l\xE9thargi",
    "lithographie",
    "logorrh\xE9"
    "e",
    "luthier",
    "malhabile",
    "malheur",
    "malhonnete",
    "manich\xE9"
    "en",
    "marathon",
    "math\xE9matiques",
    "m\xE9hariste",
    "menhir",
    "menthe",
    "m\xE9thane",
    "m\xE9thode",
    "misanthrope",
    "myrrhe",
    "mythe",
    "orthodox",
    "orthograph",
    "panth\xE9on",
    "panth\xE8re",
    "path\xE9tique",
    "pathos",
    "philanthropi",
    "philharmoni",
    "pl\xE9thore",
    "plinthe",
    "pithiviers",
    "posthume",
    "pr\xE9hensi",
    "pr\xE9histoire",
    "proth\xE8s",
    "python",
    "r\xE9"
    "dhibitoire",
    "rh\xE9ostat",
    "r\xE9pr\xE9hensible",
    "rhapsodie",
    "rh\xE9sus",
    "rh\xE9teur",
    "christ",
    "rh\xE9torique",
    "rhinite",
    "rhinoc\xE9ros",
    "rhododendron",
    "rhubarbe",
    "rhum",
    "rhum",
    "rhumatisme",
    "rythm",
    "saccharose",
    "silhouette",
    "souhait",
    "sympathi",
    "synth\xE9tique",
    "t\xE9r\xE9"
    "binthe",
    "thalamus",
    "thalassoth\xE9rapie",
    "th\xE9",
    "th\xE9\xE2tre",
    "th\xE9"
    "ba\xEF"
    "de",
    "th\xE9or\xE8me",
    "th\xE9ori",
    "th\xE9rapi",
    "thermom\xE8tre",
    "th\xE8se",
    "th\xE8m",
    "thermes",
    "thermos",
    "thorax",
    "thon",
    "thurif\xE9raire",
    "thuya",
    "transhumance",
    "thym",
    "v\xE9h\xE9men",
    "v\xE9hicule",
    "psychos",
    "abhor",
    "adh\xE9r",
    "ahan",
    "annihil",
    "appr\xE9hend",
    "cohabit",
    "d\xE9shabill",
    "\xE9"
    "bahi",
    "envahi",
    "exhauss",
    "exhal",
    "exhib",
    "exhort",
    "exhum",
    "inhal",
    "inhib",
    "prohib",
    "r\xE9habilit",
    "rhabill",
    "synchronis",
    "th\xE9sauris",
    "trahi",
    "almanach",
    "aneth",
    "ayatollah",
    "bismuth",
    "bobsleigh",
    "luth",
    "mammouth",
    "schah",
    "vermouth",
    "z\xE9nith",
    "cahot",
};

// HasStem looks for these stems anywhere inside a word, so plurals match without entries of their
// own, and pliement alone already covers dépliement and repliement. The literals split in two,
// such as "cong\xE9" followed by "diement", have to stay split: a hex escape swallows every hex
// digit after it, so \xE9d would be read as one oversized character. The split is needed wherever
// the next letter is a to f.
constexpr std::array<std::string_view, 76> g_muteEStems = {
    "ondoiement",
    "d\xE9liement",
    "enrouement",
    "nouement",
    "remerciement",
    "apitoiement",
    "d\xE9nouement",
    "\xE9taiement",
    "aboiement",
    "remuement",
    "appariement",
    "d\xE9nuement",
    "\xE9ternuement",
    "paiement",
    "renflouement",
    "atermoiement",
    "d\xE9pliement",
    "flamboiement",
    "p\xE9piement",
    "reniement",
    "balbutiement",
    "d\xE9ploiement",
    "foudroiement",
    "pliement",
    "repliement",
    "b\xE9gaiement",
    "d\xE9voiement",
    "fourvoiement",
    "ploiement",
    "reploiement",
    "chatoiement",
    "d\xE9vouement",
    "grasseyement",
    "poudroiement",
    "rougeoiement",
    "cong\xE9"
    "diement",
    "\xE9"
    "brouement",
    "gr\xE9"
    "ement",
    "rabrouement",
    "rudoiement",
    "convoiement",
    "\xE9"
    "chouement",
    "jointoiement",
    "ralliement",
    "secouement",
    "coudoiement",
    "\xE9gaiement",
    "larmoiement",
    "rapatriement",
    "tournoiement",
    "crucifiement",
    "engluement",
    "licenciement",
    "rappariement",
    "tutoiement",
    "d\xE9"
    "blaiement",
    "engouement",
    "louvoiement",
    "rassasiement",
    "verdoiement",
    "d\xE9"
    "fraiement",
    "enjouement",
    "maniement",
    "remaniement",
    "vouvoiement",
    "d\xE9gravoiement",
    "enraiement",
    "nettoiement",
    "remblaiement",
    "z\xE9zaiement",
    "corroierie",
    "scierie",
    "paierie",
    "soierie",
    "rouerie",
    "tuerie",
};

// Letter groups in code page 1252, where \x9C is the single character œ. They are not sorted by
// length: ou stands before ouille and eu before euil, so a scan that stops at the first match
// meets the short group first. "\x9Cu" needs no split literal because u is not a hex digit.
constexpr std::array<std::string_view, 39> g_complexSounds = {
    "an", "am", "en",   "em",  "in",  "im",    "ain",   "ein",  "un",     "on",  "ou",   "et",    "ez",
    "er", "ai", "au",   "eau", "ien", "ienne", "eu",    "\x9C", "\x9Cu",  "eur", "oi",   "ch",    "ph",
    "gn", "gu", "tion", "ui",  "ei",  "eil",   "eille", "euil", "euille", "ail", "ille", "aille", "ouille",
};

// These are full words rather than stems: loup, chien-loup and gueule-de-loup each have their own
// entry. Étang stands here both with and without its accent, so an exact comparison finds either
// spelling.
constexpr std::array<std::string_view, 64> g_muteFinalConsonantWords = {
    "clerc",      "sparadrap",   "croc",        "raz",          "riz",        "coup",      "beaucoup",       "champ",
    "chien-loup", "contrechamp", "contrecoup",  "drap",         "camp",       "galop",     "gueule-de-loup", "loup",
    "cantaloup",  "sirop",       "trop",        "nerf",         "cerf",       "serf",      "clef",           "coing",
    "\xE9tang",   "sang",        "etang",       "orang-outang", "hareng",     "joug",      "pur-sang",       "poing",
    "faubourg",   "bourg",       "long",        "rang",         "seing",      "shampoing", "accroc",         "ajonc",
    "jonc",       "banc",        "blanc",       "caoutchouc",   "escroc",     "estomac",   "flanc",          "franc",
    "marc",       "porc",        "tabac",       "tronc",        "aplomb",     "coulomb",   "plomb",          "radoub",
    "surplomb",   "aspect",      "circonspect", "distinct",     "indistinct", "respect",   "suspect",        "noeud",
};

// Every entry ends in pt or ct. Six of them, such as aspect and distinct, are also in
// g_muteFinalConsonantWords, while rompt, instinct and succinct are found only here, so a change
// to one list does not carry over to the other. The repeated irrespect counts towards the 13.
constexpr std::array<std::string_view, 13> g_muteFinalPtCtWords = {
    "rompt",       "corrompt", "interrompt", "aspect",   "respect",   "irrespect", "suspect",
    "circonspect", "distinct", "indistinct", "instinct", "irrespect", "succinct",
};

// The entries are lower case and without accents (telex, felix, beatrix), so an accented spelling
// has to be folded before it can equal one. The first two, plus and tous, end in s and also stand
// in g_finalSNotMuteWords. Compound numbers are written out whole, because an exact comparison
// with six would not find trente-six.
constexpr std::array<std::string_view, 48> g_finalXNotMuteWords = {
    "plus",
    "tous",
    "aix",
    "box",
    "anthrax",
    "apex",
    "bombyx",
    "beatrix",
    "cedex",
    "cinquante-six",
    "cortex",
    "dix",
    "duplex",
    "ex",
    "felix",
    "furax",
    "index",
    "inox",
    "juke-box",
    "kleenex",
    "larynx",
    "latex",
    "linux",
    "lux",
    "lynx",
    "marx",
    "multiplex",
    "max",
    "pharynx",
    "phoenix",
    "quadruplex",
    "quarante-six",
    "quatre-vingt-dix",
    "quatre-vingt-six",
    "reflex",
    "silex",
    "soixante-dix",
    "soixante-six",
    "solex",
    "sphinx",
    "telex",
    "tamarix",
    "thorax",
    "trente-six",
    "unix",
    "vingt-six",
    "vortex",
    "addax",
};

// Spelled without accents (apres, helas, uterus) and with oe as two letters (moeurs, foetus), so a
// word must be brought to that form before an exact comparison. The list also holds les, des and
// mes, whose s is silent in ordinary speech, so membership alone does not mean that the s is
// heard. Repeated entries such as virus count towards the 100 but do not change a membership test.
constexpr std::array<std::string_view, 100> g_finalSNotMuteWords = {
    "pres",         "aupres",  "apres",      "tous",      "plus",      "des",       "les",        "tes",
    "mes",          "ses",     "ces",        "albatros",  "moeurs",    "lys",       "os",         "abs",
    "bts",          "ers",     "sms",        "anis",      "anus",      "blues",     "ibis",       "ines",
    "mars",         "mess",    "news",       "opus",      "ours",      "athos",     "laius",      "awacs",
    "clebs",        "cross",   "focus",      "plexus",    "rictus",    "cosinus",   "sinus",      "couscous",
    "infarctus",    "virus",   "stimulus",   "tumulus",   "typhus",    "uterus",    "us",         "celsius",
    "calvados",     "pesos",   "rhinoceros", "us",        "malus",     "gibus",     "yes",        "argus",
    "foetus",       "minus",   "tonus",      "airbus",    "chorus",    "quitus",    "abribus",    "autobus",
    "phallus",      "nucleus", "tumulus",    "cursus",    "mordicus",  "stimulus",  "autofocus",  "terminus",
    "bus",          "virus",   "antivirus",  "collapsus", "consensus", "infarctus", "prospectus", "stratus",
    "stradivarius", "cumulus", "humerus",    "papyrus",   "bonus",     "cactus",    "blocus",     "omnibus",
    "olibrius",     "laos",    "adidas",     "alias",     "atlas",     "helas",     "texas",      "ananas",
    "dallas",       "bis",     "iris",       "penis",
};

// These checks tie the written array sizes to the lists. Too many strings fail to compile by
// themselves, but too few would leave empty views at the end: 193 strings in an array of 194 give
// one. An empty text is found in every word by a substring search, so such a gap must stop the
// build.
static_assert(std::ranges::none_of(g_muteHStems, [](std::string_view e) { return e.empty(); }));
static_assert(std::ranges::none_of(g_muteEStems, [](std::string_view e) { return e.empty(); }));
static_assert(std::ranges::none_of(g_complexSounds, [](std::string_view e) { return e.empty(); }));
static_assert(std::ranges::none_of(g_muteFinalConsonantWords, [](std::string_view e) { return e.empty(); }));
static_assert(std::ranges::none_of(g_muteFinalPtCtWords, [](std::string_view e) { return e.empty(); }));
static_assert(std::ranges::none_of(g_finalXNotMuteWords, [](std::string_view e) { return e.empty(); }));
static_assert(std::ranges::none_of(g_finalSNotMuteWords, [](std::string_view e) { return e.empty(); }));

namespace {

// The size N is deduced, so one body serves both stem lists. The answer is only whether some stem
// occurs, not which one or where, so the order of a list never changes the result.
template <std::size_t N> bool HasStem(const std::array<std::string_view, N>& stems, std::string_view word) {
    // The stems are lower-case code page 1252 bytes and find compares byte by byte, so the word is
    // lowered once before the loop.
    const std::string lower = platform::ToLower1252(word);
    // No stem under two characters is ever tried, so a shorter word, the empty one included,
    // cannot match.
    if (lower.size() < 2) return false;
    for (std::string_view stem : stems)
        if (stem.size() >= 2 && lower.find(stem) != std::string::npos) return true;
    return false;
}

} // namespace

// The result concerns the word as a whole and does not say which h is meant. Short stems reach
// far: "th\xE9" also matches inside athée and panthéon, so a new short stem should be checked
// against longer words that contain it.
bool HasMuteHStem(std::string_view word) {
    return HasStem(g_muteHStems, word);
}
// For example, remaniements is accepted through maniement, which stands in the list before
// remaniement.
bool HasMuteEStem(std::string_view word) {
    return HasStem(g_muteEStems, word);
}

namespace {

// The spelled names, in their order: the first equal entry gives the name.
struct SpelledName {
    // One character in code page 1252, compared with the caller's whole text after both are
    // lowered.
    std::string_view text;
    // Handed out exactly as written, including the closing full stop that the rows from é to i
    // carry and the rows from x onwards do not.
    std::string_view name;
};
// The array takes its length from its rows, so a new row needs no count changed.
constexpr SpelledName kSpelledNames[] = {
    {"\xE9", "e-accent-aigu."},
    {"\xE8", "e-accent-grave."},
    {"\xEA", "e-accent-circonflexe."},
    {"\xF9", "u-accent-grave."},
    {"\xFB", "u-accent-circonflexe."},
    {"\xE0", "a-accent-grave."},
    {"\xE2", "a-accent-circonflexe."},
    {"\xEE", "'y-accent-circonflexe."},
    {"\xF4", "o-accent-circonflexe."},
    {"\xF6", "o-tr\xE9ma."},
    {"\xEF", "'y-tr\xE9ma."},
    {"\xEB", "e-tr\xE9ma."},
    {"\xFC", "u-tr\xE9ma."},
    {"\xE7", "c-c\xE9"
             "dille."},
    {"v", "v\xE9."},
    {"r", "aire."},
    {"i", "'y."},
    {"x", "ixe"},
    {",", "virgule"},
    {"%", "pourcent"},
    {";", "point-virgule"},
    {".", "point"},
    {"!", "point-dexclamation"},
    {"?", "point-dint\xE9rrogation"},
    {":", "deux-points"},
    {"\x80", "euro"},
    {"&", "et"},
    {"/", "Divis\xE9-par"},
    {"*", "Multipli\xE9-par"},
    {"{", "accolade-ouverte"},
    {"}", "accolade-ferm\xE9"
          "e"},
    {"[", "crochet-ouvert"},
    {"]", "crochet-ferm\xE9"},
    {"#", "di\xE8ze"},
    {"@", "ate"},
    {"\xB5", "mu"},
    {"\"", "guillemet"},
    {"^", "accent-circonflexe"},
    {"-", "tiret"},
    {"\xA7", "paragraphe"},
};

} // namespace

// Only a text that equals an entry completely is replaced: "v" gives "vé.", while "vr" comes back
// as it is. The result is a copy, so it does not depend on the lifetime of the argument.
std::string SpelledLetterName(std::string_view text) {
    const std::string lower = platform::ToLower1252(text);
    for (const SpelledName& entry : kSpelledNames)
        if (platform::ToLower1252(entry.text) == lower) return std::string(entry.name);
    // The fallback returns the caller's text and not the lowered copy, so "B" stays "B"; an empty
    // text stays empty because no entry is empty.
    return std::string(text);
}

// Gives 1 for yes, -1 for no and 0 when there is no bucket to search. Since -1 counts as true in a
// condition, callers have to compare the value with a number. The bucket must be the one that
// belongs to the word, because no other is searched.
int IsEntEndingPronounced(int bucket, std::string_view word) {
    // The shared g_lookupWord is overwritten on every call, even when the bucket is negative and
    // the function returns 0 straight away.
    g_lookupWord = platform::ToLower1252(word);
    if (bucket < 0) return 0;
    // A spelling can occur several times with different categories. The first equal entry of
    // category 10 or 7 decides, and equal entries of other categories are passed over: 3, 10, 7
    // gives -1, while 3, 7, 10 gives 1.
    for (const DictionaryEntry& e : MainDictionary().Bucket(bucket)) {
        if (e.word != g_lookupWord) continue;
        if (e.category == 10) return -1;
        if (e.category == 7) return 1;
    }
    // The entry-word list holds its words with the broad accents folded (extremement), so the word is folded too.
    const std::string folded = FoldBroadAccents(g_lookupWord);
    // The same bucket number indexes this second table, so both tables must distribute their words
    // in the same way. It is reached only when the dictionary has not decided.
    for (const std::string& w : g_entryWords.Bucket(bucket))
        if (w == folded) return 1;
    // A word found in neither table gets the same -1 as one of category 10, so the caller cannot
    // tell unknown from no.
    return -1;
}
