// The reading actions of the keypad hot keys, recorded and handed to the reading subsystem's hook.
#include "morello2/speech/reading_actions.h"

std::vector<ReadingAction> g_readingActionsRun;

namespace {
std::function<void(ReadingAction)>& Hook() {
    static std::function<void(ReadingAction)> hook;
    return hook;
}
} // namespace

void RunReadingAction(ReadingAction action) {
    g_readingActionsRun.push_back(action);
    if (Hook()) Hook()(action);
}

void SetReadingActionHook(std::function<void(ReadingAction)> hook) {
    Hook() = std::move(hook);
}
