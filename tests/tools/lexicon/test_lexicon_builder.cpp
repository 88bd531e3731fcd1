// The lexicon build on a small fixture dictionary, read back through the program's own loaders.
#include "tools/lexicon/catalogue.h"
#include "tools/lexicon/lexicon_builder.h"
#include "tools/lexicon/pronunciation.h"
#include "tools/lexicon/sources.h"

#include "morello2/language/letter_index.h"
#include "morello2/language/phonetic_key.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace lexicon {
namespace {

const std::string kFixtures = TELLARO_TEST_DATA_DIR "/lexicon/";
const std::string kLexiconData = TELLARO_SOURCE_DIR "/tools/lexicon/";

std::string L(const char* utf8) {
    return platform::Utf8ToCp1252(utf8);
}

LexiconOptions FixtureOptions(const std::string& out) {
    LexiconOptions options;
    options.affPath = kFixtures + "fr-mini.aff";
    options.dicPath = kFixtures + "fr-mini.dic";
    options.wordLists = {kFixtures + "fr-words.txt"};
    options.frenchModelPath = kFixtures + "fr-mini.lm";
    options.languages = {{"Dictionnaire-anglais.dic", kFixtures + "en-mini.lm"}};
    options.overridesPath = kLexiconData + "category-overrides.txt";
    options.irregularPath = kFixtures + "irregular-mini.txt";
    options.outputDir = out;
    options.threads = 2;
    return options;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The entries of the loaded main dictionary whose word is `word`, in bucket order.
std::vector<DictionaryEntry> EntriesOf(const DictionaryTable& table, const std::string& word) {
    std::vector<DictionaryEntry> found;
    for (const DictionaryEntry& e : table.Bucket(WordBucket(word)))
        if (e.word == word) found.push_back(e);
    return found;
}

int FirstCategory(const DictionaryTable& table, const std::string& word) {
    const auto entries = EntriesOf(table, word);
    return entries.empty() ? 0 : entries.front().category;
}

class LexiconBuild : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_out = m_dir.path().toStdString();
        ASSERT_TRUE(BuildLexicon(FixtureOptions(m_out), PhoneticKey, m_report)) << m_report.error;
        ResetDictionaryTables();
    }
    std::string Out(const char* name) const { return m_out + "/" + name; }

    QTemporaryDir m_dir;
    std::string m_out;
    LexiconReport m_report;
};

