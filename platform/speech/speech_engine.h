// The speech engine: voices, rate and volume, queued speaking with purge, word events on the main thread.
#pragma once

#include "platform/audio/wave_device.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::speech {

/// An installed voice.
struct VoiceInfo {
    /// The voice's identity, unique and stable from one run to the next ("espeak-ng fr-FR French (France)").
    /// It holds the language tag after its first character, so patterns such as "fr-FR" find it.
    std::string token;
    std::string name;     ///< the engine's name of the voice ("French (France)", "french-mbrola-4")
    std::string language; ///< language tag with the region in capitals: "fr-FR", "en-GB", "de-DE", "fr-CA"
    std::string engineId; ///< what the engine selects the voice by
    int gender = 0;       ///< 0 unknown, 1 male, 2 female
    bool mbrola = false;  ///< spoken through an mbrola voice database
};

enum class EventKind { StartStream, WordBoundary, EndStream };

/// One speech event. Positions are byte offsets in the code page 1252 text given to Speak.
struct SpeechEvent {
    EventKind kind = EventKind::StartStream;
    uint32_t stream = 0;      ///< the number Speak returned
    int position = 0;         ///< word boundary: first byte of the word
    int length = 0;           ///< word boundary: bytes of the word
    bool interrupted = false; ///< end of stream: the stream was purged before its end
};

/// What the engine is doing now, as far as it has been heard.
struct SpeechStatus {
    bool speaking = false;      ///< a stream is queued or being spoken
    uint32_t currentStream = 0; ///< the stream being heard (or the last one heard)
    uint32_t lastQueued = 0;    ///< the number of the last stream queued
    int wordPosition = 0;       ///< the word being heard in the current stream (1252 offsets)
    int wordLength = 0;
};

/// Flags of Speak.
enum SpeakFlag : unsigned {
    kSpeakAsync = 0x1,       ///< return at once; without it Speak returns when the text has been spoken
    kPurgeBeforeSpeak = 0x2, ///< first cut off everything being spoken or waiting
};

/// A text-to-speech voice with its queue, as the program's speech object uses it. Every text is spoken as its
/// own stream, in the order of the calls. Events are delivered when the matching audio is heard (or written, for
/// a file), queued for GetEvent; the notify callback tells the main thread that events are waiting.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    /// The installed voices, French first.
    virtual std::vector<VoiceInfo> Voices() const = 0;

    /// Makes the voice with this token the one that speaks the next texts; false when there is none.
    virtual bool SetVoice(const std::string& token) = 0;
    virtual std::string Voice() const = 0;

    /// Speaking rate with SAPI's meaning: -10 to 10, 0 the voice's normal rate, each step about 12% faster
    /// (10 is three times as fast, -10 three times as slow). Applies to the texts queued afterwards.
    virtual void SetRate(int rate) = 0;
    virtual int Rate() const = 0;

    /// Volume 0 to 100 (100 the voice's full level), for the texts queued afterwards.
    virtual void SetVolume(int volume) = 0;
    virtual int Volume() const = 0;

    /// Queues a code page 1252 text (kSpeakAsync, kPurgeBeforeSpeak). An empty text only purges (when asked)
    /// and returns 0; otherwise the stream number (1, 2, ...). Without kSpeakAsync it returns when the text has
    /// been spoken or purged.
    virtual uint32_t Speak(std::string_view text1252, unsigned flags) = 0;

    /// Queues a stream of silence of that many milliseconds (a pause written into a recording, or heard), with
    /// the flags of Speak and its events (a start and an end, no word). Returns the stream number, 0 for none.
    virtual uint32_t SpeakSilence(int milliseconds, unsigned flags) = 0;

    /// Waits until every queued text has been spoken or purged; false when the timeout (ms, -1 for none) ran
    /// out first.
    virtual bool WaitUntilDone(int timeoutMs = -1) = 0;

    virtual SpeechStatus Status() const = 0;

    /// Takes the oldest waiting event; false when none waits. Events wait until they are taken.
    virtual bool GetEvent(SpeechEvent& event) = 0;

    /// Called on the main thread whenever new events wait (once for a burst of events).
    virtual void SetNotifyCallback(std::function<void()> callback) = 0;

    /// Sends the following texts into a WAV file of this format instead of the sound card, once the texts
    /// already queued are spoken. False when the file cannot be created.
    virtual bool SetOutputToWaveFile(const std::filesystem::path& path, const audio::WaveFormat& format) = 0;

    /// Gives the following texts back to the sound card; the WAV file, if any, is complete when this returns.
    virtual void SetOutputToDefault() = 0;

    /// Speaks a text into a WAV file and gives the output back to the sound card: SetOutputToWaveFile, a
    /// synchronous Speak, SetOutputToDefault. False when the file cannot be created.
    bool SpeakToWaveFile(const std::filesystem::path& path, std::string_view text1252, const audio::WaveFormat& format);
};

/// Options of the espeak-ng engine.
struct EspeakOptions {
    /// Creates the sound device (the selected audio backend unless set).
    std::function<std::unique_ptr<audio::WaveOut>()> outputFactory;
    /// List every language espeak-ng has, not only French, English, German, Spanish, Italian and Dutch.
    bool allLanguages = false;
};

/// The espeak-ng engine; null when espeak-ng cannot start (no data). It selects the first French voice,
/// rate 0 and volume 100.
std::unique_ptr<SpeechEngine> CreateEspeakEngine(EspeakOptions options = {});

/// The speech engine the program uses; null when none is installed (no speech: callers say so).
SpeechEngine* Engine();

/// Makes `engine` the one the program uses (null: none). Called once at start-up, or by tests.
void InstallEngine(std::unique_ptr<SpeechEngine> engine);

/// Start-up choice, in one place: espeak-ng on the selected audio backend; none when it cannot start (logged).
void InstallDefaultEngine();

} // namespace platform::speech
