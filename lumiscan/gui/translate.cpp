// Translation requests, JSON parsing of the answers, and the time-out that closes a slow request.
#include "lumiscan/gui/translate.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimerEvent>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Sends text to a translation web service and reports the outcome through the translationComplete
// signal. A request is checked first for known languages, length and endpoint; a refusal returns
// false, leaves its message in m_refusal and emits no signal. An accepted request is posted,
// remembered under its reply and given a timer. Finished replies, timed out or not, arrive in one
// slot, which finds the original phrase and time again and emits the result. This table maps the
// language names used by callers to the codes sent to the service.
const char* const kCodes[][2] = {
    {"Afrikaans", "af"},
    {"Albanian", "sq"},
    {"Arabic", "ar"},
    {"Azerbaijani", "az"},
    {"Basque", "eu"},
    {"Bengali", "bn"},
    {"Belarusian", "be"},
    {"Bulgarian", "bg"},
    {"Catalan", "ca"},
    {"Chinese - Simplified", "zh-CN"},
    {"Chinese - Traditional", "zh-TW"},
    {"Croatian", "hr"},
    {"Czech", "cs"},
    {"Danish", "da"},
    {"Dutch", "nl"},
    {"English", "en"},
    {"Esperanto", "eo"},
    {"Estonian", "et"},
    {"Filipino", "tl"},
    {"Finnish", "fi"},
    {"French", "fr"},
    {"Galician", "gl"},
    {"Georgian", "ka"},
    {"German", "de"},
    {"Greek", "el"},
    {"Gujarati", "gu"},
    {"Haitian", "ht"},
    {"Hebrew", "iw"},
    {"Hindi", "hi"},
    {"Hungarian", "hu"},
    {"Icelandic", "is"},
    {"Indonesian", "id"},
    {"Irish", "ga"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Kannada", "kn"},
    {"Korean", "ko"},
    {"Latin", "la"},
    {"Latvian", "lv"},
    {"Lithuanian", "lt"},
    {"Macedonian", "mk"},
    {"Malay", "ms"},
    {"Maltese", "mt"},
    {"Norwegian", "no"},
    {"Persian", "fa"},
    {"Polish", "pl"},
    {"Portuguese", "pt"},
    {"Romanian", "ro"},
    {"Russian", "ru"},
    {"Serbian", "sr"},
    {"Slovak", "sk"},
    {"Slovenian", "sl"},
    {"Spanish", "es"},
    {"Swahili", "sw"},
    {"Swedish", "sv"},
    {"Tamil", "ta"},
    {"Telugu", "te"},
    {"Thai", "th"},
    {"Turkish", "tr"},
    {"Ukrainian", "uk"},
    {"Urdu", "ur"},
    {"Vietnamese", "vi"},
    {"Welsh", "cy"},
    {"Yiddish", "yi"},
};

constexpr char kDefaultEndpoint[] = "https://translate.googleapis.com";

// Accepts https with any host, and plain http only when the setting allows it, which is off by
// default. Other schemes and addresses without a host are refused. QUrl lower-cases the scheme, so
// the capitals a user may type do not matter.
bool endpointAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    return url.scheme() == QLatin1String("http") &&
           QSettings().value(QStringLiteral("Translate/AllowPlainHttp"), false).toBool();
}

} // namespace

