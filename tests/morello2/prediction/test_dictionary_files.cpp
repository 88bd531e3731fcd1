// The dictionary files: the formats' examples, the limits, and files that are missing, truncated or foreign.
#include "dictionary_fixture.h"
#include "morello2/language/grammar.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/phonetic_key.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/user_dictionaries.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Writes dictionary files into a temporary folder, loads them and inspects the global tables they
// fill. Those tables outlive a test, so they are reset before and after each one; within a test, a
// second load starts from what the first one left. Most tests pass explicit paths, and LoadMain
// names a missing user dictionary unless given one, so counts then come from "dic.lib" alone. The
// tests of background reading go through the program's own folders instead, and must put the
// application folder and XDG_DATA_HOME back when they finish.
class DictionaryFiles : public ::testing::Test {
protected:
    void SetUp() override { ResetDictionaryTables(); }
    void TearDown() override { ResetDictionaryTables(); }

    std::string MainFile(const std::vector<MainDictionaryRecord>& records) {
        // The name is fixed, so a second call in the same test overwrites the first file.
        const std::string path = m_folder.File("dic.lib");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string.
        EXPECT_TRUE(WriteMainDictionaryFile(path, records));
        return path;
    }
    DictionaryLoadResult LoadMain(const std::string& dicLib, const std::string& user = "") {
        // An empty user path is replaced by "none.dic", which no test creates, so no user words
        // are merged.
        return LoadMainDictionaryFile(dicLib, user.empty() ? m_folder.File("none.dic") : user, g_mainDictionary);
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder, deleted with the
    // fixture after TearDown.
    TempFolder m_folder;
};

// Walks every bucket, so a word is found whatever letter it was filed under. The result points
// into the table: use it before the table changes.
const DictionaryEntry* Find(const DictionaryTable& t, const std::string& word) {
    for (int b = 0; b < kDictionaryBucketCount; ++b)
        for (const DictionaryEntry& e : t.Bucket(b))
            if (e.word == word) return &e;
    return nullptr;
}

TEST_F(DictionaryFiles, RecordsCarryTheirCategoryThroughTheDivisor) {
    std::vector<MainDictionaryRecord> records;
    // Categories cycle from 1 to 34, but 22 is replaced by 21 (at n = 21, for example) because the
    // reader skips that category and the count would fall short of 300.
    for (int n = 0; n < 300; ++n)
        records.push_back({"b" + std::to_string(n), 1 + n % 34 == 22 ? 21 : 1 + n % 34});
    LoadMain(MainFile(records));
    ASSERT_EQ(g_mainDictionary.Count(1), 300);
    for (int n = 0; n < 300; ++n) {
        // Frequencies fall by one per record, from 59,999 for record 0, so the order in the bucket
        // is the order in the file and entry n can be compared with record n.
        const DictionaryEntry& e = g_mainDictionary.Entry(1, n);
        EXPECT_EQ(e.word, records[n].word);
        EXPECT_EQ(e.category, records[n].category) << n;
        EXPECT_EQ(e.frequency, 59999.0f - n);
    }
    // The stored code really is scrambled: the same category gives different stored codes.
    EXPECT_NE(EncodeMainDictionaryRecord(0, 5, "a").substr(0, 4), EncodeMainDictionaryRecord(1, 5, "a").substr(0, 4));
    // Four bytes of category code followed by a 32-byte word field.
    EXPECT_EQ(EncodeMainDictionaryRecord(0, 5, "a").size(), 36u);
}

TEST_F(DictionaryFiles, Category22IsSkippedAndLaterRecordsKeepTheirOwnFrequency) {
    // The skipped record still uses up its place: "arbre" is record 2 and gets 59,999 - 2 =
    // 59,997, not 59,998.
    LoadMain(MainFile({{"avion", 17}, {"absent", 22}, {"arbre", 17}}));
    ASSERT_EQ(g_mainDictionary.Count(0), 2);
    EXPECT_EQ(g_mainDictionary.Entry(0, 0).frequency, 59999.0f);
    EXPECT_EQ(g_mainDictionary.Entry(0, 1).word, "arbre");
    EXPECT_EQ(g_mainDictionary.Entry(0, 1).frequency, 59997.0f);
}

TEST_F(DictionaryFiles, OnlyZendInCapitalsEndsTheFile) {
    std::string bytes;
    int n = 0;
    // The stored code depends on the record's place in the file, so n must advance with each
    // record written or the categories would be read back wrong.
    for (const char* w : {"zend", "Zend", "ZEND", "zebre"})
        bytes += EncodeMainDictionaryRecord(n++, 17, w);
    LoadMain(m_folder.Write("dic.lib", bytes));
    ASSERT_EQ(g_mainDictionary.Count(25), 2);
    // The end mark is compared before lower-casing. Otherwise "zend" or "Zend" would end the file
    // too early.
    EXPECT_EQ(g_mainDictionary.Entry(25, 0).word, "zend");
    EXPECT_EQ(g_mainDictionary.Entry(25, 1).word, "zend"); // "Zend" lower-cased
    EXPECT_EQ(Find(g_mainDictionary, "zebre"), nullptr);
}

TEST_F(DictionaryFiles, OnlyAsciiLettersAreLowerCasedAndEcoleKeepsItsCapital) {
    LoadMain(MainFile({{W("École"), 16}, {W("MAISON"), 16}, {W("ÉTÉ"), 17}}));
    const DictionaryEntry* ecole = Find(g_mainDictionary, W("École"));
    ASSERT_NE(ecole, nullptr);
    // The bucket is LetterIndex of É, which folds to e.
    EXPECT_EQ(g_mainDictionary.Bucket(LetterIndex('e')).front().word, W("École"));
    EXPECT_NE(Find(g_mainDictionary, "maison"), nullptr);
    // Only the T, an ASCII letter, changes; both É bytes stay capitals.
    EXPECT_NE(Find(g_mainDictionary, W("ÉtÉ")), nullptr);
}

TEST_F(DictionaryFiles, UserWordsAreMergedByPriority) {
    const std::string dicLib = MainFile({{"chat", 17}, {"chien", 17}, {"cheval", 17}});
    LoadMain(dicLib, TestData("language/user-words.dic"));
    // Priority 20 gives 60,000: ahead of every word of dic.lib, as written (not lower-cased).
    ASSERT_GE(g_mainDictionary.Count(2), 4);
    // User weights are multiplied by 3,000, so 20 gives 60,000, one more than the 59,999 of the
    // first record of "dic.lib". "Chat" and "chat" remain two separate entries.
    EXPECT_EQ(g_mainDictionary.Entry(2, 0).word, "Chat");
    EXPECT_EQ(g_mainDictionary.Entry(2, 0).frequency, 60000.0f);
    // User files hold only words and weights, so these entries have no category.
    EXPECT_EQ(g_mainDictionary.Entry(2, 0).category, kNoCategory);
    // A word that holds blanks does not stop the reader: the words after it are there too.
    const DictionaryEntry* pomme = Find(g_mainDictionary, "pomme de terre");
    ASSERT_NE(pomme, nullptr);
    EXPECT_EQ(pomme->frequency, 15000.0f);
    EXPECT_NE(Find(g_mainDictionary, "soleil"), nullptr);
    EXPECT_EQ(Find(g_mainDictionary, W("étoile"))->frequency, 9000.0f);
    // A line whose weight is no number is skipped; the lone last token is ignored.
    EXPECT_EQ(Find(g_mainDictionary, "lune"), nullptr);
    EXPECT_EQ(Find(g_mainDictionary, "orphelin"), nullptr);
}

TEST_F(DictionaryFiles, WeightsAreReadInTheCLocaleWhateverTheUserLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string the pointer refers
    // to.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "fr_FR.UTF-8"); // may not exist; the reader must not depend on it either way
    std::vector<WeightedWord> words;
    ASSERT_TRUE(ReadWeightedWordFile(TestData("language/user-words.dic"), words));
    std::setlocale(LC_ALL, saved.c_str());
    bool found = false;
    for (const WeightedWord& w : words)
        if (w.word == W("vélo")) {
            found = true;
            // French locales use a decimal comma, so a reader that followed the locale could stop
            // at the point and return 2 instead of 2.5.
            EXPECT_FLOAT_EQ(w.weight, 2.5f);
        }
    EXPECT_TRUE(found);
}

TEST_F(DictionaryFiles, WeightedWordLayouts) {
    std::vector<WeightedWord> words;
    // Words and weights are paired as successive tokens; blanks, tabs and line ends all separate
    // them alike. The text holds five pairs, of which four are kept.
    ASSERT_TRUE(ReadWeightedWordFile(
        m_folder.Write("w.dic", "un 1 deux 2\nseul\n7\n" + std::string(300, 'x') + " 4\r\ntrois\t+3\r\n"), words));
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].word, "un");
    EXPECT_EQ(words[1].word, "deux");
    EXPECT_EQ(words[2].word, "seul"); // word and weight on two lines
    EXPECT_EQ(words[2].weight, 7.0f);
    // The weight 4 goes with the word that is left out. If it stayed behind, it would be taken for
    // the next word and shift every later pair.
    EXPECT_EQ(words[3].word, "trois"); // the 300-character word is left out
    EXPECT_EQ(words[3].weight, 3.0f);
}

