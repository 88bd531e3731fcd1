// The grammar heuristics over a small dictionary: categories, agreement on real phrases, successor and pronoun
// rules, and the -ent test.
#include "language_fixture.h"
#include "morello2/language/grammar.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"

#include <gtest/gtest.h>

namespace {

class Grammar : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDictionaryTables();
        ResetAgreementState();
        ResetPredictionContext();
        // Category codes as the dictionary file carries them.
        const std::pair<const char*, int> words[] = {
            {"petite", 25}, {"petit", 26},   {"petites", 29},  {"petits", 28}, {"grands", 28},  {"grandes", 29},
            {"maison", 16}, {"maisons", 33}, {"arbre", 17},    {"arbres", 34}, {"parties", 15}, {"partis", 14},
            {"parti", 12},  {"partie", 13},  {"sont", 10},     {"est", 7},     {"a", 7},        {"d", 5},
            {"l", 11},      {"parler", 11},  {"son", 17},      {"sous", 33},   {"sien", 17},    {"le", 2},
            {"ment", 7},    {"ment", 10},    {"parlent", 10},  {"parlent", 7}, {"chat", 17},    {"chat", 24},
            {"vite", 19},   {"mais", 23},    {"chantent", 10},
        };
        for (const auto& [word, category] : words) {
            const std::string w = W(word);
            g_mainDictionary.Append(WordBucket(w), {w, 1.0f, category, 0});
        }
        g_entryWords.Append(LetterIndex('m'), "moment");
    }
    void TearDown() override {
        ResetDictionaryTables();
        ResetAgreementState();
        ResetPredictionContext();
    }

    // Whether a word of the dictionary agrees with the current state.
    bool Agrees(const char* utf8) {
        const std::string w = W(utf8);
        const int bucket = WordBucket(w);
        const DictionaryTable& t = PredictionDictionary();
        for (int i = 0; i < t.Count(bucket); ++i)
            if (t.Entry(bucket, i).word == w) return MatchesAgreementState(bucket, i, w);
        ADD_FAILURE() << utf8 << " is not in the test dictionary";
        return false;
    }
};

TEST_F(Grammar, Categories) {
    EXPECT_EQ(GetWordCategory("L"), 1);
    EXPECT_EQ(GetWordCategory("d"), 20); // whatever the dictionary holds
    EXPECT_EQ(GetWordCategory("j"), 30);
    EXPECT_EQ(GetWordCategory("T"), 21);
    EXPECT_EQ(GetWordCategory("MAISON"), 16);
    EXPECT_EQ(GetWordCategory("chat"), 17); // the first equal entry
    EXPECT_EQ(GetWordCategory("absent"), 0);
    EXPECT_EQ(GetWordCategory(""), 0);
    EXPECT_TRUE(IsInDico(""));
    EXPECT_TRUE(IsInDico("Arbre"));
    EXPECT_FALSE(IsInDico("arbrisseau"));
    EXPECT_FALSE(IsInfinitive("l")); // refused even though the dictionary lists it
    EXPECT_TRUE(IsInfinitive("parler"));
    EXPECT_FALSE(IsConjugatedVerb("d"));
    EXPECT_TRUE(IsConjugatedVerb("sont"));
    EXPECT_TRUE(IsParticiple("partie"));
    EXPECT_TRUE(IsAdjective("chat")); // an equal entry of another category does not stop the walk
    EXPECT_FALSE(IsAdjective(""));
    EXPECT_FALSE(IsCommonNoun("son"));
    EXPECT_FALSE(IsCommonNoun("sous"));
    EXPECT_TRUE(IsCommonNoun("pompage")); // from the list of nouns, without the dictionary
    EXPECT_TRUE(IsCommonNoun("maisons"));
    EXPECT_FALSE(IsCommonNoun("petite"));
}

