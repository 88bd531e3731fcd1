// The reading-aloud state the editor reads: whether a reading is spoken, the reading bar's busy flag and the
// speech settings the view's paint looks at.
#pragma once

// 0 idle, 1 while a reading is spoken, 2 while typed text is echoed.
extern int g_speakingState;
// The reading bar's busy flag: a dictation runs or the text is recorded to a WAV file.
extern int g_readingBarBusy;
// Check box 1574 "Par surlignage Windows" of the speech settings: the selection stays visible while reading.
extern int g_highlightBySelection;

// The click-to-read modes, at most one set: the word clicked, the word under a slowly moving mouse, the line
// clicked, the sentence clicked.
extern int g_clickReadWord;
extern int g_hoverRead;
extern int g_clickReadLine;
extern int g_clickReadSentence;
// The editor offset of the word last read by hovering, -1 for none.
extern int g_hoverWordStart;

// Puts the group back to its start values (tests).
void ResetReadingState();
