// The shared guard of the text treatments: set while one runs, so no other starts.
#pragma once

// 1 while a treatment of the text runs.
extern int g_treatmentRunning;
// 1 when the user asked the running treatment to stop.
extern int g_cancelTreatment;

// Puts the guard back to its start values (tests).
void ResetTreatmentState();
