// Complex sounds, consonants and vowels, line colours, underlines and numbering, word and line spacing, on a real
// document and, where a window holds the settings, through that window.
#include "adaptation_fixture.h"

#include "morello2/adaptation/treatments.h"
#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_tables.h"
#include "support/bounded_wait.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

constexpr platform::ColorRef kGreen = platform::Rgb(0, 255, 0);
constexpr platform::ColorRef kYellow = platform::Rgb(255, 255, 0);

// Runs the colouring the way a user does, through the complex-sounds window. A click on its run
// button leads to the callback set in SetUp, and Execute waits for that callback before a test
// looks at the document.
class SoundTest : public AdaptationTest {
protected:
    // The base SetUp comes first because the callback and the click below use what it prepares.
    // The click leaves every sound unticked, so a test colours only the sounds it ticks itself.
    void SetUp() override {
        AdaptationTest::SetUp();
        // The callback counts the run after the colouring has returned, so a higher count means
        // the document is finished. It captures the fixture by pointer and is valid only as long
        // as the fixture lives.
        GetColouringActions().complexSounds = [this] {
            ColourComplexSounds(*edit);
            ++runs;
        };
        ComplexSoundsWindow->Click(soundid::kDeselectAll);
    }
    // Ticks the box of one sound and gives it a colour. Sounds that are already ticked stay
    // ticked, so calls add up until the next click on the deselect button.
    void TickSound(int sound, platform::ColorRef colour) {
        Tick(ComplexSoundsWindow, DialogSP::SoundBox(sound), true);
        ComplexSoundsWindow->ChooseColour(DialogSP::SoundPicker(sound), FromColorRef(colour));
    }
    // "Exécuter" of the complex-sounds window.
    void Execute(const char* utf8) {
        SetText(utf8);
        // The counter keeps growing over several Execute calls in one test, so the wait compares
        // with the value before the click and not with zero.
        const int before = runs;
        ComplexSoundsWindow->Click(soundid::kRun);
        ASSERT_TRUE(tellaro_test::WaitFor([&] { return runs > before; }));
    }
    // The text colours of the letters, "." for black.
    std::string Colours(std::initializer_list<std::pair<platform::ColorRef, char>> names) const {
        std::string out;
        for (int i = 0; i < edit->GetTextLength(); ++i) {
            // The dot also stands for any colour missing from the list, so a letter in an
            // unexpected colour shows up as a dot and not as an error of its own.
            char c = '.';
            for (const auto& [colour, name] : names)
                if (TextColourAt(i) == colour) c = name;
            out.push_back(c);
        }
        return out;
    }
    int runs = 0;
};

} // namespace

TEST_F(SoundTest, DeselectAllUnticksEverySoundAndItself) {
    // Sounds are numbered from 1 to kSoundCount inclusive. SetUp has already clicked the deselect
    // button, so this loop checks the result of that click.
    for (int s = 1; s <= DialogSP::kSoundCount; ++s)
        EXPECT_FALSE(ComplexSoundsWindow->SoundTicked(s)) << s;
    // The select and deselect boxes act as commands: they change the sound boxes and do not stay
    // ticked themselves.
    EXPECT_FALSE(ComplexSoundsWindow->IsChecked(soundid::kDeselectAll));
    ComplexSoundsWindow->Click(soundid::kSelectAll);
    for (int s = 1; s <= DialogSP::kSoundCount; ++s)
        EXPECT_TRUE(ComplexSoundsWindow->SoundTicked(s)) << s;
    EXPECT_FALSE(ComplexSoundsWindow->IsChecked(soundid::kSelectAll));
}

