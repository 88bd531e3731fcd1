// CClavier::OnKey: the keys of the on-screen keyboard turned into keystrokes for the window in front, with the
// latched modifiers, the dead keys of the accented vowels, the typed text and the spoken echo; and the names of
// the keys read when the pointer rests on them.
#include "morello2/prediction/on_screen_keyboard.h"

#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_segments.h"
#include "platform/input/virtual_keys.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"

namespace vk = platform::input::vk;

namespace {

// Accented letters (and ç) typed through their character code on Windows.
constexpr std::string_view kAltCodeCharacters = "\xBF\xC1\xC9\xCD\xD3\xDA\xE9\xED\xF3\xFA"
                                                "\xC0\xC2\xC3\xC4\xC7\xC8\xCA\xCB\xCC\xCE\xCF\xD1\xD2\xD4\xD5\xD6\xD9"
                                                "\xDB\xDC\xDD\xDF\xE0\xE1\xE2\xE3\xE4\xE8\xEA\xEB\xEC\xEE\xEF\xF1\xF2"
                                                "\xF4\xF5\xF6\xF9\xFB\xFC\xFD\xFF\xE7";

// Takes the first UTF-16 unit of the converted text, which is enough because a cp1252 byte maps to
// at most one character of the basic plane. An empty conversion gives '?', so the callers get a
// character to type in that case too.
char32_t Unicode(unsigned char ch) {
    const QString text = platform::FromCp1252(std::string(1, static_cast<char>(ch)));
    return text.isEmpty() ? U'?' : static_cast<char32_t>(text.at(0).unicode());
}

// Sends the press and the release with the same extended flag, so both halves name the same
// physical key. Modifiers meant to apply must already be down when this is called.
void Tap(int virtualKey, bool extended = false) {
    platform::input::InputService& input = platform::input::Input();
    input.SendKeyEvent(virtualKey, true, extended);
    input.SendKeyEvent(virtualKey, false, extended);
}

// Without an engine or with empty text it returns before touching the reading state, so callers
// may pass an empty string to mean silence. Otherwise it marks the speech as coming from the
// keyboard (source 1); OnKey puts the source back to 0 at the start of the next key.
void SpeakNow(const std::string& text1252) {
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    if (!voice || text1252.empty()) return;
    g_lastReadingStart = g_lastReadingEnd = -5;
    g_speechEventSource = 1;
    voice->Speak(text1252, platform::speech::kSpeakAsync);
}

std::string One(unsigned char ch) {
    return std::string(1, static_cast<char>(ch));
}

// An option counts as off while the settings window does not exist, so the callers need no null
// test of their own.
bool Checked(int id) {
    return KeyboardSettingsWindow && KeyboardSettingsWindow->IsChecked(id);
}

// The second layer of the letter keys: the character (lower case; 0 for a and z, which keep their letter), and
// whether it has one form only.
struct AltLetter {
    unsigned char lower;
    bool oneForm;
};
// Indexed by id - 500, in the same order as the table of second-layer labels in
// keyboard_layout.cpp: entry 4 is 0x80 here and the euro sign there. The two tables must change
// together, or a key would type something other than what it shows.
constexpr AltLetter kAltLetters[26] = {
    {0, false},    {0xFD, false}, {0xFF, true},  {0xF1, false}, {0x80, true},  {0xE1, false}, {0xE3, false},
    {0xE4, false}, {0xE2, false}, {0xEA, false}, {0xEB, false}, {0xED, false}, {0xEC, false}, {0xBF, true},
    {0xEE, false}, {0xF2, false}, {0xF3, false}, {0xF4, false}, {0xF5, false}, {0xF6, false}, {0xFA, false},
    {0xFB, false}, {0xFC, false}, {0xDF, true},  {0xEF, false}, {0, false},
};

// The accented vowels of the dead keys: per key, for the states 1 (circumflex) to 4 (grave); 0 for the plain letter.
struct DeadVowel {
    int key;
    unsigned char forms[4];
};
// The form is forms[state - 1]: key 504 in state 2 gives forms[1], 0xEB, while in state 3 it gives
// 0 and the plain letter is typed. Keys absent from this table take no accent.
constexpr DeadVowel kDeadVowels[] = {
    {500, {0xE2, 0xE4, 0xE3, 0xE0}}, {504, {0xEA, 0xEB, 0, 0}},    {508, {0xEE, 0xEF, 0, 0xEC}}, {513, {0, 0, 0xF1, 0}},
    {514, {0xF4, 0xF6, 0xF5, 0xF2}}, {520, {0xFB, 0xFC, 0, 0xF9}}, {524, {0, 0xFF, 0, 0}},
};
// The accent itself, typed when a dead key meets a key that takes no accent.
constexpr unsigned char kDeadAccents[5] = {0, '^', 0xA8, '~', '`'};

// Tells OnKey to leave g_deadKeyState alone. The keys of kDeadVowels need it because TypeLetterKey
// consumes the state itself; clearing it earlier would lose the accent.
bool KeepsDeadKey(int id) {
    for (const DeadVowel& v : kDeadVowels)
        if (v.key == id) return true;
    // No key reaches the target for a modifier: the accent waits for the letter after it.
    return IsLatchKey(id);
}

} // namespace

