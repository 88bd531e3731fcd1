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

TreatmentHooks& GetTreatmentHooks() {
    static TreatmentHooks hooks;
    return hooks;
}

void RequestStopTreatment() {
    if (g_treatmentRunning || g_spellingPassRunning) g_cancelTreatment = 1;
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
    GetTreatmentHooks() = TreatmentHooks{};
}
