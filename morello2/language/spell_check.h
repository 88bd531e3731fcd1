// The spelling check of the editor's text: the known-word test, the checking pass and the step-by-step check.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Words the check passes over for the rest of the run, lower case (not saved).
extern std::vector<std::string> g_ignoredWords;
// The word where the step-by-step check last stopped, and its character range.
extern std::string g_pendingMisspelling;
extern int g_misspellingStart;
extern int g_misspellingEnd;

// Clears the ignore list and the step-by-step state (tests).
void ResetSpellCheckGlobals();

// Known when the word, lower-cased with the code page's case mapping, is a number (figures, with hyphens or an
// ordinal ending such as "2e"), is ignored, is an entry of its bucket of the French main dictionary, or is in the
// spelling list.
bool IsKnownWord(std::string_view word);

struct TextRange {
    int start = 0;
    int end = 0;
};

// The characters a checked word is made of: letters (accented ones included), the hyphen and the digits. The
// question marks that the adaptation engines count among the accented letters end a word here, so that a word
// glued to "?" is checked alone.
bool IsSpellWordChar(char c);

// The next word of the text at or after from and before end; nothing when no word is left.
std::optional<TextRange> NextWordRange(std::string_view text, int from, int end);

// What the spelling check needs of the editor view that runs it. The view implements it over its rich-text
// control; PlainSpellCheckView implements it over a plain 1252 text. The check reads the text once.
class SpellCheckView {
public:
    virtual ~SpellCheckView() = default;
    // The whole text, one byte per character position (a paragraph end counts as one).
    virtual std::string GetText() = 0;
    virtual void GetSelection(int& start, int& end) = 0;
    virtual void SetSelection(int start, int end) = 0;
    // The misspelling mark (a wavy underline) on a range, leaving redraw as it is.
    virtual void MarkMisspelled(int start, int end) = 0;

    // The treatment frame of the checking pass: status text, redraw off, first visible line and selection kept
    // (Begin); all of it restored, the caret at the start of the kept selection (End).
    virtual void BeginTreatment(const std::string& /*status*/) {}
    virtual void EndTreatment() {}
    // 0 to 100 while the pass runs, 101 when it ends.
    virtual void SetProgress(int /*value*/) {}
    // Handles pending events (but the editor's input) and answers whether STOP was pressed; clears the request.
    virtual bool PumpAndTakeCancel() { return false; }
    // Whether the frame's spelling check is still switched on (the pass stops when it is switched off).
    virtual bool SpellCheckSwitchedOn() { return true; }

    // The suggestions and the spelling window.
    virtual void FindSuggestions(const std::string& /*word*/, int /*start*/) {}
    virtual void ClearSpellingWindow() {}
    virtual void ShowSpellingWindow(bool /*show*/) {}
    // A warning with an empty caption.
    virtual void ShowMessage(const std::string& /*text*/) {}
};

// The view's own state of the check.
struct SpellCheckState {
    int spellCheckPos = 0;     // where the step-by-step check goes on
    int spellCheckEnd = -1;    // where it stops: the end of the selection it started with, -1 for the whole text
    int spellMarksShown = 0;   // set when a checking pass starts
    int spellCheckRunning = 0; // 1 while a checking pass runs
};

// "Vérification orthographique en cours..." and "La verification orthographique est terminée" (1252).
std::string SpellCheckStatusText();
std::string SpellCheckFinishedText();

// Reads the range [start, end) of the text into word, as it stands, and answers whether it is known; an empty
// range is known.
bool IsKnownWordInRange(std::string_view text, std::string& word, int start, int end);

// The checking pass: marks every unrecognised word from the start of the text to the end of the selection (the
// whole text without a selection). Marks of earlier passes stay.
void CheckSpelling(SpellCheckView& view, SpellCheckState& state);
// The step-by-step check: stops at the first unrecognised word (marked and selected), or says the check is
// over. Its range is taken when it starts, so the selection of the word it stops at does not shorten it.
void FindFirstMisspelling(SpellCheckView& view, SpellCheckState& state);
// Goes on from where it stopped; with ignorePending, the word it stopped at is ignored from now on.
void FindNextMisspelling(SpellCheckView& view, SpellCheckState& state, int ignorePending);

// A SpellCheckView over a plain 1252 text: marks are kept as ranges, messages and window calls recorded.
class PlainSpellCheckView : public SpellCheckView {
public:
    explicit PlainSpellCheckView(std::string text) : m_text(std::move(text)) {}

    std::string GetText() override { return m_text; }
    void GetSelection(int& start, int& end) override {
        start = m_selection.start;
        end = m_selection.end;
    }
    void SetSelection(int start, int end) override { m_selection = {start, end}; }
    void MarkMisspelled(int start, int end) override { marks.push_back({start, end}); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowSpellingWindow(bool show) override { spellingWindowShown = show; }
    void FindSuggestions(const std::string& word, int /*start*/) override { suggestedFor.push_back(word); }

    TextRange Selection() const { return m_selection; }
    // The marked words, in the order they were marked.
    std::vector<std::string> MarkedWords() const;

    std::vector<TextRange> marks;
    std::vector<std::string> messages;
    std::vector<std::string> suggestedFor;
    bool spellingWindowShown = false;

private:
    std::string m_text;
    TextRange m_selection;
};
