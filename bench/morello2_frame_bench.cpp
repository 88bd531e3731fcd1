// What a pupil waits for in the running Morello2 (whole frame, real program folder with its dictionaries, the
// espeak-ng voice on a silent sound device), offscreen unless a display is asked for:
//   BM_StartToUsableWindow: a fresh process (this program again) from its start to the main window shown and
//     painted (the time, counter shown_ms); then the tool windows that wait for their first use, made in turns
//     after the first paint (later_ms), and the delayed start-up that the frame runs 2 s later (delayed_ms).
//   BM_Open300PageRtf / BM_Save300PageRtf: "Ouvrir" and "Enregistrer" of a 300-page RTF, plain and coloured.
//   BM_WorkBackupAfterAKey: the periodic work backup after one key typed in that text: the longest the window
//     waits meanwhile (longest_ms) and the time until the file is written (written_ms).
//   BM_KeyInALongColouredText: one key typed in the middle of the coloured 300-page text with the suggestions
//     and the spelling check on, from the key to the text painted again (mean_ms, p99_ms, max_ms).
//   BM_KeyInALongColouredTextWithTheProfile: the same keys with the pupil's profile applied to each word typed.
//   BM_KeyInALongColouredTextWithTheBackup: keys due every 150 ms, the periodic backup running meanwhile, each
//     timed from when it was due (p99_ms).
//   BM_SpellingSwitchedOnOverALongText: the spelling check's button on a 300-page text; ...Off: off again over
//     the coloured one.
//   BM_LongestWait: the longest the window goes without answering (longest_ms) in the spelling check switched
//     on and off, opening the coloured text, the syllable treatment, the first switch-on with its list not read,
//     the marks taken off from the prediction settings and the check switched on over the coloured text, each on
//     a 300-page text.
//   BM_ReadingStartOnALongText: "Lire" at the start of the 300-page text until the first audio frame.
//   BM_SwitchProfile: a profile of the ribbon's list chosen on a text of 3 and of 30 pages.
//   BM_OpenManyFontsRtf: "Ouvrir" of a 14 MB RTF naming 100,000 fonts and colours, each word a link, until the
//     window is usable: the text shown and a key typed in it shown (open_ms, key_ms).
//   BM_RestoreBackupOfManyFonts: the next start after that text was in the work backup, in a process of its own:
//     the window shown (shown_ms), the backup restored in the delayed start-up (delayed_ms), a key typed (key_ms).
#include "bench/first_frame_out.h"
#include "bench/french_prose.h"
#include "bench/many_fonts_rtf.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/morello2_app.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_services.h"
#include "morello2/documents/work_backup.h"
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/frame/tool_windows.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_state.h"
#include "platform/audio/wave_device.h"
#include "platform/input/input_service.h"
#include "platform/richedit/rich_edit.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/translations.h"
#include "platform/web/simple_browser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the events until done() or the bound.
template <typename Done> bool RunUntil(Done done, int boundMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > boundMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Every event already posted (paints, deferred work of the edit) run, without waiting for timers to come.
void RunPostedEvents() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    QApplication::sendPostedEvents();
}

// The longest time the main thread went without coming back to its event loop (what a key typed meanwhile
// waited) while `action`, run from the event loop, and the events after it ran until done(), and settleMs more for
// the work it left to idle moments. A 1 ms timer notes every return to the loop.
double LongestBlockMs(const std::function<void()>& action, const std::function<bool()>& done, int settleMs = 300) {
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    auto last = Clock::now();
    double longest = 0;
    auto note = [&] {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    };
    QObject::connect(&beat, &QTimer::timeout, note);
    beat.start();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        note();
        action();
        ran = true;
    });
    RunUntil([&] { return ran && done(); });
    const auto settled = Clock::now() + std::chrono::milliseconds(settleMs);
    RunUntil([&] { return Clock::now() > settled; });
    note();
    return longest;
}