TEST_F(SoundTest, ExamplesOfTheRules) {
    // In "banane" both "an" stand before a vowel and stay black, while in "chant" the letters 9
    // and 10 are coloured because a consonant follows.
    TickSound(1, kRed); // an
    Execute("banane chant");
    EXPECT_EQ(Colours({{kRed, 'r'}}), ".........rr.");
    ComplexSoundsWindow->Click(soundid::kDeselectAll);
    // With both sounds ticked the longer one wins: "ain" covers letters 1 to 3 of "pain", and the
    // "in" inside it does not get its own colour.
    TickSound(7, kGreen); // ain
    TickSound(5, kBlue);  // in
    Execute("pain");
    EXPECT_EQ(Colours({{kGreen, 'g'}, {kBlue, 'b'}}), ".ggg");
    // Unticking "ain" does not hand its letters to "in". The group is still read as "ain", so
    // "pain" stays black although "in" is ticked.
    Tick(ComplexSoundsWindow, DialogSP::SoundBox(7), false);
    Execute("pain");
    EXPECT_EQ(Colours({{kGreen, 'g'}, {kBlue, 'b'}}), "....");
    ComplexSoundsWindow->Click(soundid::kDeselectAll);
    // The same precedence with three letters over two: "beau" takes the colour of "eau" at 1 to 3,
    // and "chaud" takes that of "au" at 7 and 8.
    TickSound(17, kGreen); // eau
    TickSound(16, kBlue);  // au
    Execute("beau chaud");
    EXPECT_EQ(Colours({{kGreen, 'g'}, {kBlue, 'b'}}), ".ggg...bb.");
    ComplexSoundsWindow->Click(soundid::kDeselectAll);
    // Only the "et" that ends the longer word "poulet" counts. The separate word "et" and the "et"
    // in the middle of "petit" stay black.
    TickSound(12, kRed); // et (term.)
    Execute("poulet et petit");
    EXPECT_EQ(Colours({{kRed, 'r'}}), "....rr.........");
    ComplexSoundsWindow->Click(soundid::kDeselectAll);
    // A doubled n breaks the sound, so "bonne" stays black, while "bonbon" has it twice, at 7 and
    // at 10.
    TickSound(10, kRed); // on
    Execute("bonne bonbon");
    EXPECT_EQ(Colours({{kRed, 'r'}}), ".......rr.rr");
}

TEST_F(SoundTest, EntEndingFollowsTheDictionary) {
    // The word table is global, so it is emptied before and after the test to keep its one word
    // from reaching other tests.
    g_entryWords.Clear();
    // The word goes into the bucket of its first letter. "moment" is listed and its "en" at 12 and
    // 13 is coloured; "chantent" is not, and its ending stays black.
    g_entryWords.Append(LetterIndex('m'), "moment");
    TickSound(3, kRed); // en
    Execute("chantent moment");
    EXPECT_EQ(Colours({{kRed, 'r'}}), "............rr.");
    g_entryWords.Clear();
}

TEST_F(SoundTest, DisplayModesAndHighlight) {
    TickSound(1, kRed);
    // The highlight has one picker of its own, separate from the text colour of each sound.
    ComplexSoundsWindow->ChooseColour(soundid::kHighlight, FromColorRef(kYellow));
    Execute("chant");
    EXPECT_EQ(BackColourAt(2), kYellow);
    // The letters c and t lie outside the sound "an" and share the same untouched background.
    EXPECT_EQ(BackColourAt(0), BackColourAt(4));
    // In this mode the sound is shown by style alone: letter 2 stays black although red is still
    // chosen for it.
    ComplexSoundsWindow->Choose(soundid::kDisplayMode, 3); // bold and underlined
    Execute("chant");
    EXPECT_EQ(TextColourAt(2), kBlack);
    EXPECT_TRUE(edit->GetCharFormatAt(2).effects & platform::kCfeBold);
    EXPECT_TRUE(edit->GetCharFormatAt(3).effects & platform::kCfeUnderline);
    EXPECT_FALSE(edit->GetCharFormatAt(1).effects & platform::kCfeBold);
}

TEST_F(AdaptationTest, ComplexSoundOfAProfile) {
    SetText("maison");
    // Called directly with the letters of the sound, without the window or its ticks. Here it
    // makes the letters 1 and 2 of "maison" bold and red and leaves the m alone.
    ColourComplexSoundsEx(*edit, "ai", 1, 1, 0, kRed, kYellow, 0);
    EXPECT_TRUE(edit->GetCharFormatAt(1).effects & platform::kCfeBold);
    EXPECT_EQ(TextColourAt(2), kRed);
    EXPECT_EQ(TextColourAt(0), kBlack);
    ColourComplexSoundsEx(*edit, "zz", 0, 1, 1, kBlue, kYellow, 0); // not a sound: nothing
    EXPECT_EQ(TextColourAt(4), kBlack);
}

