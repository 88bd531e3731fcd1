// The loopback HTTP server of the tests: one request per connection, answered from the table of paths.
#include "support/loopback_http_server.h"

#include <QTcpSocket>

namespace testsupport {

LoopbackHttpServer::LoopbackHttpServer() {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::OnConnection);
}

bool LoopbackHttpServer::Listen() {
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void LoopbackHttpServer::Serve(const QString& path, Answer answer) {
    m_answers[path] = std::move(answer);
}

void LoopbackHttpServer::Serve(const QString& path, const QByteArray& body, const QByteArray& contentType) {
    Answer answer;
    answer.body = body;
    answer.contentType = contentType;
    Serve(path, answer);
}

QUrl LoopbackHttpServer::Url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackHttpServer::OnConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
            m_requests << path;
            const auto found = m_answers.find(path);
            Answer answer;
            if (found != m_answers.end()) {
                answer = found->second;
            } else {
                answer.status = 404;
                answer.body = "not found";
            }
            if (answer.never) return;
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
            reply += "Content-Type: " + answer.contentType + "\r\n";
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            reply += "Connection: close\r\n\r\n";
            reply += answer.body;
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }
}

} // namespace testsupport
