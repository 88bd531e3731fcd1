// The clipboard holder under X11: a program sets the clipboard and exits; another program still reads it.
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "support/bounded_wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace platform;

namespace {

const std::string kRtf = "{\\rtf1\\ansi {\\b r\\'e9sultat} OCR\\par}";
const std::string kText = "r\xE9sultat de l'OCR \x80";

std::string g_self;

// Runs the event loop until the condition holds or the bound passes.
using tellaro_test::WaitFor;

int HolderFileCount() {
    return QDir::temp().entryList({"tellaro-clipboard-*"}, QDir::Files).size();
}

TEST(ClipboardHolder, TextOfAProgramThatExitedCanStillBePasted) {
    const int filesBefore = HolderFileCount();
    SystemProcessRunner runner;
    const ProcessResult child = runner.RunAndWait(g_self, {"--set-and-exit"}, 20000);
    ASSERT_TRUE(child.finished);
    ASSERT_EQ(child.exitCode, 0);
    const pid_t holder = static_cast<pid_t>(std::stol(child.standardOutput));
    ASSERT_GT(holder, 0);

    // The child is gone; its text and RTF are still on the clipboard.
    EXPECT_TRUE(WaitFor([] { return GetClipboardText1252() == kText; })) << GetClipboardText1252();
    EXPECT_EQ(GetClipboardRtf(), kRtf);
    EXPECT_FALSE(HasProcessEnded(holder));
    EXPECT_EQ(HolderFileCount(), filesBefore); // the holder removed its hand-over file

    // Another owner takes the clipboard: the holder ends.
    SetClipboardText1252("nouveau");
    EXPECT_TRUE(WaitFor([holder] { return HasProcessEnded(holder); }));
    EXPECT_EQ(GetClipboardText1252(), "nouveau");
}

TEST(ClipboardHolder, ProgramThatQuitsItsEventLoopKeepsItsClipboard) {
    SystemProcessRunner runner;
    const ProcessResult child = runner.RunAndWait(g_self, {"--quit-with-text"}, 20000);
    ASSERT_TRUE(child.finished);
    ASSERT_EQ(child.exitCode, 0);
    EXPECT_TRUE(WaitFor([] { return GetClipboardText1252() == "au revoir"; })) << GetClipboardText1252();
    SetClipboardText1252("fin");
    EXPECT_TRUE(WaitFor([] { return GetClipboardText1252() == "fin"; }));
}

TEST(ClipboardHolder, NothingIsHandedOverWhenTheClipboardIsNotOurs) {
    SystemProcessRunner runner;
    const ProcessResult child = runner.RunAndWait(g_self, {"--exit-without-clipboard"}, 20000);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.standardOutput, "0");
}

TEST(ClipboardHolder, DamagedOrMissingFileEndsTheHolder) {
    SystemProcessRunner runner;
    const std::string holder = std::string(TELLARO_BIN_DIR) + "/tellaro-clipboard-holder";
    const ProcessResult missing = runner.RunAndWait(holder, {"/nonexistent/file"}, 10000);
    EXPECT_TRUE(missing.finished);
    EXPECT_EQ(missing.exitCode, 1);
    const std::string damaged = QDir::tempPath().toStdString() + "/tellaro-damaged-" + std::to_string(getpid());
    std::ofstream(damaged) << "not a clipboard";
    const ProcessResult bad = runner.RunAndWait(holder, {damaged}, 10000);
    EXPECT_TRUE(bad.finished);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(damaged))); // not a hand-over file: left alone
    std::remove(damaged.c_str());
    const ProcessResult none = runner.RunAndWait(holder, {}, 10000);
    EXPECT_EQ(none.exitCode, 2);
}

} // namespace

int main(int argc, char** argv) {
    // Hand-over files go to a temporary folder of this test's own, so programs of other tests that hand their
    // clipboard over at the same time do not change the count of files.
    std::unique_ptr<QTemporaryDir> ownTemp;
    if (!qEnvironmentVariableIsSet("TELLARO_HOLDER_TEST_CHILD")) {
        ownTemp = std::make_unique<QTemporaryDir>();
        qputenv("TMPDIR", ownTemp->path().toLocal8Bit());
        qputenv("TELLARO_HOLDER_TEST_CHILD", "1");
    }
    QGuiApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath().toStdString();
    SetAppFolder(TELLARO_BIN_DIR);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains("--set-and-exit")) {
        SetClipboardRtf(kRtf, kText);
        std::printf("%lld", static_cast<long long>(HandClipboardToHolder(10000)));
        return 0;
    }
    if (args.contains("--quit-with-text")) {
        KeepClipboardAfterExit();
        QTimer::singleShot(0, &app, [] {
            SetClipboardText1252("au revoir");
            QCoreApplication::quit();
        });
        return app.exec();
    }
    if (args.contains("--exit-without-clipboard")) {
        std::printf("%lld", static_cast<long long>(HandClipboardToHolder(1000)));
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
