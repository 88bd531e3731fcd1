// The real Morello2 ended by SIGKILL, as by a crash or a forced end, while a text is open: at the next start the
// text comes back from the work backup.
#include "support/bounded_wait.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <fstream>
#include <sstream>

namespace {

std::string Read(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CrashTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString Home() const { return m_root.filePath(QStringLiteral("home")); }
    QString List() const { return Home() + QStringLiteral("/.local/share/Tellaro/SAUVEGARDE_TRAVAIL/defaultF.txt"); }

    void Launch(const QStringList& files) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", Home());
        env.insert("XDG_CONFIG_HOME", Home() + "/.config");
        env.insert("XDG_DATA_HOME", Home() + "/.local/share");
        env.insert("XDG_STATE_HOME", Home() + "/.local/state");
        env.insert("XDG_CACHE_HOME", Home() + "/.cache");
        env.insert("XDG_RUNTIME_DIR", m_root.filePath("run"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TELLARO_TEST", "1");
        env.remove("TELLARO_SETTINGS_DIR");
        QDir().mkpath(m_root.filePath("run"));
        QFile::setPermissions(m_root.filePath("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(TELLARO_BIN_DIR "/Morello2"), files);
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }

    // Waits for a backup written after since that names the text: the list, or the text's backup file when the list
    // came out the same and was left as it was (a new run writes its texts' files at its first backup).
    bool WaitForBackupNaming(const std::string& name, const QDateTime& since) {
        const QString file = Home() + QStringLiteral("/.local/share/Tellaro/SAUVEGARDE_TRAVAIL/") +
                             QString::fromStdString(name) + ".rtf";
        return tellaro_test::WaitFor(
            [&] {
                const QFileInfo info(List());
                const QFileInfo backup(file);
                const bool written = info.lastModified() > since || (backup.exists() && backup.lastModified() > since);
                return info.exists() && written && Read(List()).find(name) != std::string::npos;
            },
            std::chrono::seconds(60));
    }

    QTemporaryDir m_root{QStringLiteral(TELLARO_BIN_DIR "/../test-crash-XXXXXX")};
    QProcess m_process;
};

TEST_F(CrashTest, ATextOpenWhenTheProgramIsKilledComesBackAtTheNextStart) {
    ASSERT_TRUE(m_root.isValid());
    const QString text = m_root.filePath("devoir.txt");
    { std::ofstream(text.toStdString()) << "Le devoir de Lina, pas encore enregistr\xC3\xA9."; }
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    Launch({text});
    ASSERT_TRUE(WaitForBackupNaming("devoir", start)) << Read(List());
    ::kill(pid_t(m_process.processId()), SIGKILL);
    ASSERT_TRUE(m_process.waitForFinished(10000));
    // The text itself is gone: only the backup can give it back.
    QFile::remove(text);

    const QDateTime restart = QDateTime::currentDateTime();
    Launch({});
    // The restored text is backed up again by the new run, under its own name and with its words.
    ASSERT_TRUE(WaitForBackupNaming("devoir", restart)) << Read(List());
    const std::string list = Read(List());
    const size_t at = list.find("./SAUVEGARDE_TRAVAIL/devoir.rtf");
    ASSERT_NE(at, std::string::npos) << list;
    const std::string backup = Read(Home() + "/.local/share/Tellaro/SAUVEGARDE_TRAVAIL/devoir.rtf");
    EXPECT_NE(backup.find("Le devoir de Lina"), std::string::npos) << backup;
    EXPECT_EQ(m_process.state(), QProcess::Running);
}

} // namespace

namespace {

TEST_F(CrashTest, TheSameFileGivenAgainAfterACrashOpensOnce) {
    ASSERT_TRUE(m_root.isValid());
    const QString text = m_root.filePath("devoir.rtf");
    { std::ofstream(text.toStdString()) << "{\\rtf1\\ansi Le devoir de Lina.\\par}"; }
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    Launch({text});
    ASSERT_TRUE(WaitForBackupNaming("devoir", start)) << Read(List());
    ::kill(pid_t(m_process.processId()), SIGKILL);
    ASSERT_TRUE(m_process.waitForFinished(10000));

    const std::string before = Read(List());

    // Started again with the same file: it is one text, so the next backup names the same documents (the file and
    // the features shown at the first start), the file once.
    const QDateTime restart = QDateTime::currentDateTime();
    Launch({text});
    ASSERT_TRUE(WaitForBackupNaming("devoir", restart)) << Read(List());
    const std::string list = Read(List());
    EXPECT_EQ(list.substr(0, list.find('\n', 5)), before.substr(0, before.find('\n', 5))) << list;
    EXPECT_EQ(list.find("devoir-2"), std::string::npos) << list;
    size_t records = 0;
    for (size_t at = list.find("\ndevoir\n"); at != std::string::npos; at = list.find("\ndevoir\n", at + 1))
        ++records;
    EXPECT_EQ(records, 2u) << "one record, and its exact name after the records: " << list;
    EXPECT_EQ(m_process.state(), QProcess::Running);
}

} // namespace