// ---- texts ----

// About `pages` pages of French prose (400 words a page), a paragraph every 80 words, code page 1252.
std::string Pages(int pages) {
    static const std::vector<std::string> prose = bench_prose::FrenchWords(20000);
    static const char* const kFallback[] = {
        "le",     "petit", "h\xE9risson", "traversait", "la",      "for\xEAt", "en",  "\xE9t\xE9", "et",
        "chacun", "de",    "ses",         "pas",        "faisait", "craquer",  "les", "feuilles",  "s\xE8\x63hes"};
    std::string text;
    const int words = pages * 400;
    for (int i = 0; i < words; ++i) {
        text += prose.empty() ? kFallback[i % 18] : prose[static_cast<size_t>(i) % prose.size()];
        text += (i + 1) % 80 == 0 ? "\r" : " ";
    }
    return text;
}

// The words' starts and ends.
std::vector<std::pair<int, int>> WordsOf(const std::string& text) {
    std::vector<std::pair<int, int>> words;
    int start = -1;
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        const bool letter = i < static_cast<int>(text.size()) && text[static_cast<size_t>(i)] != ' ' &&
                            text[static_cast<size_t>(i)] != '\r';
        if (letter && start < 0) start = i;
        if (!letter && start >= 0) {
            words.emplace_back(start, i);
            start = -1;
        }
    }
    return words;
}

// The RTF of the text, plain or coloured as the syllable treatment leaves it (two colours in each word, every
// tenth word underlined).
std::string RtfOf(const std::string& text, bool coloured) {
    platform::RichEdit edit;
    edit.SetText(text);
    if (coloured) {
        platform::CharFormat red, blue, underlined;
        red.mask = blue.mask = platform::kCfmColor;
        red.textColor = platform::Rgb(220, 0, 0);
        blue.textColor = platform::Rgb(0, 0, 220);
        underlined.mask = platform::kCfmUnderline;
        underlined.effects = platform::kCfeUnderline;
        platform::RichEdit::BulkFormatScope bulk(edit);
        const auto words = WordsOf(text);
        for (size_t w = 0; w < words.size(); ++w) {
            const auto [a, b] = words[w];
            edit.SetCharFormatRange(a, (a + b) / 2, red);
            edit.SetCharFormatRange((a + b) / 2, b, blue);
            if (w % 10 == 0) edit.SetCharFormatRange(a, b, underlined);
        }
    }
    return edit.StreamOutRtf();
}

// ---- a silent sound device that notes its first buffer ----

std::atomic<int64_t> g_firstFrame{0};

// ---- the running program ----

// Private settings, data and documents folders for the program and its children.
QTemporaryDir& Home() {
    static QTemporaryDir home;
    return home;
}

void UseHome(const QString& home) {
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_STATE_HOME", (home + "/.local/state").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    QDir(home).mkpath("Documents");
    QDir(home).mkpath(".config");
    // Not a first start: the features document would open a reading window of its own.
    std::ofstream(platform::PathFrom1252(platform::UserFilePath("firstinfo")));
}

void UsePrivateHome() {
    UseHome(Home().path());
}

struct Program {
    std::unique_ptr<CMorello2App> app;
    QTemporaryDir lockFolder;

    bool Start() {
        if (app) return true;
        platform::ui::InstallFakeDialogs();
        platform::speech::EspeakOptions options;
        options.outputFactory = [] { return std::make_unique<FirstFrameOut>(&g_firstFrame); };
        platform::speech::InstallEngine(platform::speech::CreateEspeakEngine(options));
        platform::input::InstallDefaultInput();
        app = std::make_unique<CMorello2App>();
        CMorello2App::StartOptions start;
        start.programFolder = TELLARO_BIN_DIR;
        start.launchFolder = Home().path().toStdString();
        start.lockFolder = lockFolder.path();
        if (!app->InitInstance(start)) return false;
        CMainFrame* frame = g_mainFrame;
        frame->KillTimer(kTimerDelayedStart);
        frame->DelayedStartUp();
        RunPostedEvents();
        return GetActiveEditView() != nullptr;
    }
    CMainFrame* Frame() const { return g_mainFrame; }
};

