// The echo of typed text: the spoken names of typed characters, the French AZERTY key map of keys typed in other
// applications, the global keyboard watch (Esc, Ctrl+Q, the dictation key, the echo elsewhere) and its state.
#pragma once

#include <string>

namespace platform::input {
struct KeyEvent;
}
class CMainFrame;

// ---- the typing state the editor's character handler keeps ----
extern int g_defaultFontPending; // the first word character typed into an empty text gives it the text font
extern int g_blankRun;           // blanks typed since the last word character or punctuation mark
extern int g_wordCharTyped;      // a word character was typed; the suggestion commands read and clear it
extern int g_escapePressed;      // Esc was pressed somewhere; the dictation reads and clears it
// Where the caret was when the typed sentence began to be read: a key typed during that reading goes there.
extern int g_typingEchoCaret;
extern int g_typingEchoReadingStart; // and where that reading started
// The last word offered in the add-word window; the same word is not offered twice in a row.
extern std::string g_lastOfferedWord;

// Puts the group back to its start values (tests).
void ResetTypingEchoState();

// The spoken name of one typed character (code page 1252): "e accent aigu" for "\xE9", "virgule" for ",", the
// character itself when it has no name.
std::string TypedCharacterName(char c);

// The character a key gives on the French AZERTY layout: the Windows virtual key with Shift and AltGr (AltGr wins
// over Shift); 0 for a key that gives none. Letters give their capital whatever Shift says.
char AzertyCharacterOfKey(int virtualKey, bool shift, bool altGr);

// The echo of a character typed in the editor ("Dans l'application Tellaro"): nothing while a dictation runs
// or the text is recorded; otherwise its name is queued after what is being spoken.
void SpeakTypedCharacter(char c);
// The echo of a key typed in any application ("Dans tous les éditeurs").
void SpeakKeyFromOtherApplication(char c);

// Every key seen on the desktop: Esc raises g_escapePressed, Ctrl+Q in another application closes the program
// in order (it asks first, and each changed text is offered for saving), the dictation key ("²") takes its
// window as the user's and starts the dictation, and with "Dans tous les éditeurs" each key is spoken by its
// AZERTY character. Keys this program typed
// itself are left alone. The watch only observes: every key still reaches its application.
void KeyboardHookProc(const platform::input::KeyEvent& event);

// Starts and stops the keyboard watch (the frame's start-up and end). False when the desktop offers none.
bool InstallKeyboardWatch(CMainFrame& frame);
void RemoveKeyboardWatch();
