// Lumiscan_CLI against the tesseract command on the same images in one run: a page, a line, a blank capture, a
// dialog screenshot, a menu, a web page, gradient, dark and shaded backgrounds, 10 and 12 px text, a transparent
// PNG and (with LUMISCAN_CORPUS_HUGE set) a huge mostly blank image. Each benchmark runs both programs on one image and
// reports both accuracies and the time and peak-memory ratios (ours / tesseract's); a table of every image and the
// means follows.
//
// Two sets are drawn: "tuning", on which the preprocessing was tuned, and "heldout" (other fonts, texts and
// colours), which is only measured. LUMISCAN_CORPUS_SET=tuning or heldout keeps one. LUMISCAN_CORPUS_DIR keeps
// the images in that folder for a look by eye. Both programs run with OMP_THREAD_LIMIT=1, so a loaded machine
// disturbs the ratios less. With LUMISCAN_CORPUS_INSTRUCTIONS set, both also run under valgrind's callgrind and
// the ratio of their instruction counts, which no load disturbs, is shown too (slow: about fifty times). Time is the
// processor time (user and system) of each process, steadier than the wall clock on a shared machine and the same thing
// for single-threaded programs; each program runs LUMISCAN_CORPUS_RUNS times (default 3) and its fastest run counts.
//
// The same run reads the screens captured from real programs (tests/data/screens: dialogs, menus, file choosers,
// lists, web pages, dark themes, selections, the suite's own windows, and regions without text), scored by lines
// (each true line found as one run of the reading; what is read beyond the truth counts against) and by word
// recall, with both wall and processor times. LUMISCAN_CORPUS_SET=screens keeps only them.
#include "support/screen_corpus.h"

#include <benchmark/benchmark.h>

#include <leptonica/allheaders.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumiscan_test;

