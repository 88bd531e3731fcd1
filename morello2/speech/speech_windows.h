// The tool windows of reading aloud and audio, created once by the main frame: their templates now, their handlers with
// the reading subsystem.
#pragma once

#include "morello2/app/control_ids.h"
#include "morello2/speech/audio_windows.h"
#include "morello2/speech/reading_bar.h"
#include "platform/richedit/formats.h"
#include "platform/ui/dialog.h"
#include "platform/ui/lazy_window.h"

#include <string>

// The window of the speech synthesis settings (dialog 931).
class DialogSynt : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = synthid::kDialog;
    explicit DialogSynt(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}

    // Values kept beside the controls, with their start values.
    int m_rate = -5;        // speech rate -10..10 (slider 1051 position - 10)
    int m_spellingRate = 7; // rate of spelled reading (slider 2041)
    int m_volume = 60;      // volume 0..100 (slider 1050)
    int m_followWordColour = 0;
    int m_followWordAndLine = 0;
    int m_followMagnifier = 0;
    int m_followKaraoke = 0;
    int m_followTextColour = 0;
    int m_followWindowsHighlight = 1;
    int m_magnifierInvert = 0;
    int m_magnifierHighRes = 1;
    platform::ColorRef m_wordColour = platform::Rgb(255, 255, 0);
    platform::ColorRef m_lineColour = platform::Rgb(198, 212, 244);
    int m_voiceLanguagePicture = 13048; // the picture flag 22767 shows
};

// The window of the demonstration voices (dialog 805).
class DVoxygen : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = voxid::kDialog;
    explicit DVoxygen(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The windows, created once and hidden by the main frame; null before.
extern platform::ui::LazyWindow<DialogSynt> SynthesisSettingsWindow;
extern platform::ui::LazyWindow<CASound> RecorderWindow;
extern platform::ui::LazyWindow<CDialEnregMenu> RecordMenuWindow;
extern platform::ui::LazyWindow<CDialogToolBara> ReadingBar;
extern platform::ui::LazyWindow<DVoxygen> DemoVoicesWindow;

// ---- reading settings kept outside the controls ----
extern int g_numberingCountry;          // 0 France, 1 Belgium, 2 Switzerland (combo 1423)
extern int g_wordPauseIndex;            // 0..4, combo 13055
extern int g_commaPause;                // seconds after ";" or ","
extern int g_sentenceEndPause;          // seconds at the end of a sentence
extern std::string g_ignoredCharacters; // characters reading skips (edit 1737), 1252
extern int g_spellTypedWord;            // check box 1164
extern int g_readTypedSentence;         // check box 1165
extern int g_readingPunctuation;        // check box 13129
extern int g_nextVoiceNoteNumber;       // number of the next spoken-note file
extern int g_minimiseEditorAtStart;     // check box 13069 asked for the editor to start minimised
// Puts the group back to its start values (tests).
void ResetSpeechWindowState();
// The picture of a voice language's flag in the settings window (its code of g_voiceLanguages).
int VoiceLanguagePicture(int code);
