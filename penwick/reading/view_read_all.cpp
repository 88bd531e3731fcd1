// Reading all the suggestions aloud, one a second, from the suggestion window's speaker or the keypad's "+".
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"

#include <QTimer>

namespace penwick {

// Starts or stops the reading. The timer is started in both cases: after a stop, the next tick
// finds readAllRunning false and ends the timer itself. The first entry is heard at the first
// tick, one second after the call.
void CMorello2View::ToggleReadAllSuggestions() {
    ReadingState& r = m_reading;
    r.readAllFirstTick = true;
    r.readAllRunning = !r.readAllRunning;
    auto* timer = findChild<QTimer*>(QStringLiteral("timer500"), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("timer500"));
        timer->setInterval(1000);
        connect(timer, &QTimer::timeout, this, [this] { OnReadAllSuggestionsTick(); });
    }
    timer->start();
}

// m_readingSuggestions has to be set as well as the toggle, because a tick that finds it zero ends
// the reading.
void CMorello2View::ReadAllSuggestionsIfEnabled() {
    if (!m_configuration.keypadPlusReads) return;
    m_readingSuggestions = 1;
    ToggleReadAllSuggestions();
    if (!m_hookActive) setFocus();
}

// Speaks at most one entry per tick. The list's selection is the only record of the position, so
// moving it during the reading changes where the reading goes on.
void CMorello2View::OnReadAllSuggestionsTick() {
    ReadingState& r = m_reading;
    auto* timer = findChild<QTimer*>(QStringLiteral("timer500"), Qt::FindDirectChildrenOnly);
    CDialogDico* window = m_pSuggestionWindow;
    if (!m_readingSuggestions || !r.readAllRunning || !window) {
        if (timer) timer->stop();
        r.readAllRunning = false;
        return;
    }
    // Marks the speech as one whose events the reading ignores, so that no word is highlighted in
    // the document.
    r.lastReadStart = r.lastReadEnd = kIgnoredReading;
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    if (voice && voice->Status().speaking) return; // the entry before is still heard
    StopSpeaking();
    const int count = window->RowCount();
    // Without a selection (a negative index) the reading begins at entry 0.
    int entry = std::max(0, window->CurSel(CDialogDico::kList));
    if (count == 0 || entry >= count) {
        window->SetCurSel(CDialogDico::kList, 0);
        if (timer) timer->stop();
        r.readAllRunning = false;
        return;
    }
    // The first tick reads the selected entry itself and later ones move on first: from entry 0 of
    // 3, the ticks read 0, 1 and 2.
    if (!r.readAllFirstTick) {
        if (entry + 1 >= count) {
            window->SetCurSel(CDialogDico::kList, 0);
            if (timer) timer->stop();
            r.readAllRunning = false;
            return;
        }
        ++entry;
        window->SetCurSel(CDialogDico::kList, entry);
    }
    r.readAllFirstTick = false;
    const std::vector<std::string>& words = window->RowWords();
    std::string text = entry < static_cast<int>(words.size()) ? words[entry] : std::string();
    if (!text.empty() && m_configuration.readSuggestionNumber) {
        // For entry 4 the prefix is "Touche 2 : " on the keypad with layout 5, "Touche 4 : " with
        // another layout, and "Touche F 5 : " without the keypad.
        const std::string number =
            m_keypadMode ? "Touche " + std::to_string(m_suggestionListLayout == 5 ? entry / 2 : entry) + " : "
                         : "Touche F " + std::to_string(entry + 1) + " : ";
        text = number + text;
    }
    if (voice && !text.empty()) voice->Speak(text, platform::speech::kSpeakAsync);
    // The last entry is not cut off: the next tick stops the timer and returns before it reaches
    // StopSpeaking.
    if (entry == count - 1) r.readAllRunning = false;
}

} // namespace penwick
