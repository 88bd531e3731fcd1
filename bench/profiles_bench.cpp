// Benchmark of applying a six-row pupil profile (syllables with silent letters, two complex sounds, conjugated
// verbs, two-colour lines, punctuation) to a French text of 100,000 words in the editor view.
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/profile_apply.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/app/morello2_view.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2_bench_app.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/resources.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Words of a school text with their dictionary codes (0: left out of the dictionary), a paragraph every 80
// words.
struct Word {
    const char* text;
    int code;
};
// Bytes are code page 1252. In "ann\xE9\x65" the final e is written \x65 because a hex escape
// takes in each hex digit after it, so a plain e would join the \xE9.
constexpr Word kWords[] = {
    {"le", 1},          {"petit", 24},        {"chat", 17},        {"mange", 7},     {"des", 1},
    {"croquettes", 33}, {"pendant", 20},      {"que", 23},         {"les", 1},       {"enfants", 18},
    {"parlent", 10},    {"au", 20},           {"cheval", 17},      {"dans", 20},     {"la", 1},
    {"prairie", 16},    {"premier", 24},      {"matin", 17},       {"d'hiver", 0},   {"une", 1},
    {"histoire", 16},   {"tr\xE8s", 19},      {"longue", 25},      {"\xE0", 20},     {"voix", 16},
    {"haute", 25},      {"et", 23},           {"claire", 25},      {"chantent", 10}, {"ensemble", 19},
    {"bonheur", 17},    {"obstacle", 17},     {"maison", 16},      {"beau", 24},     {"poulet", 17},
    {"moment", 17},     {"peut-\xEAtre", 19}, {"chr\xE9tien", 24}, {"fils", 17},     {"ann\xE9\x65", 16},
};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Builds the same text for a given count on each run, so timings can be compared.
std::string FrenchText(int words) {
    std::string t;
    // Seven bytes a word is only an estimate that spares reallocations; a longer text still grows.
    t.reserve(static_cast<std::size_t>(words) * 7);
    for (int i = 0; i < words; ++i) {
        // The step of 7 shares no factor with the 40 words, and i / 5 shifts the walk by one every
        // five words: i = 4 takes word 28, i = 5 takes 36 rather than 35. The sequence repeats
        // after 200 words instead of 40.
        t += kWords[(i * 7 + i / 5) % kWordCount].text;
        // The paragraph end wins where both fall together, as at the 880th word, which then gets
        // no full stop.
        t += (i + 1) % 80 == 0 ? "\r" : (i % 11 == 10 ? ". " : " ");
    }
    return t;
}

// A sound's mode follows from its place in g_complexSounds, so the spelling must match an entry
// exactly; -1 when none does.
int SoundMode(std::string_view sound) {
    for (size_t k = 0; k < g_complexSounds.size(); ++k)
        if (g_complexSounds[k] == sound) return kModeFirstSound + static_cast<int>(k);
    return -1;
}

void BuildProfile() {
    ResetProfileTables();
    g_mainDictionary.Clear();
    // Code 0 keeps "d'hiver" out, so the text also holds a word this dictionary lacks.
    for (const Word& w : kWords)
        if (w.code > 0) g_mainDictionary.Append(WordBucket(w.text), DictionaryEntry{w.text, 1.0f, w.code, 0});
    CreateProfileRecord("Banc d'essai");
    AddAdaptationRecord(0, kModeSyllables, "Coupure Syllabique");
    AddAdaptationRecord(0, SoundMode("ou"), "son   'ou'");
    AddAdaptationRecord(0, SoundMode("an"), "son   'an'");
    AddAdaptationRecord(0, kModeFirstGrammar + 4, "(Gram.) Verbes conjugu\xE9s");
    // Row 3 is the fourth record added above; inserting a row before it shifts this index.
    g_profileAdaptations[0][3].value = 3; // verbs underlined
    AddAdaptationRecord(0, kModeLines2, "Lignes altern\xE9\x65s (2 couleurs)");
    AddAdaptationRecord(0, kModePunctuation, "Ponctuation");
    g_currentProfile = 0;
    g_keepExistingFormatting = 1;
}

void BM_ApplySixRowProfile(benchmark::State& state) {
    EnsureMorello2BenchApp();
    BuildProfile();
    const std::string text = FrenchText(static_cast<int>(state.range(0)));
    CMorello2View view;
    view.resize(900, 700);
    for (auto _ : state) {
        // Loading the text stays outside the measured time.
        state.PauseTiming();
        view.SetText(text);
        view.SetSel(0, 0);
        state.ResumeTiming();
        ApplyProfileOn(view, 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // How much of the text the rows marked: characters with a text colour, and underlined ones (verbs).
    int coloured = 0, underlined = 0;
    // One character in seven is sampled, so both counters are about a seventh of the real totals.
    for (int i = 0; i < view.GetTextLength(); i += 7) {
        const platform::CharFormat f = view.GetCharFormatAt(i);
        // A text colour of 0 counts as uncoloured.
        coloured += f.textColor != 0;
        underlined += (f.effects & platform::kCfeUnderline) != 0;
    }
    state.counters["coloured_sampled"] = coloured;
    state.counters["underlined_sampled"] = underlined;
}
BENCHMARK(BM_ApplySixRowProfile)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
