// Reading by syllables: the spoken and written forms of each token (symbols, a few short words, numbers, the
// lexicon and the stems of inflected forms), the text the engine says one syllable at a time, and the map of
// the editor range of every spoken syllable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The two settings the token rules read.
struct TokenRuleOptions {
    bool keepCapitalWords = false; // check box 13081: words in capitals are read whole
    bool joinMuteE = true;         // check box 13073: a final mute-e syllable stays with the one before
};

// The spoken form of a token (the result) and its written form, syllables separated by "_".
std::string RewriteTokenForSpeech(std::string_view token, std::string& written, const TokenRuleOptions& options);

// ---- the syllable map ----
inline constexpr int kSyllableMapCapacity = 30000;
// Text beyond this many characters is not read by syllables.
inline constexpr int kSyllableTextLimit = 20000;
extern std::vector<int> g_syllableWordStart; // per spoken word: start and end, relative to g_readingTextStart
extern std::vector<int> g_syllableWordEnd;
extern int g_syllableMapCount;
extern int g_syllableMapCursor;

// The options as the synthesis settings window holds them (the defaults without it).
TokenRuleOptions CurrentTokenRuleOptions();

// Rewrites a text for reading by syllables: returns what the engine says, fills the syllable map, moves
// g_readingTextStart to the first token and sets g_segmentStart to it.
std::string PrepareTextForSpeech(std::string_view text, const TokenRuleOptions& options);
std::string PrepareTextForSpeech(std::string_view text);

// Puts the map back to empty (tests).
void ResetSyllableMap();
