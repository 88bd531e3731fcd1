// CMainFrame's part of reading aloud: the segment timers 100333 and 1, the end of a spoken segment, and the
// operations that cut the speech off (pause, stop, purge).
#include "morello2/frame/main_frame.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/speech/pronunciation_rewriting.h"
#include "morello2/speech/reading_actions.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_units.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/magnifier_windows.h"
#include "platform/input/input_service.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/ribbon.h"

#include <algorithm>

namespace {

// A purge returns at once; the bound only keeps a voice that no longer answers from freezing the editor.
constexpr int kPurgeWaitMs = 5000;
// Period of the reading clock outside a spoken reading: StopSegmentTimers starts it again, and a
// recording uses it to step from one segment to the next. ScheduleNextSegment kills it before it
// arms the segment timer.
constexpr int kReadingClockPeriodMs = 1000;

// The voice: every operation that speaks or purges does nothing without one.
platform::speech::SpeechEngine* Voice() {
    return platform::speech::Engine();
}

// Speaks an empty text with the purge flag, which drops what the voice is saying and what is
// queued, then waits for it to fall silent. The wait comes after both kinds of call, so async
// decides how the empty text is handed over, not whether this function waits.
void PurgeVoice(platform::speech::SpeechEngine& voice, bool async) {
    voice.Speak({}, platform::speech::kPurgeBeforeSpeak | (async ? platform::speech::kSpeakAsync : 0u));
    voice.WaitUntilDone(kPurgeWaitMs);
}

// Reads a table entry without trusting the index: a negative index or one past the end gives the
// fallback. The segment tables are read this way because g_currentSegment can hold -1 or 1000
// after a stop. The entry is returned as a copy, so a later change of the table doesn't reach it.
template <class T> T At(const std::vector<T>& table, int index, T fallback = T()) {
    return index >= 0 && size_t(index) < table.size() ? table[size_t(index)] : fallback;
}

// Puts the expansion maps of a spelled reading back to "nothing expanded".
void ClearExpansionMaps() {
    std::fill(g_expansionLengths.begin(), g_expansionLengths.end(), 0);
    std::fill(g_expansionShifts.begin(), g_expansionShifts.end(), 0);
    std::fill(g_expansionKinds.begin(), g_expansionKinds.end(), 0);
    // "Nothing expanded" is -1 in this map, unlike the zeros of the other three, so the four can't
    // be filled by one common value.
    std::fill(g_pronunciationAt.begin(), g_pronunciationAt.end(), -1);
}

// The selection end of the active view, or -1 without one.
int CaretEnd() {
    // FollowSpokenWord selects each word it follows, so during a reading this end is the end of
    // the last word followed. The stop and pause operations take their resume position from it;
    // they test for a negative result first, since without a view there is no position to keep.
    CMorello2View* view = GetActiveEditView();
    if (!view) return -1;
    int start = 0, end = 0;
    view->GetSel(start, end);
    return end;
}

// Takes the follower's marks off the text (the text's own colours were never changed); repaint redraws the view
// at once.
void TakeFollowColoursOff(CMorello2View& view, bool repaint) {
    view.SetFollowMarks({});
    HideFollowLens(view);
    if (repaint) view.viewport()->repaint();
}

} // namespace

// Called when segment g_currentSegment is done; OnNextSegmentTimer then moves on to the next one.
// The last segment still passes the range test: with 3 segments and current 2 the timer is armed
// once more, and the handler, stepping to 3, ends the reading. An index outside the list, as a
// stop leaves it, goes straight to the clean-up below.
void CMainFrame::ScheduleNextSegment() {
    KillTimer(kTimerReadingClock);
    if (g_currentSegment >= 0 && g_currentSegment < g_segmentCount) {
        // The pause belongs to the segment just finished and is counted from now; a negative entry
        // counts as none. The due time is kept apart from the timer's delay because the handler
        // checks it again when the timer fires.
        g_segmentDueTime = ReadingClockNow() + std::max(0, At(g_segmentPauses, g_currentSegment));
        SetTimer(kTimerNextSegment, SegmentDelayMs(g_currentSegment, g_wordPauseIndex));
        return;
    }
    // Nothing is left to speak: the clock starts again and both special modes end. OnSegmentSpoken
    // copies these two flags before it calls here, as it still needs them to place the caret.
    StopSegmentTimers();
    g_syllableReadingMode = 0;
    g_spelledReading = 0;
}

// Steps to the next segment and speaks it, or closes the reading after the last one. It runs from
// the segment timer or is called directly by a reading command. The index is raised before use, so
// a start value of -1 gives segment 0.
void CMainFrame::OnNextSegmentTimer() {
    g_readingClock = ReadingClockNow();
    // The pause a reading tag asked for holds until the segment's due time; a reading command that calls the
    // handler itself (the timer not armed) starts at once.
    if (IsTimerArmed(kTimerNextSegment) && !SegmentDueTimeReached(g_readingClock, g_segmentDueTime)) return;
    // Killed only once the due time is reached: a tick that comes too early returns above and
    // leaves the timer armed. Without this the timer could fire again while the segment is being
    // spoken and skip to the next.
    KillTimer(kTimerNextSegment);
    platform::speech::SpeechEngine* voice = Voice();
    // The volume is taken from the settings window at each segment, so the voice follows that
    // slider from one segment to the next.
    if (voice && SynthesisSettingsWindow) voice->SetVolume(SynthesisSettingsWindow->Pos(synthid::kVolume));
    ++g_currentSegment;
    // Both values a stop leaves behind end here as well: 1000 becomes 1001 and -1 becomes 0, and
    // with a segment count of 0 neither is in range. A late call after a stop therefore speaks
    // nothing.
    if (g_currentSegment < 0 || g_currentSegment >= g_segmentCount) {
        // The reading is over: the reading clock runs again.
        g_speechEventSource = 0;
        g_syllableReadingMode = 0;
        g_spelledReading = 0;
        StopSegmentTimers();
        return;
    }
    const int k = g_currentSegment;
    // When a spelled reading has several segments, the last one is treated as ordinary text: the
    // flag and the expansion maps are cleared before it is spoken, so its words are followed by
    // their plain positions. A spelled reading of one segment keeps its flag to the end, and
    // OnSegmentSpoken uses that to place the caret.
    if (g_spelledReading && g_segmentCount > 1 && k == g_segmentCount - 1) {
        g_spelledReading = 0;
        ClearExpansionMaps();
    }
    const std::string text = At(g_speechUnits, k);
    // Places the segment in the document: a start of 120 and a text of 30 bytes give an end of
    // 150. A reading by syllables is left out because its spoken text doesn't have the document's
    // length; OnSpeechEvent sets its start when the stream begins.
    if (!g_syllableReadingMode) {
        g_segmentStart = At(g_segmentStarts, k);
        g_segmentEndOffset = g_segmentStart + int(text.size());
        g_readingStopOffset = g_segmentEndOffset;
    }
    // Values 2 and 4 outlive the change of segment, and 4 is read again when the last segment
    // ends. Any other value goes back to 0; a 1 left here would make the event handlers ignore
    // this segment.
    if (g_speechEventSource != 2 && g_speechEventSource != 4) g_speechEventSource = 0;
    if (g_recordingToWave) {
        // The text goes into the WAV file in one piece: the reading clock walks through the segments.
        SetTimer(kTimerReadingClock, kReadingClockPeriodMs);
        // Nothing is spoken in this branch, so no end event will come to call for the next
        // segment. OnReadingClockTimer does that instead, one tick later.
        return;
    }
    g_separatorShift = At(g_segmentSeparatorShifts, k);
    if (!voice) return;
    // A stop of the lens left by an earlier reading is cleared before the voice can report the
    // first word of this one.
    if (CMorello2View* view = GetActiveEditView()) ClearFollowLensStop(*view);
    // The callback looks the frame up at each call instead of capturing it, and does nothing while
    // g_mainFrame is null.
    voice->SetNotifyCallback([] {
        if (g_mainFrame) g_mainFrame->OnSpeechEvent();
    });
    // The stream number ties later events to this segment: OnSpeechEvent drops those that carry
    // another one. A result of 0 means that no stream was started, so the speaking state stays as
    // it was.
    m_segmentStream = voice->Speak(text, platform::speech::kSpeakAsync);
    if (m_segmentStream != 0) g_speakingState = 1;
}

