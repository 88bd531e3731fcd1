// Applying pupil profiles: the dispatcher from an adaptation row to its treatment, and the entry points that
// apply the current profile to the text, to the word just typed and to a selection.
#pragma once

#include "morello2/adaptation/treatment_state.h" // g_profileApplyRunning, g_cancelProfileApply

class CMorello2View;

// The current profile on the active view's selection or whole text, with progress.
void ApplyCurrentProfile();
// Profile p on a view's selection or whole text, with progress.
void ApplyProfileOn(CMorello2View& view, int p);
// Without progress, for the typing handler: the word-spacing level + 1 the profile asks for, or -1.
int ApplyProfileToTypedText();
// The current profile on the selection only (dictated text); 0 when no profile is valid, else 1. With
// GetProfileWordSpacing, for the dictation bar, which is not built yet.
int ApplyProfileToSelection();
// The value + 1 of the current profile's first word-spacing row, or -1.
int GetProfileWordSpacing();

// The typing handler's adaptation of the word before the caret (the ribbon's "AUTO" box): afterWord after a
// character was inserted, false after an erasure.
void ApplyProfileToTypedWord(CMorello2View& view, bool afterWord);

// Puts the group back to its start values (tests).
void ResetProfileApplyState();
