// The recognised text of a dictation poll: its status marker, the spoken punctuation and layout words, the
// cancelled words, the built-in voice commands and what part of it is new since the last poll.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The page writes "$" and a status character before the recognised text.
struct StatusMarker {
    bool found = false; // a "$" followed by one more character
    char status = 0;
    size_t textStart = 0; // index of the first character after the status character
};
// The first "$" of the text and the character after it; a text without "$", or ending in it, has no marker.
StatusMarker FindStatusMarker(std::string_view text);

// Codes of the built-in voice commands.
inline constexpr int kCommandNone = 0;
inline constexpr int kCommandSyllables = 1;       // "coupure"
inline constexpr int kCommandLineSpacing1 = 6;    // "interligne 1" .. 4 give 6 .. 9
inline constexpr int kCommandStopMicrophone = 10; // "arrêt micro"
inline constexpr int kCommandComplexSounds = 11;  // "sons complexes"
inline constexpr int kCommandResetText = 12;      // "r à z"
inline constexpr int kCommandLetterSpacing1 = 21; // "espace caractère 1" .. 5 give 21 .. 25
inline constexpr int kCommandPrint = 30;          // "imprimer"
inline constexpr int kCommandWordSpacing1 = 31;   // "espace 1" .. 5 give 31 .. 35; "sauvegarder" also gives 31
inline constexpr int kCommandSave = 31;
inline constexpr int kCommandEmptyText = 50; // nothing left to hand over
inline constexpr int kCommandNoMarker = 999; // the text holds no status marker

// Replaces every whole-token occurrence of find by replacement, from left to right, never searching a
// replacement's own text again. An occurrence counts only where it does not cut a word or a number: a letter
// or digit at an edge of find must not touch another letter or digit, and a "." or "," at an edge must not touch
// a digit ("point" stays in "pointu", "2." stays in "2.5"). With noCase letters are compared in the code page's
// lower case. Texts are 1252 bytes.
void ReplaceTokens(std::string& text, std::string_view find, std::string_view replacement, bool noCase);
// The first whole-token occurrence of find at or after start, -1 when there is none.
int FindToken(std::string_view text, std::string_view find, size_t start = 0);

// Applies the spoken word "annuler": each one takes the word before it away with it.
std::string RemoveCancelledWords(std::string text);

// "interligne 1" to "interligne 4" (or their number words) give 6 to 9; 0 when there is none, also when the
// last "interligne" stands at index 0 or 1 (an utterance made of the command alone).
int ParseLineSpacingCommand(std::string_view text);

// Turns the spoken punctuation and layout words into characters, in the fixed order of the dictation.
void ApplySpokenPhrases(std::string& text);

// The text of a poll ready for the hand-over, and its command code: kCommandNoMarker (text holds the whole
// pasted text), kCommandEmptyText, or the command found in the utterance (kCommandNone for plain text).
struct PreparedText {
    int code = kCommandNone;
    std::string text;
};
PreparedText PrepareRecognizedText(std::string_view pasted);

// Capitalises the first letter after each sentence end (".", "!", "?"); a point between two digits is not
// a sentence end. Uses the code page's own upper case, accented letters included.
std::string CapitaliseSentences(std::string text);

// True when the text holds an address of a web service whose page must not be typed (the page is restarted).
bool HoldsServiceAddress(std::string_view text, size_t start);

// The incremental hand-over of a cycle: what was handed over so far, and from which index the current target
// window received it. A target that changes during a cycle owns nothing of what came before, so Backspaces
// never reach a window that never got the text.
struct HandOverState {
    std::string cycleText;
    uint64_t target = 0; // 0: the editor
    size_t ownedFrom = 0;
};
// One step: delete deleteCount characters before the caret of the target, then type text from fromIndex on.
struct HandOverStep {
    bool act = false;
    int deleteCount = 0;
    int fromIndex = 0;
};
// Compares a poll's new text with what the cycle handed over, and updates the state. target is the window of
// this poll (0 for the editor).
HandOverStep PlanHandOver(HandOverState& state, const std::string& newText, uint64_t target);
