// The espeak-ng speech engine: one synthesis thread makes every espeak call, one player thread times the events.
#include "platform/speech/speech_engine.h"

#include "platform/audio/pcm_converter.h"
#include "platform/speech/spoken_words.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

namespace platform::speech {
namespace {

using namespace std::chrono_literals;

// Each synthesis callback brings about this much sound.
constexpr int kSynthBufferMs = 50;
// The synthesiser runs at most this far ahead of what is heard, so a purge has little to throw away.
constexpr double kMaxAheadSeconds = 2.0;
// Buffers in the sound device at once.
constexpr size_t kDeviceSlots = 12;
// The sound card is let go after this long without speech, so other programs can have it.
constexpr auto kDeviceIdleClose = 2s;
// Events that nobody takes are not kept for ever.
constexpr size_t kMaxWaitingEvents = 20000;

constexpr int kMinWordsPerMinute = 80;
constexpr int kMaxWordsPerMinute = 450;
constexpr double kNormalWordsPerMinute = 175.0;

// Exponential scale, so equal steps of the rate change the speed by equal factors: rate -10 gives
// 175 / 3, about 58 words a minute, rate 0 gives 175 and rate 10 gives 525. A rate out of range
// counts as the nearest end.
double TargetWordsPerMinute(int rate) {
    return kNormalWordsPerMinute * std::pow(3.0, std::clamp(rate, -10, 10) / 10.0);
}

// The speed espeak-ng is asked for. Rates 9 and 10 both end at 450 (470 and 525 before the clamp),
// and rates -8 to -10 all end at 80, where WordGap makes the remaining difference.
int WordsPerMinute(int rate) {
    return std::clamp(static_cast<int>(std::lround(TargetWordsPerMinute(rate))), kMinWordsPerMinute,
                      kMaxWordsPerMinute);
}

// espeak-ng speaks no slower than 80 words a minute; the slowest rates add a pause after each word instead, so
// that rate -10 is still about three times as slow as rate 0. The pause is in espeak-ng's units (about 20 ms at
// its slowest speed), measured on French sentences.
constexpr double kWordGapScale = 22.0;

// Zero down to rate -7, whose target of about 81 words a minute espeak-ng can reach itself. Below
// that the gap grows with the missing slowness: rate -8 gives 2, rate -9 gives 5, and rate -10
// gives 22 * (80 / 58.3 - 1), rounded to 8.
int WordGap(int rate) {
    const double target = TargetWordsPerMinute(rate);
    if (target >= kMinWordsPerMinute) return 0;
    return static_cast<int>(std::lround(kWordGapScale * (kMinWordsPerMinute / target - 1.0)));
}

// The languages the suite's programs offer, in the order their voices are listed, with the region a bare
// language code stands for.
struct KnownLanguage {
    const char* code;
    const char* defaultTag;
};
constexpr KnownLanguage kKnownLanguages[] = {
    {"fr", "fr-FR"}, {"en", "en-GB"}, {"de", "de-DE"}, {"es", "es-ES"}, {"it", "it-IT"}, {"nl", "nl-NL"},
};

// "fr-fr" -> "fr-FR", "fr" -> "fr-FR", "en-us" -> "en-US", "es-419" -> "es-419".
std::string LanguageTag(std::string language) {
    const auto dash = language.find('-');
    std::string base = language.substr(0, dash);
    for (char& c : base)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A bare code of a language outside the table stays bare: "pl" stays "pl".
    if (dash == std::string::npos) {
        for (const auto& known : kKnownLanguages) {
            if (base == known.code) return known.defaultTag;
        }
        return base;
    }
    // Everything after the first dash is the region and goes to upper case, further dashes
    // included: "en-gb-scotland" becomes "en-GB-SCOTLAND".
    std::string region = language.substr(dash + 1);
    for (char& c : region)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return base + "-" + region;
}

// The place of the tag's base language in the table, whatever its region: "fr-BE" gives 0, "en-US"
// gives 1. A language not in the table gives the table's size, so it sorts after the known ones
// and IsKnownLanguage can tell it apart.
int LanguageRank(const std::string& tag) {
    const std::string base = tag.substr(0, tag.find('-'));
    for (size_t i = 0; i < std::size(kKnownLanguages); ++i) {
        if (base == kKnownLanguages[i].code) return static_cast<int>(i);
    }
    return static_cast<int>(std::size(kKnownLanguages));
}

bool IsKnownLanguage(const std::string& tag) {
    return LanguageRank(tag) < static_cast<int>(std::size(kKnownLanguages));
}

bool FileExists(const std::string& path) {
    // The overload with an error code does not throw on a failed lookup: a path that is missing or
    // cannot be read simply counts as no file.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// An mbrola voice speaks only when the mbrola program and its voice database are installed.
bool MbrolaVoiceInstalled(const std::string& identifier) {
    // Looked up once per process: a program installed later is noticed at the next start.
    static const bool haveProgram = FileExists("/usr/bin/mbrola") || FileExists("/usr/local/bin/mbrola");
    if (!haveProgram) return false;
    // The database name is the last part of the identifier without its "mb-": "mb/mb-fr1" gives
    // "fr1", searched for as /usr/share/mbrola/fr1, then /usr/share/mbrola/fr1/fr1, then the same
    // two under voices/.
    const auto slash = identifier.rfind('/');
    std::string database = identifier.substr(slash == std::string::npos ? 0 : slash + 1);
    if (database.rfind("mb-", 0) == 0) database = database.substr(3);
    for (const char* root : {"/usr/share/mbrola/", "/usr/share/mbrola/voices/"}) {
        const std::string base = std::string(root) + database;
        if (FileExists(base) || FileExists(base + "/" + database)) return true;
    }
    return false;
}

// Makes an espeak-ng call, so it belongs on the synthesis thread; SynthHost::Main runs it once and
// engines filter the result. The array from espeak-ng ends with a null pointer, and a voice
// lacking a name, an identifier or a language is left out.
std::vector<VoiceInfo> ListVoices(bool allLanguages) {
    std::vector<VoiceInfo> voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        const espeak_VOICE* voice = list[i];
        if (!voice->languages || !voice->identifier || !voice->name) continue;
        VoiceInfo info;
        info.name = voice->name;
        info.engineId = voice->identifier;
        info.language = LanguageTag(voice->languages + 1); // the first byte is the priority
        info.gender = voice->gender;
        info.mbrola = info.engineId.rfind("mb/", 0) == 0;
        if (info.mbrola && !MbrolaVoiceInstalled(info.engineId)) continue;
        if (!allLanguages && !IsKnownLanguage(info.language)) continue;
        // The token is what SetVoice and Voice exchange with callers, while engineId is what
        // espeak-ng is given. Changing this format makes tokens kept by a caller unknown to
        // SetVoice.
        info.token = std::string(info.mbrola ? "mbrola " : "espeak-ng ") + info.language + " " + info.name;
        voices.push_back(std::move(info));
    }
    // French first; within a language the tag of its home region first, espeak's own voice before mbrola's.
    std::stable_sort(voices.begin(), voices.end(), [](const VoiceInfo& a, const VoiceInfo& b) {
        // Tuples compare field by field. The base language comes second because all languages
        // outside the table share one rank and would otherwise mix. The home flag is negated
        // because false sorts before true: "fr-FR" gives (0, "fr", false, ...) and so comes before
        // "fr-BE" with (0, "fr", true, ...).
        const auto key = [](const VoiceInfo& v) {
            const std::string base = v.language.substr(0, v.language.find('-'));
            bool home = false;
            for (const auto& known : kKnownLanguages)
                home = home || (base == known.code && v.language == known.defaultTag);
            return std::make_tuple(LanguageRank(v.language), v.language.substr(0, v.language.find('-')), !home,
                                   v.language, v.mbrola, v.name);
        };
        return key(a) < key(b);
    });
    return voices;
}

class SynthHost;

// Callers queue commands; the synthesis thread takes them in order and turns texts into chunks of
// sound and word events; the player thread writes the chunks to the device and delivers events
// when the device has played up to them. A purge cuts through all three stages by means of
// m_serial.
class EspeakEngine final : public SpeechEngine {
public:
    explicit EspeakEngine(EspeakOptions options);
    ~EspeakEngine() override;
    // The sample rate is set only when espeak-ng runs, so it also tells whether the player thread
    // exists and the engine is attached to the host.
    bool Started() const { return m_sampleRate > 0; }

