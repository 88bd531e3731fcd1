// The token rules of reading by syllables and the rewriting of a text into spoken syllables with their map.
#include "morello2/speech/pronunciation_rewriting.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/language/letter_index.h"
#include "morello2/speech/lexicon.h"
#include "morello2/speech/numbers_for_reading.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/speech_units.h"
#include "morello2/speech/speech_windows.h"
#include "platform/speech/spoken_words.h"
#include "platform/system/cp1252.h"

#include <algorithm>

// Turns a text into what the engine says syllable by syllable, in three passes. The first cuts it
// into tokens and builds a spoken and a written text side by side; the second walks the written
// text to give each syllable its editor range; the third tidies apostrophes and hyphens in the
// spoken text. The globals here hold the ranges and are emptied at the start of each run.
// g_readingTextStart is moved forward by the run, so the caller has to set it anew before
// preparing a text again.
std::vector<int> g_syllableWordStart;
std::vector<int> g_syllableWordEnd;
// Equals the size of both vectors: AddEntry and ResetSyllableMap change the three together.
int g_syllableMapCount = 0;
int g_syllableMapCursor = 0;

namespace {

// Both strings are UTF-8 literals, converted to code page 1252 before they are compared or
// returned. The blanks around a spoken form keep it apart from a neighbour it touches, so "5%" is
// said as "5 pourcent ".
struct WholeToken {
    const char* token;
    const char* spoken;
};
constexpr WholeToken kWholeTokens[] = {
    {"plus", " plut "}, {"co2", " céodeux "},  {"=", " égal "},    {"+", " plus "},  {"%", " pourcent "},
    {"$", " dollar "},  {"§", " paragraphe "}, {"n°", " numéro "}, {"€", " euro "},  {"@", " arobase "},
    {"y", "hie"},       {"es", "ait"},         {"ha", "a"},        {"vers", "vert"}, {"dys", "disse"},
};

bool EndsWith(std::string_view w, std::string_view end) {
    return w.size() >= end.size() && w.substr(w.size() - end.size()) == end;
}
// A cut longer than the word gives an empty string; without the min the unsigned subtraction would
// wrap.
std::string Cut(std::string_view w, size_t n) {
    return std::string(w.substr(0, w.size() - std::min(n, w.size())));
}
// Works on a copy, so the lexicon entry's own string is left as it was.
std::string LastTo(std::string s, char c) {
    if (!s.empty()) s.back() = c;
    return s;
}
// Takes off one "u" at most, so that LastTo then replaces the "e" before it: "jeu" becomes "je",
// then "ja" with 'a'. Without this step it would become "jea".
std::string DropTrailingU(std::string s) {
    if (!s.empty() && s.back() == 'u') s.pop_back();
    return s;
}
bool IsDigitsOnly(std::string_view w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One stem rule: the ending it applies to, a minimum length, the stem, and the two forms from the entry.
struct StemRule {
    // An empty ending matches every word, which is how rules 0 and 19 are tried on all of them.
    const char* ending;
    // Keeps at least one letter before the longer endings: "aient" needs 6 characters. 0 sets no
    // limit.
    size_t minLength;
    size_t cut;          // characters taken off the word
    const char* addStem; // appended to the stem looked up
    // How the forms are made: by kind, see Apply.
    int kind;
    // Puts back the letters the cut took away. The map counts the characters of the written form,
    // so a tail of another length would shift the range of everything after it.
    const char* writtenTail;
    // Differs from the written tail where the ending sounds otherwise than it is spelled: "ait"
    // and "aient" are both spoken with "is".
    const char* spokenTail;
    char last; // the last character of the entry's forms becomes this (0: unchanged)
};

// kind 0: W + tail, S (chosen pair); 1: split pair, last -> c, + tails, spoken without a trailing u;
// 2: rule 7; 3: rule 8; 4: rule 19; 5: rule 15 (tail depends on the mute-e option).
constexpr StemRule kStemRules[] = {
    {"", 0, 0, "", 0, "", "", 0},   // 0
    {"s", 0, 1, "", 0, "s", "", 0}, // 1
    {"\xE9"
     "es",
     0, 2, "", 0, "es", "", 0},          // 1b
    {"ent", 0, 2, "", 0, "nt", "", 0},   // 2
    {"ient", 5, 3, "", 0, "ent", "", 0}, // 3
    {"\xE9"
     "e",
     0, 1, "", 0, "e", "", 0}, // 4
    {"\xE9"
     "s",
     0, 1, "", 0, "s", "", 0},                  // 5
    {"a", 0, 1, "e", 1, "", "", 'a'},           // 6
    {"ez", 0, 1, "", 2, "z", "", 0},            // 7
    {"ez", 0, 2, "\xE9", 3, "z", "", 0},        // 8
    {"ai", 0, 2, "e", 1, "i", "is", 'a'},       // 9
    {"as", 0, 2, "e", 1, "s", "", 'a'},         // 10
    {"ais", 0, 3, "e", 1, "is", "is", 'a'},     // 11
    {"ait", 0, 3, "e", 1, "it", "is", 'a'},     // 12
    {"aient", 6, 5, "e", 1, "ient", "is", 'a'}, // 13
    {"ant", 0, 3, "e", 1, "nt", "nt", 'a'},     // 14
    {"ante", 5, 4, "e", 5, "", "", 'a'},        // 15
    {"ont", 0, 3, "e", 1, "nt", "nt", 'o'},     // 16
    {"ons", 0, 3, "e", 1, "ns", "ns", 'o'},     // 17
    {"ions", 0, 4, "e", 1, "ons", "ons", 'i'},  // 18
    {"", 0, 0, "s", 4, "", "", 0},              // 19
};

// Leaves written and spoken untouched when the rule does not apply, so the caller can go on to the
// next one.
bool TryRule(const StemRule& rule, size_t index, std::string_view w, int bucket, const TokenRuleOptions& options,
             std::string& written, std::string& spoken) {
    if (!EndsWith(w, rule.ending) || w.size() < rule.minLength) return false;
    // Rule 1b only when the word ends in "s" and rule 1 found nothing: reached in table order.
    (void)index;
    // For "parlait" rule 12 cuts 3 characters and adds "e", which looks up "parle".
    const std::string stem = Cut(w, rule.cut) + rule.addStem;
    const LexiconEntry* entry = FindLexiconEntry(bucket, stem);
    if (!entry) return false;
    // The mute-e option chooses this pair. The kinds that turn the final "e" into a sounded vowel
    // use the split pair whatever the option, since that last syllable is then no longer mute.
    const std::string& W = options.joinMuteE ? entry->writtenJoined : entry->writtenSplit;
    const std::string& S = options.joinMuteE ? entry->spokenJoined : entry->spokenSplit;
    const std::string& Wsplit = entry->writtenSplit;
    const std::string& Ssplit = entry->spokenSplit;
    switch (rule.kind) {
    // The spoken form gets no tail, because the endings handled here, such as the "nt" of
    // "parlent", are silent.
    case 0:
        written = W + rule.writtenTail;
        spoken = S;
        break;
    // With an entry split as "par_le", "parlait" is written "par_la" + "it" and spoken "par_la" +
    // "is".
    case 1:
        written = Wsplit.empty() ? Wsplit : LastTo(Wsplit, rule.last) + rule.writtenTail;
        spoken = Ssplit.empty() ? Ssplit : LastTo(DropTrailingU(Ssplit), rule.last) + rule.spokenTail;
        break;
    // "parlez" finds "parle": the written form only gains its "z", while the spoken one ends in
    // "é".
    case 2:
        written = Wsplit + "z";
        spoken = Ssplit.empty() ? Ssplit : LastTo(Ssplit, '\xE9');
        break;
    // Here the stem found already ends in "é", so the spoken form stands and only the written one
    // goes back to "ez".
    case 3:
        written = W.empty() ? W : LastTo(W, 'e') + "z";
        spoken = S;
        break;
    // The word was found with an "s" added; that letter is taken off the written form again.
    case 4:
        written = W.empty() ? W : W.substr(0, W.size() - 1);
        spoken = S;
        break;
    // "parlante" from "par_le" gives "par_lante" with the mute e joined and "par_lan_te" with it
    // split.
    case 5: {
        const char* tail = options.joinMuteE ? "nte" : "n_te";
        written = Wsplit.empty() ? Wsplit : LastTo(Wsplit, rule.last) + tail;
        spoken = Ssplit.empty() ? Ssplit : LastTo(DropTrailingU(Ssplit), rule.last) + tail;
        break;
    }
    }
    // True even when the entry's forms are empty: the search stops there, and PrepareTextForSpeech
    // falls back to the token itself.
    return true;
}

// The first rule that finds an entry wins, so the table order matters: the word as it stands comes
// before any shortened stem.
bool LookUp(std::string_view w, bool typedCapitalE, const TokenRuleOptions& options, std::string& written,
            std::string& spoken) {
    // The rules work on the end of the word, so one bucket serves the whole table.
    const int bucket = LetterIndex(w.empty() ? 'a' : w[0]);
    for (size_t i = 0; i < std::size(kStemRules); ++i) {
        const StemRule& rule = kStemRules[i];
        if (i == 2 && !EndsWith(w, "s")) continue; // rule 1b
        if (TryRule(rule, i, w, bucket, options, written, spoken)) return true;
    }
    // Rule 20: "œ" written "e".
    if (w.find('\x9C') != std::string_view::npos) {
        // One character replaces one, so the length is kept. Only the whole word is tried, without
        // the ending rules.
        std::string stem(w);
        std::replace(stem.begin(), stem.end(), '\x9C', 'e');
        if (const LexiconEntry* entry = FindLexiconEntry(bucket, stem)) {
            written = options.joinMuteE ? entry->writtenJoined : entry->writtenSplit;
            spoken = options.joinMuteE ? entry->spokenJoined : entry->spokenSplit;
            return true;
        }
    }
    // Rule 21: a capital E without its accent.
    if (typedCapitalE) {
        // "Ecole" arrives as "ecole" and is tried as "école". The accented letter gets its own
        // index, so the bucket is worked out again. stem[0] exists because the token began with
        // "E".
        for (char accent : {'\xE9', '\xE8'}) {
            std::string stem(w);
            stem[0] = accent;
            if (const LexiconEntry* entry = FindLexiconEntry(LetterIndex(accent), stem)) {
                written = options.joinMuteE ? entry->writtenJoined : entry->writtenSplit;
                spoken = options.joinMuteE ? entry->spokenJoined : entry->spokenSplit;
                return true;
            }
        }
    }
    return false;
}

// Goes on after the inserted text, so a replacement that contains its own pattern cannot loop.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// The bytes are code page 1252: \x80 is the euro sign and \xA7 the paragraph sign. Both passes
// over tokens use this test, so a symbol is one token in each.
bool IsSymbolToken(char c) {
    static constexpr std::string_view kSymbols = "@\x80$\xA7%=+";
    return kSymbols.find(c) != std::string_view::npos;
}

// Stands for the hyphens inside number words until the end of the clean-up; never in text.
constexpr char kNumberHyphen = '\x01';

// A piece of text set aside under a mark while a general replacement runs, then put back.
struct Placeholder {
    const char* text;
    const char* mark;
};
// Order matters: the longer patterns come before the single letters they contain. "j'a" has to be
// marked before "j'" takes its apostrophe.
constexpr Placeholder kElisions[] = {
    {"t'oeil", "44A44"}, {"j'a", "55A55"}, {"'\xE9", "66A66"}, {"'\xE8", "77A77"}, {"s'et", "88A88"},
    {"qu'", "99A99"},    {"n'", "11A11"},  {"m'", "22A22"},    {"t'", "33A33"},    {"s'", "00A00"},
    {"d'", "02A22"},     {"c'", "01A11"},  {"j'", "03A33"},    {"l'", "04A44"},
};
constexpr Placeholder kEuphonicT[] = {
    {" t-i", "AZ123"}, {" t-e", "QS456"}, {" t-o", "WX789"}, {"-t-i", "ZZ123"}, {"-t-e", "QQ456"}, {"-t-o", "WW789"},
};

// Refuses the start and the end together, so the vectors stay the same length at the limit.
void AddEntry(int start, int end) {
    if (g_syllableMapCount >= kSyllableMapCapacity) return; // beyond, the highlight stops following
    g_syllableWordStart.push_back(start);
    g_syllableWordEnd.push_back(end);
    ++g_syllableMapCount;
}

} // namespace

// The first step that applies decides. Unless the lexicon gives a form, the written one stays the
// lower-case token, so a symbol or number keeps its own length in the map.
std::string RewriteTokenForSpeech(std::string_view token, std::string& written, const TokenRuleOptions& options) {
    const std::string w = platform::ToLower1252(token);
    written = w;
    // 1. Capital words, read whole.
    if (options.keepCapitalWords && !IsDigitsOnly(token) && platform::ToUpper1252(token) == token) return w;
    // 2. Whole tokens.
    for (const WholeToken& whole : kWholeTokens)
        if (w == platform::ToLower1252(platform::Utf8ToCp1252(whole.token)))
            return platform::Utf8ToCp1252(whole.spoken);
    // 3. Numbers.
    if (IsDigitsOnly(w)) {
        uint64_t value = 0;
        if (!DigitTokenValue(w, value)) return w; // too large: the engine reads the digits
        std::string words = NumberToWordsForReading(value);
        if (words.empty()) return w;
        if (words.back() == ' ') words.pop_back();
        // Blanks on both sides keep the words apart from letters touching the digits: "21" gives "
        // vingt-et un ".
        return " " + words + " ";
    }
    // 4. Short words.
    if (w.size() <= 3) return w;
    // 5. The lexicon.
    std::string spoken;
    std::string form;
    // The capital is read from the token as typed, since w has already lost it.
    if (LookUp(w, !token.empty() && token[0] == 'E', options, form, spoken)) {
        written = form;
        return spoken;
    }
    return w;
}

TokenRuleOptions CurrentTokenRuleOptions() {
    TokenRuleOptions options;
    if (const DialogSynt* synthesis = SynthesisSettingsWindow) {
        options.keepCapitalWords = synthesis->IsChecked(synthid::kKeepCapitalWords);
        options.joinMuteE = synthesis->IsChecked(synthid::kKeepFinalMuteESyllable);
    }
    return options;
}

std::string PrepareTextForSpeech(std::string_view text) {
    return PrepareTextForSpeech(text, CurrentTokenRuleOptions());
}

// Takes code page 1252 text and returns it in lower case.
std::string PrepareTextForSpeech(std::string_view text, const TokenRuleOptions& options) {
    ResetSyllableMap();
    std::string spokenText;
    std::string writtenText;
    // Per digit token of the written text: the number of words its spoken form is heard as.
    std::vector<int> digitWords;
    const size_t n = text.size();
    // Reading tags are not read: each of their characters stands as a blank, so the places of the words after
    // them hold and their digits are neither spoken nor highlighted.
    const std::vector<std::pair<int, int>> tags = FindReadingTags(text);
    size_t nextTag = 0;
    size_t i = 0;
    // The limit is tested where a token starts; one begun before it is still taken whole.
    while (i < n && i < size_t(kSyllableTextLimit)) {
        // Passes over tags whose start already lies behind, inside a token that was read.
        while (nextTag < tags.size() && size_t(tags[nextTag].first) < i)
            ++nextTag;
        if (nextTag < tags.size() && size_t(tags[nextTag].first) == i) {
            const size_t length = size_t(tags[nextTag].second) - i;
            spokenText.append(length, ' ');
            writtenText.append(length, ' ');
            i += length;
            continue;
        }
        const char c = text[i];
        const bool letter = IsVowelOrConsonant(c);
        const bool digit = c >= '0' && c <= '9';
        std::string token;
        if (IsSymbolToken(c)) {
            token = std::string(1, c);
            ++i;
        } else if (digit) {
            while (i < n && text[i] >= '0' && text[i] <= '9')
                token += text[i++];
        } else if (letter) {
            while (i < n) {
                const char t = text[i];
                // An apostrophe stays in the token only after "u", so "qu'il" is one token while
                // "l'été" is cut at its apostrophe. The degree sign is taken for "n°".
                if (IsVowelOrConsonant(t) || IsSyllableSeparatorAt(int(i), text) || t == '\xB0' ||
                    (t == '\'' && i > 0 && text[i - 1] == 'u')) {
                    token += t;
                } else if (t == '-' && i >= 2 && text[i - 1] == 't') {
                    // The hyphen after a "t" is disguised, one character for one, so that it
                    // survives when the third pass turns the other hyphens into blanks.
                    token += '#';
                } else {
                    break;
                }
                ++i;
            }
        } else {
            spokenText += c;
            writtenText += c;
            ++i;
            continue;
        }
        const int separators = CountSyllableSeparators(token);
        std::string W;
        std::string S = RewriteTokenForSpeech(token, W, options);
        std::replace(S.begin(), S.end(), '_', ';');
        std::replace(W.begin(), W.end(), '_', ';');
        // A token that already carries syllable separators keeps its own division, whatever the
        // rules found.
        if (separators != 0) S = W = token;
        if (digit) {
            // A number's hyphens are kept apart from the euphonic "t" ("vingt-et un" stays as it is).
            std::string heard = S;
            std::replace(S.begin(), S.end(), '-', kNumberHyphen);
            std::replace(heard.begin(), heard.end(), ';', ' ');
            // One count is pushed per digit token, in text order; the second pass takes them back
            // in that same order.
            digitWords.push_back(std::max<int>(1, int(platform::speech::SpokenWords(heard).size())));
        }
        // An empty spoken form leaves the token as typed in both texts.
        writtenText += S.empty() ? token : W;
        spokenText += S.empty() || platform::ToLower1252(S) == platform::ToLower1252(token) ? token : S;
    }

    // Phase 2: the map, from the written text.
    std::replace(spokenText.begin(), spokenText.end(), ';', ' ');
    int sep = 0;
    int d = 0;
    bool first = true;
    size_t digitToken = 0;
    const std::string& wt = writtenText;
    size_t j = 0;
    auto tokenStart = [&wt](size_t k) {
        const char c = wt[k];
        return IsVowelOrConsonant(c) || (c >= '0' && c <= '9') || IsSymbolToken(c);
    };
    while (j < wt.size()) {
        if (!tokenStart(j)) {
            if (wt[j] == ';') ++sep;
            ++j;
            continue;
        }
        // Done once, at the first token. A text without tokens leaves both reading positions
        // unchanged.
        if (first) {
            d = int(j) - sep;
            g_readingTextStart += d;
            g_segmentStart = g_readingTextStart;
            first = false;
        }
        // Takes off the leading characters and the separators added so far. For "  par;le", d is
        // 2: "par" runs from 0 to 3, then sep is 1 and "le" runs from 3 to 5, as in the unsplit
        // word.
        const int start = int(j) - d - sep;
        const char c = wt[j];
        bool isDigit = false;
        if (IsSymbolToken(c)) {
            ++j;
        } else if (c >= '0' && c <= '9') {
            isDigit = true;
            while (j < wt.size() && wt[j] >= '0' && wt[j] <= '9')
                ++j;
        } else {
            // Any apostrophe is accepted here, unlike in the first pass, so "l'" and the syllable
            // after it share one range, as they are heard together.
            while (j < wt.size()) {
                const char t = wt[j];
                if (IsVowelOrConsonant(t) || t == '\'' || t == '\x92' || t == '\xB0' ||
                    (t == '#' && j > 0 && wt[j - 1] == 't') || IsSyllableSeparatorAt(int(j), wt))
                    ++j;
                else
                    break;
            }
        }
        const int end = int(j) - d - sep;
        AddEntry(start, end);
        if (isDigit) {
            // A number heard as several words keeps the same highlight for each.
            const int words = digitToken < digitWords.size() ? digitWords[digitToken] : 1;
            ++digitToken;
            for (int k = 1; k < words; ++k)
                AddEntry(start, end);
        }
    }

    // Phase 3: elisions, apostrophes, hyphens and the euphonic t.
    std::string s = spokenText;
    // Plain hyphens have to go before '#' turns back into '-', or the protected ones would become
    // blanks too.
    std::replace(s.begin(), s.end(), '-', ' ');
    std::replace(s.begin(), s.end(), '#', '-');
    // Comes before the marks are set: the patterns are in lower case, and the marks hold capitals
    // that lowering would spoil.
    s = platform::ToLower1252(s);
    for (const Placeholder& p : kElisions)
        ReplaceAll(s, p.text, p.mark);
    // Only apostrophes not under a mark are left to remove: "entr'acte" becomes "entracte", while
    // "d'" keeps its own.
    s.erase(std::remove(s.begin(), s.end(), '\''), s.end());
    for (const Placeholder& p : kElisions)
        ReplaceAll(s, p.mark, p.text);
    ReplaceAll(s, "l'o", "lo");
    ReplaceAll(s, "l'a", "la");
    // A "t" standing alone is already the linking sound, so "a t-il" is set aside. What remains is
    // a word's final "t", which is doubled to be heard: "est-il" becomes "est-til".
    for (const Placeholder& p : kEuphonicT)
        ReplaceAll(s, p.text, p.mark);
    ReplaceAll(s, "t-i", "t-ti");
    ReplaceAll(s, "t-e", "t-te");
    ReplaceAll(s, "t-o", "t-to");
    ReplaceAll(s, "AZ123", " t-i");
    ReplaceAll(s, "ZZ123", " t-i");
    ReplaceAll(s, "QS456", " t-e");
    ReplaceAll(s, "QQ456", " t-e");
    ReplaceAll(s, "WX789", " t-o");
    ReplaceAll(s, "WW789", " t-o");
    // Last, so that "vingt-et un" escapes both the blanking of hyphens and the "t-e" rule, which
    // would give "vingt-tet un".
    std::replace(s.begin(), s.end(), kNumberHyphen, '-');
    g_syllableMapCursor = g_syllableMapCount;
    return s;
}

// Leaves g_readingTextStart and g_segmentStart alone; only the map is emptied.
void ResetSyllableMap() {
    g_syllableWordStart.clear();
    g_syllableWordEnd.clear();
    g_syllableMapCount = 0;
    g_syllableMapCursor = 0;
}
