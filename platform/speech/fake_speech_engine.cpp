// The fake speech engine: a record of texts and a hand-driven event stream.
#include "platform/speech/fake_speech_engine.h"

#include "platform/audio/wav_file.h"
#include "platform/speech/spoken_words.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace platform::speech {

// Simulates speech by turning each text into a stream of events that a caller steps through, with
// no audio produced. Speak and SpeakSilence record the request and pass it to Queue, which builds
// the stream; Advance takes one event at a time, updates the status and hands it to Push. Push
// stores it for GetEvent and schedules a single notification for a burst. While an output path is
// set, words and silences are counted, and the WAV file is only written when the output changes.
FakeSpeechEngine::FakeSpeechEngine(std::vector<VoiceInfo> voices) : m_voices(std::move(voices)) {
    if (m_voices.empty()) {
        m_voices.push_back({"fake fr-FR Française", "Française", "fr-FR", "fr", 2, false});
        m_voices.push_back({"fake en-GB English", "English", "en-GB", "en", 1, false});
    }
    m_voice = m_voices.front().token;
}

FakeSpeechEngine::~FakeSpeechEngine() {
    *m_alive = false;
}

bool FakeSpeechEngine::SetVoice(const std::string& token) {
    if (std::none_of(m_voices.begin(), m_voices.end(), [&](const VoiceInfo& v) { return v.token == token; }))
        return false;
    m_voice = token;
    return true;
}

uint32_t FakeSpeechEngine::Speak(std::string_view text1252, unsigned flags) {
    if (flags & kPurgeBeforeSpeak) {
        ++m_purges;
        // Only a stream that has already delivered an event gets an interrupted end; streams still
        // waiting vanish without any event.
        if (!m_streams.empty() && m_streams.front().started) {
            SpeechEvent end;
            end.kind = EventKind::EndStream;
            end.stream = m_streams.front().number;
            end.interrupted = true;
            Push(end);
        }
        m_streams.clear();
    }
    if (text1252.empty()) {
        // A pure purge is still recorded, with stream number 0, so tests can see it among the
        // spoken texts.
        if (flags & kPurgeBeforeSpeak)
            m_spoken.push_back({std::string(), flags, 0, m_voice, m_rate, m_volume, m_output});
        return 0;
    }
    const auto words = SpokenWords(text1252);
    m_outputWords += words.size();
    return Queue({std::string(text1252), flags, 0, m_voice, m_rate, m_volume, m_output}, words);
}

uint32_t FakeSpeechEngine::SpeakSilence(int milliseconds, unsigned flags) {
    // The purge goes through Speak as its own record, and the flag is then removed from the
    // silence's record.
    if (flags & kPurgeBeforeSpeak) Speak({}, kPurgeBeforeSpeak | (flags & kSpeakAsync));
    if (milliseconds <= 0) return 0;
    m_outputSilenceMs += milliseconds;
    Spoken spoken{std::string(), flags & ~unsigned(kPurgeBeforeSpeak), 0, m_voice, m_rate, m_volume, m_output};
    spoken.silenceMs = milliseconds;
    return Queue(std::move(spoken), {});
}

uint32_t FakeSpeechEngine::Queue(Spoken spoken, const std::vector<WordSpan>& words) {
    // Incrementing first makes numbers start at 1, leaving 0 to mean that nothing was queued.
    const uint32_t number = ++m_lastStream;
    m_status.lastQueued = number;
    spoken.stream = number;
    // Copied out because spoken is moved from on the next line but the flags are needed at the
    // end.
    const unsigned flags = spoken.flags;
    m_spoken.push_back(std::move(spoken));
    Stream stream{number, {}, false};
    SpeechEvent start;
    start.kind = EventKind::StartStream;
    start.stream = number;
    stream.events.push_back(start);
    for (const auto& word : words) {
        SpeechEvent boundary;
        boundary.kind = EventKind::WordBoundary;
        boundary.stream = number;
        boundary.position = word.position;
        boundary.length = word.length;
        stream.events.push_back(boundary);
    }
    SpeechEvent end;
    end.kind = EventKind::EndStream;
    end.stream = number;
    stream.events.push_back(end);
    m_streams.push_back(std::move(stream));
    // A synchronous call plays everything queued, including earlier streams, before it returns.
    if (m_autoPlay || !(flags & kSpeakAsync)) PlayAll();
    return number;
}