const QMap<QString, QString>& translateLanguageCodes() {
    // Built once, on the first call, and shared from then on, so the returned reference stays
    // valid for callers.
    static const QMap<QString, QString> codes = [] {
        QMap<QString, QString> map;
        for (const auto& row : kCodes)
            map.insert(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
        return map;
    }();
    return codes;
}

QStringList getTranslateLanguages() {
    QStringList names = translateLanguageCodes().keys();
    names.sort(Qt::CaseSensitive);
    return names;
}

bool isTranslateLanguage(const QString& name) {
    return translateLanguageCodes().contains(name);
}

QString translateEndpoint() {
    // Read anew for each request, so a changed setting applies to the next one. The default stands
    // in only when the key is absent.
    return QSettings().value(QStringLiteral("Translate/Endpoint"), QString::fromLatin1(kDefaultEndpoint)).toString();
}

// Joins the first string of each entry in the first array: [[["Good ","Bon
// "],["day","jour"]],null,"fr"] gives "Good day". On false the output may already hold some
// pieces, so the caller must not use it.
bool parseTranslationReply(const QByteArray& body, QString& translation) {
    translation.clear();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return false;
    // For an empty outer array, at(0) yields an undefined value, which the next check rejects.
    const QJsonValue sentences = document.array().at(0);
    if (!sentences.isArray()) return false;
    for (const QJsonValue& sentence : sentences.toArray()) {
        if (!sentence.isArray()) return false;
        const QJsonValue first = sentence.toArray().at(0);
        // An entry whose first element is not a string, such as null, is skipped without failing
        // the whole answer.
        if (first.isString()) translation += first.toString();
    }
    return true;
}

Translate::Translate(QObject* parent) : QObject(parent) {
    connect(&m_manager, &QNetworkAccessManager::finished, this, &Translate::onReplyFinished);
}

QString translateTooLongMessage() {
    return QStringLiteral("<Text too long to translate: at most %1 characters>").arg(kMaxTranslatedLength);
}

bool Translate::requestTranslation(const QString& text, const QString& source, const QString& target, int timeoutMs,
                                   const QDateTime& requestTime) {
    // Set before the checks as the general refusal text, so it means something only after a false
    // return. The length check replaces it with a more precise message.
    m_refusal = QStringLiteral("<Error>");
    const auto& codes = translateLanguageCodes();
    if (!codes.contains(source) || !codes.contains(target)) return false;
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts
    // as two.
    if (text.size() > kMaxTranslatedLength) {
        m_refusal = translateTooLongMessage();
        return false;
    }
    QString base = translateEndpoint().trimmed();
    // Removes all trailing slashes, since the path appended next begins with its own.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QStringLiteral("/translate_a/single"));
    if (!endpointAllowed(url)) {
        qWarning().noquote() << "Translation refused: the endpoint" << base << "is not an https address";
        return false;
    }
    // The text goes in the body of a POST: in the address it would be cut by servers and proxies past a few
    // kilobytes, and would be written into their logs.
    const auto encode = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // The two-argument arg() fills both places in one pass, so a percent sign in an encoded value
    // is not taken for a place marker. French to simplified Chinese gives sl=fr and tl=zh-CN.
    url.setQuery(
        QStringLiteral("client=gtx&sl=%1&tl=%2&dt=t").arg(encode(codes.value(source)), encode(codes.value(target))),
        QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded;charset=UTF-8"));
    // Percent-encoding keeps the text in a single form field: "a&b" is sent as q=a%26b, where a
    // bare ampersand would begin another field.
    QNetworkReply* reply = m_manager.post(request, "q=" + QUrl::toPercentEncoding(text));
    // Keyed by the reply, so several requests can be under way and finish in any order, each
    // keeping its own phrase and time.
    m_pending.insert(reply, Pending{text, requestTime});
    ReplyTimeout::set(reply, timeoutMs);
    return true;
}

void Translate::onReplyFinished(QNetworkReply* reply) {
    // Takes the entry out of the map, so no key is left pointing at a reply that is about to be
    // deleted.
    const Pending pending = m_pending.take(reply);
    // Deletion waits for the event loop, because the reply is still emitting its signal and is
    // read below.
    reply->deleteLater();
    // A reply that ends by itself is still open here, whereas ReplyTimeout closes a slow one. A
    // closed reply therefore means a time-out, reported with an empty translation and the flag set
    // to true; other failures give "<Error>" and false.
    if (!reply->isOpen()) {
        qDebug("Translation timeout occured!");
        emit translationComplete(pending.phrase, QString(), true, pending.time);
        return;
    }
    // The body must be read before close(), as a closed device returns no data.
    const QByteArray body = reply->readAll();
    reply->close();
    QString translation;
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "Translation failed:" << reply->errorString();
        translation = QStringLiteral("<Error>");
    } else if (!parseTranslationReply(body, translation)) {
        qWarning("Translation failed: the answer is not the expected JSON");
        translation = QStringLiteral("<Error>");
    }
    emit translationComplete(pending.phrase, translation, false, pending.time);
}

void ReplyTimeout::set(QNetworkReply* reply, int milliseconds) {
    // Not leaked: the constructor makes the reply its parent, so it is deleted together with the
    // reply.
    new ReplyTimeout(reply, milliseconds);
}

ReplyTimeout::ReplyTimeout(QNetworkReply* reply, int milliseconds) : QObject(reply) {
    // A reply that has already finished gets no timer, so it cannot be closed before its answer is
    // read.
    if (reply->isRunning()) m_timer.start(milliseconds, this);
}

void ReplyTimeout::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) return;
    auto* reply = static_cast<QNetworkReply*>(parent());
    // The cast above holds because the constructor accepts only a QNetworkReply as parent. Closing
    // happens only while the reply runs, since onReplyFinished takes a closed reply for a
    // time-out.
    if (reply->isRunning()) reply->close();
    // A QBasicTimer repeats until stopped, so this makes the time-out fire once.
    m_timer.stop();
}
