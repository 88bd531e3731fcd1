// The loopback HTTP server of the tests: one request per connection, answered from the table of paths.
#include "support/loopback_http_server.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// Answers HTTP requests on the loopback address in two ways. LoopbackHttpServer works from Qt
// signals: it gathers a request head per socket, notes the path and replies from its table, so its
// thread must run an event loop. ThreadedLoopbackServer does the same with plain sockets on its
// own thread and gives one fixed answer. In both, Listen must succeed before the port means
// anything, and each reply closes its connection.
LoopbackHttpServer::LoopbackHttpServer() {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::OnConnection);
}

bool LoopbackHttpServer::Listen() {
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void LoopbackHttpServer::Serve(const QString& path, Answer answer) {
    // A later call for the same path replaces its answer.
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
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // A request can arrive in pieces, so each socket has its own buffer, which lives until the
        // socket disconnects.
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
            // "GET /a?x=1 HTTP/1.1" gives "/a?x=1": the query is part of the key looked up in the
            // table.
            const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
            // Noted before the lookup, so unknown paths and those never answered are listed too.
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
            // Qt sends the bytes still waiting before it closes the connection.
            socket->disconnectFromHost();
        });
    }
}

ThreadedLoopbackServer::ThreadedLoopbackServer(std::string body, std::string contentType)
    : m_body(std::move(body)), m_contentType(std::move(contentType)) {}

// The thread polls the socket, so it is joined before the socket is closed. An idle thread sees
// the flag within a tenth of a second.
ThreadedLoopbackServer::~ThreadedLoopbackServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_socket >= 0) ::close(m_socket);
}

bool ThreadedLoopbackServer::Listen() {
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero at bind, which lets the system choose one; getsockname then reads it
    // back.
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_socket, 16) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    // Started last, so the thread finds the socket listening.
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void ThreadedLoopbackServer::Serve() {
    while (!m_stop) {
        pollfd waiting{m_socket, POLLIN, 0};
        // Woken every tenth of a second to see whether the server is to end.
        if (::poll(&waiting, 1, 100) <= 0) continue;
        const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Counted on accept, so a client that sends nothing is counted as well.
        ++m_connections;
        // The request's head, within a bound and a time limit, then the answer.
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd readable{client, POLLIN, 0};
            // The two seconds apply to each wait, not to the whole head; after a timeout the
            // answer is sent all the same.
            if (::poll(&readable, 1, 2000) <= 0) break;
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0) break;
            head.append(buffer, static_cast<size_t>(got));
        }
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType +
                                   "\r\nContent-Length: " + std::to_string(m_body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + m_body;
        for (size_t sent = 0; sent < answer.size();) {
            // send may take only part of the answer, so the loop goes on from what was sent.
            // MSG_NOSIGNAL turns a closed connection into an error instead of a signal that would
            // end the test.
            const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(client);
    }
}

} // namespace testsupport
