// CMorello2View while the pupil types: the character handler with its echoes, the word and sentence spoken after a
// blank or a full stop, the word bounds and word reading of the suggestion commands, the spelling mark at the
// caret, and the check of a word typed on the on-screen keyboard.
#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/profile_apply.h"
#include "morello2/adaptation/word_engines.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/numbers_in_words.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/language/spell_check.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_bar.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/speech/typing_echo.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QKeyEvent>

#include <algorithm>
#include <string_view>

namespace {

// The delays of the sentence and word echoes, in milliseconds.
constexpr int kSentenceEchoDelayMs = 100;
constexpr int kWordEchoDelayMs = 200;
// The spelling mark looks this far around the caret: no word of the text is longer.
constexpr int kSpellWindow = 100;

const char* const kNoSpeechMessage = "Le module de synthèse vocale de Windows semble défectueux ou non installé.. "
                                     "\r\rLa lecture par synthèse vocale ne sera pas possible!";

// The characters that make words while typing: digits, letters, the accented letters of French, the hyphen.
bool IsTypedWordCharacter(char c) {
    static constexpr std::string_view kAccented = "\xE7\xE8\xE9\xEA\xEB\xE0\xE1\xE2\xF9\xFA\xFB\xFC\xEF\xEE\xF4\xC7";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           kAccented.find(c) != std::string_view::npos;
}

bool IsTypedPunctuation(char c) {
    return c == ',' || c == '.' || c == ';' || c == '!' || c == ':' || c == '?';
}

bool IsApostrophe(char c) {
    return c == '\'' || c == '\x92';
}

// The start of the word that ends at position from: back over the characters that are not words, then over the
// word (apostrophes included) to the character before it, s; 0 when the scan reaches the text's start.
int ScanBackToWordStart(const std::string& text, int from) {
    int pos = std::min(from, static_cast<int>(text.size()) - 1);
    while (pos > 0 && !IsWordOrSymbolCharAt(pos, text))
        --pos;
    while (pos > 0 && (IsWordOrSymbolCharAt(pos, text) || IsApostrophe(text[static_cast<size_t>(pos)])))
        --pos;
    return std::max(pos, 0);
}

// The last word typed on the on-screen keyboard: back over blanks and punctuation, then over the word.
std::string LastKeyboardWord() {
    const std::string& text = g_keyboardTypedText;
    int end = static_cast<int>(text.size());
    while (end > 0 &&
           (text[static_cast<size_t>(end - 1)] == ' ' || IsTypedPunctuation(text[static_cast<size_t>(end - 1)])))
        --end;
    int start = end;
    while (start > 0 && IsWordOrSymbolCharAt(start - 1, text))
        --start;
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

} // namespace

// ---- the character handler ----

bool CMorello2View::IsTypedCharacterKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace) return true;
    if (event.modifiers() & Qt::ControlModifier) return false;
    const QString text = event.text();
    return text.size() == 1 && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

