// Processes: arguments reach the child unchanged, bounded waits, ending by name only the user's own processes.
#include "platform/system/process.h"
#include "support/bounded_wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace std::chrono_literals;

namespace {

using tellaro_test::WaitFor;

// Drives the process runner with small system programs such as printf, touch and sleep, and checks
// the results through output, exit codes, files and /proc. Lookup by name is first tested on a
// fake /proc tree, then on live copies of sleep whose names hold this process's pid, so that
// ending by name cannot hit an unrelated program. Detached starts return before the child has done
// its work, so their effects are polled with WaitFor. Two tests change process-wide state, the
// installed runner and the subreaper flag, and put it back at the end.
TEST(Processes, AwkwardArgumentsReachTheChildUnchanged) {
    const std::vector<std::string> awkward = {
        "/home/\xE9l\xE8ve/Mes documents/texte 1.rtf", // blanks and 1252 accents
        "it's \"quoted\"",
        "$HOME and $(id) and `id`",
        "a;b && c | d > e",
        "-rf",
        "--help",
        "",
        "*.txt",
    };
    // The backslash and n reach printf as two characters, and printf makes the line break. It
    // repeats the format for each remaining argument, so eight arguments give eight lines and the
    // empty one shows as <>. With the format in front, "-rf" and "--help" are plain data, not
    // options of printf.
    std::vector<std::string> arguments = {"<%s>\\n"};
    arguments.insert(arguments.end(), awkward.begin(), awkward.end());
    const ProcessResult result = SystemProcessRunner().RunAndWait("/usr/bin/printf", arguments, 10000);
    ASSERT_TRUE(result.started);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    std::string expected;
    for (const std::string& argument : awkward)
        expected += "<" + argument + ">\n";
    // The child sees UTF-8; the accents of the first argument come back as their UTF-8 bytes.
    expected.replace(expected.find("\xE9l\xE8ve"), 5, "\xC3\xA9l\xC3\xA8ve");
    EXPECT_EQ(result.standardOutput, expected);
}

TEST(Processes, DetachedChildGetsItsArgumentsAndWorkingFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/dossier avec $blancs; et 'guillemets'";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string name = "-fichier \"x\" $y;z.txt";
    SystemProcessRunner runner;
    // The name starts with a dash, so "--" is needed to stop touch from reading it as options. It
    // is also relative: the file can appear in the folder only if the child was started there.
    const int64_t pid = runner.StartDetached("/usr/bin/touch", {"--", name}, folder);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(folder + "/" + name); }));
}

TEST(Processes, BoundedWaitEndsAProgramThatRunsOn) {
    SystemProcessRunner runner;
    const auto start = std::chrono::steady_clock::now();
    // The child would sleep 30 s but gets 300 ms. The 10 s limit below is loose enough for a slow
    // machine and still proves that the full sleep was not waited for.
    const ProcessResult result = runner.RunAndWait("/bin/sleep", {"30"}, 300);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.finished);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    // A program that fails by itself still counts as finished; only its exit code tells of the
    // failure.
    const ProcessResult failing = runner.RunAndWait("/bin/false", {}, 10000);
    EXPECT_TRUE(failing.finished);
    EXPECT_EQ(failing.exitCode, 1);
}

TEST(Processes, MissingProgramIsReportedNotStarted) {
    SystemProcessRunner runner;
    EXPECT_FALSE(runner.RunAndWait("/nonexistent/program", {"x"}, 1000).started);
    // Zero stands for "not started" here, which is why the other tests require a pid above 0.
    EXPECT_EQ(runner.StartDetached("/nonexistent/program", {"x"}), 0);
    EXPECT_EQ(runner.EndByImageName("no-such-program-anywhere.exe"), 0);
    EXPECT_EQ(runner.EndByImageName(""), 0);
}

// Writes one fake /proc entry.
void FakeProcess(const std::string& root, const std::string& pid, const std::string& uidLine, const std::string& exe,
                 const std::string& cmdline, const std::string& comm) {
    const std::string folder = root + "/" + pid;
    std::filesystem::create_directories(folder);
    // An empty uidLine leaves out the status file and an empty exe leaves out the link, so a
    // caller can build incomplete entries.
    if (!uidLine.empty())
        std::ofstream(folder + "/status") << "Name:\t" << comm << "\nUmask:\t0022\n"
                                          << uidLine << "\nGid:\t0\t0\t0\t0\n";
    // The link's target need not exist: only its text matters, as with an executable deleted since
    // its start.
    if (!exe.empty()) std::filesystem::create_symlink(exe, folder + "/exe");
    std::ofstream(folder + "/cmdline", std::ios::binary) << cmdline;
    std::ofstream(folder + "/comm") << comm << "\n";
}

