// Benchmarks of the adaptation engines over a 100,000-word French text (about 650,000 characters): each
// treatment, its undo, and the passes that only read the text or cut the words, to compare with.
#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/adaptation/treatments.h"
#include "morello2_bench_app.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>

namespace {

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

// TELLARO_BENCH_RTF_DIR=folder keeps the RTF each treatment leaves, to compare the output of two builds.
void KeepRtf(const char* name, const platform::RichEdit& edit) {
    const QByteArray dir = qgetenv("TELLARO_BENCH_RTF_DIR");
    if (dir.isEmpty()) return;
    std::ofstream(dir.toStdString() + "/" + name + ".rtf", std::ios::binary) << edit.StreamOutRtf();
}

// Bytes the heap holds now, the large blocks it maps on their own included.
double HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// A treatment over the text in an editor of a window's size: hidden (second argument 0), the time of the
// treatment alone; shown (1), with the layout of the formatted text that the window then needs. Counters: the
// format runs the document then holds, the time of the treatment's one undo step, the records of that step (Qt
// keeps one of 32 bytes per run written or text edited) and the heap the treatment left in use (runs and step).
void RunTreatment(benchmark::State& state, const char* name, const std::function<void(platform::RichEdit&)>& run) {
    EnsureMorello2BenchApp();
    const std::string text = FrenchText(static_cast<int>(state.range(0)));
    const bool shown = state.range(1) != 0;
    platform::RichEdit edit;
    edit.resize(800, 600);
    if (shown) edit.show();
    double undoMs = 0, undoRecords = 0, heapBytes = 0, fragments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit.SetText(text);
        edit.GetLineCount();
        const double start = HeapBytes();
        state.ResumeTiming();
        run(edit);
        if (shown) benchmark::DoNotOptimize(edit.GetLineCount());
        state.PauseTiming();
        KeepRtf((std::string(name) + (shown ? "-shown" : "")).c_str(), edit);
        fragments = 0;
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
                ++fragments;
        // The step's records (one per format run or edit) and the heap they and the treatment's runs hold.
        undoRecords = edit.document()->availableUndoSteps();
        heapBytes = HeapBytes() - start;
        QElapsedTimer t;
        t.start();
        edit.Undo();
        undoMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["chars"] = static_cast<double>(text.size());
    state.counters["runs"] = fragments;
    state.counters["undo_ms"] = undoMs;
    state.counters["undo_records"] = undoRecords;
    state.counters["heap_MB"] = heapBytes / 1e6;
}

void BM_SyllablesWithSilentLetters(benchmark::State& state) {
    RunTreatment(state, "syllables", [](platform::RichEdit& e) { CutSyllables(e, 1, 1); });
}
BENCHMARK(BM_SyllablesWithSilentLetters)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_SyllablesWithSeparators(benchmark::State& state) {
    RunTreatment(state, "syllables-separators", [](platform::RichEdit& e) {
        SyllableOptions o = CurrentSyllableOptions();
        o.insertSeparators = true;
        CutSyllablesWith(e, 1, 1, o);
    });
}
BENCHMARK(BM_SyllablesWithSeparators)->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);