    std::vector<VoiceInfo> Voices() const override { return m_voices; }
    bool SetVoice(const std::string& token) override;
    std::string Voice() const override;
    // Takes effect with the next text queued: Queue copies rate and volume into the command, so
    // texts already waiting keep theirs.
    void SetRate(int rate) override { m_rate = std::clamp(rate, -10, 10); }
    int Rate() const override { return m_rate; }
    void SetVolume(int volume) override { m_volume = std::clamp(volume, 0, 100); }
    int Volume() const override { return m_volume; }
    uint32_t Speak(std::string_view text1252, unsigned flags) override;
    uint32_t SpeakSilence(int milliseconds, unsigned flags) override;
    bool WaitUntilDone(int timeoutMs) override;
    SpeechStatus Status() const override;
    bool GetEvent(SpeechEvent& event) override;
    void SetNotifyCallback(std::function<void()> callback) override;
    bool SetOutputToWaveFile(const std::filesystem::path& path, const audio::WaveFormat& format) override;
    void SetOutputToDefault() override;

private:
    // A change of output, done by the player once what comes before it has been heard.
    struct OutputSwitch {
        std::unique_ptr<audio::WaveOut> device; // an open file device; null for the sound card
        audio::WaveFormat format;
        // Guards done alone. The switch is held by shared pointers, so it outlives whichever of
        // the caller and the player lets go of it first.
        std::mutex mutex;
        std::condition_variable doneSignal;
        bool done = false;
    };
    struct Command {
        enum Kind { Speak, Voice, Output, Quit } kind = Speak;
        static Command Make(Kind kind) {
            Command command;
            command.kind = kind;
            return command;
        }
        uint32_t stream = 0;
        // The value of m_serial when the command was queued. A command or chunk whose serial
        // differs from the current one has been purged and is dropped wherever it is met.
        uint64_t serial = 0;
        std::string text1252;
        int silenceMs = 0; // a stream of silence instead of a text
        int rate = 0;
        int volume = 100;
        std::string voiceId;
        std::shared_ptr<OutputSwitch> output;
    };
    struct TimedEvent {
        uint64_t frame; // in stream frames at the synthesiser's rate
        SpeechEvent event;
    };
    // One piece of a stream, or an output switch queued among the sound so that it takes effect at
    // its place in the order. A piece may hold no samples, as the closing one does, and may be
    // first and last at once when the stream made no sound.
    struct Chunk {
        enum Kind { Audio, Output } kind = Audio;
        uint32_t stream = 0;
        uint64_t serial = 0;
        bool first = false;
        bool last = false;
        uint64_t streamFrame = 0; // stream frame of the first sample
        int sourceRate = 0;       // samples per second of the synthesiser (mbrola voices have their own)
        std::vector<int16_t> samples;
        std::vector<TimedEvent> events;
        std::shared_ptr<OutputSwitch> output;
    };
    // The device reads from storage through buffer until it gives the buffer back, so a slot must
    // not be touched between Write and its return to m_freeSlots.
    struct Slot {
        std::vector<char> storage;
        audio::WaveBuffer buffer;
    };

