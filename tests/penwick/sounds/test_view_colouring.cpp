// The editor's colouring commands run from its menu on the pupil's text.
#include "penwick/sounds/colouring.h"
#include "tests/penwick/editor/editor_fixture.h"

#include <QAction>
#include <QMenuBar>

namespace penwicktest {
namespace {

// With the editor's starting colours, red is the first set, blue the second and green the third;
// black is text that no set has touched.
constexpr platform::ColorRef kRed = platform::Rgb(255, 0, 0), kBlue = platform::Rgb(0, 0, 255),
                             kGreen = platform::Rgb(0, 255, 0), kBlack = platform::Rgb(0, 0, 0);

// Each test sets a short text, runs a colouring command and compares the colour stored for single
// positions or for the whole text. What the command works on depends on the selection: all the
// text when there is none, except for the plain colour sets, which then do nothing.
class ColouringTest : public EditorTest {
protected:
    // Runs a command as the user does, from the editor's menu bar.
    void RunFromMenu(int id) {
        QAction* action = View()->Frame()->menuBar()->findChild<QAction*>(QStringLiteral("command%1").arg(id));
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    platform::ColorRef TextColourAt(int pos) const { return View()->GetCharFormatAt(pos).textColor; }
    // One colour for each character, blanks and punctuation included, so an expected list must be
    // as long as the text.
    std::vector<platform::ColorRef> TextColours() const {
        std::vector<platform::ColorRef> colours;
        for (int i = 0; i < View()->GetTextLength(); ++i)
            colours.push_back(TextColourAt(i));
        return colours;
    }
};

TEST_F(ColouringTest, SyllablesAlternateAndMuteLettersTakeTheThirdColour) {
    View()->SetText("ami plat parlent, table");
    RunFromMenu(penwick::colourcmd::kCutSyllables);
    // a-mi: set 2 then set 1; plat: not cut, its t mute; par-lent: n and t mute; ta-ble.
    const std::vector<platform::ColorRef> expected = {kBlue,  kRed,   kRed,   kBlack,                         // ami
                                                      kBlack, kBlack, kBlack, kGreen, kBlack,                 // plat
                                                      kBlue,  kBlue,  kBlue,  kRed,   kRed,   kGreen, kGreen, // parlent
                                                      kBlack, kBlack,                                         // ", "
                                                      kBlue,  kBlue,  kRed,   kRed,   kRed};                  // table
    EXPECT_EQ(TextColours(), expected);
    // Starting from -1 shows that GetSel really filled both in. The command must leave the caret
    // as it found it, whatever it selects while colouring.
    int start = -1, end = -1;
    View()->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST_F(ColouringTest, OnlyTheSelectionIsCutWhenThereIsOne) {
    View()->SetText("ami ami");
    // Selects the second "ami", positions 4 to 6.
    View()->SetSel(4, 7);
    RunFromMenu(penwick::colourcmd::kCutSyllables);
    EXPECT_EQ(TextColourAt(0), kBlack);
    EXPECT_EQ(TextColourAt(4), kBlue);
    EXPECT_EQ(TextColourAt(5), kRed);
}

TEST_F(ColouringTest, ComplexSoundsTakeTheFirstSetAndTheRestTurnsBlackOnWhite) {
    View()->SetText("beau plan");
    View()->SetSel(0, 9);
    // Gives every letter the third set first, so that the letters outside a sound have a colour to
    // lose.
    View()->ColourSelectionWithSet(3);
    // Drops the selection so that the command takes the whole text.
    View()->SetSel(0, 0);
    RunFromMenu(penwick::colourcmd::kComplexSounds);
    // "eau" is at 1 to 3 and "an" at 7 and 8. Unmarked letters lie between them, so both take the
    // first set.
    EXPECT_EQ(TextColours(),
              (std::vector<platform::ColorRef>{kBlack, kRed, kRed, kRed, kBlack, kBlack, kBlack, kRed, kRed}));
    EXPECT_EQ(View()->GetCharFormatAt(0).backColor, platform::Rgb(255, 255, 255));
}

TEST_F(ColouringTest, TwoColourLinesKeepTheirTurnOverAnEmptyLine) {
    View()->SetText("une ligne\n\nune autre\nla fin");
    RunFromMenu(penwick::colourcmd::kLines2);
    // The lines start at 0, 11 and 21, with the empty one at 10. Had the empty line used up a
    // turn, "une autre" would be red and "la fin" blue.
    EXPECT_EQ(TextColourAt(0), kRed);
    EXPECT_EQ(TextColourAt(11), kBlue);
    EXPECT_EQ(TextColourAt(21), kRed);
}

TEST_F(ColouringTest, VowelsConsonantsThenResetLeaveBlackText) {
    View()->SetText("ta");
    RunFromMenu(penwick::colourcmd::kVowelsConsonants);
    // The consonant takes the second set and the vowel the first.
    EXPECT_EQ(TextColours(), (std::vector<platform::ColorRef>{kBlue, kRed}));
    RunFromMenu(penwick::colourcmd::kResetColours);
    EXPECT_EQ(TextColours(), (std::vector<platform::ColorRef>{kBlack, kBlack}));
}

TEST_F(ColouringTest, AColourSetNeedsASelection) {
    View()->SetText("ta");
    // A caret between the two letters, with nothing selected: the command must not fall back on
    // the whole text or the word around it.
    View()->SetSel(1, 1);
    RunFromMenu(penwick::colourcmd::kSet3);
    EXPECT_EQ(TextColours(), (std::vector<platform::ColorRef>{kBlack, kBlack}));
    View()->SetSel(0, 1);
    RunFromMenu(penwick::colourcmd::kSet3);
    // Only the selected "t" turns green.
    EXPECT_EQ(TextColours(), (std::vector<platform::ColorRef>{kGreen, kBlack}));
}

} // namespace
} // namespace penwicktest
