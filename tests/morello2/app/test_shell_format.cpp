// Character and paragraph commands of the editor with their edge cases, the page view and its margin, the page
// colour, the masks drawn by the view, and printing to a PDF through Qt's printer.
#include "shell_fixture.h"

#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/helpers.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_state.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>

#include <filesystem>
#include <functional>

using namespace shelltest;

// Checks the arithmetic behind the formatting commands by itself first, then drives a started
// application and reads back formats, globals, ribbon state and pixels. The EditorRules tests call
// plain functions that turn a value into an indent stop, a combo item or a bar position, and
// several of their numbers return in the FormatTest cases. Those cases begin from the same
// three-paragraph text, addressed by character offset. Where a command takes its value from a
// ribbon control, the control has to be filled before the call. Globals such as g_treatmentRunning
// and g_speakingState work as gates, so tests set them directly to show that input is refused.
TEST(EditorRules, IndentStepsOf640Twips) {
    // A value already on a stop goes on to the next one, so 640 gives 1280, and a negative indent
    // goes to 640 rather than 0. The last stop is 20480, 32 steps of 640; from there upwards the
    // result is empty, which tells the caller to leave the indent alone.
    const std::pair<int, std::optional<int>> up[] = {
        {0, 640}, {700, 1280}, {640, 1280}, {-50, 640}, {20479, 20480}, {20480, std::nullopt}, {30000, std::nullopt}};
    for (const auto& [from, to] : up)
        EXPECT_EQ(NextIndentStop(from), to) << from;
    // Going down from 30000 gives 20480 and not 29440, the nearest multiple below it, because the
    // result is held to the last stop. At the other end 0 stays 0.
    const std::pair<int, int> down[] = {{700, 640}, {640, 0}, {0, 0}, {1281, 1280}, {30000, 20480}};
    for (const auto& [from, to] : down)
        EXPECT_EQ(PreviousIndentStop(from), to) << from;
}

TEST(EditorRules, NumberingTypesAndLineSpacingSteps) {
    // Types 1 to 7 are the valid ones. The rows for 0 and 8 check both sides of that range: no
    // numbering, with the period style still filled in.
    const std::tuple<int, int, int> numbering[] = {
        {1, platform::kPfnArabic, platform::kPfnsPeriod},  {2, platform::kPfnArabic, platform::kPfnsParen},
        {3, platform::kPfnUcRoman, platform::kPfnsPeriod}, {4, platform::kPfnUcLetter, platform::kPfnsPeriod},
        {5, platform::kPfnLcLetter, platform::kPfnsParen}, {6, platform::kPfnLcLetter, platform::kPfnsPeriod},
        {7, platform::kPfnLcRoman, platform::kPfnsPeriod}, {0, platform::kPfnNone, platform::kPfnsPeriod},
        {8, platform::kPfnNone, platform::kPfnsPeriod},
    };
    for (const auto& [type, kind, style] : numbering) {
        EXPECT_EQ(NumberingForType(type).numbering, kind) << type;
        EXPECT_EQ(NumberingForType(type).style, style) << type;
    }
    // An item gives (item + 1) * 20, so item 3 is 80. An item outside the list, such as 9, falls
    // back to 20, the value of item 0.
    EXPECT_EQ(LineSpacingForItem(0), 20);
    EXPECT_EQ(LineSpacingForItem(3), 80);
    EXPECT_EQ(LineSpacingForItem(9), 20);
    // The way back needs an exact match: 60 is item 2, while 30 lies between two items and gives
    // item 0.
    EXPECT_EQ(LineSpacingItem(60), 2);
    EXPECT_EQ(LineSpacingItem(30), 0);
}

TEST(EditorRules, SpacingItemsOfTheTwoComboRoutines) {
    // The two routines disagree about the widest preset: 158 is item 4 for one and unknown, hence
    // item 0, for the other, which expects 188. Merging them would change what one of the combos
    // shows.
    EXPECT_EQ(CharSpacingItemForSync(158), 4);
    EXPECT_EQ(CharSpacingItemForControls(158), 0);
    EXPECT_EQ(CharSpacingItemForControls(188), 4);
    EXPECT_EQ(CharSpacingItemForSync(36), 1);
    EXPECT_EQ(CharSpacingItemForSync(0), 0);
    // Presets count from 1 to 5; a number on either side of that range becomes preset 1.
    EXPECT_EQ(CharSpacingPresetNumber(0), 1);
    EXPECT_EQ(CharSpacingPresetNumber(6), 1);
    EXPECT_EQ(CharSpacingPresetNumber(5), 5);
}