TEST_F(LexiconBuild, MainDictionaryReadsBackWithCategoriesFrequenciesAndBuckets) {
    DictionaryTable table;
    const DictionaryLoadResult result = LoadMainDictionaryFile(Out("dic.lib"), Out("none.dic"), table);
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(result.wordsLoaded, m_report.mainRecords);

    struct Case {
        const char* word;
        int category;
    };
    const Case cases[] = {{"de", 20},         {"la", 3},          {"le", 2},         {"les", 4},      {"l'", 1},
                          {"et", 23},         {"je", 30},         {"j'", 30},        {"dans", 20},    {"maison", 16},
                          {"maisons", 33},    {"arbres", 34},     {"arbre", 17},     {"petites", 29}, {"petite", 25},
                          {"chanter", 11},    {"chantaient", 10}, {"chante", 7},     {"chanté", 12},  {"porte", 16},
                          {"rapidement", 19}, {"parent", 17},     {"négligent", 26}, {"maman", 16},   {"bonjour", 17}};
    for (const Case& c : cases)
        EXPECT_EQ(FirstCategory(table, L(c.word)), c.category) << c.word;

    // Most frequent first: record n has frequency 59,999 - n, and the four most frequent words open the file.
    EXPECT_EQ(table.Entry(WordBucket("de"), 0).word, "de");
    EXPECT_FLOAT_EQ(table.Entry(WordBucket("de"), 0).frequency, 59999.0f);
    EXPECT_FLOAT_EQ(EntriesOf(table, "la").front().frequency, 59998.0f);
    EXPECT_FLOAT_EQ(EntriesOf(table, "et").front().frequency, 59997.0f);
    EXPECT_FLOAT_EQ(EntriesOf(table, "le").front().frequency, 59996.0f);
    // Each bucket holds its words by decreasing frequency, with their ending classes.
    for (int b = 0; b < kDictionaryBucketCount; ++b) {
        const auto& bucket = table.Bucket(b);
        for (std::size_t k = 1; k < bucket.size(); ++k)
            EXPECT_GT(bucket[k - 1].frequency, bucket[k].frequency);
    }
    EXPECT_EQ(EntriesOf(table, "maisons").front().endingClass, 1);
    EXPECT_EQ(EntriesOf(table, "arbres").front().endingClass, 4);
    EXPECT_EQ(EntriesOf(table, "chantent").front().endingClass, 2);

    // A form with several readings has one entry per category, the main one first.
    const auto porte = EntriesOf(table, "porte");
    ASSERT_EQ(porte.size(), 3u);
    EXPECT_EQ(porte[1].category, 24);
    EXPECT_EQ(porte[2].category, 7);
    // Proper nouns, words the dictionary rejects and characters outside code page 1252 stay out; "zend" is a
    // word like any other.
    EXPECT_TRUE(EntriesOf(table, "paris").empty());
    EXPECT_TRUE(EntriesOf(table, "Paris").empty());
    EXPECT_TRUE(EntriesOf(table, "xyzzy").empty());
    EXPECT_FALSE(EntriesOf(table, "zend").empty());
    // A capitalised token the counts have in no other form counts for its lower-case word, unless it is a proper
    // noun: "Bonjour" ranks "bonjour" above the uncounted forms.
    EXPECT_GT(EntriesOf(table, "bonjour").front().frequency, EntriesOf(table, "chanter").front().frequency);
}

TEST_F(LexiconBuild, MainDictionaryRecordsAreTheFormatsBytes) {
    const std::string bytes = ReadAll(Out("dic.lib"));
    ASSERT_EQ(bytes.size() % kDicLibRecordSize, 0u);
    const int records = static_cast<int>(bytes.size() / kDicLibRecordSize);
    ASSERT_EQ(records, m_report.mainRecords + 1);
    for (int n = 0; n < records; ++n) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + n * kDicLibRecordSize;
        const auto stored =
            static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        const int divisor = (kDicLibBase1 + n % kDicLibPeriod1) * (kDicLibBase2 + n % kDicLibPeriod2);
        EXPECT_EQ(stored % divisor, 0) << n;
        const int category = stored / divisor;
        const std::string word(reinterpret_cast<const char*>(p + 4));
        ASSERT_LE(word.size(), 31u);
        EXPECT_TRUE(std::all_of(p + 4 + word.size(), p + kDicLibRecordSize, [](unsigned char c) { return c == 0; }));
        if (n == records - 1) {
            EXPECT_EQ(word, "ZEND");
        } else {
            EXPECT_NE(category, kDicLibSkippedCategory);
            EXPECT_GE(category, 1);
            EXPECT_LE(category, 34);
        }
    }
}

TEST_F(LexiconBuild, EntryWordsAreTheWordsWhoseEntIsSounded) {
    EntryWordList list;
    ASSERT_TRUE(LoadEntryWordListFile(Out("dico-ent.txt"), list).opened);
    auto has = [&](const char* word) {
        const std::string w = L(word);
        const auto& bucket = list.Bucket(WordBucket(w));
        return std::find(bucket.begin(), bucket.end(), w) != bucket.end();
    };
    for (const char* word : {"souvent", "lentement", "rapidement", "moment", "parent"})
        EXPECT_TRUE(has(word)) << word;
    // Verb forms whose -ent is mute; "négligent" is read as the verb by the voice, so it stays a verb.
    for (const char* word : {"chantent", "chantaient", "négligent"})
        EXPECT_FALSE(has(word)) << word;

    // "parent" then has no person-6 entry that would make its ending mute; "négligent" keeps it.
    DictionaryTable table;
    ASSERT_TRUE(LoadMainDictionaryFile(Out("dic.lib"), Out("none.dic"), table).opened);
    auto hasPlural = [&](const char* word) {
        const auto entries = EntriesOf(table, L(word));
        return std::any_of(entries.begin(), entries.end(), [](const DictionaryEntry& e) { return e.category == 10; });
    };
    EXPECT_FALSE(hasPlural("parent"));
    EXPECT_TRUE(hasPlural("négligent"));
    EXPECT_TRUE(hasPlural("chantent"));
}

