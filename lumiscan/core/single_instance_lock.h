// The single-instance lock of Lumiscan's window mode, and the command-line branch of its entry.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;

// The key of Lumiscan's window mode: "Lumiscan-" and the program's fixed GUID.
inline constexpr char kLumiscanInstanceKey[] = "Lumiscan-6f1d2c3a-8b47-4e0a-9c5d-2a7e41b9f083";

// SHA-1 of the UTF-8 bytes of key followed by those of suffix, as 40 lower-case hexadecimal characters.
QString generateKeyHash(const QString& key, const QString& suffix);

// One window-mode instance per user: a lock on a file in the user's runtime folder. Each user of a shared machine
// has a folder of their own, so a second user's Lumiscan starts while the first one's runs; the system drops the
// lock when its holder ends, however it ends, so a crashed instance never blocks the next start.
class SingleInstanceLock {
public:
    // `folder` holds the lock file; empty means the user's runtime folder.
    explicit SingleInstanceLock(const QString& key, const QString& folder = QString());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process now is the single instance.
    bool tryToRun();
    void release();

    // The lock file's path.
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

// The command-line branch of Lumiscan's entry: with arguments, runs the command-line runner and gives the exit
// status; gives nothing when the window mode must start (no arguments, or a run whose only effect was
// "--portable", which then sets portable).
std::optional<int> runCommandLineBranch(const QCoreApplication& app, bool& portable);
std::optional<int> runCommandLineBranch(const QStringList& arguments, bool& portable);