TEST_F(Grammar, ListTests) {
    EXPECT_TRUE(IsDeterminer("certains"));
    EXPECT_FALSE(IsCoreDeterminer("certains"));
    EXPECT_TRUE(IsCoreDeterminer("toute"));
    EXPECT_FALSE(IsNonDefiniteDeterminer("le"));
    EXPECT_TRUE(IsNonDefiniteDeterminer(W("onzième")));
    EXPECT_FALSE(IsDeterminer("Le")); // case-sensitive
    EXPECT_TRUE(IsPreposition(W("malgré")));
    EXPECT_TRUE(IsInvariableWord(W("à peine")));
    EXPECT_TRUE(IsPronoun("le mien"));
    EXPECT_TRUE(IsPronoun(W("celui-là")));
    EXPECT_TRUE(IsStandalonePronoun("dont"));
    EXPECT_TRUE(IsAvoirForm(W("eûmes")));
    EXPECT_TRUE(IsAvoirForm("avoir"));
    EXPECT_TRUE(IsEtreForm(W("être")));
    EXPECT_TRUE(IsEtreForm("fut"));
    EXPECT_FALSE(IsEtreForm(""));
    EXPECT_TRUE(IsPreverbalClitic("m'"));
    EXPECT_FALSE(IsPreverbalClitic("le"));
}

TEST_F(Grammar, AgreementOnRealPhrases) {
    // la petite maison
    ASSERT_TRUE(UpdateDeterminerAgreement(0, "la"));
    EXPECT_EQ(g_agreementState, 2);
    EXPECT_TRUE(Agrees("petite"));
    EXPECT_TRUE(Agrees("maison"));
    EXPECT_FALSE(Agrees("petit"));
    EXPECT_FALSE(Agrees("arbre"));
    // les petites maisons, les grands arbres
    ASSERT_TRUE(UpdateDeterminerAgreement(0, "les"));
    EXPECT_EQ(g_agreementState, 6);
    EXPECT_EQ(g_expectedPerson, 6);
    for (const char* w : {"petites", "maisons", "grands", "arbres"})
        EXPECT_TRUE(Agrees(w)) << w;
    EXPECT_FALSE(Agrees("petite"));
    EXPECT_FALSE(Agrees("arbre")); // a masculine singular noun after "les"
    // le ...: a feminine singular noun is refused
    ASSERT_TRUE(UpdateDeterminerAgreement(0, "le"));
    EXPECT_EQ(g_agreementState, 1);
    EXPECT_FALSE(Agrees("maison"));
    EXPECT_TRUE(Agrees("arbre"));
    // elles sont parties
    ASSERT_TRUE(UpdatePronounAgreement("elles"));
    EXPECT_EQ(g_agreementState, 4);
    EXPECT_TRUE(Agrees("sont"));
    EXPECT_FALSE(Agrees("est"));
    EXPECT_TRUE(Agrees("parties"));
    EXPECT_FALSE(Agrees("partis"));
    EXPECT_TRUE(Agrees("grandes"));
    EXPECT_FALSE(Agrees("grands"));
    // ils sont partis
    ASSERT_TRUE(UpdatePronounAgreement("ils"));
    EXPECT_EQ(g_agreementState, 5);
    EXPECT_TRUE(Agrees("partis"));
    EXPECT_FALSE(Agrees("parties"));
    EXPECT_TRUE(Agrees("grands"));
    EXPECT_FALSE(Agrees("petites"));
}

