// The word, letter and punctuation treatments: alternating words, capitals, punctuation, one letter, letter
// groups, whole words of the user's list, and the word-colour window's alternation; grammar-category colouring.
#pragma once

#include "morello2/adaptation/grammar_spans.h"
#include "platform/richedit/formats.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class RichEdit;
}

// The alternation state of live typing: toggled by the typing handler at the first blank after a word.
extern int g_typedWordParity;

inline constexpr const char* kStatusWords = "Formatage des mots en cours ...";
inline constexpr const char* kStatusLetters = "Traitement des lettres en cours ...";
inline constexpr const char* kStatusWordTools = "Traitement des mots outils en cours ...";
inline constexpr const char* kStatusGrammar = "Formatage grammaire en cours ...";

// The word-colour window's treatment (command 1641): its mode combo and four colours, read at each word.
void FormatWords(platform::RichEdit& edit);
void FormatAlternateWords(platform::RichEdit& edit, platform::ColorRef text1, platform::ColorRef text2,
                          platform::ColorRef back1, platform::ColorRef back2, int useText, int useBack, int style,
                          int showProgress);
void FormatCapitals(platform::RichEdit& edit, platform::ColorRef text, platform::ColorRef back, int useText,
                    int useBack, int style, int showProgress);
void FormatPunctuation(platform::RichEdit& edit, platform::ColorRef text, platform::ColorRef back, int useText,
                       int useBack, int style, int showProgress);
void FormatLetter(platform::RichEdit& edit, char letter, platform::ColorRef text, platform::ColorRef back, int useText,
                  int useBack, int style, int showProgress);
void FormatLetterGroups(platform::RichEdit& edit, std::string group, platform::ColorRef text, platform::ColorRef back,
                        int useText, int useBack, int style, int showProgress);
void FormatWordList(platform::RichEdit& edit, std::string word, platform::ColorRef text, platform::ColorRef back,
                    int useText, int useBack, int style, int showProgress);

// The letter of profile modes 64 to 99 (a to z, then à â é è ê î ô û ù ç), or 0 outside them.
char LetterOfMode(int mode);

// The matches of a letter group in text over [start, end): (start, end) pairs, left to right, never
// overlapping; wholeWord rejects a match with a letter or vowel right before or after it inside the range.
std::vector<std::pair<int, int>> FindLetterGroups(std::string_view text, int start, int end, std::string_view group,
                                                  bool wholeWord);

// ---- grammar-category colouring ----
// Category 1 to 14 (profile modes 11 to 24); always shows progress.
void FormatGrammar(platform::RichEdit& edit, int category, platform::ColorRef text, platform::ColorRef back,
                   int useText, int useBack, int style);