bool FakeSpeechEngine::Advance() {
    while (!m_streams.empty() && m_streams.front().events.empty())
        m_streams.pop_front();
    if (m_streams.empty()) return false;
    Stream& stream = m_streams.front();
    const SpeechEvent event = stream.events.front();
    stream.events.pop_front();
    stream.started = true;
    if (event.kind == EventKind::StartStream) {
        m_status.currentStream = event.stream;
        // Clears the previous stream's last word, so Status does not report it for the new stream.
        m_status.wordPosition = m_status.wordLength = 0;
    } else if (event.kind == EventKind::WordBoundary) {
        m_status.wordPosition = event.position;
        m_status.wordLength = event.length;
    }
    Push(event);
    // Removing the finished stream at once lets Status report silence and keeps a later purge from
    // adding a second end.
    if (stream.events.empty()) m_streams.pop_front();
    return true;
}

void FakeSpeechEngine::PlayAll() {
    while (Advance()) {
    }
}

// The timeout is ignored, since playing takes no real time.
bool FakeSpeechEngine::WaitUntilDone(int) {
    if (m_autoPlay) PlayAll();
    return m_streams.empty();
}

SpeechStatus FakeSpeechEngine::Status() const {
    SpeechStatus status = m_status;
    status.speaking = !m_streams.empty();
    return status;
}

void FakeSpeechEngine::Push(const SpeechEvent& event) {
    // The callback is copied under the lock but run after its release, because it may call
    // GetEvent, which takes the same mutex.
    std::function<void()> notify;
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        if (m_notify && !m_notifyPending) {
            m_notifyPending = true;
            notify = m_notify;
        }
    }
    if (!notify) return;
    // A queued call can outlive the engine; the weak pointer expires with m_alive, and the call
    // then does nothing.
    const std::weak_ptr<bool> alive = m_alive;
    const auto run = [this, alive, notify] {
        if (!alive.lock()) return;
        {
            std::lock_guard lock(m_mutex);
            // Cleared before the callback runs, so an event pushed during it schedules another
            // notification.
            m_notifyPending = false;
        }
        notify();
    };
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, run, Qt::QueuedConnection);
    else
        run();
}

bool FakeSpeechEngine::GetEvent(SpeechEvent& event) {
    std::lock_guard lock(m_mutex);
    if (m_events.empty()) return false;
    event = m_events.front();
    m_events.pop_front();
    return true;
}

void FakeSpeechEngine::SetNotifyCallback(std::function<void()> callback) {
    std::lock_guard lock(m_mutex);
    m_notify = std::move(callback);
}

bool FakeSpeechEngine::SetOutputToWaveFile(const std::filesystem::path& path, const audio::WaveFormat& format) {
    // The earlier file must be written first, while its path, format and counts are still in
    // place; this happens even when the new output is refused.
    FinishOutputFile();
    if (m_failWaveFiles) return false;
    m_output = path;
    m_outputFormat = format.IsValid() ? format : audio::WaveFormat{22050, 16, 1};
    m_outputWords = 0;
    m_outputSilenceMs = 0;
    return true;
}

void FakeSpeechEngine::SetOutputToDefault() {
    FinishOutputFile();
}

// For example, at 22050 Hz, 16-bit mono, three words give 3 * 4410 = 13230 bytes and 500 ms of
// silence gives 11025 frames, or 22050 bytes: 35280 in all.
void FakeSpeechEngine::FinishOutputFile() {
    if (m_output.empty()) return;
    // A tenth of a second of silence per word spoken into the file, and the silences asked for.
    const size_t bytes =
        m_outputWords * (m_outputFormat.AverageBytesPerSecond() / 10) +
        size_t(m_outputSilenceMs * m_outputFormat.samplesPerSecond / 1000) * m_outputFormat.BlockAlign();
    // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80 rather than zero.
    std::vector<char> silence(bytes, m_outputFormat.bitsPerSample == 8 ? char(0x80) : char(0));
    audio::WriteWavFile(m_output, m_outputFormat, silence.data(), silence.size());
    // An empty path means no file is open, which makes a repeated call harmless.
    m_output.clear();
}

} // namespace platform::speech