    friend class SynthHost;
    static int SynthCallback(short* wav, int count, espeak_EVENT* events);
    void SynthLoop();
    void SynthSpeak(const Command& command);
    int OnSynthesised(const short* wav, int count, const espeak_EVENT* events);
    void Enqueue(Command command);
    uint32_t Queue(Command command, unsigned flags);
    void Purge();

    void PlayerThread();
    void PlayChunk(Chunk& chunk);
    void SwitchOutput(const std::shared_ptr<OutputSwitch>& output, std::unique_lock<std::mutex>& lock);
    void EnsureDevice();
    void CloseDevice();
    void DispatchDue(bool all);
    void DoPurge(uint32_t upTo);
    void Deliver(const SpeechEvent& event);
    void Complete(uint32_t stream);
    // The callback the devices are opened with: it finds the slot through the buffer's user
    // pointer and makes it free again. It holds a plain pointer to the engine, so no device may
    // call it after the engine is gone.
    audio::BufferDoneCallback SlotReturner() {
        return [this](audio::WaveBuffer* buffer) {
            std::lock_guard lock(m_slotMutex);
            m_freeSlots.push_back(static_cast<Slot*>(buffer->user));
        };
    }

    EspeakOptions m_options;
    std::vector<VoiceInfo> m_voices;
    int m_sampleRate = 0;
    std::atomic<int> m_rate{0};
    std::atomic<int> m_volume{100};
    // Lets a notification still waiting in the application's event queue find out that the engine
    // has been destroyed; it is held there by a weak pointer.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    // Commands for the synthesis thread.
    mutable std::mutex m_commandMutex;
    std::condition_variable m_commandSignal;
    std::deque<Command> m_commands;
    std::string m_voiceToken;
    // Number of the newest stream, guarded by m_commandMutex. The first stream is 1, which leaves
    // 0 to mean "nothing queued" or "no stream".
    uint32_t m_lastStream = 0;
    // Raised by each purge. It changes under m_commandMutex, but is atomic because the synthesis
    // and player threads compare against it without that lock.
    std::atomic<uint64_t> m_serial{0};
    // State of the text being synthesised (synthesis thread only).
    const Command* m_job = nullptr;
    std::unique_ptr<WordTracker> m_tracker;
    uint64_t m_jobFrames = 0;
    int m_jobRate = 0;
    bool m_jobFirstSent = false;

    // Chunks for the player.
    std::mutex m_playerMutex;
    std::condition_variable m_playerSignal;
    std::condition_variable m_spaceSignal;
    std::condition_variable m_purgeSignal;
    std::deque<Chunk> m_chunks;
    // Samples waiting in m_chunks, at the synthesiser's rate and guarded by m_playerMutex;
    // OnSynthesised holds back on it.
    size_t m_queuedSamples = 0;
    uint32_t m_purgeUpTo = 0;
    bool m_purgeRequested = false;
    bool m_quit = false;
    std::thread m_playerThread;
    // Player state (player thread only).
    std::unique_ptr<audio::WaveOut> m_device;
    bool m_deviceIsFile = false;
    audio::WaveFormat m_deviceFormat;
    std::unique_ptr<audio::PcmConverter> m_converter;
    uint64_t m_deviceFrames = 0;                          // frames handed to the device since its last reset
    uint64_t m_streamStartDevice = 0;                     // device frame where the current stream began
    // Kept in rising order of device frame, since DispatchDue looks only at the front.
    std::deque<std::pair<uint64_t, SpeechEvent>> m_timed; // device frame, event
    // The stream whose start has been delivered but not its end, or 0; a purge uses it to know
    // whether an interrupted end is owed.
    uint32_t m_startedStream = 0;
    std::chrono::steady_clock::time_point m_lastSound;
    std::array<Slot, kDeviceSlots> m_slots;
    std::mutex m_slotMutex;
    std::vector<Slot*> m_freeSlots;

    // Status and events, read by any thread.
    mutable std::mutex m_statusMutex;
    std::condition_variable m_doneSignal;
    // The highest stream finished or purged. Streams end in order, so everything up to this number
    // counts as done.
    uint32_t m_completed = 0;
    SpeechStatus m_status;
    std::deque<SpeechEvent> m_events;
    std::function<void()> m_notify;
    // True from the moment a notification is arranged until it runs, so that a burst of events
    // leads to one call.
    bool m_notifyPending = false;
};

// The one thread that makes espeak-ng calls, for the whole process: espeak-ng keeps one state per process, and
// espeak_Terminate hangs in synchronous mode, so it is started once and never terminated. Engines take turns on it.
class SynthHost {
public:
    static SynthHost& Get() {
        // Never destroyed: an engine left installed until exit may still need it while statics go away.
        static SynthHost* host = new SynthHost;
        return *host;
    }
    bool Ok() const { return m_sampleRate > 0; }
    int SampleRate() const { return m_sampleRate; }
    const std::vector<VoiceInfo>& AllVoices() const { return m_voices; }

