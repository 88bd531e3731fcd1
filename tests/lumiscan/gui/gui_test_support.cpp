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

void ResetSettings() {
    QSettings settings;
    settings.clear();
    settings.sync();
}

TranslationServer::TranslationServer() {
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                delete buffer;
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (!buffer->contains("\r\n\r\n")) return;
                const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
                const QList<QByteArray> parts = line.split(' ');
                const QUrl url(QString::fromLatin1(parts.value(1)));
                paths.append(url.path());
                const QUrlQuery query(url);
                requests.append(query);
                buffer->clear();
                const QByteArray body = answer ? answer(query) : QByteArray("[[[\"\",\"\"]]]");
                const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
                                         "\r\nContent-Type: application/json; charset=UTF-8\r\nContent-Length: " +
                                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                QTimer::singleShot(delayMs, socket, [socket, reply] {
                    socket->write(reply);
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
    Speech::instance().setBackend(std::make_unique<RecordingSpeech>());
}