Program& Running() {
    static Program program;
    return program;
}

// The 300-page files, written once.
std::string FileOf300Pages(bool coloured) {
    static std::string paths[2];
    std::string& path = paths[coloured ? 1 : 0];
    if (path.empty()) {
        path = Home().filePath(coloured ? "Documents/livre-colore.rtf" : "Documents/livre.rtf").toStdString();
        std::ofstream(path, std::ios::binary) << RtfOf(Pages(300), coloured);
    }
    return path;
}

// Opens the file as "Ouvrir" does; the view it went into.
CMorello2View* Open(const std::string& path) {
    Running().Frame()->OpenChosenFile(path);
    RunPostedEvents();
    return GetActiveEditView();
}

void CloseAll() {
    CMainFrame* frame = Running().Frame();
    for (platform::ui::Document* document : frame->Documents())
        frame->CloseDocument(document, false);
    RunPostedEvents();
}

// One key typed in the view, as the window system hands it over, then every event it left (the paint).
void TypeKey(CMorello2View& view, QChar c) {
    const int key = c == ' ' ? Qt::Key_Space : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&view, &release);
    RunPostedEvents();
}

// ---- start-up, in a process of its own ----

// The child: started with "--one-start <parent's clock at the spawn>", prints its figures and ends.
int OneStart(int argc, char** argv, int64_t spawnedAt) {
    qunsetenv("TELLARO_TEST"); // the splash screen shows, as at every start
    platform::web::StartWithoutOpenGL();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Morello2"));
    platform::ui::InstallSystemTranslations();
    platform::audio::SelectAudioBackend(platform::audio::AudioBackend::Null);
    platform::speech::InstallDefaultEngine();
    platform::input::InstallDefaultInput();
    platform::ui::InstallFakeDialogs();
    const auto spawned = Clock::time_point(Clock::duration(spawnedAt));
    CMorello2App app;
    CMorello2App::StartOptions options;
    QTemporaryDir lockFolder;
    options.programFolder = TELLARO_BIN_DIR;
    options.launchFolder = Home().path().toStdString();
    options.lockFolder = lockFolder.path();
    if (!app.InitInstance(options)) return 1;
    CMorello2View* view = GetActiveEditView();
    bool painted = false;
    struct PaintWatch : QObject {
        bool* painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) *painted = true;
            return false;
        }
    } watch;
    watch.painted = &painted;
    if (view) view->viewport()->installEventFilter(&watch);
    RunUntil([&] { return painted && g_mainFrame->isVisible(); }, 30000);
    RunPostedEvents();
    const double shown = MsSince(spawned);
    // The tool windows that waited for their first use, made in turns after the first paint.
    const auto laterStart = Clock::now();
    RunUntil(
        [] {
            for (const ToolWindowEntry& entry : kToolWindowTable)
                if (ToolWindowWaiting(entry.number)) return false;
            return true;
        },
        30000);
    const double later = MsSince(laterStart);
    g_mainFrame->KillTimer(kTimerDelayedStart);
    const auto delayedStart = Clock::now();
    g_mainFrame->DelayedStartUp();
    RunPostedEvents();
    const double delayed = MsSince(delayedStart);
    // A key typed in the text the delayed start-up left active (the work backup restored), until it shows.
    double key = 0;
    int characters = 0;
    if (CMorello2View* active = GetActiveEditView()) {
        const auto keyStart = Clock::now();
        TypeKey(*active, 'a');
        key = MsSince(keyStart);
        characters = active->GetTextLength();
    }
    std::printf("shown_ms %.1f later_ms %.1f delayed_ms %.1f key_ms %.1f characters %d\n", shown, later, delayed, key,
                characters);
    std::fflush(stdout);
    app.ExitInstance();
    return 0;
}