    // Runs the engine's command loop on the synthesis thread until it returns.
    void Attach(EspeakEngine* engine) {
        std::unique_lock lock(m_mutex);
        // One engine holds the host at a time: the constructor of a second one waits here until
        // the first engine's command loop has ended, which happens in its destructor.
        m_signal.wait(lock, [this] { return m_engine == nullptr; });
        m_engine = engine;
        m_signal.notify_all();
    }
    // The engine's destructor needs this: until the loop has returned, the synthesis thread still
    // uses the engine's members.
    void WaitDetached(EspeakEngine* engine) {
        std::unique_lock lock(m_mutex);
        m_signal.wait(lock, [&] { return m_engine != engine; });
    }

private:
    SynthHost() {
        std::promise<void> ready;
        auto started = ready.get_future();
        m_thread = std::thread([this, &ready] { Main(ready); });
        // Main fills in the voices and the sample rate before it sets the promise, so after this
        // wait they can be read without a lock. The wait also keeps the local promise alive while
        // the thread refers to it.
        started.get();
    }
    void Main(std::promise<void>& ready);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_signal;
    EspeakEngine* m_engine = nullptr;
    bool m_quit = false;
    int m_sampleRate = 0;
    std::vector<VoiceInfo> m_voices;
};

EspeakEngine::EspeakEngine(EspeakOptions options) : m_options(std::move(options)) {
    if (!m_options.outputFactory) m_options.outputFactory = [] { return audio::CreateWaveOut(); };
    for (auto& slot : m_slots)
        m_freeSlots.push_back(&slot);
    SynthHost& host = SynthHost::Get();
    // Without espeak-ng no thread is started, the engine stays unstarted and CreateEspeakEngine
    // returns null.
    if (!host.Ok()) return;
    for (const auto& voice : host.AllVoices()) {
        if (m_options.allLanguages || IsKnownLanguage(voice.language)) m_voices.push_back(voice);
    }
    // The voices come sorted, so the default is the first French voice when there is one.
    if (!m_voices.empty()) m_voiceToken = m_voices.front().token;
    m_sampleRate = host.SampleRate();
    m_lastSound = std::chrono::steady_clock::now();
    m_playerThread = std::thread([this] { PlayerThread(); });
    // Comes last, because SynthLoop may start at once on the other thread and reads the voices,
    // the token and the sample rate without waiting for the constructor.
    host.Attach(this);
}

EspeakEngine::~EspeakEngine() {
    *m_alive = false;
    if (!Started()) return;
    // Stops the text being synthesised and drops those waiting, so the synthesis thread soon gets
    // to the Quit command queued next.
    Purge();
    {
        std::lock_guard lock(m_commandMutex);
        m_commands.push_back(Command::Make(Command::Quit));
    }
    m_commandSignal.notify_all();
    // The player must outlast the synthesis loop, which may still be putting chunks into its
    // queue; only then is it told to quit.
    SynthHost::Get().WaitDetached(this);
    {
        std::lock_guard lock(m_playerMutex);
        m_quit = true;
    }
    m_playerSignal.notify_all();
    m_spaceSignal.notify_all();
    m_playerThread.join();
}

// ---- synthesis thread ----

void SynthHost::Main(std::promise<void>& ready) {
    // Returns the sample rate, or a negative value on failure. The DONT_EXIT option matters:
    // without it espeak-ng ends the whole process when its data is missing.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kSynthBufferMs, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate > 0) {
        espeak_SetSynthCallback(&EspeakEngine::SynthCallback);
        // All languages are listed here, since the host serves engines with different options;
        // each constructor keeps the ones it wants.
        m_voices = ListVoices(true);
        m_sampleRate = rate;
    } else {
        qWarning("speech: espeak-ng cannot start (no voice data?)");
    }
    // Set after a failure too, or the host's constructor would wait for ever.
    ready.set_value();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_signal.wait(lock, [this] { return m_quit || m_engine != nullptr; });
        if (m_quit) return;
        EspeakEngine* engine = m_engine;
        // The loop lasts as long as the engine, so it runs unlocked: Attach and WaitDetached need
        // this mutex to wait for its end.
        lock.unlock();
        engine->SynthLoop();
        lock.lock();
        m_engine = nullptr;
        m_signal.notify_all();
    }
}

void EspeakEngine::SynthLoop() {
    std::string voiceId;
    {
        std::lock_guard lock(m_commandMutex);
        for (const auto& voice : m_voices) {
            if (voice.token == m_voiceToken) voiceId = voice.engineId;
        }
    }
    // espeak-ng's state is shared by the process and may still hold the voice of the previous
    // engine, so the engine's own is loaded before the first command.
    if (!voiceId.empty()) espeak_SetVoiceByName(voiceId.c_str());
    for (;;) {
        Command command;
        {
            std::unique_lock lock(m_commandMutex);
            m_commandSignal.wait(lock, [this] { return !m_commands.empty(); });
            command = std::move(m_commands.front());
            m_commands.pop_front();
        }
        if (command.kind == Command::Quit) break;
        if (command.kind == Command::Voice) {
            if (espeak_SetVoiceByName(command.voiceId.c_str()) != EE_OK)
                qWarning("speech: espeak-ng cannot load the voice \"%s\"", command.voiceId.c_str());
        } else if (command.kind == Command::Speak) {
            SynthSpeak(command);
        } else if (command.kind == Command::Output) {
            // The switch goes through the chunk queue rather than being done here, so it stays
            // behind the sound already made. It carries no samples and therefore does not wait for
            // space.
            Chunk chunk;
            chunk.kind = Chunk::Output;
            chunk.output = command.output;
            std::lock_guard lock(m_playerMutex);
            m_chunks.push_back(std::move(chunk));
            m_playerSignal.notify_all();
        }
    }
}

