// Reading recognised text aloud with the voice, rate and pitch chosen for the OCR language.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// What Speech needs of a text-to-speech engine; the program uses Qt's, tests a recording one.
class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;
    virtual void stop() = 0;
    // Selects the locale by name ("fr_FR"); the voices are then those of that locale.
    virtual void setLocale(const QString& localeName) = 0;
    virtual QStringList voiceNames() const = 0;
    virtual void setVoice(int index) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setRate(double rate) = 0;
    virtual void setPitch(double pitch) = 0;
    virtual void say(const QString& text) = 0;
};

// Qt's default text-to-speech engine (speech-dispatcher with espeak-ng on Debian).
std::unique_ptr<SpeechBackend> createQtSpeechBackend();

class Speech {
public:
    static Speech& instance();

    // Replaces the engine (null puts Qt's back). For tests.
    void setBackend(std::unique_ptr<SpeechBackend> backend);

    bool isAvailable() const;
    void speakText(const QString& text);
    // Rate and pitch in tenths (-10..10), volume in percent.
    void speak(const QString& text, const QString& locale, const QString& voice, int volume, int rate, int pitch);

private:
    Speech() = default;
    SpeechBackend& backend();
    void speakWith(const QString& text, const QString& locale, const QString& voice, int volume, int rate, int pitch);

    std::unique_ptr<SpeechBackend> m_backend;
};
