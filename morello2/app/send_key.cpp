// SendKey: one keyboard event through the installed input service.
#include "morello2/app/send_key.h"

#include "platform/input/input_service.h"

void SendKey(int virtualKey, int down, int extended) {
    platform::input::Input().SendKeyEvent(virtualKey, down != 0, extended != 0);
}
