// Reading by syllables: the lexicon file and its loader, the token rules and the rewriting of a text into spoken
// syllables with the map of their editor ranges.
#include "morello2/speech/lexicon.h"
#include "morello2/speech/pronunciation_rewriting.h"
#include "morello2/speech/reading_segments.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

LexiconEntry Entry(const std::string& word, const std::string& written, const std::string& spoken) {
    return LexiconEntry{word, spoken, written, spoken, written};
}

// Writes records (bucket, entry) and an optional tail of raw bytes.
std::string WriteLexicon(const QTemporaryDir& dir, const std::vector<std::pair<int, LexiconEntry>>& records,
                         bool endRecord = true, const std::string& tail = {}) {
    const std::string path = dir.filePath("libp.lib").toStdString();
    std::ofstream out(path, std::ios::binary);
    for (const auto& [bucket, entry] : records) {
        const std::string record = EncodeLexiconRecord(entry, bucket);
        EXPECT_EQ(record.size(), size_t(kLexiconRecordSize));
        out << record;
    }
    if (endRecord) out << LexiconEndRecord();
    out << tail;
    return path;
}

class SyllableReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ResetLexicon();
        ResetSyllableMap();
        g_readingTextStart = 0;
        g_segmentStart = 0;
    }
    void TearDown() override {
        ResetLexicon();
        ResetSyllableMap();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SyllableReadingTest, TheSubstitutionIsItsOwnInverseAndScramblesTheText) {
    const std::string text = "an_ti_cons_ti_tu_tion_nel \xE9l\xE8ve";
    EXPECT_NE(SubstituteLexiconChars(text), text);
    EXPECT_EQ(SubstituteLexiconChars(SubstituteLexiconChars(text)), text);
    // The ten pairs swap; the stand-in character, which never stands in text, ends as the first pair's second.
    EXPECT_EQ(SubstituteLexiconChars("aeiousntrl qzkwxjhfgy AE\xE9\x01"), "qzkwxjhfgy aeiousntrl AE\xE9q");
    // A bijection of the byte values: no two characters become the same one.
    std::string all;
    for (int c = 2; c < 256; ++c)
        all += char(c);
    std::string image = SubstituteLexiconChars(all);
    std::sort(image.begin(), image.end());
    std::string sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(image, sorted);
}

TEST_F(SyllableReadingTest, TheLoaderReadsRecordsUntilTheEndRecordAndAddsTheLongWords) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, LexiconEntry>> records;
        bool endRecord;
        std::string tail;
        int entriesRead;
    };
    const LexiconEntry chat = Entry("chat", "chat", "cha");
    const LexiconEntry chante = Entry("chante", "chan_te", "chan_te");
    const std::vector<Case> cases = {
        {"end record first", {}, true, {}, 0},
        {"buckets out of range skipped", {{35, chat}, {-1, chat}, {2, chante}}, true, {}, 1},
        {"records after the end never read", {{2, chat}}, true, EncodeLexiconRecord(chante, 2), 1},
        {"no end record, a record cut short", {{2, chat}, {2, chante}}, false, std::string(100, 'x'), 2},
    };
    for (const Case& c : cases) {
        const std::string path = WriteLexicon(dir, c.records, c.endRecord, c.tail);
        EXPECT_EQ(LoadLexicon(path), c.entriesRead) << c.name;
        ASSERT_EQ(g_lexicon.size(), size_t(kLexiconBuckets));
        // Bucket 0 ends with the three long words, after every file entry.
        ASSERT_EQ(g_lexicon[0].size(), 3u) << c.name;
        EXPECT_EQ(g_lexicon[0].back().word, "anticonstitutionnellement");
    }
    // The end record in lower case ends the file too; the fields come back unscrambled.
    std::string lower = LexiconEndRecord();
    lower.replace(0, 4, "zend");
    const std::string path = WriteLexicon(dir, {{2, chante}}, false, lower + EncodeLexiconRecord(chat, 2));
    EXPECT_EQ(LoadLexicon(path), 1);
    ASSERT_NE(FindLexiconEntry(2, "CHANTE"), nullptr);
    EXPECT_EQ(FindLexiconEntry(2, "chante")->writtenSplit, "chan_te");
    EXPECT_EQ(FindLexiconEntry(2, "chat"), nullptr);
    // A missing file leaves the lexicon empty, long words too.
    EXPECT_EQ(LoadLexicon(dir.filePath("absent.lib").toStdString()), -1);
    EXPECT_TRUE(g_lexicon[0].empty());
}

// The start reads the lexicon on a thread; a look-up, another load or the reset waits for that reading, so each
// sees a whole lexicon, the one loaded last.
TEST_F(SyllableReadingTest, ALexiconReadInTheBackgroundIsWholeAtItsFirstUse) {
    std::vector<std::pair<int, LexiconEntry>> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back({3, Entry("d" + std::to_string(i), "d", "d")});
    many.push_back({2, Entry("chante", "chan_te", "chan_te")});
    const std::string first = WriteLexicon(dir, many);
    LoadLexiconInBackground(first);
    const LexiconEntry* found = FindLexiconEntry(2, "chante");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->writtenSplit, "chan_te");
    EXPECT_NE(FindLexiconEntry(3, "d4999"), nullptr);
    LoadLexiconInBackground(first);
    QTemporaryDir other;
    EXPECT_EQ(LoadLexicon(WriteLexicon(other, {{11, Entry("les", "les", "lai")}})), 1);
    EXPECT_EQ(FindLexiconEntry(2, "chante"), nullptr) << "the load asked last holds";
    EXPECT_NE(FindLexiconEntry(11, "les"), nullptr);
    LoadLexiconInBackground(first);
    ResetLexicon();
    EXPECT_TRUE(g_lexicon.empty());
}

