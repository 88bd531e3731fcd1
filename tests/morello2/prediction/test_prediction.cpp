// The prediction engine: the context scan, the list with its capitals, paging and no-repeat memory, the
// agreement filters and context rules as one table of cases, and the spelling suggestions; on a small fixture
// dictionary and on the real dic.lib and dcp.lib of the build.
#include "dictionary_fixture.h"
#include "morello2/language/grammar.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_rules.h"
#include "morello2/prediction/prediction_settings.h"
#include "morello2/prediction/spelling_suggestions.h"
#include "morello2/prediction/voice_notes.h"
#include "morello2/prediction/word_lookups.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string kBin = TELLARO_BIN_DIR "/";

void ResetAll() {
    ResetDictionaryTables();
    ResetAgreementState();
    ResetPredictionContext();
    ResetPredictionList();
    ResetPredictionWindowState();
    g_suggestionCount = 0;
}

// Context words and candidates with the categories the file gives them, most frequent first.
const std::pair<const char*, int> kFixtureWords[] = {
    {"le", 2},       {"la", 3},        {"les", 4},     {"un", 1},       {"une", 1},      {"chat", 17},
    {"arbre", 17},   {"arbres", 34},   {"maison", 16}, {"maisons", 33}, {"je", 30},      {"mange", 7},
    {"mangent", 10}, {"mangeons", 8},  {"mangez", 9},  {"manger", 11},  {"mangé", 12},   {"mangée", 13},
    {"vite", 19},    {"est", 7},       {"a", 7},       {"de", 20},      {"pas", 19},     {"ne", 21},
    {"dans", 20},    {"pour", 20},     {"ce", 21},     {"grand", 26},   {"grande", 25},  {"petit", 26},
    {"tous", 21},    {"plusieurs", 1}, {"que", 23},    {"parce", 23},   {"c'", 21},      {"il", 21},
    {"à", 20},       {"qui", 21},      {"en", 20},     {"si", 23},      {"soir", 17},    {"jamais", 19},
    {"grands", 28},  {"rien", 21},     {"elles", 21},  {"sont", 10},    {"parties", 15}, {"partie", 13},
    {"partis", 14},  {"beaucoup", 19}, {"afin", 19},   {"2", 0},        {"très", 19},    {"contents", 28},
};

class Prediction : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        float f = 50000.0f;
        for (const auto& [word, category] : kFixtureWords) {
            const std::string w = W(word);
            g_mainDictionary.Append(WordBucket(w), {w, f, category, 0});
            f -= 10.0f;
        }
    }
    void TearDown() override { ResetAll(); }

    // The context of a typed text, then the list for its last word.
    static std::vector<std::string> ListFor(const std::string& utf8) {
        const TypedText typed = SplitTypedText(W(utf8.c_str()));
        g_keyboardTypedText = typed.context;
        UpdatePredictionContext();
        FillPredictionList(typed.word.empty() ? -1 : LetterIndex(typed.word[0]), typed.word);
        std::vector<std::string> out;
        for (const std::string& s : g_predictionSuggestions)
            if (!s.empty()) out.push_back(s);
        return out;
    }
};

TEST_F(Prediction, ContextOfTheTypedText) {
    struct Case {
        const char* text;
        const char* word;
        const char* before;
        int atStart;
    };
    const Case cases[] = {
        {"le chat ma", "chat", "le", 0},
        {"le chat. ma", "", "", 0},
        {"chat. le ma", "le", "", 0},
        {"J ma", "j", "", 1},
        {"l'enfant mange ", "mange", "lenfant", 0},
        {"", "", "", 1},
        {"  ,;  ", "", "", 1},
    };
    for (const Case& c : cases) {
        ResetPredictionContext();
        ResetAgreementState();
        g_keyboardTypedText = W(c.text);
        UpdatePredictionContext();
        EXPECT_EQ(g_contextWord, W(c.word)) << c.text;
        EXPECT_EQ(g_contextWordBefore, W(c.before)) << c.text;
        EXPECT_EQ(g_contextAtTextStart, c.atStart) << c.text;
    }
    // A stop before the word being typed starts the sentence afresh: no agreement is carried over.
    g_keyboardTypedText = W("les chats. ma");
    UpdatePredictionContext();
    EXPECT_EQ(g_agreementState, 0);
    EXPECT_EQ(g_expectedPerson, 0);
    EXPECT_EQ(g_contextCategory, -1);
    // After "été" the previous word stays the one before it and the determiner's agreement comes back.
    ResetPredictionContext();
    g_keyboardTypedText = W("la maison a ma");
    UpdatePredictionContext();
    g_keyboardTypedText = W("la maison a été ma");
    UpdatePredictionContext();
    EXPECT_EQ(g_contextIsEte, 1);
    EXPECT_EQ(g_contextWord, "a");
}

