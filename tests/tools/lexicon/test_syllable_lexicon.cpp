// The syllable lexicon writer: written syllables from the program's cut, the spoken spelling rules, the file
// the reader loads, and the agreement of the spoken syllables with espeak-ng's phonemes of the whole word.
#include "platform/system/cp1252.h"
#include "tools/lexicon/pronunciation.h"
#include "tools/lexicon/syllable_lexicon.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Checks the lexicon from single syllables up to a whole word list. The first two tests feed
// hand-cut syllables to the spelling rules and the entry builder, so a failure there does not
// depend on the cutter. The third writes a file and loads it into the program's shared table,
// which it must empty again. The last compares built entries with espeak-ng's phonemes and accepts
// a partial match.
TEST(SyllableLexicon, SpokenSyllablesFollowTheRules) {
    struct Case {
        std::vector<std::string> written;
        std::string spoken; // joined with "_"
    };
    const Case cases[] = {
        {{"pe", "tit"}, "pe_ti"},
        {{"mai", "son"}, "mai_zon"},
        {{"al", "le", "mand"}, "a_le_mand"},
        {{"ac", "cent"}, "ak_cent"},
        {{"na", "tion"}, "na_sion"},
        {{"ques", "tion"}, "quesse_tion"},
        {{"chan", "ter"}, "chant_t\xE9"},
        {{"chan", "tait"}, "chant_taie"},
        {{"\xE9", "cole"},
         "\xE9"
         "e_cole"},
        {{"en", "fant"}, "ant_fant"},
    };
    for (const Case& c : cases) {
        std::string spoken;
        // The whole word goes in with the index, since neighbours change a syllable: "son" becomes
        // "zon" after "mai".
        for (size_t i = 0; i < c.written.size(); ++i)
            spoken += (i ? "_" : "") + lexicon::SpokenSyllable(c.written, i);
        EXPECT_EQ(spoken, c.spoken) << c.written[0];
    }
}

TEST(SyllableLexicon, EntriesJoinAFinalMuteESyllableAndRefuseWhatIsNotTheWord) {
    LexiconEntry entry;
    ASSERT_TRUE(lexicon::MakeSyllableEntry("chante", {"chan", "te"}, entry));
    EXPECT_EQ(entry.writtenSplit, "chan_te");
    EXPECT_EQ(entry.writtenJoined, "chante");
    ASSERT_TRUE(lexicon::MakeSyllableEntry("pratique", {"pra", "ti", "que"}, entry));
    // "que" joins "ti" before it, so three written syllables leave two here, while writtenSplit
    // keeps the full cut.
    EXPECT_EQ(entry.writtenJoined, "pra_tique");
    EXPECT_FALSE(lexicon::MakeSyllableEntry("chante", {"chan", "ta"}, entry));
    // These syllables do spell the word, so a match alone is not enough for an entry.
    EXPECT_FALSE(lexicon::MakeSyllableEntry(std::string(30, 'a'), {std::string(30, 'a')}, entry));
    // The program's own cut gives the written syllables.
    EXPECT_EQ(lexicon::WrittenSyllables("chocolat"), (std::vector<std::string>{"cho", "co", "lat"}));
}

TEST(SyllableLexicon, TheFileIsReadBackByTheProgramsLoader) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("libp.lib").toStdString();
    EXPECT_EQ(lexicon::WriteSyllableLexicon(path, {"chocolat", "maison", "chat", "l'ami",
                                                   "\xE9"
                                                   "cole"}),
              4);
    EXPECT_EQ(LoadLexicon(path), 4);
    const LexiconEntry* maison = FindLexiconEntry(12, "maison");
    ASSERT_NE(maison, nullptr);
    EXPECT_EQ(maison->writtenSplit, "mai_son");
    EXPECT_EQ(maison->spokenSplit, "mai_zon");
    // The index counts letters from zero, m being 12; "é" is filed under "e", hence 4.
    ASSERT_NE(FindLexiconEntry(4, "\xE9"
                                  "cole"),
              nullptr);
    ResetLexicon();
}

TEST(SyllableLexicon, SpokenSyllablesAgreeWithTheWholeWordForMostWords) {
    lexicon::FrenchPhonemes& espeak = lexicon::FrenchPhonemes::Instance();
    if (!espeak.Available()) GTEST_SKIP() << "espeak-ng's French voice is missing";
    const std::vector<std::string> words = {"maison",   "chocolat", "petit",    "journal", "nation",   "fenêtre",
                                            "camarade", "tomate",   "papillon", "lapin",   "cheval",   "parler",
                                            "musique",  "bateau",   "fromage",  "jardin",  "montagne", "voiture"};
    std::vector<LexiconEntry> entries;
    for (const std::string& utf8 : words) {
        LexiconEntry entry;
        const std::string word = platform::Utf8ToCp1252(utf8);
        // Refused words never reach the rate, which covers the accepted entries only.
        if (lexicon::MakeSyllableEntry(word, lexicon::WrittenSyllables(word), entry)) entries.push_back(entry);
    }
    std::vector<std::string> misses;
    // If all 18 words are accepted, 11 must agree: 11/18 is 0.61, 10/18 only 0.56.
    const double rate = lexicon::SpokenSyllableAgreement(
        entries, [&espeak](const std::string& t) { return espeak.Phonemes(t); }, entries.size(), &misses);
    // The whole dictionary agrees for about 70% of its words (syllable-lexicon --check); these common words more.
    EXPECT_GE(rate, 0.6) << ::testing::PrintToString(misses);
}
