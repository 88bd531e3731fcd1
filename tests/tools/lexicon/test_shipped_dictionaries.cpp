// The dictionaries the build wrote into the program folder, read through the program's loaders.
#include "morello2/language/grammar.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/phonetic_key.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_rules.h"
#include "morello2/prediction/spelling_suggestions.h"
#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Ends with a slash, so the tests append bare file names to it.
const std::string kBin = TELLARO_BIN_DIR "/";

// The loaded dictionaries hold code page 1252 bytes, one byte for an accented letter where UTF-8
// has two. An accented literal from this source has to pass through here before a lookup or a
// comparison, or it never matches; plain ASCII words are the same in both encodings.
std::string L(const char* utf8) {
    return platform::Utf8ToCp1252(utf8);
}

// Loads the main dictionary once for the whole suite and shares it through s_main. Tests of
// functions that take no table load the program's global tables themselves and reset them before
// returning.
class ShippedDictionaries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ResetDictionaryTables();
        s_main = new DictionaryTable;
        // Only the outcome is recorded here; SetUp turns a failed load into a failure of the test
        // about to run.
        s_loaded = LoadMainDictionaryFile(kBin + "dic.lib", kBin + "no-user-words.dic", *s_main).opened;
    }
    static void TearDownTestSuite() {
        delete s_main;
        // SetUpTestSuite allocates a new table if the suite is run again in the same process, so
        // no stale pointer is left behind.
        s_main = nullptr;
    }
    // A fatal failure in SetUp makes the test framework skip the test body, so the bodies can use
    // s_main without checking the load again.
    void SetUp() override { ASSERT_TRUE(s_loaded) << kBin << "dic.lib is missing: the lexicon step did not run"; }

    // Returns the leading entry of a word. A word with several readings has several entries in its
    // bucket, the main one first, so this gives the main category and frequency. The match is
    // exact, case and accents included, and null means the word is absent. The pointer refers to
    // the table's own storage and lasts only while s_main is left unchanged.
    static const DictionaryEntry* First(const std::string& word) {
        for (const DictionaryEntry& e : s_main->Bucket(WordBucket(word)))
            if (e.word == word) return &e;
        return nullptr;
    }

    static DictionaryTable* s_main;
    static bool s_loaded;
};
DictionaryTable* ShippedDictionaries::s_main = nullptr;
bool ShippedDictionaries::s_loaded = false;

struct Case {
    const char* word;
    // Most words accept a single category; "y" accepts 21 or 19.
    std::vector<int> categories; // any of these
};

TEST_F(ShippedDictionaries, CommonWordsHaveTheirCategories) {
    const Case cases[] = {{"le", {2}},      {"la", {3}},          {"les", {4}},      {"maison", {16}},
                          {"arbres", {34}}, {"chantaient", {10}}, {"chanter", {11}}, {"rapidement", {19}},
                          {"dans", {20}},   {"et", {23}},         {"petites", {29}}, {"je", {30}},
                          {"de", {20}},     {"il", {21}},         {"est", {7}},      {"été", {12}},
                          {"grand", {26}},  {"fleurs", {33}},     {"chante", {7}},   {"parlons", {8}},
                          {"chantez", {9}}, {"lentement", {19}},  {"l'", {1}},       {"j'", {30}}};
    for (const Case& c : cases) {
        const DictionaryEntry* e = First(L(c.word));
        // Fatal, because the entry is dereferenced next. A wrong category only reports, and the
        // loop goes on to the remaining words.
        ASSERT_NE(e, nullptr) << c.word;
        EXPECT_NE(std::find(c.categories.begin(), c.categories.end(), e->category), c.categories.end())
            << c.word << " has " << e->category;
    }
}

