// The writing aid's dictionaries: "dic.lib" at 60,000 - i, new words at priority x 10, letter-only buckets of
// 60,000 words, a user dictionary in place of the main one, and its own "dico-ent.txt" fold.
#include "engine_fixture.h"

#include "morello2/prediction/dictionary_files.h"
#include "penwick/engine/writing_aid_dictionaries.h"

using namespace penwick;

namespace {

// Builds the bytes of a "dic.lib". Records are numbered from 0 in list order, and the number sets
// a word's frequency, so the order of the list is part of each test. With an empty list, only the
// closing "ZEND" record remains, as number 0.
std::string DicLib(const std::vector<std::pair<std::string, int>>& words) {
    std::string bytes;
    int n = 0;
    for (const auto& [word, category] : words)
        bytes += EncodeMainDictionaryRecord(n++, category, word);
    return bytes + EncodeMainDictionaryRecord(n, 0, "ZEND");
}

// Gives the words in the order the bucket holds them, so comparing with a list also checks the
// sorting by frequency.
std::vector<std::string> Words(int bucket) {
    std::vector<std::string> out;
    for (const DictionaryEntry& e : g_mainDictionary.Bucket(bucket))
        out.push_back(e.word);
    return out;
}

} // namespace

using WritingAidDictionaries = EngineTest;

TEST_F(WritingAidDictionaries, LetterIndexIsNegativeWithoutBucket) {
    EXPECT_EQ(penwick::LetterIndex('a'), 0);
    EXPECT_EQ(penwick::LetterIndex('B'), 1);
    // Accented letters share the bucket of their base letter, small or capital: é goes with e at
    // 4, Ç with c at 2. W gives one byte per letter, which is what taking [0] relies on.
    EXPECT_EQ(penwick::LetterIndex(W("é")[0]), 4);
    EXPECT_EQ(penwick::LetterIndex(W("Ç")[0]), 2);
    // A caller has to test for a negative result before using it as a bucket number; digits, signs
    // and the NUL have no bucket.
    for (char c : {'1', '-', ' ', '\'', '\0'})
        EXPECT_LT(penwick::LetterIndex(c), 0) << int(c);
    EXPECT_LT(WordIndex(""), 0);
}

TEST_F(WritingAidDictionaries, MainDictionaryFrequenciesCategoriesAndNewWords) {
    const std::string lib =
        WriteApp("dic.lib", DicLib({{"Le", 5}, {"de", 7}, {"skip", 22}, {"dans", 9}, {"123", 4}, {"la", 5}}));
    // Priority 3 weighs 30: after every word of frequency 30 or more, that is after all of these.
    const std::string newWords = WriteApp("dico-nouveaux-mots.dic", "lapin\t3\ndauphin\t7\n");
    // Both files go into the same buckets: the main one at 60,000 less the record number, the new
    // words at ten times their priority.
    const DictionaryLoadResult r = LoadMainDictionaryFiles(lib, newWords);
    ASSERT_TRUE(r.opened);
    EXPECT_TRUE(r.failureMessage.empty());
    EXPECT_EQ(g_mainDictionary.BucketCapacity(), 60000);
    // "Le" is stored in small letters. The order follows the weights: 60,000 for record 0, 59,995
    // for record 5, then 30.
    EXPECT_EQ(Words(penwick::LetterIndex('l')), (std::vector<std::string>{"le", "la", "lapin"}));
    EXPECT_EQ(Words(penwick::LetterIndex('d')), (std::vector<std::string>{"de", "dans", "dauphin"}));
    const DictionaryEntry& le = g_mainDictionary.Entry(penwick::LetterIndex('l'), 0);
    EXPECT_FLOAT_EQ(le.frequency, 60000.0f); // record 0
    EXPECT_EQ(le.category, 5);
    EXPECT_FLOAT_EQ(g_mainDictionary.Entry(penwick::LetterIndex('d'), 1).frequency,
                    60000.0f - 3); // "skip" kept its number
    EXPECT_FLOAT_EQ(g_mainDictionary.Entry(penwick::LetterIndex('l'), 2).frequency, 30.0f);
    // The new-words file gives no category, and -1 marks that.
    EXPECT_EQ(g_mainDictionary.Entry(penwick::LetterIndex('l'), 2).category, -1);
    // "123" has no bucket: it is not stored anywhere (Morello2 would put it with the a words).
    EXPECT_EQ(g_mainDictionary.TotalCount(), 6);
    EXPECT_TRUE(IsInDictionary("dauphin"));
    // The lookup compares letters as they are: words are stored in small letters, so the caller
    // has to lower a capital first.
    EXPECT_FALSE(IsInDictionary("Dauphin"));
}

TEST_F(WritingAidDictionaries, ZendFirstLeavesEveryBucketEmpty) {
    // A word already in memory shows that a file which opens but holds no words still empties the
    // buckets.
    penwick::InsertWordByFrequency("avant", 50.0f);
    const std::string lib = WriteApp("dic.lib", DicLib({}));
    ASSERT_TRUE(LoadMainDictionaryFiles(lib, AppFile("none.dic")).opened);
    EXPECT_EQ(g_mainDictionary.TotalCount(), 0);
}

