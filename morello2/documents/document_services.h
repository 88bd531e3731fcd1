// Services of the documents subsystem that the editor calls: the work backup, ending programs by name and the
// probe for an installed grammar corrector.
#pragma once

#include <functional>
#include <string>

// Saves every open document and the list file into the work-backup folder; nothing while g_workBackupDone.
void SaveWorkBackup();
// The same from the backup's timer: made between the events and written off the window's thread when a periodic
// hook is set (the frame's), so typing never waits for it; counted as a SaveWorkBackup.
void StartPeriodicWorkBackup();
// The same after a save renamed a text: a periodic backup being made for the texts as they were named is dropped
// and planned afresh, so the list names the saved file at once.
void RestartPeriodicWorkBackup();

// Opens a document when none is open, then SaveWorkBackup.
void SaveAllWork();

// Ends every process of the current user whose image name equals name (a Windows name such as
// "Morello2.exe" is mapped); never another user's processes.
void KillProcessByName(const std::string& name);

// True when the grammar corrector is installed; there is none on Linux.
bool FindAntidote();

// How many times SaveWorkBackup really ran (tests), and a hook run each time.
extern int g_workBackupCount;
void SetWorkBackupHook(std::function<void()> hook);
// The periodic hook is told whether the backup is planned afresh (RestartPeriodicWorkBackup).
void SetPeriodicWorkBackupHook(std::function<void(bool afresh)> hook);
