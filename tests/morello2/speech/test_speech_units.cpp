// The speech units: long-text cuts, reading tags by their exact form, voice-note tags and links, numbers and
// signs spelled out, separators left out, and the editor range of every spoken character.
#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/speech_units.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Texts(const std::vector<SpeechSegment>& segments) {
    std::vector<std::string> texts;
    for (const SpeechSegment& s : segments)
        texts.push_back(s.text);
    return texts;
}

// The editor range of the word at position in segment k (0-based here).
std::pair<int, int> Range(const SpeechSegment& segment, int position, int length) {
    return {segment.sourceStart[size_t(position)], segment.sourceEnd[size_t(position + length - 1)]};
}

} // namespace

TEST(SpeechUnits, ALongTextIsCutAtTheFirstBlankAfterEvery49900Characters) {
    std::string text;
    while (text.size() < 120000)
        text += "abcdefghi ";
    const std::vector<SpeechSegment> segments = BuildSpeechSegments(text, 0, {});
    ASSERT_GE(segments.size(), 3u);
    // Character 49,899 is in a word that ends at 49,899; the first blank after it is at 49,909.
    EXPECT_EQ(segments[1].sourceStart.front(), 49909);
    EXPECT_EQ(segments[2].sourceStart.front(), 99809);
    EXPECT_EQ(segments[0].pause, 0);
    for (const SpeechSegment& s : segments)
        EXPECT_LT(s.text.size(), 65536u);
}

TEST(SpeechUnits, TagsAreTakenOnlyInTheirExactFormAndKeepTheHighlightInPlace) {
    struct Case {
        std::string text;
        std::vector<std::string> segments;
        std::vector<int> pauses;
    };
    const Case cases[] = {
        {"Un <#2> deux", {"Un ", " deux"}, {2, 0}},
        {"Un <#10> deux <#30> trois", {"Un ", " deux ", " trois"}, {10, 30, 0}},
        {"Un <*7> deux", {"Un ", " deux"}, {0, 0}},
        {"Un <#0> deux", {"Un  deux"}, {0}},
        {"3 < 5 et 7 > 2", {"3 < 5 et 7 > 2"}, {0}},
        {"a <#x> b <# 2> c", {"a <#x> b <# 2> c"}, {0}},
        {"<#2><#5>  <#1>", {}, {}},
        {"Un <#2><#3> deux", {"Un ", " deux"}, {5, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<SpeechSegment> segments = BuildSpeechSegments(c.text, 0, {});
        EXPECT_EQ(Texts(segments), c.segments) << c.text;
        std::vector<int> pauses;
        for (const SpeechSegment& s : segments)
            pauses.push_back(s.pause);
        EXPECT_EQ(pauses, c.pauses) << c.text;
    }
    // "deux" after a five-character tag is highlighted where it stands (no drift by the tags' lengths).
    const std::vector<SpeechSegment> segments = BuildSpeechSegments("Un <#10> deux <#30> trois", 100, {});
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(Range(segments[1], 1, 4), std::make_pair(109, 113));
    EXPECT_EQ(Range(segments[2], 1, 5), std::make_pair(120, 125));
}

TEST(SpeechUnits, VoiceNotesAndLinkTargetsAreNotReadAndTheWordsAfterKeepTheirPlace) {
    const std::vector<SpeechSegment> notes = BuildSpeechSegments("Voir  E<0007.wav>  puis la suite", 0, {});
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text.find("wav"), std::string::npos);
    const size_t puis = notes[0].text.find("puis");
    EXPECT_EQ(Range(notes[0], int(puis), 4), std::make_pair(19, 23));
    // "E <" without a note's form is text.
    EXPECT_EQ(BuildSpeechSegments("E < F", 0, {})[0].text, "E < F");
    const std::vector<SpeechSegment> link = BuildSpeechSegments("Lire $$le site<https://a.b/c> demain", 0, {});
    EXPECT_EQ(link[0].text, "Lire   le site" + std::string(16, ' ') + "demain");
}

TEST(SpeechUnits, NumbersAndTheSignsAfterThemAreSpelledOutAsOneWordStandingForTheWholeNumber) {
    SpeechUnitOptions belgian;
    belgian.numberingCountry = 1;
    const std::vector<SpeechSegment> sum = BuildSpeechSegments("71 + 20 = 91", 0, belgian);
    ASSERT_EQ(sum.size(), 1u);
    // "20" has no 7 or 9: the Belgian numbering says it as France does, from the digits.
    EXPECT_EQ(sum[0].text, "septante-et-un plusse  20 \xE9gal \xE0  nonante-et-un");
    // Every character of "septante-et-un" stands for "71".
    EXPECT_EQ(Range(sum[0], 0, 14), std::make_pair(0, 2));
    const size_t last = sum[0].text.rfind("nonante");
    EXPECT_EQ(Range(sum[0], int(last), 14), std::make_pair(10, 12));
    // The French numbering leaves the digits to the voice; the signs are still words.
    EXPECT_EQ(BuildSpeechSegments("3 x 4 = 12", 0, {})[0].text, "3 multipli\xE9-par  4 \xE9gal \xE0  12");
    // "x" starting a word after a number is a letter.
    EXPECT_EQ(BuildSpeechSegments("3 xylophones", 0, {})[0].text, "3 xylophones");
    // A point closing a sentence after a number stays a point.
    EXPECT_EQ(BuildSpeechSegments("En 2079.", 0, belgian)[0].text, "En deux-mille-septante-neuf.");
    SpeechUnitOptions syllables;
    syllables.syllableMode = true;
    EXPECT_EQ(BuildSpeechSegments("3 + 4", 0, syllables)[0].text, "3 + 4");
}

TEST(SpeechUnits, SeparatorsBetweenLettersAreLeftOutAndTheWordIsHighlightedWithThem) {
    const std::vector<SpeechSegment> segments = BuildSpeechSegments("le pa+pa. fin", 10, {});
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].text, "le papa. fin");
    EXPECT_EQ(Range(segments[0], 3, 4), std::make_pair(13, 18));
    EXPECT_EQ(Range(segments[0], 9, 3), std::make_pair(20, 23));
}