// During a recording this tick takes the place of the end-of-segment event. ScheduleNextSegment
// kills the clock and arms the segment timer, whose handler starts the clock again, so the two
// timers take turns until the segments are used up.
void CMainFrame::OnReadingClockTimer() {
    g_readingClock = ReadingClockNow();
    if (g_segmentCount > 0 && g_recordingToWave) ScheduleNextSegment();
}

// Empties the voice's event queue and passes the current stream's events on: a start resets the
// following, a word boundary moves it, an end leads to the next segment. Without a view the
// segments still follow one another, but no word is shown.
void CMainFrame::OnSpeechEvent() {
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    // A scheduled document load leaves the events waiting.
    if (IsTimerArmed(kTimerScheduledLoad)) return;
    CMorello2View* view = GetActiveEditView();
    platform::speech::SpeechEvent event;
    // The stream number is compared again for each event because handling one can change it. The
    // stop operations set it to 0 before they purge, so the end event of a cut-off segment is
    // dropped here and can't schedule another segment.
    while (voice->GetEvent(event)) {
        if (event.stream != m_segmentStream || m_segmentStream == 0) continue;
        switch (event.kind) {
        case platform::speech::EventKind::StartStream:
            // Leaves the switch, not the loop: the event is used up without effect and the next
            // one is read.
            if (g_ignoreSpeechEvents || g_speechEventSource == 1) break;
            // The syllable map counts from the start of the text read, not from a segment, so the
            // base is set here, where OnNextSegmentTimer had left it alone.
            if (g_syllableReadingMode) g_segmentStart = g_readingTextStart;
            g_resumeAfterPause = 0;
            g_externalReadingPaused = 0;
            g_speakingState = 1;
            // "Ouverture de l'éditeur au démarrage de la lecture": a minimised editor comes back.
            if (SynthesisSettingsWindow && SynthesisSettingsWindow->IsChecked(synthid::kOpenEditorOnReading) &&
                isMinimized())
                showNormal();
            // No line and no first word are known yet. The -1 makes the first word count as a
            // change of line and lets FollowSpokenWord set the start of the coloured stretch
            // afresh for this segment.
            m_followLine = -1;
            m_followFirstStart = -1;
            // Zero tells PassesFirstWordGuard that the segment has just begun.
            m_guardWordPosition = m_guardWordLength = 0;
            if (view) view->viewport()->update();
            break;
        case platform::speech::EventKind::WordBoundary:
            // Boundaries still queued after a stop or pause must not move the selection, because
            // the resume position is taken from it. With the speaking state at 0 they are dropped
            // here, as they are for the two negative marks in g_lastReadingEnd.
            if (g_ignoreSpeechEvents || g_speechEventSource == 1 || g_lastReadingEnd == -5 || g_lastReadingEnd == -7 ||
                g_speakingState == 0 || !view)
                break;
            FollowSpokenWord(*view, event.position, event.length);
            break;
        case platform::speech::EventKind::EndStream:
            OnSegmentSpoken(view, event.interrupted);
            break;
        }
    }
}

// Takes the frame back to its state between readings: no segment due, no document load pending,
// the clock ticking. The load timer has to go too, since OnSpeechEvent handles nothing while it is
// armed.
void CMainFrame::StopSegmentTimers() {
    KillTimer(kTimerNextSegment);
    KillTimer(kTimerScheduledLoad);
    SetTimer(kTimerReadingClock, kReadingClockPeriodMs);
}

// Cuts the speech off and keeps the caret's position as the next start. Without a voice it returns
// before anything is changed.
void CMainFrame::PauseReading() {
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    StopSegmentTimers();
    // An index far outside the emptied list, so that a segment timer or a scheduling call that
    // still arrives finds nothing to speak.
    g_currentSegment = 1000;
    g_segmentCount = 0;
    // Must come before the purge: the purge ends the stream, and its end event would otherwise be
    // taken for a finished segment.
    m_segmentStream = 0;
    const int end = CaretEnd();
    if (end >= 0) g_segmentStart = end;
    PurgeVoice(*voice, true);
    g_speakingState = 0;
    if (end >= 0) g_lastReadingEnd = g_segmentEndOffset = end;
    // While a reading is marked as paused, the marks stay on the text, so the pupil still sees the
    // word it stopped at.
    if (g_externalReadingPaused) return;
    if (CMorello2View* view = GetActiveEditView()) TakeFollowColoursOff(*view, false);
}