TEST_F(DictionaryFiles, MissingMainDictionaryLeavesTheTablesAndSkipsTheUserWords) {
    LoadMain(MainFile({{"avion", 17}}));
    const DictionaryLoadResult r = LoadMain(m_folder.File("absent.lib"), TestData("language/user-words.dic"));
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.failureMessage, "Quenmar ne peut pas ouvrir le fichier dic.lib .. ?? ");
    // The count of 1 proves two things: "avion" survived the failed load, and none of the user
    // words were added.
    EXPECT_EQ(g_mainDictionary.TotalCount(), 1);
}

TEST_F(DictionaryFiles, MoreThanTenThousandWordsOfOneLetterAreSkipped) {
    std::vector<MainDictionaryRecord> records;
    // Five words more than the bucket can hold, followed by one for another letter to show that
    // the reading goes on after the refusals.
    for (int i = 0; i < kDictionaryBucketCapacity + 5; ++i)
        records.push_back({"b" + std::to_string(i), 17});
    records.push_back({"chat", 17});
    LoadMain(MainFile(records));
    EXPECT_EQ(g_mainDictionary.Count(1), kDictionaryBucketCapacity);
    EXPECT_EQ(g_mainDictionary.Count(2), 1);
    // Refused records count in the numbering: "chat" is record 10,005, so its frequency is 59,999
    // - 10,005 = 49,994.
    EXPECT_EQ(g_mainDictionary.Entry(2, 0).frequency, 59999.0f - (kDictionaryBucketCapacity + 5));
}

