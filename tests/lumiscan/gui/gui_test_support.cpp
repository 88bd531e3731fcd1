// Bounded waits, the loopback translation server and settings reset for the window-mode tests.
#include "gui_test_support.h"

#include "lumiscan/settings/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

// Gives the window-mode tests a clean settings store, a local HTTP server in place of the
// translation service, and silent speech. The server collects each request per socket, records it,
// asks the test's answer function for a body and replies after delayMs. It runs on Qt signals, so
// the thread that owns it must keep its event loop turning while a test waits. useAsEndpoint
// writes to the same settings that ResetSettings clears, so it has to be called after a reset.
void ResetSettings() {
    QSettings settings;
    settings.clear();
    settings.sync();
}

TranslationServer::TranslationServer() {
    // Port 0 lets the system pick a free port, so test programs running at once do not collide;
    // port() reports the choice.
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // One request may arrive over several readyRead signals, so its bytes gather in a
            // buffer that lives until the socket disconnects.
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                delete buffer;
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const int headersEnd = buffer->indexOf("\r\n\r\n");
                if (headersEnd < 0) return;
                const QByteArray headers = buffer->left(headersEnd);
                qsizetype length = 0;
                for (const QByteArray& header : headers.split('\n'))
                    if (header.toLower().startsWith("content-length:")) length = header.mid(15).trimmed().toLongLong();
                // The 4 is the blank line's "\r\n\r\n". With headers ending at 120 and a length of
                // 30, nothing happens before 154 bytes are in.
                if (buffer->size() < headersEnd + 4 + length) return; // the body is still coming
                const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
                const QList<QByteArray> parts = line.split(' ');
                const QUrl url(QString::fromLatin1(parts.value(1)));
                methods.append(QString::fromLatin1(parts.value(0)));
                paths.append(url.path());
                urls.append(url);
                // The form fields of a POST body join those of the address, as the service reads them.
                QUrlQuery query(url);
                // A form writes a space as "+", while a real plus comes as "%2B" and is untouched
                // by this replacement.
                const QUrlQuery form(QString::fromLatin1(buffer->mid(headersEnd + 4, length)).replace('+', ' '));
                for (const auto& [key, value] : form.queryItems(QUrl::FullyEncoded))
                    query.addQueryItem(key, value);
                // Recorded before the answer is made, so a test that has seen the reply can
                // already read the request.
                requests.append(query);
                buffer->clear();
                const QByteArray body = answer ? answer(query) : QByteArray("[[[\"\",\"\"]]]");
                const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
                                         "\r\nContent-Type: application/json; charset=UTF-8\r\nContent-Length: " +
                                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                // The socket is the timer's context: if it is deleted during the delay, the
                // callback is dropped and never touches it.
                QTimer::singleShot(delayMs, socket, [socket, reply] {
                    socket->write(reply);
                    // Closes only after the pending bytes are written.
                    socket->disconnectFromHost();
                });
            });
        }
    });
}

QString TranslationServer::endpoint() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void TranslationServer::useAsEndpoint() const {
    QSettings settings;
    settings.setValue(QStringLiteral("Translate/Endpoint"), endpoint());
    settings.setValue(QStringLiteral("Translate/AllowPlainHttp"), true);
}

void UseQuietSpeech() {
    Settings::setSpeechLocaleLister([] { return QList<Settings::SpeechLocale>(); });
    // Its said and stops pointers stay null, so calls are accepted and nothing is recorded.
    Speech::instance().setBackend(std::make_unique<RecordingSpeech>());
}
