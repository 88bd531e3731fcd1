// The pointers of the tool windows of word prediction and the keyboard, and the prediction settings outside them.
#include "morello2/prediction/prediction_windows.h"

DialogAbr* AbbreviationsWindow = nullptr;
CClavier* VirtualKeyboardWindow = nullptr;
CDialkey* KeyboardSettingsWindow = nullptr;
GestionDico* DictionaryManagerWindow = nullptr;
CDialogDC* PredictionSettingsWindow = nullptr;
CDialogDico* SuggestionWindow = nullptr;
CHortho* SpellingWindow = nullptr;
CDialogAjout2* AddWordWindow = nullptr;

int g_spaceSelectsFirst = 1;
int g_useAbbreviations = 0;
int g_addNewWords = 0;
int g_checkSpellingWhileTyping = 0;
int g_listFollowsCaret = 0;
int g_showSuggestionNumbers = 1;
std::string g_suggestionListFontName = "Arial";
int g_suggestionListFontSize = 12;
platform::ColorRef g_suggestionListFontColour = 0;

void ResetPredictionWindowState() {
    g_spaceSelectsFirst = 1;
    g_useAbbreviations = 0;
    g_addNewWords = 0;
    g_checkSpellingWhileTyping = 0;
    g_listFollowsCaret = 0;
    g_showSuggestionNumbers = 1;
    g_suggestionListFontName = "Arial";
    g_suggestionListFontSize = 12;
    g_suggestionListFontColour = 0;
}