// Returns false without typing for 0 and for characters outside kAltCodeCharacters, so the caller
// can choose another way. True means the character has been sent, and sending it again would
// double it.
bool TypeAltCode(unsigned char ch) {
    if (ch == 0 || kAltCodeCharacters.find(static_cast<char>(ch)) == std::string_view::npos) return false;
    // The display server has no character codes typed on the keypad: the input layer types the character itself,
    // on a spare key when the layout has none for it.
    platform::input::Input().TypeCharacter(Unicode(ch));
    return true;
}

// Types any cp1252 character exactly once: the fallback runs only when TypeAltCode declined. It
// does not touch g_keyboardTypedText; keeping that text in step is the caller's job.
void TypeKeyCharacter(unsigned char ch) {
    if (!TypeAltCode(ch)) platform::input::Input().TypeCharacter(Unicode(ch));
}

// Copies the latch state into the flags of the keys, then redraws them. It must run after each
// change of a latch, since the buttons hold their own copies. Prediction labels and the two
// pictures lie beyond kKeyboardKeyCount and are not touched.
void CClavier::ShowLayerPictures() {
    // Shift and caps lock cancel each other: with both on, 1 ^ 1 is 0 and the keys show their
    // unshifted faces. The typing and reading methods use the same expression, so what is shown,
    // typed and read agrees.
    const bool shifted = (shiftOn ^ capsLockOn) != 0;
    for (int i = 0; i < kKeyboardKeyCount; ++i) {
        CButtonK* key = keys[static_cast<std::size_t>(i)];
        if (!key) continue;
        const int id = kFirstKeyId + i;
        key->latched = (id == keyid::kCapsLock && capsLockOn) || (id == keyid::kShift && shiftOn) ||
                               (id == keyid::kCtrl && ctrlOn) || (id == keyid::kAlt && altOn) ||
                               (id == keyid::kAltGr && altGrLayerOn)
                           ? 1
                           : 0;
        const bool digitRow = id >= keyid::kEAcute && id <= keyid::kEquals;
        const bool altKey =
            i < 26 || id == keyid::kAmpersand || id == keyid::kSquare || (id >= keyid::kComma && id <= keyid::kStar);
        key->altLayer = altGrLayerOn && altKey ? 1 : 0;
        key->digitLayer = altGrLayerOn && digitRow ? 1 : 0;
        key->shifted = shifted && id != keyid::kCapsLock ? 1 : 0;
        // A hot key gets its new flags but keeps its present picture. That is why OnKey draws the
        // pressed latch key itself.
        if (!key->hot) key->ShowStateImage();
    }
}

