// The frame's colouring commands from the ribbon: the treatments reach the active view, the settings windows
// show, the tool bar's modes toggle with their pictures, and the settings windows' own buttons reach the view.
#include "frame_fixture.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/morello2_view.h"
#include "platform/ui/ribbon.h"

#include <set>

using namespace frametest;
using platform::ColorRef;
using platform::ui::RibbonElement;

namespace {

// The distinct text colours of the characters of a view's text.
std::set<ColorRef> TextColours(const platform::RichEdit& edit) {
    std::set<ColorRef> colours;
    const int length = edit.GetTextLength();
    for (int i = 0; i < length; ++i)
        colours.insert(edit.GetCharFormatAt(i).textColor);
    return colours;
}

} // namespace

class TreatmentCommandTest : public RibbonFrameTest {
protected:
    void SetUp() override {
        RibbonFrameTest::SetUp();
        ASSERT_NE(View(), nullptr);
        View()->SetText("le petit chat boit du lait");
        View()->SetSel(0, 0);
    }
    void Click(int id) {
        RibbonElement* element = ribbon->FindElement(id);
        ASSERT_NE(element, nullptr) << id;
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(element->Widget()->isEnabled()) << id;
        element->Click();
    }
};

// Each colouring button of "Tranchet" changes the colours of the pupil's text and keeps its letters.
TEST_F(TreatmentCommandTest, EachColouringButtonColoursTheText) {
    for (int id : {kIdSyllables, kIdConsonantsVowels, kIdAlternateLines2, kIdAlternateLines3}) {
        SCOPED_TRACE(id);
        View()->SetText("le petit chat boit du lait");
        ASSERT_EQ(TextColours(*View()), (std::set<ColorRef>{0}));
        Click(id);
        EXPECT_EQ(View()->GetText(), "le petit chat boit du lait");
        EXPECT_NE(TextColours(*View()), (std::set<ColorRef>{0}));
        EXPECT_EQ(g_treatmentRunning, 0);
    }
}

TEST_F(TreatmentCommandTest, SyllablesColourTextAndHighlightAndAreIgnoredWhileATreatmentRuns) {
    g_useTextColour = 0;
    g_useBackColour = 0;
    g_treatmentRunning = 1;
    Click(kIdSyllables);
    EXPECT_EQ(TextColours(*View()), (std::set<ColorRef>{0}));
    g_treatmentRunning = 0;

    Click(kIdSyllables);
    EXPECT_EQ(g_useTextColour, 1);
    EXPECT_EQ(g_useBackColour, 1);
    // "petit": "pe" takes the first colour and "tit" the second; the silent final letter is greyed.
    EXPECT_EQ(View()->GetCharFormatAt(3).textColor, SyllableToolBar->textColours[0]);
    EXPECT_EQ(View()->GetCharFormatAt(5).textColor, SyllableToolBar->textColours[1]);
}

TEST_F(TreatmentCommandTest, TheResetButtonTakesTheColoursOffAgain) {
    Click(kIdSyllables);
    ASSERT_GT(TextColours(*View()).size(), 1u);
    Click(kIdResetFormatting);
    EXPECT_EQ(TextColours(*View()), (std::set<ColorRef>{0}));
    EXPECT_EQ(View()->GetText(), "le petit chat boit du lait");
}

TEST_F(TreatmentCommandTest, TheSettingsButtonsShowTheirWindows) {
    const std::pair<int, platform::ui::Dialog*> cases[] = {
        {kIdSyllableSettings, ConfigWindow},
        {kIdConsonantVowelSettings, ConsonantVowelWindow},
        {kIdWordColourSettings, WordColourWindow},
        {kIdAlternateLineSettings, AlternateLinesWindow},
        {kIdComplexSoundSettings, ComplexSoundsWindow},
        {kIdLetterSettings, LetterTreatmentWindow},
        {kIdSyllableFileSettings, SyllableConfigWindow},
    };
    for (const auto& [id, window] : cases) {
        SCOPED_TRACE(id);
        ASSERT_NE(window, nullptr);
        window->HideWindow();
        // 2233 has no ribbon button; the others are ribbon buttons.
        if (id == kIdSyllableFileSettings)
            EXPECT_TRUE(Frame()->HandleCommand(id));
        else
            Click(id);
        EXPECT_TRUE(window->isVisible());
        window->HideWindow();
    }
}