TEST_F(AdaptationTest, ConsonantsAndVowels) {
    SetText("Le chat");
    // The vowel colour comes before the consonant colour, for the text and again for the
    // background: e gets red on yellow, L gets blue on green.
    ColourConsonantsVowels(*edit, 0, 1, 1, kRed, kBlue, kYellow, kGreen, 1);
    const std::string expected = "CV.CCVC";
    for (int i = 0; i < 7; ++i) {
        const char k = expected[i];
        EXPECT_EQ(TextColourAt(i), k == 'C' ? kBlue : k == 'V' ? kRed : kBlack) << i;
    }
    EXPECT_EQ(BackColourAt(0), kGreen);
    EXPECT_EQ(BackColourAt(1), kYellow);
    // The conversion gives each letter one byte, and so one position, even œ, ç and ñ; the class
    // string below depends on that.
    edit->SetText(platform::Utf8ToCp1252("œuf ça y ñ 12, !"));
    ColourConsonantsVowels(*edit, 1, 1, 0, kRed, kBlue, 0, 0, 0);
    // œ and y count as vowels, ç and ñ as consonants, and digits, comma and blanks as neither.
    const std::string classes = "VVC.CV.V.C.....";
    for (int i = 0; i < static_cast<int>(classes.size()); ++i) {
        const char k = classes[i];
        EXPECT_EQ(TextColourAt(i), k == 'C' ? kBlue : k == 'V' ? kRed : kBlack) << i;
        // The first flag makes consonants bold and leaves vowels as they were.
        EXPECT_EQ((edit->GetCharFormatAt(i).effects & platform::kCfeBold) != 0, k == 'C') << i;
    }
}

TEST_F(AdaptationTest, ConsonantsAndVowelsOfASelection) {
    SetText("chapeau");
    // The selection covers "peau". The a at 2 lies just before it and must stay black, and the
    // selection itself is still there afterwards.
    edit->SetSel(3, 7);
    ColourConsonantsVowels(*edit, 0, 1, 0, kRed, kBlue, 0, 0, 1);
    EXPECT_EQ(TextColourAt(2), kBlack);
    EXPECT_EQ(TextColourAt(3), kBlue);
    EXPECT_EQ(TextColourAt(4), kRed);
    EXPECT_EQ(edit->GetSel(), (platform::CharRange{3, 7}));
}

// ---- lines ----

namespace {
// Asks the control for its laid-out lines, so a long paragraph gives several starts. The result
// holds only until the text or the wrap width changes.
std::vector<int> LineStarts(platform::RichEdit& e) {
    std::vector<int> starts;
    for (int l = 0; l < e.GetLineCount(); ++l)
        starts.push_back(e.LineIndex(l));
    return starts;
}
} // namespace

TEST_F(AdaptationTest, WrappedLinesAlternate) {
    std::string text;
    for (int k = 0; k < 60; ++k)
        text += "mot ";
    edit->SetText(text);
    edit->SetTargetDevice(2880); // lines wrap at two inches
    // Read after the wrap width is set, since the starts depend on it. At least three lines are
    // needed to see the cycle of three colours below.
    const std::vector<int> starts = LineStarts(*edit);
    ASSERT_GE(starts.size(), 3u);
    // Each pair is a text colour followed by its background, and the pairs alternate by visible
    // line, although this text is a single paragraph.
    AlternateLineColours2(*edit, kRed, kYellow, kBlue, kGreen);
    for (std::size_t l = 0; l < starts.size(); ++l) {
        EXPECT_EQ(TextColourAt(starts[l]), l % 2 == 0 ? kRed : kBlue) << l;
        EXPECT_EQ(BackColourAt(starts[l]), l % 2 == 0 ? kYellow : kGreen) << l;
    }
    AlternateLineColours3(*edit, kRed, kYellow, kBlue, kGreen, kGreen, kRed);
    // The extra parentheses around the array keep the preprocessor from splitting the macro
    // arguments at the commas inside the braces.
    for (std::size_t l = 0; l < starts.size(); ++l)
        EXPECT_EQ(TextColourAt(starts[l]), (std::array{kRed, kBlue, kGreen}[l % 3])) << l;
}

