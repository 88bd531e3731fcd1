// Bounded fetches of web addresses over QNetworkAccessManager.
#include "platform/system/web_fetch.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {

namespace {

// One access manager per thread, as Qt requires.
QNetworkAccessManager& Manager() {
    thread_local QNetworkAccessManager* manager = nullptr;
    if (!manager) manager = new QNetworkAccessManager;
    return *manager;
}

} // namespace

bool IsLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool IsFetchableAddress(const QUrl& address, WebSchemes schemes) {
    if (!address.isValid() || address.host().isEmpty()) return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    return schemes == WebSchemes::HttpOrHttps || IsLoopbackHost(address.host());
}

WebFetch::WebFetch(QObject* parent) : QObject(parent) {
    // Lets Finished carry its result through a queued connection.
    qRegisterMetaType<platform::WebFetchResult>();
}

WebFetch::~WebFetch() {
    if (m_reply) {
        // abort() emits finished at once, so without the disconnect the handler would call End on
        // an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void WebFetch::Start(const QUrl& address, WebSchemes schemes, int timeoutMs, qint64 maxBytes) {
    // A fetch still in flight is replaced silently: once disconnected, its reply can no longer
    // lead to Finished.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_cancelled = m_tooLarge = false;
    m_pending = true;
    m_maxBytes = maxBytes;
    if (!IsFetchableAddress(address, schemes)) {
        WebFetchResult result;
        result.refused = true;
        result.error = QStringLiteral("address refused: ") + address.toDisplayString();
        // Finished always comes after Start returns, as for a real request.
        QTimer::singleShot(0, this, [this, result] { End(result); });
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setMaximumRedirectsAllowed(5);
    // Qt restarts this countdown whenever bytes move, so a slow trickle would never trip it; hence
    // the second timer below.
    request.setTransferTimeout(timeoutMs);
    m_reply = Manager().get(request);
    QNetworkReply* reply = m_reply;
    // The bound holds for the whole fetch, not only between two packets.
    QTimer::singleShot(timeoutMs, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // total is -1 while the length is unknown, so received must be checked too. With a limit
        // of 1000, an announced length of 5000 stops the fetch at the first progress signal.
        if (received > m_maxBytes || total > m_maxBytes) {
            // Set before abort(), which runs the finished handler before it returns.
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        WebFetchResult result;
        result.cancelled = m_cancelled;
        result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Tested first, as the abort also leaves an error on the reply that would hide the real
        // reason.
        if (m_tooLarge) {
            result.error = QStringLiteral("answer larger than allowed");
        } else if (reply->error() != QNetworkReply::NoError) {
            // Timeouts, Cancel and statuses such as 404 end here, with the body left empty.
            result.error = reply->errorString();
        } else {
            result.body = reply->readAll();
            result.ok =
                !m_cancelled && result.httpStatus >= 200 && result.httpStatus < 300 && result.body.size() <= m_maxBytes;
            if (!result.ok && result.error.isEmpty()) result.error = QStringLiteral("HTTP %1").arg(result.httpStatus);
        }
        // The reply is still emitting its signal, so it cannot be deleted directly.
        reply->deleteLater();
        // Cleared before End, so that a slot on Finished may call Start again.
        m_reply = nullptr;
        End(std::move(result));
    });
}

void WebFetch::Cancel() {
    m_cancelled = true;
    if (m_reply) m_reply->abort();
}

void WebFetch::End(WebFetchResult result) {
    // Running() is already false when the slots run.
    m_pending = false;
    emit Finished(result);
}

WebFetchResult FetchWebAddress(const QUrl& address, WebSchemes schemes, int timeoutMs, qint64 maxBytes) {
    WebFetch fetch;
    WebFetchResult result;
    bool done = false;
    QEventLoop loop;
    QObject::connect(&fetch, &WebFetch::Finished, &loop, [&](const WebFetchResult& r) {
        result = r;
        done = true;
        loop.quit();
    });
    fetch.Start(address, schemes, timeoutMs, maxBytes);
    // A last guard beyond the request's own bound, should the network layer never answer.
    QTimer guard;
    guard.setSingleShot(true);
    // Cancel aborts the reply, whose finished handler fills result and quits the loop.
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { fetch.Cancel(); });
    guard.start(timeoutMs + 2000);
    // A quit() before exec() would be lost, hence the test of done.
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        result.error = QStringLiteral("no answer");
    }
    return result;
}

} // namespace platform
