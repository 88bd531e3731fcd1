// The shared state of the text treatments.
#include "morello2/adaptation/treatment_state.h"

int g_treatmentRunning = 0;
int g_cancelTreatment = 0;
int g_spellingPassRunning = 0;
int g_treatmentProgress = kProgressIdle;
int g_useTextColour = 1;
int g_useBackColour = 1;
int g_insertedSeparators = 0;
int g_hyphenJoined = 0;
int g_profileApplyRunning = 0;
int g_cancelProfileApply = 0;

TreatmentHooks& GetTreatmentHooks() {
    static TreatmentHooks hooks;
    return hooks;
}

void RequestStopTreatment() {
    if (g_treatmentRunning || g_spellingPassRunning) g_cancelTreatment = 1;
    // A profile being applied stops before its next row (the flag is set, never cleared, by STOP).
    if (g_profileApplyRunning) g_cancelProfileApply = 1;
}

void ResetTreatmentState() {
    g_treatmentRunning = 0;
    g_cancelTreatment = 0;
    g_spellingPassRunning = 0;
    g_treatmentProgress = kProgressIdle;
    g_useTextColour = 1;
    g_useBackColour = 1;
    g_insertedSeparators = 0;
    g_hyphenJoined = 0;
    g_profileApplyRunning = 0;
    g_cancelProfileApply = 0;
    GetTreatmentHooks() = TreatmentHooks{};
}