TEST_F(AdaptationTest, EmptyParagraphDoesNotMoveTheAlternation) {
    edit->SetText("un\rdeux\r\rtrois\rquatre");
    // The empty line at position 8 uses up no colour. If it did, "trois" would be blue and
    // "quatre" red.
    AlternateLineColours2(*edit, kRed, kYellow, kBlue, kGreen);
    EXPECT_EQ(TextColourAt(0), kRed);  // un
    EXPECT_EQ(TextColourAt(3), kBlue); // deux
    EXPECT_EQ(TextColourAt(9), kRed);  // trois: the next colour after deux
    EXPECT_EQ(TextColourAt(15), kBlue);
}

TEST_F(AdaptationTest, SelectionStartsWithTheFirstPair) {
    edit->SetText("un\rdeux\rtrois");
    edit->SetSel(4, 10); // from the middle of deux into trois
    // Counting starts at the first line touched by the selection, so "deux" gets the first pair
    // although it is the second line of the text. Afterwards the selection is reduced to its
    // start.
    AlternateLineColours2(*edit, kRed, kYellow, kBlue, kGreen);
    EXPECT_EQ(TextColourAt(0), kBlack);
    EXPECT_EQ(TextColourAt(3), kRed); // the whole line of deux
    EXPECT_EQ(TextColourAt(8), kBlue);
    EXPECT_EQ(edit->GetSel(), (platform::CharRange{4, 4}));
}

TEST_F(AdaptationTest, ProfileLinesUnderlineTheFirstColour) {
    edit->SetText("a1\rb2\rc3\rd4");
    edit->SetSel(0, 2); // ignored without progress
    // The colours come in another order than in AlternateLineColours2: both text colours stand
    // first here, red and then blue.
    AlternateLineColours2Ex(*edit, 1, 1, 0, kRed, kBlue, kYellow, kGreen, 0);
    for (int line = 0; line < 4; ++line) {
        // Each line is two characters and a paragraph mark, so line n starts at position 3n.
        const platform::CharFormat f = edit->GetCharFormatAt(line * 3);
        EXPECT_EQ(f.textColor, line % 2 == 0 ? kRed : kBlue) << line;
        EXPECT_EQ((f.effects & platform::kCfeUnderline) != 0, line % 2 == 0) << line;
    }
    AlternateLineColours3Ex(*edit, 0, 0, 0, kGreen, kGreen, kGreen, 0, 0, 0, 0); // both flags off: nothing
    // Red is left from the call before; a green first line would mean that the last call had
    // worked in spite of its flags.
    EXPECT_EQ(TextColourAt(0), kRed);
}

TEST_F(AdaptationTest, AlternatingUnderlineTypes) {
    edit->SetText("un\rdeux\rtrois\rquatre\rcinq");
    AlternateLineUnderlines(*edit, 0);
    const int starts[] = {0, 3, 8, 14, 21};
    // Four underline types follow one another, and the fifth line starts again with the first.
    const unsigned char types[] = {0xA1, 0x61, 0x11, 0x51, 0xA1};
    for (int l = 0; l < 5; ++l) {
        const platform::CharFormat f = edit->GetCharFormatAt(starts[l]);
        EXPECT_TRUE(f.effects & platform::kCfeUnderline) << l;
        EXPECT_EQ(f.underlineType, types[l]) << l;
    }
    // With 1 as the last argument the same function takes the underlines away from all five lines.
    AlternateLineUnderlines(*edit, 1);
    for (int pos : starts)
        EXPECT_FALSE(edit->GetCharFormatAt(pos).effects & platform::kCfeUnderline) << pos;
}

TEST_F(AdaptationTest, LineNumbering) {
    edit->SetText("un\rdeux\rtrois");
    SetLineNumberingOn(*edit, true);
    platform::ParaFormat p = edit->GetParaFormatRange(0, edit->GetTextLength());
    EXPECT_EQ(p.numbering, platform::kPfnArabic);
    EXPECT_EQ(p.numberingStyle, platform::kPfnsPeriod);
    EXPECT_EQ(p.numberingStart, 1);
    EXPECT_EQ(p.offset, 720);
    SetLineNumberingOn(*edit, false);
    p = edit->GetParaFormatRange(0, edit->GetTextLength());
    EXPECT_EQ(p.numbering, platform::kPfnNone);
    // Switching the numbering off must also take back the indent that came with it, or the text
    // would stay shifted.
    EXPECT_EQ(p.offset, 0);
}

// ---- spacing ----