void CMorello2View::OnChar(QKeyEvent* event) {
    CMainFrame* frame = MainFrame();
    const bool backspace = event->key() == Qt::Key_Backspace;
    const std::string bytes = backspace ? std::string("\b") : platform::ToCp1252(event->text());
    const char c = bytes.empty() ? '?' : bytes[0];
    const auto insert = [this, event] { platform::RichEdit::keyPressEvent(event); };
    // A key typed while a reading is spoken ends that reading and is typed where the pupil types; the typed
    // sentence's reading gives the caret back where it was.
    if (g_speakingState != 0 || (frame && frame->IsTimerArmed(kTimerNextSegment))) {
        const int echoCaret = g_typingEchoCaret;
        const bool typedSentence = echoCaret >= 0 && g_lastReadingStart == g_typingEchoReadingStart;
        const int pupilCaret = g_caretBeforeReading;
        if (frame) frame->StopReading();
        g_speakingState = 0;
        if (ReadingBar) ReadingBar->ShowIdlePictures();
        // The reading moved the caret with the spoken word; the key goes where the pupil's caret was.
        const int caret = typedSentence ? echoCaret : pupilCaret;
        if (caret >= 0) SetSel(std::min(caret, GetTextLength()), std::min(caret, GetTextLength()));
        g_caretBeforeReading = -1;
    }
    g_typingEchoCaret = -1;
    if (VirtualKeyboardWindow && VirtualKeyboardWindow->isVisible()) {
        insert();
        CheckSpellingAtCaret();
        return;
    }
    if (g_suggestionSpeaking) {
        if (frame) frame->PurgeSpeech();
        g_suggestionSpeaking = 0;
    }
    const bool echoEverywhere =
        SynthesisSettingsWindow && SynthesisSettingsWindow->IsChecked(synthid::kEchoInOtherPrograms);
    if (!echoEverywhere && !backspace) SpeakTypedCharacter(c);
    if (c == '\xB2') return; // the dictation key
    if (IsTypedPunctuation(c)) {
        ResetPredictionContext();
        g_blankRun = 0;
        CheckSpellingAtCaret();
        insert();
        TakeSpellingMarkOffTypedSign();
        ApplyProfileToTypedWord(*this, true);
        if (c != ',' && c != ':' && g_readTypedSentence && frame)
            frame->SetTimer(kTimerReadSentence, kSentenceEchoDelayMs);
        return;
    }
    if (IsTypedWordCharacter(c)) {
        if (g_defaultFontPending && GetTextLength() == 0) SetFontName(g_fontName);
        g_defaultFontPending = 0;
        g_blankRun = 0;
        g_wordCharTyped = 1;
        insert();
        CheckSpellingAtCaret();
        ApplyProfileToTypedWord(*this, true);
        return;
    }
    if (backspace) {
        insert();
        if (g_liveProfileApply) ApplyProfileToTypedWord(*this, false);
        return;
    }
    if (c == ' ') {
        if (frame && SynthesisSettingsWindow && SynthesisSettingsWindow->IsChecked(synthid::kReadTypedWord))
            frame->SetTimer(kTimerReadWord, kWordEchoDelayMs);
        // The alternation of words typed one by one goes on from word to word.
        if (g_blankRun == 0) g_typedWordParity = g_typedWordParity ? 0 : 1;
        ++g_blankRun;
        CheckSpellingAtCaret();
        insert();
        TakeSpellingMarkOffTypedSign();
        ApplyProfileToTypedWord(*this, true);
        return;
    }
    insert();
    CheckSpellingAtCaret();
}

void CMorello2View::TakeSpellingMarkOffTypedSign() {
    // The blank or sign typed just after a marked word takes the word's format; the mark is the word's only.
    const int caret = GetSel().min;
    CMainFrame* frame = MainFrame();
    if (frame && frame->spellingCheckOn && caret > 0 && HasMisspellingMark(*this, caret - 1))
        RemoveMisspellingMarks(*this, caret - 1, caret);
}

// ---- the words and sentences spoken while typing ----

void CMorello2View::SpeakWordBeforeCaret() {
    g_speechEventSource = 1;
    g_syllableReadingMode = 0;
    g_readingEndCaret = 0;
    g_caretBeforeReading = -1;
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    if (!voice) {
        platform::ui::Warning(platform::FromCp1252(kNoSpeechMessage));
        return;
    }
    int c = 0, e = 0;
    GetSel(c, e);
    g_lastReadingStart = c;
    g_lastReadingEnd = -7;
    const std::string text = GetTextRange(std::max(0, c - 2 * kSpellWindow), c);
    const int offset = std::max(0, c - 2 * kSpellWindow);
    const int local = c - offset;
    if (local <= 0) return;
    const int s = ScanBackToWordStart(text, local - 1);
    const int wordStart = s == 0 && offset == 0 ? 0 : s + 1;
    if (wordStart >= local) return;
    g_segmentStart = offset + wordStart;
    const std::string word = text.substr(static_cast<size_t>(wordStart), static_cast<size_t>(local - wordStart));
    // Single characters were echoed as they were typed.
    if (std::count_if(word.begin(), word.end(), [](char x) { return IsWordChar(x); }) < 2) return;
    const std::string spoken = CleanWord(word, g_ignoredCharacters);
    if (g_spellTypedWord)
        for (char x : word)
            SpeakTypedCharacter(x);
    g_lastReadingStart = -5;
    g_lastReadingEnd = -5;
    g_speechEventSource = 1;
    voice->Speak(spoken, 0);
    g_spelledReading = 0;
    g_lastReadingKind = 2;
}

