// The lexicon build: gathers the French forms, ranks them, gives them categories and writes every file.
#include "tools/lexicon/lexicon_builder.h"

#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"

#include "platform/system/cp1252.h"
#include "tools/lexicon/categories.h"
#include "tools/lexicon/morphology.h"
#include "tools/lexicon/output_files.h"
#include "tools/lexicon/pronunciation.h"
#include "tools/lexicon/sources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>

namespace lexicon {
namespace {

// The irregular-word list and its limit (the syllable treatment keeps the first 500 words).
constexpr std::string_view kIrregularWordsFileName = "liste-mots-irreguliers.txt";
constexpr int kIrregularWordsMax = 500;

// A capitalised token of the counts adds to its lower-case form only when that form is itself frequent enough:
// "La" at the start of a sentence is "la", "Paris" is not the plural of "pari".
constexpr double kCapitalMergeShare = 0.25;
// The weight of each further category of a form, relative to the one before it.
constexpr double kAlternateWeight = 0.25;
// Share of a lemma's counted uses given to each of its forms the counts lack.
constexpr double kUncountedShare = 0.01;
// The simple past of stories ("regarda", "s'écria") is rare in the encyclopedic counts and common in what pupils
// read and write: a third person the counts lack takes this share of the count of its imperfect ("regardait").
constexpr double kSimplePastShare = 0.5;

// How often each kind of reading occurs, relative to the others, for the forms the counts lack.
struct SlotWeight {
    std::string_view tag;
    double weight;
};
constexpr SlotWeight kSlotWeights[] = {{"infi", 1.0}, {"ppas", 1.0}, {"ipre", 0.6}, {"iimp", 0.5},
                                       {"ppre", 0.5}, {"ifut", 0.3}, {"cond", 0.3}, {"spre", 0.3},
                                       {"impe", 0.2}, {"ipsi", 0.1}, {"simp", 0.02}};

struct Form {
    std::string word; // 1252, lower case
    double count = 0.0;
    double score = 0.0;
    bool accepted = false;
    bool counted = false;
    std::vector<Reading> readings;
    std::vector<int> codes;
    bool entSounded = false;
};

std::string ToUtf8(std::string_view cp1252) {
    return platform::Cp1252ToUtf8(cp1252);
}

// A dictionary word: letters of the code page, with inner apostrophes and hyphens (a final apostrophe too, for
// the elided forms), beginning with a letter.
bool IsWordShaped(std::string_view word) {
    if (word.empty()) return false;
    auto isLetter = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0x9C || c == 0x8C || c == 0xE6 || c == 0xC6 ||
               (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    };
    if (!isLetter(static_cast<unsigned char>(word[0]))) return false;
    return std::all_of(word.begin(), word.end(),
                       [&](char c) { return isLetter(static_cast<unsigned char>(c)) || c == '\'' || c == '-'; });
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Counts of a language model merged by lower-case form, as 1252.
std::unordered_map<std::string, double> MergedCounts(const std::vector<WordCount>& counts) {
    std::unordered_map<std::string, double> raw;
    for (const WordCount& wc : counts) {
        std::optional<std::string> word = ExactCp1252(wc.word);
        if (word && IsWordShaped(*word)) raw[*word] += static_cast<double>(wc.count);
    }
    std::unordered_map<std::string, double> merged;
    for (const auto& [word, count] : raw) {
        const std::string lower = platform::ToLower1252(word);
        if (lower == word) {
            merged[word] += count;
            continue;
        }
        const auto twin = raw.find(lower);
        if (twin != raw.end() && twin->second >= kCapitalMergeShare * count)
            merged[lower] += count;
        else
            merged[word] += count;
    }
    return merged;
}

// Analyses every form on several threads, each with its own dictionary.
void AnalyseForms(const LexiconOptions& options, std::vector<Form*>& forms) {
    const int threads = std::max(1, std::min<int>(options.threads, static_cast<int>(forms.size() / 2000 + 1)));
    std::vector<std::thread> workers;
    std::vector<std::exception_ptr> failures(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            try {
                Morphology morphology(options.affPath, options.dicPath);
                for (std::size_t i = t; i < forms.size(); i += threads) {
                    Form& form = *forms[i];
                    const std::string utf8 = ToUtf8(form.word);
                    form.accepted = morphology.Accepts(utf8);
                    if (form.accepted) form.readings = morphology.Analyze(utf8);
                }
            } catch (...) {
                failures[t] = std::current_exception();
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

double SlotWeightOf(const Reading& r) {
    if (!r.IsVerb()) return 1.0;
    double best = 0.0;
    for (const SlotWeight& slot : kSlotWeights)
        if (r.HasPos(slot.tag)) best = std::max(best, slot.weight);
    return best;
}

// Scores: the count when the model has one, else a share of the lemma's uses kept below the model's smallest
// count (a form the model lacks was rarer than every form it kept).
void ScoreForms(std::vector<Form*>& forms, const CategoryOverrides& overrides) {
    std::unordered_map<std::string, double> lemmaMass;
    double smallest = 0.0;
    for (const Form* form : forms) {
        if (!form->counted) continue;
        smallest = smallest == 0.0 ? form->count : std::min(smallest, form->count);
        std::set<std::string> lemmas;
        for (const Reading& r : form->readings)
            lemmas.insert(r.lemma);
        for (const std::string& lemma : lemmas)
            lemmaMass[lemma] += form->count;
    }
    const double ceiling = smallest > 0.0 ? smallest * 0.99 : 0.0;
    // The counted imperfects of the third persons, by lemma and person.
    auto thirdPerson = [](const Reading& r) { return r.HasPos("3sg") ? "3sg" : r.HasPos("3pl") ? "3pl" : ""; };
    std::unordered_map<std::string, double> imperfects;
    for (const Form* form : forms) {
        if (!form->counted) continue;
        for (const Reading& r : form->readings)
            if (r.IsVerb() && r.HasPos("iimp") && *thirdPerson(r)) {
                double& count = imperfects[r.lemma + ' ' + thirdPerson(r)];
                count = std::max(count, form->count);
            }
    }
    for (Form* form : forms) {
        if (form->counted) {
            form->score = form->count;
            continue;
        }
        double estimate = 0.0;
        double simplePast = 0.0;
        for (const Reading& r : form->readings) {
            const auto mass = lemmaMass.find(r.lemma);
            if (mass != lemmaMass.end())
                estimate = std::max(estimate, mass->second * kUncountedShare * SlotWeightOf(r));
            if (r.IsVerb() && r.HasPos("ipsi") && *thirdPerson(r)) {
                const auto imperfect = imperfects.find(r.lemma + ' ' + thirdPerson(r));
                if (imperfect != imperfects.end())
                    simplePast = std::max(simplePast, imperfect->second * kSimplePastShare);
            }
        }
        form->score = std::max(std::min(estimate, ceiling), simplePast);
    }
    // The forms the model splits off (the elided "l'", "d'" ...) take a share of the count of a full form, and a
    // few forms that an encyclopedic corpus under-counts next to a pupil's writing ("je", "tu") take a share of
    // a form it counts well. Two passes, so that a form may refer to one raised in the first ("j'" to "je").
    std::unordered_map<std::string, Form*> index;
    for (Form* form : forms)
        index[form->word] = form;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [utf8, entry] : overrides.words) {
            if (entry.like.empty()) continue;
            const std::optional<std::string> word = ExactCp1252(utf8);
            const std::optional<std::string> like = ExactCp1252(entry.like);
            const auto target = word ? index.find(*word) : index.end();
            const auto source = like ? index.find(*like) : index.end();
            if (target != index.end() && source != index.end())
                target->second->score = std::max(target->second->score, source->second->score * entry.factor);
        }
    }
}

void ChooseFormCategories(std::vector<Form*>& forms, const CategoryOverrides& overrides) {
    std::set<std::string> verbFirst(overrides.verbFirstLemmas.begin(), overrides.verbFirstLemmas.end());
    std::map<std::string, const CategoryOverride*> fixed;
    for (const auto& [utf8, entry] : overrides.words)
        if (std::optional<std::string> word = ExactCp1252(utf8)) fixed[*word] = &entry;
    for (Form* form : forms) {
        const bool lemmaFirst = std::any_of(form->readings.begin(), form->readings.end(),
                                            [&](const Reading& r) { return r.IsVerb() && verbFirst.count(r.lemma); });
        FormCategories chosen = ChooseCategories(form->readings, lemmaFirst);
        if (const auto it = fixed.find(form->word); it != fixed.end()) chosen.codes = it->second->codes;
        form->codes = chosen.codes;
        if (!EndsWith(form->word, "ent") || chosen.codes.empty()) continue;
        form->entSounded = !chosen.thirdPersonPlural;
        if (chosen.thirdPersonPlural && chosen.otherThanVerb) form->entSounded = true; // decided by sound below
    }
}

// A form that is both a third-person-plural verb and another word ("parent", "négligent") is read as its
// voice reads it; when that sounds the ending, the verb reading leaves the main dictionary, whose person-6
// entry would make the ending mute.
void DecideEntHomographs(std::vector<Form*>& forms, bool usePhonemes, LexiconReport& report) {
    std::vector<Form*> homographs;
    for (Form* form : forms) {
        const bool plural =
            std::find(form->codes.begin(), form->codes.end(), code::kVerbPerson1 + 5) != form->codes.end();
        if (form->entSounded && plural) homographs.push_back(form);
    }
    if (homographs.empty()) return;
    FrenchPhonemes* phonemes = usePhonemes ? &FrenchPhonemes::Instance() : nullptr;
    if (!phonemes || !phonemes->Available())
        report.warnings.push_back("espeak-ng unavailable: words that are also verbs in -ent keep their noun reading");
    for (Form* form : homographs) {
        if (phonemes && phonemes->Available()) form->entSounded = phonemes->FinalEntSounded(ToUtf8(form->word));
        if (form->entSounded) std::erase(form->codes, code::kVerbPerson1 + 5);
    }
}

std::vector<MainDictionaryRecord> SelectMainRecords(const std::vector<Form*>& ranked, int limit) {
    struct Candidate {
        const Form* form;
        int code;
        double score;
        int order;
    };
    std::vector<Candidate> candidates;
    for (const Form* form : ranked) {
        if (form->word.size() > kDicLibWordMax) continue;
        double weight = 1.0;
        for (std::size_t k = 0; k < form->codes.size(); ++k, weight *= kAlternateWeight)
            candidates.push_back({form, form->codes[k], form->score * weight, static_cast<int>(candidates.size())});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    std::array<int, kDictionaryBucketCount> used{};
    std::vector<MainDictionaryRecord> records;
    for (const Candidate& c : candidates) {
        if (static_cast<int>(records.size()) >= limit) break;
        int& bucket = used[WordBucket(c.form->word)];
        if (bucket >= kDictionaryBucketCapacity) continue;
        ++bucket;
        records.push_back({c.form->word, c.code});
    }
    return records;
}

std::vector<std::string> SelectEntryWords(const std::vector<Form*>& ranked) {
    std::array<int, kDictionaryBucketCount> used{};
    std::vector<std::string> words;
    for (const Form* form : ranked) {
        if (!form->entSounded) continue;
        // The loader folds some accents first; the first letter keeps its bucket, since LetterIndex folds it too.
        int& bucket = used[WordBucket(form->word)];
        if (bucket >= kEntryWordBucketCapacity) continue;
        ++bucket;
        words.push_back(form->word);
    }
    std::sort(words.begin(), words.end());
    return words;
}

std::vector<std::pair<std::string, int>> LanguageWords(const std::string& modelPath, int limit) {
    const std::unordered_map<std::string, double> merged = MergedCounts(ReadUnigramCounts(modelPath));
    std::vector<std::pair<std::string, double>> ranked(merged.begin(), merged.end());
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (static_cast<int>(ranked.size()) > limit) ranked.resize(limit);
    std::vector<std::pair<std::string, int>> words;
    for (std::size_t rank = 0; rank < ranked.size(); ++rank)
        words.emplace_back(ranked[rank].first, LanguageWeight(static_cast<int>(rank)));
    return words;
}

// The forms a word-count model leaves out: the words of one letter and the forms with an apostrophe, which it
// splits ("l'", "aujourd'hui").
bool LeftOutOfModels(std::string_view word) {
    return word.size() == 1 || word.find('\'') != std::string_view::npos;
}

// The summed counts of the texts and the factor that brings them to the model's scale: the model's total over
// the text's total for the words both count (1 without a model). The factor is 0 when they share no word.
struct ScaledTextCounts {
    std::unordered_map<std::string, double> counts;
    double scale = 1.0;
};

ScaledTextCounts ReadScaledTextCounts(const std::vector<std::string>& paths, bool hasModel,
                                      const std::unordered_map<std::string, Form>& byWord) {
    ScaledTextCounts text;
    for (const std::string& path : paths)
        for (const auto& [word, count] : ReadTextWordCounts(path))
            text.counts[word] += count;
    double modelShared = 0.0, textShared = 0.0;
    for (const auto& [word, count] : text.counts) {
        const auto form = byWord.find(word);
        if (form == byWord.end() || !form->second.counted) continue;
        modelShared += form->second.count;
        textShared += count;
    }
    if (hasModel) text.scale = textShared > 0.0 ? modelShared / textShared : 0.0;
    return text;
}

// The counts of the story texts blended into the model's: each form's count becomes the model's share of its
// model count plus the texts' share of its scaled text count. Forms of one letter and elided forms are left to
// AddTextCounts, which gives them their count from the texts alone.
void BlendTextCounts(const LexiconOptions& options, std::unordered_map<std::string, Form>& byWord,
                     LexiconReport& report) {
    if (options.blendTextPaths.empty()) return;
    const bool hasModel = !options.frenchModelPath.empty();
    const ScaledTextCounts text = ReadScaledTextCounts(options.blendTextPaths, hasModel, byWord);
    if (text.counts.empty()) return;
    if (text.scale == 0.0) {
        report.warnings.push_back("the story texts share no word with the word counts: they are left out");
        return;
    }
    const double share = std::clamp(options.blendShare, 0.0, 1.0);
    for (auto& [word, form] : byWord)
        if (form.counted && !LeftOutOfModels(word)) form.count *= 1.0 - share;
    for (const auto& [word, count] : text.counts) {
        if (!IsWordShaped(word) || LeftOutOfModels(word)) continue;
        Form& form = byWord[word];
        form.word = word;
        form.count += share * count * text.scale;
        form.counted = true;
    }
}

// The counts of the running texts for the forms the model leaves out ("à", "a", "y", "l'", "qu'", "aujourd'hui"),
// scaled to the model by the words both count, so that "à" ranks beside "de" and "a" beside "est".
void AddTextCounts(const LexiconOptions& options, std::unordered_map<std::string, Form>& byWord,
                   LexiconReport& report) {
    const bool hasModel = !options.frenchModelPath.empty();
    const ScaledTextCounts text = ReadScaledTextCounts(options.textCountPaths, hasModel, byWord);
    if (text.counts.empty()) return;
    if (text.scale == 0.0) {
        report.warnings.push_back("the texts share no word with the word counts: their counts are left out");
        return;
    }
    for (const auto& [word, count] : text.counts) {
        if (!IsWordShaped(word)) continue;
        if (hasModel && !LeftOutOfModels(word)) continue;
        const auto known = byWord.find(word);
        if (known != byWord.end() && known->second.counted) continue;
        Form& form = byWord[word];
        form.word = word;
        form.count = count * text.scale;
        form.counted = true;
    }
}

// The spelling list with a second entry for each of the commonest words whose sound has another key than its
// spelling: "faire" is keyed FAIR from its letters and FER from its sound, so that "fére" finds it among the
// words that sound alike, where the search meets the most frequent first. Each second entry follows its word's
// own, so the list keeps the order of frequency within each letter section.
std::vector<SpellingEntry> WithSoundCodes(std::vector<SpellingEntry> spelling, const LexiconOptions& options,
                                          const KeyFunction& phoneticKey) {
    FrenchPhonemes* phonemes = options.usePhonemes ? &FrenchPhonemes::Instance() : nullptr;
    if (!phonemes || !phonemes->Available() || options.soundCodeWords <= 0) return spelling;
    std::vector<SpellingEntry> out;
    out.reserve(spelling.size() + static_cast<std::size_t>(options.soundCodeWords));
    for (std::size_t i = 0; i < spelling.size(); ++i) {
        if (static_cast<int>(out.size()) >= options.spellingEntries) break;
        out.push_back(spelling[i]);
        // Words of one letter and elided forms are read as letter names ("l'" as "èl"): they keep their key.
        if (static_cast<int>(i) >= options.soundCodeWords || LeftOutOfModels(spelling[i].word)) continue;
        const std::string sounded = RespellPhonemes(phonemes->Phonemes(ToUtf8(spelling[i].word)));
        if (sounded.empty()) continue;
        std::string key = phoneticKey(platform::ToUpper1252(sounded));
        if (key.empty() || key == spelling[i].key) continue;
        if (static_cast<int>(out.size()) >= options.spellingEntries) break;
        out.push_back({spelling[i].word, std::move(key)});
    }
    return out;
}

std::string OutputPath(const LexiconOptions& options, std::string_view name) {
    return (std::filesystem::path(options.outputDir) / std::string(name)).string();
}

bool Build(const LexiconOptions& options, const KeyFunction& phoneticKey, LexiconReport& report) {
    std::filesystem::create_directories(options.outputDir);
    const CategoryOverrides overrides =
        options.overridesPath.empty() ? CategoryOverrides{} : ReadCategoryOverrides(options.overridesPath);

    // Every candidate form, lower case, with its count.
    std::unordered_map<std::string, Form> byWord;
    auto addForm = [&](const std::string& utf8) -> Form* {
        std::optional<std::string> word = ExactCp1252(utf8);
        if (!word) return nullptr;
        std::string lower = platform::ToLower1252(*word);
        if (!IsWordShaped(lower)) return nullptr;
        Form& form = byWord[lower];
        form.word = lower;
        return &form;
    };
    if (!options.frenchModelPath.empty()) {
        std::vector<std::pair<std::string, double>> capitalised;
        for (const auto& [word, count] : MergedCounts(ReadUnigramCounts(options.frenchModelPath))) {
            if (platform::ToLower1252(word) != word) {
                capitalised.emplace_back(word, count);
                continue;
            }
            Form& form = byWord[word];
            form.word = word;
            form.count += count;
            form.counted = true;
        }
        // A capitalised token whose lower-case form the counts lack ("Bonjour" at the start of every greeting)
        // counts for that form unless the dictionary knows it as a proper noun ("Paris").
        Morphology morphology(options.affPath, options.dicPath);
        for (const auto& [word, count] : capitalised) {
            const std::string utf8 = ToUtf8(word);
            if (!morphology.Accepts(utf8)) continue;
            const std::vector<Reading> readings = morphology.Analyze(utf8);
            const bool proper = std::any_of(readings.begin(), readings.end(), [](const Reading& r) {
                return r.HasPos("npr") || r.HasPos("prn") || r.HasPos("patr");
            });
            if (proper || readings.empty()) continue;
            const std::string lower = platform::ToLower1252(word);
            Form& form = byWord[lower];
            form.word = lower;
            form.count += count;
            form.counted = true;
        }
    } else {
        report.warnings.push_back("no French word counts: the dictionary is ranked by its lemmas only");
    }
    BlendTextCounts(options, byWord, report);
    AddTextCounts(options, byWord, report);
    for (const std::string& stem : ReadHunspellStems(options.dicPath))
        addForm(stem);
    for (const std::string& list : options.wordLists)
        for (const std::string& word : ReadWordList(list))
            addForm(word);
    for (const auto& [word, entry] : overrides.words)
        addForm(word);
    const std::vector<std::string> irregularLines =
        options.irregularPath.empty() ? std::vector<std::string>{} : ReadDataLines(options.irregularPath);
    for (const std::string& word : irregularLines)
        addForm(word);

    std::vector<Form*> forms;
    forms.reserve(byWord.size());
    for (auto& [word, form] : byWord)
        forms.push_back(&form);
    AnalyseForms(options, forms);
    std::erase_if(forms, [](const Form* f) { return !f->accepted; });
    report.formsAccepted = static_cast<int>(forms.size());
    report.formsCounted =
        static_cast<int>(std::count_if(forms.begin(), forms.end(), [](const Form* f) { return f->counted; }));

    ScoreForms(forms, overrides);
    ChooseFormCategories(forms, overrides);
    DecideEntHomographs(forms, options.usePhonemes, report);

    std::sort(forms.begin(), forms.end(), [](const Form* a, const Form* b) {
        return a->score != b->score ? a->score > b->score : a->word < b->word;
    });

    const std::vector<MainDictionaryRecord> records = SelectMainRecords(forms, options.mainDictionaryWords);
    if (!WriteMainDictionaryFile(OutputPath(options, kMainDictionaryFileName), records, &report.mainRecords))
        throw std::runtime_error("cannot write " + OutputPath(options, kMainDictionaryFileName));

    std::vector<SpellingEntry> spelling;
    spelling.reserve(std::min<std::size_t>(forms.size(), options.spellingEntries));
    for (const Form* form : forms) {
        if (static_cast<int>(spelling.size()) >= options.spellingEntries) break;
        spelling.push_back({form->word, {}});
    }
    {
        const int threads = std::max(1, options.threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (std::size_t i = t; i < spelling.size(); i += threads)
                    spelling[i].key = phoneticKey(platform::ToUpper1252(spelling[i].word));
            });
        for (std::thread& worker : workers)
            worker.join();
    }
    spelling = WithSoundCodes(std::move(spelling), options, phoneticKey);
    if (!WriteSpellingDictionaryFile(OutputPath(options, kSpellingDictionaryFileName), spelling,
                                     &report.spellingSkipped))
        throw std::runtime_error("cannot write " + OutputPath(options, kSpellingDictionaryFileName));
    report.spellingEntries = static_cast<int>(spelling.size()) - report.spellingSkipped;

    const std::vector<std::string> entryWords = SelectEntryWords(forms);
    report.entryWords = static_cast<int>(entryWords.size());
    if (!WriteEntryWordFile(OutputPath(options, kEntryWordFileName), entryWords))
        throw std::runtime_error("cannot write " + OutputPath(options, kEntryWordFileName));

    for (const LanguageSource& language : options.languages) {
        const auto words = LanguageWords(language.modelPath, options.languageWords);
        report.languageWords.emplace_back(language.fileName, static_cast<int>(words.size()));
        if (!WriteWeightedWords(OutputPath(options, language.fileName), words))
            throw std::runtime_error("cannot write " + OutputPath(options, language.fileName));
    }

    std::vector<std::string> irregular;
    {
        std::set<std::string> seen;
        for (const std::string& line : irregularLines) {
            const std::optional<std::string> word = ExactCp1252(line);
            const std::string lower = word ? platform::ToLower1252(*word) : std::string();
            const auto form = byWord.find(lower);
            if (!word || form == byWord.end() || !form->second.accepted) {
                report.warnings.push_back("irregular word not in the dictionary, left out: " + line);
                continue;
            }
            if (!seen.insert(lower).second) continue;
            if (static_cast<int>(irregular.size()) >= kIrregularWordsMax) {
                report.warnings.push_back("more than 500 irregular words: the rest is left out");
                break;
            }
            irregular.push_back(lower);
        }
    }
    report.irregularWords = static_cast<int>(irregular.size());
    if (!WriteWordLines(OutputPath(options, kIrregularWordsFileName), irregular))
        throw std::runtime_error("cannot write " + OutputPath(options, kIrregularWordsFileName));
    return true;
}

} // namespace

int LanguageWeight(int rank) {
    int weight = 19;
    for (int span = rank + 1; span > 1 && weight > 1; span /= 2)
        --weight;
    return weight;
}

bool BuildLexicon(const LexiconOptions& options, const KeyFunction& phoneticKey, LexiconReport& report) {
    try {
        return Build(options, phoneticKey, report);
    } catch (const std::exception& failure) {
        report.error = failure.what();
        return false;
    }
}

} // namespace lexicon