TEST_F(DictionaryFiles, AtMostSixtyThousandRecordsAreRead) {
    std::string bytes;
    // Spreading the words over 26 letters puts about 2,300 in each bucket, far below the bucket
    // limit, so only the limit on records can cut the total.
    for (int n = 0; n < kDicLibMaxRecords + 10; ++n)
        bytes += EncodeMainDictionaryRecord(n, 17, std::string(1, static_cast<char>('a' + n % 26)) + std::to_string(n));
    LoadMain(m_folder.Write("dic.lib", bytes));
    EXPECT_EQ(g_mainDictionary.TotalCount(), kDicLibMaxRecords);
}

TEST_F(DictionaryFiles, TruncatedEmptyAndForeignMainDictionaries) {
    std::string bytes;
    for (int n = 0; n < 3; ++n)
        bytes += EncodeMainDictionaryRecord(n, 17, "mot" + std::to_string(n));
    LoadMain(m_folder.Write("dic.lib", bytes + bytes.substr(0, 20)));
    EXPECT_EQ(g_mainDictionary.TotalCount(), 3); // the cut record is not read

    // An empty file counts as opened and empties the table, whereas a missing file leaves it
    // untouched.
    const DictionaryLoadResult empty = LoadMain(m_folder.Write("empty.lib", ""));
    EXPECT_TRUE(empty.opened);
    EXPECT_EQ(g_mainDictionary.TotalCount(), 0);

    // A word field without its terminating zero: the word stops at 31 characters.
    std::string noNul = EncodeMainDictionaryRecord(0, 17, "a");
    // Overwrites the whole word field after the four code bytes, leaving no zero in it. The reader
    // must then stop by itself at 31 characters and not run on into the next record.
    noNul.replace(4, 32, std::string(32, 'q'));
    LoadMain(m_folder.Write("nonul.lib", noNul));
    ASSERT_EQ(g_mainDictionary.Count(16), 1);
    EXPECT_EQ(g_mainDictionary.Entry(16, 0).word, std::string(31, 'q'));

    // The fixed seed gives the same bytes on every run. The size makes 5,000 whole records and 17
    // left-over bytes; fewer may be stored, since a record can be skipped, so only upper limits
    // are checked.
    std::mt19937 random(42);
    std::string foreign(36 * 5000 + 17, '\0');
    for (char& c : foreign)
        c = static_cast<char>(random());
    LoadMain(m_folder.Write("foreign.lib", foreign));
    EXPECT_LE(g_mainDictionary.TotalCount(), 5000);
    for (int b = 0; b < kDictionaryBucketCount; ++b)
        for (const DictionaryEntry& e : g_mainDictionary.Bucket(b))
            EXPECT_LE(e.word.size(), 31u);
}