TEST(EditorRules, PageMarginAndMarginBars) {
    // The margin is half of what is left beside a 720 wide text, but at least 70: (860 - 720) / 2
    // is exactly 70, and 500 would give a negative number. For 1001 the half of 281 is cut to 140.
    EXPECT_EQ(PageMargin(860), 70);
    EXPECT_EQ(PageMargin(500), 70);
    EXPECT_EQ(PageMargin(1000), 140);
    EXPECT_EQ(PageMargin(1001), 140);
    // Outside the page view the bars keep fixed distances from the edges and mirror each other:
    // green from 18 to 25, red from 999 - 25 to 999 - 18. The margin of 50 does not enter into
    // these results.
    const MarginBars normal = MarginBarsFor(false, 50, 1000, 999);
    EXPECT_EQ(normal.greenLeft, 18);
    EXPECT_EQ(normal.greenRight, 25);
    EXPECT_EQ(normal.redLeft, 974);
    EXPECT_EQ(normal.redRight, 981);
    // In the page view the bars follow the margin: green starts 30 before the text, 140 - 30 =
    // 110, and red starts 15 beyond its right edge, 999 - 140 + 15 = 874. Both stay 7 wide.
    const MarginBars page = MarginBarsFor(true, 140, 1000, 999);
    EXPECT_EQ(page.greenLeft, 110);
    EXPECT_EQ(page.greenRight, 117);
    EXPECT_EQ(page.redLeft, 999 - 140 + 15);
    EXPECT_EQ(page.redRight, 999 - 140 + 22);
}

// Fixture for tests that need a running editor with known text. If the start fails, the fatal
// assertion in SetUp keeps the test body from running, so no test meets the null view.
class FormatTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        view = View();
        // Offsets used below: "chat" is 3 to 7, "noir" 8 to 12 and "dort" 13 to 17, with the end
        // exclusive. A paragraph break counts as one character, so the second paragraph starts at
        // 19 and "Fin" at 37. Changing this text shifts the expectations of nearly the whole
        // fixture.
        view->SetText("Le chat noir dort.\rLe soleil brille.\rFin");
    }
    RibbonControls& Ribbon() { return app->MainFrame()->Ribbon(); }
    CMorello2View* view = nullptr;
};

TEST_F(FormatTest, BoldWithTheCaretInAWordFormatsTheWordAndKeepsTheCaret) {
    view->SetSel(5, 5);
    view->OnBold();
    EXPECT_EQ(view->GetSel(), (platform::CharRange{5, 5}));
    // The range covers "chat" exactly; 2 and 7 are the blanks around it, which must stay plain.
    EXPECT_TRUE(view->GetCharFormatRange(3, 7).effects & platform::kCfeBold);
    EXPECT_FALSE(view->GetCharFormatAt(2).effects & platform::kCfeBold);
    EXPECT_FALSE(view->GetCharFormatAt(7).effects & platform::kCfeBold);
    view->OnBold(); // the toggle takes it off again
    EXPECT_FALSE(view->GetCharFormatAt(4).effects & platform::kCfeBold);
}

TEST_F(FormatTest, EffectTogglesOnTheWordAtTheCaret) {
    // Superscript and subscript share one mask bit and differ in the effect bit alone, so the
    // table carries mask and effect separately.
    const std::tuple<void (CMorello2View::*)(), std::uint32_t, std::uint32_t> toggles[] = {
        {&CMorello2View::OnItalic, platform::kCfmItalic, platform::kCfeItalic},
        {&CMorello2View::OnUnderline, platform::kCfmUnderline, platform::kCfeUnderline},
        {&CMorello2View::OnStrikeOut, platform::kCfmStrikeOut, platform::kCfeStrikeOut},
        {&CMorello2View::OnSuperscript, platform::kCfmSubSuperscript, platform::kCfeSuperscript},
        {&CMorello2View::OnSubscript, platform::kCfmSubSuperscript, platform::kCfeSubscript},
        {&CMorello2View::OnCapitals, platform::kCfmAllCaps, platform::kCfeAllCaps},
    };
    for (const auto& [command, mask, effect] : toggles) {
        view->SetSel(9, 9);
        // Not (view->*command)(): GCC 12's dynamic type check breaks that call on a member of the fixture.
        std::invoke(command, view);
        const platform::CharFormat word = view->GetCharFormatRange(8, 12);
        EXPECT_TRUE((word.mask & mask) && (word.effects & effect)) << effect;
        EXPECT_FALSE(view->GetCharFormatAt(13).effects & effect) << effect;
        // Running the command again proves the toggle and also leaves "noir" plain for the next
        // row.
        std::invoke(command, view);
        EXPECT_FALSE(view->GetCharFormatAt(9).effects & effect) << effect;
    }
    view->SetSel(9, 9);
    view->OnCapitals();
    view->OnCapitalsOff();
    EXPECT_FALSE(view->GetCharFormatAt(9).effects & platform::kCfeAllCaps);
}