TEST_F(ShippedDictionaries, EverydayWordsAreThereAndRankedAsTextsUseThem) {
    // Interrogative adverbs, parts of locutions, one-letter words, elided forms and the simple past of stories.
    const Case kCases[] = {
        {"comment", {19}},     {"pourquoi", {19}}, {"combien", {19}}, {"parce", {23}}, {"afin", {20}}, {"auprès", {20}},
        {"sinon", {23}},       {"eh", {19}},       {"à", {20}},       {"y", {21, 19}}, {"a", {7}},     {"regarda", {7}},
        {"aujourd'hui", {19}}, {"qu'elle", {21}},  {"qu'il", {21}},   {"c'est", {7}},  {"n'est", {7}},
    };
    for (const Case& c : kCases) {
        const DictionaryEntry* e = First(L(c.word));
        ASSERT_NE(e, nullptr) << c.word;
        EXPECT_NE(std::find(c.categories.begin(), c.categories.end(), e->category), c.categories.end())
            << c.word << " has " << e->category;
    }
    // The record number is 59,999 minus the frequency: "à" and "a" among the first words, beside "de" and "est".
    auto record = [&](const char* word) { return 59999.0f - First(L(word))->frequency; };
    // A record below 20 means a frequency above 59,979. The smaller the record, the more frequent
    // the word, so the last two comparisons say that "à" outranks "pour" and "a" outranks "sont".
    EXPECT_LT(record("à"), 20.0f);
    EXPECT_LT(record("a"), 40.0f);
    EXPECT_LT(record("était"), 200.0f);
    EXPECT_LT(record("comment"), 5000.0f);
    EXPECT_LT(record("à"), record("pour"));
    EXPECT_LT(record("a"), record("sont"));
}

// The words offered while the text is typed (1252), as the keyboard hands it over.
std::vector<std::string> Offered(const std::string& text) {
    // The order matters: the context of the previous call is dropped, the new text is stored in
    // the global, the context is updated from it, and only then is the list filled. Skipping the
    // reset could let one sentence influence the next.
    ResetPredictionContext();
    const TypedText typed = SplitTypedText(text);
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    // With no word begun there is no first letter to index, so -1 is passed; the test for an empty
    // word also keeps typed.word[0] from being read.
    FillPredictionList(typed.word.empty() ? -1 : LetterIndex(typed.word[0]), typed.word);
    std::vector<std::string> words;
    // Unused slots are empty strings. Dropping them keeps the order and makes an index in the
    // result the rank among the words really offered.
    for (const std::string& w : g_predictionSuggestions)
        if (!w.empty()) words.push_back(w);
    return words;
}

TEST_F(ShippedDictionaries, TheListOffersTheEverydayWordsTheSentenceNeeds) {
    ResetDictionaryTables();
    // The prediction functions take no table argument, so the dictionary goes into
    // g_mainDictionary; the suite's s_main is a separate copy.
    ASSERT_TRUE(LoadMainDictionaryFile(kBin + "dic.lib", kBin + "no-user-words.dic", g_mainDictionary).opened);
    ResetPredictionList();
    // The strings are already 1252 bytes, written as hex escapes, so they do not go through L. A
    // hex escape swallows all the hex digits after it: "ça" is split into two literals because its
    // "a" would otherwise join the escape. The bound is strict on a zero-based index, so 1 means
    // first in the list and 5 means among the first five.
    struct Offer {
        const char* typed;
        const char* word;
        std::size_t within;
    };
    // The elided "n'" is a pronoun like "n", so a verb may follow it: "ce n'était". The commonest elided pairs
    // are words of the dictionary with the class of their second part, so the context reads "qu'elle" as a
    // pronoun and "c'est" as a verb.
    const Offer cases[] = {{"pourq", "pourquoi", 1},
                           {"comme", "comment", 5},
                           {"il va \xE0", "\xE0", 1},
                           {"on se demande pour", "pourquoi", 5},
                           {"parc", "parce", 1},
                           {"ce n'\xE9ta", "\xE9tait", 1},
                           {"il regard", "regarda", 5},
                           {"qu'elle \xE9", "\xE9tait", 5},
                           {"c'est \xE7",
                            "\xE7"
                            "a",
                            1}};
    for (const Offer& c : cases) {
        const std::vector<std::string> words = Offered(c.typed);
        const auto at = std::find(words.begin(), words.end(), std::string(c.word));
        // The end test comes first, so a word that is not offered fails before its distance is
        // compared.
        EXPECT_TRUE(at != words.end() && static_cast<std::size_t>(at - words.begin()) < c.within)
            << c.typed << " should offer " << c.word << " within " << c.within;
    }
    // The tests share these globals within one process, so they are cleared for whichever test
    // runs next.
    ResetPredictionContext();
    ResetDictionaryTables();
}

