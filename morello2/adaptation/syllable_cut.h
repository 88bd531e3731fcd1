// The syllable cut of one word, without a document: the options of a run and the marked form of a word.
#pragma once

#include "platform/richedit/formats.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

// The options of one run, as the syllable window and the tool bar hold them when the run starts.
struct SyllableOptions {
    int mode = 0;                  // combo 1314, 0 to 7
    char separator = '+';          // combo 1399
    bool splitDoubles = true;      // box 2089
    bool insertSeparators = false; // box 2084
    bool silentLetters = true;     // box 2052
    bool endingsOnly = false;      // box 13057
    bool colourSyllables = true;   // box 2099
    bool keepIrregular = false;    // box 13175
    std::array<platform::ColorRef, 3> textColours{platform::Rgb(255, 0, 0), platform::Rgb(0, 0, 255),
                                                  platform::Rgb(155, 155, 155)};
    std::array<platform::ColorRef, 3> backColours{0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    bool useText = true; // g_useTextColour
    bool useBack = true; // g_useBackColour
};

// The irregular-word list test (box 13175): unset means no word is irregular.
void SetIrregularWordTest(std::function<bool(std::string_view lowerWord)> test);

// Cuts one word (its letters only) into syllables: the marked form in reading order, "#" at each boundary,
// lower case, after the word-initial fixes, the hiatus rule and the exceptions. No document is touched.
std::string MarkSyllables(std::string_view word, const SyllableOptions& options);
// The same before the exceptions of the language engine move boundaries for known spellings.
std::string MarkSyllablesBeforeExceptions(std::string_view word, const SyllableOptions& options);