TEST_F(Prediction, ElidedWordIsThePreviousWordInTheEditor) {
    const TypedText t = SplitTypedText("l'en");
    EXPECT_EQ(t.word, "en");
    g_keyboardTypedText = t.context;
    UpdatePredictionContext();
    EXPECT_EQ(g_contextWord, "l'");
}

TEST_F(Prediction, CapitalsOfWhatWasTyped) {
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "bo", false), "bonjour");
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "Bo", false), "Bonjour");
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "BO", false), "BONJOUR");
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "B", false), "Bonjour");
    EXPECT_EQ(SuggestionDisplayForm("bonjour", "bo", true), "BONJOUR");
    EXPECT_EQ(SuggestionDisplayForm(W("été"), W("É"), false), W("Été"));
}

TEST_F(Prediction, ListAfterADeterminerKeepsTheGrammarAndFillsUp) {
    // After "le", a masculine noun passes the rules first; the fill-up adds what agrees with "le".
    std::vector<std::string> list = ListFor("le ar");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "arbre");
    EXPECT_EQ(std::count(list.begin(), list.end(), "arbres"), 0) << "a plural after le";
    list = ListFor("la ma");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "maison");
    // Capitals of what was typed.
    list = ListFor("la MA");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "MAISON");
}

TEST_F(Prediction, NoRepeatWorksAfterACapitalAndStaysBounded) {
    g_noRepeatActive = 1;
    const std::vector<std::string> first = ListFor("la Ma");
    ASSERT_FALSE(first.empty());
    const std::vector<std::string> second = ListFor("la Ma");
    EXPECT_EQ(std::count(second.begin(), second.end(), first[0]), 0) << first[0] << " proposed again";
    g_noRepeatWholeList = 1;
    for (int i = 0; i < kProposedWordsLimit + 50; ++i)
        g_proposedWords.push_back("x");
    ListFor("le ar");
    EXPECT_EQ(g_proposedWords.back(), "arbre");
    EXPECT_LE(static_cast<int>(g_proposedWords.size()), kProposedWordsLimit);
    // Paging forgets them.
    ScrollPredictionList(-1, false, 0);
    EXPECT_TRUE(g_proposedWords.empty());
}

TEST_F(Prediction, PageSizeFiveHasBlankRowsAndChoicesStayInTheTable) {
    g_suggestionPageSize = 5;
    const TypedText typed = SplitTypedText("m");
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    const PredictionRows rows = FillPredictionList(LetterIndex('m'), "m");
    ASSERT_EQ(rows.windowRows.size(), 10u);
    EXPECT_EQ(rows.windowRows[1], "");
    EXPECT_EQ(rows.caretRows[2].substr(0, 5), "F2   ");
    EXPECT_EQ(SuggestionRowForChoice(2), 4);
    EXPECT_EQ(SuggestionRowForChoice(6), -1);
    g_suggestionPageSize = 10;
    EXPECT_EQ(SuggestionRowForChoice(11), 11);
    EXPECT_EQ(SuggestionRowForChoice(12), -1);
    EXPECT_EQ(SuggestionRowForChoice(-1), -1);
    // A page size from a project file beyond the table still gives at most 12 rows.
    g_suggestionPageSize = 40;
    const PredictionRows many = FillPredictionList(LetterIndex('m'), "m");
    EXPECT_LE(many.windowRows.size(), 12u);
}

TEST_F(Prediction, PagingMovesTheOffset) {
    ScrollPredictionList(-1, false, 10);
    EXPECT_EQ(g_suggestionPageOffset, 0);
    ScrollPredictionList(1, false, 7);
    EXPECT_EQ(g_suggestionPageOffset, 0) << "no further page";
    ScrollPredictionList(1, true, 10);
    EXPECT_EQ(g_suggestionPageOffset, 1);
    ScrollPredictionList(1, false, 10);
    EXPECT_EQ(g_suggestionPageOffset, 11);
    const std::vector<std::string> all = [] {
        g_suggestionPageOffset = 0;
        return ListFor("m");
    }();
    g_suggestionPageOffset = 1;
    const std::vector<std::string> later = ListFor("m");
    ASSERT_GE(all.size(), 2u);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later[0], all[1]);
}

