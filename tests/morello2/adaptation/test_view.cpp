// The engines on the editor view of a document: a treatment saved to RTF and read back, an editor closed while a
// treatment runs.
#include "adaptation_fixture.h"

#include "morello2/adaptation/treatments.h"
#include "morello2/adaptation/view_treatments.h"
#include "morello2/app/morello2_view.h"
#include "platform/ui/dialog_service.h"
#include "support/bounded_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

TEST_F(AdaptationTest, SyllablesOnTheEditorViewSurviveSaving) {
    CMorello2View view;
    view.resize(600, 300);
    // Both callbacks hold references to locals of this test, so the window may call them only
    // while the test is running.
    GetColouringActions().activeEditor = [&view] { return &view; };
    int runs = 0;
    GetColouringActions().syllableImpregnation = [&] {
        CutSyllables(view, 1, 1);
        ++runs;
    };
    view.SetText(platform::Utf8ToCp1252("Le cheval partit."));
    // With this setting the cut marks become characters of the text itself, which is why they can
    // be read back from the saved file.
    Tick(ConfigWindow, cfgid::kInsertSeparators, true);
    ConfigWindow->Click(cfgid::kRun);
    tellaro_test::WaitFor([&] { return runs > 0; });
    // One check covers two failures: no run at all after the wait, and a second run from the same
    // click.
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(platform::Cp1252ToUtf8(view.GetText()), "Le che+val par+tit.");
    const std::string path = (m_dir.path() + "/texte.rtf").toStdString();
    ASSERT_TRUE(view.SaveRtfFile(path));
    CMorello2View reread;
    ASSERT_TRUE(reread.LoadRtfFile(path));
    EXPECT_EQ(platform::Cp1252ToUtf8(reread.GetText()), "Le che+val par+tit.");
    EXPECT_EQ(reread.GetCharFormatAt(3).textColor, kRed);   // che
    EXPECT_EQ(reread.GetCharFormatAt(7).textColor, kBlue);  // val
    // The two inserted marks shift what follows: the last t of "partit" was at 15 in the original
    // text and is at 17 here.
    EXPECT_EQ(reread.GetCharFormatAt(17).textColor, kGrey); // the silent t of partit
    EXPECT_EQ(reread.GetCharFormatAt(0).textColor, kBlack); // a word of one syllable keeps its colour
}

TEST_F(AdaptationTest, EditorClosedDuringATreatment) {
    std::string text;
    // About 280000 characters, enough for the treatment to let events through while it is still
    // working.
    for (int k = 0; k < 40000; ++k)
        text += "cheval ";
    // Held by a plain pointer because the timer deletes it. After the call to CutSyllables nothing
    // here may touch it.
    auto* doomed = new platform::RichEdit();
    doomed->SetText(text);
    bool closed = false;
    // A timer of 0 fires as soon as events are handled. Nothing between this line and the check of
    // closed handles any except CutSyllables, so the deletion falls inside the treatment.
    QTimer::singleShot(0, [&] {
        delete doomed;
        closed = true;
    });
    // The treatment notices that its editor is gone and returns an empty string, and the running
    // flag must still be lowered.
    EXPECT_EQ(CutSyllables(*doomed, 1, 1), "");
    EXPECT_TRUE(closed);
    EXPECT_EQ(g_treatmentRunning, 0);
}

TEST_F(AdaptationTest, ColourResets) {
    SetText("abc def");
    ColourConsonantsVowels(*edit, 0, 1, 1, kRed, kBlue, kRed, kBlue, 0);
    // A shade that the colouring above does not use, so the later check can tell that the
    // background really comes from this setting.
    g_defaultBackColour = platform::Rgb(255, 255, 200);
    edit->SetSel(4, 7);
    // Works on the selection only, then reduces it to its start: "def" turns black and the a keeps
    // its red.
    ResetSelectionTextColour(*edit);
    EXPECT_EQ(TextColourAt(0), kRed);
    EXPECT_EQ(TextColourAt(5), kBlack);
    EXPECT_EQ(edit->GetSel(), (platform::CharRange{4, 4}));
    edit->SetSel(1, 2);
    // Works on the whole text whatever is selected: position 0 lies outside the selection and
    // changes too. The caret ends up at the end of the old selection, at 2.
    ResetBackColour(*edit);
    EXPECT_EQ(BackColourAt(0), g_defaultBackColour);
    EXPECT_EQ(edit->GetSel(), (platform::CharRange{2, 2}));
    ResetTextColour(*edit);
    EXPECT_EQ(TextColourAt(0), kBlack);
}

TEST_F(AdaptationTest, LetterSpacingPresetOnTheView) {
    CMorello2View view;
    view.SetText("abc");
    view.SetSel(1, 1);
    ApplyLetterSpacing(view, 0, 0); // no sample file "cext1" in this folder: nothing changes, caret kept
    EXPECT_EQ(view.GetSel(), (platform::CharRange{1, 1}));
    // Leaving early must lower the running flag as well, or later treatments that check it would
    // be refused.
    EXPECT_EQ(g_treatmentRunning, 0);
}

TEST_F(AdaptationTest, ChooseTextColourThroughTheDialog) {
    SetText("abc");
    edit->SetSel(0, 2);
    platform::ui::FakeDialogService& dialogs = platform::ui::InstallFakeDialogs();
    // Answers are queued before the call, and each opening of the colour dialog takes one.
    dialogs.colours.push_back(QColor(0, 0, 255));
    OnChooseTextColour(*edit);
    EXPECT_EQ(g_textColour, kBlue);
    EXPECT_EQ(TextColourAt(1), kBlue);
    // The end of a selection is exclusive, so 0 to 2 colours a and b but not c.
    EXPECT_EQ(TextColourAt(2), kBlack);
    dialogs.colours.push_back(std::nullopt); // cancelled: nothing changes
    edit->SetSel(2, 3);
    OnChooseTextColour(*edit);
    EXPECT_EQ(TextColourAt(2), kBlack);
}

TEST_F(AdaptationTest, ProfileFontRow) {
    CMorello2View view;
    view.SetText("abc");
    view.SetSel(1, 1);
    // With a bare caret the format still reaches the letter before it, and the caret stays where
    // it was.
    ApplyProfileCharFormat(view, "DejaVu Serif", 3, 1, 1, 0, kRed, kBlue, 0);
    const platform::CharFormat f = view.GetCharFormatAt(0);
    EXPECT_EQ(f.textColor, kRed);
    EXPECT_TRUE(f.effects & platform::kCfeBold);
    EXPECT_EQ(f.faceName, "DejaVu Serif");
    EXPECT_EQ(view.GetSel(), (platform::CharRange{1, 1}));
}
