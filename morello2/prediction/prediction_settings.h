// The prediction settings kept outside the controls of the prediction settings window.
#pragma once

#include "platform/richedit/formats.h"

#include <string>

extern int g_spaceSelectsFirst;              // check box 1163
extern int g_useAbbreviations;               // check box 2079
extern int g_addNewWords;                    // check box 1183
extern int g_checkSpellingWhileTyping;       // check box 2086
extern int g_listFollowsCaret;               // check box 2085
extern int g_showSuggestionNumbers;          // the opposite of check box 1208
extern int g_highlightCompletingKeys;        // keyboard settings box 1292: keys that continue the word are lit
extern int g_addTypedWordsToDictionary;      // keyboard settings box 2098
extern int g_spellingCursor;                 // keyboard settings box 1288 (hidden)
extern std::string g_suggestionListFontName; // font of the completions shown in the text (button 1158), 1252
extern int g_suggestionListFontSize;         // its size in points
extern platform::ColorRef g_suggestionListFontColour;
// Puts the group back to its start values (tests).
void ResetPredictionWindowState();
