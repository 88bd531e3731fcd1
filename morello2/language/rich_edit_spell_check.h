// The spelling check on the editor's rich-text control: marks are wavy underlines of the text.
#pragma once

#include "morello2/language/spell_check.h"

#include <chrono>
#include <functional>

namespace platform {
class RichEdit;
}

// The misspelling mark: underline type byte 0x18 (wavy).
inline constexpr unsigned char kMisspellingUnderlineType = 0x18;

// A SpellCheckView over a rich-text control. The checking pass runs with redraw off, keeps the first visible
// line and the selection, and pumps events between words without user input, so a keystroke can never replace
// the word it has just selected. The frame's parts (status text, progress, STOP, the check's switch, the
// suggestions and the spelling window) are hooks that the view sets; unset hooks do nothing.
class RichEditSpellCheckView : public SpellCheckView {
public:
    explicit RichEditSpellCheckView(platform::RichEdit& edit) : m_edit(edit) {}

    std::string GetText() override;
    void GetSelection(int& start, int& end) override;
    void SetSelection(int start, int end) override;
    void MarkMisspelled(int start, int end) override;
    void BeginTreatment(const std::string& status) override;
    void EndTreatment() override;
    void SetProgress(int value) override;
    bool PumpAndTakeCancel() override;
    bool SpellCheckSwitchedOn() override;
    void FindSuggestions(const std::string& word, int start) override;
    void ClearSpellingWindow() override;
    void ShowSpellingWindow(bool show) override;
    void ShowMessage(const std::string& text) override;

    std::function<void(const std::string&)> setStatusText;
    std::function<void(int)> setProgress;
    std::function<bool()> takeCancelRequest;
    std::function<bool()> spellCheckSwitchedOn;
    std::function<void(const std::string&, int)> findSuggestions;
    std::function<void()> clearSpellingWindow;
    std::function<void(bool)> showSpellingWindow;
    std::function<void(const std::string&)> showMessage;
    // Runs the pending events between two words; unset, every event but the user's input runs.
    std::function<void()> pumpEvents;

private:
    platform::RichEdit& m_edit;
    std::chrono::steady_clock::time_point m_laidOut; // when the marks made so far were last laid out
    int m_unlaidFrom = -1, m_unlaidTo = -1;          // the stretch marked since
    int m_keptFirstLine = 0;
    int m_keptSelectionStart = 0;
    bool m_redrawWasOn = true;
};

// Takes the misspelling marks off a range of the control ((0, -1) for the whole text); the other underlines of
// the text (the pupil's own, the alternating line underlines) stay.
void RemoveMisspellingMarks(platform::RichEdit& edit, int start, int end);
// The same over the whole text with redraw off, a few paragraphs at a time, each part laid out before pumpEvents
// lets the waiting events through: the window keeps answering over a long text. The redraw stays off. False when
// the events closed the text (the control is gone): nothing more is done with it.
bool RemoveAllMisspellingMarksInParts(platform::RichEdit& edit, const std::function<void()>& pumpEvents);
// Whether the character at pos carries the misspelling mark.
bool HasMisspellingMark(const platform::RichEdit& edit, int pos);