TEST_F(Prediction, AbbreviationRowsComeFirstAndKeepTheirCapitals) {
    g_useAbbreviations = 1;
    g_abbreviations = {{"ma", "Madame Martin"}};
    const PredictionRows rows = FillPredictionList(LetterIndex('m'), "ma");
    EXPECT_EQ(g_predictionSuggestions[0], "Madame Martin");
    EXPECT_EQ(g_suggestionIsAbbreviation[0], 1);
    // Only an abbreviation matches: it is listed, the result is empty.
    g_abbreviations = {{"zq", "Zoé Quentin"}};
    const PredictionRows only = FillPredictionList(LetterIndex('z'), "zq");
    EXPECT_EQ(only.windowRows.size(), 1u);
    EXPECT_EQ(only.first, "");
    (void)rows;
}

// One row per rule: the text before the candidate, the candidate and its category, the function that the rule
// belongs to (A the agreement filter, D the determiner filter, R the context rules) and its answer.
struct RuleCase {
    const char* rule;
    char function;
    const char* text;
    const char* candidate;
    int category;
    int expected;
    float frequency = 0.0f;
};

const RuleCase kRuleCases[] = {
    {"6.105/1 user word of priority 20", 'A', "le ", "zut", 11, 1, 60000.0f},
    {"6.105/2 determiner then pronoun", 'A', "le ", "il", 21, 0},
    {"6.105/3 pas de + noun", 'A', "pas de ", "maison", 16, 1},
    {"6.105/3 pas de + verb", 'A', "pas de ", "mange", 7, 0},
    {"6.105/4 adjective then ce", 'A', "grand ", "ce", 21, 1},
    {"6.105/6 ne pas", 'A', "ne ", "pas", 19, 1},
    {"6.105/7 noun then de", 'A', "le chat ", "de", 20, 1},
    {"6.105/12 être then adverb", 'A', "il est ", "vite", 19, 1},
    {"6.105/12 être then noun", 'A', "il est ", "maison", 16, 0},
    {"6.105/13 participle without auxiliary", 'A', "vite ", "mangé", 12, 0},
    {"6.105/16 j then first person", 'A', "j ", "mange", 5, 1},
    {"6.105/17 la then plural", 'A', "la ", "maisons", 33, 0},
    {"6.105/18 plusieurs then plural", 'A', "plusieurs ", "maisons", 33, 1},
    {"6.105/18 plusieurs then singular", 'A', "plusieurs ", "maison", 16, 0},
    {"6.105/25 tous les", 'A', "tous ", "les", 4, 1},
    {"6.105/42 dans then determiner", 'A', "dans ", "la", 3, 1},
    {"6.105/42 dans then infinitive", 'A', "dans ", "manger", 11, 0},
    {"6.105/43 pour then infinitive", 'A', "pour ", "manger", 11, 1},
    {"6.105/43 pour then noun", 'A', "pour ", "chat", 17, 0},
    {"6.105/48 ce then masculine noun", 'A', "ce ", "soir", 17, 1},
    {"6.105/48 ce then infinitive", 'A', "ce ", "manger", 11, 0},
    {"6.105/57 ne then person 5", 'A', "ne ", "mangez", 9, 1},
    {"6.105/57 ne then person 4", 'A', "ne ", "mangeons", 8, 0},
    {"6.105/59 undecided after a verb", 'A', "il mange ", "vite", 19, -1},
    {"6.105/71 a number above one then plural", 'A', "à 2 ", "maisons", 33, 1},
    {"6.105/71 a number above one then singular", 'A', "à 2 ", "maison", 16, 0},
    {"6.105/74 undecided after à and a verb", 'A', "à mange ", "vite", 19, -1},
    {"6.105 determiner filter: la rejects a masculine noun", 'D', "la ", "chat", 17, 0},
    {"6.105 determiner filter: la accepts a feminine noun", 'D', "la ", "maison", 16, 1},
    {"6.105 determiner filter: de accepts an infinitive", 'D', "de ", "manger", 11, 1},
    {"6.105 determiner filter: les rejects a singular", 'D', "les ", "grand", 26, 0},
    {"6.107/19 j then first person", 'R', "oui j ", "mange", 5, 1},
    {"6.107/19 j then fourth person", 'R', "oui j ", "mangeons", 8, 0},
    {"6.107/20 c' then est", 'R', "c' ", "est", 7, 1},
    {"6.107/20 c' then noun", 'R', "c' ", "arbre", 17, 0},
    {"6.107/21 parce then a noun", 'R', "parce ", "arbre", 17, 0},
    {"6.107/27 un then masculine", 'R', "un ", "arbre", 17, 1},
    {"6.107/27 un then feminine", 'R', "un ", "maison", 16, 0},
    {"6.107/35 le then masculine noun", 'R', "le ", "arbre", 17, 1},
    {"6.107/35 le then feminine noun", 'R', "le ", "maison", 16, 0},
    {"6.107/40 les then plural noun", 'R', "les ", "arbres", 34, 1},
    {"6.107/40 les then singular noun", 'R', "les ", "arbre", 17, 0},
    {"6.107/13 être then agreeing participle", 'R', "elles sont ", "parties", 15, 1},
    {"6.107/13 être then participle of another gender", 'R', "elles sont ", "partis", 14, 0},
    {"6.107/87 verb then verb", 'R', "il mange ", "mangent", 10, 0},
    {"6.107/104 start of the text: after a first j any verb", 'R', "j ", "mangeons", 8, 1},
    {"6.107/113 start of the text: no verb", 'R', "", "mangent", 10, 0},
    {"6.107/113 start of the text: a determiner", 'R', "", "les", 4, 1},
    {"6.107/113 unknown previous word", 'R', "oui 2 ", "arbre", 17, 0},
};