// The bare cut of the same words, as the treatment finds them in the text, without the document.
void BM_SyllableCutOnly(benchmark::State& state) {
    EnsureMorello2BenchApp();
    const std::string text = FrenchText(static_cast<int>(state.range(0)));
    const SyllableOptions options = CurrentSyllableOptions();
    for (auto _ : state) {
        std::size_t marks = 0;
        for (std::size_t i = 0; i < text.size();) {
            if (!IsVowelOrConsonant(text[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < text.size() && IsVowelOrConsonant(text[j]))
                ++j;
            marks += MarkSyllables(std::string_view(text).substr(i, j - i), options).size();
            i = j;
        }
        benchmark::DoNotOptimize(marks);
    }
}
BENCHMARK(BM_SyllableCutOnly)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComplexSounds(benchmark::State& state) {
    EnsureMorello2BenchApp();
    ComplexSoundsWindow->Click(soundid::kSelectAll);
    RunTreatment(state, "complex-sounds", [](platform::RichEdit& e) { ColourComplexSounds(e); });
}
BENCHMARK(BM_ComplexSounds)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

// What the complex-sound treatment decides, without writing: the text read from the editor, lower-cased, and
// the sounds claimed.
void BM_ComplexSoundsReadOnly(benchmark::State& state) {
    EnsureMorello2BenchApp();
    const std::string text = FrenchText(static_cast<int>(state.range(0)));
    platform::RichEdit edit;
    edit.SetText(text);
    bool treat[40] = {};
    for (int s = 1; s <= 39; ++s)
        treat[s] = true;
    for (auto _ : state) {
        std::string lower = platform::ToLower1252(edit.GetText());
        lower.push_back(' ');
        benchmark::DoNotOptimize(ClaimComplexSounds(lower, 0, static_cast<int>(lower.size()) - 1, treat));
    }
}
BENCHMARK(BM_ComplexSoundsReadOnly)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConsonantsVowels(benchmark::State& state) {
    RunTreatment(state, "consonants-vowels", [](platform::RichEdit& e) {
        ColourConsonantsVowels(e, 0, 1, 1, 0xFF, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 1);
    });
}
BENCHMARK(BM_ConsonantsVowels)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

// The text read from the editor and walked in runs of consonants and vowels, without writing.
void BM_ConsonantsVowelsReadOnly(benchmark::State& state) {
    EnsureMorello2BenchApp();
    const std::string text = FrenchText(static_cast<int>(state.range(0)));
    platform::RichEdit edit;
    edit.SetText(text);
    for (auto _ : state) {
        const std::string t = edit.GetText();
        int runs = 0;
        for (std::size_t i = 0; i < t.size();) {
            const int c = IsConsonant(t[i]) ? 1 : IsVowel(t[i]) ? 2 : 0;
            std::size_t j = i + 1;
            while (j < t.size() && (IsConsonant(t[j]) ? 1 : IsVowel(t[j]) ? 2 : 0) == c)
                ++j;
            runs += c != 0;
            i = j;
        }
        benchmark::DoNotOptimize(runs);
    }
}
BENCHMARK(BM_ConsonantsVowelsReadOnly)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AlternateLines(benchmark::State& state) {
    RunTreatment(state, "lines", [](platform::RichEdit& e) {
        AlternateLineColours2(e, 0xFF, 0xFFFFFF, 0xFF0000, platform::Rgb(255, 255, 200));
    });
}
BENCHMARK(BM_AlternateLines)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WordSpacingOnePass(benchmark::State& state) {
    RunTreatment(state, "word-spacing", [](platform::RichEdit& e) { ApplyWordSpacingFromLevel(e, 2); });
}
BENCHMARK(BM_WordSpacingOnePass)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WordSpacingTwoPasses(benchmark::State& state) {
    RunTreatment(state, "word-spacing-2", [](platform::RichEdit& e) { SetWordSpacingLevel(e, 3); });
}
BENCHMARK(BM_WordSpacingTwoPasses)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

// "Raz du formatage" of a text whose syllables were cut with separators: the colours and styles reset and every
// separator between two letters removed.
void BM_ResetAfterSeparators(benchmark::State& state) {
    EnsureMorello2BenchApp();
    const std::string text = FrenchText(static_cast<int>(state.range(0)));
    platform::RichEdit edit;
    edit.resize(800, 600);
    SyllableOptions o = CurrentSyllableOptions();
    o.insertSeparators = true;
    for (auto _ : state) {
        state.PauseTiming();
        edit.SetText(text);
        CutSyllablesWith(edit, 1, 1, o);
        const int before = edit.GetTextLength();
        state.ResumeTiming();
        ResetFormatting(edit);
        state.counters["removed"] = before - edit.GetTextLength();
    }
}
BENCHMARK(BM_ResetAfterSeparators)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