TEST_F(DictionaryFiles, LanguageDictionaryReplacesThePredictionButNotTheFrenchDictionary) {
    LoadMain(MainFile({{"maison", 16}}));
    const std::string path = m_folder.Write("Dictionnaire-anglais.dic", "house\t12 \nhome\t20 \n");
    const DictionaryLoadResult r = LoadFrequencyDictionary(path);
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(g_languageDictionaryInForce);
    const DictionaryTable& prediction = PredictionDictionary();
    ASSERT_EQ(prediction.Count(7), 2);
    // "home" comes first although it is written second: 20 x 3,000 = 60,000 against 12 x 3,000 =
    // 36,000 for "house".
    EXPECT_EQ(prediction.Entry(7, 0).word, "home");
    EXPECT_EQ(prediction.Entry(7, 1).frequency, 36000.0f);
    EXPECT_EQ(Find(prediction, "maison"), nullptr);
    // Spelling and grammar keep the French dictionary.
    EXPECT_EQ(GetWordCategory("maison"), 16);

    const DictionaryLoadResult missing = LoadFrequencyDictionary(m_folder.File("absent.dic"));
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.failureMessage, "le dictionnaire " + m_folder.File("absent.dic") + "  est introuvable !");
    // A failed load keeps the previous language dictionary in force rather than falling back to
    // the French one.
    EXPECT_EQ(PredictionDictionary().Count(7), 2);
}

TEST_F(DictionaryFiles, EntryWordsAreFoldedAndRepeatsDropped) {
    const DictionaryLoadResult r = LoadEntryWordListFile(TestData("language/dico-ent-sample.txt"), g_entryWords);
    EXPECT_TRUE(r.opened);
    const std::vector<std::string>& e = g_entryWords.Bucket(LetterIndex('e'));
    // é and è keep their accents but are filed under e. Case is kept too, so "Évident" and
    // "évident" are not repeats of each other.
    EXPECT_EQ(e, (std::vector<std::string>{W("Évident"), W("évident"), W("élève")}));
    EXPECT_EQ(g_entryWords.Bucket(LetterIndex('p')), std::vector<std::string>{"pret"});
    EXPECT_EQ(g_entryWords.Bucket(LetterIndex('m')), std::vector<std::string>{"moment"});
    EXPECT_EQ(g_entryWords.Count(LetterIndex('s')), 1);
    EXPECT_EQ(g_entryWords.Bucket(LetterIndex('u')), std::vector<std::string>{W("Û")});

    // A missing file leaves the list as it was.
    LoadEntryWordListFile(m_folder.File("absent.txt"), g_entryWords);
    EXPECT_EQ(g_entryWords.Count(LetterIndex('m')), 1);
}

TEST_F(DictionaryFiles, EntryWordLimits) {
    std::string text = std::string(300, 'k') + "\n";
    for (int i = 0; i < kEntryWordBucketCapacity + 20; ++i)
        text += "t" + std::to_string(i) + "\n";
    LoadEntryWordListFile(m_folder.Write("dico-ent.txt", text), g_entryWords);
    // A long line is read as pieces of 254 characters.
    EXPECT_EQ(g_entryWords.Bucket(LetterIndex('k')),
              (std::vector<std::string>{std::string(254, 'k'), std::string(46, 'k')}));
    // The 20 words past the limit are dropped without an error.
    EXPECT_EQ(g_entryWords.Count(LetterIndex('t')), kEntryWordBucketCapacity);

    std::mt19937 random(7);
    std::string foreign(20000, '\0');
    for (char& c : foreign)
        c = static_cast<char>(random());
    LoadEntryWordListFile(m_folder.Write("foreign.txt", foreign), g_entryWords);
    // Loading the empty file clears whatever the random bytes left, so the zero counts below hold
    // for any random content. The random file itself only has to be read without a crash.
    LoadEntryWordListFile(m_folder.Write("empty.txt", ""), g_entryWords);
    for (int b = 0; b < kDictionaryBucketCount; ++b)
        EXPECT_EQ(g_entryWords.Count(b), 0);
}

