// The reading-aloud state the editor reads: the speaking state, the reading bar's busy flag, the click-to-read modes.
#include "morello2/speech/reading_state.h"

int g_speakingState = 0;
int g_readingBarBusy = 0;
int g_highlightBySelection = 0;
int g_clickReadWord = 0;
int g_hoverRead = 0;
int g_clickReadLine = 0;
int g_clickReadSentence = 0;
int g_hoverWordStart = -1;

void ResetReadingState() {
    g_speakingState = 0;
    g_readingBarBusy = 0;
    g_highlightBySelection = 0;
    g_clickReadWord = g_hoverRead = g_clickReadLine = g_clickReadSentence = 0;
    g_hoverWordStart = -1;
}
