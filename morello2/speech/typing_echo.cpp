// The echo of typed text: character names, the AZERTY key map, the desktop-wide keyboard watch and its state.
#include "morello2/speech/typing_echo.h"

#include "morello2/app/app_globals.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/numbers_in_words.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <string_view>

int g_defaultFontPending = 1;
int g_blankRun = 0;
int g_wordCharTyped = 0;
int g_escapePressed = 0;
int g_typingEchoCaret = -1;
int g_typingEchoReadingStart = -1;
std::string g_lastOfferedWord;

void ResetTypingEchoState() {
    g_defaultFontPending = 1;
    g_blankRun = 0;
    g_wordCharTyped = 0;
    g_escapePressed = 0;
    g_typingEchoCaret = -1;
    g_typingEchoReadingStart = -1;
    g_lastOfferedWord.clear();
}

namespace {

namespace vk = platform::input::vk;

struct CharacterName {
    char c;
    const char* name;
};

// The signs named by the first pass, then the letters and signs named by the second (compared without regard
// to case). Texts in code page 1252; "'y" is how the voice says the letter i on its own.
constexpr CharacterName kSignNames[] = {
    {'\x80', "Euro"},
    {'&', "et"},
    {'/', "Divis\xE9 par"},
    {'*', "Multipli\xE9 par"},
    {'.', "point"},
    {'{', "accolade ouverte"},
    {'}', "accolade ferm\xE9\x65"},
    {'[', "crochet ouvert"},
    {']', "crochet ferm\xE9"},
    {'#', "di\xE8ze"},
    {'-', "moins"},
    {'@', "ate"},
    {'\xB5', "mu"},
    {'%', "pourssant"},
    {'"', "guillemet"},
    {'^', "accent circonflexe"},
};
constexpr CharacterName kLetterNames[] = {
    {'i', "'y"},
    {'r', "aire"},
    {'v', "v\xE9"},
    {'x', "ixe"},
    {',', "virgule"},
    {';', "point virgule"},
    {':', "deux points"},
    {'!', "point d'exclamation"},
    {'?', "point d'interrogation"},
    {'\'', "apostrophe"},
    {'\xE9', "e accent aigu"},
    {'\xF9', "u accent grave"},
    {'\xEA', "e accent circonflexe"},
    {'\xE8', "e accent grave"},
    {'\xE0', "a accent grave"},
    {'\xE2', "a accent circonflexe"},
    {'\xEE', "'y accent circonflexe"},
    {'\xF4', "o accent circonflexe"},
    {'\xFB', "u accent circonflexe"},
    {'\xE7', "c c\xE9\x64ille"},
    {'(', "parenth\xE8se ouverte"},
    {')', "parenth\xE8se ferm\xE9\x65"},
    {'\xEB', "e tr\xE9ma"},
    {'\xEF', "itr\xE9ma"},
    {'\xFC', "u tr\xE9ma"},
};

// The AZERTY keys that give signs: the character without modifier, with Shift and with AltGr (0: none).
struct AzertyKey {
    int virtualKey;
    char plain;
    char shift;
    char altGr;
};
constexpr AzertyKey kAzertyKeys[] = {
    {'0', '\xE0', '0', '@'},       {'1', '&', '1', ' '},          {'2', '\xE9', '2', '~'},
    {'3', '"', '3', '#'},          {'4', '\'', '4', '{'},         {'5', '(', '5', '['},
    {'6', '-', '6', '|'},          {'7', '\xE8', '7', '\''},      {'8', '_', '8', '\\'},
    {'9', '\xE7', '9', '^'},       {vk::kOemPlus, '=', '+', '}'}, {vk::kOemComma, ',', '?', 0},
    {vk::kOemPeriod, ';', '.', 0}, {vk::kOem2, ':', '/', 0},      {vk::kOem8, '!', '\xA7', 0},
    {vk::kOem102, '<', '>', 0},    {vk::kOem4, ')', '\xB0', ']'}, {vk::kOem6, '^', '\xA8', 0},
    {vk::kOem1, '$', '$', 0},      {vk::kOem3, '\xF9', '%', 0},   {vk::kOem5, '*', '\xB5', 0},
};

platform::speech::SpeechEngine* Voice() {
    return platform::speech::Engine();
}

bool Checked(int box) {
    return SynthesisSettingsWindow && SynthesisSettingsWindow->IsChecked(box);
}

// Queues a name after what is being spoken, marked so that the word follower leaves the editor alone.
void SpeakEcho(char c, int marker) {
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    g_lastReadingStart = marker;
    g_lastReadingEnd = marker;
    g_speechEventSource = 1;
    if (g_liveProfileApply) g_ignoreSpeechEvents = 1;
    const std::string spoken = CleanWord(TypedCharacterName(c), g_ignoredCharacters);
    if (std::all_of(spoken.begin(), spoken.end(), [](char x) { return x == ' '; })) return;
    voice->Speak(spoken, platform::speech::kSpeakAsync);
}

// True while a window of this program is the active one: its own keys are handled there.
bool OwnWindowActive() {
    return QApplication::activeWindow() != nullptr || QApplication::activeModalWidget() != nullptr;
}

} // namespace

