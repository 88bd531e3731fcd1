// The syllable lexicon writer: the program's syllable cut gives the written syllables; a small rule table gives
// the spelling of each spoken syllable.
#include "tools/lexicon/syllable_lexicon.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/syllable_cut.h"
#include "morello2/language/letter_index.h"
#include "platform/system/cp1252.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace lexicon {

namespace {

bool IsVowelLetter(char c) {
    return IsVowel(c);
}

bool StartsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(0, p.size()) == p;
}
bool EndsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// A last syllable whose only vowel is a final mute "e" ("te", "tes", "ble", "que"); the "u" of "qu" and "gu"
// is no vowel.
bool IsMuteESyllable(std::string_view s) {
    std::string_view body = s;
    if (EndsWith(body, "s")) body.remove_suffix(1);
    if (!EndsWith(body, "e") || body.size() < 2) return false;
    for (size_t i = 0; i + 1 < body.size(); ++i)
        if (IsVowelLetter(body[i]) && !(body[i] == 'u' && i > 0 && (body[i - 1] == 'q' || body[i - 1] == 'g')))
            return false;
    return true;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '_';
        out += parts[i];
    }
    return out;
}

// A final silent consonant said alone would be heard: word-final letters that French leaves mute.
struct FinalEnding {
    const char* ending;
    const char* spoken;
};
constexpr FinalEnding kFinalEndings[] = {
    {"er", "\xE9"},   {"ez", "\xE9"}, {"et", "aie"}, {"ets", "aie"}, {"ait", "aie"}, {"ais", "aie"},
    {"aient", "aie"}, {"ient", "i"},  {"ot", "o"},   {"ots", "o"},   {"aut", "o"},   {"auts", "o"},
    {"aud", "o"},     {"eau", "o"},   {"eaux", "o"}, {"aux", "o"},   {"ts", ""},     {"ds", ""},
    {"t", ""},        {"d", ""},      {"s", ""},     {"x", ""},      {"z", ""},
};

} // namespace

std::string SpokenSyllable(const std::vector<std::string>& syllables, size_t i) {
    std::string s = syllables[i];
    const bool last = i + 1 == syllables.size();
    const std::string previous = i > 0 ? syllables[i - 1] : std::string();
    const std::string next = last ? std::string() : syllables[i + 1];
    auto consonant = [](char c) { return IsConsonant(c); };
    // A doubled consonant is heard once: "al_le" -> "a_le"; "cc" before e, i or y is "k_s" ("ac_cent").
    if (!next.empty() && s.size() > 1 && s.back() == 'c' && next[0] == 'q') s.pop_back(); // "ac_qui"
    if (!next.empty() && s.size() > 1 && consonant(s.back()) && next[0] == s.back()) {
        if (s.back() == 'c' && next.size() > 1 &&
            (next[1] == 'e' || next[1] == 'i' || next[1] == 'y' || next[1] == '\xE9' || next[1] == '\xE8'))
            s.back() = 'k';
        else
            s.pop_back();
    }
    // A single "s" between vowels is heard "z" (mai_son).
    if (i > 0 && s.size() > 1 && s[0] == 's' && IsVowelLetter(s[1]) && !previous.empty() &&
        IsVowelLetter(previous.back()))
        s[0] = 'z';
    // "tion" is heard "sion" except after s or x (ques_tion).
    if (StartsWith(s, "tion") && !(EndsWith(previous, "s") || EndsWith(previous, "x"))) s.replace(0, 1, "s");
    // A nasal vowel before a consonant, spelled so that it is nasal on its own too.
    if (!next.empty() && consonant(next[0]) && next[0] != 'n' && next[0] != 'm' && s.size() >= 2) {
        struct Nasal {
            const char* ending;
            const char* spoken;
        };
        static constexpr Nasal kNasals[] = {{"en", "ant"}, {"em", "ant"}, {"an", "ant"},
                                            {"am", "ant"}, {"om", "on"},  {"im", "in"}};
        for (const Nasal& nasal : kNasals)
            if (EndsWith(s, nasal.ending) && (s.size() == 2 || !IsVowelLetter(s[s.size() - 3]))) {
                s = s.substr(0, s.size() - 2) + nasal.spoken;
                break;
            }
    }
    if (s == "in") s = "ain";
    if (last && syllables.size() > 1 && !IsMuteESyllable(s)) {
        for (const FinalEnding& ending : kFinalEndings) {
            const std::string_view e = ending.ending;
            if (!EndsWith(s, e) || s.size() <= e.size()) continue;
            // The consonant is mute only after a vowel ("tit" -> "ti"), not after a consonant ("ours").
            const char before = s[s.size() - e.size() - 1];
            if (e.size() <= 2 && std::string_view(ending.spoken).empty() && !IsVowelLetter(before)) continue;
            s = s.substr(0, s.size() - e.size()) + ending.spoken;
            break;
        }
    }
    // An "o" ending a syllable is the closed o ("to" alone would be read "tou").
    if (s.size() >= 2 && s.back() == 'o' && consonant(s[s.size() - 2])) s.replace(s.size() - 1, 1, "au");
    // Inside the word a final "c" is "k" and a final "s" is heard ("ac_teur", "nis_tre"), which alone they
    // would not be.
    if (!last && s.size() >= 2 && IsVowelLetter(s[s.size() - 2])) {
        if (s.back() == 'c')
            s.back() = 'k';
        else if (s.back() == 's')
            s += "se";
    }
    // A lone accented vowel would be spelled out as a letter name.
    struct Lone {
        const char* letter;
        const char* spoken;
    };
    static constexpr Lone kLone[] = {{"\xE9", "\xE9"
                                              "e"},
                                     {"\xE8", "\xE8s"},
                                     {"\xEA", "\xE8s"},
                                     {"\xE2", "a"},
                                     {"\xEE", "i"},
                                     {"\xFB", "u"},
                                     {"\xEF", "i"},
                                     {"e", "eu"}};
    for (const Lone& lone : kLone)
        if (s == lone.letter) s = lone.spoken;
    return s;
}