TEST(SpeechUnits, AWordPauseMakesEveryWordItsOwnSegmentAndLeadingSignsAreDropped) {
    SpeechUnitOptions pauses;
    pauses.wordPauseMode = 3;
    EXPECT_EQ(Texts(BuildSpeechSegments("  ,. Le chat  dort", 0, pauses)),
              (std::vector<std::string>{"Le ", "chat ", " dort"}));
}

TEST(SpeechUnits, InstalledSegmentsGiveTheWordRangesToTheFollower) {
    ResetReadingSegments();
    InstallSpeechSegments(BuildSpeechSegments("Un <#2> deux", 40, {}));
    EXPECT_EQ(g_segmentCount, 3);
    EXPECT_EQ(g_segmentStarts[2], 47);
    EXPECT_EQ(g_segmentPauses[1], 2);
    int start = 0, end = 0;
    ASSERT_TRUE(SegmentWordRange(2, 1, 4, start, end));
    EXPECT_EQ(start, 48);
    EXPECT_EQ(end, 52);
    EXPECT_FALSE(SegmentWordRange(3, 0, 1, start, end));
    EXPECT_FALSE(SegmentWordRange(2, 99, 1, start, end));
    ResetReadingSegments();
}

TEST(SpeechUnits, SignsAreSpokenByTheirNamesAndThePunctuationOnlyWhenAskedAndNeverHighlighted) {
    // The reading table of an empty list: the fixed read-outs only.
    ResetCustomPronunciations();
    BuildReadingPronunciationTable();
    auto table = [](bool withPunctuation) {
        SpeechUnitOptions options;
        options.pronunciationKeys = &g_readingPronunciationWords;
        options.pronunciationSpoken = &g_readingPronunciationSpoken;
        options.pronunciationCount =
            withPunctuation ? g_readingPronunciationCountWithPunctuation : g_readingPronunciationCount;
        options.firstPunctuationEntry = g_readingPronunciationCount;
        return options;
    };
    const SpeechUnitOptions punctuation = table(true);
    struct Case {
        std::string text;
        bool readPunctuation;
        std::string spoken;
    };
    const Case cases[] = {
        // The symbols in every reading; a number before them is still spelled by the voice.
        {"50% du \xA7 3", false, "50 pourcent  du  paragraphe  3"},
        {"5 \xB5m", false, "5  mu m"},
        {"Il dort, puis? Non!", false, "Il dort, puis? Non!"},
        {"Il dort, puis? Non!", true, "Il dort virgule,  puis point-dint\xE9rrogation?  Non point-d\xE8xclamation! "},
        {"Voici : un; deux.", true, "Voici  deux-points:  un point-virgule;  deux point. "},
        // A point between letters cuts syllables, a point in a number is its decimal point: neither is spoken.
        {"le pa.pa 3.5", true, "le papa 3.5"},
    };
    for (const Case& c : cases) {
        const std::vector<SpeechSegment> segments = BuildSpeechSegments(c.text, 0, table(c.readPunctuation));
        ASSERT_EQ(segments.size(), 1u) << c.text;
        EXPECT_EQ(segments[0].text, c.spoken) << c.text;
    }
    // "virgule" stands for the comma and is marked as a read-out; the words around it are not.
    ResetReadingSegments();
    InstallSpeechSegments(BuildSpeechSegments("Il dort, puis", 20, punctuation));
    const std::string& text = g_speechUnits[1];
    const int comma = int(text.find("virgule"));
    int start = 0, end = 0;
    ASSERT_TRUE(SegmentWordRange(1, comma, 7, start, end));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(27, 28));
    EXPECT_TRUE(SegmentWordIsReadOut(1, comma));
    EXPECT_FALSE(SegmentWordIsReadOut(1, int(text.find("dort"))));
    EXPECT_FALSE(SegmentWordIsReadOut(1, int(text.find("puis"))));
    EXPECT_FALSE(SegmentWordIsReadOut(2, 0));
    ResetReadingSegments();
    ResetCustomPronunciations();
}

