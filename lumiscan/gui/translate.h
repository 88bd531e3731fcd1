// Machine translation of recognised text over HTTP, with a time-out per request.
#pragma once

#include <QBasicTimer>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkReply;

// Display name -> the service's language code (64 rows).
const QMap<QString, QString>& translateLanguageCodes();
QStringList getTranslateLanguages();
bool isTranslateLanguage(const QString& name);

// The translation service's address (scheme and host, optionally a port and a path prefix): the setting
// "Translate/Endpoint". Text leaves the machine only over https unless "Translate/AllowPlainHttp" is on.
QString translateEndpoint();

// The translations of a reply body: the first strings of the sentence arrays of its first element, in order.
// False when the body is not that JSON structure.
bool parseTranslationReply(const QByteArray& body, QString& translation);

// The longest text sent for translation, in characters: what the service takes in one request.
inline constexpr int kMaxTranslatedLength = 5000;

// What stands in place of the translation of a longer text.
QString translateTooLongMessage();

class Translate : public QObject {
    Q_OBJECT
public:
    explicit Translate(QObject* parent = nullptr);

    // Sends the text in the body of a POST. False, without any request, when a language has no code, the endpoint
    // is not allowed or the text is longer than kMaxTranslatedLength; refusal() then says what to show instead.
    // The time is given back with the answer (the time of the capture whose text is translated).
    bool requestTranslation(const QString& text, const QString& source, const QString& target, int timeoutMs,
                            const QDateTime& requestTime = QDateTime());
    // What to show in place of the translation after a refused request: "<Error>", or the too-long message.
    const QString& refusal() const { return m_refusal; }

    int pendingCount() const { return m_pending.size(); }

signals:
    // error is set when the request timed out; a failed or unreadable answer gives the translation "<Error>".
    void translationComplete(const QString& phrase, const QString& translation, bool error,
                             const QDateTime& requestTime);

private:
    void onReplyFinished(QNetworkReply* reply);

    struct Pending {
        QString phrase;
        QDateTime time;
    };
    QNetworkAccessManager m_manager;
    QHash<QNetworkReply*, Pending> m_pending;
    QString m_refusal;
};

// Closes the reply it watches when the time runs out; deleted with the reply.
class ReplyTimeout : public QObject {
    Q_OBJECT
public:
    static void set(QNetworkReply* reply, int milliseconds);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    ReplyTimeout(QNetworkReply* reply, int milliseconds);
    QBasicTimer m_timer;
};
