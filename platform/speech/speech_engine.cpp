// The installed speech engine and the start-up choice of backend.
#include "platform/speech/speech_engine.h"

#include <QDebug>

namespace platform::speech {
namespace {

std::unique_ptr<SpeechEngine>& Installed() {
    static std::unique_ptr<SpeechEngine> engine;
    return engine;
}

} // namespace

SpeechEngine* Engine() {
    return Installed().get();
}

void InstallEngine(std::unique_ptr<SpeechEngine> engine) {
    Installed() = std::move(engine);
}

void InstallDefaultEngine() {
    auto engine = CreateEspeakEngine();
    if (!engine) qWarning("speech: no speech engine; reading aloud is off");
    InstallEngine(std::move(engine));
}

} // namespace platform::speech