void EspeakEngine::SynthSpeak(const Command& command) {
    if (command.serial != m_serial.load()) return; // purged while waiting
    // Set again for each text, because each command carries the rate and volume that held when it
    // was queued.
    espeak_SetParameter(espeakRATE, WordsPerMinute(command.rate), 0);
    espeak_SetParameter(espeakWORDGAP, WordGap(command.rate), 0);
    espeak_SetParameter(espeakVOLUME, command.volume, 0);
    m_job = &command;
    // Asked after the voice has been loaded, since the rate depends on the voice; the engine's own
    // rate stands in when espeak-ng gives none.
    m_jobRate = espeak_ng_GetSampleRate();
    if (m_jobRate <= 0) m_jobRate = m_sampleRate;
    m_tracker = std::make_unique<WordTracker>(command.text1252);
    m_jobFrames = 0;
    m_jobFirstSent = false;
    if (command.silenceMs > 0) {
        // Silence, handed to the player in pieces as espeak-ng hands its sound.
        m_jobRate = m_sampleRate;
        // Half a second of zeros, reused for every piece. With a rate of 22050, 1500 ms is 33075
        // frames and goes out as three pieces of 11025. The count is 64-bit because milliseconds
        // times rate can pass the range of an int. The serial is checked between pieces so that a
        // long silence can be purged.
        const std::vector<short> zeros(static_cast<size_t>(m_jobRate / 2), 0);
        espeak_EVENT none{};
        none.type = espeakEVENT_LIST_TERMINATED;
        none.user_data = this;
        int64_t left = int64_t(command.silenceMs) * m_jobRate / 1000;
        while (left > 0 && command.serial == m_serial.load()) {
            const int count = int(std::min<int64_t>(left, int64_t(zeros.size())));
            if (OnSynthesised(zeros.data(), count, &none) != 0) break;
            left -= count;
        }
    } else {
        const std::string utf8 = SpeechInputUtf8(command.text1252);
        // In synchronous mode the callbacks run on this thread before the call returns, which is
        // why m_job may point at the caller's command. The size includes the closing zero, and the
        // last argument comes back as user_data in the events.
        espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, this);
    }
    // The end of the stream, heard once its last sample is.
    Chunk last;
    last.stream = command.stream;
    last.serial = command.serial;
    // True when no piece was sent, as for a text that gives no sound: the player then still
    // delivers a start before the end.
    last.first = !m_jobFirstSent;
    last.last = true;
    last.streamFrame = m_jobFrames;
    last.sourceRate = m_jobRate;
    {
        std::lock_guard lock(m_playerMutex);
        // Checked under the player's lock. Purge raises the serial before it takes this lock, so a
        // purged chunk is either refused here or already in the queue when DoPurge clears it; in
        // both cases DoPurge completes the stream.
        if (command.serial == m_serial.load()) m_chunks.push_back(std::move(last));
    }
    m_playerSignal.notify_all();
    m_job = nullptr;
    m_tracker.reset();
}

// espeak-ng takes a plain function, so the engine is found through the first event's user_data,
// which the closing event of a list carries as well. Returning 0 lets the synthesis go on.
int EspeakEngine::SynthCallback(short* wav, int count, espeak_EVENT* events) {
    auto* self = static_cast<EspeakEngine*>(events ? events->user_data : nullptr);
    if (!self) return 0;
    return self->OnSynthesised(wav, count, events);
}

// Turns one callback's sound and word events into a chunk and waits while the player's queue is
// full. Returns 1 to make the synthesis stop and 0 to go on.
int EspeakEngine::OnSynthesised(const short* wav, int count, const espeak_EVENT* events) {
    const Command& job = *m_job;
    if (job.serial != m_serial.load()) return 1; // purged: espeak stops
    Chunk chunk;
    chunk.stream = job.stream;
    chunk.serial = job.serial;
    chunk.streamFrame = m_jobFrames;
    chunk.sourceRate = m_jobRate;
    if (wav && count > 0) chunk.samples.assign(wav, wav + count);
    const uint64_t end = m_jobFrames + static_cast<uint64_t>(std::max(count, 0));
    for (const espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_WORD) continue;
        // The event's time is in milliseconds from the start of the text: 250 ms at 22050 samples
        // a second is frame 5512. The clamp keeps it within this piece of sound, so an event
        // cannot land before sound already sent or past the end of this one.
        uint64_t frame = static_cast<uint64_t>(std::max(e->audio_position, 0)) * m_jobRate / 1000;
        frame = std::clamp(frame, m_jobFrames, end);
        // espeak-ng counts text positions from 1 and the tracker from 0. The tracker may answer
        // with several words for one event; they then share the same frame.
        for (const WordSpan& word : m_tracker->Report(e->text_position - 1)) {
            SpeechEvent event;
            event.kind = EventKind::WordBoundary;
            event.stream = job.stream;
            event.position = word.position;
            event.length = word.length;
            chunk.events.push_back({frame, event});
        }
    }
    // A callback with neither sound nor words sends nothing, and leaves the first mark for a later
    // chunk.
    if (chunk.samples.empty() && chunk.events.empty()) return 0;
    chunk.first = !m_jobFirstSent;
    m_jobFirstSent = true;
    m_jobFrames = end;
    const size_t samples = chunk.samples.size();
    const size_t maxAhead = static_cast<size_t>(kMaxAheadSeconds * m_sampleRate);
    std::unique_lock lock(m_playerMutex);
    // Waits for the player to take chunks: the limit is 44100 samples at a rate of 22050. An empty
    // queue lets any chunk through, so one larger than the limit cannot block for ever. A purge or
    // the end of the engine also ends the wait, and the test is then made again before anything is
    // queued.
    m_spaceSignal.wait(lock, [&] {
        return m_quit || job.serial != m_serial.load() || m_queuedSamples + samples <= maxAhead || m_chunks.empty();
    });
    if (m_quit || job.serial != m_serial.load()) return 1;
    m_queuedSamples += samples;
    m_chunks.push_back(std::move(chunk));
    m_playerSignal.notify_all();
    return 0;
}

// ---- caller side ----

void EspeakEngine::Enqueue(Command command) {
    {
        std::lock_guard lock(m_commandMutex);
        m_commands.push_back(std::move(command));
    }
    m_commandSignal.notify_all();
}

