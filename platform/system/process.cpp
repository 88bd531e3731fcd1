// Outside processes over QProcess, and ending processes by image name through a scan of /proc.
#include "platform/system/process.h"

#include "platform/system/cp1252.h"
#include "platform/system/paths.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// Starts outside programs, waits for them within a bound and ends them, behind one replaceable
// backend. Callers reach the backend through Processes, which answers the installed runner or this
// one. Bounded runs collect output in short waits until the program ends or the deadline passes.
// Ending by name or id goes through FindProcessesByImageName, which filters the process folders by
// user and name, and then EndProcesses, which asks first and kills later. The recording runner
// answers the same calls from its own lists.
SystemProcessRunner g_systemRunner;
// Not owned: a test must put nullptr back before its runner goes away, or Processes hands out a
// dangling reference.
ProcessRunner* g_runner = nullptr;

QStringList ToArgumentList(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments)
        list << FromCp1252(argument);
    return list;
}

// A file that cannot be opened gives the same empty text as an empty one, so callers treat a
// process that vanished during the scan as one with nothing to read. The content is streamed to
// its end because files under /proc report a size of zero.
std::string ReadSmallFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string BaseName(std::string name) {
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name;
}

// The real and effective user of a process, from the "Uid:" line of its status file.
bool ReadUids(const std::filesystem::path& processFolder, uid_t& real, uid_t& effective) {
    // The two results are written only on success. A line "Uid: 1000 0 0 0" gives real 1000 and
    // effective 0.
    std::istringstream status(ReadSmallFile(processFolder / "status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) != 0) continue;
        std::istringstream fields(line.substr(4));
        long r = -1, e = -1;
        if (!(fields >> r >> e) || r < 0 || e < 0) return false;
        real = static_cast<uid_t>(r);
        effective = static_cast<uid_t>(e);
        return true;
    }
    return false;
}

// The names a process goes by: the file name of its executable and that of its first argument (they differ
// when it was started through a link); its short command name when neither can be read.
std::vector<std::string> ImageNamesOf(const std::filesystem::path& processFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink(processFolder / "exe", ec);
    if (!ec && !exe.empty()) {
        std::string name = BaseName(exe.string());
        // The kernel adds this suffix to the link's target once the executable has been removed or
        // replaced on disk. "tool (deleted)" has 14 characters, the suffix 10, so the first 4,
        // "tool", remain.
        const std::string deleted = " (deleted)";
        if (name.size() > deleted.size() && name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0)
            name.resize(name.size() - deleted.size());
        names.push_back(name);
    }
    const std::string cmdline = ReadSmallFile(processFolder / "cmdline");
    if (!cmdline.empty())
        names.push_back(BaseName(std::string(cmdline.c_str()))); // argv[0] ends at the first zero byte
    // The kernel cuts the short command name to 15 characters, so a longer image name cannot match
    // through it. It may also be empty here, which the caller's refusal of an empty wanted name
    // makes harmless.
    if (names.empty()) {
        std::string comm = ReadSmallFile(processFolder / "comm");
        while (!comm.empty() && comm.back() == '\n')
            comm.pop_back();
        names.push_back(comm);
    }
    return names;
}

} // namespace