TEST(WordSpacing, ExpandWordSpaces) {
    // Each blank is widened by itself, so two blanks with a factor of 3 give six. The treatments
    // on a document work differently and bring a whole run to the wanted length.
    EXPECT_EQ(ExpandWordSpaces("a b", 2), "a  b");
    // A factor of 0 still leaves the blank, so words never run together.
    EXPECT_EQ(ExpandWordSpaces("a b", 0), "a b");
    EXPECT_EQ(ExpandWordSpaces("a  b", 3), "a      b");
}

TEST_F(AdaptationTest, EveryRunBecomesNBlanks) {
    SetText("un deux  trois   quatre");
    // Runs of one, two and three blanks all end up as two, so a level can shorten a run as well as
    // lengthen it.
    ApplyWordSpacingFromLevel(*edit, 2);
    EXPECT_EQ(TextUtf8(), "un  deux  trois  quatre");
    SetText("un deux  trois   quatre");
    SetWordSpacingLevel(*edit, 2);
    EXPECT_EQ(TextUtf8(), "un  deux  trois  quatre");
}

TEST_F(AdaptationTest, TwoPassFormKeepsTagsAndMovesTheCaret) {
    SetText("a b");
    edit->SetSel(3, 3);
    SetWordSpacingLevel(*edit, 3);
    EXPECT_EQ(TextUtf8(), "a   b");
    // The caret stood behind the b. Two blanks were added before it, so it moves from 3 to 5 and
    // is still behind the b.
    EXPECT_EQ(edit->GetSel(), (platform::CharRange{5, 5}));
    SetText("a <b> c ");
    SetWordSpacingLevel(*edit, 2);
    EXPECT_EQ(TextUtf8(), "a <b>  c "); // the blank before "<" and the last blank stay single
    SetText("a <b> c ");
    // The single-pass form makes no exception for tags or for the last blank, which is the
    // difference between the two forms.
    ApplyWordSpacingFromLevel(*edit, 2);
    EXPECT_EQ(TextUtf8(), "a  <b>  c  ");
    SetText("1µ 2");
    SetWordSpacingLevel(*edit, 2);
    EXPECT_EQ(TextUtf8(), "1µ  2");
    EXPECT_EQ(SetWordSpacing(*edit, 2), 0); // type 2 gives 3 blanks
    EXPECT_EQ(TextUtf8(), "1µ   2");
}

TEST_F(AdaptationTest, SinglePassWidensTheWholeTextAndKeepsTheCaret) {
    SetText("a b c");
    edit->SetSel(2, 3); // the word b
    ApplyWordSpacingFromLevel(*edit, 3);
    EXPECT_EQ(TextUtf8(), "a   b   c");
    // One gap lies before the b, and it grew by two blanks, so position 2 becomes 4.
    EXPECT_EQ(edit->GetSel().min, 4); // still before b
    SetText("a b c");
    edit->SetSel(0, 0);
    ApplyWordSpacingFromLevel(*edit, 4);
    EXPECT_EQ(edit->GetSel().min, 0);
    // A text of a single blank: no division by zero in the progress.
    SetText(" ");
    ApplyWordSpacingFromLevel(*edit, 2);
    EXPECT_EQ(TextUtf8(), "  ");
    ApplyWordSpacing(*edit, 1);
    edit->SetRedraw(true);
    EXPECT_EQ(TextUtf8(), " ");
}

TEST_F(AdaptationTest, LineSpacingLevels) {
    SetText("un\rdeux");
    edit->SetSel(2, 2);
    ApplyLineSpacing(*edit, 3, 1);
    platform::ParaFormat p = edit->GetParaFormatRange(0, edit->GetTextLength());
    EXPECT_EQ(p.lineSpacingRule, platform::kLineSpacingTwentieths);
    // The unit is a twentieth of a line, so 80 means four lines and 20 means one.
    EXPECT_EQ(p.lineSpacing, 80);
    EXPECT_EQ(edit->GetSel().min, 2);
    ApplyLineSpacing(*edit, 7, 1);
    EXPECT_EQ(edit->GetParaFormatRange(0, edit->GetTextLength()).lineSpacing, 20);
    // The flag is raised by hand to act as a treatment under way; the next call must then leave
    // the spacing alone. It is lowered again at the end because it is global.
    g_treatmentRunning = 1;
    ApplyLineSpacing(*edit, 1, 1);
    EXPECT_EQ(edit->GetParaFormatRange(0, edit->GetTextLength()).lineSpacing, 20);
    g_treatmentRunning = 0;
}