TEST_F(FormatTest, LargerAndSmallerByOnePoint) {
    view->SetSel(0, 2);
    view->OnFontLarger();
    // Heights are in twentieths of a point: 12 points are 240, and one point more is 260. The
    // ribbon shows the same size in points, 13.
    EXPECT_EQ(view->GetCharFormatAt(0).height, 260);
    EXPECT_EQ(Ribbon().Text(viewcmd::kFontSize), "13");
    view->SetSel(0, 2);
    // A height of 20 is one point, set directly because stepping down from 13 would take many
    // calls.
    platform::CharFormat tiny;
    tiny.mask = platform::kCfmSize;
    tiny.height = 20;
    view->SetSelectionCharFormat(tiny);
    view->OnFontSmaller(); // 1 point is the least
    EXPECT_EQ(view->GetCharFormatAt(0).height, 20);
}

TEST_F(FormatTest, FontSizeTextIsTakenOnlyWhenItIsAValidSize) {
    view->SetSel(0, 2);
    // The bad entries cover zero, no number, too large, empty, and a number with a tail. "12abc"
    // shows that the whole text must be a number, not just its start. Each refusal puts the
    // current size back in the box.
    for (const char* bad : {"0", "abc", "2000", "", "12abc"}) {
        Ribbon().SetText(viewcmd::kFontSize, bad);
        view->OnFontSize();
        EXPECT_EQ(Ribbon().Text(viewcmd::kFontSize), "12") << bad;
        EXPECT_EQ(view->GetCharFormatAt(0).height, 240) << bad;
    }
    // Blanks around the number are accepted and half points are kept: 14.5 * 20 = 290. The global
    // holds whole points, so it drops the half and becomes 14.
    Ribbon().SetText(viewcmd::kFontSize, " 14.5 ");
    view->OnFontSize();
    EXPECT_EQ(view->GetCharFormatAt(0).height, 290);
    EXPECT_EQ(g_fontSize, 14);
    EXPECT_EQ(view->GetSel(), (platform::CharRange{0, 2}));
}

TEST_F(FormatTest, ReadingFontsAreNotTheLastStandardFont) {
    // The combo needs these items first, because the command accepts a name only if the list has
    // it, as the last step of this test shows.
    Ribbon().SetItems(viewcmd::kFontName, {"Arial", "OpenDyslexic", "Alphas", "Verdana"});
    view->SetSel(0, 2);
    Ribbon().SetText(viewcmd::kFontName, "OpenDyslexic");
    view->OnFontName();
    // Choosing a reading font updates g_fontName but leaves the last standard font as it was, so
    // there is still an ordinary font to return to.
    EXPECT_EQ(g_lastStandardFontName, "Arial");
    EXPECT_EQ(view->GetCharFormatAt(0).faceName, "OpenDyslexic");
    EXPECT_EQ(g_fontName, "OpenDyslexic");
    Ribbon().SetText(viewcmd::kFontName, "Verdana");
    view->OnFontName();
    EXPECT_EQ(g_lastStandardFontName, "Verdana");
    // A name that is not a font of the combo puts the selection's face back.
    Ribbon().SetText(viewcmd::kFontName, "Pas une police");
    view->OnFontName();
    EXPECT_EQ(Ribbon().Text(viewcmd::kFontName), "Verdana");
    EXPECT_EQ(view->GetCharFormatAt(0).faceName, "Verdana");
}