bool HasProcessEnded(pid_t pid) {
    // Signal 0 delivers nothing and only checks that the process can be signalled. A zombie still
    // passes this check, hence the look at its state below.
    if (::kill(pid, 0) != 0) return true;
    // The state follows the command name, which ends at the last ")".
    const std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    // In "812 (tool) Z 700" the last ")" is at index 9 and the state at 11. A stat file that
    // cannot be read counts as still running, and a later call settles it through kill.
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

int ReapEndedChildren() {
    int reaped = 0;
    std::error_code ec;
    const pid_t self = ::getpid();
    // If /proc cannot be opened the iterator is already at its end, and the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        // "pid (command) state parent ...": the command may hold blanks and ")", so read after its last ")".
        const std::string stat = ReadSmallFile(entry.path().string() + "/stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size() || stat[close + 2] != 'Z') continue;
        // The parent's id starts two places after the state: index 13 in "812 (tool) Z 700".
        // Zombies of other parents are left alone, since only their parent can wait for them.
        if (std::atol(stat.c_str() + close + 4) != self) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        // Waiting for this one id, not for any child, leaves the others' exit statuses to their
        // owners. WNOHANG keeps the call from blocking, and a child already collected elsewhere is
        // not counted.
        if (::waitpid(pid, nullptr, WNOHANG) == pid) ++reaped;
    }
    return reaped;
}

ProcessRunner& Processes() {
    return g_runner ? *g_runner : g_systemRunner;
}

void SetProcesses(ProcessRunner* runner) {
    g_runner = runner;
}

int64_t SystemProcessRunner::StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                                           const std::string& workingFolder) {
    qint64 pid = 0;
    const QString folder = workingFolder.empty() ? QString() : FromCp1252(workingFolder);
    if (!QProcess::startDetached(FromCp1252(program), ToArgumentList(arguments), folder, &pid)) return 0;
    return pid;
}

ProcessResult SystemProcessRunner::RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                                              int timeoutMs, const std::string& workingFolder) {
    ProcessResult result;
    QProcess process;
    if (!workingFolder.empty()) process.setWorkingDirectory(FromCp1252(workingFolder));
    // The program's error output goes to the caller's own error stream, so standardOutput holds
    // nothing of it.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(FromCp1252(program), ToArgumentList(arguments), QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs)) return result;
    result.started = true;
    QByteArray output;
    // The bound is counted afresh once the program has started, so the wait for the start is not
    // taken from it.
    QDeadlineTimer deadline(timeoutMs);
    // Read as it comes, so a program that writes more than a pipe holds is not blocked for ever.
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // Waits in slices of at most 100 ms so output is collected in between. With a bound of 250
        // ms the waits are about 100, 100 and 50.
        process.waitForFinished(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
        output += process.readAllStandardOutput();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        // The output gathered so far is dropped here, unlike in Run; the caller sees started true,
        // finished false and exit code -1.
        return result;
    }
    output += process.readAllStandardOutput();
    result.standardOutput.assign(output.constData(), static_cast<size_t>(output.size()));
    result.finished = true;
    // A program ended by a signal has finished too, but with -1, so finished alone does not mean
    // success.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

namespace {

// A process started as the leader of a group of its own, so everything it starts can be ended with it.
class GroupLeaderProcess : public QProcess {
protected:
    // Runs in the child before the program is loaded. The new group takes the child's own process
    // id as its id, which is what lets Run signal the whole group by that number.
    void setupChildProcess() override { ::setpgid(0, 0); }
};

} // namespace

// The answer is worked out on the first call and kept for the life of the program. That call
// blocks while it probes: up to about 12 seconds if both probes hang, 5 for each run and 1 for
// each kill.
const std::vector<std::string>& OfflineRunPrefix() {
    static const std::vector<std::string> prefix = [] {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty()) return std::vector<std::string>();
        for (const QStringList& options :
             {QStringList{QStringLiteral("-n")}, QStringList{QStringLiteral("-r"), QStringLiteral("-n")}}) {
            QProcess probe;
            probe.setProcessChannelMode(QProcess::MergedChannels);
            // Finding unshare is not enough, as the kernel may still refuse the namespace, so each
            // option set is tried on a harmless command. The "--" keeps unshare from taking the
            // program's own options as its own.
            probe.start(unshare, options + QStringList{QStringLiteral("--"), QStringLiteral("true")});
            if (probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
                std::vector<std::string> found{ToCp1252(unshare)};
                for (const QString& option : options)
                    found.push_back(ToCp1252(option));
                found.push_back("--");
                return found;
            }
            probe.kill();
            probe.waitForFinished(1000);
        }
        return std::vector<std::string>();
    }();
    return prefix;
}

