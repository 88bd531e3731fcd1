// The shared state of the text treatments: the guard, the stop request, the progress and the colour flags.
#pragma once

#include "morello2/app/app_globals.h" // g_defaultBackColour, g_textColour, g_fontName, g_fontSize

#include <functional>
#include <string>

// 1 while a treatment of the text runs; a treatment started meanwhile returns at once.
extern int g_treatmentRunning;
// 1 when the user asked the running treatment to stop (the STOP command).
extern int g_cancelTreatment;
// 1 while the spelling check's marking pass walks a text (it takes no treatment guard, but STOP ends it too).
extern int g_spellingPassRunning;
// The main frame's progress value: 0 to 100 while a treatment shows progress, 101 when idle.
extern int g_treatmentProgress;
// Whether the syllable-style treatments write the text colour and/or the highlight colour.
extern int g_useTextColour;
extern int g_useBackColour;
// Separators inserted into the document so far by the running syllable treatment.
extern int g_insertedSeparators;
// 1 while the word being cut ends in a consonant followed by "-" and a vowel (peut-être).
extern int g_hyphenJoined;
// 1 while a pupil profile is being applied; a second application started meanwhile returns at once.
extern int g_profileApplyRunning;
// The stop request of a profile's row loop (set by STOP).
extern int g_cancelProfileApply;

// The progress value that means no treatment shows progress.
inline constexpr int kProgressIdle = 101;
// The frame timer that shows the progress in the ribbon (100 ms).
inline constexpr unsigned kTimerTreatmentProgress = 245;
inline constexpr int kTreatmentProgressPeriodMs = 100;

// What the main frame shows of a treatment: its status text (empty when it ends) and the start of a
// treatment that shows progress (the frame arms its timer 245). Unset hooks do nothing.
struct TreatmentHooks {
    std::function<void(const std::string& statusText)> setStatusText;
    std::function<void()> progressStarted;
};
TreatmentHooks& GetTreatmentHooks();

// The STOP command: asks the running treatment, or the spelling check's pass, to stop. The treatment itself clears the
// guard when it has left its loop, so no other treatment can start while the first one still walks the text.
void RequestStopTreatment();

// Puts the group back to its start values (tests).
void ResetTreatmentState();
