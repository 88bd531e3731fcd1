// Outside processes: start detached, start and wait with a bound, end by image name; a recording fake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform {

/// What a bounded run of a program gave.
struct ProcessResult {
    bool started = false;       // the program could be started
    bool finished = false;      // it ended within the bound (false: it was ended when the bound passed)
    int exitCode = -1;          // its exit code when it finished normally
    std::string standardOutput; // what it wrote to its standard output
};

/// A bounded run with more to say than RunAndWait: the error output joined to the standard output (for a log
/// that is judged by its words), extra environment variables, and the whole process group of the program ended
/// when the bound passes, so a converter that hangs leaves no helper process behind.
struct RunRequest {
    std::string program;
    std::vector<std::string> arguments;
    int timeoutMs = 60000;
    std::string workingFolder;
    bool mergeErrorOutput = false;
    std::vector<std::pair<std::string, std::string>> environment; // added to the caller's
    /// No network for the program (a converter run on a document that may link content on the network): it runs
    /// in an empty network namespace of its own, where the system allows one (see OfflineRunPrefix).
    bool offline = false;
};

/// What puts a program in an empty network namespace, where it can reach no address at all, the loopback one
/// included: "unshare -n" for root, "unshare -r -n" (a user namespace of its own) for a user, whichever works here
/// (tried once); empty when the kernel allows neither, and a program then runs with the network.
const std::vector<std::string>& OfflineRunPrefix();

/// Starts and ends outside programs. Arguments are always a list handed to the program unchanged, never a
/// command line read by a shell. Program and argument texts are 1252, as the program code holds them.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    /// Starts a program that outlives the caller; returns its process id, or 0 when it could not be started.
    /// An empty working folder keeps the caller's.
    virtual int64_t StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                                  const std::string& workingFolder = {}) = 0;

    /// Starts a program and waits at most timeoutMs for it to end (blocking, without running the event loop).
    /// A program still running when the bound passes is ended, and the result says it did not finish.
    virtual ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                                     int timeoutMs, const std::string& workingFolder = {}) = 0;

    /// Runs the request's program and waits for it as RunAndWait does. The program starts in a process group of
    /// its own; when the bound passes, the whole group is ended.
    virtual ProcessResult Run(const RunRequest& request) = 0;

    /// Ends every process of the current user whose image name is the given one (a Windows name such as
    /// "Ocr-Tellaro.exe" is mapped first; compared without case), never the calling process and never a
    /// process of another user. Returns how many were ended.
    virtual int EndByImageName(const std::string& imageName) = 0;

    /// Ends the one process pid, only when it is a process of the current user with the given image name
    /// (mapped and compared as EndByImageName does) and not the calling process. Returns 1 when it was ended.
    virtual int EndProcess(int64_t pid, const std::string& imageName) = 0;

    /// True while the process pid runs (a zombie that only its parent's wait will remove counts as ended).
    virtual bool IsRunning(int64_t pid) = 0;
};

/// The backend chosen at start-up: the real one unless a test installed another. The one place the choice is made.
ProcessRunner& Processes();

/// Installs a backend (tests: a RecordingProcessRunner); nullptr restores the real one. Not owned.
void SetProcesses(ProcessRunner* runner);

/// The real backend over QProcess and /proc.
class SystemProcessRunner : public ProcessRunner {
public:
    int64_t StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder = {}) override;
    ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs,
                             const std::string& workingFolder = {}) override;
    ProcessResult Run(const RunRequest& request) override;
    int EndByImageName(const std::string& imageName) override;
    int EndProcess(int64_t pid, const std::string& imageName) override;
    bool IsRunning(int64_t pid) override;
};

/// A fake that records every request and answers with set results, starting nothing.
class RecordingProcessRunner : public ProcessRunner {
public:
    enum class Kind { StartDetached, RunAndWait, EndByImageName, EndProcess, Run };
    struct Call {
        Kind kind;
        std::string program; // the image name for EndByImageName and EndProcess
        std::vector<std::string> arguments;
        std::string workingFolder;
        int timeoutMs = 0;
        int64_t pid = 0;      // the process EndProcess was asked to end
        bool offline = false; // Run was asked to run it without the network
    };

    int64_t StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder = {}) override;
    ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs,
                             const std::string& workingFolder = {}) override;
    ProcessResult Run(const RunRequest& request) override;
    int EndByImageName(const std::string& imageName) override;
    int EndProcess(int64_t pid, const std::string& imageName) override;
    /// A process this fake started runs until it is ended (EndProcess) or marked ended; any other is not running.
    bool IsRunning(int64_t pid) override;

    std::vector<Call> calls;
    std::vector<int64_t> started; // the ids StartDetached answered
    std::vector<int64_t> ended;   // the ids EndProcess ended, or a test marked ended
    int64_t startResult = 4242;   // what StartDetached answers (0 to simulate a failure)
    ProcessResult runResult{true, true, 0, {}};
    int endResult = 0;
};

/// True when the process has ended: it is gone, or a zombie that only its parent's wait will remove.
bool HasProcessEnded(pid_t pid);

/// Waits for this process's children that have ended and that nobody waits for: a program started detached is
/// handed, when its starter ends, to the nearest ancestor that takes in orphans, and that may be this program
/// (started under a service manager or a session that marks it so). Call it from the event loop, never while a
/// bounded run waits for its own child. Returns how many were waited for.
int ReapEndedChildren();

/// The ids of the processes under procRoot (normally "/proc") whose real and effective user are uid and whose
/// image name is imageName (mapped and compared as EndByImageName does). A process goes by the file name of its
/// executable and by that of its first argument (started through a link, they differ); by its short command
/// name when neither can be read. Unreadable entries are
/// skipped. Exposed so tests can check the filter on a fake /proc.
std::vector<pid_t> FindProcessesByImageName(std::string_view imageName, const std::string& procRoot, uid_t uid);

} // namespace platform
