// The single-instance lock of the window mode and the command-line branch of Lumiscan's entry.
#include "lumiscan/core/single_instance_lock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exercises the instance lock inside one process and across a fork, then the command-line branch
// that decides between an exit status and the window mode. The lock tests build SingleInstanceLock
// objects from a key and a folder, and compare what tryToRun returns while another object holds
// the lock, after release, and after the holder's process is killed. A fresh UUID in the key and
// temporary folders keep these locks apart from a running program and from parallel test runs.
QString uniqueKey() {
    return QStringLiteral("Lumiscan-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(SingleInstance, KeyHashes) {
    const QString a = generateKeyHash(QString::fromLatin1(kLumiscanInstanceKey), QStringLiteral("_memLockKey"));
    const QString b = generateKeyHash(QString::fromLatin1(kLumiscanInstanceKey), QStringLiteral("_sharedmemKey"));
    const QRegularExpression hex(QStringLiteral("^[0-9a-f]{40}$"));
    EXPECT_TRUE(hex.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(hex.match(b).hasMatch());
    EXPECT_NE(a, b);
    // SHA-1 of "abc".
    EXPECT_EQ(generateKeyHash(QStringLiteral("a"), QStringLiteral("bc")),
              QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(QString::fromLatin1(kLumiscanInstanceKey).size(), 9 + 36);
}

TEST(SingleInstance, OnlyOneHolderAtATimePerUser) {
    // Both objects live in this process, so the refusal below shows that the lock excludes a
    // second object and not only a second process.
    const QString key = uniqueKey();
    QTemporaryDir firstUser, secondUser;
    SingleInstanceLock first(key, firstUser.path());
    ASSERT_TRUE(first.tryToRun());
    EXPECT_TRUE(first.path().startsWith(firstUser.path()));
    {
        SingleInstanceLock second(key, firstUser.path());
        EXPECT_FALSE(second.tryToRun());
        // Another user's runtime folder: their own instance runs meanwhile.
        SingleInstanceLock otherUser(key, secondUser.path());
        EXPECT_TRUE(otherUser.tryToRun());
    }
    first.release();
    // The first object still exists here, so it is release() and not its destructor that frees the
    // lock.
    SingleInstanceLock third(key, firstUser.path());
    EXPECT_TRUE(third.tryToRun());
}

TEST(SingleInstance, AHolderThatDiedLeavesNoLock) {
    const QString key = uniqueKey();
    QTemporaryDir folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Built after the fork, so the lock belongs to the child alone and ends with it.
        SingleInstanceLock held(key, folder.path());
        const char ok = held.tryToRun() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause(); // killed below, as a crash would end it
        ::_exit(0);
    }
    char ok = 0;
    // This read blocks until the child has tried the lock, so the parent cannot take it first. A
    // '0' means that the child was refused.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    SingleInstanceLock whileHeld(key, folder.path());
    EXPECT_FALSE(whileHeld.tryToRun());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has returned, so the holder is gone. The object refused a moment ago is asked again,
    // which shows that a failed attempt leaves it usable.
    EXPECT_TRUE(whileHeld.tryToRun()) << "the lock file is left, but nobody holds it";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(CommandLineBranch, WindowModeOnlyWithoutArgumentsOrWithPortable) {
    struct Case {
        QStringList args;
        // No value means that the branch leaves the start to the window mode; a number is the exit
        // status.
        std::optional<int> status;
        bool portable;
    };
    const Case cases[] = {
        {{QStringLiteral("Lumiscan")}, std::nullopt, false},
        {{QStringLiteral("Lumiscan"), QStringLiteral("--portable")}, std::nullopt, true},
        {{QStringLiteral("Lumiscan"), QStringLiteral("--help")}, 0, false},
        {{QStringLiteral("Lumiscan"), QStringLiteral("-l"), QStringLiteral("French")}, 1, false},
        {{QStringLiteral("Lumiscan"), QStringLiteral("--nonsense")}, 1, false},
    };
    for (const Case& c : cases) {
        // Starts at the opposite of the expected value, so the check fails if the branch leaves
        // the flag unwritten.
        bool portable = !c.portable;
        EXPECT_EQ(runCommandLineBranch(c.args, portable), c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(portable, c.portable) << c.args.join(' ').toStdString();
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
