// Hook mode: each key the observer reports from another application is replayed into the view's text, so the
// text mirrors the word being typed there; the hook's events (accented vowels, clear, space, remove a character);
// and the dead keys whose accented letter the other application may not compose.
#include "penwick/app/key_synthesis.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"

#include <QKeyEvent>

namespace penwick {
namespace {

namespace vk = platform::input::vk;

// Keys that move the caret or delete forward: replayed as the key itself.
Qt::Key NavigationKey(int virtualKey) {
    switch (virtualKey) {
    case vk::kLeft:
        return Qt::Key_Left;
    case vk::kRight:
        return Qt::Key_Right;
    case vk::kUp:
        return Qt::Key_Up;
    case vk::kDown:
        return Qt::Key_Down;
    case vk::kHome:
        return Qt::Key_Home;
    case vk::kEnd:
        return Qt::Key_End;
    case vk::kDelete:
        return Qt::Key_Delete;
    default:
        return Qt::Key_unknown;
    }
}

void Tap(int virtualKey) {
    platform::input::Input().SendKeyEvent(virtualKey, true);
    platform::input::Input().SendKeyEvent(virtualKey, false);
}

bool IsModifier(int virtualKey) {
    return virtualKey == vk::kShift || virtualKey == vk::kLShift || virtualKey == vk::kRShift ||
           virtualKey == vk::kControl || virtualKey == vk::kLControl || virtualKey == vk::kRControl ||
           virtualKey == vk::kMenu || virtualKey == vk::kLMenu || virtualKey == vk::kRMenu ||
           virtualKey == vk::kCapital;
}

} // namespace

bool CMorello2View::OnHookKey(const HookReport& report) {
    if (DictionaryWindowsShown() || m_suggestionsActive == 0) return false;
    if (m_editorOpen) {
        // A key typed elsewhere while the editor is open ends hook mode.
        m_hookActive = 0;
        StopKeyboardHook();
        RegisterSuggestionHotKeys(0);
        ShowStatePicture(picture::kSuggestionsOff);
        ShowStateBars(true, false);
        return false;
    }
    HookRecord record;
    if (!DecodeHookRecord(report.data.data(), report.data.size(), record) || record.kind != kHookKindKeyboard)
        return false;
    const int key = static_cast<int>(record.virtualKey);
    const bool rightAlt = (report.held & platform::input::kHeldAltGr) != 0;
    if (key == vk::kBack) m_repeatCount = 0;
    const bool press = !record.Released();
    // Removes the letter the other application made of a dead key and types the accented letter itself.
    const auto RetypeAccented = [this](char accented) {
        Tap(vk::kBack);
        TypeTargetCharacter(accented);
    };

    // The dead-key flags are consumed by the next key pressed, whatever it is (modifiers do not count).
    if (press && !IsModifier(key)) {
        if (g_tildeDeadKeyPending) {
            if (key == 'N')
                RetypeAccented('\xF1'); // ñ
            else if (key == 'O')
                RetypeAccented('\xF5'); // õ
            else if (key == 'A')
                RetypeAccented('\xE3'); // ã
            g_tildeDeadKeyPending = 0;
        }
        if (g_graveDeadKeyPending) {
            if (key == 'I')
                RetypeAccented('\xEC'); // ì
            else if (key == 'O')
                RetypeAccented('\xF2'); // ò
            g_graveDeadKeyPending = 0;
        }
    }
    // Right Alt with 7 or 2 is the grave or tilde dead key where the layout makes it one (no character).
    if (rightAlt && (key == '7' || key == '2') && report.character == 0) {
        if (press) {
            g_graveDeadKeyPending = 0;
            g_tildeDeadKeyPending = 0;
            if (key == '7')
                g_graveDeadKeyPending = 1;
            else
                g_tildeDeadKeyPending = 1;
        }
        return false;
    }
    ReplayHookKey(key, press, report.character);
    return false;
}

void CMorello2View::ReplayHookKey(int virtualKey, bool down, char32_t character) {
    if (!down) return; // a release changes nothing in the text
    m_replayingHookKey = true;
    unsigned ch = 0;
    if (virtualKey == vk::kBack)
        ch = 8;
    else if (virtualKey == vk::kReturn)
        ch = 13;
    else if (virtualKey == vk::kTab)
        ch = 9;
    else if (character >= 0x20) {
        const int code = platform::UnicodeToCp1252(character);
        if (code >= 0x20) ch = static_cast<unsigned>(code);
    }
    if (ch != 0) {
        OnChar(ch, 1, 0);
    } else if (const Qt::Key key = NavigationKey(virtualKey); key != Qt::Key_unknown) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        platform::RichEdit::keyPressEvent(&event);
        ClearSuggestions();
    }
    m_replayingHookKey = false;
}

long CMorello2View::OnHookMessage(unsigned long key, long code) {
    static const std::string kVowels = "AEIOU";
    static const char kDiaeresis[] = "\xE4\xEB\xEF\xF6\xFC";  // ä ë ï ö ü
    static const char kCircumflex[] = "\xE2\xEA\xEE\xF4\xFB"; // â ê î ô û
    switch (code) {
    case hookcode::kDiaeresisVowel:
    case hookcode::kCircumflexVowel: {
        const std::size_t index = kVowels.find(static_cast<char>(key));
        if (index == std::string::npos || key > 0xFF) break;
        const char vowel = code == hookcode::kDiaeresisVowel ? kDiaeresis[index] : kCircumflex[index];
        const int end = GetSel().max;
        SetSel(end, end);
        g_letterTyped = 1;
        ReplaceSel(std::string_view(&vowel, 1));
        break;
    }
    case hookcode::kClearSuggestions:
        ClearSuggestions();
        break;
    case hookcode::kSpace:
        OnSpaceTyped();
        break;
    case hookcode::kRemoveCharacter:
        if (m_deleteAlternate) {
            m_deleteAlternate = false;
        } else {
            const int caret = GetSel().max;
            if (caret > 0) {
                SetSel(caret - 1, caret);
                ReplaceSel("");
            }
            m_deleteAlternate = true;
        }
        break;
    case hookcode::kCopyPreviousFormat:
        // The other application's character formats cannot be read from here: nothing is copied (and the
        // user's clipboard is never used for it).
    case hookcode::kNothing:
    default:
        break;
    }
    return 0;
}

int CMorello2View::TypeCharacter(char ch) {
    return TypeAltCodeCharacter(ch, platform::input::Input());
}

void CMorello2View::TypeTargetCharacter(char ch, bool* altCodeUsed) {
    if (TypeCharacter(ch) == 1) {
        if (altCodeUsed) *altCodeUsed = true;
        return;
    }
    penwick::TypeTargetCharacter(ch, platform::input::Input(), altCodeUsed);
}

} // namespace penwick
