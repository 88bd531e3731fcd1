// A small HTTP server on the loopback address for tests: each path answers a set status and body; every request
// is noted. It serves from the test's own event loop, so a test waits with the loop running.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <map>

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

} // namespace testsupport
