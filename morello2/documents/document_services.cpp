// The editor's view of the documents subsystem: the least that keeps its callers' contracts until the
// documents subsystem brings the backup folder itself.
#include "morello2/documents/document_services.h"

#include "morello2/app/app_globals.h"
#include "platform/system/process.h"

int g_workBackupCount = 0;

namespace {
std::function<void()> g_workBackupHook;
std::function<void(bool)> g_periodicWorkBackupHook;

void RunPeriodicWorkBackup(bool afresh) {
    if (g_workBackupDone) return;
    ++g_workBackupCount;
    if (g_periodicWorkBackupHook)
        g_periodicWorkBackupHook(afresh);
    else if (g_workBackupHook)
        g_workBackupHook();
}
} // namespace

void SetWorkBackupHook(std::function<void()> hook) {
    g_workBackupHook = std::move(hook);
}

void SetPeriodicWorkBackupHook(std::function<void(bool)> hook) {
    g_periodicWorkBackupHook = std::move(hook);
}

void SaveWorkBackup() {
    if (g_workBackupDone) return;
    ++g_workBackupCount;
    if (g_workBackupHook) g_workBackupHook();
}

void StartPeriodicWorkBackup() {
    RunPeriodicWorkBackup(false);
}

void RestartPeriodicWorkBackup() {
    RunPeriodicWorkBackup(true);
}

void SaveAllWork() {
    SaveWorkBackup();
}

void KillProcessByName(const std::string& name) {
    platform::Processes().EndByImageName(name);
}

bool FindAntidote() {
    return false;
}
