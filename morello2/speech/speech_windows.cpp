// The pointers of the tool windows of reading aloud and audio, and the reading settings kept outside the controls.
#include "morello2/speech/speech_windows.h"

// Holds the single definitions behind the header's extern declarations, so every file that
// includes it shares the same windows and settings.
platform::ui::LazyWindow<DialogSynt> SynthesisSettingsWindow;
platform::ui::LazyWindow<CASound> RecorderWindow;
platform::ui::LazyWindow<CDialEnregMenu> RecordMenuWindow;
platform::ui::LazyWindow<CDialogToolBara> ReadingBar;
platform::ui::LazyWindow<DVoxygen> DemoVoicesWindow;

// Zero is a working value here: French numbering and no word pauses. ResetSpeechWindowState
// repeats these start values, so change both together.
int g_numberingCountry = 0;
int g_wordPauseIndex = 0;
int g_commaPause = 0;
int g_sentenceEndPause = 0;
std::string g_ignoredCharacters;
int g_spellTypedWord = 0;
int g_readTypedSentence = 0;
int g_readingPunctuation = 0;
int g_nextVoiceNoteNumber = 0;
int g_minimiseEditorAtStart = 0;

// Assigns only the plain settings; values kept inside DialogSynt, such as m_rate, are not assigned
// here.
void ResetSpeechWindowState() {
    g_numberingCountry = 0;
    g_wordPauseIndex = 0;
    g_commaPause = 0;
    g_sentenceEndPause = 0;
    g_ignoredCharacters.clear();
    g_spellTypedWord = 0;
    g_readTypedSentence = 0;
    g_readingPunctuation = 0;
    g_nextVoiceNoteNumber = 0;
    g_minimiseEditorAtStart = 0;
    // The audio windows and the reading bar have reset functions of their own, called here so that
    // one call covers all three groups.
    ResetAudioWindowState();
    ResetReadingBarState();
}