// True means the token is known and the change is queued, not that espeak-ng has loaded the voice.
// Texts queued earlier keep the old voice, while Voice() gives the new token at once.
bool EspeakEngine::SetVoice(const std::string& token) {
    const auto it = std::find_if(m_voices.begin(), m_voices.end(), [&](const auto& v) { return v.token == token; });
    if (it == m_voices.end()) return false;
    {
        std::lock_guard lock(m_commandMutex);
        m_voiceToken = token;
    }
    Command command = Command::Make(Command::Voice);
    command.voiceId = it->engineId;
    Enqueue(std::move(command));
    return true;
}

std::string EspeakEngine::Voice() const {
    std::lock_guard lock(m_commandMutex);
    return m_voiceToken;
}

// Returns once the player has silenced the device and marked the purged streams complete. Since it
// waits for the player, it must not be called on the player thread.
void EspeakEngine::Purge() {
    uint32_t upTo = 0;
    {
        std::lock_guard lock(m_commandMutex);
        // Only texts and silences go: voice changes and output switches still have to happen, and
        // a caller may be waiting for a switch.
        std::erase_if(m_commands, [](const Command& c) { return c.kind == Command::Speak; });
        // Raised under the same lock as Queue numbers its streams, so the streams up to upTo are
        // exactly those with an older serial.
        ++m_serial;
        upTo = m_lastStream;
    }
    std::unique_lock lock(m_playerMutex);
    m_purgeUpTo = upTo;
    m_purgeRequested = true;
    m_playerSignal.notify_all();
    // Wakes a synthesis thread waiting for space, which then sees the new serial and stops.
    m_spaceSignal.notify_all();
    m_purgeSignal.wait(lock, [this] { return !m_purgeRequested || m_quit; });
}

uint32_t EspeakEngine::Speak(std::string_view text1252, unsigned flags) {
    // Done before the test for an empty text, so an empty text with this flag just stops the
    // speech.
    if (flags & kPurgeBeforeSpeak) Purge();
    if (text1252.empty()) return 0;
    Command command = Command::Make(Command::Speak);
    command.text1252 = std::string(text1252);
    return Queue(std::move(command), flags);
}

uint32_t EspeakEngine::SpeakSilence(int milliseconds, unsigned flags) {
    if (flags & kPurgeBeforeSpeak) Purge();
    if (milliseconds <= 0) return 0;
    Command command = Command::Make(Command::Speak);
    command.silenceMs = milliseconds;
    return Queue(std::move(command), flags);
}

uint32_t EspeakEngine::Queue(Command command, unsigned flags) {
    command.rate = m_rate;
    command.volume = m_volume;
    {
        std::lock_guard lock(m_commandMutex);
        // Number, serial and place in the queue are given under one lock, so streams are spoken in
        // the order of their numbers and Purge cannot come in between.
        command.stream = ++m_lastStream;
        command.serial = m_serial.load();
        m_commands.push_back(command);
    }
    {
        std::lock_guard lock(m_statusMutex);
        m_status.lastQueued = command.stream;
    }
    m_commandSignal.notify_all();
    if (!(flags & kSpeakAsync)) {
        std::unique_lock lock(m_statusMutex);
        // Also ends when another thread purges the stream, since a purge counts it as complete.
        m_doneSignal.wait(lock, [&] { return m_completed >= command.stream; });
    }
    return command.stream;
}