// After "le petit ch" the rules keep "chat" (a masculine noun after a masculine adjective): where it stands in the
// list is a matter of its count alone, every word offered before it being more frequent.
TEST_F(ShippedDictionaries, TheRulesKeepChatAfterLePetitAndItsCountPlacesIt) {
    ResetDictionaryTables();
    ASSERT_TRUE(LoadMainDictionaryFile(kBin + "dic.lib", kBin + "no-user-words.dic", g_mainDictionary).opened);
    ResetPredictionList();
    const int bucket = LetterIndex('c');
    // A reference into the global table: the iterator found below stays usable because the
    // dictionary is not reloaded until the loop is over.
    const std::vector<DictionaryEntry>& entries = g_mainDictionary.Bucket(bucket);
    const auto at =
        std::find_if(entries.begin(), entries.end(), [](const DictionaryEntry& e) { return e.word == "chat"; });
    ASSERT_NE(at, entries.end());
    // The rules identify a candidate by bucket and position, not by its spelling.
    const int position = static_cast<int>(at - entries.begin());
    for (const char* typed : {"le petit ch", "le petit cha"}) {
        SCOPED_TRACE(typed);
        ResetPredictionContext();
        // Only the text before the unfinished word sets the context, so both typed strings put the
        // same question to the rules.
        g_keyboardTypedText = SplitTypedText(typed).context;
        UpdatePredictionContext();
        const ContextClasses context = ComputeContextClasses();
        const int quick = AgreementFilter(bucket, position, context);
        // A quick answer of 1 accepts the word at once; -1 leaves the decision to the context
        // rules, which must then answer 1. Any other quick answer fails.
        EXPECT_TRUE(quick == 1 || (quick == -1 && ContextRulesVerdict(bucket, position, context) == 1)) << quick;
        const std::vector<std::string> words = Offered(typed);
        ASSERT_FALSE(words.empty());
        // "chat" may be missing from the list, but only when the words offered are at least as
        // frequent. Their frequencies come from s_main, read from the same file as the global
        // table, so the two are comparable.
        if (std::find(words.begin(), words.end(), "chat") == words.end()) {
            for (const std::string& w : words)
                EXPECT_GE(First(w)->frequency, at->frequency) << w << " is offered before the more frequent chat";
        }
    }
    ResetPredictionContext();
    ResetDictionaryTables();
}

TEST_F(ShippedDictionaries, GrammarAndPronunciationTestsReadThem) {
    ResetDictionaryTables();
    ASSERT_TRUE(LoadMainDictionaryFile(kBin + "dic.lib", kBin + "no-user-words.dic", g_mainDictionary).opened);
    // The sounded -ent words are a separate list from the main dictionary, and both are loaded
    // before the pronunciation checks below.
    ASSERT_TRUE(LoadEntryWordListFile(kBin + "dico-ent.txt", g_entryWords).opened);
    // The capitals are deliberate: the dictionary holds "maison" and "les" in lower case, so the
    // lookup has to ignore case.
    EXPECT_EQ(GetWordCategory("Maison"), 16);
    EXPECT_EQ(GetWordCategory("LES"), 4);
    EXPECT_EQ(GetWordCategory("chantaient"), 10);
    struct Case {
        const char* word;
        int expected;
    };
    // Sounded (1) for nouns, adverbs and il ment; mute (-1) for the verbs of person 6.
    const Case cases[] = {{"parent", 1},   {"souvent", 1},     {"lentement", 1},  {"moment", 1},
                          {"ment", 1},     {"vient", 1},       {"président", 1},  {"chantent", -1},
                          {"parlent", -1}, {"mangent", -1},    {"finissent", -1}, {"disent", -1},
                          {"sûrement", 1}, {"extrêmement", 1}, {"entièrement", 1}};
    for (const Case& c : cases) {
        const std::string w = L(c.word);
        EXPECT_EQ(IsEntEndingPronounced(WordBucket(w), w), c.expected) << c.word;
    }
    ResetDictionaryTables();
}

TEST_F(ShippedDictionaries, TheMostFrequentWordsComeFirst) {
    for (const char* word : {"de", "la", "le", "et"}) {
        const DictionaryEntry* e = First(word);
        ASSERT_NE(e, nullptr) << word;
        // Allows records 0 to 10, since record n has frequency 59,999 - n; the exact order of the
        // four words is left open.
        EXPECT_GE(e->frequency, 59999.0f - 10) << word;
    }
    EXPECT_GE(s_main->TotalCount(), 59000);
    for (int b = 0; b < kDictionaryBucketCount; ++b)
        EXPECT_LE(s_main->Count(b), kDictionaryBucketCapacity);
}