// Handles one press from start to end: special controls leave early, latches are toggled, held
// modifiers go down, KeyAction types, the modifiers come up and the one-shot latches are dropped,
// and last the predictions are refreshed. The scanning calls it too, with the id of the chosen
// entry. The order matters because KeyAction reads the latches that the end of this method clears.
void CClavier::OnKey(int id) {
    g_speechEventSource = 0;
    const bool speakTyping = speakKeys == 1 && Checked(2097);
    RestoreTargetFocus();
    CButtonK* key = KeyOfId(id);
    // While a key's name is waiting to be read, the press reads the name and types nothing. The
    // flag is cleared first, so the next press acts normally.
    if (key && key->readPending) {
        key->readPending = 0;
        SpeakKeyName(id);
        return;
    }
    if (id == kTurboPictureId) {
        if (KeyboardSettingsWindow) {
            KeyboardSettingsWindow->SetCheck(keyboardsetid::kTurbo,
                                             !KeyboardSettingsWindow->IsChecked(keyboardsetid::kTurbo));
            KeyboardSettingsWindow->OnTurbo();
        }
        return;
    }
    if (id == kAddWordPictureId) {
        if (AddWordWindow && AddWordWindow->isVisible()) AddNewWordToDictionary();
        if (key) key->ShowPicture(kAddWordPictureId);
        return;
    }
    if (id >= kFirstPredictionLabelId && id < kFirstPredictionLabelId + kPredictionLabelCount) {
        if (showPredictions == 1) {
            // Indices 0 to 85 cover the 81 keys and the 5 labels. Their highlights belong to the
            // prediction about to be used up, so they are removed before the label is chosen.
            for (int i = 0; i <= 85; ++i)
                if (CButtonK* k = keys[static_cast<std::size_t>(i)]) {
                    k->highlighted = 0;
                    if (!k->hot) k->ShowStateImage();
                }
            ChoosePredictionLabel(id);
        }
        // Runs for a label press even when predictions are not shown, so the word length starts
        // again from zero either way.
        typedWordLength = 0;
        return;
    }
    // Past this point the id is a real key from 500 to 580, so the table lookups by id - 500 stay
    // in range.
    if (id < kFirstKeyId || id >= kFirstKeyId + kKeyboardKeyCount || id == keyid::kHidden) return;
    if (AddWordWindow && AddWordWindow->isVisible()) AddWordWindow->hide();

    // AltGr is toggled ahead of the other latches because the filter below depends on the new
    // value. Pressing it a second time sets the layer to 0, and the press then passes on as an
    // ordinary latch.
    if (id == keyid::kAltGr) {
        altGrLayerOn = altGrLayerOn ? 0 : 1;
        ShowLayerPictures();
    }
    if (altGrLayerOn == 1) {
        const bool layered =
            (id >= 500 && id <= 525) || (id >= keyid::kEAcute && id <= keyid::kEquals) || id == keyid::kAltGr;
        // While the second layer is on, a key without a place in it, such as Space or Shift, is
        // ignored and the layer stays on. A capital from the second layer therefore needs Shift or
        // caps lock latched before AltGr.
        if (!layered) return;
    }
    if (id == keyid::kCtrl) ctrlOn = ctrlOn ? 0 : 1;
    if (id == keyid::kAlt) altOn = altOn ? 0 : 1;
    if (id == keyid::kCapsLock) capsLockOn = capsLockOn ? 0 : 1;
    if (id == keyid::kShift) shiftOn = shiftOn ? 0 : 1;
    const bool modifier = IsLatchKey(id);
    if (modifier) {
        ShowLayerPictures();
        // The latch key shows at once whether it is on, even under the pointer.
        if (key) key->ShowPicture(key->latched ? key->pictures[kLatchedPicture] : key->HoverPicture());
    }
    // The latched Ctrl and Alt are held around the next key only, so no modifier stays down in the system.
    if (!modifier) {
        // Shift is not sent here: KeyAction picks the shifted character itself, and holds Shift
        // only around the movement keys.
        if (ctrlOn) platform::input::Input().SendKeyEvent(vk::kControl, true, false);
        if (altOn) platform::input::Input().SendKeyEvent(vk::kLMenu, true, false);
    }
    RestoreTargetFocus();
    if (!KeepsDeadKey(id)) {
        // A dead key that meets a key taking no accent: the accent itself comes first, as the target would give.
        const bool typesText = (id >= 500 && id <= 525) || (id >= keyid::kAmpersand && id <= keyid::kEquals) ||
                               id == keyid::kSquare || (id >= keyid::kLess && id <= keyid::kStar) ||
                               id == keyid::kSpace;
        // The circumflex key is left out because pressing it again only replaces the waiting
        // accent: the state is cleared below and KeyAction sets the new one. Keys that type no
        // text, such as the arrows, drop the accent without typing it.
        if (g_deadKeyState > 0 && g_deadKeyState <= 4 && typesText && id != keyid::kCircumflex) {
            const unsigned char accent = kDeadAccents[g_deadKeyState];
            TypeKeyCharacter(accent);
            // With Ctrl or Alt held the key is a command to the target rather than text, so the
            // record of typed text is left alone.
            if (!altOn && !ctrlOn) g_keyboardTypedText += static_cast<char>(accent);
        }
        // Must come before KeyAction, which may set a new state for the circumflex key or the dead
        // keys of the digit row. Clearing it afterwards would wipe the accent just chosen.
        g_deadKeyState = 0;
    }
    KeyAction(id, speakTyping);
    // Latches are used up by the first key that is not a latch. Caps lock is missing from the list
    // on purpose of its nature: it stays on until pressed again. A latch press skips this block,
    // so several latches can be combined, for example Ctrl then Alt then a letter.
    if (!modifier) {
        platform::input::InputService& input = platform::input::Input();
        if (shiftOn) shiftOn = 0;
        // Releases go in the reverse order of the presses, and are sent while altOn and ctrlOn
        // still tell which keys are down. Clearing the latches first would leave Ctrl or Alt held
        // in the system.
        if (altOn) input.SendKeyEvent(vk::kLMenu, false, false);
        if (ctrlOn) input.SendKeyEvent(vk::kControl, false, false);
        altGrLayerOn = 0;
        ctrlOn = 0;
        altOn = 0;
        ShowLayerPictures();
    }
    // The context is brought up to date before the labels, and only after the key has changed the
    // typed text. Latch presses come through here as well.
    UpdatePredictionContext();
    UpdatePredictionLabels();
    // Space and the keys 545 to 548 end a word. The finished word is spoken only if it differs
    // from the last one spoken, so the same word typed twice in a row is heard once.
    if (id == keyid::kSpace || (id >= keyid::kComma && id <= keyid::kExclamation)) {
        if (Checked(2098)) typedWordCheckPending = 1;
        if (speakTyping) {
            const std::string w = GetLastTypedWord();
            if (w != g_lastSpokenWord) {
                SpeakNow(w);
                g_lastSpokenWord = w;
            }
        }
    }
}

