// The reading actions that the keypad hot keys start: the reading bar's and the editor view's reading commands.
#pragma once

#include <functional>
#include <vector>

enum class ReadingAction {
    StopReading,           // keypad 0
    ReadText,              // keypad 1
    PauseResume,           // keypad 2
    ReadSentenceAtCaret,   // keypad 3
    ReadWordAtCaret,       // keypad 4
    RepeatLastReading,     // keypad 5
    ReadNextWord,          // keypad 6
    MoveReadingToStart,    // keypad 7
    ReadExternalSelection, // keypad 8
    ReadNextWordSpelled,   // keypad 9
};

// Runs one reading action. Until the reading subsystem brings its commands, the action is only recorded and
// handed to the hook (tests, and the reading bar once it exists).
void RunReadingAction(ReadingAction action);
void SetReadingActionHook(std::function<void(ReadingAction)> hook);
// The actions run so far (tests).
extern std::vector<ReadingAction> g_readingActionsRun;