TEST(Processes, FilterKeepsOnlyTheUsersOwnProcessesOfThatName) {
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    using namespace std::string_literals;
    FakeProcess(root, "100", "Uid:\t1000\t1000\t1000\t1000", "/opt/t/RLIB/OCRTEL/Ocr-Tellaro", "", "Ocr-Tellaro");
    // No exe link, so the name has to come from the command line, and it matches despite the
    // capitals. The s suffix keeps the zero bytes between arguments; a plain literal would be cut
    // at the first one.
    FakeProcess(root, "101", "Uid:\t1001\t1001\t1001\t1001", "/opt/t/RLIB/OCRTEL/Ocr-Tellaro", "", "Ocr-Tellaro");
    // The Uid fields are real, effective, saved and file system user. The real user is 1000 but
    // the others are 0, and such a process is not counted as the user's own.
    FakeProcess(root, "102", "Uid:\t1000\t1000\t1000\t1000", "/usr/bin/Morello2", "", "Morello2");
    FakeProcess(root, "103", "Uid:\t1000\t1000\t1000\t1000", "", "/usr/bin/OCR-TELLARO\0--page\0"s, "OCR-TELLARO");
    FakeProcess(root, "104", "Uid:\t1000\t0\t0\t0", "/opt/t/Ocr-Tellaro", "", "Ocr-Tellaro");
    FakeProcess(root, "105", "", "/opt/t/Ocr-Tellaro", "", "Ocr-Tellaro");              // no status
    FakeProcess(root, "106", "Uid:\tgarbage", "/opt/t/Ocr-Tellaro", "", "Ocr-Tellaro"); // damaged
    FakeProcess(root, "107", "Uid:\t1000\t1000\t1000\t1000", "/opt/t/Ocr-Tellaro (deleted)", "", "Ocr-Tellaro");
    FakeProcess(root, "108", "Uid:\t1000\t1000\t1000\t1000", "", "", "Ocr-Tellaro"); // comm only
    // Started through a link: the executable is Lumiscan_CLI, the first argument the link's name.
    FakeProcess(root, "109", "Uid:\t1000\t1000\t1000\t1000", "/opt/t/Lumiscan_CLI", "./RLIB/OCRTEL/Ocr-Tellaro\0"s,
                "Lumiscan_CLI");
    // Right user and right name, but the folder is not a number, so it is no process entry.
    FakeProcess(root, "self", "Uid:\t1000\t1000\t1000\t1000", "/opt/t/Ocr-Tellaro", "", "Ocr-Tellaro");

    // The folder part with its backslashes and the .exe ending must not hinder the match. Folder
    // listings have no fixed order, hence the sort before comparing.
    std::vector<pid_t> found = FindProcessesByImageName("RLIB\\OCRTEL\\Ocr-Tellaro.exe", root, 1000);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<pid_t>{100, 103, 107, 108, 109}));
    EXPECT_TRUE(FindProcessesByImageName("Ocr-Tellaro", root, 1002).empty());
    EXPECT_TRUE(FindProcessesByImageName("Ocr-Tellaro", root + "/missing", 1000).empty());
}

TEST(Processes, EndByNameSparesOtherUsersProcesses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A copy of sleep under a name no other process has, in a folder every user may enter.
    const std::string name = "tellaro-sleeper-" + std::to_string(::getpid());
    const std::string program = dir.path().toStdString() + "/" + name;
    ASSERT_TRUE(QFile::copy("/bin/sleep", QString::fromStdString(program)));
    // QTemporaryDir makes its folder for the owner alone, so user 65534 could not reach the
    // program without this.
    std::filesystem::permissions(dir.path().toStdString(), std::filesystem::perms(0755));
    std::filesystem::permissions(program, std::filesystem::perms(0755));

    SystemProcessRunner runner;
    const int64_t own = runner.StartDetached(program, {"60"});
    ASSERT_GT(own, 0);
    int64_t other = 0;
    const bool canSwitchUser = ::geteuid() == 0 && std::filesystem::exists("/usr/bin/setpriv");
    if (canSwitchUser) {
        other = runner.StartDetached("/usr/bin/setpriv",
                                     {"--reuid=65534", "--regid=65534", "--clear-groups", program, "60"});
        ASSERT_GT(other, 0);
        // setpriv first changes user and then becomes the program, so the process carries this
        // name and user only after a moment. Ending by name before that would prove nothing about
        // sparing it.
        ASSERT_TRUE(WaitFor([&] { return FindProcessesByImageName(name, "/proc", 65534).size() == 1; }))
            << "the other user's process did not start";
    }
    ASSERT_TRUE(WaitFor([&] { return FindProcessesByImageName(name, "/proc", ::getuid()).size() == 1; }));

    // Two processes may bear the name by now, yet the count must be 1: the caller's own.
    EXPECT_EQ(runner.EndByImageName(name + ".exe"), 1);
    EXPECT_TRUE(WaitFor([&] { return HasProcessEnded(static_cast<pid_t>(own)); }));
    if (canSwitchUser) {
        const std::vector<pid_t> spared = FindProcessesByImageName(name, "/proc", 65534);
        ASSERT_EQ(spared.size(), 1u);
        EXPECT_FALSE(HasProcessEnded(spared[0]));
        ::kill(spared[0], SIGKILL);
    } else {
        GTEST_LOG_(INFO) << "not root or no setpriv: the other-user case is covered by the /proc filter test only";
    }
}