// Tries the second layer, then a waiting accent, then the plain letter; the first that applies
// types one character. Expects an id from 500 to 525, which KeyAction checks before calling,
// because the id indexes kAltLetters.
void CClavier::TypeLetterKey(int id, bool speakTyping) {
    const int letter = id - kFirstKeyId;
    const bool shifted = (shiftOn ^ capsLockOn) != 0;
    const bool append = !altOn && !ctrlOn;
    // Letters 0 and 25 have no second-layer character, so a and z go on to the ordinary path
    // below.
    if (altGrLayerOn && letter != 0 && letter != 25) {
        const AltLetter& alt = kAltLetters[letter];
        // The euro sign is not in kAltCodeCharacters, so TypeAltCode would refuse it; it is sent
        // directly as a Unicode character, while the typed text keeps its cp1252 byte 0x80.
        if (alt.lower == 0x80) {
            // The euro sign.
            platform::input::Input().TypeCharacter(U'\u20AC');
            if (append) g_keyboardTypedText += '\x80';
            SpeakNow("euros");
            return;
        }
        const unsigned char ch = shifted && !alt.oneForm ? platform::ToUpper1252(alt.lower) : alt.lower;
        // The result is not tested, so what comes from kAltLetters has to be listed in
        // kAltCodeCharacters, in both cases where there are two. A character missing there would
        // be added to the typed text without reaching the target.
        TypeAltCode(ch);
        if (append) g_keyboardTypedText += static_cast<char>(ch);
        SpeakNow(One(alt.lower));
        return;
    }
    if (g_deadKeyState >= 1 && g_deadKeyState <= 4)
        for (const DeadVowel& v : kDeadVowels)
            if (v.key == id) {
                // With state 1 and key 500 this takes forms[0], 0xE2. The state is cleared before
                // the test for 0, so a letter without that accent is typed plain and the accent is
                // dropped.
                const unsigned char lower = v.forms[g_deadKeyState - 1];
                g_deadKeyState = 0;
                if (lower == 0) break; // the plain letter
                // 0xFF keeps its one form even when shifted, as its oneForm entry does on the
                // second layer.
                const unsigned char ch = shifted && lower != 0xFF ? platform::ToUpper1252(lower) : lower;
                TypeKeyCharacter(ch);
                if (append) g_keyboardTypedText += static_cast<char>(ch);
                if (speakTyping) SpeakNow(One(lower));
                return;
            }
    g_deadKeyState = 0;
    // The ids follow the alphabet, not the places on the keyboard: 504 gives letter 4, 'e', or 'E'
    // when shifted.
    const auto lower = static_cast<unsigned char>('a' + letter);
    const unsigned char ch = shifted ? static_cast<unsigned char>('A' + letter) : lower;
    if (append) g_keyboardTypedText += static_cast<char>(ch);
    TypeKeyCharacter(ch);
    if (speakTyping && append) SpeakNow(One(static_cast<unsigned char>('A' + letter)));
}