TEST_F(DictionaryFiles, SpellingListRoundTripsThroughItsWriter) {
    std::vector<SpellingEntry> entries;
    for (const char* utf8 : {"pharmacie", "bateau", "chocolat", "école", "arbre", "zèbre", "question"})
        entries.push_back({W(utf8), PhoneticKey(platform::ToUpper1252(W(utf8)))});
    // "!" stands for a group of letters in the stored form, so a word that really contains it
    // could not be read back unchanged. The writer leaves it out and counts it.
    entries.push_back({"mot!", "MO"}); // holds a code character: left out
    int skipped = 0;
    const std::string dcp = m_folder.File("dcp.lib");
    ASSERT_TRUE(WriteSpellingDictionaryFile(dcp, entries, &skipped));
    EXPECT_EQ(skipped, 1);
    LoadSpellingDictionaryFiles(dcp, m_folder.File("none.dic"));
    EXPECT_EQ(g_spellingListLoaded, 1);
    // Seven written words plus the closing "zeend".
    ASSERT_EQ(g_spellingWords.size(), 8u);
    ASSERT_EQ(g_spellingCodes.size(), 8u);
    // Grouped by the key's first letter: ARBR, EKOL (A = 0) then BATO, KESTION, then FARMASI ...
    EXPECT_EQ(g_spellingWords.back(), "zeend");
    // The slot after Z holds the index of "zeend", one past the last real word (0 to 6), and so
    // closes the last letter's range.
    EXPECT_EQ(g_spellingLetterStart[26], 7);
    for (std::size_t i = 0; i + 1 < g_spellingWords.size(); ++i) {
        EXPECT_EQ(g_spellingCodes[i], PhoneticKey(platform::ToUpper1252(g_spellingWords[i]))) << g_spellingWords[i];
        if (i > 0) {
            // Only the first letters of the keys must be in order; the order within one letter is
            // not checked.
            EXPECT_LE(UpperLetterIndex(g_spellingCodes[i - 1][0]), UpperLetterIndex(g_spellingCodes[i][0]));
        }
        const int letter = UpperLetterIndex(g_spellingCodes[i][0]);
        EXPECT_LE(g_spellingLetterStart[letter], static_cast<int>(i));
    }
    EXPECT_EQ(g_spellingLetterStart[0], 0);
    // Grouping follows the key and not the spelling: "pharmacie" is found under F.
    EXPECT_EQ(g_spellingCodes[g_spellingLetterStart[LetterIndex('f')]], "FARMASI");
    // A letter that begins no key gets a marker, which must be tested for before the value is used
    // as an index.
    EXPECT_EQ(g_spellingLetterStart[LetterIndex('y')], kNoSpellingStart);
}

