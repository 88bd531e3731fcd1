// The word-processor automation layer: reports the word processor absent, and every operation fails without
// touching anything, so callers take their fallbacks.
#include "morello2/documents/word_automation.h"

WordAutomation* WordAutomationInstance = nullptr;

namespace {

// The operations that work on the process-wide instance whatever object they are called on.
WordAutomation& Shared(WordAutomation& self) {
    return WordAutomationInstance ? *WordAutomationInstance : self;
}

} // namespace

AutomationResult WordAutomation::Create(bool visible) {
    // No word processor of this system offers an automation interface the suite could drive.
    m_linked = false;
    m_wordFound = false;
    m_lastResult = SetVisible(visible);
    return m_lastResult;
}

AutomationResult WordAutomation::SetVisible(bool /*visible*/) {
    m_lastResult = HasApplication() ? kAutomationOk : kAutomationFailed;
    return m_lastResult;
}

AutomationResult WordAutomation::OpenDocument(const std::string& /*path1252*/) {
    if (!HasApplication()) {
        const AutomationResult created = Create(true);
        if (!HasApplication()) return created;
    }
    m_documentOpen = false;
    m_lastResult = kAutomationFailed;
    return m_lastResult;
}

AutomationResult WordAutomation::NewDocument() {
    WordAutomation& shared = Shared(*this);
    if (!shared.HasApplication()) {
        const AutomationResult created = shared.Create(false);
        if (!shared.HasApplication()) return created;
    }
    shared.m_documentOpen = false;
    shared.m_lastResult = kAutomationFailed;
    return shared.m_lastResult;
}

AutomationResult WordAutomation::CloseDocument() {
    WordAutomation& shared = Shared(*this);
    shared.m_lastResult = shared.HasApplication() ? kAutomationOk : kAutomationFailed;
    shared.m_documentOpen = false;
    return shared.m_lastResult;
}

AutomationResult WordAutomation::CloseOpenedDocument() {
    m_lastResult = HasApplication() ? kAutomationOk : kAutomationFailed;
    m_documentOpen = false;
    return m_lastResult;
}

AutomationResult WordAutomation::CopySelection() {
    return Shared(*this).HasDocument() ? kAutomationOk : kAutomationFailed;
}

AutomationResult WordAutomation::PasteAndFormat() {
    return HasDocument() ? kAutomationOk : kAutomationFailed;
}

AutomationResult WordAutomation::MoveSelection(int /*code*/) {
    return HasDocument() ? kAutomationOk : kAutomationFailed;
}

AutomationResult WordAutomation::FindText(const std::string& /*text1252*/) {
    return Shared(*this).HasApplication() ? kAutomationOk : kAutomationFailed;
}

AutomationResult WordAutomation::SaveAs(const std::string& /*path1252*/) {
    return HasDocument() ? kAutomationOk : kAutomationFailed;
}

AutomationResult WordAutomation::Quit() {
    m_lastResult = HasApplication() ? kAutomationOk : kAutomationFailed;
    return m_lastResult;
}

void WordAutomation::Release() {
    Quit();
    m_linked = false;
    m_documentOpen = false;
}