TEST_F(FormatTest, TextColourButtonsCopyEachOther) {
    view->SetSel(3, 7);
    Ribbon().SetColour(viewcmd::kTextColour, platform::Rgb(255, 0, 0));
    view->OnTextColour();
    EXPECT_EQ(view->GetCharFormatAt(4).textColor, platform::Rgb(255, 0, 0));
    EXPECT_EQ(Ribbon().Colour(viewcmd::kTextColour2), platform::Rgb(255, 0, 0));
    EXPECT_EQ(g_textColour, platform::Rgb(255, 0, 0));
    // This time there is no selection: the caret is inside "noir", so the colour goes to that word
    // and the caret stays at 9.
    view->SetSel(9, 9);
    Ribbon().SetColour(viewcmd::kTextColour2, platform::Rgb(0, 0, 255));
    view->OnTextColour2();
    EXPECT_EQ(view->GetCharFormatAt(10).textColor, platform::Rgb(0, 0, 255));
    EXPECT_EQ(Ribbon().Colour(viewcmd::kTextColour), platform::Rgb(0, 0, 255));
    EXPECT_EQ(view->GetSel(), (platform::CharRange{9, 9}));
}

TEST_F(FormatTest, HighlightAndClearFormatting) {
    view->SetSel(3, 7);
    Ribbon().SetColour(viewcmd::kHighlight, platform::Rgb(255, 255, 0));
    view->OnHighlightColour();
    EXPECT_EQ(view->GetCharFormatAt(4).backColor, platform::Rgb(255, 255, 0));
    view->OnBold();
    view->OnClearFormatting();
    const platform::CharFormat cleared = view->GetCharFormatAt(4);
    EXPECT_FALSE(cleared.effects & platform::kCfeBold);
    // The automatic background flag shows that clearing removes the highlight as well as the bold.
    EXPECT_TRUE(cleared.effects & platform::kCfeAutoBackColor);
}

TEST_F(FormatTest, MisspellingMarksAndColouredUnderlines) {
    view->SetSel(0, 0);
    view->MarkMisspelled(3, 7, true, true);
    EXPECT_TRUE(view->GetCharFormatAt(4).effects & platform::kCfeUnderline);
    EXPECT_EQ(view->GetCharFormatAt(4).underlineType, 0x18);
    // Marking works on a range given by the caller, so the user's selection must survive it and
    // redrawing must be on again afterwards.
    EXPECT_EQ(view->GetSel(), (platform::CharRange{0, 0}));
    EXPECT_TRUE(view->IsRedrawOn());
    view->MarkMisspelled(3, 7, false, false);
    EXPECT_FALSE(view->GetCharFormatAt(4).effects & platform::kCfeUnderline);
    const std::pair<int, int> types[] = {{1, 0xA1}, {2, 0x61}, {3, 0x11}, {4, 0x51}};
    for (const auto& [type, byte] : types) {
        view->SetSel(8, 12);
        view->SetColouredUnderline(type, false);
        EXPECT_EQ(view->GetCharFormatAt(9).underlineType, byte);
        EXPECT_TRUE(view->GetCharFormatAt(9).effects & platform::kCfeUnderline);
    }
    // There is no new SetSel here: the call works on the selection left by the last pass, whose
    // underline must now be gone.
    view->SetColouredUnderline(9, true);
    EXPECT_FALSE(view->GetCharFormatAt(9).effects & platform::kCfeUnderline);
}

TEST_F(FormatTest, LetterSpacingPresetsComeFromTheStyleFiles) {
    // Each style file carries its spacing in the \expndtw control word, and the command reads it
    // from there. The values match the items that CharSpacingItemForSync knows, so the combo can
    // be found again from the text.
    const int spacings[] = {0, 36, 60, 98, 158};
    for (int n = 1; n <= 5; ++n)
        WriteFile(PathIn("cext" + std::to_string(n)),
                  "{\\rtf1\\ansi {\\expndtw" + std::to_string(spacings[n - 1]) + " x}}");
    view->SetSel(0, 0);
    // Item 2 is preset 3, read from cext3, hence 60. With no selection the whole text is changed.
    Ribbon().SetSelection(viewcmd::kCharSpacing, 2);
    view->OnCharSpacing();
    EXPECT_EQ(view->GetCharFormatRange(0, view->GetTextLength()).spacing, 60);
    EXPECT_EQ(view->GetSel(), (platform::CharRange{0, 0}));
    // The combo is moved away on purpose, so that the 2 expected below can only come from the
    // spacing of the text.
    Ribbon().SetSelection(viewcmd::kCharSpacing, 0);
    view->SetSel(0, 5);
    view->SyncCharSpacingCombo();
    EXPECT_EQ(Ribbon().Selection(viewcmd::kCharSpacing), 2);
    view->ApplyCharSpacingPreset(9); // any other number is preset 1
    EXPECT_EQ(view->GetCharFormatRange(0, 5).spacing, 0);
}

