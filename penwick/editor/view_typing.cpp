// Typing in the writing aid's editor (and in its mirror of another application's text): the echo of each typed
// character, the end of a word at blanks and punctuation, the first suggestion taken by the blank, the offer to
// add an unknown word, and the end of the suggestions for a word.
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "penwick/editor/typed_character_names.h"
#include "penwick/engine/abbreviations.h"
#include "penwick/engine/character_classes.h"
#include "penwick/engine/dictionary_dialogs.h"
#include "penwick/engine/writing_aid_dictionaries.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"

namespace penwick {

platform::ColorRef g_typingColour = platform::Rgb(0, 0, 0);

namespace {

namespace vk = platform::input::vk;

void Speak(std::string_view text) {
    if (platform::speech::SpeechEngine* engine = platform::speech::Engine())
        engine->Speak(text, platform::speech::kSpeakAsync);
}

bool HasLetter(std::string_view word) {
    for (char c : word)
        if (IsVowelOrConsonant(static_cast<unsigned char>(c)) || IsAccentedLetter(static_cast<unsigned char>(c)))
            return true;
    return false;
}

// The word that ends at `end` in the text (word characters of the writing aid, apostrophes excluded).
std::string WordEndingAt(const std::string& text, int end) {
    int start = end;
    while (start > 0) {
        const int i = start - 1;
        const int prev = i > 0 ? static_cast<unsigned char>(text[static_cast<std::size_t>(i - 1)]) : ' ';
        const int ch = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        const int next = i + 1 < static_cast<int>(text.size())
                             ? static_cast<unsigned char>(text[static_cast<std::size_t>(i + 1)])
                             : ' ';
        if (ch == '\'' || ch == 0x92 || !IsWordChar(prev, ch, next)) break;
        --start;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// The sentence typed since the previous "!", "." or ";" (the whole text when there is none).
std::string SentenceEndingAt(const std::string& text) {
    std::size_t start = text.size();
    while (start > 0 && !IsStopPunctuation(static_cast<unsigned char>(text[start - 1])))
        --start;
    return text.substr(start);
}

} // namespace

void CMorello2View::EchoTypedCharacter(unsigned ch) {
    if (!m_configuration.readTypedCharacter) return;
    // The spoken name moves no highlight: the follow flag is off while it is queued.
    const int follow = m_configuration.followText;
    m_configuration.followText = 0;
    Speak(SpokenCharacterName(static_cast<unsigned char>(ch)));
    m_configuration.followText = follow;
}

void CMorello2View::OnChar(unsigned ch, unsigned /*repeatCount*/, unsigned /*flags*/) {
    if (m_readingSuggestions == 1) {
        StopSpeaking();
        m_readingSuggestions = 0;
    }
    EchoTypedCharacter(ch);
    const auto c = static_cast<unsigned char>(ch);
    // In hook mode the mirror takes the keys the observer reports; a small letter that did not come that way,
    // typed with no key of it held down, would enter the mirror twice.
    if (m_hookActive && !m_replayingHookKey && c >= 'a' && c <= 'z') {
        platform::input::InputService& input = platform::input::Input();
        if (!input.IsKeyDown(vk::kShift) && !input.IsKeyDown('A' + (c - 'a'))) return;
    }
    if (ContinuesWord(c)) {
        g_letterTyped = 1;
        DefaultCharProcessing(ch);
        return;
    }
    platform::CharFormat typing;
    typing.mask = platform::kCfmColor;
    typing.effects = 0;
    typing.textColor = g_typingColour;
    SetSelectionCharFormat(typing);
    if (m_pAddWordDialog && m_pAddWordDialog->isVisible()) m_pAddWordDialog->hide();
    if ((c == 8 || c == '\'') && m_suggestionsActive) {
        m_repeatCount = 0;
        ClearSuggestions();
    }
    if (EndsClause(c)) {
        ResetSuggestionContext();
        if (m_pSuggestionWindow) m_pSuggestionWindow->ClearRows();
        if (m_configuration.readSentence) {
            const std::string sentence = SentenceEndingAt(GetTextRange(0, GetSel().max));
            if (!sentence.empty()) Speak(sentence);
        }
    }
    if (EndsWord(c)) {
        ClearSuggestions();
        if (m_pSuggestionWindow) m_pSuggestionWindow->ClearRows();
        if (m_predictionListBox) m_predictionListBox->clear();
    }
    if (c == ' ') {
        OnSpaceTyped();
        return;
    }
    DefaultCharProcessing(ch);
}

void CMorello2View::OnSpaceTyped() {
    if (m_readingSuggestions == 1) {
        StopSpeaking();
        m_readingSuggestions = 0;
    }
    // The blank never takes a spelling mark. After a marked word it stands outside the mark anyway; typed
    // inside a marked word it would be inside it. (The pupil's own underline goes on with the blank.)
    const auto unmarkBlank = [this, blankAt = GetSel().min] {
        if (m_spellCheckWhileTyping && GetTextRange(blankAt, blankAt + 1) == " ")
            MarkMisspelled(blankAt, blankAt + 1, 0);
    };
    CDialogDC* settings = m_pSuggestionConfig.get();
    const bool dictionaryOff = settings && settings->IsChecked(CDialogDC::kDictionaryOff);
    CDialogDico* window = m_pSuggestionWindow;
    const std::string before = GetTextRange(0, GetSel().max);
    const std::string typedWord = WordEndingAt(before, static_cast<int>(before.size()));
    if (!m_suggestionsActive || dictionaryOff) {
        // In hook mode the blank has already reached the other application: the mirror only follows it.
        DefaultCharProcessing(' ');
        unmarkBlank();
        if (m_configuration.readTypedWord) Speak(typedWord);
        g_letterTyped = 0;
        return;
    }
    // In hook mode the blank has already reached the other application, which the observer cannot hold back:
    // there it ends the word as typed, and the mirror follows; a suggestion is taken with its key.
    if (!m_spaceSelectsFirst || !window || window->RowCount() == 0 || m_hookActive) {
        DefaultCharProcessing(' ');
        unmarkBlank();
        // The word left as typed is checked whole once it ends: while it was typed only its beginning was ("pom"
        // begins "pomme").
        if (m_spellCheckWhileTyping && HasLetter(typedWord) && !IsInDictionary(platform::ToLower1252(typedWord)) &&
            !IsAbbreviationKey(typedWord)) {
            const int wordStart = static_cast<int>(before.size() - typedWord.size());
            MarkMisspelled(wordStart, wordStart + static_cast<int>(typedWord.size()), 1);
        }
    } else {
        int entry = window->CurSel(CDialogDico::kList);
        if (entry < 0 || entry >= window->RowCount()) entry = 0;
        window->ChooseSuggestion(entry, 1);
    }
    g_letterTyped = 0;
    UpdatePredictionContext();

    // An unknown word is offered for the dictionary, once.
    // The dictionary holds its words in small letters: "Le" at the start of a sentence is a known word.
    if (HasLetter(typedWord) && !IsInDictionary(platform::ToLower1252(typedWord)) && typedWord != m_lastOfferedWord &&
        m_addNewWords && m_suggestionsActive && (!window || window->RowCount() == 0)) {
        m_lastOfferedWord = typedWord;
        if (auto* dialog = dynamic_cast<DialogAjout*>(m_pAddWordDialog.data())) dialog->Offer(typedWord);
    }
}

void CMorello2View::ClearSuggestions() {
    if (m_readingSuggestions == 1) {
        StopSpeaking();
        m_readingSuggestions = 0;
    }
    g_letterTyped = 0;
    CDialogDico* window = m_pSuggestionWindow;
    if (window && window->isVisible() && GetTextLength() > 0) {
        // The end of a suggestion shown after the caret goes; the pupil's own text after the caret stays.
        RemoveShownCompletion();
        window->ClearRows();
        window->completionText.clear();
    }
    if (m_predictionListBox) {
        m_predictionListBox->clear();
        m_predictionListBox->hide();
    }
    g_typedWord.clear();
    if (m_configuration.readTypedWord && !(window && window->isVisible())) {
        const std::string before = GetTextRange(0, GetSel().max);
        const std::string word = WordEndingAt(before, static_cast<int>(before.size()));
        if (!word.empty()) Speak(word);
    }
}

} // namespace penwick