// Like PauseReading, but the next start comes from the voice's own word position rather than the
// selection, and the marks stay on the text.
void CMainFrame::StopSpeaking() {
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    StopSegmentTimers();
    g_currentSegment = 1000;
    g_segmentCount = 0;
    m_segmentStream = 0;
    // The next start is the end of the word the voice was speaking.
    const platform::speech::SpeechStatus status = voice->Status();
    // The status has to be read before the purge, while the voice still knows its word. With a
    // segment start of 200 and a word at 14 of length 5, the next start is 219. A spelled reading
    // is left out because its spoken text is longer than the document's, so the voice's positions
    // don't fit.
    if (!g_spelledReading && status.speaking) g_segmentStart += status.wordPosition + status.wordLength;
    PurgeVoice(*voice, true);
    g_speakingState = 0;
    const int end = CaretEnd();
    if (end >= 0) g_lastReadingEnd = g_segmentEndOffset = end;
}

// The full stop used by StopReading: silences the voice, sets every resume offset to the caret,
// reduces the selection to a caret and takes the marks off. The two values set first are reset
// even when there is no voice.
void CMainFrame::StopSpeechAndRestore() {
    g_speakingState = 0;
    g_readingStopOffset = -1;
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    StopSegmentTimers();
    g_segmentCount = 0;
    // One before the first segment, so the step in OnNextSegmentTimer starts a new list at 0.
    g_currentSegment = -1;
    m_segmentStream = 0;
    // Read before the selection is collapsed below; at this point it still covers the last word
    // followed.
    const int end = CaretEnd();
    if (end >= 0) g_readingEndCaret = end;
    g_externalReadingPaused = 0;
    g_syllableReadingMode = 0;
    if (end >= 0) g_lastReadingEnd = g_segmentEndOffset = g_segmentStart = end;
    PurgeVoice(*voice, true);
    // The caret waits after the last word spoken, where a new reading (or the end of a pause) goes on.
    if (CMorello2View* view = GetActiveEditView(); view && end >= 0) view->SetSel(end, end);
    if (CMorello2View* view = GetActiveEditView()) TakeFollowColoursOff(*view, true);
}

// Silences the voice but keeps the segment list and its index, and touches neither the caret nor
// the marks. The timers are stopped last, so no segment that was already scheduled starts after
// the purge.
void CMainFrame::PurgeSpeech() {
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    g_readingStopOffset = -1;
    PurgeVoice(*voice, false);
    m_segmentStream = 0;
    g_speakingState = 0;
    StopSegmentTimers();
}

// ---- following the spoken word ----

FollowMode CurrentFollowMode() {
    // The first flag set wins. OnFollowBoxChanged clears the other flags when a box is checked, so
    // the order matters only for flags set in another way. Without the settings window the word is
    // selected; with the window but no flag set, no word is marked.
    const DialogSynt* synthesis = SynthesisSettingsWindow;
    if (!synthesis) return FollowMode::Selection;
    if (synthesis->m_followWindowsHighlight) return FollowMode::Selection;
    if (synthesis->m_followWordColour) return FollowMode::WordColour;
    if (synthesis->m_followWordAndLine) return FollowMode::WordAndLine;
    if (synthesis->m_followKaraoke) return FollowMode::Karaoke;
    if (synthesis->m_followTextColour) return FollowMode::TextColour;
    if (synthesis->m_followMagnifier) return FollowMode::Magnifier;
    return FollowMode::None;
}

// Tells whether a word boundary belongs to the document's text, and remembers it for the next
// call. The memory is updated even when the answer is no, so one rejected boundary near the start
// doesn't hold back those after it.
bool CMainFrame::PassesFirstWordGuard(int position, int length) {
    // Only in a range reading; by syllables every boundary takes the next syllable of the map.
    if (g_lastReadingKind != 1 || g_syllableReadingMode) return true;
    // Near the start of a segment, a first boundary that does not follow a blank is no word of the text.
    if (m_guardWordPosition == 0 && position > m_guardWordLength + 5) {
        const std::string& text = At(g_speechUnits, g_currentSegment, std::string());
        // The position is above 5 here, so the index can't be negative. A position past the end of
        // the text counts as coming after a blank and is accepted.
        const char before = position - 1 < int(text.size()) ? text[size_t(position - 1)] : ' ';
        m_guardWordPosition = position;
        m_guardWordLength = length;
        return before == ' ';
    }
    m_guardWordPosition = position;
    m_guardWordLength = length;
    return true;
}

