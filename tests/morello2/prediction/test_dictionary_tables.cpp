// The dictionary tables: ordered insertion by frequency, bucket limits, ending classes and letter indexes.
#include "dictionary_fixture.h"
#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

class DictionaryTables : public ::testing::Test {
protected:
    void SetUp() override { ResetDictionaryTables(); }
    void TearDown() override { ResetDictionaryTables(); }
};

std::vector<std::string> Words(const DictionaryTable& t, int bucket) {
    std::vector<std::string> out;
    for (const DictionaryEntry& e : t.Bucket(bucket))
        out.push_back(e.word);
    return out;
}

TEST_F(DictionaryTables, InsertionKeepsDecreasingFrequencyAndArrivalOrder) {
    DictionaryTable t;
    t.InsertByFrequency("bal", 10);
    EXPECT_EQ(t.Count(1), 1);
    EXPECT_EQ(t.Entry(1, 0).category, kNoCategory);
    t.InsertByFrequency("bol", 30);
    t.InsertByFrequency("bel", 20);
    t.InsertByFrequency("bus", 20);
    t.InsertByFrequency("bas", 20);
    t.InsertByFrequency("bis", 20); // after the three entries of equal frequency
    t.InsertByFrequency("bol", 5);  // a word already present gives a second entry
    EXPECT_EQ(Words(t, 1), (std::vector<std::string>{"bol", "bel", "bus", "bas", "bis", "bal", "bol"}));
    EXPECT_EQ(t.Entry(1, 3).endingClass, 4); // "bas "
}

TEST_F(DictionaryTables, PositionsByTheFirstTwoLettersFollowEveryChangeOfTheBucket) {
    DictionaryTable t;
    t.InsertByFrequency("bol", 30);
    t.InsertByFrequency("bal", 20);
    t.InsertByFrequency("bolet", 10);
    t.InsertByFrequency("b", 5);
    EXPECT_EQ(t.PositionsBeginningWith(1, "bol"), (std::vector<int>{0, 2}));
    EXPECT_EQ(t.PositionsBeginningWith(1, "ba"), (std::vector<int>{1}));
    EXPECT_TRUE(t.PositionsBeginningWith(1, "bu").empty());
    EXPECT_TRUE(t.PositionsBeginningWith(1, "b").empty()); // one letter: the caller walks the whole bucket
    EXPECT_TRUE(t.PositionsBeginningWith(26, "bo").empty());

    t.InsertByFrequency("bottes", 25); // between "bol" and "bal": the positions after it move
    EXPECT_EQ(t.PositionsBeginningWith(1, "bo"), (std::vector<int>{0, 1, 3}));
    t.Append(1, DictionaryEntry{"bouton", 1.0f, 17, 0});
    EXPECT_EQ(t.PositionsBeginningWith(1, "bo"), (std::vector<int>{0, 1, 3, 5}));
    t.SetBucketCapacity(2);
    EXPECT_EQ(t.PositionsBeginningWith(1, "bo"), (std::vector<int>{0, 1}));
    t.Clear();
    EXPECT_TRUE(t.PositionsBeginningWith(1, "bo").empty());
}

