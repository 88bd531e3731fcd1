// The word-processor automation layer: the operations the reading tools, the web window and the Word button ask
// of a word processor driven from outside. No word processor on this system can be driven that way, so creation
// reports it absent and every operation fails, and each caller takes its "word processor missing" road.
#pragma once

#include <string>

// The result of an automation call: 0 for success, kAutomationFailed when the call could not be made.
using AutomationResult = long;
inline constexpr AutomationResult kAutomationOk = 0;
inline constexpr AutomationResult kAutomationFailed = static_cast<AutomationResult>(0x80004005L);

class WordAutomation {
public:
    // Nothing linked yet; the word processor counts as found until Create says otherwise.
    WordAutomation() = default;

    // Looks for a word processor that can be driven and starts it; fails here (m_wordFound becomes 0).
    AutomationResult Create(bool visible);
    AutomationResult SetVisible(bool visible);
    // Opens a document, creating the word processor (visible) when needed.
    AutomationResult OpenDocument(const std::string& path1252);
    // A new document in the process-wide instance, creating the word processor (hidden) when needed.
    AutomationResult NewDocument();
    // Closes every document of the process-wide instance, or the one this object opened.
    AutomationResult CloseDocument();
    AutomationResult CloseOpenedDocument();
    // Copies the process-wide instance's selection to the clipboard; the clipboard is left as it was on failure.
    AutomationResult CopySelection();
    AutomationResult PasteAndFormat();
    // The selection moves of the reading tools, by code (1 to 23; any other code moves nothing).
    AutomationResult MoveSelection(int code);
    // Selects the next occurrence of the text in the process-wide instance.
    AutomationResult FindText(const std::string& text1252);
    AutomationResult SaveAs(const std::string& path1252);
    AutomationResult Quit();
    // Quits and ends the link.
    void Release();

    bool WordFound() const { return m_wordFound; }
    // The result the last recording operation kept.
    AutomationResult LastResult() const { return m_lastResult; }

private:
    bool HasApplication() const { return m_linked; }
    bool HasDocument() const { return m_linked && m_documentOpen; }

    bool m_linked = false;       // a word processor is linked
    bool m_documentOpen = false; // the last open or new gave a document
    AutomationResult m_lastResult = kAutomationOk;
    bool m_wordFound = true;
};

// The instance the Word button creates and the reading tools use; null when none.
extern WordAutomation* WordAutomationInstance;
