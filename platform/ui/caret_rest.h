// The text caret stops blinking once the user has left the program alone for a while, so an idle program
// sleeps instead of waking for every blink.
#pragma once

namespace platform::ui {

/// After idleMs without a key, a click, a wheel turn or a focus change in the application, the caret of every
/// text field stays shown without blinking; the next such input gives it back its blink. Call once, after the
/// application object exists; a second call only changes the delay.
void LetTheCaretRestWhenIdle(int idleMs = 10000);

} // namespace platform::ui
