// The speech units: cells of text that keep their editor range through tags, expansions and dropped separators.
#include "morello2/speech/speech_units.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/language/numbers_in_words.h"
#include "morello2/speech/reading_segments.h"
#include "platform/system/cp1252.h"

#include <algorithm>
#include <cctype>

namespace {

// A character of the text on its way to a segment, or a segment break.
struct Cell {
    char c = ' ';
    int start = 0;
    int end = 0;
    bool isBreak = false;
    int pause = 0;
    bool readOut = false; // put there by a sign's read-out: spoken, not highlighted
};

// The longest pause a tag can ask for; a bigger number is taken as this.
constexpr int kLongestTagPause = 3600;

// What a sign after a number is spoken as.
struct SpokenSign {
    char sign;
    const char* words;
};
constexpr SpokenSign kSpokenSigns[] = {
    {'+', "plusse "},           {'/', "divis\xE9-par "}, {'x', "multipli\xE9-par "},
    {'*', "multipli\xE9-par "}, {'-', "moins "},         {'=', "\xE9gal \xE0 "},
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
char Lower(char c) {
    return char(std::tolower(static_cast<unsigned char>(c)));
}

// The length of a voice-note tag at i ("E<0007.wav>" or "E <0007.wav>"), 0 when none stands there.
size_t VoiceNoteTagAt(const std::vector<Cell>& cells, size_t i) {
    auto at = [&](size_t k) { return k < cells.size() && !cells[k].isBreak ? cells[k].c : '\0'; };
    if (at(i) != 'E') return 0;
    size_t k = i + 1;
    if (at(k) == ' ') ++k;
    if (at(k) != '<') return 0;
    ++k;
    const size_t digits = k;
    while (IsDigit(at(k)))
        ++k;
    if (k == digits) return 0;
    const char* rest = ".wav>";
    for (const char* r = rest; *r; ++r, ++k)
        if (Lower(at(k)) != *r) return 0;
    return k - i;
}

// A reading tag at position i of the text: "<", "#" "$" or "*", digits or "Z", ">". Its length, kind and
// number (4 for "Z"); 0 when no tag stands there.
size_t ReadingTagAt(std::string_view text, size_t i, char& kind, int& number) {
    if (i + 3 >= text.size() + 0 || text[i] != '<') return 0;
    kind = text[i + 1];
    if (kind != '#' && kind != '$' && kind != '*') return 0;
    size_t k = i + 2;
    if (k < text.size() && text[k] == 'Z') {
        number = 4;
        ++k;
        kind = 'Z';
    } else {
        const size_t digits = k;
        long value = 0;
        while (k < text.size() && IsDigit(text[k])) {
            value = std::min<long>(value * 10 + (text[k] - '0'), kLongestTagPause);
            ++k;
        }
        if (k == digits) return 0;
        number = int(value);
    }
    if (k >= text.size() || text[k] != '>') return 0;
    return k + 1 - i;
}

Cell Break(int pause) {
    Cell cell;
    cell.isBreak = true;
    cell.pause = pause;
    return cell;
}

// Steps of the text walk: tags, long-text cuts and word pauses become breaks.
std::vector<Cell> CutIntoCells(std::string_view text, int start, const SpeechUnitOptions& options) {
    std::vector<Cell> cells;
    cells.reserve(text.size() + 16);
    bool cutPending = false;
    bool seenLetter = false;
    bool previousBlank = false;
    size_t nextCut = kLongTextCut;
    for (size_t i = 0; i < text.size();) {
        char kind = 0;
        int number = 0;
        if (const size_t length = ReadingTagAt(text, i, kind, number)) {
            if (kind == '#' || kind == '$') {
                if (number != 0) cells.push_back(Break(number));
            } else {
                cells.push_back(Break(0));
            }
            i += length;
            if (i >= nextCut) {
                cutPending = true;
                nextCut += kLongTextCut;
            }
            continue;
        }
        const char c = text[i];
        Cell cell;
        cell.c = c;
        cell.start = options.offsetsFromText ? start + int(i) : start;
        cell.end = options.offsetsFromText ? cell.start + 1 : start;
        const bool blank = c == ' ';
        // A long text is cut at the first blank after every kLongTextCut characters; the cut is no pause.
        if (blank && cutPending) {
            cells.push_back(Break(0));
            cutPending = false;
        }
        cells.push_back(cell);
        if (blank && !previousBlank && seenLetter && options.wordPauseMode != 0) cells.push_back(Break(0));
        if (IsVowelOrConsonant(c)) seenLetter = true;
        previousBlank = blank;
        ++i;
        if (i >= nextCut) {
            cutPending = true;
            nextCut += kLongTextCut;
        }
    }
    return cells;
}

// Voice-note tags and link targets become blanks, keeping their places.
void BlankNotesAndLinks(std::vector<Cell>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        if (const size_t length = VoiceNoteTagAt(cells, i)) {
            for (size_t k = i; k < i + length; ++k)
                cells[k].c = ' ';
            i += length - 1;
            continue;
        }
        if (cells[i].isBreak || cells[i].c != '$' || i + 2 >= cells.size() || cells[i + 1].c != '$') continue;
        // "$$" label "<" target ">": only the label is read.
        size_t open = i + 2;
        while (open < cells.size() && (cells[open].isBreak || cells[open].c != '<'))
            ++open;
        size_t close = open;
        while (close < cells.size() && (cells[close].isBreak || cells[close].c != '>'))
            ++close;
        if (close >= cells.size()) continue;
        cells[i].c = cells[i + 1].c = ' ';
        for (size_t k = open; k <= close; ++k)
            if (!cells[k].isBreak) cells[k].c = ' ';
        i = close;
    }
}

bool PointBetweenLetters(const std::vector<Cell>& cells, size_t i) {
    return i > 0 && i + 1 < cells.size() && !cells[i - 1].isBreak && !cells[i + 1].isBreak &&
           IsVowelOrConsonant(cells[i - 1].c) && IsVowelOrConsonant(cells[i + 1].c);
}

// Whether the cell is a letter or digit of a word (a break is none).
bool IsWordCell(const std::vector<Cell>& cells, size_t i) {
    return i < cells.size() && !cells[i].isBreak && IsWordChar(cells[i].c);
}

// A custom pronunciation found in the text: the entry and the number of cells it covers.
struct PronunciationMatch {
    int entry = -1;
    size_t length = 0;
};

// How many cells from i the key covers, 0 when it does not stand there. A key matches wherever its letters stand
// in a row. A written form typed with blanks ("pomme de terre") is kept as one key without them; so that it is
// spoken where the text has the words, the key also matches over single blanks between its letters, but only as
// whole words (from the start of a word to the end of one), so that a key never takes letters of two
// neighbouring words by chance.
size_t KeyMatchLength(const std::vector<Cell>& cells, size_t i, const std::string& key) {
    const auto same = [&cells, &key](size_t at, size_t m) {
        return !cells[at].isBreak && char(platform::ToLower1252(static_cast<unsigned char>(cells[at].c))) == key[m];
    };
    size_t m = 1;
    while (m < key.size() && i + m < cells.size() && same(i + m, m))
        ++m;
    if (m == key.size()) return m;
    if (key.size() < 2 || (i > 0 && IsWordCell(cells, i - 1))) return 0;
    size_t at = i + 1;
    m = 1;
    bool skipped = false;
    while (m < key.size() && at < cells.size()) {
        if (same(at, m)) {
            ++m;
            ++at;
        } else if (!cells[at].isBreak && cells[at].c == ' ' && IsWordCell(cells, at - 1) && IsWordCell(cells, at + 1) &&
                   same(at + 1, m)) {
            skipped = true;
            ++at;
        } else {
            return 0;
        }
    }
    if (m < key.size() || !skipped || IsWordCell(cells, at)) return 0;
    return at - i;
}

// Per cell, the custom pronunciation whose key starts there: keys are compared lower-cased, a key never spans a
// segment break, and of two keys starting at one place the later entry wins.
std::vector<PronunciationMatch> FindPronunciations(const std::vector<Cell>& cells, const SpeechUnitOptions& options) {
    std::vector<PronunciationMatch> at(cells.size());
    if (!options.pronunciationKeys || !options.pronunciationSpoken) return at;
    const int count = std::min(
        {options.pronunciationCount, int(options.pronunciationKeys->size()), int(options.pronunciationSpoken->size())});
    // The entries by their key's first byte, the last entry first.
    std::vector<std::string> keys(size_t(std::max(count, 0)));
    std::vector<std::vector<int>> byFirst(256);
    for (int k = count - 1; k >= 0; --k) {
        keys[size_t(k)] = platform::ToLower1252((*options.pronunciationKeys)[size_t(k)]);
        if (!keys[size_t(k)].empty()) byFirst[static_cast<unsigned char>(keys[size_t(k)][0])].push_back(k);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].isBreak) continue;
        const std::vector<int>& candidates = byFirst[platform::ToLower1252(static_cast<unsigned char>(cells[i].c))];
        for (int k : candidates) {
            const std::string& key = keys[size_t(k)];
            const size_t length = KeyMatchLength(cells, i, key);
            if (length == 0) continue;
            // A point between two letters cuts syllables: it is no punctuation to read out.
            if (k >= options.firstPunctuationEntry && key == "." && PointBetweenLetters(cells, i)) continue;
            at[i] = {k, length};
            break;
        }
    }
    return at;
}