TEST_F(FormatTest, MissingStyleFileChangesNothingAndGivesTheEditorBack) {
    view->SetSel(0, 0);
    // Item 3 leads to cext4, which does not exist yet. The command has to release the running flag
    // and switch redrawing on again on this failure path too, or later commands would be refused.
    Ribbon().SetSelection(viewcmd::kCharSpacing, 3);
    view->OnCharSpacing();
    EXPECT_EQ(g_treatmentRunning, 0);
    EXPECT_TRUE(view->IsRedrawOn());
    EXPECT_EQ(view->GetCharFormatRange(0, view->GetTextLength()).spacing, 0);
    // While a treatment runs the command does nothing.
    g_treatmentRunning = 1;
    // The file now exists and holds 98, so the running flag alone explains why the spacing stays
    // 0.
    WriteFile(PathIn("cext4"), "{\\rtf1 {\\expndtw98 x}}");
    view->OnCharSpacing();
    EXPECT_EQ(view->GetCharFormatRange(0, view->GetTextLength()).spacing, 0);
}

TEST_F(FormatTest, JustifyAndTheLeftAlignmentToggle) {
    view->SetSel(0, 0);
    view->OnJustify();
    EXPECT_EQ(view->GetParaFormat().alignment, platform::kPfaJustify);
    // Justifying clears the toggle flag, which allows LeftAlignToggle to act once. Centring does
    // not clear it, so the second toggle below leaves the paragraph centred.
    EXPECT_EQ(g_leftAlignToggle, 0);
    view->LeftAlignToggle();
    EXPECT_EQ(view->GetParaFormat().alignment, platform::kPfaLeft);
    view->OnAlignCentre();
    view->LeftAlignToggle(); // already toggled: nothing
    EXPECT_EQ(view->GetParaFormat().alignment, platform::kPfaCenter);
    view->OnAlignRight();
    EXPECT_EQ(view->GetParaFormat().alignment, platform::kPfaRight);
    // Offset 20 is in the second paragraph: with a caret the alignment reaches its own paragraph
    // and no further.
    EXPECT_EQ(view->GetParaFormatRange(20, 21).alignment, platform::kPfaLeft);
}

TEST_F(FormatTest, IndentUpAndDownInStops) {
    view->SetSel(0, 0);
    const std::pair<void (CMorello2View::*)(), int> steps[] = {{&CMorello2View::OnIndentUp, 640},
                                                               {&CMorello2View::OnIndentUp, 1280},
                                                               {&CMorello2View::OnIndentDown, 640},
                                                               {&CMorello2View::OnIndentDown, 0},
                                                               {&CMorello2View::OnIndentDown, 0}};
    for (const auto& [command, indent] : steps) {
        std::invoke(command, view);
        EXPECT_EQ(view->GetParaFormat().startIndent, indent);
    }
    // The indent is placed on the last stop, where NextIndentStop has no result, and the command
    // must then keep 20480.
    platform::ParaFormat far;
    far.mask = platform::kPfmStartIndent;
    far.startIndent = 20480;
    view->SetParaFormat(far);
    view->OnIndentUp();
    EXPECT_EQ(view->GetParaFormat().startIndent, 20480);
}

TEST_F(FormatTest, BulletsTwiceRemoveTheBulletAndTheIndent) {
    view->SetSel(0, 0);
    // The indent comes before the bullet, so the final 0 shows that removing the bullet also drops
    // an indent made by another command.
    view->OnIndentUp();
    view->OnBullets();
    EXPECT_EQ(view->GetParaFormat().numbering, platform::kPfnBullet);
    view->OnBullets();
    EXPECT_EQ(view->GetParaFormat().numbering, platform::kPfnNone);
    EXPECT_EQ(view->GetParaFormat().startIndent, 0);
}

TEST_F(FormatTest, NumberingStylesAndTheirRemoval) {
    // The selection runs from the first paragraph into the second.
    view->SetSel(0, 25);
    view->SetNumbering(5);
    const platform::ParaFormat lower = view->GetParaFormat();
    EXPECT_EQ(lower.numbering, platform::kPfnLcLetter);
    EXPECT_EQ(lower.numberingStyle, platform::kPfnsParen);
    EXPECT_EQ(lower.numberingStart, 1);
    view->SetNumbering(0);
    EXPECT_EQ(view->GetParaFormat().numbering, platform::kPfnNone);
    view->SetNumbering(3);
    EXPECT_EQ(view->GetParaFormat().numbering, platform::kPfnUcRoman);
    view->SetNumbering(12); // above 7: no numbering
    EXPECT_EQ(view->GetParaFormat().numbering, platform::kPfnNone);
}