// The custom pronunciations as the reading table gives them: two words of the user's, one symbol and one
// punctuation read-out.
class SpeechUnitPronunciations : public ::testing::Test {
protected:
    std::vector<std::string> keys{"pommedeterre", "oignon", "ognon", "%", "?"};
    std::vector<std::string> spoken{"pome-de-t\xE8re", "ognon", "on-yon", "pourcent", " point-dint\xE9rrogation? "};
    SpeechUnitOptions Options(int count) const {
        SpeechUnitOptions options;
        options.pronunciationKeys = &keys;
        options.pronunciationSpoken = &spoken;
        options.pronunciationCount = count;
        options.firstPunctuationEntry = 4;
        return options;
    }
};

TEST_F(SpeechUnitPronunciations, KeysAreReplacedWhereverTheyStandAndTheLaterEntryWins) {
    struct Case {
        std::string text;
        int count;
        std::string spoken;
    };
    const Case cases[] = {
        {"Une POMMEDETERRE cuite", 4, "Une pome-de-t\xE8re cuite"},
        // Inside a longer word too.
        {"des pommedeterres", 4, "des pome-de-t\xE8res"},
        // "oignon" becomes "ognon"; the table is walked once, so "ognon" is not replaced again.
        {"un oignon", 4, "un ognon"},
        {"un ognon", 4, "un on-yon"},
        {"50% ?", 4, "50pourcent ?"},
        // With punctuation read aloud the count reaches the punctuation entries.
        {"Vrai ?", 5, "Vrai  point-dint\xE9rrogation? "},
        {"un oignon", 0, "un oignon"},
    };
    for (const Case& c : cases) {
        const std::vector<SpeechSegment> segments = BuildSpeechSegments(c.text, 0, Options(c.count));
        ASSERT_EQ(segments.size(), 1u) << c.text;
        EXPECT_EQ(segments[0].text, c.spoken) << c.text;
    }
    // Where two keys start at the same place, the later entry is spoken.
    keys = {"chat", "chaton", "chat"};
    spoken = {"un", "deux", "trois"};
    EXPECT_EQ(Texts(BuildSpeechSegments("chaton", 0, Options(3))), std::vector<std::string>{"troison"});
    EXPECT_EQ(Texts(BuildSpeechSegments("chaton", 0, Options(2))), std::vector<std::string>{"deux"});
}