ProcessResult SystemProcessRunner::Run(const RunRequest& request) {
    ProcessResult result;
    // With the prefix "unshare -n --", a request for "conv a.doc" becomes "unshare -n -- conv
    // a.doc". Clearing offline in the copy is what stops the recursion after one step. The
    // result's started flag then speaks of unshare; a program it cannot load shows as a failing
    // exit code instead.
    if (request.offline && !OfflineRunPrefix().empty()) {
        RunRequest wrapped = request;
        wrapped.offline = false;
        wrapped.program = OfflineRunPrefix().front();
        wrapped.arguments.assign(OfflineRunPrefix().begin() + 1, OfflineRunPrefix().end());
        wrapped.arguments.push_back(request.program);
        wrapped.arguments.insert(wrapped.arguments.end(), request.arguments.begin(), request.arguments.end());
        return Run(wrapped);
    }
    GroupLeaderProcess process;
    if (!request.workingFolder.empty()) process.setWorkingDirectory(FromCp1252(request.workingFolder));
    if (!request.environment.empty()) {
        // Setting an environment replaces the inherited one entirely, so the copy starts from the
        // caller's; a requested name that already exists there takes the new value.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : request.environment)
            environment.insert(FromCp1252(name), FromCp1252(value));
        process.setProcessEnvironment(environment);
    }
    process.setProcessChannelMode(request.mergeErrorOutput ? QProcess::MergedChannels
                                                           : QProcess::ForwardedErrorChannel);
    // A program that reads its standard input meets the end of file at once instead of waiting for
    // input until the bound passes.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(FromCp1252(request.program), ToArgumentList(request.arguments), QIODevice::ReadOnly);
    if (!process.waitForStarted(request.timeoutMs)) return result;
    result.started = true;
    // Taken while the program is known to have started, because QProcess forgets the id once it
    // has ended.
    const qint64 group = process.processId();
    QByteArray output;
    QDeadlineTimer deadline(request.timeoutMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        process.waitForFinished(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
        output += process.readAllStandardOutput();
    }
    if (process.state() != QProcess::NotRunning) {
        // A negative id addresses the whole group. Zero must not get through: it would signal the
        // caller's own group.
        if (group > 0) ::kill(-static_cast<pid_t>(group), SIGKILL);
        process.kill();
        process.waitForFinished(1000);
        // What was written before the bound passed is kept, so a log can still be judged although
        // finished stays false.
        result.standardOutput.assign(output.constData(), static_cast<size_t>(output.size()));
        return result;
    }
    output += process.readAllStandardOutput();
    result.standardOutput.assign(output.constData(), static_cast<size_t>(output.size()));
    result.finished = true;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

std::vector<pid_t> FindProcessesByImageName(std::string_view imageName, const std::string& procRoot, uid_t uid) {
    std::vector<pid_t> found;
    // "RLIB\\OCRTEL\\Ocr-Tellaro.exe" is mapped to "RLIB/OCRTEL/Ocr-Tellaro", cut to "Ocr-Tellaro"
    // and compared as "ocr-tellaro".
    const std::string wanted = ToLower1252(BaseName(MapWindowsName(imageName)));
    if (wanted.empty()) return found;
    std::error_code ec;
    std::filesystem::directory_iterator it(procRoot, ec);
    if (ec) return found;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        uid_t real = 0, effective = 0;
        // Both ids must match, so a program of this user running with another user's rights is
        // left out, as is an entry whose status cannot be read.
        if (!ReadUids(entry.path(), real, effective) || real != uid || effective != uid) continue;
        const std::vector<std::string> names = ImageNamesOf(entry.path());
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return ToLower1252(n) == wanted; }))
            continue;
        found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