// Custom pronunciations, numbers and the signs after a number spelled out; each new character stands for the
// source of what it replaces; a punctuation read-out is marked so that it is spoken but not highlighted.
std::vector<Cell> Expand(const std::vector<Cell>& cells, const SpeechUnitOptions& options) {
    const int numberingCountry = options.numberingCountry;
    const std::vector<PronunciationMatch> pronunciationAt = FindPronunciations(cells, options);
    std::vector<Cell> out;
    out.reserve(cells.size() + cells.size() / 8);
    auto append = [&out](std::string_view words, int start, int end) {
        for (char c : words) {
            Cell cell;
            cell.c = c;
            cell.start = start;
            cell.end = end;
            out.push_back(cell);
        }
    };
    bool afterDigit = false;
    for (size_t i = 0; i < cells.size();) {
        const Cell& cell = cells[i];
        if (cell.isBreak) {
            out.push_back(cell);
            ++i;
            continue;
        }
        if (const int k = pronunciationAt[i].entry; k >= 0) {
            const size_t length = pronunciationAt[i].length;
            const Cell& last = cells[i + length - 1];
            const size_t first = out.size();
            append((*options.pronunciationSpoken)[size_t(k)], cell.start, last.end);
            if (k >= options.firstPunctuationEntry)
                for (size_t n = first; n < out.size(); ++n)
                    out[n].readOut = true;
            afterDigit = false;
            i += length;
            continue;
        }
        if (IsDigit(cell.c)) {
            size_t j = i;
            std::string run;
            while (j < cells.size() && !cells[j].isBreak &&
                   (IsDigit(cells[j].c) || cells[j].c == '.' || cells[j].c == ',')) {
                run += cells[j].c;
                ++j;
            }
            // A point or comma closing the run ends a sentence or a list: it stays text.
            while (!run.empty() && !IsDigit(run.back())) {
                run.pop_back();
                --j;
            }
            int change = 0;
            std::string words = NumberToFrenchWords(run, change, numberingCountry);
            if (words == run) {
                for (size_t k = i; k < j; ++k)
                    out.push_back(cells[k]);
            } else {
                while (!words.empty() && words.back() == ' ')
                    words.pop_back();
                std::replace(words.begin(), words.end(), ' ', '-');
                append(words, cells[i].start, cells[j - 1].end);
            }
            afterDigit = true;
            i = j;
            continue;
        }
        if (afterDigit) {
            const char c = cell.c;
            const SpokenSign* sign = nullptr;
            for (const SpokenSign& s : kSpokenSigns)
                if (s.sign == c) sign = &s;
            // "x" is the times sign only standing alone: "3 x 4" or "3x4", not "3 xylophones".
            if (sign && c == 'x') {
                const char next = i + 1 < cells.size() && !cells[i + 1].isBreak ? cells[i + 1].c : ' ';
                if (!IsBlankChar(next) && !IsDigit(next)) sign = nullptr;
            }
            if (sign) {
                append(sign->words, cell.start, cell.end);
                afterDigit = false;
                ++i;
                continue;
            }
            if (!IsBlankChar(c)) afterDigit = false;
        }
        out.push_back(cell);
        ++i;
    }
    return out;
}