// A form typed with blanks is kept as one key without them: it is spoken where the text has its words, as whole
// words only, and is highlighted over the words it replaces.
TEST_F(SpeechUnitPronunciations, AKeyOfSeveralWordsIsSpokenWhereTheTextHasThoseWords) {
    keys = {"pommedeterre", "ami"};
    spoken = {"pome-de-t\xE8re", "camarade"};
    struct Case {
        std::string text;
        std::string spoken;
    };
    const Case cases[] = {
        {"une pomme de terre cuite", "une pome-de-t\xE8re cuite"},
        {"Pomme de Terre.", "pome-de-t\xE8re."},
        // Not inside other words, not over two blanks, not from a word's middle nor to one.
        {"la pomme de terres", "la pomme de terres"},
        {"pomme  de terre", "pomme  de terre"},
        {"apomme de terre", "apomme de terre"},
        // A key of one word still matches where it stands; over a blank only as whole words.
        {"un ami", "un camarade"},
        {"la mie", "la mie"},
        {"a mi", "camarade"},
    };
    for (const Case& c : cases) {
        const std::vector<SpeechSegment> segments = BuildSpeechSegments(c.text, 0, Options(2));
        ASSERT_EQ(segments.size(), 1u) << c.text;
        EXPECT_EQ(segments[0].text, c.spoken) << c.text;
    }
    const std::vector<SpeechSegment> segments = BuildSpeechSegments("une pomme de terre", 10, Options(2));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(Range(segments[0], 4, 12), std::make_pair(14, 28));
}

TEST_F(SpeechUnitPronunciations, AReplacementStandsForItsWordAndAPunctuationReadOutIsNotHighlighted) {
    const std::vector<SpeechSegment> segments = BuildSpeechSegments("Un ognon ?", 100, Options(5));
    ASSERT_EQ(segments.size(), 1u);
    const SpeechSegment& s = segments[0];
    ASSERT_EQ(s.text, "Un on-yon  point-dint\xE9rrogation? ");
    // "on-yon" is highlighted as the word it replaces, "ognon" at 103-108.
    EXPECT_EQ(Range(s, 3, 6), std::make_pair(103, 108));
    EXPECT_EQ(s.readOut[3], 0);
    // The read-out of "?" stands for the mark and is marked as a read-out.
    const size_t at = s.text.find("point");
    EXPECT_EQ(Range(s, int(at), 5), std::make_pair(109, 110));
    EXPECT_EQ(s.readOut[at], 1);
}

TEST_F(SpeechUnitPronunciations, NoKeySpansASegmentBreakAndSyllableReadingReplacesNothing) {
    keys = {"ab"};
    spoken = {"X"};
    EXPECT_EQ(Texts(BuildSpeechSegments("a<#1>b ab", 0, Options(1))), (std::vector<std::string>{"a", "b X"}));
    SpeechUnitOptions syllables = Options(1);
    syllables.syllableMode = true;
    EXPECT_EQ(Texts(BuildSpeechSegments("ab", 0, syllables)), std::vector<std::string>{"ab"});
}

TEST(SpeechUnits, SegmentsBeyondTheCapacityGoOnInTheLastWithTheirHighlightInPlace) {
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += "mot <#1> ";
    // A last part too long for one text of the voice is cut again: one segment too many.
    while (text.size() < 80000)
        text += "abcdefghi ";
    text += "fin";
    ResetReadingSegments();
    InstallSpeechSegments(BuildSpeechSegments(text, 0, {}));
    ASSERT_EQ(g_segmentCount, kSegmentCapacity);
    const std::string& last = g_speechUnits[size_t(kSegmentCapacity - 1)];
    // The last word of the text, where the editor has it.
    const int at = int(last.rfind("fin"));
    int start = 0, end = 0;
    ASSERT_TRUE(SegmentWordRange(kSegmentCapacity - 1, at, 3, start, end));
    EXPECT_EQ(start, int(text.size()) - 3);
    EXPECT_EQ(end, int(text.size()));
    EXPECT_EQ(g_segmentSourceStarts[size_t(kSegmentCapacity - 1)].size(), last.size() + 1);
    ResetReadingSegments();
}
