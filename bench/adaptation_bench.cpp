// Benchmarks of the adaptation engines over a 100,000-word French text (about 600,000 characters).
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/adaptation/treatments.h"
#include "platform/richedit/rich_edit.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/resources.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench_adaptation";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        platform::ui::SetResourceFolders({QStringLiteral("morello2")});
        platform::ui::InstallFakeDialogs();
        CreateColouringWindows();
        return a;
    }();
    (void)app;
}

// Words of a school text, a paragraph every 80 words.
std::string FrenchText(int words) {
    static const char* kWords[] = {"le",
                                   "petit",
                                   "chat",
                                   "mange",
                                   "des",
                                   "croquettes",
                                   "pendant",
                                   "que",
                                   "les",
                                   "enfants",
                                   "parlent",
                                   "au",
                                   "cheval",
                                   "dans",
                                   "la",
                                   "prairie",
                                   "premier",
                                   "matin",
                                   "d'hiver",
                                   "une",
                                   "histoire",
                                   "tr\xE8s",
                                   "longue",
                                   "\xE0",
                                   "voix",
                                   "haute",
                                   "et",
                                   "claire",
                                   "chantent",
                                   "ensemble",
                                   "bonheur",
                                   "obstacle",
                                   "maison",
                                   "beau",
                                   "poulet",
                                   "moment",
                                   "peut-\xEAtre",
                                   "chr\xE9tien",
                                   "fils",
                                   "ann\xE9"
                                   "e"};
    constexpr int kCount = sizeof(kWords) / sizeof(kWords[0]);
    std::string t;
    t.reserve(static_cast<std::size_t>(words) * 7);
    for (int i = 0; i < words; ++i) {
        t += kWords[(i * 7 + i / 5) % kCount];
        t += (i + 1) % 80 == 0 ? "\r" : (i % 11 == 10 ? ". " : " ");
    }
    return t;
}

void BM_SyllablesWithSilentLetters(benchmark::State& state) {
    EnsureApp();
    const std::string text = FrenchText(static_cast<int>(state.range(0)));
    platform::RichEdit edit;
    for (auto _ : state) {
        state.PauseTiming();
        edit.SetText(text);
        state.ResumeTiming();
        CutSyllables(edit, 1, 1);
    }
    state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SyllablesWithSilentLetters)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ComplexSounds(benchmark::State& state) {
    EnsureApp();
    const std::string text = FrenchText(static_cast<int>(state.range(0)));
    platform::RichEdit edit;
    ComplexSoundsWindow->Click(DialogSP::kSelectAll);
    for (auto _ : state) {
        state.PauseTiming();
        edit.SetText(text);
        state.ResumeTiming();
        ColourComplexSounds(edit);
    }
    state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ComplexSounds)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ConsonantsVowels(benchmark::State& state) {
    EnsureApp();
    const std::string text = FrenchText(static_cast<int>(state.range(0)));
    platform::RichEdit edit;
    for (auto _ : state) {
        state.PauseTiming();
        edit.SetText(text);
        state.ResumeTiming();
        ColourConsonantsVowels(edit, 0, 1, 1, 0xFF, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 1);
    }
}
BENCHMARK(BM_ConsonantsVowels)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
