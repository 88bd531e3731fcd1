// The table of the program's tool windows: each is created once by the main frame, hidden, and lives until the end.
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

// The window of a number (1 to 42) once created, else null.
platform::ui::Dialog* ToolWindow(int number);

// Creates window `number` from its template, hidden and without parent, and stores it in its pointer; a window
// that exists is kept. Returns the window.
platform::ui::Dialog* CreateToolWindow(int number);

// Destroys every tool window and clears the pointers (the end of the program, tests).
void DestroyToolWindows();
