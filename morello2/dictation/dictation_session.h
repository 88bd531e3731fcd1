// The dictation session: the recognition page in a browser of its own kept off-screen, the listening cycle that
// polls the clipboard, the page's status protocol, and the hand-over of what it recognised.
#pragma once

// Starts or restarts a listening cycle on the page, or connects to it from nothing.
void StartDictation();
// The dictation start of the bar without its browser test and its question (after repeated page failures).
void RestartDictation();
// Closes the page's browser and ends the session.
void CloseRecognitionBrowser();
// Ends the session's listening; the page stays open.
void StopDictation(int keepCaret);
// True while a listening cycle runs, and whether it is a voice-command cycle.
bool DictationCycleRunning();
bool DictationCommandMode();