TEST_F(FormatTest, LineSpacingWithoutSelectionChangesEveryParagraphAndKeepsTheCaret) {
    view->SetSel(4, 4);
    // Item 2 stands for (2 + 1) * 20 = 60 twentieths of a line, that is triple spacing.
    Ribbon().SetSelection(viewcmd::kLineSpacing, 2);
    view->OnLineSpacing();
    const platform::ParaFormat all = view->GetParaFormatRange(0, view->GetTextLength());
    EXPECT_TRUE(all.mask & platform::kPfmLineSpacing);
    EXPECT_EQ(all.lineSpacingRule, platform::kLineSpacingTwentieths);
    EXPECT_EQ(all.lineSpacing, 60);
    EXPECT_EQ(view->GetSel(), (platform::CharRange{4, 4}));
    EXPECT_EQ(g_treatmentRunning, 0);
    Ribbon().SetSelection(viewcmd::kLineSpacing, 0);
    view->SyncLineSpacingCombo();
    EXPECT_EQ(Ribbon().Selection(viewcmd::kLineSpacing), 2);
    // Item 7 is outside the list and gives 20, single spacing, again for the whole text since
    // nothing is selected.
    view->SetLineSpacing(7);
    EXPECT_EQ(view->GetParaFormatRange(0, view->GetTextLength()).lineSpacing, 20);
}

// ---- page view, page colour, masks, printing ----

TEST_F(FormatTest, PageViewCentresTheTextWithTheMarginFormula) {
    app->MainFrame()->resize(1200, 800);
    // The new size reaches the view through events, so the margin must not be read before the
    // layout has followed. Above 1000 the margin is more than the minimum of 70, which makes the
    // formula visible.
    WaitFor([&] { return view->width() > 1000; });
    g_a4PageView = 1;
    view->ApplyPageView();
    EXPECT_EQ(view->pageMargin, std::max(70, (view->width() - 720) / 2));
    EXPECT_EQ(view->GetRect().left(), view->pageMargin);
    EXPECT_EQ(view->GetRect().top(), 30);
    EXPECT_GT(view->TargetLineWidth(), 1);
    EXPECT_EQ(view->pageViewLaidOut, 1);
    // Resizing keeps the chosen mode.
    app->MainFrame()->resize(800, 700);
    WaitFor([&] { return view->width() < 800; });
    // Below a width of 800 the formula gives at most (799 - 720) / 2 = 39, so the minimum of 70
    // applies.
    EXPECT_EQ(view->pageMargin, 70);
    EXPECT_GT(view->TargetLineWidth(), 1);
    g_a4PageView = 0;
    view->ApplyPageView();
    // A target width of 0 is the mode without a fixed line width; the text then starts at the
    // plain margin of 50.
    EXPECT_EQ(view->TargetLineWidth(), 0);
    EXPECT_EQ(view->GetRect().left(), view->rect().left() + 50);
}

TEST_F(FormatTest, PageColourIsTheBackgroundAndLeavesTheTextHighlights) {
    view->SetSel(3, 7);
    view->SetHighlightColour(platform::Rgb(0, 255, 0));
    view->SetPageColour(platform::Rgb(255, 240, 200));
    EXPECT_EQ(g_defaultBackColour, platform::Rgb(255, 240, 200));
    EXPECT_EQ(g_pageIsWhite, 0);
    EXPECT_EQ(view->GetBackgroundColor(), platform::Rgb(255, 240, 200));
    EXPECT_EQ(view->GetCharFormatAt(4).backColor, platform::Rgb(0, 255, 0));
    // Ordinary text keeps its automatic background. The page colour therefore shows behind it
    // without being written into its format.
    EXPECT_TRUE(view->GetCharFormatAt(10).effects & platform::kCfeAutoBackColor);
    // This fails only if the document is marked as modified and its RTF also contains the page
    // colour.
    EXPECT_FALSE(view->GetModify() && view->StreamOutRtf().find("255\\green240") != std::string::npos);
    // The same colour again changes nothing; white is no colour.
    app->MainFrame()->Ribbon().SetColour(kIdPageColourButton, platform::Rgb(255, 255, 255));
    view->ApplyPageColourFromButton();
    EXPECT_EQ(g_pageIsWhite, 1);
}