// Turns the voice's position inside the segment into a range of the document, then shows it in the
// chosen follow mode. It also moves the selection and g_lastReadingEnd, from which a stop or pause
// finds its place again.
void CMainFrame::FollowSpokenWord(CMorello2View& view, int position, int length) {
    if (!PassesFirstWordGuard(position, length)) return;
    // A sign's read-out ("virgule") is spoken without being highlighted.
    if (!g_syllableReadingMode && !g_spelledReading && SegmentWordIsReadOut(g_currentSegment, position)) return;
    int start = 0, end = 0;
    if (g_syllableReadingMode) {
        // One syllable per spoken word, from the syllable map.
        if (g_syllableMapCursor < 0 || g_syllableMapCursor >= g_syllableMapCount) return;
        start = g_segmentStart + g_syllableWordStart[size_t(g_syllableMapCursor)];
        end = g_segmentStart + g_syllableWordEnd[size_t(g_syllableMapCursor)];
        ++g_syllableMapCursor;
    } else if (!SegmentWordRange(g_currentSegment, position, length, start, end)) {
        // Without a mapped range, the spoken text is taken to match the document character for
        // character: start 50, position 12 and length 4 give 62 to 66.
        start = g_segmentStart + position;
        end = start + length;
    }
    const int textLength = view.GetTextLength();
    // The text may have become shorter since the segments were cut. The end is limited from the
    // start upward, so the range can be empty but never reversed.
    start = std::clamp(start, 0, textLength);
    end = std::clamp(end, start, textLength);
    const FollowMode mode = CurrentFollowMode();
    const DialogSynt* synthesis = SynthesisSettingsWindow;
    const platform::ColorRef wordColour = synthesis ? synthesis->m_wordColour : platform::Rgb(255, 255, 0);
    const platform::ColorRef lineColour = synthesis ? synthesis->m_lineColour : platform::Rgb(198, 212, 244);
    // With a reading mask on, even this mode goes on below, because the masks are applied after
    // the word has been selected.
    if (mode == FollowMode::None && !g_readingMaskOn) {
        // No follow mode: the view keeps the spoken line in sight.
        const int line = view.LineFromChar(start);
        // The caret is set only when the line changes, so the words that follow on the same line
        // don't move it again.
        if (line != m_followLine) {
            m_followLine = line;
            view.SetSel(view.LineIndex(line), view.LineIndex(line));
        }
        g_lastReadingEnd = end;
        return;
    }
    // The word is selected (hidden unless the mode is the selection), so stop and pause resume after it.
    view.SetSel(start, end);
    // The coloured stretch begins up to five characters before the first word followed, but not
    // before the segment: in a segment from 200, a first word at 203 gives 200 and one at 212
    // gives 207. It then stays fixed while the end moves on with each word.
    if (m_followFirstStart < 0) m_followFirstStart = std::max(start - 5, g_segmentStart);
    std::vector<FollowMark> marks;
    switch (mode) {
    case FollowMode::WordColour:
        marks.push_back({start, end, wordColour, FollowMark::Background});
        break;
    case FollowMode::WordAndLine: {
        // The line is marked in pieces around the word so that the two colours don't overlap: on a
        // line from 100 to 140 with a word from 110 to 116, the line colour covers 100 to 110 and
        // 116 to 140. A piece without characters is left out.
        const int lineStart = view.LineIndex(view.LineFromChar(start));
        const int lineEnd = lineStart + view.LineLength(lineStart);
        if (lineStart < start) marks.push_back({lineStart, start, lineColour, FollowMark::Background});
        if (end < lineEnd) marks.push_back({end, lineEnd, lineColour, FollowMark::Background});
        marks.push_back({start, end, wordColour, FollowMark::Background});
        break;
    }
    case FollowMode::Karaoke:
        // The words read keep their colour until the end of the segment.
        marks.push_back({m_followFirstStart, end, wordColour, FollowMark::Background});
        break;
    case FollowMode::TextColour:
        marks.push_back({m_followFirstStart, end, wordColour, FollowMark::TextColour});
        break;
    case FollowMode::Magnifier:
        // The word is shown enlarged under the lens over a frozen picture of the text.
        FollowWordWithLens(view, start, end);
        break;
    case FollowMode::Selection:
    case FollowMode::None:
        break;
    }
    // Called in every mode that gets this far, also with an empty list, because the new marks
    // replace those of the previous word.
    view.SetFollowMarks(std::move(marks));
    if (g_readingMaskOn) {
        if (g_readingMaskByWord)
            view.ApplyWordMask();
        else
            view.ApplyLineMask();
    }
    // Kept up to date word by word, so a reading cut off at any point knows how far it got.
    g_lastReadingEnd = end;
}

// Runs when the voice ends the current stream. An uninterrupted end schedules the next segment; at
// the last one, the buttons, the foreground application and the caret are also put back. An
// interrupted end only takes the marks off, since the operation that interrupted it looks after
// the rest.
void CMainFrame::OnSegmentSpoken(CMorello2View* view, bool interrupted) {
    m_segmentStream = 0;
    g_speakingState = 0;
    if (g_speechEventSource == 1) return;
    // True for the final segment, though ScheduleNextSegment is still called for it below: the
    // timer handler then finds no further segment and ends the reading.
    const bool last = g_currentSegment >= g_segmentCount - 1;
    if (g_segmentEndOffset != 0) {
        // A stop offset that is still set means the last word followed already gave the end, so
        // that value is kept. Zeroing g_segmentEndOffset makes the segment's end count once.
        if (g_readingStopOffset < 0) g_lastReadingEnd = g_segmentEndOffset;
        g_segmentEndOffset = 0;
    }
    int start = 0, end = 0;
    // Read before the caret is moved below. It holds the last word followed, from which the
    // default caret position is taken.
    if (view) view->GetSel(start, end);
    // Copied now because ScheduleNextSegment may clear both flags.
    const bool spelled = g_spelledReading != 0;
    const bool syllables = g_syllableReadingMode != 0;
    if (g_segmentCount != 0 && !interrupted) ScheduleNextSegment();
    // The scheduling comes before this return, so a reading goes on even when no view is open.
    if (!view) return;
    // The words read keep their colours only until the end of their segment.
    TakeFollowColoursOff(*view, false);
    m_followFirstStart = -1;
    if (interrupted) return;
    if (last) {
        SetReadingButtons(0, 0, 0);
        // The application whose text was read gets the foreground back.
        if (ReadingBar) ReadingBar->ShowIdlePictures();
        // The handle is cleared once used, so the end of a later reading in the editor doesn't
        // bring the other application forward again.
        if (g_externalTargetWindow) {
            platform::input::Input().ActivateWindow(g_externalTargetWindow);
            g_externalTargetWindow = 0;
        }
        // By default the caret goes after the last word; the cases below replace that, and a later
        // one overrides an earlier one. With 40 to 46 selected the caret goes to 46, after a
        // spelled letter to 41, and if g_caretBeforeReading is 12 it goes to 12 in either case.
        int caret = end;
        if (g_readingEndCaret > 0)
            caret = g_readingEndCaret;
        else if (spelled)
            caret = start + 1;
        else if (syllables)
            caret = g_readingEndOffset;
        if (g_speechEventSource == 4) {
            caret = g_readingEndOffset;
            g_speechEventSource = 0;
        }
        // A reading from the pupil's caret gives the caret back where it was, so typing goes on there.
        if (g_caretBeforeReading >= 0) caret = std::min(g_caretBeforeReading, view->GetTextLength());
        g_caretBeforeReading = -1;
        g_readingStopOffset = -1;
        view->SetSel(caret, caret);
    }
    view->viewport()->repaint();
}

// Clears the states of the reading before the voice is stopped. StopSpeechAndRestore returns early
// without a voice, and the flags and buttons have to be right in that case too.
void CMainFrame::StopReading() {
    g_speakingState = 0;
    g_externalReadingPaused = 0;
    g_resumeAfterPause = 0;
    g_ignoreSpeechEvents = 0;
    g_syllableReadingMode = 0;
    g_spelledReading = 0;
    g_readingStopOffset = -1;
    SetReadingButtons(0, 0, 0);
    StopSpeechAndRestore();
}

// The stop command of the user: it also forgets a pause and takes the reading masks off, which
// StopReading alone leaves.
void CMainFrame::OnStopReading() {
    g_readingPaused = 0;
    StopReading();
    ResetReadingMasks(0);
}