TEST_F(LexiconBuild, SpellingListReadsBackWithKeysSectionsAndEndEntry) {
    LoadSpellingDictionaryFiles(Out("dcp.lib"), Out("none.dic"));
    ASSERT_EQ(static_cast<int>(g_spellingWords.size()), m_report.spellingEntries + 1);
    ASSERT_EQ(g_spellingWords.size(), g_spellingCodes.size());
    EXPECT_EQ(g_spellingWords.back(), "zeend");
    EXPECT_EQ(g_spellingLetterStart[26], static_cast<int>(g_spellingWords.size()) - 1);
    // Every word carries its own key; a common word whose sound has another key follows with that key ("chantait"
    // sounds like "chanté"); the sections follow the keys' first letters.
    int previous = 0;
    std::map<std::string, int> ownEntries, soundEntries;
    for (std::size_t i = 0; i + 1 < g_spellingWords.size(); ++i) {
        const std::string own = PhoneticKey(platform::ToUpper1252(g_spellingWords[i]));
        ++(g_spellingCodes[i] == own ? ownEntries : soundEntries)[g_spellingWords[i]];
        const int letter = UpperLetterIndex(g_spellingCodes[i][0]);
        EXPECT_GE(letter, previous);
        previous = letter;
    }
    // Sound-alikes of misspellings are found in the section of their key.
    auto find = [&](const char* typed, const char* expected) {
        const std::string key = PhoneticKey(platform::ToUpper1252(L(typed)));
        const auto at = std::find(g_spellingWords.begin(), g_spellingWords.end(), L(expected));
        ASSERT_NE(at, g_spellingWords.end()) << expected;
        EXPECT_EQ(g_spellingCodes[at - g_spellingWords.begin()], key) << typed;
    };
    find("fotes", "fautes");
    find("ékol", "école");
    find("farmacie", "pharmacie");
    EXPECT_FALSE(soundEntries.empty());
    for (const auto& [word, count] : soundEntries) {
        EXPECT_EQ(count, 1) << word;
        EXPECT_EQ(ownEntries[word], 1) << word;
    }
    const auto chantait = std::find(g_spellingWords.begin(), g_spellingWords.end(), "chantait");
    ASSERT_NE(chantait, g_spellingWords.end());
    ASSERT_EQ(*(chantait + 1), "chantait"); // right after its own entry, within the same section
    EXPECT_EQ(g_spellingCodes[chantait + 1 - g_spellingWords.begin()], PhoneticKey(platform::ToUpper1252(L("chanté"))));
    // Words of one letter and elided forms are read as letter names: they keep their spelling's key only.
    EXPECT_EQ(soundEntries.count("l'"), 0u);
}

TEST_F(LexiconBuild, LanguageDictionaryWeightsStayBelowTheUserWords) {
    std::vector<WeightedWord> words;
    ASSERT_TRUE(ReadWeightedWordFile(Out("Dictionnaire-anglais.dic"), words));
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[0].word, "the"); // "The" counted with it
    EXPECT_FLOAT_EQ(words[0].weight, 19.0f);
    EXPECT_EQ(words[2].word, "London");
    EXPECT_EQ(words[4].word, L("naïve"));
    for (const WeightedWord& w : words) {
        EXPECT_GE(w.weight, 1.0f);
        EXPECT_LT(w.weight, 20.0f);
    }
    ASSERT_TRUE(LoadFrequencyDictionary(Out("Dictionnaire-anglais.dic")).opened);
    EXPECT_FLOAT_EQ(g_languageDictionary.Entry(WordBucket("the"), 0).frequency, 19 * kWeightToFrequency);
}

