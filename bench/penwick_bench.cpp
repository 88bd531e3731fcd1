// Benchmarks of the writing aid's suggestions over the dic.lib of the build, read with its own rules (buckets of
// 60,000 words, letters only), on French prose that is not among the sources of dic.lib. For every keystroke the
// prediction context is brought up to date from the text before the caret and the list of ten is filled, as the
// writing aid does for each key the observer reports in another application.
//   BM_PenwickKeystroke: mean and p99 of one keystroke over 10,000 keystrokes (counters mean_us, p99_us).
//   BM_PenwickHookKeystroke: the same through the running program in hook mode: each key as the observer reports
//   it from another application, replayed into the mirror, followed by the new suggestion window's list.
//   BM_PenwickEditorKeyInALongText: a key typed in the middle of a long text in the program's own editor.
#include "bench/french_prose.h"
#include "bench/keystroke_timing.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "penwick/engine/writing_aid_dictionaries.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/speech/fake_speech_engine.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

bool LoadDictionary() {
    static const bool loaded =
        penwick::LoadMainDictionaryFiles(TELLARO_BIN_DIR "/dic.lib", TELLARO_BIN_DIR "/no-user-words.dic").opened;
    return loaded;
}

void Keystroke(const std::string& typedSoFar) {
    const std::string tail = typedSoFar.size() > 200 ? typedSoFar.substr(typedSoFar.size() - 200) : typedSoFar;
    const TypedText typed = SplitTypedText(tail);
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    g_suggestionPageSize = 10;
    FillPredictionList(penwick::WordIndex(typed.word), typed.word);
}

void BM_PenwickKeystroke(benchmark::State& state) {
    if (!LoadDictionary()) {
        state.SkipWithError("dic.lib is missing: build the lexicon first");
        return;
    }
    const std::vector<std::string> words = bench_prose::FrenchWords(4000);
    if (words.empty()) {
        state.SkipWithError("no French manual pages in /usr/share/man/fr");
        return;
    }
    bench_prose::TimeKeystrokes(
        state, words, [] { ResetPredictionContext(); }, [](const std::string& typed) { Keystroke(typed); });
}
BENCHMARK(BM_PenwickKeystroke)->Unit(benchmark::kMillisecond)->Iterations(1);

// The program in hook mode over the build's program folder, with a home of its own.
struct HookModeProgram {
    QTemporaryDir home;
    platform::input::FakeInput* input = nullptr;
    std::unique_ptr<penwick::CMorello2App> app;