// Pausing is a complete stop that remembers it was a pause; resuming is a new reading from the
// caret, which the stop left after the last word. With nothing being spoken and no pause held, the
// command does nothing.
void CMainFrame::OnPauseResume() {
    if (!g_speakingState && !g_readingPaused) return;
    // Must be read first, as OnStopReading clears the flag. For the same reason the pause flags
    // are set after that call, not before.
    const bool wasPaused = g_readingPaused != 0;
    OnStopReading();
    if (!wasPaused) {
        g_readingPaused = 1;
        SetReadingButtons(0, 0, 1);
        g_externalReadingPaused = 1;
        return;
    }
    // Set after the stop, which resets it. The start event of the new stream clears it again.
    g_resumeAfterPause = 1;
    if (CMorello2View* view = GetActiveEditView()) view->OnStartReading();
}

// Only stores the three states. The update handlers bound in BindReadingCommands hold references
// to these fields and check the buttons at the next idle update, which is requested here.
void CMainFrame::SetReadingButtons(int reading, int syllableReading, int paused) {
    m_readButtonsOn = reading;
    m_syllableButtonsOn = syllableReading;
    m_pauseButtonsOn = paused;
    RequestIdleUpdate();
}

void CMainFrame::ShowSynthesisSettings() {
    if (!SynthesisSettingsWindow) return;
    // Takes the window out of a minimised state first, so that showing it brings back its contents
    // and not just its icon.
    SynthesisSettingsWindow->showNormal();
    SynthesisSettingsWindow->ShowWindow();
}

namespace {

// The voice-language commands and what the missing-voice message says of each language.
struct VoiceLanguage {
    int command;
    // The number compared with g_voiceLanguages, where a voice may carry it as it stands or
    // multiplied by ten.
    int code;
    const char* missing; // "française d'Hortense"
};
// The strings are cp1252 and some are cut after an accented letter. A hexadecimal escape takes in
// every hex digit after it, so the "a" or "e" that follows must begin a new literal.
constexpr VoiceLanguage kVoiceLanguages[] = {
    {kIdFrenchVoice, 1,
     "fran\xE7"
     "aise d'Hortense"},
    {kIdEnglishVoice, 2, "anglaise d'Hazel"},
    {kIdGermanVoice, 3, "allemande d'Hedda"},
    {kIdSpanishVoice, 4, "espagnole d'Helena"},
    {kIdCanadianFrenchVoice, 5, "francophone canadienne d'Harmonie"},
    {kIdItalianVoice, 6, "italienne de Lucia"},
    {kIdDutchVoice, 7,
     "n\xE9"
     "erlandaise d'Hanna"},
};

// The follow check boxes in the order of the ribbon's follow combo.
constexpr int kFollowBoxes[6] = {synthid::kFollowWindowsHighlight, synthid::kFollowWordColour,
                                 synthid::kFollowWordAndLine,      synthid::kFollowKaraoke,
                                 synthid::kFollowTextColour,       synthid::kFollowMagnifier};
// The combo's item after the six follow modes, "Pas de suivi"; it has no check box of its own.
constexpr int kNoFollowItem = 6;

// Gives the settings field behind a follow box, in the same order as kFollowBoxes; the two lists
// have to be changed together. The index isn't checked, so a caller must keep it from 0 to 5.
int DialogSynt::*FollowFlag(int index) {
    static int DialogSynt::*const flags[6] = {&DialogSynt::m_followWindowsHighlight, &DialogSynt::m_followWordColour,
                                              &DialogSynt::m_followWordAndLine,      &DialogSynt::m_followKaraoke,
                                              &DialogSynt::m_followTextColour,       &DialogSynt::m_followMagnifier};
    return flags[index];
}

// The same id can stand for several ribbon elements, and each is brought to the position. One that
// is already there is not set again.
void SetRibbonSlider(const CMainFrame& frame, int id, int position) {
    if (platform::ui::Ribbon* ribbon = FrameRibbon(frame))
        for (platform::ui::RibbonElement* element : ribbon->FindElements(id))
            if (element->Pos() != position) element->SetPos(position);
}

void SaveConfiguration(CMainFrame& frame) {
    frame.SaveDefaultConfiguration();
}

} // namespace

// Keeps the follow boxes, their flags, the ribbon's combo and the saved configuration in step. It
// reads the box rather than changing it, so a caller that isn't the box itself must set the check
// first.
void CMainFrame::OnFollowBoxChanged(int index) {
    DialogSynt* synthesis = SynthesisSettingsWindow;
    if (!synthesis || index < 0 || index >= 6) return;
    // The marks of the old mode go at once; otherwise they would stay until the next spoken word
    // or the end of the segment.
    if (CMorello2View* view = GetActiveEditView()) {
        view->SetFollowMarks({});
        HideFollowLens(*view);
    }
    // At most one mode is on: checking box 3 leaves the flags at 0, 0, 0, 1, 0, 0 and unchecks the
    // others. Unchecking a box puts no other in its place, so the combo shows "no follow".
    if (synthesis->IsChecked(kFollowBoxes[index])) {
        for (int i = 0; i < 6; ++i) {
            synthesis->*FollowFlag(i) = i == index ? 1 : 0;
            if (i != index) synthesis->SetCheck(kFollowBoxes[i], false);
        }
        m_ribbon.SetSelection(kIdFollowModeCombo, index);
    } else {
        synthesis->*FollowFlag(index) = 0;
        m_ribbon.SetSelection(kIdFollowModeCombo, kNoFollowItem);
    }
    g_highlightBySelection = synthesis->m_followWindowsHighlight;
    SaveConfiguration(*this);
}

void CMainFrame::ShowClickReadModes() {
    // The buttons' pictures when off and when on.
    struct ModeButton {
        int command;
        // Points to the live mode variable, so the loop below takes the value it has when the
        // pictures are chosen.
        const int* mode;
        int off;
        int on;
    };
    const ModeButton buttons[] = {
        {kIdClickReadLine, &g_clickReadLine, 8, 12},
        {kIdClickReadSentence, &g_clickReadSentence, 9, 13},
        {kIdClickReadWord, &g_clickReadWord, 10, 14},
        {kIdHoverRead, &g_hoverRead, 11, 15},
    };
    platform::ui::Ribbon* ribbon = FrameRibbon(*this);
    if (!ribbon) return;
    for (const ModeButton& button : buttons)
        for (platform::ui::RibbonElement* element : ribbon->FindElements(button.command))
            element->SetImage(*button.mode ? button.on : button.off);
}

