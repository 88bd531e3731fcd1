// The pointers of the tool windows of word prediction and the keyboard, and the prediction settings outside them.
#include "morello2/prediction/prediction_windows.h"

platform::ui::LazyWindow<DialogAbr> AbbreviationsWindow;
platform::ui::LazyWindow<CClavier> VirtualKeyboardWindow;
platform::ui::LazyWindow<CDialkey> KeyboardSettingsWindow;
platform::ui::LazyWindow<GestionDico> DictionaryManagerWindow;
platform::ui::LazyWindow<CDialogDC> PredictionSettingsWindow;
platform::ui::LazyWindow<CDialogDico> SuggestionWindow;
platform::ui::LazyWindow<CHortho> SpellingWindow;
platform::ui::LazyWindow<CDialogAjout2> AddWordWindow;