TEST_F(Prediction, FilterAndContextRulesTable) {
    for (const RuleCase& c : kRuleCases) {
        ResetPredictionContext();
        ResetAgreementState();
        const std::string candidate = W(c.candidate);
        const int bucket = WordBucket(candidate);
        // The candidate as its own entry at the end of its bucket.
        DictionaryTable saved = g_mainDictionary;
        g_mainDictionary.Append(bucket, {candidate, c.frequency == 0.0f ? 1.0f : c.frequency, c.category, 0});
        const int position = g_mainDictionary.Count(bucket) - 1;
        // The context is brought up to date at every word typed, as while typing.
        const std::string text = W(c.text);
        for (std::size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || (text[i] == ' ' && i > 0)) {
                g_keyboardTypedText = text.substr(0, i) + (i == text.size() ? candidate.substr(0, 1) : " x");
                UpdatePredictionContext();
            }
        // The start-of-text reset of the list.
        if ((g_contextNoPreviousWord == 1 || g_contextAtTextStart == 1) && g_contextWord != "j" &&
            g_contextWord != "l") {
            g_contextWord.clear();
            g_contextWordBefore.clear();
            g_contextCategory = g_contextCategoryBefore = 0;
            g_contextAtTextStart = 1;
        }
        const ContextClasses context = ComputeContextClasses();
        int answer = 0;
        if (c.function == 'A') answer = AgreementFilter(bucket, position, context);
        if (c.function == 'D') answer = DeterminerAgreementFilter(bucket, position);
        if (c.function == 'R') answer = ContextRulesVerdict(bucket, position, context);
        EXPECT_EQ(answer, c.expected) << c.rule << " [" << c.text << c.candidate << "]";
        g_mainDictionary = saved;
    }
}

TEST(SpellingDistance, AccentsCapitalsAndLength) {
    EXPECT_EQ(WordDistance("e", W("é")), 0);
    EXPECT_EQ(WordDistance(W("é"), "E"), 1);
    EXPECT_EQ(WordDistance("chat", "chats"), 1);
    EXPECT_EQ(WordDistance("ecole", W("école")), 0);
    EXPECT_EQ(WordDistance("", "abc"), 3);
    EXPECT_EQ(LetterSubstitutionCost('o', '\xF6'), 1);
    EXPECT_EQ(LetterSubstitutionCost('\xE7', 'c'), 0);
    // A first word longer than the usual row is measured, not overrun.
    const std::string longWord(255, 'a');
    EXPECT_EQ(WordDistance(longWord, std::string(250, 'a')), 5);
}