std::string TypedCharacterName(char c) {
    std::string name(1, c);
    for (const CharacterName& entry : kSignNames)
        if (entry.c == c) {
            name = entry.name;
            break;
        }
    const char lower = static_cast<char>(platform::ToLower1252(static_cast<unsigned char>(c)));
    for (const CharacterName& entry : kLetterNames)
        if (entry.c == lower) return entry.name;
    return name;
}

char AzertyCharacterOfKey(int virtualKey, bool shift, bool altGr) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<char>(virtualKey);
    if (virtualKey >= vk::kNumpad0 && virtualKey <= vk::kNumpad9)
        return static_cast<char>('0' + virtualKey - vk::kNumpad0);
    switch (virtualKey) {
    case vk::kDivide:
        return '/';
    case vk::kMultiply:
        return '*';
    case vk::kSubtract:
        return '-';
    case vk::kAdd:
        return '+';
    case vk::kDecimal:
        return '.';
    default:
        break;
    }
    for (const AzertyKey& key : kAzertyKeys)
        if (key.virtualKey == virtualKey) return altGr ? key.altGr : shift ? key.shift : key.plain;
    return 0;
}

void SpeakTypedCharacter(char c) {
    if (g_readingBarBusy || !Checked(synthid::kEchoInEditor)) return;
    SpeakEcho(c, -7);
}

void SpeakKeyFromOtherApplication(char c) {
    if (g_readingBarBusy || !Checked(synthid::kEchoInOtherPrograms)) return;
    SpeakEcho(c, -5);
}

void KeyboardHookProc(const platform::input::KeyEvent& event) {
    using platform::input::kHeldAlt;
    using platform::input::kHeldAltGr;
    using platform::input::kHeldCapsLock;
    using platform::input::kHeldControl;
    using platform::input::kHeldShift;
    if (event.injected) return;
    if (event.virtualKey == vk::kEscape && event.down) g_escapePressed = 1;
    if (!event.down) return;
    const bool control = (event.held & kHeldControl) != 0;
    if (control && event.virtualKey == 'Q' && !(event.held & (kHeldAlt | kHeldAltGr)) && !OwnWindowActive()) {
        // Ctrl+Q typed in another application: the program closes as its own "Quitter" does, after the event.
        QPointer<CMainFrame> frame = g_mainFrame;
        if (frame)
            QTimer::singleShot(0, frame, [frame] {
                if (frame && !g_quitting && !OwnWindowActive()) frame->OnClose();
            });
        return;
    }
    if (control) return;
    const bool altGr = (event.held & (kHeldAltGr | kHeldAlt)) != 0;
    const bool shift = ((event.held & kHeldShift) != 0) != ((event.held & kHeldCapsLock) != 0);
    // The keypad digits are the reading hot keys while the keypad commands are on.
    if (Checked(synthid::kNumpadCommands) && event.virtualKey >= vk::kNumpad0 && event.virtualKey <= vk::kNumpad9)
        return;
    if (event.virtualKey == vk::kOem7) {
        // The dictation key, while a bar shows: the window in front is where the dictation will write, and the
        // dictation starts (or stops) as with the bar's button, once this key has been seen.
        if ((RecognitionBar && RecognitionBar->isVisible()) || (ReadingBar && ReadingBar->isVisible())) {
            g_userWindow = g_savedUserWindow = platform::input::Input().ForegroundWindow();
            if (QPointer<CCOMMA> bar{RecognitionBar})
                QTimer::singleShot(0, bar, [bar] {
                    if (bar) bar->OnStartDictation();
                });
        }
        return;
    }
    const char c = AzertyCharacterOfKey(event.virtualKey, shift, altGr);
    if (c) SpeakKeyFromOtherApplication(c);
}

bool InstallKeyboardWatch(CMainFrame& frame) {
    (void)frame;
    return platform::input::Input().StartKeyboardObserver(
        [](const platform::input::KeyEvent& event) { KeyboardHookProc(event); });
}

void RemoveKeyboardWatch() {
    platform::input::Input().StopKeyboardObserver();
}
