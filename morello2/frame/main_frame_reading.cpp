// CMainFrame's part of reading aloud: the segment timers 100333 and 1, the end of a spoken segment, and the
// operations that cut the speech off (pause, stop, purge).
#include "morello2/frame/main_frame.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/view_treatments.h"
#include "morello2/app/morello2_view.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "platform/speech/speech_engine.h"

#include <algorithm>

namespace {

// A purge returns at once; the bound only keeps a voice that no longer answers from freezing the editor.
constexpr int kPurgeWaitMs = 5000;
constexpr int kReadingClockPeriodMs = 1000;

// The voice: every operation that speaks or purges does nothing without one.
platform::speech::SpeechEngine* Voice() {
    return platform::speech::Engine();
}

void PurgeVoice(platform::speech::SpeechEngine& voice, bool async) {
    voice.Speak({}, platform::speech::kPurgeBeforeSpeak | (async ? platform::speech::kSpeakAsync : 0u));
    voice.WaitUntilDone(kPurgeWaitMs);
}

template <class T> T At(const std::vector<T>& table, int index, T fallback = T()) {
    return index >= 0 && size_t(index) < table.size() ? table[size_t(index)] : fallback;
}

// Puts the expansion maps of a spelled reading back to "nothing expanded".
void ClearExpansionMaps() {
    std::fill(g_expansionLengths.begin(), g_expansionLengths.end(), 0);
    std::fill(g_expansionShifts.begin(), g_expansionShifts.end(), 0);
    std::fill(g_expansionKinds.begin(), g_expansionKinds.end(), 0);
    std::fill(g_pronunciationAt.begin(), g_pronunciationAt.end(), -1);
}

// The selection end of the active view, or -1 without one.
int CaretEnd() {
    CMorello2View* view = GetActiveEditView();
    if (!view) return -1;
    int start = 0, end = 0;
    view->GetSel(start, end);
    return end;
}

// The follow modes that colour the text: their colours are taken off when the reading stops.
enum class ColourFollow { None, Background, Text };

ColourFollow ColouringFollowMode() {
    const DialogSynt* synthesis = SynthesisSettingsWindow;
    if (!synthesis) return ColourFollow::None;
    if (synthesis->m_followTextColour) return ColourFollow::Text;
    if (synthesis->m_followKaraoke || synthesis->m_followWordColour) return ColourFollow::Background;
    return ColourFollow::None;
}

// Takes off the colours a colouring follow mode put on the text while it was read; repaint redraws the whole view
// at once after the highlight is gone (a stopped reading), otherwise only the highlight's own redraw runs.
void TakeFollowColoursOff(CMorello2View& view, bool repaint) {
    switch (ColouringFollowMode()) {
    case ColourFollow::Text:
        ResetTextColour(view);
        break;
    case ColourFollow::Background:
        if (repaint)
            ResetBackColour(view);
        else
            ResetBackColourAndRedraw(view);
        break;
    case ColourFollow::None:
        break;
    }
    if (repaint) view.viewport()->repaint();
}

} // namespace

void CMainFrame::ScheduleNextSegment() {
    KillTimer(kTimerReadingClock);
    if (g_currentSegment >= 0 && g_currentSegment < g_segmentCount) {
        g_segmentDueTime = ReadingClockNow() + std::max(0, At(g_segmentPauses, g_currentSegment));
        SetTimer(kTimerNextSegment, SegmentDelayMs(g_currentSegment, g_wordPauseIndex));
        return;
    }
    StopSegmentTimers();
    g_syllableReadingMode = 0;
    g_spelledReading = 0;
}