namespace {

struct Run {
    bool ok = false;
    std::string out;
    std::string err;
    long long instructions = 0; // with LUMISCAN_CORPUS_INSTRUCTIONS: instructions counted by callgrind
    double seconds = 0;         // wall time
    double cpu = 0;             // user and system time
    long peakKb = 0;
};

// Runs the program with its standard output collected; wall time and the child's peak resident memory. The child
// is started through /usr/bin/time when it is there: a forked child's peak would count the benchmark's own pages,
// which it holds until it starts the program.
Run runMeasured(std::vector<std::string> argv) {
    static const bool haveTime = access("/usr/bin/time", X_OK) == 0;
    char timePath[] = "/tmp/lumiscan_corpus_timeXXXXXX";
    int timeFd = -1;
    if (haveTime && argv.front() != "valgrind") {
        timeFd = mkstemp(timePath);
        argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M %U %S", "-o", timePath});
    }
    Run run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    char errPath[] = "/tmp/lumiscan_corpus_errXXXXXX";
    const int errFd = mkstemp(errPath);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(errFd, 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.out.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (errFd >= 0) {
        lseek(errFd, 0, SEEK_SET);
        while ((n = read(errFd, buffer, sizeof buffer)) > 0)
            run.err.append(buffer, std::size_t(n));
        close(errFd);
        unlink(errPath);
    }
    if (timeFd >= 0) {
        // "peak-kilobytes user-seconds system-seconds" of the program itself.
        char line[128] = {};
        const ssize_t got = pread(timeFd, line, sizeof line - 1, 0);
        long kb = 0;
        double user = 0, system = 0;
        if (got > 0 && std::sscanf(line, "%ld %lf %lf", &kb, &user, &system) == 3) {
            run.peakKb = kb;
            run.cpu = user + system;
        }
        close(timeFd);
        unlink(timePath);
    }
    const std::size_t collected = run.err.find("Collected : ");
    if (collected != std::string::npos) run.instructions = std::atoll(run.err.c_str() + collected + 12);
    return run;
}

struct Entry {
    CorpusImage image;
    QString path;
    QString language = QStringLiteral("French");
    bool recorded = false; // a screen captured from a real program
};

struct Outcome {
    double ours = 0, tess = 0, timeRatio = 0, memRatio = 0, oursSeconds = 0, tessSeconds = 0, instructionRatio = 0;
    double oursWords = 0, tessWords = 0, oursWall = 0, tessWall = 0;
    long oursKb = 0, tessKb = 0;
};

QTemporaryDir* folder = nullptr;
std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}
std::map<std::string, Outcome>& outcomes() {
    static std::map<std::string, Outcome> all;
    return all;
}

// Black text on a transparent ground, as a drawing program exports it.
CorpusImage transparentImage(CorpusSet set) {
    CorpusImage base = renderCorpusImage(QStringLiteral("line"), set);
    QImage image(base.image.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The line's ink becomes opaque black, its white paper transparent.
    for (int y = 0; y < base.image.height(); ++y)
        for (int x = 0; x < base.image.width(); ++x) {
            const int darkness = 255 - qGray(base.image.pixel(x, y));
            if (darkness > 0) image.setPixel(x, y, qRgba(0, 0, 0, darkness));
        }
    p.end();
    base.image = image;
    base.kind = QStringLiteral("transparent");
    base.name = QStringLiteral("transparent") + base.name.mid(base.name.indexOf(QLatin1Char('-')));
    return base;
}

// A 20,000 x 20,000 one-bit image holding one paragraph of screen text near its middle.
QString writeHugeImage(const QString& path, CorpusSet set, QString& truth) {
    CorpusImage text = renderCorpusImage(QStringLiteral("dejavu12"), set);
    truth = text.truth;
    const QImage mono = text.image.convertToFormat(QImage::Format_Grayscale8);
    Pix* huge = pixCreate(20000, 20000, 1);
    for (int y = 0; y < mono.height(); ++y) {
        const uchar* row = mono.constScanLine(y);
        for (int x = 0; x < mono.width(); ++x)
            if (row[x] < 128) pixSetPixel(huge, 9000 + x, 9000 + y, 1);
    }
    pixWrite(path.toLocal8Bit().constData(), huge, IFF_PNG);
    pixDestroy(&huge);
    return path;
}

void prepareCorpus() {
    folder = new QTemporaryDir;
    const QString keep = qEnvironmentVariable("LUMISCAN_CORPUS_DIR");
    const QDir dir(keep.isEmpty() ? folder->path() : keep);
    if (!keep.isEmpty()) QDir().mkpath(keep);
    const QString only = qEnvironmentVariable("LUMISCAN_CORPUS_SET");
    if (only.isEmpty() || only == QLatin1String("screens"))
        for (const RecordedScreen& screen : recordedScreens(QStringLiteral(TELLARO_TEST_DATA_DIR "/screens"))) {
            Entry entry;
            entry.image.name = screen.name;
            entry.image.kind = QStringLiteral("screen");
            entry.image.truth = screen.truth;
            entry.path = screen.path;
            entry.recorded = true;
            entries().push_back(entry);
        }
    for (CorpusSet set : {CorpusSet::Tuning, CorpusSet::HeldOut}) {
        const bool tuning = set == CorpusSet::Tuning;
        if (!only.isEmpty() && only != (tuning ? QLatin1String("tuning") : QLatin1String("heldout"))) continue;
        QVector<CorpusImage> images = renderCorpus(set);
        images.append(transparentImage(set));
        for (const CorpusImage& image : images) {
            Entry entry{image, dir.filePath(image.name + QStringLiteral(".png"))};
            image.image.save(entry.path, "PNG");
            entries().push_back(entry);
        }
        if (qEnvironmentVariableIsSet("LUMISCAN_CORPUS_HUGE")) {
            Entry huge;
            huge.image.kind = QStringLiteral("huge");
            huge.image.name =
                QStringLiteral("huge") + (tuning ? QStringLiteral("-tuning") : QStringLiteral("-heldout"));
            huge.path = writeHugeImage(dir.filePath(huge.image.name + QStringLiteral(".png")), set, huge.image.truth);
            entries().push_back(huge);
        }
    }
}

void CompareWithTesseract(benchmark::State& state, std::size_t index) {
    const Entry& entry = entries()[index];
    const std::string path = entry.path.toStdString();
    Outcome outcome;
    const int runs = std::max(1, qEnvironmentVariableIsSet("LUMISCAN_CORPUS_RUNS")
                                     ? qEnvironmentVariableIntValue("LUMISCAN_CORPUS_RUNS")
                                     : 3);
    const bool count = qEnvironmentVariableIsSet("LUMISCAN_CORPUS_INSTRUCTIONS");
    auto counted = [count](std::vector<std::string> command) {
        if (count) command.insert(command.begin(), {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"});
        return command;
    };
    // LUMISCAN_CORPUS_PROGRAM measures another build of the program (an earlier one, for a before-and-after).
    const QString program = qEnvironmentVariableIsSet("LUMISCAN_CORPUS_PROGRAM")
                                ? qEnvironmentVariable("LUMISCAN_CORPUS_PROGRAM")
                                : QStringLiteral(TELLARO_BIN_DIR "/Lumiscan_CLI");
    std::vector<std::string> command = {program.toStdString(), "-b", "-l", entry.language.toStdString(), "-i", path};
    // Extra options for trials, such as LUMISCAN_CLI_OPTIONS="--scale-factor 2.5".
    for (const QString& option :
         qEnvironmentVariable("LUMISCAN_CLI_OPTIONS").split(QLatin1Char(' '), Qt::SkipEmptyParts))
        command.push_back(option.toStdString());
    for (auto _ : state) {
        // The fastest of the runs of each program: a loaded machine slows runs down, never speeds them up.
        Run ours, tess;
        for (int i = 0; i < runs; ++i) {
            Run a = runMeasured(command);
            Run b = runMeasured({"tesseract", path, "-", "-l", "fra"});
            if (i == 0 || a.cpu < ours.cpu) ours = a;
            if (i == 0 || b.cpu < tess.cpu) tess = b;
            outcome.oursWall = i == 0 ? a.seconds : std::min(outcome.oursWall, a.seconds);
            outcome.tessWall = i == 0 ? b.seconds : std::min(outcome.tessWall, b.seconds);
        }
        if (!tess.ok) {
            state.SkipWithError("the tesseract command failed");
            break;
        }
        const QString oursText = QString::fromStdString(ours.out);
        const QString tessText = QString::fromStdString(tess.out);
        if (entry.recorded) {
            outcome.ours = lineAccuracy(entry.image.truth, oursText);
            outcome.tess = lineAccuracy(entry.image.truth, tessText);
        } else {
            outcome.ours = unorderedAccuracy(entry.image.truth, oursText);
            outcome.tess = unorderedAccuracy(entry.image.truth, tessText);
        }
        outcome.oursWords = wordRecall(entry.image.truth, oursText);
        outcome.tessWords = wordRecall(entry.image.truth, tessText);
        outcome.oursSeconds = ours.cpu;
        outcome.tessSeconds = tess.cpu;
        outcome.oursKb = ours.peakKb;
        outcome.tessKb = tess.peakKb;
        outcome.timeRatio = ours.cpu / tess.cpu;
        outcome.memRatio = double(ours.peakKb) / double(tess.peakKb);
        if (count) {
            // One more run of each under callgrind, apart from the timed and measured ones.
            const Run a = runMeasured(counted(command));
            const Run b = runMeasured(counted({"tesseract", path, "-", "-l", "fra"}));
            if (b.instructions > 0) outcome.instructionRatio = double(a.instructions) / double(b.instructions);
        }
    }
    state.counters["acc_ours"] = outcome.ours * 100;
    state.counters["acc_tess"] = outcome.tess * 100;
    state.counters["time_ratio"] = outcome.timeRatio;
    state.counters["wall_ratio"] = outcome.tessWall > 0 ? outcome.oursWall / outcome.tessWall : 0;
    state.counters["mem_ratio"] = outcome.memRatio;
    if (outcome.instructionRatio > 0) state.counters["instr_ratio"] = outcome.instructionRatio;
    outcomes()[entry.image.name.toStdString()] = outcome;
}

// The screens: line accuracy, word recall, wall and processor time of both programs.
void printScreenTable() {
    std::printf("\n%-20s %7s %7s %7s %7s %8s %8s %7s %7s\n", "screen", "ours %", "tess %", "ours w%", "tess w%",
                "ours s", "tess s", "wall x", "cpu x");
    double ours = 0, tess = 0, oursWords = 0, tessWords = 0, oursWall = 0, tessWall = 0, oursCpu = 0, tessCpu = 0;
    int count = 0, worse = 0;
    for (const Entry& entry : entries()) {
        if (!entry.recorded) continue;
        const auto found = outcomes().find(entry.image.name.toStdString());
        if (found == outcomes().end()) continue;
        const Outcome& o = found->second;
        std::printf("%-20s %7.1f %7.1f %7.1f %7.1f %8.2f %8.2f %7.2f %7.2f%s\n", found->first.c_str(), o.ours * 100,
                    o.tess * 100, o.oursWords * 100, o.tessWords * 100, o.oursWall, o.tessWall,
                    o.tessWall > 0 ? o.oursWall / o.tessWall : 0.0, o.timeRatio, o.ours < o.tess ? "  worse" : "");
        ours += o.ours;
        tess += o.tess;
        oursWords += o.oursWords;
        tessWords += o.tessWords;
        oursWall += o.oursWall;
        tessWall += o.tessWall;
        oursCpu += o.oursSeconds;
        tessCpu += o.tessSeconds;
        worse += o.ours < o.tess ? 1 : 0;
        ++count;
    }
    if (count == 0) return;
    std::printf("%-20s %7.1f %7.1f %7.1f %7.1f %8.2f %8.2f %7.2f %7.2f   (mean of %d screens, %d worse)\n", "screens",
                ours * 100 / count, tess * 100 / count, oursWords * 100 / count, tessWords * 100 / count, oursWall,
                tessWall, tessWall > 0 ? oursWall / tessWall : 0.0, tessCpu > 0 ? oursCpu / tessCpu : 0.0, count,
                worse);
}

void printTable() {
    printScreenTable();
    std::printf("\n%-20s %8s %8s %8s %8s %7s %9s %9s %7s %7s\n", "image", "ours %", "tess %", "ours cpu", "tess cpu",
                "time x", "ours MB", "tess MB", "mem x", "instr x");
    for (const char* set : {"-tuning", "-heldout"}) {
        double ours = 0, tess = 0, oursWall = 0, tessWall = 0, oursCpu = 0, tessCpu = 0;
        int count = 0, worse = 0;
        for (const auto& [name, o] : outcomes()) {
            if (name.find(set) == std::string::npos) continue;
            oursWall += o.oursWall;
            tessWall += o.tessWall;
            oursCpu += o.oursSeconds;
            tessCpu += o.tessSeconds;
            worse += o.ours < o.tess ? 1 : 0;
            std::printf("%-20s %8.1f %8.1f %8.2f %8.2f %7.2f %9.1f %9.1f %7.2f %7.2f\n", name.c_str(), o.ours * 100,
                        o.tess * 100, o.oursSeconds, o.tessSeconds, o.timeRatio, double(o.oursKb) / 1024.0,
                        double(o.tessKb) / 1024.0, o.memRatio, o.instructionRatio);
            ours += o.ours;
            tess += o.tess;
            ++count;
        }
        if (count > 0)
            std::printf(
                "%-20s %8.1f %8.1f   (mean of %d images, %d worse; wall %.2f s / %.2f s = %.2f x, cpu %.2f x)\n",
                set + 1, ours * 100 / count, tess * 100 / count, count, worse, oursWall, tessWall,
                tessWall > 0 ? oursWall / tessWall : 0.0, tessCpu > 0 ? oursCpu / tessCpu : 0.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("OMP_THREAD_LIMIT", "1");
    QGuiApplication app(argc, argv);
    prepareCorpus();
    for (std::size_t i = 0; i < entries().size(); ++i)
        benchmark::RegisterBenchmark(("Corpus/" + entries()[i].image.name.toStdString()).c_str(),
                                     [i](benchmark::State& state) { CompareWithTesseract(state, i); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    delete folder;
    return 0;
}