    bool Start() {
        static int argc = 1;
        static char name[] = "bench_penwick";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            new QApplication(argc, argv);
        }
        for (const char* place : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            qputenv(place, (home.path() + "/" + place).toUtf8());
        platform::ui::SetResourceFolders({QStringLiteral("penwick")});
        platform::ui::InstallFakeDialogs();
        auto fake = std::make_unique<platform::input::FakeInput>();
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        platform::speech::InstallEngine(std::make_unique<platform::speech::FakeSpeechEngine>());
        platform::SetAppFolder(TELLARO_BIN_DIR);
        app = std::make_unique<penwick::CMorello2App>();
        if (!app->InitInstance()) return false;
        QElapsedTimer clock;
        clock.start();
        while (app->View()->m_suggestionState == penwick::kNotStarted && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return app->View()->m_hookActive == 1;
    }

    // One key typed in the other application: its press and release as the observer reports them.
    void Key(char c) {
        namespace vk = platform::input::vk;
        const char32_t ch = platform::Cp1252ToUnicode(static_cast<unsigned char>(c));
        platform::input::KeyEvent press;
        press.virtualKey = (c >= 'a' && c <= 'z')   ? c - 'a' + 'A'
                           : (c >= 'A' && c <= 'Z') ? c
                           : c == ' '               ? vk::kSpace
                                                    : vk::kOem1;
        press.down = true;
        press.character = ch;
        press.produced = ch;
        press.keycode = 38;
        input->InjectKey(press);
        platform::input::KeyEvent release = press;
        release.down = false;
        release.character = 0;
        input->InjectKey(release);
    }
};

void BM_PenwickHookKeystroke(benchmark::State& state) {
    const std::vector<std::string> words = bench_prose::FrenchWords(4000);
    if (words.empty()) {
        state.SkipWithError("no French manual pages in /usr/share/man/fr");
        return;
    }
    HookModeProgram program;
    if (!program.Start()) {
        state.SkipWithError("Penwick did not start in hook mode");
        return;
    }
    if (g_mainDictionary.TotalCount() == 0) {
        state.SkipWithError("dic.lib is missing: build the lexicon first");
        return;
    }
    std::vector<double> micros;
    penwick::CMorello2View* view = program.app->View();
    for (auto _ : state) {
        micros.clear();
        for (std::size_t w = 0; w < words.size() && micros.size() < 10000; ++w) {
            // A new line of text now and then, as the pupil's own paragraphs are short.
            if (view->GetTextLength() > 2000) view->SetText("");
            for (const char c : words[w] + " ") {
                if (micros.size() >= 10000) break;
                const auto begin = std::chrono::steady_clock::now();
                program.Key(c);
                const auto end = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
            }
            QApplication::processEvents();
        }
    }
    double total = 0;
    for (double m : micros)
        total += m;
    std::sort(micros.begin(), micros.end());
    state.counters["keystrokes"] = static_cast<double>(micros.size());
    state.counters["mean_us"] = total / static_cast<double>(micros.size());
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    program.app.reset();
    platform::input::InstallInput(nullptr);
    platform::speech::InstallEngine(nullptr);
}
BENCHMARK(BM_PenwickHookKeystroke)->Unit(benchmark::kMillisecond)->Iterations(1);

// The program's own editor over a long text (about 100 pages of prose, the pupil typing in the middle): one key
// from its press to the suggestions filled and the text painted again (letters and blanks apart).
void BM_PenwickEditorKeyInALongText(benchmark::State& state) {
    const std::vector<std::string> words = bench_prose::FrenchWords(40000);
    if (words.empty()) {
        state.SkipWithError("no French manual pages in /usr/share/man/fr");
        return;
    }
    HookModeProgram program;
    if (!program.Start()) {
        state.SkipWithError("Penwick did not start");
        return;
    }
    penwick::CMorello2View* view = program.app->View();
    view->SuggestionWindow()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += words[i] + ((i + 1) % 80 == 0 ? "\r" : " ");
    view->SetText(text);
    view->setFocus();
    const int middle = view->GetTextLength() / 2;
    view->SetSel(middle, middle);
    QApplication::processEvents();
    // A blank chooses the first suggestion, which the list shows for 200 ms before the word goes in: letters
    // and blanks are counted apart.
    const QString typed = QStringLiteral("le petit chat mange une pomme verte ");
    std::vector<double> letters, blanks;
    for (auto _ : state) {
        letters.clear();
        blanks.clear();
        for (QChar c : typed) {
            const int key = c == ' ' ? Qt::Key_Space : Qt::Key_A + (c.toUpper().unicode() - 'A');
            const auto begin = std::chrono::steady_clock::now();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(view, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(view, &release);
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            (c == ' ' ? blanks : letters)
                .push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
    }
    const auto mean = [](const std::vector<double>& v) {
        double total = 0;
        for (double m : v)
            total += m;
        return v.empty() ? 0.0 : total / static_cast<double>(v.size());
    };
    state.counters["characters"] = view->GetTextLength();
    state.counters["letter_mean_ms"] = mean(letters);
    state.counters["letter_max_ms"] = letters.empty() ? 0.0 : *std::max_element(letters.begin(), letters.end());
    state.counters["blank_mean_ms"] = mean(blanks);
    program.app.reset();
    platform::input::InstallInput(nullptr);
    platform::speech::InstallEngine(nullptr);
}
BENCHMARK(BM_PenwickEditorKeyInALongText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
