// The syllable tool bar: its tooltips, its swatches, its mode toggles and the buttons that open the windows.
#include "adaptation_fixture.h"
#include "support/bounded_wait.h"

namespace {
void WaitFlash(platform::ui::Dialog* d, int id) {
    // The button's picture flashes before the command runs.
    d->Click(id);
    tellaro_test::RunEventsFor(400);
}
} // namespace

TEST_F(AdaptationTest, ToolBarButtonsAndTooltips) {
    EXPECT_EQ(SyllableToolBar->Control(sylbarid::kRunSyllables)->toolTip(),
              QString::fromUtf8("Exécuter le traitement d'opposition syllabique en couleurs"));
    EXPECT_EQ(SyllableToolBar->Control(sylbarid::kReset)->toolTip(), QString::fromUtf8("Réinitialiser le texte"));
    EXPECT_TRUE(SyllableToolBar->IsStayOnTop());
    // The swatches show the three text colours.
    EXPECT_EQ(ToColorRef(SyllableToolBar->ControlBackground(sylbarid::kSwatch1)), kRed);
    EXPECT_EQ(ToColorRef(SyllableToolBar->ControlBackground(sylbarid::kSwatch3)), kGrey);
    // A swatch colours the selection with its colour set.
    SetText("bonjour");
    edit->SetSel(0, 3);
    WaitFlash(SyllableToolBar, sylbarid::kSwatch2);
    EXPECT_EQ(TextColourAt(0), kBlue);
    EXPECT_EQ(TextColourAt(3), kBlack);
    EXPECT_EQ(edit->GetSel(), (platform::CharRange{0, 0}));
    // Mode toggles.
    WaitFlash(SyllableToolBar, sylbarid::kManualCut);
    EXPECT_EQ(SyllableToolBar->manualCutMode, 1);
    WaitFlash(SyllableToolBar, sylbarid::kManualCut);
    EXPECT_EQ(SyllableToolBar->manualCutMode, 0);
    // The configuration button shows the syllable window.
    WaitFlash(SyllableToolBar, sylbarid::kConfig);
    EXPECT_TRUE(ConfigWindow->isVisible());
    WaitFlash(SyllableToolBar, sylbarid::kLetters);
    EXPECT_TRUE(LetterTreatmentWindow->isVisible());
    EXPECT_EQ(LetterTreatmentWindow->CurSel(letterid::kLetter), 0);
}

TEST_F(AdaptationTest, IrregularWordsStayWholeWhenAsked) {
    SetIrregularWordTest([](std::string_view w) { return w == "monsieur"; });
    Tick(ConfigWindow, cfgid::kInsertSeparators, true);
    SetText("monsieur cheval");
    CutSyllables(*edit, 1, 1);
    EXPECT_EQ(TextUtf8(), "mon+sieur che+val");
    Tick(ConfigWindow, cfgid::kKeepIrregular, true);
    SetText("monsieur cheval");
    CutSyllables(*edit, 1, 1);
    EXPECT_EQ(TextUtf8(), "monsieur che+val");
    SetIrregularWordTest({});
}