TEST_F(LexiconBuild, IrregularWordsAreLowerCaseKnownAndUnique) {
    EXPECT_EQ(Lines(Out("liste-mots-irreguliers.txt")), (std::vector<std::string>{"femme", "monsieur"}));
    ASSERT_EQ(m_report.warnings.size(), 1u);
    EXPECT_NE(m_report.warnings[0].find("xyzzy"), std::string::npos);
}

TEST(TextCounts, ElidedFormsKeepTheirApostropheAndOneLetterWordsCount) {
    const auto counts = ReadTextWordCounts(kFixtures + "fr-text.txt");
    auto count = [&](const char* word) {
        const auto it = counts.find(L(word));
        return it == counts.end() ? 0.0 : it->second;
    };
    EXPECT_EQ(count("à"), 5.0);
    EXPECT_EQ(count("l'"), 1.0);          // a typographic apostrophe
    EXPECT_EQ(count("c'"), 1.0);          // the control character a twice-converted text carries
    EXPECT_EQ(count("aujourd'hui"), 1.0); // whole
    EXPECT_EQ(count("la"), 5.0);
    EXPECT_EQ(count("y"), 1.0);
    EXPECT_EQ(count("école"), 1.0);
}

TEST(TextCounts, TheFormsTheModelLeavesOutTakeTheTextsScaledCounts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LexiconOptions options = FixtureOptions(dir.path().toStdString());
    options.textCountPaths = {kFixtures + "fr-text.txt"};
    LexiconReport report;
    ASSERT_TRUE(BuildLexicon(options, PhoneticKey, report)) << report.error;
    ResetDictionaryTables();
    DictionaryTable table;
    ASSERT_TRUE(LoadMainDictionaryFile(options.outputDir + "/dic.lib", options.outputDir + "/none.dic", table).opened);
    const auto a = EntriesOf(table, L("à"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.front().category, 20);
    // "à" is counted in the text five times, as often as "de" and "la" together: it ranks among the first words.
    EXPECT_GT(a.front().frequency, EntriesOf(table, "dans").front().frequency);
    // A word the model counts keeps the model's count: "maison" stays below "dans".
    EXPECT_LT(EntriesOf(table, "maison").front().frequency, EntriesOf(table, "dans").front().frequency);
    // Interrogative adverbs and the parts of locutions have a class; the simple past of a counted imperfect
    // ranks above the forms the counts lack.
    EXPECT_EQ(FirstCategory(table, "comment"), 19);
    EXPECT_EQ(FirstCategory(table, "parce"), 23);
    ASSERT_FALSE(EntriesOf(table, "chanta").empty());
    EXPECT_GT(EntriesOf(table, "chanta").front().frequency, EntriesOf(table, "chanter").front().frequency);
}

// A compiled gettext catalogue (little-endian) of the pairs original -> translation, with its header entry first.
std::string Catalogue(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::pair<std::string, std::string>> all = {{"", "Content-Type: text/plain; charset=UTF-8\n"}};
    all.insert(all.end(), pairs.begin(), pairs.end());
    const auto n = static_cast<std::uint32_t>(all.size());
    std::string bytes;
    auto put = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const std::uint32_t tables = 28, strings = tables + 16 * n;
    put(0x950412deU), put(0), put(n), put(tables), put(tables + 8 * n), put(0), put(0);
    std::string pool;
    std::vector<std::uint32_t> at;
    for (const auto& [original, translation] : all) {
        at.push_back(strings + static_cast<std::uint32_t>(pool.size()));
        pool += original + '\0';
        at.push_back(strings + static_cast<std::uint32_t>(pool.size()));
        pool += translation + '\0';
    }
    for (std::uint32_t i = 0; i < n; ++i)
        put(static_cast<std::uint32_t>(all[i].first.size())), put(at[2 * i]);
    for (std::uint32_t i = 0; i < n; ++i)
        put(static_cast<std::uint32_t>(all[i].second.size())), put(at[2 * i + 1]);
    return bytes + pool;
}

TEST(StoryCounts, ACataloguesTranslationsAreReadAsPlainText) {
    const std::string mo = Catalogue({
        {"Heir", "L'Héritier du trône"}, // fewer than four words: a title
        {"Speak", "<i>Fuyez,</i> $unit.name, le pont\nva tomber !"},
        {"One orc", std::string("Un orc est là\0Des orcs sont là",
                                sizeof "Un orc est là\0Des orcs sont là" - 1)}, // plural forms: the first
    });
    EXPECT_EQ(CatalogueTranslations(mo), (std::vector<std::string>{"Fuyez, , le pont va tomber !", "Un orc est là"}));
    EXPECT_TRUE(CatalogueTranslations("Il était une fois un petit chat.").empty());
    EXPECT_TRUE(CatalogueTranslations(mo.substr(0, 30)).empty()); // cut short: no translation read past the end

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/fr.mo";
    std::ofstream(path, std::ios::binary) << mo;
    const auto counts = ReadTextWordCounts(path);
    EXPECT_EQ(counts.at("pont"), 1.0);
    EXPECT_EQ(counts.at(L("là")), 1.0);
    EXPECT_EQ(counts.count(L("trône")), 0u);
    EXPECT_EQ(counts.count("name"), 0u);
}

TEST(StoryCounts, TheStoriesCountsAreBlendedIntoTheModels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto build = [&](const std::string& name, double share) {
        LexiconOptions options = FixtureOptions(dir.path().toStdString() + "/" + name);
        options.textCountPaths = {kFixtures + "fr-text.txt"};
        if (share > 0.0) options.blendTextPaths = {kFixtures + "fr-story.txt"};
        options.blendShare = share;
        LexiconReport report;
        EXPECT_TRUE(BuildLexicon(options, PhoneticKey, report)) << report.error;
        auto table = std::make_unique<DictionaryTable>();
        ResetDictionaryTables();
        EXPECT_TRUE(
            LoadMainDictionaryFile(options.outputDir + "/dic.lib", options.outputDir + "/none.dic", *table).opened);
        return table;
    };
    auto frequency = [](const DictionaryTable& table, const char* word) {
        const auto entries = EntriesOf(table, L(word));
        return entries.empty() ? 0.0f : entries.front().frequency;
    };
    const auto model = build("model", 0.0);
    const auto blended = build("blended", 0.25);
    // "maman", rare in the model, is the story's commonest word: it passes "école" and "femme", not "de".
    EXPECT_LT(frequency(*model, "maman"), frequency(*model, "école"));
    EXPECT_GT(frequency(*blended, "maman"), frequency(*blended, "école"));
    EXPECT_GT(frequency(*blended, "maman"), frequency(*blended, "femme"));
    EXPECT_GT(frequency(*blended, "de"), frequency(*blended, "maman"));
    // The words the stories lack keep their order; the one-letter words keep the running text's counts.
    EXPECT_GT(frequency(*blended, "dans"), frequency(*blended, "maison"));
    EXPECT_GT(frequency(*blended, "à"), frequency(*blended, "dans"));
}

TEST(SoundSpelling, PhonemesAreWrittenInThePlainestLetters) {
    const struct {
        const char* phonemes;
        const char* spelling;
    } cases[] = {{"f'Er", "fer"},      {"mEz'O~", "mézon"}, {"bat'o", "bato"},  {"vr'E", "vré"},
                 {"S@m'E~", "chemin"}, {"k'A~", "kan"},     {"bok'u", "bokou"}, {"Zy'E~", "juin"},
                 {"os'i", "ossi"},     {"ag'i", "agui"},    {"pj'e", "pyé"}};
    for (const auto& c : cases)
        EXPECT_EQ(RespellPhonemes(c.phonemes), L(c.spelling)) << c.phonemes;
}

TEST(LanguageWeight, HalvesTheRankSpanAtEachStep) {
    EXPECT_EQ(LanguageWeight(0), 19);
    EXPECT_EQ(LanguageWeight(1), 18);
    EXPECT_EQ(LanguageWeight(2), 18);
    EXPECT_EQ(LanguageWeight(3), 17);
    EXPECT_EQ(LanguageWeight(1000), 10);
    EXPECT_EQ(LanguageWeight(10000000), 1);
}

// A generated dictionary of `count` words beginning with `first`, plus "cote".
void WriteGeneratedDictionary(const std::string& dir, char first, int count) {
    std::ofstream aff(dir + "/gen.aff");
    aff << "SET UTF-8\n";
    std::ofstream dic(dir + "/gen.dic");
    dic << count + 1 << "\n";
    for (int i = 0; i < count; ++i) {
        std::string word(1, first);
        for (int v = i, k = 0; k < 4; ++k, v /= 26)
            word += static_cast<char>('a' + v % 26);
        dic << word << " po:nom is:mas is:sg\n";
    }
    dic << "cote po:nom is:fem is:sg\n";
}

TEST(LexiconLimits, ABucketHoldsAtMostTenThousandWordsAndTheOthersAreKept) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    WriteGeneratedDictionary(d, 'b', 10005);
    LexiconOptions options;
    options.affPath = d + "/gen.aff";
    options.dicPath = d + "/gen.dic";
    options.outputDir = d;
    options.soundCodeWords = 0; // one spelling entry a form
    LexiconReport report;
    ASSERT_TRUE(BuildLexicon(options, PhoneticKey, report)) << report.error;
    EXPECT_EQ(report.mainRecords, 10001);
    DictionaryTable table;
    ASSERT_TRUE(LoadMainDictionaryFile(d + "/dic.lib", d + "/none.dic", table).opened);
    EXPECT_EQ(table.Count(WordBucket("b")), 10000);
    EXPECT_EQ(table.Count(WordBucket("c")), 1);
    // The spelling list has every form, with no bucket limit.
    EXPECT_EQ(report.spellingEntries, 10006);
}

