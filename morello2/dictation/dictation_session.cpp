// The dictation session.
#include "morello2/dictation/dictation_session.h"

void StartDictation() {}
void RestartDictation() {}
void CloseRecognitionBrowser() {}
void StopDictation(int) {}
bool DictationCycleRunning() {
    return false;
}
bool DictationCommandMode() {
    return false;
}