TEST_F(WritingAidDictionaries, MissingFilesKeepTheBucketsAndSayWhat) {
    penwick::InsertWordByFrequency("avant", 50.0f);
    // The buckets are emptied only once the file is open, so a missing one costs nothing already
    // loaded.
    const DictionaryLoadResult r = LoadMainDictionaryFiles(AppFile("dic.lib"), AppFile("none.dic"));
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.failureMessage, "Penwick ne peut pas ouvrir le fichier dic.lib .. ?? ");
    EXPECT_EQ(Words(0), (std::vector<std::string>{"avant"}));

    const DictionaryLoadResult u = LoadUserDictionary(AppFile("perdu.dic"));
    EXPECT_FALSE(u.opened);
    EXPECT_EQ(u.failureMessage, "le dictionnaire " + AppFile("perdu.dic") + "  est introuvable !");
    EXPECT_EQ(Words(0), (std::vector<std::string>{"avant"}));

    const DictionaryStartup startup = LoadWritingAidDictionaries();
    // Two files are missing but only one message is expected, so the list of files and the
    // messages must not be matched by index.
    EXPECT_EQ(startup.missingFiles, (std::vector<std::string>{"dic.lib", "dico-ent.txt"}));
    ASSERT_EQ(startup.messages.size(), 1u);
}

TEST_F(WritingAidDictionaries, UserDictionaryReplacesTheMainOne) {
    // "maison" is loaded first so that its absence from the total below proves a replacement and
    // not a merge.
    ASSERT_TRUE(LoadMainDictionaryFiles(WriteApp("dic.lib", DicLib({{"maison", 3}})), AppFile("none.dic")).opened);
    const DictionaryLoadResult r = LoadUserDictionary(WriteApp("Ecole.dic", "mot\t2\nmoto\t5\n9vies\t4\n"));
    ASSERT_TRUE(r.opened);
    // The file lists "mot" first, but "moto" weighs 50 against 20 and comes ahead.
    EXPECT_EQ(Words(penwick::LetterIndex('m')), (std::vector<std::string>{"moto", "mot"}));
    EXPECT_FLOAT_EQ(g_mainDictionary.Entry(penwick::LetterIndex('m'), 0).frequency, 50.0f);
    // "maison" is gone and "9vies" has no bucket, which leaves two.
    EXPECT_EQ(g_mainDictionary.TotalCount(), 2);
}

TEST_F(WritingAidDictionaries, EntryWordsFoldRepeatAndStopWithoutBucket) {
    // "agent" stands three times and is kept twice: a line equal to the one just before it is
    // dropped, while the same word after "bâtiment" is stored again.
    const std::string ent = WriteApp("dico-ent.txt", W("Évent\névent\nagent\nagent\nbâtiment\nagent\n"
                                                       "été\n1er\nzut\n"));
    const DictionaryLoadResult r = LoadEntWordListFile(ent);
    ASSERT_TRUE(r.opened);
    // é and è fold too (Morello2 keeps them); capitals of accented letters stay.
    EXPECT_EQ(g_entryWords.Bucket(penwick::LetterIndex('a')), (std::vector<std::string>{"agent", "agent"}));
    EXPECT_EQ(g_entryWords.Bucket(penwick::LetterIndex('b')), (std::vector<std::string>{"batiment"}));
    // "Évent" and "évent" are both kept: only the small é folds, so they end up as different words
    // in the same bucket.
    EXPECT_EQ(g_entryWords.Bucket(penwick::LetterIndex('e')), (std::vector<std::string>{W("Évent"), "event", "ete"}));
    // "1er" has no bucket: the reading ends there.
    EXPECT_EQ(g_entryWords.Count(penwick::LetterIndex('z')), 0);
}

TEST_F(WritingAidDictionaries, BucketsHoldSixTimesMorello2sWords) {
    // 12,000 words of the letter a, more than a bucket of Morello2 holds.
    std::vector<std::pair<std::string, int>> words;
    // Each word is "a" followed by i in base 26, lowest digit first: 0 gives "aa", 26 gives "aab",
    // 27 gives "abb". The size test forces one digit for 0, which would otherwise give "a" alone.
    // No two numbers give the same word.
    for (int i = 0; i < 12000; ++i) {
        std::string w = "a";
        for (int n = i; n > 0 || w.size() == 1; n /= 26)
            w += static_cast<char>('a' + n % 26);
        words.emplace_back(w, 1);
    }
    ASSERT_TRUE(LoadMainDictionaryFiles(WriteApp("dic.lib", DicLib(words)), AppFile("none.dic")).opened);
    EXPECT_EQ(g_mainDictionary.Count(0), 12000);
    // The last record weighs 48,001, so the whole run was stored in order and nothing was dropped
    // at the end.
    EXPECT_FLOAT_EQ(g_mainDictionary.Entry(0, 11999).frequency, 60000.0f - 11999);
}

TEST_F(WritingAidDictionaries, TheShippedDictionaryLoads) {
    const std::string lib = std::string(TELLARO_BIN_DIR) + "/dic.lib";
    // A build without the file skips the test, as the data and not the code would be at fault.
    if (!std::filesystem::exists(lib)) GTEST_SKIP() << "no dic.lib in the build";
    ASSERT_TRUE(LoadMainDictionaryFiles(lib, AppFile("none.dic")).opened);
    // A lower bound rather than an exact count, so the word list can change without breaking the
    // test.
    EXPECT_GT(g_mainDictionary.TotalCount(), 50000);
    EXPECT_TRUE(IsInDictionary("maison"));
}
