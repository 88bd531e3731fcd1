// Helpers of the window-mode tests: bounded waits, a loopback translation server, a recording speech engine.
#pragma once

#include "lumiscan/gui/speech.h"
#include "support/bounded_wait.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>

using tellaro_test::WaitFor;

// Empties the settings file and points translation at nothing.
void ResetSettings();

// Speech that says nothing and lists no voices, so no test talks to the desktop's speech service.
void UseQuietSpeech();

// An HTTP server on 127.0.0.1 that answers every request with a body made by the test (after an optional delay).
// It keeps each request's method, address, and its fields (those of the address and of a form body).
class TranslationServer : public QObject {
public:
    TranslationServer();
    quint16 port() const { return m_server.serverPort(); }
    QString endpoint() const;
    // Makes the endpoint the translation setting (plain http allowed for the loopback test server).
    void useAsEndpoint() const;

    std::function<QByteArray(const QUrlQuery&)> answer;
    int delayMs = 0;
    int status = 200;
    QList<QUrlQuery> requests;
    QStringList paths;
    QStringList methods;
    QList<QUrl> urls;

private:
    QTcpServer m_server;
};

// A speech engine that records what it was asked.
class RecordingSpeech : public SpeechBackend {
public:
    struct Said {
        QString text;
        QString locale;
        int voiceIndex = -1;
        double volume = 0;
        double rate = 0;
        double pitch = 0;
    };
    QList<Said>* said = nullptr;
    int* stops = nullptr;
    QStringList voices = {QStringLiteral("alpha"), QStringLiteral("beta")};

    void stop() override {
        if (stops) ++*stops;
    }
    void setLocale(const QString& localeName) override { m_current.locale = localeName; }
    QStringList voiceNames() const override { return voices; }
    void setVoice(int index) override { m_current.voiceIndex = index; }
    void setVolume(double volume) override { m_current.volume = volume; }
    void setRate(double rate) override { m_current.rate = rate; }
    void setPitch(double pitch) override { m_current.pitch = pitch; }
    void say(const QString& text) override {
        m_current.text = text;
        if (said) said->append(m_current);
    }

private:
    Said m_current;
};
