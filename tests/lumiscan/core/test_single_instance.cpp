// The single-instance lock of the window mode and the command-line branch of Lumiscan's entry.
#include "lumiscan/core/single_instance_lock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUuid>

namespace {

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

TEST(SingleInstance, OnlyOneHolderAtATime) {
    const QString key = uniqueKey();
    SingleInstanceLock first(key);
    ASSERT_TRUE(first.tryToRun());
    {
        SingleInstanceLock second(key);
        EXPECT_FALSE(second.tryToRun());
    }
    first.release();
    SingleInstanceLock third(key);
    EXPECT_TRUE(third.tryToRun());
}

TEST(CommandLineBranch, WindowModeOnlyWithoutArgumentsOrWithPortable) {
    struct Case {
        QStringList args;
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
