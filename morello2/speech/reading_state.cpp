// The reading-aloud state the editor reads, until the reading subsystem owns it.
#include "morello2/speech/reading_state.h"

int g_speakingState = 0;
int g_readingBarBusy = 0;
int g_highlightBySelection = 0;

void ResetReadingState() {
    g_speakingState = 0;
    g_readingBarBusy = 0;
    g_highlightBySelection = 0;
}
