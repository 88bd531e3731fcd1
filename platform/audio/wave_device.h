// Wave output and input devices with buffer queues and done-callbacks, and the start-up choice of backend.
#pragma once

#include "platform/audio/wave_format.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform::audio {

/// Called on a device thread each time the device gives a buffer back (played, recorded or reset). It must
/// return quickly and must not call back into the device.
using BufferDoneCallback = std::function<void(WaveBuffer*)>;

/// A wave output device: buffers are played in the order they were written, each handed back once played.
class WaveOut {
public:
    virtual ~WaveOut() = default;
    /// Opens the device for a format; false when it has no such device or format.
    virtual bool Open(const WaveFormat& format, BufferDoneCallback done) = 0;
    /// Resets, then closes the device. Safe to call when closed.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    /// Queues a buffer for playing (its bufferLength bytes); false when the device is closed.
    virtual bool Write(WaveBuffer* buffer) = 0;
    /// Holds the playing where it is; the queued buffers wait.
    virtual void Pause() = 0;
    /// Goes on after Pause.
    virtual void Restart() = 0;
    /// Stops at once and hands every queued buffer back before returning; the played count starts again at 0.
    virtual void Reset() = 0;
    /// Sample frames actually played since Open or the last Reset.
    virtual uint64_t PlayedFrames() const = 0;
    virtual WaveFormat Format() const = 0;
};

/// A wave input device: buffers are filled in the order they were added and handed back when full.
class WaveIn {
public:
    virtual ~WaveIn() = default;
    virtual bool Open(const WaveFormat& format, BufferDoneCallback done) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    /// Queues an empty buffer to record into (up to bufferLength bytes).
    virtual bool AddBuffer(WaveBuffer* buffer) = 0;
    virtual bool Start() = 0;
    /// Stops recording; the buffer being filled is handed back with what it holds, empty ones stay queued.
    virtual void Stop() = 0;
    /// Stops and hands every queued buffer back before returning.
    virtual void Reset() = 0;
    virtual WaveFormat Format() const = 0;
};

/// The sound card through ALSA ("default" is the user's default device).
std::unique_ptr<WaveOut> CreateAlsaWaveOut(const std::string& device = "default");
std::unique_ptr<WaveIn> CreateAlsaWaveIn(const std::string& device = "default");

/// A device without sound: it plays (or records silence) at `speed` times real time, 0 meaning at once, so that
/// everything timed to the sound still happens.
std::unique_ptr<WaveOut> CreateNullWaveOut(double speed = 1.0);
std::unique_ptr<WaveIn> CreateNullWaveIn(double speed = 1.0);

/// A device on a WAV file: output writes the file (its header is completed on Close), input reads the data of
/// an existing WAV file whose format must be the one opened, at `speed` times real time (0: at once). Input
/// at the end of the file hands back the last, partly filled buffer and then fills no more.
std::unique_ptr<WaveOut> CreateFileWaveOut(const std::filesystem::path& path);
std::unique_ptr<WaveIn> CreateFileWaveIn(const std::filesystem::path& path, double speed = 0.0);

/// The backends CreateWaveOut and CreateWaveIn choose between.
enum class AudioBackend { Alsa, Null };

/// Start-up choice, in one place: ALSA when its default device opens, else the null device (logged).
void SelectDefaultAudioBackend();
void SelectAudioBackend(AudioBackend backend);
AudioBackend SelectedAudioBackend();

/// Devices of the selected backend, or of the factories a test installed.
std::unique_ptr<WaveOut> CreateWaveOut();
std::unique_ptr<WaveIn> CreateWaveIn();

/// Replaces the selected backend by factories (tests install fakes); null factories give the backend back.
void InstallWaveFactories(std::function<std::unique_ptr<WaveOut>()> out, std::function<std::unique_ptr<WaveIn>()> in);

} // namespace platform::audio
