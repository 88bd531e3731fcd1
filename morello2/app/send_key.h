// One synthesised keyboard event for the application in front, through the input layer.
#pragma once

// Sends one key event of a Windows virtual-key code to the focused application: a press when down is non-zero,
// else a release. The event carries the extended-key flag unless extended is 0 (so the right-hand Ctrl and Alt
// and the keypad Enter are the keys meant by kControl, kMenu and kReturn), as the program has always sent it.
void SendKey(int virtualKey, int down, int extended = 1);