TEST_F(Grammar, AgreementRules) {
    g_expectedPerson = 3;
    EXPECT_TRUE(Agrees("est"));   // 7
    EXPECT_FALSE(Agrees("sont")); // 10
    g_expectedPerson = 0;
    EXPECT_TRUE(Agrees("sont"));
    EXPECT_FALSE(MatchesAgreementState(0, 0, "")); // an empty word
    EXPECT_FALSE(MatchesAgreementState(0, 999, "x"));
    g_agreementState = 9; // a state no rule knows refuses nouns, adjectives and participles
    EXPECT_FALSE(Agrees("maison"));
    EXPECT_TRUE(Agrees("vite"));

    g_contextWord = "qui";
    EXPECT_FALSE(UpdateDeterminerAgreement(0, "la"));
    g_contextWord = "la";
    EXPECT_TRUE(UpdateDeterminerAgreement(0, "la"));
    EXPECT_EQ(g_savedAgreementState, 2);
    g_expectedPerson = 3;
    EXPECT_TRUE(UpdateDeterminerAgreement(1, "des")); // with the flag: the state only
    EXPECT_EQ(g_agreementState, 0);
    EXPECT_EQ(g_expectedPerson, 3);
    EXPECT_TRUE(UpdateDeterminerAgreement(0, "des"));
    EXPECT_EQ(g_agreementState, 6);
    EXPECT_EQ(g_expectedPerson, 6);
    EXPECT_FALSE(UpdatePronounAgreement("qui"));
    EXPECT_FALSE(UpdatePronounAgreement("que"));
    g_contextCategoryBefore = 30;
    EXPECT_FALSE(UpdatePronounAgreement("nous"));
    EXPECT_TRUE(UpdatePronounAgreement(W("nous-mêmes")));
    EXPECT_EQ(g_expectedPerson, 4);
    // After "l'" a noun sets the state from its own gender.
    g_contextWordBefore = "l'";
    g_contextCategory = 16;
    EXPECT_FALSE(UpdateDeterminerAgreement(0, "arbre"));
    EXPECT_EQ(g_agreementState, 2);
}

TEST_F(Grammar, SuccessorRule) {
    // After "a", a form of avoir: only the masculine singular participle, and the state becomes masc. singular.
    g_contextCategory = 7;
    EXPECT_FALSE(IsAllowedAfterCategory(7, 24, "a", "rapide"));
    EXPECT_FALSE(IsAllowedAfterCategory(7, 13, "a", "partie"));
    g_agreementState = 0;
    EXPECT_TRUE(IsAllowedAfterCategory(7, 12, "a", "parti"));
    EXPECT_EQ(g_agreementState, 1);
    EXPECT_FALSE(IsAllowedAfterCategory(7, 23, "a", "mais"));
    EXPECT_TRUE(IsAllowedAfterCategory(7, 23, "a", "cependant"));
    // After "est", a form of être: the four participles, never "été".
    EXPECT_TRUE(IsAllowedAfterCategory(7, 15, "est", "parties"));
    EXPECT_TRUE(IsAllowedAfterCategory(7, 13, "est", "partie"));
    EXPECT_EQ(g_afterEtreForm, 1);
    EXPECT_FALSE(IsAllowedAfterCategory(7, 12, "est", W("été")));
    // After a plain verb the participles are skipped.
    EXPECT_FALSE(IsAllowedAfterCategory(7, 12, "mange", "parti"));
    EXPECT_TRUE(IsAllowedAfterCategory(7, 34, "mange", "arbres"));
    g_contextCategory = 0;
    EXPECT_TRUE(IsAllowedAfterCategory(2, 17, "le", "arbre"));
    EXPECT_FALSE(IsAllowedAfterCategory(2, 16, "le", "maison"));
    EXPECT_TRUE(IsAllowedAfterCategory(0, 0, "", ""));
    // A category outside the table allows nothing.
    EXPECT_FALSE(IsAllowedAfterCategory(-1, 17, "", "arbre"));
    EXPECT_FALSE(IsAllowedAfterCategory(35, 17, "", "arbre"));
    EXPECT_FALSE(IsAllowedAfterCategory(1000000, 17, "", "arbre"));
}