TEST_F(AdaptationTest, ReplaceAllKeepsTheCaret) {
    SetText("peut- être et peut- être");
    edit->SetSel(10, 10);
    EXPECT_EQ(ReplaceAllKeepView(*edit, "- ", "-", true), 0);
    EXPECT_EQ(TextUtf8(), "peut-être et peut-être");
    // The position number is kept, not the letter at it: one blank before the caret is gone, so 10
    // now lies before the e of "et".
    EXPECT_EQ(edit->GetSel().min, 10);
    ReplaceAllKeepView(*edit, "xyz", "", true);
    EXPECT_EQ(TextUtf8(), "peut-être et peut-être");
}

// ---- the frame ----

TEST_F(AdaptationTest, StyleAppliers) {
    SetText("abc");
    ApplyStyleToRange(*edit, 9, 0, 3, true, false, kRed, 0); // any other style: colours only
    EXPECT_EQ(TextColourAt(0), kRed);
    EXPECT_FALSE(edit->GetCharFormatAt(0).effects & platform::kCfeBold);
    // Style 0 with both colour flags off leaves the range alone, even though a colour is passed.
    ApplyStyleToRange(*edit, 0, 0, 3, false, false, kBlue, 0);
    EXPECT_EQ(TextColourAt(0), kRed);
    ApplyStyleToRange(*edit, 7, 0, 1, false, false, 0, 0);
    // The three low effect bits are bold, italic and underline, and this style sets all of them.
    EXPECT_EQ(edit->GetCharFormatAt(0).effects & 7u, 7u);
    FormatRangeStyle(*edit, 3, 0, 1, false, false, false, 0, 0); // underline off, nothing else
    // 7 without the underline bit 4 leaves 3, so bold and italic are still on.
    EXPECT_EQ(edit->GetCharFormatAt(0).effects & 7u, 3u);
    EXPECT_EQ(TextColourAt(0), kRed);
}

TEST_F(AdaptationTest, ResetRemovesSeparatorsBetweenLettersOnly) {
    // Only an underscore between two letters goes. The hyphen, the decimal point and the
    // underscore that begins a word stay.
    SetText("ma_man a-b 12.5 _x m_a");
    edit->SetSel(0, 0);
    ResetFormatting(*edit);
    EXPECT_EQ(TextUtf8(), "maman a-b 12.5 _x ma");
    SetText("_ab a_b");
    ResetFormatting(*edit);
    EXPECT_EQ(TextUtf8(), "_ab ab");
    SetText("a_b");
    ResetFormatting(*edit); // position 1: stays
    EXPECT_EQ(TextUtf8(), "a_b");
}

TEST_F(AdaptationTest, ProgressOfASelectionIsMeasuredFromItsStart) {
    std::string text(600, 'a');
    edit->SetText(text);
    edit->SetSel(500, 600);
    std::vector<int> seen;
    {
        TreatmentFrame::Options o;
        // The inner block ends the frame's life before the last two checks, because its destructor
        // lowers the running flag and sets the progress back to idle.
        TreatmentFrame frame(*edit, o);
        ASSERT_TRUE(frame.Started());
        EXPECT_EQ(g_treatmentRunning, 1);
        for (int i = frame.Start(); i < frame.End(); ++i) {
            frame.Pump(i);
            seen.push_back(g_treatmentProgress);
        }
    }
    // The selection has 100 characters, so the progress runs from 0 to 99. Measured from the start
    // of the text it would begin at 83.
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 99);
    EXPECT_EQ(g_treatmentRunning, 0);
    EXPECT_EQ(g_treatmentProgress, kProgressIdle);
}

TEST_F(AdaptationTest, RedrawLeftAsTheCallerHadIt) {
    SetText("cheval");
    edit->SetRedraw(false);
    // The treatment must put back the drawing state it found and not simply switch drawing on, or
    // a caller that had turned it off would see the editor repaint too early.
    CutSyllables(*edit, 1, 0);
    EXPECT_FALSE(edit->IsRedrawOn());
    edit->SetRedraw(true);
    CutSyllables(*edit, 1, 1);
    EXPECT_TRUE(edit->IsRedrawOn());
    EXPECT_EQ(TextColourAt(0), kRed);
}
