// A small HTTP server on the loopback address for tests: each path answers a set status and body; every request
// is noted. It serves from the test's own event loop, so a test waits with the loop running.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
        bool never = false; // never answers (the connection stays open)
    };

    LoopbackHttpServer();
    // Listens on 127.0.0.1 at a free port; false when it cannot.
    bool Listen();
    void Serve(const QString& path, Answer answer);
    void Serve(const QString& path, const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8");
    // "http://127.0.0.1:<port><path>".
    QUrl Url(const QString& path) const;
    // The paths asked, in order.
    QStringList Requests() const { return m_requests; }

private:
    void OnConnection();
    QTcpServer m_server;
    std::map<QString, Answer> m_answers;
    QStringList m_requests;
};

/// The same kind of server on a thread of its own, for code under test that blocks the test's thread while it
/// runs an outside program (a converter): every connection made to it is counted, and each request is answered
/// with `body`, whatever its path.
class ThreadedLoopbackServer {
public:
    explicit ThreadedLoopbackServer(std::string body, std::string contentType = "image/png");
    ~ThreadedLoopbackServer();
    ThreadedLoopbackServer(const ThreadedLoopbackServer&) = delete;
    ThreadedLoopbackServer& operator=(const ThreadedLoopbackServer&) = delete;
    /// Listens on 127.0.0.1 at a free port; false when it cannot.
    bool Listen();
    int Port() const { return m_port; }
    int Connections() const { return m_connections.load(); }

private:
    void Serve();
    std::string m_body, m_contentType;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace testsupport
