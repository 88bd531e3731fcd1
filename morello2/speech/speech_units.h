// The speech units of a reading: the prepared text cut into segments at pause tags, long-text cuts and word
// pauses, with numbers and signs spelled out, and for every spoken character the editor range it stands for.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A long text is cut at the first blank after every this many characters.
inline constexpr int kLongTextCut = 49900;
// A segment longer than this after the expansions is cut again at a blank: the voice takes at most 65,535 bytes.
inline constexpr int kSegmentTextLimit = 60000;

// What the builder needs of the settings.
struct SpeechUnitOptions {
    int wordPauseMode = 0;         // 0 none; 1 to 4: every word is a segment of its own
    bool syllableMode = false;     // the text was rewritten by syllables: nothing is expanded
    int numberingCountry = 0;      // 0 France, 1 Belgium, 2 Switzerland
    std::string ignoredCharacters; // characters spoken as blanks (1252)
    bool offsetsFromText = true;   // false: every character stands for the start offset itself
    // The custom pronunciations (not applied in syllable mode): the first pronunciationCount keys, each replaced
    // wherever it stands (inside longer words too, case ignored) by its spoken text; where two keys start at the
    // same place the later entry wins. Entries from firstPunctuationEntry on are punctuation read-outs: their
    // words are spoken without being highlighted.
    const std::vector<std::string>* pronunciationKeys = nullptr;
    const std::vector<std::string>* pronunciationSpoken = nullptr;
    int pronunciationCount = 0;
    int firstPunctuationEntry = 0x7fffffff;
};

// One segment: its text and, per character, the editor range [start, end) it was made from (a spelled-out
// number's characters all stand for the whole number). One more entry after the last character holds the end.
struct SpeechSegment {
    std::string text;
    int pause = 0; // seconds of pause after the segment
    std::vector<int> sourceStart;
    std::vector<int> sourceEnd;
    std::vector<char> readOut; // per character: 1 when a sign's read-out put it there
};

// Cuts a prepared reading text that starts at editor offset `start` into segments (at most kSegmentCapacity - 1;
// the text goes on in the last one). Reading tags are taken out by their exact form ("<#n>", "<$n>", "<*n>"),
// voice-note tags ("E<0007.wav>") and link targets ("$$label<target>") are not read, custom pronunciations
// (with the symbols and, when asked, the punctuation) are replaced, numbers and the signs after a number are
// spelled out, syllable separators between letters are left out. Segments holding only blanks are dropped, their
// pause going to the segment before. An empty result means nothing to read.
std::vector<SpeechSegment> BuildSpeechSegments(std::string_view text, int start, const SpeechUnitOptions& options);

// The reading tags of a text by their exact form ("<#n>", "<$n>", "<*n>", "<#Z>"): [start, end) of each, in order.
std::vector<std::pair<int, int>> FindReadingTags(std::string_view text);

// Makes the segments those of the reading (g_speechUnits, g_segmentStarts, g_segmentPauses and the source
// maps); g_currentSegment becomes 0 and g_segmentCount the number of segments + 1, or 0 for none.
void InstallSpeechSegments(const std::vector<SpeechSegment>& segments);

// The editor range of the word at [position, position + length) of segment k, from its source map; false when
// the segment or the position is unknown.
bool SegmentWordRange(int k, int position, int length, int& start, int& end);
// True when the word at `position` of segment k is a sign's read-out, which is spoken but not highlighted.
bool SegmentWordIsReadOut(int k, int position);
