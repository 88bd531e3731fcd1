// The view's reading aloud: a range, the next word, the next word spelled, the repeat, the highlighting of the
// word being heard, long texts read segment after segment, and the recording of a reading into a WAV file.
#include "penwick/app/penwick_view.h"
#include "penwick/engine/character_classes.h"
#include "penwick/reading/reading_text.h"
#include "penwick/reading/speech_settings_dialog.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QPointer>
#include <QTimer>

namespace penwick {

namespace {

namespace speech = platform::speech;

constexpr int kStopWaitMs = 3000;

speech::SpeechEngine* Voice() {
    return speech::Engine();
}

bool WordCharAt(const std::string& text, int i) {
    const int n = static_cast<int>(text.size());
    if (i < 0 || i >= n) return false;
    const int prev = i > 0 ? static_cast<unsigned char>(text[i - 1]) : 0;
    const int next = i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : 0;
    return IsWordChar(prev, static_cast<unsigned char>(text[i]), next) != 0;
}

// The word that starts at or after `from`: [start, end), apostrophes inside it.
bool NextWord(const std::string& text, int from, int& start, int& end) {
    const int n = static_cast<int>(text.size());
    start = std::max(0, from);
    while (start < n && !WordCharAt(text, start))
        ++start;
    if (start >= n) return false;
    end = start;
    while (end < n && (WordCharAt(text, end) || text[end] == '\''))
        ++end;
    return true;
}

} // namespace

// ---- the voice's events ----

void CMorello2View::StopSpeaking() {
    if (speech::SpeechEngine* voice = Voice()) {
        voice->Speak("", speech::kPurgeBeforeSpeak);
        voice->WaitUntilDone(kStopWaitMs);
    }
}

void CMorello2View::StopReading() {
    ReadingState& r = m_reading;
    if (speech::SpeechEngine* voice = Voice()) {
        const speech::SpeechStatus status = voice->Status();
        if (!r.singleWordReading && status.speaking && r.streamBases.count(status.currentStream))
            r.readBase += status.wordPosition + status.wordLength;
    }
    r.segments.clear();
    r.segmentIndex = 0;
    StopSpeaking();
    // Take the events of what was cut off now, so that none of them moves the caret later.
    OnSpeechEvent();
    r.streamBases.clear();
    r.lastStream = 0;
    if (r.highlighted) {
        ClearReadingHighlight();
        r.highlighted = false;
    }
    if (r.recording) {
        // A recording cut short keeps what was written.
        if (speech::SpeechEngine* voice = Voice()) voice->SetOutputToDefault();
        r.recording = false;
    }
    r.speaking = false;
    int start = 0, end = 0;
    GetSel(start, end);
    r.lastReadEnd = end;
}

namespace {

// The word being read is drawn on the highlight colour by the view alone: the text keeps its own highlight
// colours, and a save while it is read never writes the reading's colour into the pupil's file.
void Highlight(CMorello2View& view, int start, int end, platform::ColorRef colour) {
    if (start >= end) return;
    view.SetReadingHighlight(start, end, colour);
}

void Unhighlight(CMorello2View& view) {
    view.ClearReadingHighlight();
}

} // namespace

void CMorello2View::OnSpeechEvent() {
    speech::SpeechEngine* voice = Voice();
    if (!voice) return;
    ReadingState& r = m_reading;
    speech::SpeechEvent event;
    while (voice->GetEvent(event)) {
        if (r.ignoreEvents) continue;
        const auto found = r.streamBases.find(event.stream);
        if (found == r.streamBases.end()) continue; // another speech (a typed character's echo)
        const int base = found->second;
        const bool follow = m_configuration.followText != 0;
        switch (event.kind) {
        case speech::EventKind::StartStream:
            if (base >= 0) {
                r.readBase = base;
                r.highlightStart = r.highlightEnd = base;
            }
            r.speaking = true;
            break;
        case speech::EventKind::WordBoundary: {
            if (r.lastReadEnd == kIgnoredReading || base < 0) break;
            const int length = GetTextLength();
            const int start = std::clamp(base + event.position, 0, length);
            const int end = std::clamp(start + event.length, start, length);
            if (follow && r.highlighted) Unhighlight(*this);
            r.highlighted = false;
            if (follow) {
                Highlight(*this, start, end, m_configuration.speechWindowColour);
                r.highlighted = true;
            }
            r.highlightStart = start;
            r.highlightEnd = end;
            SetSel(end, end);
            r.lastReadEnd = end;
            if (m_pReadingBar) m_pReadingBar->ShowSpokenWord(platform::FromCp1252(GetTextRange(start, end)));
            break;
        }
        case speech::EventKind::EndStream: {
            r.streamBases.erase(found);
            if (event.interrupted) break;
            // A long reading goes on with its next segment once the one heard has ended.
            if (event.stream == r.segmentStream && r.segmentIndex + 1 < static_cast<int>(r.segments.size())) {
                ++r.segmentIndex;
                const ReadingSegment& next = r.segments[r.segmentIndex];
                if (next.pauseSeconds > 0) {
                    const std::uint32_t silence = voice->SpeakSilence(next.pauseSeconds * 1000, speech::kSpeakAsync);
                    if (silence) r.streamBases[silence] = -1;
                }
                const std::uint32_t stream = voice->Speak(next.text, speech::kSpeakAsync);
                r.segmentStream = stream;
                if (stream) {
                    r.streamBases[stream] = next.start;
                    r.lastStream = stream;
                    break;
                }
            }
            if (event.stream != r.lastStream) break;
            r.speaking = false;
            if (r.lastReadEnd == kIgnoredReading) break;
            if (follow && r.highlighted) Unhighlight(*this);
            r.highlighted = false;
            SetSel(r.highlightEnd, r.highlightEnd);
            if (r.readEndPosition != 0) {
                r.lastReadEnd = r.readEndPosition;
                r.readEndPosition = 0;
            }
            r.highlightEnd = r.lastReadEnd;
            r.segments.clear();
            if (r.recording) {
                r.recording = false;
                voice->SetOutputToDefault();
                platform::ui::MessageBox(QStringLiteral("Fin de l'enregistrement"));
            }
            break;
        }
        }
    }
}

// ---- the reading commands ----

void CMorello2View::ReadFromWordCursor() {
    StopReading();
    // The caret goes one character past the end of the first word after the text's first character; the line
    // that holds it is read.
    const std::string text = GetText();
    int start = 0, end = 0;
    const int length = static_cast<int>(text.size());
    const int caret = NextWord(text, 1, start, end) ? std::min(end + 1, length) : length;
    SetSel(caret, caret);
    const int first = LineIndex(LineFromChar(caret));
    const int last = first + LineLength(first);
    StopReading();
    ReadRange(first, last);
}

void CMorello2View::ReadRange(int start, int end) {
    ReadingState& r = m_reading;
    RemoveShownCompletion(); // read what the pupil wrote, not the end of a suggestion shown after the caret
    StopSpeaking();
    r.ignoreEvents = false;
    if (start == -3) GetSel(start, end);
    const bool recording = r.recording;
    const std::filesystem::path recordingPath = r.recordingPath;
    r.recording = false; // StopReading must not end the recording this reading is for
    StopReading();
    r.recording = recording;
    r.lastReadingKind = 1;
    const std::string text = GetText();
    ReadingRange(text, start, end);
    r.lastReadStart = start;
    r.lastReadEnd = end;
    r.readEndPosition = end;
    r.readStart = r.readBase = start;
    speech::SpeechEngine* voice = Voice();
    if (!voice || start >= end) {
        if (r.recording && voice) {
            // Nothing to read (a text of signs alone): the recording ends at once, and says so.
            voice->SetOutputToDefault();
            r.recording = false;
            platform::ui::MessageBox(QStringLiteral("Fin de l'enregistrement"));
        }
        return;
    }
    if (!r.notifyInstalled) {
        QPointer<CMorello2View> self(this);
        voice->SetNotifyCallback([self] {
            if (self) self->OnSpeechEvent();
        });
        r.notifyInstalled = true;
    }
    std::string range = text.substr(start, end - start);
    PlainTypography(range);
    // A long text, or one holding pause tags, is spoken segment after segment; each one is queued when the one
    // before has ended, so the whole text is read.
    if (static_cast<int>(range.size()) > kWholeReadingLimit || range.find("<#") != std::string::npos) {
        r.segments = SplitIntoReadingSegments(range, start, true);
        r.segmentIndex = 0;
        r.segmentStream = 0;
        // Entry 0 is empty: ending a stream that is not there starts segment 1.
        while (r.segmentIndex + 1 < static_cast<int>(r.segments.size())) {
            ++r.segmentIndex;
            const ReadingSegment& segment = r.segments[r.segmentIndex];
            if (segment.text.empty()) continue;
            if (segment.pauseSeconds > 0 && r.segmentIndex > 1) {
                const std::uint32_t silence = voice->SpeakSilence(segment.pauseSeconds * 1000, speech::kSpeakAsync);
                if (silence) r.streamBases[silence] = -1;
            }
            r.segmentStream = voice->Speak(segment.text, speech::kSpeakAsync);
            if (r.segmentStream) {
                r.streamBases[r.segmentStream] = segment.start;
                r.lastStream = r.segmentStream;
            }
            break;
        }
        return;
    }
    const std::uint32_t stream = voice->Speak(range, speech::kSpeakAsync);
    if (stream) {
        r.streamBases[stream] = start;
        r.lastStream = stream;
    }
}

void CMorello2View::OnGoToTextStart() {
    StopReading();
    SetSel(0, 0);
    setFocus();
}

void CMorello2View::OnReadNextWord() {
    ReadingState& r = m_reading;
    int s = 0, e = 0;
    GetSel(s, e);
    r.lastReadStart = s;
    r.lastReadEnd = e;
    int start = 0, end = 0;
    if (!NextWord(GetText(), s, start, end)) return;
    r.singleWordReading = 1;
    ReadRange(start, end);
    r.lastReadStart = start;
    r.lastReadEnd = end;
    r.readEndPosition = end + 1;
    r.singleWordReading = 0;
    r.lastReadingKind = 2;
}

void CMorello2View::OnSpellNextWord() {
    ReadingState& r = m_reading;
    int s = 0, e = 0;
    GetSel(s, e);
    const std::string text = GetText();
    int start = 0, end = 0;
    if (!NextWord(text, s, start, end)) return;
    speech::SpeechEngine* voice = Voice();
    StopReading();
    r.ignoreEvents = false;
    r.singleWordReading = 1;
    if (voice) {
        if (!r.notifyInstalled) {
            QPointer<CMorello2View> self(this);
            voice->SetNotifyCallback([self] {
                if (self) self->OnSpeechEvent();
            });
            r.notifyInstalled = true;
        }
        // Each letter is its own stream, so that its word event highlights it; the pauses are silences of the
        // voice, and the window stays free while the word is spelled.
        const int pauseMs = std::clamp(10 - m_configuration.spellingSpeedPosition, 0, 10) * 100;
        for (int i = start; i < end; ++i) {
            if (pauseMs > 0) {
                const std::uint32_t silence = voice->SpeakSilence(pauseMs, speech::kSpeakAsync);
                if (silence) r.streamBases[silence] = -1;
            }
            const std::uint32_t letter = voice->Speak(text.substr(i, 1), speech::kSpeakAsync);
            if (letter) r.streamBases[letter] = i;
            const std::uint32_t after = voice->SpeakSilence(pauseMs + 200, speech::kSpeakAsync);
            if (after) r.streamBases[after] = -1;
        }
        std::string word = text.substr(start, end - start);
        PlainTypography(word);
        const std::uint32_t whole = voice->Speak(word, speech::kSpeakAsync);
        if (whole) {
            r.streamBases[whole] = start;
            r.lastStream = whole;
        }
    }
    r.lastReadStart = start;
    r.lastReadEnd = end;
    r.readEndPosition = end + 1;
    r.singleWordReading = 0;
    r.lastReadingKind = 3;
}

void CMorello2View::OnRepeatLastReading() {
    ReadingState& r = m_reading;
    setFocus();
    if (r.lastReadStart < 0 || r.lastReadEnd < 0) return; // the last speech was an echo
    if (r.lastReadingKind == 2 || r.lastReadingKind == 3) {
        SetSel(r.lastReadStart, r.lastReadEnd);
        if (r.lastReadingKind == 2)
            OnReadNextWord();
        else
            OnSpellNextWord();
        return;
    }
    ReadRange(r.lastReadStart, r.lastReadEnd);
}

void CMorello2View::SpeakTextRun(int n) {
    const std::string text = GetText();
    int index = 0;
    int i = 0;
    const int size = static_cast<int>(text.size());
    while (i < size) {
        while (i < size && !IsVowelOrConsonant(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= size) break;
        int j = i;
        while (j < size && IsVowelOrConsonant(static_cast<unsigned char>(text[j])))
            ++j;
        if (index == n) {
            if (speech::SpeechEngine* voice = Voice()) voice->Speak(text.substr(i, j - i), speech::kSpeakAsync);
            break;
        }
        ++index;
        i = j;
    }
    m_reading.textRunIndex = n + 1;
}

void CMorello2View::OnReadNextTextRun() {
    SpeakTextRun(m_reading.textRunIndex);
}

// ---- recording into a WAV file ----

bool CMorello2View::SaveSpeechToWav(const std::string& path) {
    speech::SpeechEngine* voice = Voice();
    if (!voice) return false;
    platform::audio::WaveFormat format;
    format.samplesPerSecond = 16000;
    format.bitsPerSample = 16;
    format.channels = 2;
    if (!voice->SetOutputToWaveFile(std::filesystem::path(path), format)) return false;
    m_reading.recording = true;
    m_reading.recordingPath = path;
    ReadRange(-3, -3);
    return true;
}

void CMorello2View::OnRecordToWav() {
    StopReading();
    const QString path = platform::ui::GetSaveFileName(
        QString(), QStringLiteral("Fichiers WAV  (*.wav)|*.wav|Tous les fichiers (*.*)|*.*||"), QStringLiteral("wav"));
    if (path.isEmpty()) return;
    if (!SaveSpeechToWav(platform::ToCp1252(path)))
        platform::ui::Warning(QStringLiteral("Le fichier %1 ne peut pas être créé.").arg(path));
}

bool CMorello2View::OnReadingCommand(int id) {
    switch (id) {
    case readcmd::kStartReading:
        ReadRange(-3, -3);
        return true;
    case readcmd::kStopReading:
        StopReading();
        return true;
    case readcmd::kGoToTextStart:
        OnGoToTextStart();
        return true;
    case readcmd::kRepeatLastReading:
        OnRepeatLastReading();
        return true;
    case readcmd::kReadNextTextRun:
        OnReadNextTextRun();
        return true;
    case readcmd::kReadNextWord:
        OnReadNextWord();
        return true;
    case readcmd::kSpellNextWord:
        OnSpellNextWord();
        return true;
    case readcmd::kRecordToWav:
        OnRecordToWav();
        return true;
    case viewcmd::kReadingBar:
        if (QWidget* bar = ReadingToolBar()) {
            bar->showNormal();
            bar->raise();
            bar->activateWindow();
        }
        return true;
    default:
        return false;
    }
}

} // namespace penwick
