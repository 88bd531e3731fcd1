// Fetching a web address into memory with a time and size bound: the address checked first, the wait either
// signalled (WebFetch) or run in a local event loop that takes no user input (FetchWebAddress).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QNetworkReply>

namespace platform {

/// Which addresses a fetch accepts.
enum class WebSchemes {
    HttpsOnly,   ///< https, or plain http to this machine's own loopback address (a local mirror, tests)
    HttpOrHttps, ///< http or https (web pages the user names)
};

/// True when the address is one the fetch may ask: an http(s) address with a host, of the schemes allowed.
/// Never a file, a data or any other address, whatever a setting or the user gives.
bool IsFetchableAddress(const QUrl& address, WebSchemes schemes);

/// True when the host is this machine's loopback ("localhost", 127.0.0.0/8, ::1).
bool IsLoopbackHost(const QString& host);

/// What a fetch gave.
struct WebFetchResult {
    bool ok = false;        ///< the server answered 2xx and the body is whole
    bool cancelled = false; ///< Cancel was called before the end
    bool refused = false;   ///< the address was refused before any request
    int httpStatus = 0;
    QByteArray body;
    QString error; ///< what went wrong, for the trace
};

/// One fetch of one address. Start sends the request; Finished comes once, on the thread that started it, when
/// the answer is whole, the bound passed, the body grew beyond its limit, the address was refused or Cancel was
/// called. Redirects are followed only to addresses no less safe (never from https to http).
class WebFetch : public QObject {
    Q_OBJECT
public:
    explicit WebFetch(QObject* parent = nullptr);
    ~WebFetch() override;

    void Start(const QUrl& address, WebSchemes schemes, int timeoutMs, qint64 maxBytes);
    void Cancel();
    /// True from Start until Finished has been sent.
    bool Running() const { return m_pending; }

signals:
    void Finished(const platform::WebFetchResult& result);

private:
    void End(WebFetchResult result);
    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes = 0;
    bool m_cancelled = false;
    bool m_tooLarge = false;
    bool m_pending = false;
};

/// Fetches the address and waits for the answer, at most timeoutMs, in a local event loop that takes no user
/// input (nothing re-enters the caller meanwhile). The body is cut off, and the fetch fails, beyond maxBytes.
WebFetchResult FetchWebAddress(const QUrl& address, WebSchemes schemes, int timeoutMs, qint64 maxBytes);

} // namespace platform

Q_DECLARE_METATYPE(platform::WebFetchResult)