// The position index answers as a walk of its list would: over words added in several parts, with duplicates, a
// list moved to a larger storage, words shifted further on in a longer list, and words that differ in one byte.
TEST_F(DictionaryTables, APositionIndexFindsWhatAWalkOfItsListFinds) {
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i)
        words.push_back("mot" + std::to_string(i % 2500)); // 500 duplicates
    words.push_back("");
    words.push_back(std::string("a\0b", 3));
    WordPositionIndex index;
    EXPECT_FALSE(index.Has(words, "mot1"));
    index.Add(words, 0, 1000);
    index.Add(words, 1000, words.size() + 10); // past the end: up to the end
    EXPECT_EQ(index.Count(), 2502u);
    auto walkHas = [&](const std::vector<std::string>& list, const std::string& w) {
        return std::find(list.begin(), list.end(), w) != list.end();
    };
    const std::string probes[] = {
        "mot0", "mot2499", "mot2500", "mot", "mot00", "Mot1", "", std::string("a\0b", 3), std::string("a\0c", 3), "a"};
    for (const std::string& w : probes)
        EXPECT_EQ(index.Has(words, w), walkHas(words, w)) << w;

    // The same words at the end of a longer list: the index follows once shifted, and knows the words before.
    std::vector<std::string> longer = {"avant", "mot7"};
    longer.insert(longer.end(), words.begin(), words.end());
    index.ShiftPositions(2);
    index.Add(longer, 0, 2);
    for (const std::string& w : probes)
        EXPECT_EQ(index.Has(longer, w), walkHas(longer, w)) << w;
    EXPECT_TRUE(index.Has(longer, "avant"));
    EXPECT_EQ(index.Count(), 2503u);

    // Grown one word at a time, the storage moving meanwhile.
    std::vector<std::string> grown;
    WordPositionIndex following;
    for (int i = 0; i < 5000; ++i) {
        grown.push_back("w" + std::to_string(i * 7));
        following.Add(grown, grown.size() - 1, grown.size());
    }
    for (int i = 0; i < 5000 * 7; i += 3)
        EXPECT_EQ(following.Has(grown, "w" + std::to_string(i)), i % 7 == 0) << i;
    following.Clear();
    EXPECT_FALSE(following.Has(grown, "w0"));
}

// The positions kept up to date as words arrive are those a walk of the bucket finds: words inserted anywhere by
// frequency, appended, refused by a full bucket or pushing its last entry off, one-letter words among them.
TEST_F(DictionaryTables, PositionsFollowedThroughInsertionsAreThoseOfAWalk) {
    const std::string words[] = {"bal", "bol", "b", "bolet", "ba", "bus", "bal", "bottes", "bu", "bouton"};
    const std::string prefixes[] = {"ba", "bo", "bu", "bx"};
    std::mt19937 random(11);
    for (const int capacity : {5, 12, 100}) {
        SCOPED_TRACE(capacity);
        DictionaryTable t(capacity);
        for (int step = 0; step < 200; ++step) {
            const std::string& w = words[random() % std::size(words)];
            if (random() % 4 == 0)
                t.Append(1, DictionaryEntry{w, 0.0f, 17, 0});
            else
                t.InsertByFrequency(1, w, static_cast<float>(random() % 20));
            for (const std::string& prefix : prefixes) {
                std::vector<int> walked;
                for (int k = 0; k < t.Count(1); ++k)
                    if (t.Entry(1, k).word.compare(0, 2, prefix) == 0) walked.push_back(k);
                ASSERT_EQ(t.PositionsBeginningWith(1, prefix), walked) << "step " << step << " " << prefix;
            }
            ASSERT_EQ(t.Holds(1, "b"), std::any_of(t.Bucket(1).begin(), t.Bucket(1).end(),
                                                   [](const DictionaryEntry& e) { return e.word == "b"; }));
        }
    }
}

TEST_F(DictionaryTables, FullBucketDropsItsLastEntryOrRefusesTheWord) {
    DictionaryTable t;
    for (int i = 0; i < kDictionaryBucketCapacity; ++i)
        t.InsertByFrequency("m" + std::to_string(i), static_cast<float>(kDictionaryBucketCapacity - i));
    ASSERT_TRUE(t.IsFull(12));
    t.InsertByFrequency("mot", 1.0f); // no more frequent than the last entry: not added
    EXPECT_EQ(t.Count(12), kDictionaryBucketCapacity);
    EXPECT_EQ(t.Entry(12, kDictionaryBucketCapacity - 1).word, "m9999");
    EXPECT_EQ(t.Count(13), 0);        // the next bucket is untouched
    t.InsertByFrequency("mot", 1.5f); // more frequent than the last: the last falls off
    EXPECT_EQ(t.Count(12), kDictionaryBucketCapacity);
    EXPECT_EQ(t.Entry(12, kDictionaryBucketCapacity - 1).word, "mot");
    t.InsertByFrequency("maman", 1e6f);
    EXPECT_EQ(t.Entry(12, 0).word, "maman");
    EXPECT_EQ(t.Count(12), kDictionaryBucketCapacity);
    EXPECT_FALSE(t.Append(12, {"m", 0, 1, 0}));
}