TEST(LexiconLimits, RecordAndIrregularWordLimitsHold) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    WriteGeneratedDictionary(d, 'm', 600);
    {
        std::ofstream irregular(d + "/irregular.txt");
        for (const std::string& word : ReadHunspellStems(d + "/gen.dic"))
            irregular << word << "\n";
    }
    LexiconOptions options;
    options.affPath = d + "/gen.aff";
    options.dicPath = d + "/gen.dic";
    options.irregularPath = d + "/irregular.txt";
    options.outputDir = d;
    options.mainDictionaryWords = 50;
    LexiconReport report;
    ASSERT_TRUE(BuildLexicon(options, PhoneticKey, report)) << report.error;
    EXPECT_EQ(ReadAll(d + "/dic.lib").size(), 51u * kDicLibRecordSize);
    EXPECT_EQ(Lines(d + "/liste-mots-irreguliers.txt").size(), 500u);
}

TEST(LexiconErrors, AMissingDictionaryFailsWithItsNameAndWritesNothing) {
    QTemporaryDir dir;
    LexiconOptions options;
    options.affPath = dir.path().toStdString() + "/missing.aff";
    options.dicPath = dir.path().toStdString() + "/missing.dic";
    options.outputDir = dir.path().toStdString() + "/out";
    LexiconReport report;
    EXPECT_FALSE(BuildLexicon(options, PhoneticKey, report));
    EXPECT_NE(report.error.find("missing"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(options.outputDir + "/dic.lib"));
}

} // namespace
} // namespace lexicon
