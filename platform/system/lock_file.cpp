// The programs' lock files: what is no lock is moved aside, and who a lock names is read twice at most.
#include "platform/system/lock_file.h"

#include "platform/system/checked_file.h"

#include <QString>

#include <chrono>
#include <thread>

namespace platform {

std::optional<LockSetAside> SetAsideWhatIsNoLock(const std::filesystem::path& lockPath) {
    if (std::filesystem::path aside = SetAsideIfNotRegularFile(lockPath); !aside.empty())
        return LockSetAside{LockSetAside::Why::NotAFile, std::move(aside)};
    if (std::filesystem::path aside = SetAsideIfLargerThan(lockPath, kMaxLockFileBytes); !aside.empty())
        return LockSetAside{LockSetAside::Why::TooLarge, std::move(aside)};
    return std::nullopt;
}

qint64 LockOwnerPid(const QLockFile& lock) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        qint64 pid = 0;
        QString host, application;
        if (lock.getLockInfo(&pid, &host, &application) && pid > 0) return pid;
        if (attempt == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

} // namespace platform
