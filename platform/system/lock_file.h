// The programs' lock files (a copy's instance lock, the settings' lock): what stands in their place that is no
// lock, and which process a lock names.
#pragma once

#include <QLockFile>

#include <filesystem>
#include <optional>

namespace platform {

/// What was moved out of a lock's place, and why.
struct LockSetAside {
    enum class Why { NotAFile, TooLarge } why;
    std::filesystem::path aside; // its new name
};

/// Moves aside what stands in a lock file's place and is no lock, before the lock is touched: anything but a
/// regular file (a folder or a link can never be taken, and reading a pipe blocks for ever), and a file larger than
/// any lock (kMaxLockFileBytes), which Qt would read whole, slowly, at each look at its owner. Nothing is removed,
/// since it may not be ours. Returns what was moved, or nothing when the place is free or holds a lock's file.
std::optional<LockSetAside> SetAsideWhatIsNoLock(const std::filesystem::path& lockPath);

/// The process the lock names; 0 for an empty or damaged lock. A lock being written at this very moment reads as
/// damaged for an instant, so a damaged lock is read a second time after a short pause.
qint64 LockOwnerPid(const QLockFile& lock);

} // namespace platform
