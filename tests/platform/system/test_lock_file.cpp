// The programs' lock files: what stands in a lock's place and is no lock is moved aside, a lock's own file is left,
// and the process a lock names is read from it.
#include "platform/system/checked_file.h"
#include "platform/system/lock_file.h"
#include "support/hostile_inputs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Checks the two lock file helpers on a lock path in a temporary folder. SetAsideWhatIsNoLock
// renames whatever cannot be a lock, by its kind or its size, and tells why and where it went.
// LockOwnerPid reads the process number from a lock file through QLockFile. The first leaves the
// lock's place free, which lets the loop over the kinds build the next obstacle at the same path.
class LockFileTest : public ::testing::Test {
protected:
    fs::path Lock() const { return fs::path(m_dir.path().toStdString()) / "Morello2.lock"; }
    void WriteLock(std::size_t bytes) const {
        std::ofstream out(Lock(), std::ios::binary | std::ios::trunc);
        out << std::string(bytes, 'x');
    }
    QTemporaryDir m_dir;
};

TEST_F(LockFileTest, WhatIsNoLockIsMovedAsideAndALocksFileIsLeft) {
    for (const hostile::NotAFile kind : hostile::kNotALockFile) {
        SCOPED_TRACE(hostile::Name(kind));
        hostile::Make(Lock(), kind);
        std::optional<LockSetAside> aside;
        ASSERT_TRUE(hostile::ReturnsInTime([&] { aside = SetAsideWhatIsNoLock(Lock()); }, Lock()));
        ASSERT_TRUE(aside);
        EXPECT_EQ(aside->why, LockSetAside::Why::NotAFile);
        // The link itself is examined here: a plain exists follows links and would call a dangling
        // one absent even if it had not been moved.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Lock())));
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside->aside)));
        EXPECT_EQ(aside->aside.string().rfind(Lock().string() + ".aside-", 0), 0u) << aside->aside;
    }

    // One byte over the limit is enough to be set aside; the file is renamed with its content, so
    // its size stays the same.
    WriteLock(kMaxLockFileBytes + 1);
    const std::optional<LockSetAside> large = SetAsideWhatIsNoLock(Lock());
    ASSERT_TRUE(large);
    EXPECT_EQ(large->why, LockSetAside::Why::TooLarge);
    EXPECT_FALSE(fs::exists(Lock()));
    EXPECT_EQ(fs::file_size(large->aside), kMaxLockFileBytes + 1);

    // A free place, and files of a lock's size, stay as they are.
    EXPECT_FALSE(SetAsideWhatIsNoLock(Lock()));
    // An empty file and one of exactly the limit both still count as locks.
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{20}, std::size_t{kMaxLockFileBytes}}) {
        WriteLock(bytes);
        EXPECT_FALSE(SetAsideWhatIsNoLock(Lock())) << bytes;
        EXPECT_EQ(fs::file_size(Lock()), bytes);
    }
}

TEST_F(LockFileTest, TheOwnerIsTheProcessTheLockNamesAndNoneForADamagedLock) {
    const QString path = QString::fromStdString(Lock().string());
    {
        // The lock is held in a block of its own, so it is released before the test writes its own
        // text to the same path.
        QLockFile held(path);
        ASSERT_TRUE(held.tryLock(0));
        // A second QLockFile on the path, never locked itself, is enough to read the owner.
        EXPECT_EQ(LockOwnerPid(QLockFile(path)), QCoreApplication::applicationPid());
    }
    // The process number is on the first line; when that is empty, not a number, zero or negative,
    // the answer is 0, for no owner.
    for (const char* text : {"", "\n\n\n", "abc\nhost\nMorello2\n", "0\nhost\nMorello2\n", "-5\nhost\nMorello2\n"}) {
        std::ofstream(Lock(), std::ios::trunc) << text;
        EXPECT_EQ(LockOwnerPid(QLockFile(path)), 0) << text;
    }
    std::ofstream(Lock(), std::ios::trunc) << "4242\nhost\nMorello2\n";
    EXPECT_EQ(LockOwnerPid(QLockFile(path)), 4242);
}

} // namespace
