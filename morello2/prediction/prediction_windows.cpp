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