TEST_F(SyllableReadingTest, AFullBucketDropsTheRecordsBeyondIt) {
    std::vector<std::pair<int, LexiconEntry>> records;
    for (int i = 0; i < kLexiconBucketCapacity + 5; ++i)
        records.push_back({3, Entry("d" + std::to_string(i), "d", "d")});
    EXPECT_EQ(LoadLexicon(WriteLexicon(dir, records)), kLexiconBucketCapacity);
    EXPECT_EQ(g_lexicon[3].size(), size_t(kLexiconBucketCapacity));
}

TEST_F(SyllableReadingTest, TokensGetTheirSpokenAndWrittenForms) {
    LoadLexicon(WriteLexicon(dir, {{2, Entry("chante", "chan_te", "chan_te")},
                                   {4, Entry("\xE9"
                                             "cole",
                                             "\xE9_co_le", "\xE9_co_le")},
                                   {11, Entry("les", "les", "lai")}}));
    struct Case {
        std::string token;
        std::string spoken;
        std::string written;
    };
    const Case cases[] = {
        {"plus", " plut ", "plus"},
        {"Plus", " plut ", "plus"},
        {"+", " plus ", "+"},
        {"n\xB0", " num\xE9ro ", "n\xB0"},
        {"17", " dix-sept ", "17"},
        {"12", "12", "12"},
        {"0", " zero ", "0"},
        {"2024", " deux mille vingt-quatre ", "2024"},
        {"99999999999999", "99999999999999", "99999999999999"},
        {"Les", "les", "les"},
        {"chantait", "chan_tais", "chan_tait"},
        {"chantez", "chan_t\xE9", "chan_tez"},
        {"chantes", "chan_te", "chan_tes"},
        {"Ecole", "\xE9_co_le", "\xE9_co_le"},
        {"inconnu", "inconnu", "inconnu"},
    };
    TokenRuleOptions options;
    options.joinMuteE = false;
    for (const Case& c : cases) {
        std::string written;
        EXPECT_EQ(RewriteTokenForSpeech(c.token, written, options), c.spoken) << c.token;
        EXPECT_EQ(written, c.written) << c.token;
    }
    // Capital words read whole when the option is on.
    options.keepCapitalWords = true;
    std::string written;
    EXPECT_EQ(RewriteTokenForSpeech("PLUS", written, options), "plus");
}

TEST_F(SyllableReadingTest, ATrailingUOfTheSpokenFormIsDroppedBeforeAVerbEnding) {
    LoadLexicon(WriteLexicon(dir, {{2, Entry("chante", "chan_te", "chan_teu")}}));
    std::string written;
    EXPECT_EQ(RewriteTokenForSpeech("chantait", written, {false, false}), "chan_tais");
}

TEST_F(SyllableReadingTest, TheTextIsSpokenBySyllablesWithOneMapEntryPerSpokenWord) {
    LoadLexicon(WriteLexicon(dir, {{0, Entry("ami", "a_mi", "a_mi")}, {2, Entry("chante", "chan_te", "chan_te")}}));
    struct Case {
        std::string text;
        std::string spoken;
    };
    const Case cases[] = {
        {"l'ami", "lami"},     {"aujourd'hui", "aujourd'hui"}, {"p'tit", "ptit"},
        {"dit-il", "dit-til"}, {"a-t-il", "a t-il"},           {"qu'il", "qu'il"},
        {"pa.pa", "pa.pa"},    {"le 21", "le  vingt-et un "},
    };
    for (const Case& c : cases) {
        g_readingTextStart = 0;
        EXPECT_EQ(PrepareTextForSpeech(c.text, {}), c.spoken) << c.text;
    }
    // Leading signs move the start; each spoken word has its range, a number's words share the number's.
    g_readingTextStart = 100;
    const std::string spoken = PrepareTextForSpeech(", l'ami chante 21.", {false, false});
    EXPECT_EQ(g_readingTextStart, 102);
    EXPECT_EQ(g_segmentStart, 102);
    EXPECT_EQ(spoken, ", lami chan te  vingt-et un .");
    const std::vector<std::pair<int, int>> expected = {{0, 5}, {6, 10}, {10, 12}, {13, 15}, {13, 15}};
    ASSERT_EQ(g_syllableMapCount, int(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(std::make_pair(g_syllableWordStart[k], g_syllableWordEnd[k]), expected[k]) << k;
    // An empty text gives an empty map; a long one stops at the text limit.
    EXPECT_EQ(PrepareTextForSpeech("", {}), "");
    EXPECT_EQ(g_syllableMapCount, 0);
    std::string longText;
    while (longText.size() < 30000)
        longText += "abc ";
    EXPECT_LE(PrepareTextForSpeech(longText, {}).size(), size_t(kSyllableTextLimit) + 3);
}