// Sends what one key stands for in the present latch state and records text as it goes. OnKey has
// already pressed Ctrl and Alt, and calls this for latch keys too; those match no case and fall
// through to the end without effect.
void CClavier::KeyAction(int id, bool speakTyping) {
    platform::input::InputService& input = platform::input::Input();
    const bool shifted = (shiftOn ^ capsLockOn) != 0;
    const bool append = !altOn && !ctrlOn;
    // A character typed, appended (unless Ctrl or Alt is held) and spoken when the echo is on.
    auto character = [&](unsigned char ch, const std::string& spoken, bool appendIt = true) {
        TypeKeyCharacter(ch);
        if (appendIt && append) g_keyboardTypedText += static_cast<char>(ch);
        if (speakTyping && !spoken.empty()) SpeakNow(spoken);
    };
    // Wraps one key in its modifiers and lets them go in reverse order, so the target sees a
    // complete chord such as Ctrl down, Shift down, key, Shift up, Ctrl up.
    auto command = [&](int virtualKey, bool extended, bool withShift, bool withCtrl) {
        if (withCtrl) input.SendKeyEvent(vk::kControl, true, false);
        if (withShift) input.SendKeyEvent(vk::kShift, true, false);
        Tap(virtualKey, extended);
        if (withShift) input.SendKeyEvent(vk::kShift, false, false);
        if (withCtrl) input.SendKeyEvent(vk::kControl, false, false);
    };
    if (id >= 500 && id <= 525) {
        TypeLetterKey(id, speakTyping);
        return;
    }
    if (id >= keyid::kAmpersand && id <= keyid::kEquals) {
        // Both rows are indexed by id - 526: key 527 is entry 1, which types 0xE9 unshifted and
        // '2' shifted.
        static const unsigned char kFirst[12] = {'&', 0xE9, '"', '\'', '(', '-', 0xE8, '_', 0xE7, 0xE0, ')', '='};
        static const unsigned char kShifted[12] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0xB0, '+'};
        const int k = id - keyid::kAmpersand;
        // The dead keys here only store a state, whose number is the index of the accent in
        // kDeadAccents and, less one, in kDeadVowels. OnKey switches the layer off afterwards, so
        // the next letter is looked up as a first-layer key and can take the accent.
        if (altGrLayerOn) {
            switch (id) {
            case keyid::kEAcute:
                g_deadKeyState = 3;
                if (speakTyping) SpeakNow("~");
                return;
            case keyid::kEGrave:
                g_deadKeyState = 4;
                if (speakTyping) SpeakNow("`");
                return;
            case keyid::kCCedilla:
                g_deadKeyState = 1;
                return;
            case keyid::kApostrophe:
                TypeKeyCharacter('{');
                return;
            default: {
                // A 0 means there is nothing to type; entries 1, 6 and 8 are 0 because those keys
                // are the dead keys handled above.
                static const unsigned char kLayer[12] = {0, 0, '#', '{', '[', '|', 0, '\\', 0, '@', ']', '}'};
                if (kLayer[k]) character(kLayer[k], One(kLayer[k]));
                return;
            }
            }
        }
        if (shifted) {
            character(kShifted[k], One(kShifted[k]));
            return;
        }
        // An empty spoken text keeps the apostrophe silent, since the helper does not speak it.
        character(kFirst[k], id == keyid::kApostrophe ? std::string() : One(kFirst[k]));
        return;
    }
    switch (id) {
    case keyid::kSquare:
        character(0xB2, One(0xB2));
        return;
    case keyid::kLess:
        character(shifted ? '>' : '<', shifted ? ">" : "<");
        return;
    case keyid::kComma:
        character(shifted ? '?' : ',', shifted ? "?" : ",");
        return;
    case keyid::kPoint:
        character(shifted ? ';' : '.', shifted ? ";" : ".");
        return;
    case keyid::kColon:
        character(shifted ? '/' : ':', shifted ? "/;" : ":");
        return;
    case keyid::kExclamation:
        character(shifted ? '.' : '!', shifted ? "." : "!");
        return;
    case keyid::kCircumflex:
        // The dead key waits for its vowel; nothing reaches the target yet.
        g_deadKeyState = shifted ? 2 : 1;
        return;
    case keyid::kDollar:
        character(shifted ? 0xA3 : '$', shifted ? One(0xA3) : "$");
        return;
    case keyid::kUGrave:
        character(shifted ? '%' : 0xF9, shifted ? "%" : One(0xF9));
        return;
    case keyid::kStar:
        character(shifted ? 0xB5 : '*', shifted ? One(0xB5) : "multipli\xE9");
        return;
    case keyid::kBackspace:
        Tap(vk::kBack);
        // One character is one byte in the cp1252 text, so removing the last byte removes a whole
        // letter, accented or not. The test is needed because pop_back on an empty string is
        // undefined.
        if (!g_keyboardTypedText.empty()) g_keyboardTypedText.pop_back();
        return;
    case keyid::kEnter:
        Tap(vk::kReturn);
        g_keyboardTypedText += '\n';
        return;
    case keyid::kTab:
        Tap(vk::kTab);
        // The tab is recorded as a space, so it separates words in the typed text.
        g_keyboardTypedText += ' ';
        return;
    case keyid::kSpace:
        Tap(vk::kSpace);
        g_keyboardTypedText += ' ';
        return;
    case keyid::kLeft:
    case keyid::kUp:
    case keyid::kRight:
    case keyid::kDown: {
        // The order must follow the ids 554 to 557: the right arrow, 556, takes entry 2.
        static const int kArrows[4] = {vk::kLeft, vk::kUp, vk::kRight, vk::kDown};
        command(kArrows[id - keyid::kLeft], true, shifted, false);
        return;
    }
    case keyid::kWindows:
        Tap(vk::kLWin);
        return;
    case keyid::kEscape:
        Tap(vk::kEscape);
        return;
    case keyid::kDelete:
        Tap(vk::kDelete, true);
        return;
    case keyid::kHome:
        // Home and End are sent with Ctrl, which by the usual convention moves to the start or end
        // of the whole text instead of the line. With Shift as well, the movement extends the
        // selection.
        command(vk::kHome, true, shifted, true);
        return;
    case keyid::kEnd:
        command(vk::kEnd, true, shifted, true);
        return;
    case keyid::kPageDown:
        command(vk::kNext, true, shifted, false);
        return;
    case keyid::kPageUp:
        command(vk::kPrior, true, shifted, false);
        return;
    default:
        break;
    }
    // The function keys are consecutive in both numberings, so 562 is kF1 + 4, the F5 key.
    if (id >= keyid::kF1 && id <= keyid::kF12) Tap(vk::kF1 + (id - keyid::kF1));
}

