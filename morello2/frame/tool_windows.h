// The table of the program's tool windows: each is created once, hidden, and lives until the end. The main frame
// makes a few with itself; the others wait for their first use or for the turns of the event loop after the
// window's first paint, whichever comes first.
#pragma once

#include "platform/ui/dialog.h"

#include <array>
#include <functional>

// One tool window of the table: its place in the creation order (1 to 42), its class, its dialog template and
// the name of the process-wide pointer that holds it.
struct ToolWindowEntry {
    int number;
    const char* className;
    int dialogId;
    const char* pointerName;
};

inline constexpr int kToolWindowCount = 42;
extern const std::array<ToolWindowEntry, kToolWindowCount> kToolWindowTable;

// The entry of a number (1 to 42), or null.
const ToolWindowEntry* FindToolWindowEntry(int number);

// The window of a number (1 to 42), made now if it was waiting; null when it was never asked for.
platform::ui::Dialog* ToolWindow(int number);

// Creates window `number` from its template, hidden and without parent, and stores it in its pointer; a window
// that exists is kept. Returns the window.
platform::ui::Dialog* CreateToolWindow(int number);

// Lets window `number` wait for its first use: it is then created as CreateToolWindow does and handed to
// `starting`, which sets what the frame sets at its creation. A window that exists is handed to `starting` at
// once. The colouring windows (5, 9, 23, 33, 36) do not wait.
void DeferToolWindow(int number, std::function<void(platform::ui::Dialog&)> starting);
// True while window `number` waits for its first use.
bool ToolWindowWaiting(int number);
// Makes the first window of the table that still waits; false when none waits.
bool MakeNextWaitingToolWindow();

// Destroys every tool window and clears the pointers (the end of the program, tests).
void DestroyToolWindows();