// The figures of one start in a child process ("--one-start", or "--one-start-in" with its home folder), by name;
// empty when it did not start.
std::map<QString, double> OneStartFigures(const QString& home = {}) {
    QProcess child;
    const int64_t now = Clock::now().time_since_epoch().count();
    QStringList arguments{home.isEmpty() ? QStringLiteral("--one-start") : QStringLiteral("--one-start-in"),
                          QString::number(now)};
    if (!home.isEmpty()) arguments << home;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(120000) || child.exitCode() != 0) return {};
    const QStringList out = QString::fromLocal8Bit(child.readAllStandardOutput()).simplified().split(' ');
    std::map<QString, double> figures;
    for (int i = 0; i + 1 < out.size(); i += 2)
        figures[out[i]] = out[i + 1].toDouble();
    return figures;
}

void BM_StartToUsableWindow(benchmark::State& state) {
    std::map<QString, double> figures;
    for (auto _ : state) {
        figures = OneStartFigures();
        if (figures.count("delayed_ms") == 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        state.SetIterationTime(figures["shown_ms"] / 1000.0);
    }
    state.counters["shown_ms"] = figures["shown_ms"];
    state.counters["later_ms"] = figures["later_ms"];
    state.counters["delayed_ms"] = figures["delayed_ms"];
}
BENCHMARK(BM_StartToUsableWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// ---- files ----

// Morello2 started and the 300-page text open in it, or the benchmark skipped with the reason.
CMorello2View* StartAndOpen300Pages(benchmark::State& state, bool coloured) {
    if (!Running().Start()) {
        state.SkipWithError("Morello2 did not start");
        return nullptr;
    }
    CMorello2View* view = Open(FileOf300Pages(coloured));
    if (!view) state.SkipWithError("the file did not open");
    return view;
}

void BM_Open300PageRtf(benchmark::State& state) {
    const bool coloured = state.range(0) != 0;
    if (!Running().Start()) {
        state.SkipWithError("Morello2 did not start");
        return;
    }
    const std::string path = FileOf300Pages(coloured);
    int length = 0;
    for (auto _ : state) {
        CMorello2View* view = Open(path);
        length = view ? view->GetTextLength() : 0;
        state.PauseTiming();
        CloseAll();
        state.ResumeTiming();
    }
    state.counters["characters"] = length;
}
BENCHMARK(BM_Open300PageRtf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_Save300PageRtf(benchmark::State& state) {
    const bool coloured = state.range(0) != 0;
    if (!Running().Start()) {
        state.SkipWithError("Morello2 did not start");
        return;
    }
    CMorello2View* view = Open(FileOf300Pages(coloured));
    if (!view || view->filePath.empty()) {
        state.SkipWithError("the file did not open");
        return;
    }
    view->filePath = Home().filePath("Documents/copie.rtf").toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        TypeKey(*view, 'a'); // a change, so the work backup writes the text too
        state.ResumeTiming();
        view->OnFileSave();
    }
    CloseAll();
}
BENCHMARK(BM_Save300PageRtf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The periodic backup after a key: longest_ms the longest the window waited, written_ms until the file is on
// the disk.
void BM_WorkBackupAfterAKey(benchmark::State& state) {
    CMorello2View* view = StartAndOpen300Pages(state, true);
    if (!view) return;
    double longest = 0, written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        written = 0;
        TypeKey(*view, 'a');
        const std::string path = WorkBackupFolder(false) + view->documentName + ".rtf";
        std::filesystem::remove(platform::PathFrom1252(path));
        state.ResumeTiming();
        const auto start = Clock::now();
        longest = std::max(longest, LongestBlockMs([] { Running().Frame()->OnTimer(kTimerWorkBackup); },
                                                   [&] {
                                                       if (!std::filesystem::exists(platform::PathFrom1252(path)))
                                                           return false;
                                                       if (written == 0) written = MsSince(start);
                                                       return true;
                                                   }));
        FinishWorkBackup();
    }
    state.counters["longest_ms"] = longest;
    state.counters["written_ms"] = written;
    CloseAll();
}
BENCHMARK(BM_WorkBackupAfterAKey)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// ---- typing ----

void SwitchSpelling(bool on) {
    CMainFrame* frame = Running().Frame();
    if ((frame->spellingCheckOn != 0) != on) frame->OnToggleSpellingCheck();
    RunPostedEvents();
}

// The counters of keys timed in milliseconds: keys, mean_ms, p99_ms, max_ms.
void SetKeyCounters(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    double total = 0;
    for (double m : ms)
        total += m;
    std::sort(ms.begin(), ms.end());
    state.counters["keys"] = static_cast<double>(ms.size());
    state.counters["mean_ms"] = total / static_cast<double>(ms.size());
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
}

// Types a short sentence in the middle of the long text with the spelling check on, each key timed from the key to
// the text painted again.
std::vector<double> KeysInTheMiddle(benchmark::State& state, CMorello2View& view) {
    SwitchSpelling(true);
    view.setFocus();
    const int middle = view.GetTextLength() / 2;
    view.SetSel(middle, middle);
    view.ensureCursorVisible();
    RunPostedEvents();
    const QString typed = QStringLiteral("le petit chat mange une pomme verte ");
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (QChar c : typed) {
            const auto start = Clock::now();
            TypeKey(view, c);
            ms.push_back(MsSince(start));
        }
    }
    SwitchSpelling(false);
    return ms;
}

void BM_KeyInALongColouredText(benchmark::State& state) {
    CMorello2View* view = StartAndOpen300Pages(state, true);
    if (!view) return;
    const std::vector<double> ms = KeysInTheMiddle(state, *view);
    CloseAll();
    SetKeyCounters(state, ms);
}
BENCHMARK(BM_KeyInALongColouredText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The same keys with the pupil's profile applied to each word as it is typed (the ribbon's live profile): from the
// key to the text painted again (mean_ms, p99_ms, max_ms).
void BM_KeyInALongColouredTextWithTheProfile(benchmark::State& state) {
    CMorello2View* view = StartAndOpen300Pages(state, true);
    if (!view) return;
    if (!IsValidProfile(0)) {
        state.SkipWithError("no profile");
        return;
    }
    const int savedProfile = g_currentProfile, savedLive = g_liveProfileApply;
    g_currentProfile = 0;
    g_liveProfileApply = 1;
    const std::vector<double> ms = KeysInTheMiddle(state, *view);
    g_currentProfile = savedProfile;
    g_liveProfileApply = savedLive;
    CloseAll();
    SetKeyCounters(state, ms);
}
BENCHMARK(BM_KeyInALongColouredTextWithTheProfile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Keys typed one every 150 ms (a quick pupil) in the middle of the coloured 300-page text, the spelling check on,
// while the periodic backup runs every 10th key: each key timed from when it was due (a key waits for whatever
// holds the window) to the text painted again (mean_ms, p99_ms, max_ms); backups_written: how many times the
// text's backup file was written meanwhile.
void BM_KeyInALongColouredTextWithTheBackup(benchmark::State& state) {
    CMorello2View* view = StartAndOpen300Pages(state, true);
    if (!view) return;
    SwitchSpelling(true);
    view->setFocus();
    const int middle = view->GetTextLength() / 2;
    view->SetSel(middle, middle);
    view->ensureCursorVisible();
    RunPostedEvents();
    const QString typed = QStringLiteral("le petit chat mange une pomme verte et le chien dort sous la table ");
    constexpr int kKeyMs = 150;
    std::vector<double> ms;
    int written = 0;
    for (auto _ : state) {
        ms.clear();
        FinishWorkBackup();
        const std::filesystem::path backup =
            platform::PathFrom1252(WorkBackupFolder(false) + view->documentName + ".rtf");
        std::error_code error;
        auto writtenAt = std::filesystem::last_write_time(backup, error);
        const auto start = Clock::now();
        int next = 0;
        QTimer keys;
        keys.setTimerType(Qt::PreciseTimer);
        keys.setInterval(1);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            const auto due = start + std::chrono::milliseconds(kKeyMs * next);
            if (next >= typed.size() || Clock::now() < due) return;
            TypeKey(*view, typed[next]);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
            std::error_code statError;
            if (const auto at = std::filesystem::last_write_time(backup, statError); !statError && at != writtenAt) {
                writtenAt = at;
                ++written;
            }
            // The backup comes a little after every 10th key, as its timer would at any moment.
            if (next % 10 == 0) QTimer::singleShot(20, [] { Running().Frame()->OnTimer(kTimerWorkBackup); });
            ++next;
        });
        keys.start();
        RunUntil([&] { return next >= typed.size(); });
        FinishWorkBackup();
    }
    SwitchSpelling(false);
    CloseAll();
    SetKeyCounters(state, ms);
    state.counters["backups_written"] = written;
}
BENCHMARK(BM_KeyInALongColouredTextWithTheBackup)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_SpellingSwitchedOnOverALongText(benchmark::State& state) {
    CMorello2View* view = StartAndOpen300Pages(state, false);
    if (!view) return;
    for (auto _ : state) {
        SwitchSpelling(true);
        state.PauseTiming();
        SwitchSpelling(false);
        state.ResumeTiming();
    }
    CloseAll();
}
BENCHMARK(BM_SpellingSwitchedOnOverALongText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

// The spelling check's button switched off again over the coloured 300-page text: the marks are taken off.
void BM_SpellingSwitchedOffOverALongColouredText(benchmark::State& state) {
    CMorello2View* view = StartAndOpen300Pages(state, true);
    if (!view) return;
    for (auto _ : state) {
        state.PauseTiming();
        SwitchSpelling(true);
        state.ResumeTiming();
        SwitchSpelling(false);
    }
    CloseAll();
}
BENCHMARK(BM_SpellingSwitchedOffOverALongColouredText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

// The 300-page text opened, shown and laid out to its last paragraph.
bool OpenedAndLaidOut() {
    CMorello2View* view = GetActiveEditView();
    if (!view || view->GetTextLength() < 100000 || g_treatmentRunning != 0) return false;
    const QTextBlock last = view->document()->lastBlock();
    return last.layout() && last.layout()->lineCount() > 0;
}

// The longest the window waits (longest_ms) in an action on a 300-page text already shown: the spelling check
// switched on (0) over the plain text and off (1) over the coloured one, the coloured text opened (2), the
// syllable treatment of the plain text (3), the first switch-on of a run over the plain text, its spelling list not
// read yet (4), the marks taken off the coloured text by unticking the check while typing in the prediction
// settings (5), the spelling check switched on over the coloured text (6), the coloured text opened while the
// periodic backup comes (7). Each action with every event it leaves, 300 ms of them after.
// dictionary_ms: reading the spelling list before the actions other than 4 (not in their longest_ms).
void BM_LongestWait(benchmark::State& state) {
    const int action = static_cast<int>(state.range(0));
    const bool coloured = action == 1 || action == 2 || action == 5 || action == 6 || action == 7;
    CMorello2View* view = StartAndOpen300Pages(state, coloured);
    if (!view) return;
    if (action == 2 || action == 7) CloseAll();
    if (action == 4) {
        SwitchSpelling(false);
        ResetDictionaryTables();
    } else {
        // The spelling list, read at the first switch-on of a run, is read before (its own time is apart).
        const auto dictionaryStart = Clock::now();
        EnsureSpellingDictionaryLoaded();
        state.counters["dictionary_ms"] = MsSince(dictionaryStart);
    }
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (action == 1) SwitchSpelling(true);
        if (action == 5) {
            SwitchSpelling(true);
            Running().Frame()->spellingCheckOn = 0; // the marks stay: the check while typing takes them off
            PredictionSettingsWindow->SetCheck(predictid::kSpellWhileTyping, true);
        }
        state.ResumeTiming();
        std::function<void()> act;
        switch (action) {
        case 0:
        case 4:
        case 6:
            act = [] { SwitchSpelling(true); };
            break;
        case 1:
            act = [] { SwitchSpelling(false); };
            break;
        case 2:
            act = [] { Running().Frame()->OpenChosenFile(FileOf300Pages(true)); };
            break;
        case 5:
            act = [] { PredictionSettingsWindow->Click(predictid::kSpellWhileTyping); };
            break;
        case 7:
            act = [] {
                // The backup's period comes while the text is being read, and again a little later.
                for (int ms : {100, 400, 900})
                    QTimer::singleShot(ms, [] { Running().Frame()->OnTimer(kTimerWorkBackup); });
                Running().Frame()->OpenChosenFile(FileOf300Pages(true));
            };
            break;
        default:
            act = [view] { view->OnCutSyllables(); };
            break;
        }
        // An opened text is done once it is shown and laid out to its end.
        const std::function<bool()> done = action == 2 || action == 7
                                               ? std::function<bool()>(OpenedAndLaidOut)
                                               : std::function<bool()>([] { return g_treatmentRunning == 0; });
        longest = std::max(longest, LongestBlockMs(act, done));
        state.PauseTiming();
        if (action == 0 || action == 4 || action == 6) SwitchSpelling(false);
        state.ResumeTiming();
    }
    state.counters["longest_ms"] = longest;
    CloseAll();
}
BENCHMARK(BM_LongestWait)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

// ---- reading aloud ----

void BM_ReadingStartOnALongText(benchmark::State& state) {
    CMorello2View* view = StartAndOpen300Pages(state, true);
    if (!view) return;
    for (auto _ : state) {
        view->SetSel(0, 0);
        g_firstFrame = 0;
        const auto start = Clock::now();
        view->OnStartReading();
        if (!RunUntil([] { return g_firstFrame.load() != 0; }, 30000)) {
            state.SkipWithError("no sound came");
            break;
        }
        const auto first = Clock::time_point(Clock::duration(g_firstFrame.load()));
        state.SetIterationTime(std::chrono::duration<double>(first - start).count());
        Running().Frame()->StopReading();
        RunUntil([] { return g_speakingState == 0; }, 10000);
    }
    CloseAll();
}
BENCHMARK(BM_ReadingStartOnALongText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// ---- profiles ----

// The ribbon's profile list starts with five commands; the profiles follow.
constexpr int kFixedProfileItems = 5;

void BM_SwitchProfile(benchmark::State& state) {
    if (!Running().Start()) {
        state.SkipWithError("Morello2 did not start");
        return;
    }
    platform::ui::Ribbon* ribbon = FrameRibbon(*Running().Frame());
    platform::ui::RibbonElement* combo = ribbon ? ribbon->FindElement(kIdProfileCombo) : nullptr;
    if (!combo || combo->Combo()->count() <= kFixedProfileItems + 1) {
        state.SkipWithError("no profiles in the ribbon's list");
        return;
    }
    const std::string text = Pages(static_cast<int>(state.range(0)));
    CloseAll();
    Running().app->NewDocumentWithDefaults();
    CMorello2View* view = GetActiveEditView();
    int profile = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view->SetText(text);
        view->SetSel(0, 0);
        RunPostedEvents();
        state.ResumeTiming();
        combo->Combo()->setCurrentIndex(kFixedProfileItems + profile);
        Running().Frame()->SendCommand(kIdProfileCombo);
        RunPostedEvents();
        profile = (profile + 1) % std::min(3, combo->Combo()->count() - kFixedProfileItems);
    }
    state.counters["profiles"] = combo->Combo()->count() - kFixedProfileItems;
    CloseAll();
}
BENCHMARK(BM_SwitchProfile)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// ---- a document naming 100,000 fonts and colours ----

std::string FileOfManyFonts() {
    static std::string path;
    if (path.empty()) {
        path = Home().filePath("Documents/polices.rtf").toStdString();
        std::ofstream(path, std::ios::binary) << bench_rtf::ManyFontsColoursLinks(100000);
    }
    return path;
}

void BM_OpenManyFontsRtf(benchmark::State& state) {
    if (!Running().Start()) {
        state.SkipWithError("Morello2 did not start");
        return;
    }
    const std::string path = FileOfManyFonts();
    double open = 0, key = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        CMorello2View* view = Open(path);
        if (!view) {
            state.SkipWithError("the file did not open");
            return;
        }
        view->viewport()->repaint();
        open = MsSince(start);
        const auto keyStart = Clock::now();
        TypeKey(*view, 'a');
        key = MsSince(keyStart);
        state.SetIterationTime((open + key) / 1000.0);
        state.PauseTiming();
        CloseAll();
        state.ResumeTiming();
    }
    state.counters["open_ms"] = open;
    state.counters["key_ms"] = key;
}
BENCHMARK(BM_OpenManyFontsRtf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_RestoreBackupOfManyFonts(benchmark::State& state) {
    if (!Running().Start()) {
        state.SkipWithError("Morello2 did not start");
        return;
    }
    CMorello2View* view = Open(FileOfManyFonts());
    if (!view) {
        state.SkipWithError("the file did not open");
        return;
    }
    TypeKey(*view, 'a');
    // The whole backup written at once (the periodic one is made a part at a time between the events).
    SaveWorkBackupOf(*Running().Frame(), Running().Frame()->WorkspaceInDocuments());
    // The backup as the program left it when it was stopped, in the home folder of the next start.
    QTemporaryDir next;
    namespace fs = std::filesystem;
    const fs::path from = platform::PathFrom1252(WorkBackupFolder(Running().Frame()->WorkspaceInDocuments()));
    const fs::path to = fs::path(next.path().toStdString()) / fs::relative(from, Home().path().toStdString());
    std::error_code error;
    fs::create_directories(to, error);
    fs::copy(from, to, fs::copy_options::recursive, error);
    fs::create_directories(fs::path(next.path().toStdString()) / ".config/Tellaro", error);
    std::ofstream(fs::path(next.path().toStdString()) / ".config/Tellaro/firstinfo");
    CloseAll();
    std::map<QString, double> figures;
    for (auto _ : state) {
        figures = OneStartFigures(next.path());
        if (figures.count("key_ms") == 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        if (figures["characters"] < 100000) {
            state.SkipWithError("the backup was not restored");
            return;
        }
        state.SetIterationTime((figures["shown_ms"] + figures["delayed_ms"] + figures["key_ms"]) / 1000.0);
    }
    for (const char* name : {"shown_ms", "delayed_ms", "key_ms"})
        state.counters[name] = figures[name];
}
BENCHMARK(BM_RestoreBackupOfManyFonts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TELLARO_TEST", "1"); // no splash screen over the figures
    UsePrivateHome();
    if (argc == 3 && std::string(argv[1]) == "--one-start") return OneStart(argc, argv, std::stoll(argv[2]));
    if (argc == 4 && std::string(argv[1]) == "--one-start-in") {
        UseHome(argv[3]);
        return OneStart(argc, argv, std::stoll(argv[2]));
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Morello2"));
    platform::audio::SelectAudioBackend(platform::audio::AudioBackend::Null);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The frame goes before the application object it lives in.
    Running().app.reset();
    return 0;
}