void CMorello2View::ReadWordBeforeCaret() {
    g_speechEventSource = 0;
    g_syllableReadingMode = 0;
    g_readingEndCaret = 0;
    g_caretBeforeReading = -1;
    int c = 0, e = 0;
    GetSel(c, e);
    g_lastReadingStart = c;
    g_lastReadingEnd = e;
    const std::string text = GetText();
    const int length = static_cast<int>(text.size());
    const int s = length == 0 ? 0 : ScanBackToWordStart(text, c);
    const int end = std::min(c + 1, length);
    g_segmentStart = s;
    g_segmentEndOffset = end;
    if (s < end) ReadRange(s, end);
    SetSel(end, end);
    g_spelledReading = 0;
    g_lastReadingKind = 2;
}

void CMorello2View::GetWordBoundsAtCaret(int& start, int& end) {
    int c = 0, e = 0;
    GetSel(c, e);
    const int length = GetTextLength();
    c = std::clamp(c, 0, length);
    const int from = std::max(0, c - 2 * kSpellWindow);
    const int to = std::min(length, c + 2 * kSpellWindow);
    const std::string text = GetTextRange(from, to);
    const int local = c - from;
    const int n = static_cast<int>(text.size());
    const auto continues = [&text](int i) {
        const char x = text[static_cast<size_t>(i)];
        return IsWordOrSymbolCharAt(i, text) || x == '-' ||
               (i > 0 && IsNumberChar(text[static_cast<size_t>(i - 1)], x));
    };
    int stop = local;
    if (!(local < n && text[static_cast<size_t>(local)] == ' '))
        while (stop < n && continues(stop))
            ++stop;
    int begin = local;
    while (begin > 0 && continues(begin - 1))
        --begin;
    start = from + begin;
    end = from + stop;
}

// ---- the spelling mark at the caret ----

void CMorello2View::CheckSpellingAtCaret() {
    CMainFrame* frame = MainFrame();
    if (!frame || !frame->spellingCheckOn) return;
    const int length = GetTextLength();
    if (length < 2) return;
    int s = 0, e = 0;
    GetSel(s, e);
    const int caret = std::clamp(s, 0, length - 1);
    const int from = std::max(0, caret - kSpellWindow);
    const std::string text = GetTextRange(from, std::min(length, caret + kSpellWindow));
    const int n = static_cast<int>(text.size());
    int ws = caret - from, we = caret - from;
    while (ws > 0 && ::IsWordCharAt(ws - 1, text))
        --ws;
    while (we < n && ::IsWordCharAt(we, text))
        ++we;
    // Only what changes is written: every format written lays the paragraph out again (and walks the layout of the
    // text after it), which over a long text is most of what a key costs. The word's own letters are settled below,
    // so only the sign before it is cleared here; a word still unknown keeps the mark its new letter took from it.
    if (ws >= we) {
        RemoveMisspellingMarks(*this, from + std::max(0, ws - 1), std::min(length, from + ws + 1));
        return;
    }
    if (ws > 0) RemoveMisspellingMarks(*this, from + ws - 1, from + ws);
    std::string word;
    if (IsKnownWordInRange(text, word, ws, we)) {
        RemoveMisspellingMarks(*this, from + ws, from + we);
        return;
    }
    platform::CharFormat mark;
    mark.mask = platform::kCfmUnderline | platform::kCfmUnderlineType;
    mark.effects = platform::kCfeUnderline;
    mark.underlineType = kMisspellingUnderlineType;
    SetCharFormatRange(from + ws, from + we, mark);
}

// ---- the word typed on the on-screen keyboard ----

void CMorello2View::CheckTypedWord() {
    const std::string word = LastKeyboardWord();
    const bool hasLetter = std::any_of(word.begin(), word.end(), [](char x) { return IsVowel(x) || IsConsonant(x); });
    if (word == g_lastOfferedWord || !hasLetter) return;
    if (MainDictionary().Holds(LetterIndex(word[0]), word)) return;
    g_lastOfferedWord = word;
    CDialogAjout2* window = AddWordWindow;
    if (!window) return;
    window->SetText(addwordid::kWord, platform::FromCp1252(word));
    if (window->ItemCount(addwordid::kPriority) > 0) window->SetCurSel(addwordid::kPriority, 0);
    window->move(0, 0);
    window->ShowNoActivate();
    this->window()->raise();
}