// Reads a key's name without typing it. Each group of keys has its own option in the settings
// window; a group that is off returns silently. Clearing the pending flag comes before the test of
// speakKeys, so a request does not linger when speech is off.
void CClavier::SpeakKeyName(int id) {
    if (CButtonK* key = KeyOfId(id)) key->readPending = 0;
    if (speakKeys == 0) return;
    const bool letters = Checked(1281), named = Checked(1283), others = Checked(1282), labels = Checked(2044);
    const bool shifted = (shiftOn ^ capsLockOn) != 0;
    if (id >= kFirstPredictionLabelId && id < kFirstPredictionLabelId + kPredictionLabelCount) {
        if (labels) SpeakNow(g_predictionSuggestions[static_cast<std::size_t>(id - kFirstPredictionLabelId)]);
        return;
    }
    if (id >= 500 && id <= 525) {
        // On the second layer only the euro key is read differently, and it follows the option of
        // the signs; the other letter keys are read by their plain letter.
        if (altGrLayerOn && id == 504) {
            if (others) SpeakNow("euros");
        } else if (letters) {
            SpeakNow(One(static_cast<unsigned char>('A' + id - 500)));
        }
        return;
    }
    if (id >= keyid::kAmpersand && id <= keyid::kEquals) {
        if (!others) return;
        const KeyFace face = KeyFaceOf(id - kFirstKeyId);
        // The second layer wins over Shift, as in KeyAction. The ampersand key has an empty text
        // there, which SpeakNow passes over in silence.
        const char* text = altGrLayerOn ? face.digitLayer : shifted ? face.shifted : face.normal;
        if (altGrLayerOn && id == keyid::kCCedilla) text = "^";
        SpeakNow(platform::Utf8ToCp1252(text));
        return;
    }
    if (id == keyid::kSquare || (id >= keyid::kLess && id <= keyid::kStar)) {
        if (!others) return;
        std::string text =
            platform::Utf8ToCp1252(shifted ? KeyFaceOf(id - kFirstKeyId).shifted : KeyFaceOf(id - kFirstKeyId).normal);
        // These signs are replaced by the French word for the operation, which is clearer to the
        // ear than the bare character.
        if (id == keyid::kColon && shifted) text = "divis\xE9";
        if (id == keyid::kStar && !shifted) text = "multipli\xE9";
        SpeakNow(text);
        return;
    }
    if (!named) return;
    struct Name {
        int id;
        const char* text;
    };
    // Some literals are cut after an accent because a hexadecimal escape takes in all the hex
    // digits that follow: "\xE9" followed directly by "e" would be read as one longer escape. Keep
    // the cut when the next letter is a to f.
    static const Name kNames[] = {
        {keyid::kBackspace, "Retour arri\xE8re"},
        {keyid::kEnter, "Entr\xE9"
                        "e"},
        {keyid::kTab, "Tabulations"},
        {keyid::kLeft, "Fl\xEA"
                       "che gauche"},
        {keyid::kUp, "Fl\xEA"
                     "che haut"},
        {keyid::kRight, "Fl\xEA"
                        "che droite"},
        {keyid::kDown, "Fl\xEA"
                       "che bas"},
        {keyid::kWindows, "Windows"},
        {keyid::kSpace, "espace"},
        {keyid::kEscape, "\xE9"
                         "chappe"},
        {keyid::kDelete, "Suppression"},
        {keyid::kHome, "D\xE9"
                       "but"},
        {keyid::kEnd, "Fin"},
        {keyid::kPageDown, "Page suivante"},
        {keyid::kPageUp, "Page pr\xE9"
                         "c\xE9"
                         "dente"},
        {keyid::kCapsLock, "v\xE9rouillage Majuscules"},
        {keyid::kShift, "Majuscules"},
        {keyid::kCtrl, "CONTROL"},
        {keyid::kAlt, "ALT"},
        {keyid::kAltGr, "ALT G\xE9"},
    };
    for (const Name& n : kNames)
        if (n.id == id) {
            SpeakNow(n.text);
            return;
        }
    if (id >= keyid::kF1 && id <= keyid::kF12) SpeakNow("F" + std::to_string(id - keyid::kF1 + 1));
}