TEST_F(TreatmentCommandTest, TheModeButtonsToggleTheToolBarModesAndTheirPictures) {
    ASSERT_NE(SyllableToolBar, nullptr);
    struct Case {
        int id;
        int CDialSyl::*mode;
        int off, on;
    };
    for (const Case& c :
         {Case{kIdManualCut, &CDialSyl::manualCutMode, 0, 2}, Case{kIdLabelMode, &CDialSyl::labelMode, 1, 3}}) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(SyllableToolBar->*c.mode, 0);
        Click(c.id);
        EXPECT_EQ(SyllableToolBar->*c.mode, 1);
        EXPECT_EQ(ribbon->FindElement(c.id)->ImageIndex(), c.on);
        Click(c.id);
        EXPECT_EQ(SyllableToolBar->*c.mode, 0);
        EXPECT_EQ(ribbon->FindElement(c.id)->ImageIndex(), c.off);
    }
}

// The syllable tool bar's "run" button and the syllable window's "Exécuter" treat the active view.
TEST_F(TreatmentCommandTest, TheColouringWindowsTreatTheActiveView) {
    ASSERT_NE(SyllableToolBar, nullptr);
    ASSERT_NE(ConfigWindow, nullptr);
    for (auto [window, button] : {std::pair<platform::ui::Dialog*, int>{SyllableToolBar, sylbarid::kRunSyllables},
                                  {ConfigWindow, cfgid::kRun}}) {
        SCOPED_TRACE(button);
        View()->SetText("le petit chat boit du lait");
        window->Notify(button, platform::ui::Notify::Clicked);
        EXPECT_GT(TextColours(*View()).size(), 1u);
    }
}

namespace {

// About fifty pages of a pupil's reading text, in paragraphs of a few lines each.
std::string FiftyPages() {
    const std::string paragraph =
        "Le petit chat boit du lait dans la cuisine, puis il part jouer au jardin avec les enfants de l'\xE9"
        "cole. Aujourd'hui, la ma\xEEtresse lit une histoire de pirates et chacun apprend une chanson nouvelle "
        "pour la f\xEAte du printemps.\r";
    std::string text;
    while (text.size() < 50 * 3000)
        text += paragraph;
    return text;
}

} // namespace

// Every treatment a pupil's teacher runs on a long text is taken back by one "Annuler".
TEST_F(TreatmentCommandTest, EachTreatmentOfALongTextIsUndoneInOneStep) {
    struct Treatment {
        const char* name;
        std::function<void()> run;
    };
    const Treatment treatments[] = {
        {"syllables", [this] { Click(kIdSyllables); }},
        {"consonants and vowels", [this] { Click(kIdConsonantsVowels); }},
        {"complex sounds", [this] { Click(kIdComplexSounds); }},
        {"lines by two", [this] { Click(kIdAlternateLines2); }},
        {"lines by three", [this] { Click(kIdAlternateLines3); }},
        {"line underlining", [this] { Click(kIdLineUnderlining); }},
        {"word spacing", [this] { ribbon->FindElement(viewcmd::kWordSpacing)->Choose(1); }},
    };
    const std::string text = FiftyPages();
    for (const Treatment& treatment : treatments) {
        SCOPED_TRACE(treatment.name);
        View()->SetText(text);
        View()->SetSel(0, 0);
        const std::string before = View()->StreamOutRtf();
        treatment.run();
        ASSERT_TRUE(View()->StreamOutRtf() != before) << "the treatment changed nothing";
        ASSERT_TRUE(View()->CanUndo());
        View()->Undo();
        EXPECT_TRUE(View()->StreamOutRtf() == before) << "one undo left some of the treatment";
        EXPECT_TRUE(View()->GetText() == text);
        EXPECT_FALSE(View()->CanUndo()) << "more than one step";
        // Back to plain settings for the next treatment.
        if (Frame()->lineUnderliningOn) Click(kIdLineUnderlining);
        ribbon->FindElement(viewcmd::kWordSpacing)->Choose(0);
    }
}