// Connects the ribbon commands, the controls of the settings window and the keypad actions to the
// reading. Construct calls it after the tool windows and the ribbon have been set up, because
// handlers are attached to the settings window only if it exists by now.
void CMainFrame::BindReadingCommands() {
    // Makes a command handler from a member function of the view. The active view is looked up
    // when the command runs, not now, so the command acts on the document then in front and does
    // nothing when there is none.
    auto view = [](void (CMorello2View::*member)()) {
        return [member] {
            if (CMorello2View* v = GetActiveEditView()) (v->*member)();
        };
    };
    for (int id : {kIdStartReading, kIdStartReading2, kIdStartReading3, kIdStartReading4})
        OnCommand(id, view(&CMorello2View::OnStartReading));
    for (int id : {kIdSyllableReading, kIdSyllableReading2})
        OnCommand(id, view(&CMorello2View::OnStartSyllableReading));
    for (int id : {kIdRepeatReading, kIdRepeatReading2})
        OnCommand(id, view(&CMorello2View::RepeatLastReading));
    for (int id : {kIdGoToTextStart, kIdGoToTextStart2, kIdGoToTextStart3})
        OnCommand(id, view(&CMorello2View::OnGoToTextStart));
    OnCommand(kIdRecordAudio, view(&CMorello2View::OnRecordTextToWaveCommand));
    OnCommand(kIdReadNextWord, view(&CMorello2View::ReadNextWord));
    OnCommand(kIdReadNextWordSyllables, view(&CMorello2View::ReadNextWordBySyllables));
    OnCommand(kIdSpellNextWord, view(&CMorello2View::ReadNextWordSpelled));
    OnCommand(kIdSpeakNextWord, view(&CMorello2View::OnSpeakNextWordCommand));
    // The reading tags of menu 202.
    constexpr std::pair<int, const char*> kTagCommands[] = {
        {kIdTagStop, "<#0>"},      {kIdTagPause1s, "<#1>"},   {kIdTagPause2s, "<#2>"},  {kIdTagPause5s, "<#5>"},
        {kIdTagPause10s, "<#10>"}, {kIdTagPause20s, "<#20>"}, {kIdTagPause30s, "<#30>"}};
    // The tag is copied into the closure under its own name because a structured binding can't be
    // captured directly before C++20. The pointer stays valid, as it points to a string literal.
    for (const auto& [id, tag] : kTagCommands)
        OnCommand(id, [tag = tag] {
            if (CMorello2View* v = GetActiveEditView()) v->InsertReadingTag(tag);
        });
    OnCommand(kIdHideTags, view(&CMorello2View::HideReadingTags));
    OnCommand(kIdShowTags, view(&CMorello2View::ShowReadingTags));
    OnCommand(kIdDeleteTags, view(&CMorello2View::DeleteReadingTags));
    OnCommand(kIdClickReadWord, view(&CMorello2View::OnClickReadWord));
    OnCommand(kIdHoverRead, view(&CMorello2View::OnHoverRead));
    OnCommand(kIdClickReadLine, view(&CMorello2View::OnClickReadLine));
    OnCommand(kIdClickReadSentence, view(&CMorello2View::OnClickReadSentence));
    for (int id : {kIdStopReading, kIdStopReading2})
        OnCommand(id, [this] { OnStopReading(); });
    for (int id : {kIdPauseReading3, kIdPauseReading, kIdPauseReading2})
        OnCommand(id, [this] { OnPauseResume(); });
    for (int id : {kIdSpeechSettings3, kIdSpeechSettings, kIdSpeechSettings2})
        OnCommand(id, [this] { ShowSynthesisSettings(); });
    // The buttons show the reading that runs.
    auto check = [](const int& state) {
        // Captures the field by reference so that each update sees its present value. It must
        // therefore be given a member of the frame, not a temporary.
        return [&state](platform::ui::CommandUI& ui) {
            ui.Enable(true);
            ui.SetCheck(state != 0);
        };
    };
    for (int id : {kIdStartReading, kIdStartReading2})
        OnUpdateCommand(id, check(m_readButtonsOn));
    for (int id : {kIdSyllableReading, kIdSyllableReading2})
        OnUpdateCommand(id, check(m_syllableButtonsOn));
    for (int id : {kIdPauseReading, kIdPauseReading2})
        OnUpdateCommand(id, check(m_pauseButtonsOn));

    // The ribbon's mirrors of the synthesis settings.
    OnCommand(kIdVolumeSlider, [this] {
        // The ribbon gives the position as text. Text without a leading number becomes 0, and 130
        // is cut to 100.
        const int position = std::clamp(std::atoi(m_ribbon.Text(kIdVolumeSlider).c_str()), 0, 100);
        DialogSynt* synthesis = SynthesisSettingsWindow;
        // Without a voice neither the setting nor the saved configuration changes.
        if (!synthesis || !Voice()) return;
        synthesis->SetPos(synthid::kVolume, position);
        synthesis->m_volume = position;
        Voice()->SetVolume(position);
        SaveConfiguration(*this);
    });
    OnCommand(kIdSpeedSlider, [this] {
        const int position = std::clamp(std::atoi(m_ribbon.Text(kIdSpeedSlider).c_str()), 0, 200);
        DialogSynt* synthesis = SynthesisSettingsWindow;
        if (!synthesis) return;
        // The ribbon counts from 0 to 200, the window's slider in tens of that, and the rate has
        // its zero in the middle: 137 gives position 13 and rate 3, while 100 gives rate 0. The
        // position is read back from the slider, so the rate agrees with what it shows.
        synthesis->SetPos(synthid::kRate, position / 10);
        synthesis->m_rate = synthesis->Pos(synthid::kRate) - 10;
        SetVoiceRate(synthesis->m_rate);
        SaveConfiguration(*this);
    });
    OnCommand(kIdVoiceCombo, [this] {
        DialogSynt* synthesis = SynthesisSettingsWindow;
        const int index = m_ribbon.Selection(kIdVoiceCombo);
        if (!synthesis || index < 0) return;
        // The choice is first copied into the settings window because OnVoiceChanged reads it from
        // there; both combos thus share one path.
        synthesis->SetCurSel(synthid::kVoice, index);
        OnVoiceChanged();
    });
    OnCommand(kIdWordPauseCombo, [this] {
        int index = m_ribbon.Selection(kIdWordPauseCombo);
        if (index < 0 || index > 4) index = 0;
        g_wordPauseIndex = index;
        if (SynthesisSettingsWindow) SynthesisSettingsWindow->SetCurSel(synthid::kWordPause, index);
        SaveConfiguration(*this);
    });
    OnCommand(kIdFollowModeCombo, [this] {
        DialogSynt* synthesis = SynthesisSettingsWindow;
        const int item = m_ribbon.Selection(kIdFollowModeCombo);
        if (!synthesis) return;
        if (item >= 0 && item < 6) {
            // Checked before the call, since OnFollowBoxChanged decides by the state of the box.
            synthesis->SetCheck(kFollowBoxes[item], true);
            OnFollowBoxChanged(item);
        } else {
            // Choosing no follow means unchecking each box in turn, and each call clears the flag
            // of its own box.
            for (int i = 0; i < 6; ++i) {
                synthesis->SetCheck(kFollowBoxes[i], false);
                OnFollowBoxChanged(i);
            }
        }
        // A reading under way is stopped, so no segment begins in one follow mode and ends in
        // another.
        if (g_speakingState) StopSpeechAndRestore();
        if (CMorello2View* v = GetActiveEditView()) v->setFocus();
    });

    // The synthesis settings window's own controls.
    DialogSynt* synthesis = SynthesisSettingsWindow;
    // The handlers below capture this pointer, so they rely on the window living as long as its
    // controls can send notifications.
    if (synthesis) {
        // The selection stays visible while reading in the selection mode (the start-up mode).
        g_highlightBySelection = synthesis->m_followWindowsHighlight;
        using platform::ui::Notify;
        synthesis->On(Notify::SelChange, synthid::kVoice, [this] { OnVoiceChanged(); });
        synthesis->On(Notify::Scroll, synthid::kRate, [this, synthesis] {
            // The way back from the ribbon's speed handler: position 13 gives rate 3 and shows 130
            // on the ribbon, both as text and on the slider.
            synthesis->m_rate = synthesis->Pos(synthid::kRate) - 10;
            SetVoiceRate(synthesis->m_rate);
            m_ribbon.SetText(kIdSpeedSlider, std::to_string(synthesis->Pos(synthid::kRate) * 10));
            SetRibbonSlider(*this, kIdSpeedSlider, synthesis->Pos(synthid::kRate) * 10);
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::Scroll, synthid::kSpellingRate, [this, synthesis] {
            // The spelling rate is taken over only when there is a voice; the configuration is
            // saved either way.
            if (Voice()) synthesis->m_spellingRate = synthesis->Pos(synthid::kSpellingRate);
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::Scroll, synthid::kVolume, [this, synthesis] {
            // The setting keeps the new volume even without a voice, but the ribbon then isn't
            // updated.
            synthesis->m_volume = synthesis->Pos(synthid::kVolume);
            if (Voice()) {
                Voice()->SetVolume(synthesis->m_volume);
                m_ribbon.SetText(kIdVolumeSlider, std::to_string(synthesis->m_volume));
                SetRibbonSlider(*this, kIdVolumeSlider, synthesis->m_volume);
            }
            SaveConfiguration(*this);
        });
        for (int i = 0; i < 6; ++i)
            synthesis->On(Notify::Clicked, kFollowBoxes[i], [this, i] { OnFollowBoxChanged(i); });
        synthesis->On(Notify::Clicked, synthid::kWordColour, [this, synthesis] {
            synthesis->m_wordColour = ToColorRef(synthesis->Colour(synthid::kWordColour));
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::Clicked, synthid::kLineColour, [this, synthesis] {
            synthesis->m_lineColour = ToColorRef(synthesis->Colour(synthid::kLineColour));
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::SelChange, synthid::kWordPause, [this, synthesis] {
            const int index = synthesis->CurSel(synthid::kWordPause);
            // With no valid choice the previous pause is kept, whereas the ribbon's handler falls
            // back to 0.
            if (index >= 0 && index <= 4) {
                g_wordPauseIndex = index;
                m_ribbon.SetSelection(kIdWordPauseCombo, index);
            }
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::SelChange, synthid::kNumberReading, [this, synthesis] {
            // No selection is reported as a negative index and counts as the first entry.
            g_numberingCountry = std::max(0, synthesis->CurSel(synthid::kNumberReading));
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::EditChange, synthid::kUnreadCharacters, [this, synthesis] {
            g_ignoredCharacters = synthesis->Text1252(synthid::kUnreadCharacters);
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::Clicked, synthid::kSpellTypedWord, [this, synthesis] {
            g_spellTypedWord = synthesis->IsChecked(synthid::kSpellTypedWord) ? 1 : 0;
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::Clicked, synthid::kReadTypedSentence, [this, synthesis] {
            g_readTypedSentence = synthesis->IsChecked(synthid::kReadTypedSentence) ? 1 : 0;
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::Clicked, synthid::kReadPunctuation, [this, synthesis] {
            g_readingPunctuation = synthesis->IsChecked(synthid::kReadPunctuation) ? 1 : 0;
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::Clicked, synthid::kMagnifierInvert, [this, synthesis] {
            synthesis->m_magnifierInvert = synthesis->IsChecked(synthid::kMagnifierInvert) ? 1 : 0;
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::Clicked, synthid::kMagnifierHighRes, [this, synthesis] {
            synthesis->m_magnifierHighRes = synthesis->IsChecked(synthid::kMagnifierHighRes) ? 1 : 0;
            SaveConfiguration(*this);
        });
        synthesis->On(Notify::Clicked, synthid::kNumpadCommands, [this, synthesis] {
            // The keypad shortcuts are registered or released at once with the box, not at the
            // next start.
            RegisterNumpadHotKeys(synthesis->IsChecked(synthid::kNumpadCommands) ? 1 : 0);
            SaveConfiguration(*this);
        });
        // The boxes that are only kept with the configuration.
        for (int id : {synthid::kEchoInEditor, synthid::kEchoInOtherPrograms, synthid::kReadTypedWord,
                       synthid::kKeepFinalMuteESyllable, synthid::kKeepCapitalWords, synthid::kPauseBetweenSyllables,
                       synthid::kKeepSourceFormat, synthid::kReadWithoutCopying, synthid::kHideEditorAfterReading})
            synthesis->On(Notify::Clicked, id, [this] { SaveConfiguration(*this); });
        // The reading bar shows this option on its own picture too.
        synthesis->On(Notify::Clicked, synthid::kOpenEditorOnReading, [this] {
            if (ReadingBar) ReadingBar->ShowOpenEditorOnRead();
            SaveConfiguration(*this);
        });
        for (int id : {synthid::kMagnifierZoom, synthid::kPauseList2, synthid::kPauseList1})
            synthesis->On(Notify::SelChange, id, [this] { SaveConfiguration(*this); });
        synthesis->On(Notify::Clicked, synthid::kPronunciations, [] {
            if (PronunciationsWindow) PronunciationsWindow->ShowWindow();
        });
        synthesis->On(Notify::Clicked, synthid::kClose, [synthesis] {
            // The editor is activated before it takes the focus, because a widget in an inactive
            // window doesn't receive the keyboard.
            synthesis->HideWindow();
            if (CMorello2View* v = GetActiveEditView()) {
                v->activateWindow();
                v->setFocus();
            }
        });
        synthesis->On(Notify::Clicked, synthid::kSaveAsDefault, [this] { SaveConfiguration(*this); });
    }

    for (const VoiceLanguage& language : kVoiceLanguages)
        OnCommand(language.command, [this, code = language.code] { OnVoiceLanguage(code); });
    // The flags of the synthesis settings choose a voice of their language.
    if (synthesis) {
        // Pairs each flag picture with the language codes of kVoiceLanguages, so a click does the
        // same as the ribbon command.
        constexpr std::pair<int, int> kFlags[] = {{synthid::kFrenchVoices, 1},         {synthid::kEnglishVoices, 2},
                                                  {synthid::kGermanVoices, 3},         {synthid::kSpanishVoices, 4},
                                                  {synthid::kCanadianFrenchVoices, 5}, {synthid::kItalianVoices, 6},
                                                  {synthid::kDutchVoices, 7}};
        for (const auto& [picture, code] : kFlags)
            synthesis->On(platform::ui::Notify::Clicked, picture, [this, synthesis, code = code] {
                OnVoiceLanguage(code);
                if (code == 4) synthesis->ShowWindow();
            });
    }

    // The keypad's reading actions.
    SetReadingActionHook([this](ReadingAction action) {
        // Looked up for each action. Stop, pause and read go to the reading bar when there is one,
        // as it also handles text of other applications; the actions on words and sentences
        // concern the editor and are dropped without a view.
        CMorello2View* v = GetActiveEditView();
        switch (action) {
        case ReadingAction::StopReading:
            if (ReadingBar)
                ReadingBar->OnStopReading();
            else
                OnStopReading();
            break;
        case ReadingAction::PauseResume:
            if (ReadingBar)
                ReadingBar->OnPauseResume();
            else
                OnPauseResume();
            break;
        case ReadingAction::ReadText:
            // The bar reads the application in front, or the editor when the program is in front.
            if (ReadingBar)
                ReadingBar->OnReadText();
            else if (v)
                v->OnStartReading();
            break;
        case ReadingAction::ReadSentenceAtCaret:
            if (v) v->ReadSentenceAtCaret();
            break;
        case ReadingAction::ReadWordAtCaret:
            if (v) v->ReadWordAtCaret();
            break;
        case ReadingAction::RepeatLastReading:
            if (v) v->RepeatLastReading();
            break;
        case ReadingAction::ReadNextWord:
            if (v) v->ReadNextWord();
            break;
        case ReadingAction::MoveReadingToStart:
            if (v) v->OnGoToTextStart();
            break;
        case ReadingAction::ReadNextWordSpelled:
            if (v) v->ReadNextWordSpelled();
            break;
        case ReadingAction::ReadExternalSelection:
            // Copied into the reading document without being read; the editor then shows.
            if (ReadingBar) ReadingBar->ReadExternalSelection(0);
            break;
        }
    });
}

// Selects a voice of the language, or tells the user that it is missing. Without the settings
// window no voice can be selected, so the message is shown then as well.
void CMainFrame::OnVoiceLanguage(int code) {
    DialogSynt* synthesis = SynthesisSettingsWindow;
    bool found = false;
    if (synthesis)
        // The last voice of the language is the one left selected.
        for (int i = 0; i < g_voiceCount && i < int(g_voiceLanguages.size()); ++i) {
            const int language = g_voiceLanguages[size_t(i)];
            // A voice matches by the code itself or by ten times it: code 2 takes 2 and 20. As the
            // codes run from 1 to 7, their tenfold values can't be confused with another
            // language's code.
            if (language != code && language != code * 10) continue;
            found = true;
            // The index of the voice list serves for both combos too, so all three must keep the
            // same order.
            synthesis->SetCurSel(synthid::kVoice, i);
            m_ribbon.SetSelection(kIdVoiceCombo, i);
            SelectVoice(i, 0);
        }
    if (found) {
        SyncVoiceLanguageImage();
        SaveConfiguration(*this);
        return;
    }
    EnsureVoiceInstalled(code);
}

// Shows the message for the language and returns false in every case; a code that isn't in the
// table gets no message.
bool CMainFrame::EnsureVoiceInstalled(int code) {
    // The voice packages of the Windows suite cannot be installed here: the package counts as missing.
    for (const VoiceLanguage& language : kVoiceLanguages)
        if (language.code == code) {
            // Built in cp1252 like the names in the table and converted for display. The literal
            // is cut before "charger" because "c" would be read as part of the escape.
            const std::string text = std::string("Le fichier d'installation de la voix de synth\xE8se ") +
                                     language.missing +
                                     " n'est pas pr\xE9sent sur votre ordinateur, vous devez t\xE9l\xE9"
                                     "charger et installer la version Tellaro compl\xE8te ( https://tellaro.example )";
            platform::ui::Warning(platform::FromCp1252(text));
        }
    return false;
}

// The common end of every voice choice made in a combo: the window's selection is copied to the
// ribbon, the voice is selected, and only then are the language picture and the saved
// configuration brought up to date.
void CMainFrame::OnVoiceChanged() {
    DialogSynt* synthesis = SynthesisSettingsWindow;
    if (!synthesis) return;
    const int index = synthesis->CurSel(synthid::kVoice);
    TraceLine(FormatText("combo voice %d\n", index));
    m_ribbon.SetSelection(kIdVoiceCombo, index);
    SelectVoice(index, 0);
    SyncVoiceLanguageImage();
    SaveConfiguration(*this);
}