void CMainFrame::OnNextSegmentTimer() {
    g_readingClock = ReadingClockNow();
    // The pause a reading tag asked for holds until the segment's due time; a reading command that calls the
    // handler itself (the timer not armed) starts at once.
    if (IsTimerArmed(kTimerNextSegment) && !SegmentDueTimeReached(g_readingClock, g_segmentDueTime)) return;
    KillTimer(kTimerNextSegment);
    platform::speech::SpeechEngine* voice = Voice();
    if (voice && SynthesisSettingsWindow) voice->SetVolume(SynthesisSettingsWindow->Pos(1050));
    ++g_currentSegment;
    if (g_currentSegment < 0 || g_currentSegment >= g_segmentCount) {
        g_speechEventSource = 0;
        return;
    }
    const int k = g_currentSegment;
    if (g_spelledReading && g_segmentCount > 1 && k == g_segmentCount - 1) {
        g_spelledReading = 0;
        ClearExpansionMaps();
    }
    const std::string text = At(g_speechUnits, k);
    if (!g_syllableReadingMode) {
        g_segmentStart = At(g_segmentStarts, k);
        g_segmentEndOffset = g_segmentStart + int(text.size());
        g_readingStopOffset = g_segmentEndOffset;
    }
    if (g_speechEventSource != 2 && g_speechEventSource != 4) g_speechEventSource = 0;
    if (g_recordingToWave) {
        // The text goes into the WAV file in one piece: the reading clock walks through the segments.
        SetTimer(kTimerReadingClock, kReadingClockPeriodMs);
        return;
    }
    g_separatorShift = At(g_segmentSeparatorShifts, k);
    if (!voice) return;
    voice->SetNotifyCallback([] {
        if (g_mainFrame) g_mainFrame->OnSpeechEvent();
    });
    m_segmentStream = voice->Speak(text, platform::speech::kSpeakAsync);
    if (m_segmentStream != 0) g_speakingState = 1;
}

void CMainFrame::OnReadingClockTimer() {
    g_readingClock = ReadingClockNow();
    if (g_segmentCount > 0 && g_recordingToWave) ScheduleNextSegment();
}

void CMainFrame::OnSpeechEvent() {
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    platform::speech::SpeechEvent event;
    while (voice->GetEvent(event)) {
        if (event.kind != platform::speech::EventKind::EndStream) continue;
        if (event.stream != m_segmentStream || m_segmentStream == 0) continue;
        m_segmentStream = 0;
        g_speakingState = 0;
        // A purged segment ends the reading; a segment spoken to its end hands on to the next one.
        if (!event.interrupted && g_segmentCount != 0) ScheduleNextSegment();
    }
}

void CMainFrame::StopSegmentTimers() {
    KillTimer(kTimerNextSegment);
    KillTimer(kTimerScheduledLoad);
    SetTimer(kTimerReadingClock, kReadingClockPeriodMs);
}

void CMainFrame::PauseReading() {
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    StopSegmentTimers();
    g_currentSegment = 1000;
    g_segmentCount = 0;
    m_segmentStream = 0;
    const int end = CaretEnd();
    if (end >= 0) g_segmentStart = end;
    PurgeVoice(*voice, true);
    g_speakingState = 0;
    if (end >= 0) g_lastReadingEnd = g_segmentEndOffset = end;
    if (g_externalReadingPaused) return;
    if (CMorello2View* view = GetActiveEditView()) TakeFollowColoursOff(*view, false);
}

void CMainFrame::StopSpeaking() {
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    StopSegmentTimers();
    g_currentSegment = 1000;
    g_segmentCount = 0;
    m_segmentStream = 0;
    // The next start is the end of the word the voice was speaking.
    const platform::speech::SpeechStatus status = voice->Status();
    if (!g_spelledReading && status.speaking) g_segmentStart += status.wordPosition + status.wordLength;
    PurgeVoice(*voice, true);
    g_speakingState = 0;
    const int end = CaretEnd();
    if (end >= 0) g_lastReadingEnd = g_segmentEndOffset = end;
}

void CMainFrame::StopSpeechAndRestore() {
    g_speakingState = 0;
    g_readingStopOffset = -1;
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    StopSegmentTimers();
    g_segmentCount = 0;
    g_currentSegment = -1;
    m_segmentStream = 0;
    const int end = CaretEnd();
    if (end >= 0) g_readingEndCaret = end;
    g_externalReadingPaused = 0;
    g_syllableReadingMode = 0;
    if (end >= 0) g_lastReadingEnd = g_segmentEndOffset = g_segmentStart = end;
    PurgeVoice(*voice, true);
    if (CMorello2View* view = GetActiveEditView()) TakeFollowColoursOff(*view, true);
}

void CMainFrame::PurgeSpeech() {
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    g_readingStopOffset = -1;
    PurgeVoice(*voice, false);
    m_segmentStream = 0;
    g_speakingState = 0;
    StopSegmentTimers();
}