TEST(Processes, EndProcessEndsOnlyTheNamedProcessOfThatImage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string name = "tellaro-one-" + std::to_string(::getpid());
    const std::string program = dir.path().toStdString() + "/" + name;
    ASSERT_TRUE(QFile::copy("/bin/sleep", QString::fromStdString(program)));
    std::filesystem::permissions(program, std::filesystem::perms(0755));
    SystemProcessRunner runner;
    const int64_t first = runner.StartDetached(program, {"60"});
    const int64_t second = runner.StartDetached(program, {"60"});
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    ASSERT_TRUE(WaitFor([&] { return FindProcessesByImageName(name, "/proc", ::getuid()).size() == 2; }));

    // A process that is not of that image, and the caller itself, are never ended.
    EXPECT_EQ(runner.EndProcess(first, "another-name"), 0);
    EXPECT_EQ(runner.EndProcess(::getpid(), name), 0);
    // To kill(), pid 0 means the caller's whole process group, so it must never be passed on as a
    // target.
    EXPECT_EQ(runner.EndProcess(0, name), 0);
    EXPECT_FALSE(HasProcessEnded(static_cast<pid_t>(first)));

    EXPECT_EQ(runner.EndProcess(first, name), 1);
    EXPECT_TRUE(WaitFor([&] { return HasProcessEnded(static_cast<pid_t>(first)); }));
    // Both processes run the same image, so this shows that the pid chooses and the name only
    // confirms.
    EXPECT_FALSE(HasProcessEnded(static_cast<pid_t>(second)));
    ::kill(static_cast<pid_t>(second), SIGKILL);
}

TEST(Processes, RecordingFakeStandsInForTheSystem) {
    RecordingProcessRunner fake;
    fake.endResult = 2;
    SetProcesses(&fake);
    EXPECT_EQ(Processes().StartDetached("/opt/t/Penwick", {"a b", "-c"}, "/tmp"), 4242);
    EXPECT_EQ(Processes().RunAndWait("/opt/t/conv", {"x"}, 500).exitCode, 0);
    EXPECT_EQ(Processes().EndByImageName("Ocr-Tellaro.exe"), 2);
    // The fake is a local object, so it must be uninstalled before the test returns, or
    // Processes() would refer to a destroyed runner.
    SetProcesses(nullptr);
    EXPECT_EQ(&Processes() == &fake, false);

    ASSERT_EQ(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls[0].kind, RecordingProcessRunner::Kind::StartDetached);
    EXPECT_EQ(fake.calls[0].program, "/opt/t/Penwick");
    EXPECT_EQ(fake.calls[0].arguments, (std::vector<std::string>{"a b", "-c"}));
    EXPECT_EQ(fake.calls[0].workingFolder, "/tmp");
    EXPECT_EQ(fake.calls[1].kind, RecordingProcessRunner::Kind::RunAndWait);
    EXPECT_EQ(fake.calls[1].timeoutMs, 500);
    EXPECT_EQ(fake.calls[2].kind, RecordingProcessRunner::Kind::EndByImageName);
    EXPECT_EQ(fake.calls[2].program, "Ocr-Tellaro.exe");
}

} // namespace

// A program started detached from a process that takes in orphans (as a session or service manager marks it)
// comes back to it when it ends: it is waited for, and no zombie stays.
TEST(Processes, AnAdoptedChildThatEndedIsWaitedFor) {
    // From here on, orphaned descendants are handed to this process instead of init, and it must
    // wait for them itself.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    SystemProcessRunner runner;
    const int64_t pid = runner.StartDetached("/bin/true", {});
    ASSERT_GT(pid, 0);
    const auto isZombieOfOurs = [&] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The program name stands in parentheses and may itself contain one, so the last is
        // searched for. In "123 (true) Z 77" it is at index 9, the state at 11 and the parent pid
        // at 13.
        const auto close = all.rfind(')');
        return close != std::string::npos && close + 4 < all.size() && all[close + 2] == 'Z' &&
               std::atol(all.c_str() + close + 4) == ::getpid();
    };
    const bool adopted = WaitFor(isZombieOfOurs);
    EXPECT_TRUE(adopted) << "the ended program was not handed to this process";
    // At least one, not exactly one, since other ended children may be collected in the same call.
    EXPECT_GE(ReapEndedChildren(), adopted ? 1 : 0);
    // A zombie keeps its /proc entry until it is waited for, so the missing folder proves that it
    // was.
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid)));
    EXPECT_EQ(ReapEndedChildren(), 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}