bool EspeakEngine::WaitUntilDone(int timeoutMs) {
    uint32_t last = 0;
    {
        std::lock_guard lock(m_commandMutex);
        // Read once: streams queued during the wait are not waited for. With nothing ever queued
        // it is 0 and the wait ends at once. A negative timeout means no limit.
        last = m_lastStream;
    }
    std::unique_lock lock(m_statusMutex);
    const auto done = [&] { return m_completed >= last; };
    if (timeoutMs < 0) {
        m_doneSignal.wait(lock, done);
        return true;
    }
    return m_doneSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

SpeechStatus EspeakEngine::Status() const {
    std::lock_guard lock(m_statusMutex);
    SpeechStatus status = m_status;
    // Worked out at each call, so it is true from the moment a text is queued, before its first
    // sound.
    status.speaking = m_completed < m_status.lastQueued;
    return status;
}

bool EspeakEngine::GetEvent(SpeechEvent& event) {
    std::lock_guard lock(m_statusMutex);
    if (m_events.empty()) return false;
    event = m_events.front();
    m_events.pop_front();
    return true;
}

void EspeakEngine::SetNotifyCallback(std::function<void()> callback) {
    std::lock_guard lock(m_statusMutex);
    // A notification already arranged holds a copy of the old callback and may still call it once.
    m_notify = std::move(callback);
}

bool EspeakEngine::SetOutputToWaveFile(const std::filesystem::path& path, const audio::WaveFormat& format) {
    const audio::WaveFormat chosen = format.IsValid() ? format : audio::WaveFormat{22050, 16, 1};
    auto device = audio::CreateFileWaveOut(path);
    // Opened on the caller's thread, before anything is queued, so a file that cannot be opened is
    // reported at once and the current output stays as it is.
    if (!device->Open(chosen, SlotReturner())) return false;
    auto output = std::make_shared<OutputSwitch>();
    output->device = std::move(device);
    output->format = chosen;
    Command command = Command::Make(Command::Output);
    command.output = output;
    Enqueue(std::move(command));
    // The player may not have switched yet: sound queued earlier still goes to the old output, and
    // later texts go to the file.
    return true;
}

void EspeakEngine::SetOutputToDefault() {
    auto output = std::make_shared<OutputSwitch>();
    Command command = Command::Make(Command::Output);
    command.output = output;
    Enqueue(std::move(command));
    std::unique_lock lock(output->mutex);
    // When this returns, the sound queued before the call has been played or written, unless it
    // was purged, and the previous device is closed, so a wave file can be used. The sound card
    // itself is opened only at the next sound.
    output->doneSignal.wait(lock, [&] { return output->done; });
}

// ---- player thread ----

void EspeakEngine::Deliver(const SpeechEvent& event) {
    // Copied under the lock and called outside it, so that the callback can call GetEvent or
    // Status, which take the same mutex.
    std::function<void()> notify;
    {
        std::lock_guard lock(m_statusMutex);
        switch (event.kind) {
        case EventKind::StartStream:
            m_status.currentStream = event.stream;
            m_status.wordPosition = 0;
            m_status.wordLength = 0;
            break;
        case EventKind::WordBoundary:
            m_status.wordPosition = event.position;
            m_status.wordLength = event.length;
            break;
        case EventKind::EndStream:
            break;
        }
        // The oldest event gives way, so a caller that starts reading late gets the most recent
        // ones.
        if (m_events.size() >= kMaxWaitingEvents) m_events.pop_front();
        m_events.push_back(event);
        if (m_notify && !m_notifyPending) {
            m_notifyPending = true;
            notify = m_notify;
        }
    }
    if (!notify) return;
    auto* app = QCoreApplication::instance();
    const std::weak_ptr<bool> alive = m_alive;
    const auto run = [this, alive, notify] {
        if (!alive.lock()) return;
        {
            std::lock_guard lock(m_statusMutex);
            // Cleared before the call: an event that arrives while the callback runs then arranges
            // another call instead of being missed. One call may stand for many events, so the
            // callback should call GetEvent until it returns false.
            m_notifyPending = false;
        }
        notify();
    };
    // With an application object the callback runs on that object's thread, from its event loop;
    // without one it runs right here on the player thread.
    if (app)
        QMetaObject::invokeMethod(app, run, Qt::QueuedConnection);
    else
        run();
}

void EspeakEngine::Complete(uint32_t stream) {
    {
        std::lock_guard lock(m_statusMutex);
        m_completed = std::max(m_completed, stream);
    }
    m_doneSignal.notify_all();
}

void EspeakEngine::EnsureDevice() {
    // The device is opened at the first chunk that needs it and again after an idle close; one put
    // in place by SwitchOutput is kept.
    if (m_device) return;
    m_device = m_options.outputFactory();
    m_deviceFormat = audio::WaveFormat{static_cast<uint32_t>(m_sampleRate), 16, 1};
    const auto giveBack = SlotReturner();
    if (!m_device || !m_device->Open(m_deviceFormat, giveBack)) {
        // Without a sound card the words must still be followed: a silent device keeps the timing.
        qWarning("speech: no sound device; speaking to the null device");
        m_device = audio::CreateNullWaveOut(1.0);
        m_device->Open(m_deviceFormat, giveBack);
    }
    m_deviceIsFile = false;
    m_converter = std::make_unique<audio::PcmConverter>(m_sampleRate, m_deviceFormat);
    m_deviceFrames = 0;
}

void EspeakEngine::CloseDevice() {
    if (m_device) m_device->Close();
    m_device.reset();
    m_converter.reset();
    m_deviceFrames = 0;
}

void EspeakEngine::DispatchDue(bool all) {
    const uint64_t played = all || !m_device ? UINT64_MAX : m_device->PlayedFrames();
    // An event is due once the device has played as many frames as stood before it, so a word is
    // reported when it is heard, not when it is synthesised.
    while (!m_timed.empty() && m_timed.front().first <= played) {
        const SpeechEvent event = m_timed.front().second;
        m_timed.pop_front();
        if (event.kind == EventKind::StartStream) m_startedStream = event.stream;
        Deliver(event);
        if (event.kind == EventKind::EndStream) {
            m_startedStream = 0;
            // After Deliver, so a thread woken by the completion finds the end event already in
            // the queue.
            Complete(event.stream);
        }
    }
}

void EspeakEngine::PlayChunk(Chunk& chunk) {
    EnsureDevice();
    const uint32_t deviceRate = m_deviceFormat.samplesPerSecond;
    const auto sourceRate = static_cast<uint32_t>(chunk.sourceRate > 0 ? chunk.sourceRate : m_sampleRate);
    // From a frame of the stream to a frame of the device. For a stream begun at device frame
    // 44100, frame 8000 of a 16000 Hz voice on a 22050 Hz device is 44100 + 11025 = 55125.
    const auto toDevice = [&](uint64_t streamFrame) {
        return m_streamStartDevice + streamFrame * deviceRate / sourceRate;
    };
    if (chunk.first) {
        m_streamStartDevice = m_deviceFrames;
        // The rate can change from one stream to the next with the voice. The reset keeps what the
        // converter holds of the previous stream out of this one.
        if (m_converter->SourceRate() != sourceRate)
            m_converter = std::make_unique<audio::PcmConverter>(sourceRate, m_deviceFormat);
        m_converter->Reset();
        SpeechEvent start;
        start.kind = EventKind::StartStream;
        start.stream = chunk.stream;
        m_timed.push_back({m_deviceFrames, start});
    }
    // The frame is raised to that of the event before it where needed, which keeps m_timed in
    // order despite rounding.
    for (const auto& timed : chunk.events)
        m_timed.push_back({std::max(toDevice(timed.frame), m_timed.empty() ? 0 : m_timed.back().first), timed.event});
    if (!chunk.samples.empty()) {
        Slot* slot = nullptr;
        {
            std::lock_guard lock(m_slotMutex);
            // PlayerThread has made sure that a slot is free, and as it alone takes slots, there
            // is still one here.
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        }
        slot->storage.clear();
        m_converter->Convert(chunk.samples.data(), chunk.samples.size(), slot->storage);
        slot->buffer = audio::WaveBuffer{};
        // Taken after the conversion, which may move the storage as it grows.
        slot->buffer.data = slot->storage.data();
        slot->buffer.bufferLength = static_cast<uint32_t>(slot->storage.size());
        slot->buffer.user = slot;
        // Counted from the bytes really produced, not from the calculated length, so rounding in
        // the conversion does not add up: 4410 bytes of 16-bit mono are 2205 frames.
        m_deviceFrames += slot->storage.size() / m_deviceFormat.BlockAlign();
        m_device->Write(&slot->buffer);
        m_lastSound = std::chrono::steady_clock::now();
    }
    if (chunk.last) {
        SpeechEvent end;
        end.kind = EventKind::EndStream;
        end.stream = chunk.stream;
        // Due when the last sample handed over so far has been played.
        m_timed.push_back({m_deviceFrames, end});
    }
}

void EspeakEngine::DoPurge(uint32_t upTo) {
    const uint64_t serial = m_serial.load();
    // Called with m_playerMutex held. Output switches stay in the queue, and so does sound queued
    // since the purge, which has the current serial.
    std::erase_if(m_chunks, [&](const Chunk& c) { return c.kind == Chunk::Audio && c.serial != serial; });
    m_queuedSamples = 0;
    for (const auto& c : m_chunks)
        m_queuedSamples += c.samples.size();
    if (m_device) m_device->Reset();
    // Starts again together with the device's own count after its reset; m_timed is cleared
    // because its frames belong to the old count.
    m_deviceFrames = 0;
    m_timed.clear();
    // Only a stream whose start was delivered gets an end event. Streams purged before that
    // complete without any event.
    if (m_startedStream != 0) {
        SpeechEvent end;
        end.kind = EventKind::EndStream;
        end.stream = m_startedStream;
        end.interrupted = true;
        m_startedStream = 0;
        Deliver(end);
    }
    Complete(upTo);
}

void EspeakEngine::SwitchOutput(const std::shared_ptr<OutputSwitch>& output, std::unique_lock<std::mutex>& lock) {
    // What was queued before the switch is heard (or written) to its end first.
    while (!m_timed.empty() && !m_quit && !m_purgeRequested) {
        lock.unlock();
        DispatchDue(false);
        lock.lock();
        if (!m_timed.empty()) m_playerSignal.wait_for(lock, 5ms);
    }
    lock.unlock();
    CloseDevice();
    // A null device leaves m_device empty, and EnsureDevice then opens the sound card when there
    // is something to play.
    if (output->device) {
        m_device = std::move(output->device);
        m_deviceFormat = output->format;
        m_deviceIsFile = true;
        m_converter = std::make_unique<audio::PcmConverter>(m_sampleRate, m_deviceFormat);
        m_deviceFrames = 0;
    }
    lock.lock();
    {
        std::lock_guard signal(output->mutex);
        output->done = true;
    }
    output->doneSignal.notify_all();
}

void EspeakEngine::PlayerThread() {
    std::unique_lock lock(m_playerMutex);
    while (!m_quit) {
        // Handled before any chunk, so that no purged sound reaches the device while Purge is
        // waiting.
        if (m_purgeRequested) {
            DoPurge(m_purgeUpTo);
            m_purgeRequested = false;
            m_purgeSignal.notify_all();
            m_spaceSignal.notify_all();
            continue;
        }
        bool haveSlot = false;
        {
            std::lock_guard slotLock(m_slotMutex);
            haveSlot = !m_freeSlots.empty();
        }
        // Sound needs a free slot, which bounds what the device holds; an output switch needs none
        // and so cannot be held up by a full device.
        if (!m_chunks.empty() && (haveSlot || m_chunks.front().kind == Chunk::Output)) {
            Chunk chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
            m_queuedSamples -= std::min(m_queuedSamples, chunk.samples.size());
            m_spaceSignal.notify_all();
            if (chunk.kind == Chunk::Output) {
                SwitchOutput(chunk.output, lock);
                continue;
            }
            // Purged since it was queued; DoPurge completes its stream.
            if (chunk.serial != m_serial.load()) continue;
            // Played without the lock, so the synthesis thread can go on queueing and a purge can
            // be requested meanwhile.
            lock.unlock();
            PlayChunk(chunk);
            DispatchDue(false);
            lock.lock();
            continue;
        }
        lock.unlock();
        DispatchDue(false);
        const bool idle = m_timed.empty();
        // A file is never closed for being idle: a pause between two texts must not end the
        // recording.
        if (idle && m_device && !m_deviceIsFile && std::chrono::steady_clock::now() - m_lastSound > kDeviceIdleClose)
            CloseDevice();
        lock.lock();
        // Looked at again after taking the lock, because a signal sent while it was released would
        // otherwise be missed.
        if (m_purgeRequested || m_quit || (!m_chunks.empty() && haveSlot)) continue;
        // With no events due and no device open there is nothing to follow, so the thread sleeps
        // until it is signalled. Otherwise it looks every 5 ms, since neither the device's
        // progress nor a returned slot signals it.
        if (idle && !m_device)
            m_playerSignal.wait(lock);
        else
            m_playerSignal.wait_for(lock, 5ms);
    }
    lock.unlock();
    CloseDevice();
}

} // namespace

// The order matters: Speak without the async flag returns when the text has been written, and
// SetOutputToDefault then waits until the file is closed, so the file is complete on return. Texts
// queued earlier go to the previous output.
bool SpeechEngine::SpeakToWaveFile(const std::filesystem::path& path, std::string_view text1252,
                                   const audio::WaveFormat& format) {
    if (!SetOutputToWaveFile(path, format)) return false;
    Speak(text1252, 0);
    SetOutputToDefault();
    return true;
}

std::unique_ptr<SpeechEngine> CreateEspeakEngine(EspeakOptions options) {
    auto engine = std::make_unique<EspeakEngine>(std::move(options));
    // The unstarted engine is destroyed here; its destructor then returns early, as there are no
    // threads to stop.
    if (!engine->Started()) return nullptr;
    return engine;
}

} // namespace platform::speech