bool IsSeparatorToDrop(const std::vector<Cell>& segment, size_t k) {
    static constexpr std::string_view kSeparators = "+./_|~\x95\x97";
    if (k == 0 || k + 1 >= segment.size()) return false;
    if (kSeparators.find(segment[k].c) == std::string_view::npos) return false;
    return IsVowelOrConsonant(segment[k - 1].c) && IsVowelOrConsonant(segment[k + 1].c);
}

SpeechSegment MakeSegment(const std::vector<Cell>& cells, int pause) {
    SpeechSegment segment;
    segment.pause = pause;
    for (size_t k = 0; k < cells.size(); ++k) {
        if (IsSeparatorToDrop(cells, k)) continue;
        segment.text += cells[k].c;
        segment.sourceStart.push_back(cells[k].start);
        segment.sourceEnd.push_back(cells[k].end);
        segment.readOut.push_back(cells[k].readOut ? 1 : 0);
    }
    const int end = segment.sourceEnd.empty() ? 0 : segment.sourceEnd.back();
    segment.sourceStart.push_back(end);
    segment.sourceEnd.push_back(end);
    return segment;
}

bool OnlyBlanks(const std::vector<Cell>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return IsBlankChar(c.c); });
}

} // namespace

std::vector<SpeechSegment> BuildSpeechSegments(std::string_view text, int start, const SpeechUnitOptions& options) {
    std::vector<Cell> cells = CutIntoCells(text, start, options);
    BlankNotesAndLinks(cells);
    // The reading starts at the first word character.
    size_t first = 0;
    while (first < cells.size() && (cells[first].isBreak || !IsWordChar(cells[first].c)))
        ++first;
    cells.erase(cells.begin(), cells.begin() + long(first));
    if (!options.syllableMode) cells = Expand(cells, options);
    if (!options.ignoredCharacters.empty()) {
        std::string chars;
        for (const Cell& cell : cells)
            chars += cell.isBreak ? ' ' : cell.c;
        const std::string cleaned = CleanWord(chars, options.ignoredCharacters);
        if (cleaned.size() == chars.size())
            for (size_t k = 0; k < cells.size(); ++k)
                if (!cells[k].isBreak) cells[k].c = cleaned[k];
    }

    std::vector<SpeechSegment> segments;
    std::vector<Cell> current;
    auto flush = [&](int pause) {
        if (current.empty() || OnlyBlanks(current)) {
            // Nothing to say: the pause goes to the segment before.
            if (!segments.empty()) segments.back().pause += pause;
            current.clear();
            return;
        }
        // A segment too long for the voice is cut at a blank (or, without one, at the limit).
        while (current.size() > size_t(kSegmentTextLimit)) {
            size_t cut = size_t(kSegmentTextLimit);
            while (cut > kSegmentTextLimit / 2 && current[cut].c != ' ')
                --cut;
            if (current[cut].c != ' ') cut = size_t(kSegmentTextLimit);
            std::vector<Cell> head(current.begin(), current.begin() + long(cut));
            current.erase(current.begin(), current.begin() + long(cut));
            segments.push_back(MakeSegment(head, 0));
        }
        segments.push_back(MakeSegment(current, pause));
        current.clear();
    };
    for (const Cell& cell : cells) {
        if (cell.isBreak && segments.size() + 1 < size_t(kSegmentCapacity - 1)) {
            flush(cell.pause);
            continue;
        }
        if (cell.isBreak) {
            // At the segment capacity the text goes on in the last segment.
            Cell blank;
            blank.c = ' ';
            blank.start = blank.end = current.empty() ? 0 : current.back().end;
            current.push_back(blank);
            continue;
        }
        current.push_back(cell);
    }
    flush(0);
    return segments;
}