// The real dictionaries of the build.
class RealDictionaries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ResetAll();
        s_loaded = LoadMainDictionaryFile(kBin + "dic.lib", kBin + "no-user-words.dic", g_mainDictionary).opened;
        LoadSpellingDictionaryFiles(kBin + "dcp.lib", kBin + "no-user-words.dic");
    }
    static void TearDownTestSuite() { ResetAll(); }
    void SetUp() override {
        ASSERT_TRUE(s_loaded) << "dic.lib is missing: the lexicon step did not run";
        ResetPredictionContext();
        ResetAgreementState();
        ResetPredictionList();
    }
    static inline bool s_loaded = false;
};

TEST_F(RealDictionaries, SoundAlikesKeepTheCapitals) {
    struct Case {
        const char* typed;
        const char* first;
    };
    const Case cases[] = {{"fote", "faute"},         {"Fote", "Faute"},  {"FOTE", "FAUTE"},
                          {"farmacie", "pharmacie"}, {"ecole", "école"}, {"Ecol", "École"}};
    for (const Case& c : cases) {
        for (SuggestionSearch search : {SuggestionSearch::ContextMenu, SuggestionSearch::SpellingWindow}) {
            const std::vector<std::string> s = SpellingSuggestions(W(c.typed), search);
            ASSERT_FALSE(s.empty()) << c.typed;
            EXPECT_EQ(s[0], W(c.first)) << c.typed;
            EXPECT_LE(s.size(), 20u);
        }
    }
    EXPECT_EQ(g_spellingWord, "ecol");
    // The second character decides the full capitals.
    const std::vector<std::string> mixed = SpellingSuggestions("eCOL", SuggestionSearch::ContextMenu);
    ASSERT_FALSE(mixed.empty());
    EXPECT_EQ(mixed[0], platform::ToUpper1252(mixed[0]));
    // The context menu's table is appended to and bounded.
    g_suggestionCount = 95;
    FindContextSuggestions("fote");
    EXPECT_EQ(g_suggestionCount, kSuggestionTableSize);
}

TEST_F(RealDictionaries, ListForATypedSentence) {
    const TypedText typed = SplitTypedText("le petit ch");
    g_keyboardTypedText = typed.context;
    UpdatePredictionContext();
    const PredictionRows rows = FillPredictionList(LetterIndex('c'), typed.word);
    ASSERT_FALSE(rows.first.empty());
    for (const std::string& s : g_predictionSuggestions)
        if (!s.empty()) {
            EXPECT_EQ(s.substr(0, 2), "ch") << s;
        }
    EXPECT_EQ(rows.windowRows[0], "  " + rows.first + std::string(50, ' '));
    EXPECT_EQ(rows.caretRows[0], "F1   " + rows.first);
    // A verb after its subject agrees in person.
    for (const char* text : {"les enfants mang", "je mang"}) {
        const TypedText t = SplitTypedText(text);
        g_keyboardTypedText = t.context;
        UpdatePredictionContext();
        const std::string first = FillPredictionList(LetterIndex('m'), t.word).first;
        EXPECT_EQ(first, std::string(text).substr(0, 2) == "je" ? "mange" : "mangent") << text;
    }
}

TEST_F(RealDictionaries, BadInputGivesAnEmptyListNotACrash) {
    const std::string longWord(255, 'b');
    const std::string punctuation = ".,;!?:";
    for (const std::string& text :
         {longWord, punctuation, std::string("  "), longWord + " " + longWord + " b", std::string("\x92\x92\x92")}) {
        const TypedText t = SplitTypedText(text);
        g_keyboardTypedText = t.context;
        UpdatePredictionContext();
        const PredictionRows rows = FillPredictionList(t.word.empty() ? -1 : LetterIndex(t.word[0]), t.word);
        if (text == longWord) {
            EXPECT_TRUE(rows.first.empty());
        }
        SpellingSuggestions(t.word, SuggestionSearch::ContextMenu);
        SpellingSuggestions(text, SuggestionSearch::SpellingWindow);
    }
    EXPECT_TRUE(SpellingSuggestions("", SuggestionSearch::ContextMenu).empty());
    EXPECT_TRUE(SpellingSuggestions(".,;", SuggestionSearch::ContextMenu).size() <= 20u);
}