TEST_F(Grammar, SuccessorTableShape) {
    for (int p = 0; p < kSuccessorRowCount; ++p) {
        const SuccessorRow& row = g_successorCategories[p];
        ASSERT_GE(row.count, 1);
        ASSERT_LE(row.count, 35);
        for (int i = 0; i < row.count; ++i)
            EXPECT_TRUE(row.next[i] >= 0 && row.next[i] <= 34) << p;
    }
    EXPECT_EQ(g_successorCategories[23].count, 33);
    EXPECT_EQ(g_successorCategories[5].next[0], 13);
}

TEST_F(Grammar, PronounRules) {
    const struct {
        int b;
        int c;
        const char* w1;
        const char* w2;
        const char* w3;
        bool fits;
    } cases[] = {
        {30, 21, "je", "", "me", true},         {30, 0, "je", "", "me", true},
        {30, 5, "je", "", "mange", true},       {30, 7, "je", "", "mange", false},
        {30, 6, "tu", "", "manges", true},      {30, 5, "j'", "", "aime", true},
        {21, 5, "l", "j", "aime", true},        {21, 7, "l", "j", "aime", false},
        {21, 0, "nous", "", "en", true},        {21, 7, "nous", "", "mange", false},
        {21, 8, "nous", "", "mangeons", true},  {21, 7, "il", "", "mange", true},
        {21, 10, "elles", "", "mangent", true}, {23, 0, "qu'", "", "il", true},
        {23, 17, "qu'", "", "chat", false},     {23, 11, "ni", "", "manger", false},
        {23, 17, "ni", "", "chat", false},      {23, 7, "m'", "", "aime", true},
        {23, 17, "comme", "", "chat", true},    {23, 17, "mais", "", "chat", false},
        {23, 30, "lorsque", "", "je", true},    {23, 30, "lorsque", "", "il", false},
        {17, 17, "chat", "", "arbre", true},    {23, 17, "xyz", "", "arbre", false},
        {23, 0, "en", "", "temps", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitsPronounContext(c.b, c.c, W(c.w1), W(c.w2), W(c.w3)), c.fits) << c.w1 << " " << c.w3;
    // Rule 4: a plural noun before "leur" is the subject of a verb of person 6.
    g_contextCategoryBefore = 33;
    EXPECT_TRUE(FitsPronounContext(21, 10, "leur", "maisons", "parlent"));
    g_contextCategoryBefore = 0;
    EXPECT_TRUE(FitsPronounContext(21, 10, "leur", "", "parlent")); // rule 9: "leur" is no conjunction
}

TEST_F(Grammar, DeterminerCandidates) {
    const int s = LetterIndex('s');
    const DictionaryTable& t = PredictionDictionary();
    for (int i = 0; i < t.Count(s); ++i) {
        const DictionaryEntry& e = t.Entry(s, i);
        EXPECT_EQ(IsDeterminerCandidate(s, i), e.word != "sien") << e.word;
    }
    EXPECT_TRUE(IsDeterminerCandidate(LetterIndex('l'), 1)); // "le", category 2
    EXPECT_FALSE(IsDeterminerCandidate(s, 500));
    EXPECT_FALSE(IsDeterminerCandidate(-3, 0));
}

TEST_F(Grammar, EntEndings) {
    const int m = LetterIndex('m');
    EXPECT_EQ(IsEntEndingPronounced(m, "MENT"), 1); // the singular form comes first in the bucket
    EXPECT_EQ(g_lookupWord, "ment");
    EXPECT_EQ(IsEntEndingPronounced(LetterIndex('p'), "parlent"), -1);
    EXPECT_EQ(IsEntEndingPronounced(m, "moment"), 1); // from the entry-word list
    EXPECT_EQ(IsEntEndingPronounced(LetterIndex('c'), "chantent"), -1);
    EXPECT_EQ(IsEntEndingPronounced(LetterIndex('d'), "dent"), -1); // in neither list
    EXPECT_EQ(IsEntEndingPronounced(-1, "moment"), 0);
    EXPECT_EQ(IsEntEndingPronounced(99, "moment"), -1);
}

} // namespace