TEST_F(ShippedDictionaries, SpellingListFindsSoundAlikes) {
    LoadSpellingDictionaryFiles(kBin + "dcp.lib", kBin + "no-user-words.dic");
    ASSERT_GT(g_spellingWords.size(), 300000u);
    // The end entry is the last one in the file, so finding it at the back shows that the list was
    // read to its end.
    EXPECT_EQ(g_spellingWords.back(), "zeend");
    struct Case {
        const char* typed;
        const char* meant;
    };
    for (const Case c : {Case{"fotes", "fautes"}, Case{"ékol", "école"}, Case{"farmacie", "pharmacie"}}) {
        const std::string key = PhoneticKey(platform::ToUpper1252(L(c.typed)));
        std::vector<std::string> sameSound;
        // Words and codes are parallel arrays. A common word can appear twice, once under its
        // spelling's key and once under its sound's, so the search goes by key and gathers all the
        // matches instead of stopping at the word's first entry.
        for (std::size_t i = 0; i < g_spellingWords.size(); ++i)
            if (g_spellingCodes[i] == key) sameSound.push_back(g_spellingWords[i]);
        EXPECT_NE(std::find(sameSound.begin(), sameSound.end(), L(c.meant)), sameSound.end())
            << c.typed << " (" << key << ") should sound like " << c.meant;
    }
}

TEST_F(ShippedDictionaries, SoundAlikeSpellingsGiveTheCommonWordFirst) {
    LoadSpellingDictionaryFiles(kBin + "dcp.lib", kBin + "no-user-words.dic");
    struct Case {
        const char* typed;
        std::vector<const char*> meant; // the word, or its forms that sound the same
    };
    // The common word is also keyed by its sound, and the list holds the most frequent first. The stories'
    // counts put "bateaux" just above "bateau": either is the pupil's word.
    for (const Case& c : {Case{"fére", {"faire"}}, Case{"mézon", {"maison"}}, Case{"vré", {"vrai"}},
                          Case{"bato", {"bateau", "bateaux"}}, Case{"ortografe", {"orthographe"}}}) {
        const std::vector<std::string> found = SpellingSuggestions(L(c.typed), SuggestionSearch::SpellingWindow);
        // Fatal, because front() on an empty vector is undefined. Only the first suggestion is
        // judged; a right word further down does not count.
        ASSERT_FALSE(found.empty()) << c.typed;
        EXPECT_TRUE(std::any_of(c.meant.begin(), c.meant.end(), [&](const char* w) { return found.front() == L(w); }))
            << c.typed << " gives " << found.front();
    }
}

TEST_F(ShippedDictionaries, EntryWordsHoldTheSoundedEndings) {
    EntryWordList list;
    ASSERT_TRUE(LoadEntryWordListFile(kBin + "dico-ent.txt", list).opened);
    // Looks only in the word's own bucket, so a word filed under another letter counts as absent.
    auto has = [&](const char* word) {
        const std::string w = L(word);
        const auto& bucket = list.Bucket(WordBucket(w));
        return std::find(bucket.begin(), bucket.end(), w) != bucket.end();
    };
    for (const char* word : {"parent", "souvent", "lentement", "moment", "dent", "vent"})
        EXPECT_TRUE(has(word)) << word;
    for (const char* word : {"chantent", "parlent", "mangent"})
        EXPECT_FALSE(has(word)) << word;
    for (int b = 0; b < kDictionaryBucketCount; ++b)
        EXPECT_LE(list.Count(b), kEntryWordBucketCapacity);
}

TEST_F(ShippedDictionaries, LanguageDictionariesLoadWithWeightsBelowTheUserWords) {
    for (const char* name : {"Dictionnaire-anglais.dic", "Dictionnaire-allemand.dic", "Dictionnaire-espagnol.dic",
                             "Dictionnaire-italien.dic", "Dictionnaire-portugais.dic"}) {
        std::vector<WeightedWord> words;
        ASSERT_TRUE(ReadWeightedWordFile(kBin + name, words)) << name;
        EXPECT_GT(words.size(), 10000u) << name;
        // The build gives weight 19 to the most frequent word and 18 to the next two, so 20 is
        // never reached. The assertion is fatal so that a bad file reports one word instead of
        // thousands.
        for (const WeightedWord& w : words)
            ASSERT_LT(w.weight, 20.0f) << name << " " << w.word;
    }
}

TEST_F(ShippedDictionaries, IrregularWordsAreAtMostFiveHundredAndHoldTheClassics) {
    // Binary mode keeps the bytes as written: a carriage return at the end of a line would stay in
    // the word and make the comparisons below fail.
    std::ifstream in(kBin + "liste-mots-irreguliers.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);)
        words.push_back(line);
    EXPECT_LE(words.size(), 500u);
    for (const char* word : {"femme", "monsieur", "oignon", "second", "août"})
        EXPECT_NE(std::find(words.begin(), words.end(), L(word)), words.end()) << word;
}

} // namespace
