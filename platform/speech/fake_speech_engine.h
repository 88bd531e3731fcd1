// The fake speech engine: records what it is asked to say and plays its events when a test says so.
#pragma once

#include "platform/speech/speech_engine.h"
#include "platform/speech/spoken_words.h"

#include <deque>
#include <memory>
#include <mutex>

namespace platform::speech {

/// A speech engine without sound. Every call is recorded; each stream yields a start, one word boundary per
/// word (the same words the real engine reports) and an end. With auto-play on (the default) a stream plays as
/// soon as it is queued; with it off, a test moves it on event by event with Advance. Notifications reach the
/// main thread queued, as the real engine's do.
class FakeSpeechEngine : public SpeechEngine {
public:
    struct Spoken {
        std::string text;
        unsigned flags = 0;
        uint32_t stream = 0;
        std::string voice;
        int rate = 0;
        int volume = 100;
        std::filesystem::path output; ///< empty for the sound card
        int silenceMs = 0;            ///< a stream of silence (its text empty)
    };

    /// Voices "fr-FR" and "en-GB" unless others are given.
    explicit FakeSpeechEngine(std::vector<VoiceInfo> voices = {});
    ~FakeSpeechEngine() override;

    std::vector<VoiceInfo> Voices() const override { return m_voices; }
    bool SetVoice(const std::string& token) override;
    std::string Voice() const override { return m_voice; }
    void SetRate(int rate) override { m_rate = std::clamp(rate, -10, 10); }
    int Rate() const override { return m_rate; }
    void SetVolume(int volume) override { m_volume = std::clamp(volume, 0, 100); }
    int Volume() const override { return m_volume; }
    uint32_t Speak(std::string_view text1252, unsigned flags) override;
    uint32_t SpeakSilence(int milliseconds, unsigned flags) override;
    /// Without auto-play nothing moves by itself: returns at once whether everything is done.
    bool WaitUntilDone(int timeoutMs = -1) override;
    SpeechStatus Status() const override;
    bool GetEvent(SpeechEvent& event) override;
    void SetNotifyCallback(std::function<void()> callback) override;
    bool SetOutputToWaveFile(const std::filesystem::path& path, const audio::WaveFormat& format) override;
    void SetOutputToDefault() override;

    const std::vector<Spoken>& SpokenTexts() const { return m_spoken; }
    int PurgeCount() const { return m_purges; }
    void SetAutoPlay(bool on) { m_autoPlay = on; }
    /// Plays the next event of the stream being spoken; false when nothing is left.
    bool Advance();
    /// Plays every event still to come.
    void PlayAll();
    /// Makes SetOutputToWaveFile fail, as an unwritable path does.
    void FailWaveFiles(bool fail) { m_failWaveFiles = fail; }

private:
    struct Stream {
        uint32_t number;
        std::deque<SpeechEvent> events;
        bool started = false;
    };
    void Push(const SpeechEvent& event);
    uint32_t Queue(Spoken spoken, const std::vector<WordSpan>& words);
    void FinishOutputFile();

    std::vector<VoiceInfo> m_voices;
    std::string m_voice;
    int m_rate = 0;
    int m_volume = 100;
    bool m_autoPlay = true;
    bool m_failWaveFiles = false;
    std::vector<Spoken> m_spoken;
    int m_purges = 0;
    std::deque<Stream> m_streams;
    uint32_t m_lastStream = 0;
    SpeechStatus m_status;
    std::filesystem::path m_output;
    audio::WaveFormat m_outputFormat;
    size_t m_outputWords = 0;
    int64_t m_outputSilenceMs = 0;
    mutable std::mutex m_mutex;
    std::deque<SpeechEvent> m_events;
    std::function<void()> m_notify;
    bool m_notifyPending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform::speech