bool MakeSyllableEntry(std::string_view word, const std::vector<std::string>& syllables, LexiconEntry& entry) {
    if (syllables.empty()) return false;
    std::string letters;
    for (const std::string& s : syllables)
        letters += s;
    if (letters != word) return false;
    std::vector<std::string> split = syllables;
    std::vector<std::string> joined = syllables;
    if (joined.size() > 1 && IsMuteESyllable(joined.back())) {
        joined[joined.size() - 2] += joined.back();
        joined.pop_back();
    }
    std::vector<std::string> spokenSplit, spokenJoined;
    for (size_t i = 0; i < split.size(); ++i)
        spokenSplit.push_back(SpokenSyllable(split, i));
    for (size_t i = 0; i < joined.size(); ++i)
        spokenJoined.push_back(SpokenSyllable(joined, i));
    // A syllable spoken as nothing would leave a highlight without a word: keep the written one.
    for (size_t i = 0; i < spokenSplit.size(); ++i)
        if (spokenSplit[i].empty()) spokenSplit[i] = split[i];
    for (size_t i = 0; i < spokenJoined.size(); ++i)
        if (spokenJoined[i].empty()) spokenJoined[i] = joined[i];
    entry.word = std::string(word);
    entry.writtenSplit = Join(split);
    entry.writtenJoined = Join(joined);
    entry.spokenSplit = Join(spokenSplit);
    entry.spokenJoined = Join(spokenJoined);
    return !EncodeLexiconRecord(entry, 0).empty();
}

std::vector<std::string> WrittenSyllables(std::string_view word) {
    SyllableOptions options;
    const std::string marked = MarkSyllables(word, options);
    std::vector<std::string> syllables(1);
    for (char c : marked) {
        if (c == '#') {
            if (!syllables.back().empty()) syllables.emplace_back();
        } else {
            syllables.back() += c;
        }
    }
    if (syllables.back().empty()) syllables.pop_back();
    std::string letters;
    for (const std::string& s : syllables)
        letters += s;
    if (letters != platform::ToLower1252(word)) return {};
    return syllables;
}

int WriteSyllableLexicon(const std::string& path, const std::vector<std::string>& words) {
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return -1;
    std::vector<int> counts(kLexiconBuckets, 0);
    int written = 0;
    for (const std::string& word : words) {
        if (written >= kLexiconRecordLimit - 1) break;
        if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return IsVowelOrConsonant(c); }))
            continue;
        const int bucket = LetterIndex(word[0]);
        if (counts[size_t(bucket)] >= kLexiconBucketCapacity) continue; // the less frequent words fall off
        LexiconEntry entry;
        if (!MakeSyllableEntry(word, WrittenSyllables(word), entry)) continue;
        out << EncodeLexiconRecord(entry, bucket);
        ++counts[size_t(bucket)];
        ++written;
    }
    out << LexiconEndRecord();
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return -1;
    }
    return written;
}

double SpokenSyllableAgreement(const std::vector<LexiconEntry>& entries,
                               const std::function<std::string(const std::string&)>& phonemes, size_t sample,
                               std::vector<std::string>* misses) {
    auto clean = [](std::string p) {
        std::erase_if(p, [](char c) {
            return c == '\'' || c == ',' || c == '_' || c == ':' || c == ' ' || c == '-' || c == '!';
        });
        return p;
    };
    size_t tried = 0, agreed = 0;
    const size_t step = std::max<size_t>(1, entries.size() / std::max<size_t>(1, sample));
    for (size_t k = 0; k < entries.size() && tried < sample; k += step) {
        const LexiconEntry& entry = entries[k];
        if (entry.spokenJoined.find('_') == std::string::npos) continue; // one syllable: nothing to check
        ++tried;
        const std::string whole = clean(phonemes(platform::Cp1252ToUtf8(entry.word)));
        std::string pieces;
        size_t from = 0;
        while (from <= entry.spokenJoined.size()) {
            const size_t to = std::min(entry.spokenJoined.find('_', from), entry.spokenJoined.size());
            pieces += clean(phonemes(platform::Cp1252ToUtf8(entry.spokenJoined.substr(from, to - from))));
            from = to + 1;
        }
        if (pieces == whole)
            ++agreed;
        else if (misses && misses->size() < 40)
            misses->push_back(entry.word + " " + entry.spokenJoined + " [" + whole + "] [" + pieces + "]");
    }
    return tried == 0 ? 0.0 : double(agreed) / double(tried);
}

} // namespace lexicon