TEST_F(DictionaryTables, BucketsOutsideTheTableAreEmpty) {
    DictionaryTable t;
    EXPECT_EQ(t.Count(-1), 0);
    EXPECT_EQ(t.Count(26), 0);
    EXPECT_TRUE(t.Bucket(40).empty());
    EXPECT_FALSE(t.Append(26, {"x", 0, 1, 0}));
}

TEST_F(DictionaryTables, WordsStartingWithASymbolGoToTheBucketOfA) {
    DictionaryTable t;
    t.InsertByFrequency("3D", 1);
    t.InsertByFrequency("@", 1);
    t.InsertByFrequency("", 1);
    EXPECT_EQ(t.Count(0), 3);
}

TEST_F(DictionaryTables, EndingClasses) {
    const std::pair<const char*, int> cases[] = {{"maisons ", 1}, {"ont ", 2},   {"parlent ", 2}, {"nez ", 3},
                                                 {"bas ", 4},     {"choux ", 4}, {"la ", 0},      {"ons ", 1},
                                                 {"", 0},         {"table ", 0}};
    for (const auto& [word, cls] : cases)
        EXPECT_EQ(WordEndingClass(word), cls) << word;
}

TEST_F(DictionaryTables, LetterIndexes) {
    EXPECT_EQ(UpperLetterIndex('A'), 0);
    EXPECT_EQ(UpperLetterIndex('a'), 0);
    EXPECT_EQ(UpperLetterIndex('\xC9'), 0); // É
    EXPECT_EQ(UpperLetterIndex('B'), 1);
    EXPECT_EQ(UpperLetterIndex('Z'), 25);
    const std::pair<const char*, int> cases[] = {{"a", 0}, {"b", 1}, {"z", 25}, {"Z", 25}, {"é", 4},  {"É", 4},
                                                 {"ç", 2}, {"Ç", 2}, {"ß", 18}, {"ñ", 13}, {"ÿ", 24}, {"œ", 0},
                                                 {"1", 0}, {"'", 0}, {"à", 0},  {"Ô", 14}};
    for (const auto& [ch, index] : cases)
        EXPECT_EQ(LetterIndex(W(ch).front()), index) << ch;
}

TEST_F(DictionaryTables, BroadAccentFoldKeepsTheAccentsThatChangeTheSound) {
    const std::pair<const char*, const char*> cases[] = {
        {"fenêtre", "fenetre"}, {"Noël", "Noel"},     {"où", "ou"},       {"sûr", "sur"},   {"voilà", "voila"},
        {"âge", "age"},         {"île", "ile"},       {"naïf", "naif"},   {"côte", "cote"}, {"été", "été"},
        {"mère", "mère"},       {"garçon", "garçon"}, {"aigüe", "aigüe"}, {"Ê", "Ê"},       {"", ""}};
    for (const auto& [word, folded] : cases)
        EXPECT_EQ(FoldBroadAccents(W(word)), W(folded)) << word;
}

TEST_F(DictionaryTables, PredictionUsesTheLanguageDictionaryOnlyWhileItIsInForce) {
    g_mainDictionary.InsertByFrequency("chat", 1);
    g_languageDictionary.InsertByFrequency("cat", 1);
    EXPECT_EQ(&PredictionDictionary(), &g_mainDictionary);
    g_languageDictionaryInForce = true;
    EXPECT_EQ(&PredictionDictionary(), &g_languageDictionary);
}

} // namespace
