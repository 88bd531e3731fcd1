// The colouring settings window and the complex-sound choice, reached from the editor's Couleurs menu.
#include "penwick/sounds/colour_dialogs.h"
#include "penwick/sounds/colouring.h"
#include "tests/penwick/editor/editor_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace penwicktest {
namespace {

// Each test opens a window from the menu, works its boxes or buttons, and looks at the effect on
// the editor's text or configuration. The sound choice and the layout options are globals that
// outlive the editor, so TearDown puts them back; without this, sounds deselected in one test
// would stay uncoloured in the next.
class ColourDialogsTest : public EditorTest {
protected:
    void TearDown() override {
        penwick::g_complexSoundChoice = penwick::AllComplexSounds();
        penwick::g_layoutOptions = {};
        EditorTest::TearDown();
    }
    void RunFromMenu(int id) {
        QAction* action = View()->Frame()->menuBar()->findChild<QAction*>(QStringLiteral("command%1").arg(id));
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    template <class T> T* Shown() const {
        // The empty name matches any child, so the type alone picks the window. Only direct
        // children of the view are searched.
        T* dialog = View()->findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
        // A window that exists but is hidden counts as not shown.
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
};

TEST_F(ColourDialogsTest, TheSoundBoxesDecideWhichSoundsAreColoured) {
    RunFromMenu(penwick::viewcmd::kComplexSounds);
    auto* sounds = Shown<penwick::DialogSP>();
    ASSERT_NE(sounds, nullptr);
    sounds->Box(penwick::DialogSP::kDeselectAll)->click();
    // Sounds are numbered from 1 up to the count included, while the kSoundBoxes table used below
    // starts at 0: entry 0 is sound 1, "an".
    for (int j = 1; j <= penwick::kComplexSoundCount; ++j)
        EXPECT_FALSE(sounds->SoundBox(j)->isChecked()) << j;
    // The box works as a button: it unticks itself once it has acted.
    EXPECT_FALSE(sounds->Box(penwick::DialogSP::kDeselectAll)->isChecked());
    sounds->Box(penwick::DialogSP::kSoundBoxes[0])->click(); // "an"
    View()->SetText("plan beau");
    RunFromMenu(penwick::colourcmd::kComplexSounds);
    // In "plan beau" the "an" is at 2 and 3 and the "eau" at 6 to 8, so position 2 tests the
    // chosen sound and position 7 one left out.
    EXPECT_EQ(View()->GetCharFormatAt(2).textColor, platform::Rgb(255, 0, 0));
    EXPECT_EQ(View()->GetCharFormatAt(7).textColor, platform::Rgb(0, 0, 0));
    sounds->Box(penwick::DialogSP::kSelectAll)->click();
    for (int j = 1; j <= penwick::kComplexSoundCount; ++j)
        EXPECT_TRUE(sounds->SoundBox(j)->isChecked()) << j;
    EXPECT_FALSE(sounds->Box(penwick::DialogSP::kSelectAll)->isChecked());
    // Ticking boxes alone is not expected to recolour the text; the command is run again to use
    // the new choice.
    RunFromMenu(penwick::colourcmd::kComplexSounds);
    EXPECT_EQ(View()->GetCharFormatAt(7).textColor, platform::Rgb(255, 0, 0));
}

TEST_F(ColourDialogsTest, AChosenColourIsUsedByTheNextCutAndACancelChangesNothing) {
    RunFromMenu(penwick::viewcmd::kShowConfig);
    auto* config = Shown<penwick::CConfig>();
    ASSERT_NE(config, nullptr);
    const auto before = View()->m_configuration.syllableColours;
    // No colour is queued, so the colour dialog is cancelled.
    config->findChild<QPushButton*>(QStringLiteral("button%1").arg(penwick::CConfig::kText2))->click(); // cancelled
    EXPECT_EQ(View()->m_configuration.syllableColours, before);
    dialogs->colours.push_back(QColor(200, 100, 0));
    config->findChild<QPushButton*>(QStringLiteral("button%1").arg(penwick::CConfig::kText2))->click();
    // The second colour is entry 1, as the array counts from 0.
    EXPECT_EQ(View()->m_configuration.syllableColours[1], platform::Rgb(200, 100, 0));
    EXPECT_EQ(config->ColourEdit(penwick::CConfig::kText2)->palette().color(QPalette::Base), QColor(200, 100, 0));
    View()->SetText("ami");
    RunFromMenu(penwick::colourcmd::kCutSyllables);
    // The first syllable of a cut word takes the second set, so the "a" of "ami" shows the colour
    // just chosen.
    EXPECT_EQ(View()->GetCharFormatAt(0).textColor, platform::Rgb(200, 100, 0));
}

TEST_F(ColourDialogsTest, TheLayoutBoxesDoubleTheBlanksAndTheLineSpacingAndNumberTheLines) {
    View()->SetText("un deux  trois\nquatre");
    RunFromMenu(penwick::viewcmd::kShowConfig);
    auto* config = Shown<penwick::CConfig>();
    ASSERT_NE(config, nullptr);
    config->Box(penwick::CConfig::kDoubleSpaces)->click();
    // Every blank is doubled, not every gap: one becomes two and two become four. The line break
    // is given back as "\r".
    EXPECT_EQ(View()->GetText(), "un  deux    trois\rquatre");
    config->Box(penwick::CConfig::kDoubleSpaces)->click();
    // Unticking halves the blanks again, which gives back the exact text, double blank included.
    EXPECT_EQ(View()->GetText(), "un deux  trois\rquatre");
    config->Box(penwick::CConfig::kDoubleLineSpacing)->click();
    EXPECT_EQ(View()->GetParaFormatRange(0, View()->GetTextLength()).lineSpacing, 40);
    config->Box(penwick::CConfig::kLineNumbering)->click();
    // The range covers both paragraphs, so the numbering is asked of the whole text.
    EXPECT_EQ(View()->GetParaFormatRange(0, View()->GetTextLength()).numbering, platform::kPfnArabic);
    config->Box(penwick::CConfig::kLineNumbering)->click();
    EXPECT_EQ(View()->GetParaFormatRange(0, View()->GetTextLength()).numbering, platform::kPfnNone);
}

} // namespace
} // namespace penwicktest