TEST(MissingDictionaries, EmptyListAndNoSuggestions) {
    ResetAll();
    TempFolder folder;
    const std::string truncated = folder.Write("dic.lib", std::string("\x01\x00\x00\x00maison", 10));
    DictionaryTable table;
    LoadMainDictionaryFile(folder.File("missing.lib"), folder.File("none.dic"), g_mainDictionary);
    LoadMainDictionaryFile(truncated, folder.File("none.dic"), g_mainDictionary);
    g_keyboardTypedText = "le ma";
    UpdatePredictionContext();
    EXPECT_EQ(FillPredictionList(LetterIndex('m'), "ma").first, "");
    folder.Write("dcp.lib", "fo\n");
    LoadSpellingDictionaryFiles(folder.File("dcp.lib"), folder.File("none.dic"));
    EXPECT_TRUE(SpellingSuggestions("fote", SuggestionSearch::ContextMenu).empty());
    ResetAll();
}

} // namespace

TEST(VoiceNotesAndLinks, TagsFilesAndTargets) {
    EXPECT_EQ(VoiceNoteTag(7), "  E<0007.wav>  ");
    EXPECT_EQ(VoiceNoteTag(1234), "  E<1234.wav>  ");
    EXPECT_EQ(VoiceNoteFileOfTag("E<0007.wav>"), std::optional<std::string>("0007.wav"));
    EXPECT_EQ(VoiceNoteFileOfTag("  E<0007.wav>  "), std::optional<std::string>("0007.wav"));
    // The document's text can never name another file.
    for (const char* hostile :
         {"E<..\\x.wav>", "E<../../etc/passwd>", "E<0007.wav/../../x.wav>", "E<.wav>", "E<7.exe>"})
        EXPECT_FALSE(VoiceNoteFileOfTag(hostile).has_value()) << hostile;

    EXPECT_EQ(LinkTargetOfText("$$le site<http://www.exemple.fr>"), "http://www.exemple.fr");
    EXPECT_EQ(LinkTargetOfText("  https://ici.fr"), "https://ici.fr");
    EXPECT_EQ(LinkTargetOfText("www.la.fr"), "https://www.la.fr");
    for (const char* good : {"https://ici.fr/page?a=1", "http://exemple.fr", "mailto:eleve@ecole.fr"})
        EXPECT_TRUE(IsOpenableLinkTarget(good)) << good;
    for (const char* bad : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "--help", "https://",
                            "ftp://ici.fr", "smb://serveur/partage", ""})
        EXPECT_FALSE(IsOpenableLinkTarget(bad)) << bad;
}

TEST(WordLookups, AddressesCarryTheWordEncoded) {
    EXPECT_EQ(LookupAddress(LookupKind::Encyclopedia, W("école")), "https://fr.vikidia.org/wiki/%C3%A9cole");
    EXPECT_EQ(LookupAddress(LookupKind::WebSearch, "a&b=c d"), "https://www.google.com/search?q=a%26b%3Dc%20d");
    EXPECT_EQ(LookupAddress(LookupKind::ImageSearch, "chat"), "https://www.google.com/search?q=chat&tbm=isch");
    EXPECT_EQ(LookupAddress(LookupKind::Synonyms, "../x"), "https://www.cnrtl.fr/synonymie/..%2Fx");
    EXPECT_EQ(LookupAddress(LookupKind::Definition, ""), "");
}

TEST(TextHelpers, SilentHAndSilentEStems) {
    for (const char* word : {"Théâtral", "bonheur", "Rhumes"})
        EXPECT_TRUE(HasMuteHStem(W(word))) << word;
    EXPECT_FALSE(HasMuteHStem("hache"));
    for (const char* word : {"Remerciements", "soieries"})
        EXPECT_TRUE(HasMuteEStem(W(word))) << word;
    EXPECT_FALSE(HasMuteEStem("ciment"));
}

TEST(TextHelpers, SpelledLetterNames) {
    EXPECT_EQ(SpelledLetterName(","), "virgule");
    EXPECT_EQ(SpelledLetterName("V"), W("vé."));
    EXPECT_EQ(SpelledLetterName("b"), "b");
    EXPECT_EQ(SpelledLetterName(W("é")), "e-accent-aigu.");
    EXPECT_EQ(SpelledLetterName(W("É")), "e-accent-aigu.") << "without regard to case";
    EXPECT_EQ(SpelledLetterName("x"), "ixe");
    EXPECT_EQ(SpelledLetterName("\""), "guillemet");
    EXPECT_EQ(SpelledLetterName("\x80"), "euro");
    EXPECT_EQ(SpelledLetterName(""), "");
}