TEST_F(FormatTest, MasksAreDrawnAndNeverChangeTheTextColours) {
    app->MainFrame()->resize(1000, 700);
    view->SetSel(3, 7);
    platform::CharFormat blue;
    blue.mask = platform::kCfmColor;
    blue.textColor = platform::Rgb(0, 0, 255);
    view->SetSelectionCharFormat(blue);
    // The RTF taken here, with one blue word in it, is the reference: a mask that recoloured the
    // text itself would show up in a later comparison and could end up in a saved file.
    const std::string before = view->StreamOutRtf();
    view->SetSel(21, 21);
    view->ApplyLineMask();
    EXPECT_EQ(view->maskActive, 1);
    EXPECT_EQ(view->maskedLine, view->LineFromChar(21));
    EXPECT_TRUE(view->MaskShown());
    EXPECT_EQ(view->StreamOutRtf(), before);
    // The screen: the caret's line black on white, the other lines greyed.
    const QImage shot = view->viewport()->grab().toImage();
    const QRect clear = view->MaskClearRect();
    EXPECT_FALSE(clear.isEmpty());
    int darkInside = 0, darkOutside = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            // Black has lightness 0 and pure blue about 127, so the limit of 100 counts black
            // strokes and not the blue word. The clear rectangle is in document coordinates, hence
            // the scroll position added to y.
            const QColor c = shot.pixelColor(x, y);
            if (c.lightness() < 100)
                (clear.contains(x, y + view->verticalScrollBar()->value()) ? darkInside : darkOutside)++;
        }
    EXPECT_GT(darkInside, 20);
    // Not one dark pixel may remain outside the clear line, which means the black text there was
    // really greyed.
    EXPECT_EQ(darkOutside, 0);
    // Same line: nothing to do; the word mask follows words.
    view->SetSel(23, 23);
    view->ApplyLineMask();
    view->SetSel(4, 4);
    view->ApplyWordMask();
    // The word mask replaces the line mask: the line is reset to -1 and the word around the caret,
    // 3 to 7, is kept instead.
    EXPECT_EQ(view->maskedLine, -1);
    EXPECT_EQ(view->maskedWordStart, 3);
    EXPECT_EQ(view->maskedWordEnd, 7);
    EXPECT_EQ(view->StreamOutRtf(), before);
    // The close takes the masks off once a mask command has turned them on.
    g_readingMaskOn = 1;
    app->MainFrame()->ResetReadingMasks(1);
    EXPECT_EQ(g_readingMaskOn, 0);
    EXPECT_EQ(view->maskActive, 0);
    EXPECT_FALSE(view->MaskShown());
}

TEST_F(FormatTest, NavigationKeysMoveTheMaskAndAreSwallowedWhileReading) {
    g_readingMaskOn = 1;
    view->SetSel(0, 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &down);
    EXPECT_TRUE(view->MaskShown());
    // An argument of -1 asks for the line of the caret. The mask must be placed after the key has
    // moved the caret, or it would lag one line behind.
    EXPECT_EQ(view->maskedLine, view->LineFromChar(-1));
    const int line = view->maskedLine;
    // While speech runs the same key must move neither caret nor mask. The first press left a
    // further line below, so standing still is not just the end of the text.
    g_speakingState = 1;
    QCoreApplication::sendEvent(view, &down);
    EXPECT_EQ(view->maskedLine, line);
    EXPECT_EQ(view->LineFromChar(-1), line);
}

