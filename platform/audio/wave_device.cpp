// The start-up choice of audio backend and the device factories.
#include "platform/audio/wave_device.h"

#include <QDebug>

#include <mutex>

namespace platform::audio {

// Keeps the process-wide choice of audio backend and turns it into devices.
// SelectDefaultAudioBackend probes ALSA and stores the outcome; CreateWaveOut and CreateWaveIn
// read it at each call, so a later change affects only devices created afterwards. An installed
// factory goes before the stored backend, separately for output and input. One mutex guards all of
// this state.
bool AlsaOutputAvailable(); // alsa_device.cpp

namespace {

struct Selection {
    std::mutex mutex;
    AudioBackend backend = AudioBackend::Null;
    std::function<std::unique_ptr<WaveOut>()> outFactory;
    std::function<std::unique_ptr<WaveIn>()> inFactory;
};

Selection& Selected() {
    // Built on first use, which C++ makes thread-safe, so callers do not depend on the order of
    // static initialisation.
    static Selection selection;
    return selection;
}

} // namespace

void SelectDefaultAudioBackend() {
    if (AlsaOutputAvailable()) {
        SelectAudioBackend(AudioBackend::Alsa);
        return;
    }
    qWarning("audio: no ALSA output device; sound goes to the null device");
    SelectAudioBackend(AudioBackend::Null);
}

void SelectAudioBackend(AudioBackend backend) {
    std::lock_guard lock(Selected().mutex);
    Selected().backend = backend;
}

AudioBackend SelectedAudioBackend() {
    std::lock_guard lock(Selected().mutex);
    return Selected().backend;
}

std::unique_ptr<WaveOut> CreateWaveOut() {
    std::unique_lock lock(Selected().mutex);
    // The factory is copied so that it can run with the mutex released: std::mutex is not
    // recursive, and a factory that called SelectedAudioBackend would otherwise deadlock.
    if (auto factory = Selected().outFactory) {
        lock.unlock();
        return factory();
    }
    return Selected().backend == AudioBackend::Alsa ? CreateAlsaWaveOut() : CreateNullWaveOut();
}

std::unique_ptr<WaveIn> CreateWaveIn() {
    std::unique_lock lock(Selected().mutex);
    if (auto factory = Selected().inFactory) {
        lock.unlock();
        return factory();
    }
    return Selected().backend == AudioBackend::Alsa ? CreateAlsaWaveIn() : CreateNullWaveIn();
}

void InstallWaveFactories(std::function<std::unique_ptr<WaveOut>()> out, std::function<std::unique_ptr<WaveIn>()> in) {
    std::lock_guard lock(Selected().mutex);
    Selected().outFactory = std::move(out);
    Selected().inFactory = std::move(in);
}

} // namespace platform::audio
