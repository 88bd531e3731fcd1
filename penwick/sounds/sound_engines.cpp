// The writing aid's syllable cutting, mute letters, complex sounds and vowel/consonant sets.
#include "penwick/sounds/sound_engines.h"

#include "morello2/language/pronunciation_lists.h"
#include "morello2/prediction/dictionary_tables.h"
#include "penwick/engine/character_classes.h"
#include "penwick/engine/writing_aid_dictionaries.h"

#include <algorithm>

namespace penwick {

namespace {

// Decides a colour set for each character of code page 1252 text in three separate ways.
// SegmentWord lower-cases a word, lets Cut put hyphens between its syllables, turns those into
// alternating sets 2 and 1, and lastly has MarkMute write set 3 over the silent endings.
// MarkComplexSounds paints sound numbers over a stretch of text, and ComplexSoundSets turns these
// into alternating sets. VowelConsonantSets judges each byte alone. Lower-casing and vowel folding
// replace bytes one for one, so an index into the working copy is also an index into the caller's
// text.
unsigned char Lower1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    // The accented capitals of 1252 (À .. Þ but ×) have their small letter 0x20 further.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    return c;
}

// The result is as long as the input; SegmentWord and MarkComplexSounds rely on this when they use
// its positions for the caller's characters.
std::string LowerWord(std::string_view word) {
    std::string out(word);
    for (char& c : out)
        c = static_cast<char>(Lower1252(static_cast<unsigned char>(c)));
    return out;
}

// The cast matters where char is signed: an accented letter such as 0xE9 could otherwise reach the
// class test as a negative number.
bool Vowel(char c) {
    return IsVowel(static_cast<unsigned char>(c)) != 0;
}
bool Consonant(char c) {
    return IsConsonant(static_cast<unsigned char>(c)) != 0;
}
bool Letter(char c) {
    return IsVowelOrConsonant(static_cast<unsigned char>(c)) != 0;
}

bool EndsWith(std::string_view w, std::string_view end) {
    return w.size() >= end.size() && w.substr(w.size() - end.size()) == end;
}

bool InList(std::string_view word, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Words whose final s is sounded (not marked mute).
bool FinalSWord(std::string_view w) {
    // The spellings carry no accents because MarkMute folds the word before asking: "auprès"
    // arrives as "aupres".
    return InList(w, {"pres",         "aupres",    "apres",     "tous",      "plus",      "des",        "les",
                      "mes",          "ses",       "moeurs",    "lys",       "os",        "abs",        "bts",
                      "ers",          "sms",       "anis",      "anus",      "blues",     "ibis",       "ines",
                      "mars",         "mess",      "news",      "opus",      "ours",      "athos",      "laius",
                      "awacs",        "clebs",     "cross",     "focus",     "plexus",    "rictus",     "cosinus",
                      "sinus",        "couscous",  "infarctus", "virus",     "stimulus",  "tumulus",    "typhus",
                      "uterus",       "us",        "celsius",   "calvados",  "pesos",     "rhinoceros", "us",
                      "malus",        "gibus",     "yes",       "argus",     "foetus",    "minus",      "tonus",
                      "airbus",       "chorus",    "quitus",    "abribus",   "autobus",   "phallus",    "nucleus",
                      "tumulus",      "cursus",    "mordicus",  "stimulus",  "autofocus", "terminus",   "bus",
                      "virus",        "antivirus", "collapsus", "consensus", "infarctus", "prospectus", "stratus",
                      "stradivarius", "cumulus",   "humerus",   "papyrus",   "bonus",     "cactus",     "blocus",
                      "omnibus",      "olibrius",  "laos",      "adidas",    "alias",     "atlas",      "helas",
                      "texas",        "ananas",    "dallas",    "bis",       "iris",      "penis"});
}

// Words whose final d is sounded.
bool FinalDWord(std::string_view w) {
    return InList(w, {"alfred",
                      "apartheid",
                      "astrid",
                      "bagdad",
                      "barmaid",
                      "baroud",
                      "bled",
                      "ca\xEF"
                      "d",
                      "caid",
                      "celluloid",
                      "cid",
                      "cleveland",
                      "clifford",
                      "compound",
                      "corse-du-Sud",
                      "disneyland",
                      "dortmund",
                      "end",
                      "falkland",
                      "fast-food",
                      "fjeld",
                      "fjord",
                      "freud",
                      "g\xE9rald",
                      "groenland",
                      "gstaad",
                      "harvard",
                      "ingrid",
                      "land",
                      "lord",
                      "macdonald",
                      "mac-donald",
                      "maryland",
                      "milord",
                      "oued",
                      "oxford",
                      "polaroid",
                      "romuald",
                      "sand",
                      "sud",
                      "tchad"});
}

// Words whose final x is sounded: the list Morello2's colouring uses.
bool FinalXWord(std::string_view w) {
    return std::find(g_finalXNotMuteWords.begin(), g_finalXNotMuteWords.end(), w) != g_finalXNotMuteWords.end();
}

// Words whose final z, p, f, g, c or b is mute.
bool FinalMuteConsonantWord(std::string_view w) {
    // Plurals need no entry here: MarkMute silences any of these consonants before a final s
    // without asking the list, so "drap" must be listed but "draps" need not be.
    return InList(w, {"raz",        "riz",     "coup",     "beaucoup",       "champ", "chien-loup",   "contrechamp",
                      "contrecoup", "drap",    "galop",    "gueule-de-loup", "loup",  "sirop",        "trop",
                      "nerf",       "clef",    "coing",    "sang",           "etang", "orang-outang", "hareng",
                      "pur-sang",   "poing",   "faubourg", "bourg",          "long",  "rang",         "seing",
                      "shampoing",  "accroc",  "ajonc",    "banc",           "blanc", "caoutchouc",   "escroc",
                      "estomac",    "flanc",   "franc",    "marc",           "porc",  "tabac",        "tronc",
                      "aplomb",     "coulomb", "plomb",    "surplomb"});
}

bool MuteConsonant(char c) {
    return c == 'z' || c == 'p' || c == 'f' || c == 'g' || c == 'c' || c == 'b';
}

// The syllable cut, built from the end of the word towards its start.
std::string Cut(const std::string& w) {
    // Needs at least one character, since the last one is taken before the loop. Each branch
    // lowers p by the number of letters it puts in front, hyphens not counted, so the result
    // without its hyphens is again w. "maison" grows as n, on, i-son, ai-son, mai-son.
    const int n = static_cast<int>(w.size());
    std::string out(1, w[n - 1]);
    auto front = [&out](std::string_view piece) { out.insert(0, piece); };
    auto pair = [&w](int a) {
        return IsInseparableConsonantPair(static_cast<unsigned char>(w[a]), static_cast<unsigned char>(w[a + 1])) != 0;
    };
    auto s = [&w](int from, int count) { return w.substr(from, count); };
    int p = n - 2;
    while (p >= 1) {
        const char c = w[p];
        if (!Consonant(c) && c != 'y') {
            front(s(p, 1));
            p -= 1;
            continue;
        }
        // From here p stands on a consonant or a y, and its neighbours choose the cut: "crayon"
        // becomes cray-on at the y, "maison" mai-son at the s.
        if (Vowel(w[p - 1]) && Vowel(w[p + 1])) {
            // V y - V keeps the y with the vowel before; V - C V opens the syllable on the consonant.
            front(c == 'y' ? s(p - 1, 2) + "-" : s(p - 1, 1) + "-" + s(p, 1));
            p -= 2;
        } else if (p >= 2 && Vowel(w[p - 2]) && Consonant(w[p - 1]) && Vowel(w[p + 1])) {
            // V C - C V, but an inseparable pair or a doubled consonant stays together: V - C C V.
            if (!pair(p - 1) && w[p - 1] != w[p])
                front(s(p - 2, 2) + "-" + s(p, 1));
            else
                front(s(p - 2, 1) + "-" + s(p - 1, 2));
            p -= 3;
        } else if (p >= 3 && Consonant(w[p - 3]) && Consonant(w[p - 2]) && Consonant(w[p - 1]) && Consonant(c)) {
            // Four consonants in a row are split in the middle unless the last three are str or
            // scr, which stay whole: "monstre" becomes mon-stre.
            const std::string last3 = s(p - 2, 3);
            if (last3 == "str" || last3 == "scr")
                front(s(p - 3, 1) + "-" + last3);
            else
                front(s(p - 3, 2) + "-" + s(p - 1, 2));
            p -= 4;
        } else if (p >= 2 && Consonant(w[p - 2]) && Consonant(w[p - 1]) && Consonant(c)) {
            const std::string group = s(p - 2, 3);
            // With r or l last, the three consonants stay together when the first two are an
            // inseparable pair; the letter before them then closes the previous syllable.
            if ((c == 'r' || c == 'l') && pair(p - 2)) {
                if (p >= 3) {
                    front(s(p - 3, 1) + "-" + group);
                    p -= 4;
                } else {
                    // The group opens the word, so there is no earlier letter to cut from.
                    front(group);
                    p -= 3;
                }
            } else if (c == 'r' || c == 'l') {
                front(group == "str" || group == "scr" ? "-" + group : s(p - 2, 1) + "-" + s(p - 1, 2));
                p -= 3;
            } else {
                // An inseparable pair at the end of the group moves to the next syllable;
                // otherwise only the last consonant does, as in "compter", cut comp-ter.
                front(pair(p - 1) ? s(p - 2, 1) + "-" + s(p - 1, 2) : s(p - 2, 2) + "-" + s(p, 1));
                p -= 3;
            }
        } else {
            front(s(p, 1));
            p -= 1;
        }
    }
    // p is 0 when the first letter is still unused and -1 when the last group already took it.
    if (p == 0) front(s(0, 1));
    return out;
}

// Writes set 3 over the silent letters at the end of the word, replacing the syllable sets there.
// The rules are not exclusive: several may apply to one word, and a later one can only add marks.
// The length limits keep very short words out of each rule.
void MarkMute(const std::string& lowered, ColourSets& sets, const EntWordTest& isEntWord) {
    const int n = static_cast<int>(lowered.size());
    auto mark = [&sets, n](int count) {
        for (int i = n - count; i < n; ++i)
            if (i >= 0) sets[i] = 3;
    };
    // The ie endings are tested before folding, so that "amitié" keeps its sounded é; folded, it
    // would end in a plain ie.
    if (n > 2 && EndsWith(lowered, "ie")) mark(1);
    if (n > 2 && EndsWith(lowered, "ies")) mark(2);
    std::string w = lowered;
    for (char& c : w)
        c = static_cast<char>(FoldVowel(static_cast<unsigned char>(c)));
    // Gives the character that stands fromEnd places before the last one, or a null character when
    // the word is too short: before(1) is the last but one.
    auto before = [&w, n](int fromEnd) { return n - fromEnd - 1 >= 0 ? w[n - fromEnd - 1] : '\0'; };
    // A final t is silent in "chat" but not in "net", where an e precedes it; st has its own rule
    // below.
    if (n > 2 && EndsWith(w, "t") && before(1) != 'e' && before(1) != 's') mark(1);
    if (n > 2 && EndsWith(w, "st") && before(2) != 'e' && before(2) != 's') mark(2);
    if (n > 2 && EndsWith(w, "s") && !FinalSWord(w)) mark(1);
    if (n > 3 && EndsWith(w, "ent")) {
        mark(1);
        // A word outside the list counts as a verb and loses its n too: "parlent" is marked on n
        // and t. After an i the e goes as well, as in "étudient". A listed word loses only its t.
        // With no test given, the word counts as unlisted.
        if (!isEntWord || !isEntWord(w)) {
            sets[n - 2] = 3;
            if (before(3) == 'i') sets[n - 3] = 3;
        }
    }
    // The list is asked for the singular, so "moments" is looked up as "moment"; if it is found,
    // both t and s are marked.
    if (n > 4 && EndsWith(w, "ents") && isEntWord && isEntWord(std::string_view(w).substr(0, n - 1))) mark(2);
    if (n > 3 && EndsWith(w, "ds")) mark(2);
    if (n > 2 && EndsWith(w, "d") && !FinalDWord(w)) mark(1);
    if (n > 2 && EndsWith(w, "x") && !FinalXWord(w)) mark(1);
    // Covers plurals such as "draps", where the p is silent along with the s.
    if (n > 3 && w[n - 1] == 's' && MuteConsonant(w[n - 2])) mark(2);
    if (n > 2 && MuteConsonant(w[n - 1]) && FinalMuteConsonantWord(w)) mark(1);
}

// The index is the sound number that the choice array and the rules in MarkComplexSounds use, so
// the order is fixed. Longer sounds stand after the shorter ones they contain, which lets them
// paint over those.
constexpr std::string_view kSounds[kComplexSoundCount + 1] = {
    "",       "an",  "on",   "eu",    "gn",     "un",  "oi", "ou",  "ch",    "au",  "ui",    "ei",
    "ph",     "en",  "eau",  "er",    "ai",     "eur", "in", "ain", "ein",   "eil", "eille", "euil",
    "euille", "ail", "ille", "aille", "ouille", "et",  "ez", "ien", "ienne", "gu",  "tion"};

} // namespace

// The comparison is exact, so the word must already be lower-cased and folded as MarkMute does it.
// A word without a bucket counts as not listed.
bool IsInEntWordList(std::string_view foldedWord) {
    const int bucket = WordIndex(foldedWord);
    if (bucket < 0) return false;
    const auto& words = g_entryWords.Bucket(bucket);
    return std::find(words.begin(), words.end(), foldedWord) != words.end();
}

SegmentedWord SegmentWord(std::string_view word, const EntWordTest& isEntWord) {
    SegmentedWord result;
    const std::string w = LowerWord(word);
    result.sets.assign(w.size(), 0);
    // Such short words return before MarkMute, so they get no silent letters either.
    if (w.size() <= 2) {
        result.cut = w;
        return result;
    }
    result.cut = Cut(w);
    if (result.cut.find('-') != std::string::npos) {
        // The first syllable takes set 2 and each hyphen switches the set: mai-son gives 2 2 2 1 1
        // 1. The index i moves only on letters, so the word itself must hold no hyphen, which
        // would be taken for a cut.
        int set = 2;
        size_t i = 0;
        for (const char c : result.cut) {
            if (c == '-') {
                set = set == 2 ? 1 : 2;
                continue;
            }
            if (i < result.sets.size()) result.sets[i++] = set;
        }
    }
    // Has to follow the syllable sets, which would otherwise overwrite the marks: "parlent" ends
    // as 2 2 2 1 1 3 3.
    MarkMute(w, result.sets, isEntWord);
    return result;
}

ComplexSoundChoice AllComplexSounds() {
    ComplexSoundChoice choice{};
    for (int j = 1; j <= kComplexSoundCount; ++j)
        choice[j] = 1;
    return choice;
}

// Only whole sounds inside [start, end) are marked, but the neighbour tests read the full text, so
// a selection that stops in mid-word is judged by the letters around it.
std::vector<int> MarkComplexSounds(std::string_view text, int start, int end, const ComplexSoundChoice& choice) {
    const int size = static_cast<int>(text.size());
    start = std::clamp(start, 0, size);
    // Limiting end to start or more gives a reversed range an empty result instead of a negative
    // size.
    end = std::clamp(end, start, size);
    const std::string t = LowerWord(text);
    std::vector<int> marks(end - start, 0);
    auto at = [&t, size](int i) { return i >= 0 && i < size ? t[i] : '\0'; };
    // Rising order decides overlaps: in "beau", au (9) is painted first and eau (14) then covers
    // it. With eau switched off, au stays marked.
    for (int j = 1; j <= kComplexSoundCount; ++j) {
        if (!choice[j]) continue;
        const std::string_view sound = kSounds[j];
        const int len = static_cast<int>(sound.size());
        for (size_t found = t.find(sound, start); found != std::string::npos && static_cast<int>(found) + len <= end;
             found = t.find(sound, found + 1)) {
            const int s = static_cast<int>(found);
            const bool letterAfter = Letter(at(s + len));
            // The sounds er, et and ez count only at the end of a word.
            if ((j == 15 || j == 29 || j == 30) && Letter(at(s + 2))) continue;
            // A sound that makes up a whole word, such as "un" standing alone, is not marked.
            if (!letterAfter && (s == 0 || !Letter(at(s - 1)))) continue;
            // These are an, on, un, en, in, ain, ein and ail; a vowel after them changes the
            // sound, so "an" is not marked in "cane".
            if ((j == 1 || j == 2 || j == 5 || j == 13 || j == 18 || j == 19 || j == 20 || j == 25) &&
                Vowel(at(s + len)))
                continue;
            // Leaves out tion before another n, as in "fonctionner".
            if (j == 34 && at(s + 4) == 'n') continue;
            // A two-letter sound whose last letter is doubled is dropped: "on" is not marked in
            // "bonne".
            if (len == 2 && Letter(at(s + 1)) && at(s + 1) == at(s + 2)) continue;
            for (int i = s; i < s + len; ++i)
                marks[i - start] = j;
        }
    }
    return marks;
}

// Each run of marked characters starts with set 1. The marks 0 7 7 8 8 1 1 0 of "couchant" become
// 0 1 1 2 2 1 1 0.
ColourSets ComplexSoundSets(const std::vector<int>& marks) {
    const int n = static_cast<int>(marks.size());
    ColourSets sets(n, 0);
    auto mark = [&marks, n](int i) { return i >= 0 && i < n ? marks[i] : 0; };
    int flag = 1;
    for (int i = 0; i < n; ++i) {
        if (!marks[i]) continue;
        // The set switches only with two marked characters before this one and one after it, so a
        // single letter left over at the edge of a run keeps its neighbour's set: "loin", marked 0
        // 6 18 18, gives 0 1 1 1.
        if (!mark(i - 1))
            flag = 1;
        else if (mark(i - 1) != marks[i] && mark(i - 2) && mark(i + 1))
            flag = flag == 1 ? 0 : 1;
        sets[i] = flag == 1 ? 1 : 2;
    }
    return sets;
}

ColourSets VowelConsonantSets(std::string_view text) {
    ColourSets sets(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        // The consonant test comes first, so it would win for a character that both tests accept.
        if (IsConsonant(c))
            sets[i] = 2;
        else if (IsVowel(c))
            sets[i] = 1;
    }
    return sets;
}

} // namespace penwick
