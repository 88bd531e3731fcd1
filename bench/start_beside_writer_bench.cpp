// Morello2's start beside LibreOffice Writer's, measured the same way in the same run, on the X display of the
// environment (tests/run-x11.sh --window-manager bench-bin/bench_start_beside_writer):
//   BM_StartBesideWriter: each program started as a fresh process, from the spawn until its main window is mapped
//     and viewable ("Tellaro v..." for Morello2, "... LibreOffice Writer" for Writer), then ended; the two started
//     in turn, after one start of each that warms the disk cache and Writer's profile. Counters: the medians
//     morello2_ms and writer_ms, their ratio writer_per_morello2, the fastest and slowest start of each, and the
//     median processor time of a whole run, from the spawn to its end right after the window showed, threads and
//     what follows the first paint included (morello2_cpu_ms, writer_cpu_ms).
// Morello2 runs from the program folder of this build (or the Morello2 that TELLARO_MORELLO2 names, an older build
// to compare with) with a home folder of its own (not its first start).
// Writer is the soffice of TELLARO_WRITER_SOFFICE, else of the search path; the benchmark skips, with the
// reason, when there is no display or no Writer that can open a window (no window plugin beside it, as with
// Debian's no-GUI packages).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The display of the environment, asked whether a viewable window with a name that `matches` exists.
class Display {
public:
    Display() {
        if (std::getenv("DISPLAY")) m_connection = xcb_connect(nullptr, nullptr);
        if (m_connection && xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
        if (!m_connection) return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_netName = Atom("_NET_WM_NAME");
        m_utf8 = Atom("UTF8_STRING");
    }
    ~Display() {
        if (m_connection) xcb_disconnect(m_connection);
    }
    bool Open() const { return m_connection != nullptr; }

    bool ViewableWindowNamed(const std::function<bool(const std::string&)>& matches) const {
        return Search(m_root, matches, 0);
    }

private:
    xcb_atom_t Atom(const char* name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    std::string Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1024), nullptr);
        std::string value;
        if (reply && xcb_get_property_value_length(reply) > 0)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         size_t(xcb_get_property_value_length(reply)));
        free(reply);
        return value;
    }

    bool Search(xcb_window_t window, const std::function<bool(const std::string&)>& matches, int depth) const {
        if (depth > 0) {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!viewable) return false;
            std::string name = Property(window, m_netName, m_utf8);
            if (name.empty()) name = Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
            if (!name.empty() && matches(name)) return true;
        }
        if (depth >= 3) return false; // the root, the window manager's frames, their clients
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        bool found = false;
        for (int i = 0; i < count && !found; ++i)
            found = Search(children[i], matches, depth + 1);
        free(tree);
        return found;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netName = XCB_ATOM_NONE, m_utf8 = XCB_ATOM_NONE;
};

