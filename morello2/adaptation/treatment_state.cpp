// The shared guard of the text treatments, until the adaptation subsystem owns it.
#include "morello2/adaptation/treatment_state.h"

int g_treatmentRunning = 0;
int g_cancelTreatment = 0;

void ResetTreatmentState() {
    g_treatmentRunning = 0;
    g_cancelTreatment = 0;
}
