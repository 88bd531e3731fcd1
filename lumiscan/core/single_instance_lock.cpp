// SingleInstanceLock over a locked file of the user's runtime folder, and Lumiscan's command-line branch.
#include "lumiscan/core/single_instance_lock.h"

#include "lumiscan/core/cli_runner.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Derives a lock file name from a key and holds an exclusive flock on that file while its
// descriptor stays open; separately, turns the arguments into an exit status or lets the window
// start. The constructor only builds the path, and tryToRun creates the folder and file.
QString generateKeyHash(const QString& key, const QString& suffix) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(suffix.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

SingleInstanceLock::SingleInstanceLock(const QString& key, const QString& folder) {
    QString place = folder;
    if (place.isEmpty()) place = platform::FromCp1252(platform::UserFolder(platform::UserPlace::Runtime));
    m_path = QDir(place).filePath(generateKeyHash(key, QStringLiteral("_lockFile")) + QStringLiteral(".lock"));
}

SingleInstanceLock::~SingleInstanceLock() {
    release();
}

bool SingleInstanceLock::tryToRun() {
    if (m_fd >= 0) return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // O_CLOEXEC keeps programs started by exec from inheriting the descriptor, which would hold
    // the lock after this process ends.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder that cannot hold the lock must not keep the program from starting: it then runs unguarded.
    if (fd < 0) return true;
    // LOCK_NB fails at once instead of waiting for the holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void SingleInstanceLock::release() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // With -1 a second release, such as the destructor's, does nothing, and tryToRun can lock
    // again.
    m_fd = -1;
}

std::optional<int> runCommandLineBranch(const QCoreApplication& app, bool& portable) {
    return runCommandLineBranch(app.arguments(), portable);
}

std::optional<int> runCommandLineBranch(const QStringList& arguments, bool& portable) {
    portable = false;
    // The first entry is the program's own name.
    if (arguments.size() <= 1) return std::nullopt;
    CliRunner runner(true);
    const bool ok = runner.run(arguments);
    // A failed run gives 1 even when the runner is portable.
    if (!ok || !runner.isPortable()) return ok ? 0 : 1;
    portable = true;
    return std::nullopt;
}
