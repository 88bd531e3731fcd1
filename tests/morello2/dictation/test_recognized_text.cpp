// The recognised text of a poll: marker, spoken punctuation as whole tokens, "annuler", commands, new part.
#include "morello2/dictation/recognized_text.h"

#include <gtest/gtest.h>

namespace {

// A "$" counts only with a character after it, so "$" alone and "texte$" hold no marker.
TEST(StatusMarker, TheFirstDollarAndTheCharacterAfterIt) {
    EXPECT_FALSE(FindStatusMarker("").found);
    EXPECT_FALSE(FindStatusMarker("Bonjour").found);
    EXPECT_FALSE(FindStatusMarker("$").found);
    EXPECT_FALSE(FindStatusMarker("texte$").found);
    const StatusMarker m = FindStatusMarker("x$1Bonjour $2");
    ASSERT_TRUE(m.found);
    EXPECT_EQ(m.status, '1');
    // In "x$1Bonjour $2" the dollar is at 1 and the status at 2, so the text starts at 3. The
    // later "$2" does not replace the first marker.
    EXPECT_EQ(m.textStart, 3u);
}

// Codes and texts of whole utterances, as the page writes them (1252 bytes).
TEST(PrepareRecognizedText, CommandsAndTexts) {
    struct Case {
        const char* pasted;
        int code;
        const char* text;
    };
    // Code 0 is plain text to type, 50 comes with an empty text, and 999 means no marker was
    // found, the text then coming back as it was. "espace 4" and "espace 5" give 34 and 35 and
    // keep their words, while "texte interligne 2" loses the command and keeps "texte ". The digit
    // 2, "deux" and the misheard "de" all give the same code.
    const Case cases[] = {
        {"$1Bonjour virgule je m'appelle L\xE9"
         "a",
         0,
         "Bonjour, je m'appelle L\xE9"
         "a"},
        {"$1espace 4", 34, "espace 4"},
        {"$1espace 5", 35, "espace 5"},
        {"$1espace caract\xE8re 2", 22, "espace caract\xE8re 2"},
        {"$1espace caract\xE8re deux", 22, "espace caract\xE8re deux"},
        {"$1espace caract\xE8re de", 22, "espace caract\xE8re de"},
        {"$1interligne 2", 50, ""},
        {"$1texte interligne 2", 7, "texte "},
        {"$1imprimer", 50, ""},
        {"$1merci imprimer", 30, "merci "},
        {"$1sauvegarder espace 1", 31, " espace 1"},
        {"$1parenth\xE8se ferm\xE9"
         "e",
         0, "("},
        {"$1fermer parenth\xE8se", 0, ")"},
        {"$1x y annuler z", 0, "x z"},
        {"$1mot annuler", 50, ""},
        {"$1coupure", 50, ""},
        {"$1sons complexe", 11, "sons complexe"},
        {"Bonjour sans marque", 999, "Bonjour sans marque"},
        {"$1 \t ", 50, ""},
    };
    for (const Case& c : cases) {
        const PreparedText p = PrepareRecognizedText(c.pasted);
        EXPECT_EQ(p.code, c.code) << c.pasted;
        EXPECT_EQ(p.text, c.text) << c.pasted;
    }
}

// A spoken word inside a longer word or a number is left alone.
TEST(SpokenPhrases, OnlyWholeTokensAreReplaced) {
    struct Case {
        const char* spoken;
        const char* written;
    };
    // A longer phrase goes before a shorter one inside it: "un point virgule" gives "un ;", not
    // "un . virgule". Letter case does not matter. Only the phrase itself is replaced, so the
    // blanks around it stay: "a la ligne b" gives a line end, then " b", and a removed site name
    // leaves two blanks behind.
    const Case cases[] = {
        {"pointu", "pointu"},
        {"2.5", "2.5"},
        {"12 points", "12 points"},
        {"le point", "le ."},
        {"la 2 x 3", "la : 3"},
        {"appoint", "appoint"},
        {"tiret", "-"},
        {"tirets", "tirets"},
        {"un point virgule", "un ;"},
        {"oui POINT d'interrogation", "oui ?"},
        {"a la ligne b", "\r\n b"},
        {"fin nouveau paragraphe", "fin \r\n\r\n"},
        {"voir aol.com et www.darty.com", "voir  et "},
        {"unetabulation", "unetabulation"},
    };
    for (const Case& c : cases) {
        std::string text = c.spoken;
        // The phrases are replaced in place, hence the copy of the table's text.
        ApplySpokenPhrases(text);
        EXPECT_EQ(text, c.written) << c.spoken;
    }
    EXPECT_EQ(PrepareRecognizedText("$1une vache").code, 0) << "\"un\" inside \"une\" is no number";
    // "imprimerie" begins with "imprimer", which gives a print code when said as a word of its
    // own.
    EXPECT_EQ(PrepareRecognizedText("$1une imprimerie").code, 0);
}

TEST(CancelledWords, EachAnnulerTakesTheWordBeforeIt) {
    // The word goes with "annuler" and one of the blanks, so "x z" has a single blank left.
    EXPECT_EQ(RemoveCancelledWords("x y annuler z"), "x z");
    EXPECT_EQ(RemoveCancelledWords("mot annuler"), "");
    // With no word before it, "annuler" removes itself alone and the blank after it stays.
    EXPECT_EQ(RemoveCancelledWords("annuler tout"), " tout");
    // Worked from left to right: the first takes "b", which leaves "a annuler c", and the second
    // then takes "a".
    EXPECT_EQ(RemoveCancelledWords("a b annuler annuler c"), " c");
    EXPECT_EQ(RemoveCancelledWords("annulera demain"), "annulera demain");
}

// The code is 5 plus the spacing: 1 gives 6, 2 gives 7, 4 gives 9, and 5 is out of range and gives
// 0. A leading blank is not a word, so it does not make the command valid.
TEST(LineSpacing, TheCommandNeedsAWordBeforeIt) {
    EXPECT_EQ(ParseLineSpacingCommand("interligne 2"), 0);
    EXPECT_EQ(ParseLineSpacingCommand(" interligne 2"), 0);
    EXPECT_EQ(ParseLineSpacingCommand("le interligne 2"), 7);
    EXPECT_EQ(ParseLineSpacingCommand("le interligne de"), 7);
    EXPECT_EQ(ParseLineSpacingCommand("le interligne 4"), 9);
    EXPECT_EQ(ParseLineSpacingCommand("le interligne 1"), 6);
    EXPECT_EQ(ParseLineSpacingCommand("le interligne 5"), 0);
}

// Letters are raised after an end mark, not at the start of the text: "fin" stays as it is.
// Accents follow code page 1252, E9 to C9 and 9C to 8C, which an ASCII-only conversion would miss.
// The point in 2.5 starts no sentence.
TEST(Capitals, TheFirstLetterOfEachSentenceIncludingAccentedOnes) {
    EXPECT_EQ(CapitaliseSentences("fin. \xE9t\xE9 ! oui? non"), "fin. \xC9t\xE9 ! Oui? Non");
    EXPECT_EQ(CapitaliseSentences("il fait 2.5 degr\xE9s"), "il fait 2.5 degr\xE9s");
    EXPECT_EQ(CapitaliseSentences("fin. \x9C"
                                  "uf"),
              "fin. \x8C"
              "uf");
}

TEST(ServiceAddress, FragmentsFromTheStartIndex) {
    EXPECT_TRUE(HoldsServiceAddress("va sur youtube.fr", 0));
    EXPECT_TRUE(HoldsServiceAddress("mon Gmail", 0));
    // "gmail" fills places 0 to 4, so a search from 6 no longer sees it.
    EXPECT_FALSE(HoldsServiceAddress("gmail puis texte", 6));
    EXPECT_FALSE(HoldsServiceAddress("bonjour", 0));
}

// The hand-over types only what is new, and deletes only what the current window received.
TEST(HandOver, IncrementalAndReset_onANewTarget) {
    // The state carries the last text and its target from call to call, so the order of the steps
    // below matters.
    HandOverState s;
    HandOverStep step = PlanHandOver(s, "Bonjour ", 7);
    EXPECT_TRUE(step.act);
    EXPECT_EQ(step.deleteCount, 0);
    EXPECT_EQ(step.fromIndex, 0);
    EXPECT_FALSE(PlanHandOver(s, "Bonjour ", 7).act) << "the same text types nothing";
    step = PlanHandOver(s, "Bonjour je ", 7);
    EXPECT_EQ(step.deleteCount, 0);
    EXPECT_EQ(step.fromIndex, 8);
    // The texts share "Bonjour je", 10 characters, and the old one has 11: delete the final blank,
    // then type from index 10.
    step = PlanHandOver(s, "Bonjour jeu ", 7);
    EXPECT_EQ(step.deleteCount, 1);
    EXPECT_EQ(step.fromIndex, 10);
    // Only "Bon" is shared: 12 - 3 = 9 characters to delete.
    step = PlanHandOver(s, "Bon ", 7);
    EXPECT_EQ(step.deleteCount, 9);
    EXPECT_EQ(step.fromIndex, 3);

    // Another window comes in front: it received nothing, so nothing is deleted in it.
    HandOverState t;
    PlanHandOver(t, "Bonjour ", 7);
    // Typing starts at 8, the length already handed to window 7, although the texts differ from
    // index 3 on: what went to the former window is not typed again in the new one.
    step = PlanHandOver(t, "Bonsoir je ", 9);
    EXPECT_EQ(step.deleteCount, 0);
    EXPECT_EQ(step.fromIndex, 8);
    step = PlanHandOver(t, "Bonsoir jeu ", 9);
    EXPECT_EQ(step.deleteCount, 1);
    EXPECT_EQ(step.fromIndex, 10);
    // The shared "Bo" would mean 12 - 2 = 10 deletions, but window 9 received only what follows
    // index 8, so the count is held to 12 - 8 = 4.
    step = PlanHandOver(t, "Bo", 9);
    EXPECT_EQ(step.deleteCount, 4) << "only the window's own \"jeu \"";
    EXPECT_EQ(step.fromIndex, 2);
    // The editor (target 0) after a window: again a fresh start.
    step = PlanHandOver(t, "Bonjour", 0);
    EXPECT_EQ(step.deleteCount, 0);
    EXPECT_EQ(step.fromIndex, 2);
}

} // namespace