// A child in a process group of its own (so that what it starts ends with it), its output thrown away; 0 when it
// could not be spawned.
pid_t Spawn(const QString& program, const QStringList& arguments, const QString& folder,
            const QProcessEnvironment& environment) {
    std::vector<std::string> args{program.toStdString()};
    for (const QString& argument : arguments)
        args.push_back(argument.toStdString());
    std::vector<std::string> env;
    for (const QString& entry : environment.toStringList())
        env.push_back(entry.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.toStdString().c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// True once the child has ended (reaped), within `timeout`.
bool Ended(pid_t pid, std::chrono::milliseconds timeout) {
    const Clock::time_point until = Clock::now() + timeout;
    do {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || done < 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Clock::now() < until);
    return false;
}

// The processor time of the children ended so far (with what they waited for), in ms.
double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Start {
    double shownMs;
    double cpuMs; // the processor time of the whole run, from the spawn to the end right after its window showed
};

// One start: `program` spawned, the time until the display shows its window, then its process group ended.
// Nothing when the window did not come within a minute.
std::optional<Start> TimedStart(const Display& display, const QString& program, const QStringList& arguments,
                                const QString& folder, const QProcessEnvironment& environment,
                                const std::function<bool(const std::string&)>& matches) {
    const double cpuBefore = ChildrenCpuMs();
    const Clock::time_point spawned = Clock::now();
    const pid_t pid = Spawn(program, arguments, folder, environment);
    if (pid <= 0) return std::nullopt;
    std::optional<double> shown;
    while (Clock::now() - spawned < std::chrono::seconds(60)) {
        if (display.ViewableWindowNamed(matches)) {
            shown = std::chrono::duration<double, std::milli>(Clock::now() - spawned).count();
            break;
        }
        if (Ended(pid, std::chrono::milliseconds(0))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(-pid, SIGTERM);
    if (!Ended(pid, std::chrono::seconds(10))) {
        kill(-pid, SIGKILL);
        Ended(pid, std::chrono::seconds(5));
    }
    // What the group left behind (Writer's soffice.bin, started by its launcher) ends with it.
    for (int i = 0; i < 100 && kill(-pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (kill(-pid, 0) == 0) kill(-pid, SIGKILL);
    // Until the window has gone, so that the next start is not found by the last one's window.
    for (int i = 0; i < 200 && display.ViewableWindowNamed(matches); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!shown) return std::nullopt;
    return Start{*shown, ChildrenCpuMs() - cpuBefore};
}

// Writer's soffice, or empty with the reason.
QString WriterProgram(std::string& reason) {
    QString soffice = qEnvironmentVariable("TELLARO_WRITER_SOFFICE");
    if (soffice.isEmpty()) soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        reason = "LibreOffice is not installed (no soffice; TELLARO_WRITER_SOFFICE names one)";
        return {};
    }
    const QDir program = QFileInfo(QFileInfo(soffice).canonicalFilePath()).dir();
    if (program.entryList({QStringLiteral("libvclplug_*.so")}, QDir::Files).isEmpty()) {
        reason = "this LibreOffice cannot open a window (no window plugin in " + program.path().toStdString() +
                 "; Debian's libreoffice-writer has one, the no-GUI packages do not)";
        return {};
    }
    return soffice;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartBesideWriter(benchmark::State& state) {
    const Display display;
    if (!display.Open()) {
        state.SkipWithError("no X display (run it with tests/run-x11.sh --window-manager)");
        return;
    }
    std::string reason;
    const QString writer = WriterProgram(reason);
    if (writer.isEmpty()) {
        state.SkipWithError(reason.c_str());
        return;
    }
    QString morello2 = qEnvironmentVariable("TELLARO_MORELLO2");
    if (morello2.isEmpty()) morello2 = QStringLiteral(TELLARO_BIN_DIR "/Morello2");
    if (!QFileInfo(morello2).isExecutable()) {
        state.SkipWithError("Morello2 is not built");
        return;
    }
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral(".config/Tellaro"));
    QFile firstInfo(home.filePath(QStringLiteral(".config/Tellaro/firstinfo"))); // not the first start
    firstInfo.open(QIODevice::WriteOnly);
    firstInfo.close();
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("TELLARO_TEST"));
    QDir(home.path()).mkpath(QStringLiteral("home"));
    const QStringList writerArguments{QStringLiteral("--writer"), QStringLiteral("--norestore"),
                                      QStringLiteral("--nologo"), QStringLiteral("--nolockcheck"),
                                      QStringLiteral("-env:UserInstallation=file://") +
                                          home.filePath(QStringLiteral("writer-profile"))};
    const auto isMorello2 = [](const std::string& name) { return name.rfind("Tellaro v", 0) == 0; };
    const auto isWriter = [](const std::string& name) { return name.find("LibreOffice Writer") != std::string::npos; };
    if (display.ViewableWindowNamed(isMorello2) || display.ViewableWindowNamed(isWriter)) {
        state.SkipWithError("a Morello2 or Writer window is already on this display");
        return;
    }
    const int starts = int(state.range(0));
    std::vector<double> ours, theirs, oursCpu, theirsCpu;
    for (auto _ : state) {
        for (int i = 0; i <= starts; ++i) {
            const std::optional<Start> a =
                TimedStart(display, morello2, {}, QFileInfo(morello2).path(), environment, isMorello2);
            const std::optional<Start> b =
                TimedStart(display, writer, writerArguments, home.path(), environment, isWriter);
            if (!a || !b) {
                state.SkipWithError(!a ? "Morello2's window did not show" : "Writer's window did not show");
                return;
            }
            if (i == 0) continue; // the warming start of each
            ours.push_back(a->shownMs);
            theirs.push_back(b->shownMs);
            oursCpu.push_back(a->cpuMs);
            theirsCpu.push_back(b->cpuMs);
        }
        state.SetIterationTime(Median(ours) / 1000.0);
    }
    state.counters["morello2_ms"] = Median(ours);
    state.counters["writer_ms"] = Median(theirs);
    state.counters["writer_per_morello2"] = Median(theirs) / Median(ours);
    state.counters["morello2_cpu_ms"] = Median(oursCpu);
    state.counters["writer_cpu_ms"] = Median(theirsCpu);
    state.counters["morello2_min_ms"] = *std::min_element(ours.begin(), ours.end());
    state.counters["morello2_max_ms"] = *std::max_element(ours.begin(), ours.end());
    state.counters["writer_min_ms"] = *std::min_element(theirs.begin(), theirs.end());
    state.counters["writer_max_ms"] = *std::max_element(theirs.begin(), theirs.end());
}
BENCHMARK(BM_StartBesideWriter)->Arg(7)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
