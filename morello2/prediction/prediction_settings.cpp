// The prediction settings kept outside the controls, with their start values.
#include "morello2/prediction/prediction_settings.h"

// Holds the prediction flags and the suggestion font as plain globals, written by check box
// handlers and restored together by ResetPredictionWindowState. The start values stand twice, here
// and in that function, and must stay equal.
int g_spaceSelectsFirst = 1;
int g_useAbbreviations = 0;
int g_addNewWords = 0;
int g_checkSpellingWhileTyping = 0;
int g_listFollowsCaret = 0;
int g_showSuggestionNumbers = 1;
int g_highlightCompletingKeys = 1;
int g_addTypedWordsToDictionary = 1;
int g_spellingCursor = 1;
std::string g_suggestionListFontName = "Arial";
int g_suggestionListFontSize = 12;
platform::ColorRef g_suggestionListFontColour = 0;

// Only the variables change; boxes already on screen keep their state.
void ResetPredictionWindowState() {
    g_spaceSelectsFirst = 1;
    g_useAbbreviations = 0;
    g_addNewWords = 0;
    g_checkSpellingWhileTyping = 0;
    g_listFollowsCaret = 0;
    g_showSuggestionNumbers = 1;
    g_highlightCompletingKeys = 1;
    g_addTypedWordsToDictionary = 1;
    g_spellingCursor = 1;
    g_suggestionListFontName = "Arial";
    g_suggestionListFontSize = 12;
    g_suggestionListFontColour = 0;
}