void InstallSpeechSegments(const std::vector<SpeechSegment>& all) {
    // Beyond the capacity the segments go on in the last one, each with its own map, a blank between.
    std::vector<SpeechSegment> segments(all.begin(),
                                        all.begin() + long(std::min(all.size(), size_t(kSegmentCapacity - 1))));
    for (size_t i = segments.size(); i < all.size(); ++i) {
        SpeechSegment& last = segments.back();
        const SpeechSegment& next = all[i];
        const int end = last.sourceEnd.empty() ? 0 : last.sourceEnd.back();
        if (!last.sourceStart.empty()) last.sourceStart.back() = end; // the entry after the end becomes the blank
        last.text += ' ';
        if (last.sourceStart.empty()) {
            last.sourceStart.push_back(end);
            last.sourceEnd.push_back(end);
        }
        last.readOut.push_back(0);
        last.text += next.text;
        last.sourceStart.insert(last.sourceStart.end(), next.sourceStart.begin(), next.sourceStart.end());
        last.sourceEnd.insert(last.sourceEnd.end(), next.sourceEnd.begin(), next.sourceEnd.end());
        last.readOut.insert(last.readOut.end(), next.readOut.begin(), next.readOut.end());
        last.pause = next.pause;
    }
    std::vector<std::string> texts;
    std::vector<int> starts;
    std::vector<int> pauses;
    for (const SpeechSegment& segment : segments) {
        texts.push_back(segment.text);
        starts.push_back(segment.sourceStart.empty() ? 0 : segment.sourceStart.front());
        pauses.push_back(segment.pause);
    }
    SetReadingSegments(texts, starts, pauses);
    for (size_t k = 1; k < g_speechUnits.size() && k - 1 < segments.size(); ++k) {
        g_segmentSourceStarts[k] = segments[k - 1].sourceStart;
        g_segmentSourceEnds[k] = segments[k - 1].sourceEnd;
        g_segmentReadOuts[k] = segments[k - 1].readOut;
    }
}