// The spelling list read on a thread ends as the list read at once: the words added before it was needed come
// first, the user dictionary is read as it is when the list is needed, and a program folder whose "dcp.lib"
// changed (or that is another folder) after the read began is read again.
TEST_F(DictionaryFiles, TheSpellingListReadOnAThreadIsTheListReadAtOnce) {
    // The application folder and the environment belong to the whole process, so both are saved
    // here and restored at the end for the tests that follow.
    const std::string keptApp = platform::AppFolder();
    const char* keptDataHome = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer. The pointer then only tells
    // an unset variable from an empty one.
    const std::string keptData = keptDataHome ? keptDataHome : "";
    TempFolder app, data, other;
    platform::SetAppFolder(app.Path());
    ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    std::vector<SpellingEntry> entries;
    for (const char* utf8 : {"pharmacie", "bateau", "chocolat", "école", "arbre", "zèbre"})
        entries.push_back({W(utf8), PhoneticKey(platform::ToUpper1252(W(utf8)))});
    ASSERT_TRUE(WriteSpellingDictionaryFile(app.File("dcp.lib"), entries));
    enum class Change { None, WordAddedFirst, UserWordsWrittenMeanwhile, FileChangedMeanwhile, OtherFolder };
    for (const Change change : {Change::None, Change::WordAddedFirst, Change::UserWordsWrittenMeanwhile,
                                Change::FileChangedMeanwhile, Change::OtherFolder}) {
        SCOPED_TRACE(static_cast<int>(change));
        // Undoes the previous round, which may have switched folders, written user words or
        // rewritten "dcp.lib". Without this, a round would depend on the ones before it.
        platform::SetAppFolder(app.Path());
        ResetDictionaryTables();
        std::remove(platform::UserFilePath("dico-nouveaux-mots.dic").c_str());
        ASSERT_TRUE(WriteSpellingDictionaryFile(app.File("dcp.lib"), entries));
        if (change == Change::WordAddedFirst) {
            // Words and codes are parallel vectors, so both must grow together.
            g_spellingWords.push_back("vite");
            g_spellingCodes.push_back("VITE");
            EXPECT_TRUE(SpellingListHas("vite")); // indexed before the list read joins it
        }
        LoadSpellingDictionaryInBackground();
        // Starting the read publishes nothing; the flag changes only once the list has been joined
        // by the Ensure call.
        EXPECT_EQ(g_spellingListLoaded, 0);
        std::vector<SpellingEntry> expected = entries;
        switch (change) {
        case Change::UserWordsWrittenMeanwhile:
            ASSERT_TRUE(AppendDictionaryEntry(platform::UserFilePath("dico-nouveaux-mots.dic"), "zorglub", 3));
            break;
        case Change::FileChangedMeanwhile:
            expected.push_back({"lune", PhoneticKey("LUNE")});
            ASSERT_TRUE(WriteSpellingDictionaryFile(app.File("dcp.lib"), expected));
            break;
        case Change::OtherFolder:
            expected = {{"soleil", PhoneticKey("SOLEIL")}};
            ASSERT_TRUE(WriteSpellingDictionaryFile(other.File("dcp.lib"), expected));
            platform::SetAppFolder(other.Path());
            break;
        default:
            break;
        }
        EnsureSpellingDictionaryLoaded();
        // Copies, since the tables are about to be reset and filled again by the direct load they
        // are compared with.
        const std::vector<std::string> words = g_spellingWords, codes = g_spellingCodes;
        const auto starts = g_spellingLetterStart;
        // The index made on the thread knows every word of the joined list, and no other.
        for (const std::string& w : words)
            EXPECT_TRUE(SpellingListHas(w)) << w;
        // Near misses, such as a word cut by one letter or given a plural, show that the index
        // compares whole words.
        for (const char* other : {"lunes", "vit", "soleils", "zorglu"})
            EXPECT_FALSE(SpellingListHas(other)) << other;

        // The direct load must start from the same state, so "vite" is put back first in the round
        // that had it.
        ResetDictionaryTables();
        if (change == Change::WordAddedFirst) {
            g_spellingWords.push_back("vite");
            g_spellingCodes.push_back("VITE");
        }
        LoadSpellingDictionaryFiles(platform::InAppFolder("dcp.lib"), platform::ReadFilePath("dico-nouveaux-mots.dic"));
        EXPECT_EQ(g_spellingListLoaded, 1);
        EXPECT_EQ(words, g_spellingWords);
        EXPECT_EQ(codes, g_spellingCodes);
        EXPECT_EQ(starts, g_spellingLetterStart);
        // The extra 1 is "zeend". With no change that makes 6 + 1 = 7 words; with "vite" or
        // "zorglub" added, 8; with the other folder, 1 + 1 = 2.
        EXPECT_EQ(words.size(), expected.size() + 1 + (change == Change::WordAddedFirst) +
                                    (change == Change::UserWordsWrittenMeanwhile));
        if (change == Change::UserWordsWrittenMeanwhile) EXPECT_EQ(words.back(), "zorglub");
    }
    platform::SetAppFolder(keptApp);
    if (keptDataHome)
        ::setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// Every word of a table, bucket by bucket, with its frequency, category and ending class.
std::string Dump(const DictionaryTable& table) {
    // A single string makes the comparison strict: a difference in bucket, order or any listed
    // field shows up as unequal text.
    std::string out;
    for (int b = 0; b < kDictionaryBucketCount; ++b)
        for (const DictionaryEntry& e : table.Bucket(b))
            out += std::to_string(b) + ' ' + e.word + ' ' + std::to_string(e.frequency) + ' ' +
                   std::to_string(e.category) + ' ' + std::to_string(e.endingClass) + '\n';
    return out;
}

// The main dictionary read on a thread: whatever use comes first, right after the read began, finds the whole
// dictionary (the user words included), as read at once; the language dictionary gives way at once, as it does
// for the reading at once; a missing "dic.lib" is told at once and leaves the tables as they were.
TEST_F(DictionaryFiles, AUseOfTheMainDictionaryBeforeItsReadOnAThreadEndedFindsItWhole) {
    const std::string keptApp = platform::AppFolder();
    const char* keptDataHome = std::getenv("XDG_DATA_HOME");
    const std::string keptData = keptDataHome ? keptDataHome : "";
    TempFolder app, data, empty;
    platform::SetAppFolder(app.Path());
    ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    std::vector<MainDictionaryRecord> records;
    // The large file makes it likely that the read is still running at the first use. Categories
    // stay between 1 and 20, so none is the skipped 22.
    for (int n = 0; n < kDicLibMaxRecords - 1; ++n)
        records.push_back(
            {std::string(1, char('a' + n % 26)) + "mot" + std::to_string(n) + (n % 3 ? "ent" : "s"), 1 + n % 20});
    ASSERT_TRUE(WriteMainDictionaryFile(app.File("dic.lib"), records));
    ASSERT_TRUE(AppendDictionaryEntry(platform::UserFilePath("dico-nouveaux-mots.dic"), "zorglub", 3));
    ASSERT_TRUE(LoadMainDictionary().opened);
    const std::string whole = Dump(g_mainDictionary);
    // The blanks that Dump puts around a word make this a whole-word search. It confirms that the
    // reference includes the user word before anything is compared with it.
    ASSERT_NE(whole.find(" zorglub "), std::string::npos);
    g_mainDictionary.InsertByFrequency("vite", 100.0f);
    const std::string wholeAndVite = Dump(g_mainDictionary);

    enum class FirstUse { Main, Prediction, InsertWord, LoadAgain };
    for (const FirstUse use : {FirstUse::Main, FirstUse::Prediction, FirstUse::InsertWord, FirstUse::LoadAgain}) {
        SCOPED_TRACE(static_cast<int>(use));
        ResetDictionaryTables();
        // A language dictionary is put in force first, so that the check after the start can see
        // it give way without waiting for the read to end.
        ASSERT_TRUE(LoadFrequencyDictionary(TestData("language/user-words.dic")).opened);
        ASSERT_TRUE(g_languageDictionaryInForce);
        const DictionaryLoadResult started = LoadMainDictionaryInBackground();
        EXPECT_TRUE(started.opened);
        EXPECT_EQ(started.failureMessage, "");
        EXPECT_FALSE(g_languageDictionaryInForce);
        switch (use) {
        case FirstUse::Main:
            EXPECT_EQ(Dump(MainDictionary()), whole);
            break;
        case FirstUse::Prediction:
            EXPECT_EQ(Dump(PredictionDictionary()), whole);
            break;
        case FirstUse::InsertWord:
            // The word must go into the finished dictionary. Inserted before the read was joined,
            // it could be lost when the loaded words arrive.
            InsertWordByFrequency("vite", 100.0f);
            EXPECT_EQ(Dump(MainDictionary()), wholeAndVite);
            break;
        case FirstUse::LoadAgain:
            // A direct load while another read is pending must leave one copy of the words, not
            // two, and the earlier read must not alter the result afterwards.
            EXPECT_TRUE(LoadMainDictionary().opened);
            EXPECT_EQ(Dump(MainDictionary()), whole);
            break;
        }
    }

    ResetDictionaryTables();
    ASSERT_TRUE(LoadMainDictionary().opened);
    // The folder has no "dic.lib", so the failure must come back from the call itself, with the
    // loaded dictionary still intact.
    platform::SetAppFolder(empty.Path());
    const DictionaryLoadResult missing = LoadMainDictionaryInBackground();
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.failureMessage, MainDictionaryMissingMessage());
    EXPECT_EQ(Dump(MainDictionary()), whole);

    platform::SetAppFolder(keptApp);
    if (keptDataHome)
        ::setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(DictionaryFiles, UserWordsJoinTheSpellingListEvenWithoutDcpLib) {
    LoadSpellingDictionaryFiles(m_folder.File("absent.lib"), TestData("language/user-words.dic"));
    // The flag means that loading has been done, not that "dcp.lib" was found.
    EXPECT_EQ(g_spellingListLoaded, 1);
    ASSERT_EQ(g_spellingWords.size(), 5u);
    // Lower-cased here, although the main dictionary keeps "Chat" as written in the same user
    // file.
    EXPECT_EQ(g_spellingWords[1], "chat");
    EXPECT_EQ(g_spellingCodes[1], "CHA");
    EXPECT_EQ(g_spellingWords[2], W("vélo"));
    EXPECT_EQ(g_spellingCodes[2], PhoneticKey(W("VÉLO"))); // upper-cased with the code page's mapping
    // User words follow the grouped part of the list in file order, so they never set a letter's
    // start.
    for (int start : g_spellingLetterStart)
        EXPECT_EQ(start, kNoSpellingStart);
}

TEST_F(DictionaryFiles, TruncatedAndForeignSpellingLists) {
    // An odd line count: the half entry at the end is not stored; there is no "zeend".
    LoadSpellingDictionaryFiles(m_folder.Write("cut.lib", "ch%\nC3\nb*\r\nB0\nfin\n"), m_folder.File("none.dic"));
    // Words and codes sit on alternate lines, and the carriage return after "b*" is dropped. "fin"
    // has no code line, so storing it would leave the two vectors with different lengths.
    EXPECT_EQ(g_spellingWords, (std::vector<std::string>{"chou", "ban"}));
    EXPECT_EQ(g_spellingCodes, (std::vector<std::string>{"COU", "BAN"}));
    EXPECT_EQ(g_spellingLetterStart[26], kNoSpellingStart);

    // Loading adds to the words already in the list, so without this reset "chou" and "ban" would
    // still be there.
    ResetDictionaryTables();
    LoadSpellingDictionaryFiles(m_folder.Write("empty.lib", ""), m_folder.File("none.dic"));
    EXPECT_TRUE(g_spellingWords.empty());

    std::mt19937 random(3);
    std::string foreign(50000, '\0');
    for (char& c : foreign)
        c = static_cast<char>(random());
    LoadSpellingDictionaryFiles(m_folder.Write("foreign.lib", foreign), m_folder.Write("foreign.dic", foreign));
    // Whatever the bytes hold, each word must have its code, because both vectors are read with
    // the same index.
    EXPECT_EQ(g_spellingWords.size(), g_spellingCodes.size());
}

TEST_F(DictionaryFiles, WritersReplaceTheFileWholeOrNotAtAll) {
    EXPECT_FALSE(WriteMainDictionaryFile(m_folder.Path() + "/no/such/folder/dic.lib", {{"a", 1}}));
    int written = 0;
    const std::string path = m_folder.File("dic.lib");
    // Three of the five are refused: the empty word, the 32-character word (the field holds 31 and
    // a zero) and "ZEND", which would be read as the end of the file.
    ASSERT_TRUE(
        WriteMainDictionaryFile(path, {{"a", 1}, {"", 2}, {std::string(32, 'x'), 3}, {"ZEND", 4}, {"b", 5}}, &written));
    EXPECT_EQ(written, 2);
    // Two words and the end record, at 36 bytes each.
    EXPECT_EQ(std::filesystem::file_size(path), 3u * 36u);
    // The temporary file must be gone once the write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ASSERT_TRUE(WriteEntryWordFile(m_folder.File("dico-ent.txt"), {"moment", "", "souvent"}));
    LoadEntryWordListFile(m_folder.File("dico-ent.txt"), g_entryWords);
    EXPECT_EQ(g_entryWords.Count(LetterIndex('m')) + g_entryWords.Count(LetterIndex('s')), 2);
}

} // namespace
