// Speech over a replaceable engine; the production engine is Qt's text-to-speech module.
#include "lumiscan/gui/speech.h"

#include "lumiscan/settings/settings.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

namespace {

// Speaks text through an engine that is created on first use unless another was set. One entry
// point takes the voice parameters from the settings for the OCR language, the other from its
// caller; both silence running speech first and then share speakWith. That helper sets the locale
// before it looks up the voice, because the list of voices depends on the locale. This constant is
// the voice name that means no speech.
const QString kDisabled = QStringLiteral("<Disabled>");

class QtSpeechBackend : public SpeechBackend {
public:
    void stop() override { m_engine.stop(); }
    void setLocale(const QString& localeName) override { m_engine.setLocale(QLocale(localeName)); }
    QStringList voiceNames() const override {
        QStringList names;
        for (const QVoice& voice : m_engine.availableVoices())
            names.append(voice.name());
        return names;
    }
    void setVoice(int index) override {
        // The index counts within the voices of the current locale, so it goes stale after
        // setLocale. An index outside the list leaves the voice unchanged.
        const QVector<QVoice> voices = m_engine.availableVoices();
        if (index >= 0 && index < voices.size()) m_engine.setVoice(voices.at(index));
    }
    void setVolume(double volume) override { m_engine.setVolume(volume); }
    void setRate(double rate) override { m_engine.setRate(rate); }
    void setPitch(double pitch) override { m_engine.setPitch(pitch); }
    void say(const QString& text) override { m_engine.say(text); }

private:
    QTextToSpeech m_engine;
};

} // namespace

std::unique_ptr<SpeechBackend> createQtSpeechBackend() {
    return std::make_unique<QtSpeechBackend>();
}

Speech& Speech::instance() {
    static Speech speech;
    return speech;
}

void Speech::setBackend(std::unique_ptr<SpeechBackend> backend) {
    // The previous engine is destroyed here, so a reference obtained earlier from backend() must
    // not be used afterwards.
    m_backend = std::move(backend);
}

SpeechBackend& Speech::backend() {
    if (!m_backend) m_backend = createQtSpeechBackend();
    return *m_backend;
}

// Consults the settings only and creates no engine, so true does not promise that the chosen voice
// is installed.
bool Speech::isAvailable() const {
    if (!Settings::speechEnable()) return false;
    QString locale;
    QString voice;
    int rate = 0;
    int pitch = 0;
    Settings::speechSettings(Settings::ocrLanguage(), locale, voice, rate, pitch);
    return voice != kDisabled;
}

void Speech::speakText(const QString& text) {
    // Stopping comes before the enabled check, so a call made after speech was switched off still
    // silences what is being read.
    backend().stop();
    if (!Settings::speechEnable()) return;
    QString locale;
    QString voice;
    int rate = 0;
    int pitch = 0;
    Settings::speechSettings(Settings::ocrLanguage(), locale, voice, rate, pitch);
    speakWith(text, locale, voice, Settings::speechVolume(), rate, pitch);
}

void Speech::speak(const QString& text, const QString& locale, const QString& voice, int volume, int rate, int pitch) {
    backend().stop();
    speakWith(text, locale, voice, volume, rate, pitch);
}

void Speech::speakWith(const QString& text, const QString& locale, const QString& voice, int volume, int rate,
                       int pitch) {
    if (voice == kDisabled) return;
    SpeechBackend& engine = backend();
    engine.setLocale(locale);
    const QStringList voices = engine.voiceNames();
    // Voices are matched by exact name. With no match the engine keeps the voice it has after
    // setLocale; with duplicate names the last one wins.
    for (int i = 0; i < voices.size(); ++i)
        if (voices.at(i) == voice) engine.setVoice(i);
    // The engine takes fractions: volume 80 becomes 0.8, rate -5 becomes -0.5. The decimal
    // divisors prevent integer division, which would turn both into 0.
    engine.setVolume(volume / 100.0);
    engine.setRate(rate / 10.0);
    engine.setPitch(pitch / 10.0);
    engine.say(text);
}