bool SegmentWordRange(int k, int position, int length, int& start, int& end) {
    if (k <= 0 || size_t(k) >= g_segmentSourceStarts.size()) return false;
    const std::vector<int>& starts = g_segmentSourceStarts[size_t(k)];
    const std::vector<int>& ends = g_segmentSourceEnds[size_t(k)];
    if (starts.empty() || position < 0 || size_t(position) >= starts.size()) return false;
    const size_t last = std::min(size_t(position + std::max(length, 1) - 1), ends.size() - 1);
    start = starts[size_t(position)];
    end = std::max(start, ends[last]);
    return true;
}

std::vector<std::pair<int, int>> FindReadingTags(std::string_view text) {
    std::vector<std::pair<int, int>> tags;
    for (size_t i = 0; i < text.size();) {
        char kind = 0;
        int number = 0;
        if (const size_t length = ReadingTagAt(text, i, kind, number)) {
            tags.emplace_back(int(i), int(i + length));
            i += length;
        } else {
            ++i;
        }
    }
    return tags;
}

bool SegmentWordIsReadOut(int k, int position) {
    if (k <= 0 || size_t(k) >= g_segmentReadOuts.size()) return false;
    const std::vector<char>& readOuts = g_segmentReadOuts[size_t(k)];
    return position >= 0 && size_t(position) < readOuts.size() && readOuts[size_t(position)] != 0;
}
