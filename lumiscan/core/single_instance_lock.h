// The single-instance lock of Lumiscan's window mode, and the command-line branch of its entry.
#pragma once

#include <QSharedMemory>
#include <QString>
#include <QStringList>
#include <QSystemSemaphore>

#include <optional>

class QCoreApplication;

// The key of Lumiscan's window mode: "Lumiscan-" and the program's fixed GUID.
inline constexpr char kLumiscanInstanceKey[] = "Lumiscan-6f1d2c3a-8b47-4e0a-9c5d-2a7e41b9f083";

// SHA-1 of the UTF-8 bytes of key followed by those of suffix, as 40 lower-case hexadecimal characters.
QString generateKeyHash(const QString& key, const QString& suffix);

// One window-mode instance per machine: an 8-byte shared-memory segment guarded by a system semaphore.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& key);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process now is the single instance.
    bool tryToRun();
    void release();

private:
    bool isAnotherRunning();

    const QString m_key;
    const QString m_memLockKey;
    const QString m_sharedMemKey;
    QSharedMemory m_sharedMem;
    QSystemSemaphore m_memLock;
};

// The command-line branch of Lumiscan's entry: with arguments, runs the command-line runner and gives the exit
// status; gives nothing when the window mode must start (no arguments, or a run whose only effect was
// "--portable", which then sets portable).
std::optional<int> runCommandLineBranch(const QCoreApplication& app, bool& portable);
std::optional<int> runCommandLineBranch(const QStringList& arguments, bool& portable);