TEST_F(FormatTest, PrintsToPdfOnAWhitePageAndGetsThePageColourBack) {
    view->SetPageColour(platform::Rgb(200, 230, 255));
    const std::string pdf = PathIn("texte.pdf");
    // The hook takes the place of the print dialog, and returning true stands for the user
    // accepting it.
    CMorello2View::SetPrintDialogHook([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    view->OnPrint();
    // The hook is static and captures a local by reference, so it is removed before the first
    // assertion that can leave the test.
    CMorello2View::SetPrintDialogHook({});
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string bytes = ReadFile(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/MediaBox"), std::string::npos);
    EXPECT_EQ(g_defaultBackColour, platform::Rgb(200, 230, 255));
    EXPECT_EQ(g_pageIsWhite, 0);
}

TEST_F(FormatTest, CommandsWithoutActionChangeNothing) {
    const std::string before = view->StreamOutRtf();
    // These commands must still be accepted by the frame, hence the true result, although the text
    // stays the same.
    for (int id : {167, 153, 22825, 3012})
        EXPECT_TRUE(app->MainFrame()->SendCommand(id)) << id;
    EXPECT_EQ(view->StreamOutRtf(), before);
}

TEST_F(FormatTest, LeftClicksAreIgnoredWhileReading) {
    view->SetSel(0, 0);
    g_speakingState = 1;
    // The point lies on a character of the second paragraph, so a click that got through would
    // move the caret away from 0. Mouse events go to the viewport, while the key events above go
    // to the view itself.
    const QPoint far = view->PosFromChar(25) + QPoint(2, 4);
    QMouseEvent press(QEvent::MouseButtonPress, far, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    EXPECT_EQ(view->GetSel(), (platform::CharRange{0, 0}));
}

// Pictures of the window, the page view and a mask for a person to look at: written when
// TELLARO_SCREENSHOT_DIR names a folder. Not part of the test run: run it with --gtest_also_run_disabled_tests
// --gtest_filter=*Screenshots.
TEST_F(FormatTest, DISABLED_Screenshots) {
    const QString folder = qEnvironmentVariable("TELLARO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TELLARO_SCREENSHOT_DIR is not set";
    CMainFrame* frame = app->MainFrame();
    frame->resize(1100, 700);
    // The accents are single bytes, not UTF-8. A hex escape in C++ runs on over following hex
    // digits, so the letter after it matters when this text is edited.
    view->SetText("Le chat noir dort sur le tapis rouge. Il fait beau aujourd'hui et les enfants jouent dans le "
                  "jardin pendant que le chat dort encore.\rEnsuite le soleil se couche derri\xE8re les collines.\r"
                  "Tout le monde rentre \xE0 la maison.");
    view->SetSel(3, 7);
    view->OnBold();
    platform::CharFormat red;
    red.mask = platform::kCfmColor;
    red.textColor = platform::Rgb(255, 0, 0);
    view->SetSelectionCharFormat(red);
    view->SetSel(45, 52);
    view->SetHighlightColour(platform::Rgb(255, 255, 0));
    view->SetSel(0, 0);
    view->OnJustify();
    // Layout and painting need a running event loop, so time is given to it before the window is
    // grabbed.
    RunEventsFor(200);
    frame->grab().save(folder + "/window.png");
    // Page view and page colour stay on from here, so both mask pictures show them too.
    g_a4PageView = 1;
    view->ApplyPageView();
    view->SetPageColour(platform::Rgb(255, 244, 214));
    RunEventsFor(200);
    frame->grab().save(folder + "/page_view.png");
    // Offset 130 is in "encore", the last word of the first paragraph; 5, used for the word mask,
    // is in the first "chat".
    view->SetSel(130, 130);
    view->ApplyLineMask();
    RunEventsFor(200);
    frame->grab().save(folder + "/line_mask.png");
    view->SetSel(5, 5);
    view->ApplyWordMask();
    RunEventsFor(200);
    frame->grab().save(folder + "/word_mask.png");
}

TEST_F(FormatTest, MarginMarkersFollowTheLineDelimitersBox) {
    g_lineDelimitersShown = 1;
    // Changing the global alone does not update the view here; the state is checked after a key
    // event, both for switching on and for switching off.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &key);
    EXPECT_TRUE(view->MarginMarkersShown());
    const QImage shot = view->grab().toImage();
    // x = 20 lies inside the green bar, 18 to 25, and right - 21 inside the red one, right - 25 to
    // right - 18, as MarginBarsFor gives them outside the page view.
    EXPECT_EQ(shot.pixelColor(20, 100), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(view->rect().right() - 21, 100), QColor(255, 0, 0));
    g_lineDelimitersShown = 0;
    QCoreApplication::sendEvent(view, &key);
    EXPECT_FALSE(view->MarginMarkersShown());
}

TEST_F(FormatTest, WaitCursorIsNeverShownWhileProfilesApplyLive) {
    g_liveProfileApply = 1;
    app->DoWaitCursor(true);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    g_liveProfileApply = 0;
    app->DoWaitCursor(true);
    // A null pointer means no override cursor is set, so this has to be a fatal check before the
    // shape is read.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Override cursors are stacked in Qt, so the one set must be taken off again or it would stay
    // for the whole application.
    app->DoWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