namespace {

// Asks each process to end, gives them a moment, then ends those still running outright. Returns how many were
// asked.
int EndProcesses(const std::vector<pid_t>& targets) {
    // Counts the requests that were delivered, not the processes seen to end; one gone before its
    // turn is not counted.
    int ended = 0;
    for (pid_t pid : targets)
        if (::kill(pid, SIGTERM) == 0) ++ended;
    // A program gets a moment to end cleanly (and hand over its clipboard); then it is ended outright.
    QDeadlineTimer deadline(1000);
    auto stillRunning = [&] {
        for (pid_t pid : targets)
            if (!HasProcessEnded(pid)) return true;
        return false;
    };
    while (stillRunning() && !deadline.hasExpired())
        QThread::msleep(10);
    for (pid_t pid : targets)
        if (!HasProcessEnded(pid)) ::kill(pid, SIGKILL);
    return ended;
}

} // namespace

int SystemProcessRunner::EndByImageName(const std::string& imageName) {
    std::vector<pid_t> targets = FindProcessesByImageName(imageName, "/proc", ::getuid());
    // The caller may well match the name itself, and would otherwise end itself along with the
    // rest.
    std::erase(targets, ::getpid());
    return EndProcesses(targets);
}

int SystemProcessRunner::EndProcess(int64_t pid, const std::string& imageName) {
    // For kill, 0 and negative numbers mean groups of processes, so they must not reach it.
    if (pid <= 0 || pid == ::getpid()) return 0;
    // The id alone is not enough: it may have passed to another program since the caller noted it,
    // so it must still belong to a process with this name.
    const std::vector<pid_t> candidates = FindProcessesByImageName(imageName, "/proc", ::getuid());
    if (std::find(candidates.begin(), candidates.end(), static_cast<pid_t>(pid)) == candidates.end()) return 0;
    return EndProcesses({static_cast<pid_t>(pid)});
}

bool SystemProcessRunner::IsRunning(int64_t pid) {
    return pid > 0 && !HasProcessEnded(static_cast<pid_t>(pid));
}

int64_t RecordingProcessRunner::StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                                              const std::string& workingFolder) {
    calls.push_back({Kind::StartDetached, program, arguments, workingFolder, 0});
    // The same id is answered on every start unless a test changes it, so an earlier end is
    // forgotten: after start, end and start again, 4242 counts as running. A failed start is
    // recorded in calls only.
    if (startResult > 0) {
        started.push_back(startResult);
        std::erase(ended, startResult);
    }
    return startResult;
}

ProcessResult RecordingProcessRunner::RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                                                 int timeoutMs, const std::string& workingFolder) {
    calls.push_back({Kind::RunAndWait, program, arguments, workingFolder, timeoutMs});
    return runResult;
}

ProcessResult RecordingProcessRunner::Run(const RunRequest& request) {
    // The 0 before the offline flag is the unused process id. The environment and the joining of
    // error output are not recorded.
    calls.push_back(
        {Kind::Run, request.program, request.arguments, request.workingFolder, request.timeoutMs, 0, request.offline});
    return runResult;
}

int RecordingProcessRunner::EndByImageName(const std::string& imageName) {
    // Marks nothing as ended: an id this fake started still counts as running afterwards unless
    // the test adds it to ended.
    calls.push_back({Kind::EndByImageName, imageName, {}, {}, 0});
    return endResult;
}

int RecordingProcessRunner::EndProcess(int64_t pid, const std::string& imageName) {
    calls.push_back({Kind::EndProcess, imageName, {}, {}, 0, pid});
    // Only an id that counts as running is added, so a second request leaves no duplicate. The
    // answer is endResult either way, which a test must set to 1 to report success.
    if (IsRunning(pid)) ended.push_back(pid);
    return endResult;
}

bool RecordingProcessRunner::IsRunning(int64_t pid) {
    return pid > 0 && std::find(started.begin(), started.end(), pid) != started.end() &&
           std::find(ended.begin(), ended.end(), pid) == ended.end();
}

} // namespace platform
