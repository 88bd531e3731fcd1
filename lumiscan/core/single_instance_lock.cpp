// SingleInstanceLock over QSharedMemory and QSystemSemaphore, and Lumiscan's command-line branch.
#include "lumiscan/core/single_instance_lock.h"

#include "lumiscan/core/cli_runner.h"

#include <QCoreApplication>
#include <QCryptographicHash>

QString generateKeyHash(const QString& key, const QString& suffix) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(suffix.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

SingleInstanceLock::SingleInstanceLock(const QString& key)
    : m_key(key), m_memLockKey(generateKeyHash(key, QStringLiteral("_memLockKey"))),
      m_sharedMemKey(generateKeyHash(key, QStringLiteral("_sharedmemKey"))), m_sharedMem(m_sharedMemKey),
      m_memLock(m_memLockKey, 1) {
    // Attaching and detaching a second handle frees a segment that a crashed instance left behind.
    m_memLock.acquire();
    {
        QSharedMemory fix(m_sharedMemKey);
        fix.attach();
    }
    m_memLock.release();
}

SingleInstanceLock::~SingleInstanceLock() {
    release();
}

bool SingleInstanceLock::isAnotherRunning() {
    if (m_sharedMem.isAttached()) return false;
    m_memLock.acquire();
    const bool attached = m_sharedMem.attach();
    if (attached) m_sharedMem.detach();
    m_memLock.release();
    return attached;
}

bool SingleInstanceLock::tryToRun() {
    if (isAnotherRunning()) return false;
    m_memLock.acquire();
    const bool created = m_sharedMem.create(8);
    m_memLock.release();
    if (!created) {
        release();
        return false;
    }
    return true;
}

void SingleInstanceLock::release() {
    m_memLock.acquire();
    if (m_sharedMem.isAttached()) m_sharedMem.detach();
    m_memLock.release();
}

std::optional<int> runCommandLineBranch(const QCoreApplication& app, bool& portable) {
    return runCommandLineBranch(app.arguments(), portable);
}

std::optional<int> runCommandLineBranch(const QStringList& arguments, bool& portable) {
    portable = false;
    if (arguments.size() <= 1) return std::nullopt;
    CliRunner runner(true);
    const bool ok = runner.run(arguments);
    if (!ok || !runner.isPortable()) return ok ? 0 : 1;
    portable = true;
    return std::nullopt;
}
