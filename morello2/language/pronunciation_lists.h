// The pronunciation exception lists: mute-h and mute-e stems, complex sounds, final consonants, and the -ent test.
#pragma once

#include <array>
#include <string>
#include <string_view>

// Lower-case code page 1252 entries, in their order. The stem lists are searched by containment, the word lists
// compared whole with the lower-cased word.
extern const std::array<std::string_view, 194> g_muteHStems;
extern const std::array<std::string_view, 76> g_muteEStems;
// Entry k is complex sound number k: adaptation mode 25 + k.
extern const std::array<std::string_view, 39> g_complexSounds;
extern const std::array<std::string_view, 64> g_muteFinalConsonantWords;
extern const std::array<std::string_view, 13> g_muteFinalPtCtWords;
extern const std::array<std::string_view, 48> g_finalXNotMuteWords;
extern const std::array<std::string_view, 100> g_finalSNotMuteWords;

// True when the lower-cased word has at least 2 letters and contains a stem of 2 or more letters of the list.
bool HasMuteHStem(std::string_view word);
bool HasMuteEStem(std::string_view word);

// The spoken name of a letter or sign when a word is spelled aloud ("\xE9" gives "e-accent-aigu.", "x" "ixe", ","
// "virgule"), compared without regard to case; a character without a name is given back unchanged.
std::string SpelledLetterName(std::string_view text);

// How the final -ent of a word is read: 1 sounded (moment, il ment), -1 the mute ending of a verb (ils parlent),
// 0 for a negative bucket. Keeps the lower-cased word in g_lookupWord.
int IsEntEndingPronounced(int bucket, std::string_view word);
