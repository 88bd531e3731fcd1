// Windows and settings reached the way the user reaches them: the ribbon's buttons, the application menu and the
// windows' own buttons, with the state each window shows when it opens.
#include "frame_fixture.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/documents/work_backup.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_bar.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/ui/ribbon.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

using namespace frametest;

namespace {

// The titles of the framed groups of a window that hold the control.
QStringList GroupsHolding(QWidget* control) {
    QStringList titles;
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(w)) titles << group->title();
    return titles;
}

} // namespace

class UserPathTest : public RibbonFrameTest {
protected:
    // A ribbon button clicked as the user does: it must be there and enabled.
    void ClickRibbon(int id) {
        platform::ui::RibbonElement* element = ribbon->FindElement(id);
        ASSERT_NE(element, nullptr) << id;
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(element->IsEnabled()) << id;
        element->Click();
    }
};

// The text layout window and the syllable tool bar open from the "Tranchet" category.
TEST_F(UserPathTest, TheTextLayoutWindowAndTheSyllableToolBarOpenFromTheRibbon) {
    ASSERT_NE(TextSpacingWindow, nullptr);
    ASSERT_NE(SyllableToolBar, nullptr);
    ASSERT_FALSE(TextSpacingWindow->isVisible());
    TextSpacingWindow->SetCurSel(layoutid::kLetterSpacing, 3);
    ASSERT_NO_FATAL_FAILURE(ClickRibbon(viewcmd::kAdaptText));
    EXPECT_TRUE(TextSpacingWindow->isVisible());
    EXPECT_EQ(TextSpacingWindow->CurSel(layoutid::kLetterSpacing), 0) << "the letter spacing shows \"1\"";
    TextSpacingWindow->hide();

    ASSERT_FALSE(SyllableToolBar->isVisible());
    ASSERT_NO_FATAL_FAILURE(ClickRibbon(kIdShowSyllableToolBar));
    EXPECT_TRUE(SyllableToolBar->isVisible());
    EXPECT_TRUE(SyllableToolBar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(SyllableToolBar->pos(), QPoint(75, 5));
    // Its hidden text layout picture is the bar's way to the same window.
    EXPECT_FALSE(SyllableToolBar->IsControlShown(sylbarid::kTextSpacing));
    SyllableToolBar->Notify(sylbarid::kTextSpacing, platform::ui::Notify::Clicked);
    EXPECT_TRUE(TextSpacingWindow->isVisible());
}

// The synthesis settings window opens with its syllable, editor and hidden boxes ticked, and names its sliders.
TEST_F(UserPathTest, TheSynthesisWindowOpensWithItsBoxesTickedAndItsSlidersNamed) {
    DialogSynt* synthesis = SynthesisSettingsWindow;
    ASSERT_NE(synthesis, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickRibbon(kIdSpeechSettings));
    ASSERT_TRUE(synthesis->isVisible());
    for (int box : {synthid::kKeepFinalMuteESyllable, synthid::kOpenEditorOnReading, synthid::kHideEditorAfterReading})
        EXPECT_TRUE(synthesis->IsChecked(box)) << box;
    EXPECT_FALSE(synthesis->IsControlShown(synthid::kHideEditorAfterReading));
    const std::pair<int, const char*> sliders[] = {{synthid::kRate, "Vitesse de lecture globale"},
                                                   {synthid::kSpellingRate, "Vitesse de lecture pendant l'épellation"},
                                                   {synthid::kVolume, "Volume"}};
    for (const auto& [id, caption] : sliders)
        EXPECT_TRUE(GroupsHolding(synthesis->Control(id)).contains(QString::fromUtf8(caption))) << id;
    // The reading bar's picture of the editor option follows the box both ways.
    ASSERT_NE(ReadingBar, nullptr);
    synthesis->Click(synthid::kOpenEditorOnReading);
    EXPECT_FALSE(synthesis->IsChecked(synthid::kOpenEditorOnReading));
    ReadingBar->Click(readbarid::kOpenEditorOnRead);
    EXPECT_TRUE(shelltest::WaitFor([synthesis] { return synthesis->IsChecked(synthid::kOpenEditorOnReading); }));
}

// The recognition settings window: the page is waited for 10 to 160 seconds, 70 at first; its abbreviations
// button, its antivirus link and the legend of the usual spoken commands.
TEST_F(UserPathTest, TheRecognitionSettingsWindowHoldsItsWaitLinkAbbreviationsAndLegend) {
    CCABR2* window = RecognitionSettingsWindow;
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickRibbon(kIdRecognitionSettings));
    ASSERT_TRUE(window->isVisible());
    auto* slider = qobject_cast<QSlider*>(window->Control(recoid::kSlider));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 160);
    EXPECT_EQ(window->Pos(recoid::kSlider), 70);
    EXPECT_EQ(window->Text(recoid::kSliderText), QStringLiteral("70 s"));
    EXPECT_EQ(g_dictationPageTimeout, 70);

    ASSERT_NE(AbbreviationsWindow, nullptr);
    EXPECT_FALSE(AbbreviationsWindow->isVisible());
    EXPECT_EQ(window->Text(recoid::kOpenAbbreviations), QStringLiteral("Ouvrir"));
    EXPECT_TRUE(GroupsHolding(window->Control(recoid::kOpenAbbreviations))
                    .contains(QString::fromUtf8("Gestions des abréviations texte")));
    window->Click(recoid::kOpenAbbreviations);
    EXPECT_TRUE(AbbreviationsWindow->isVisible());

    processes.calls.clear();
    EXPECT_EQ(window->Text(recoid::kAntivirusHelp), QStringLiteral("Cliquez ici si vous utilisez un autre Anti-virus"));
    window->Click(recoid::kAntivirusHelp);
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].program, "xdg-open");
    EXPECT_EQ(processes.calls[0].arguments, std::vector<std::string>{"https://www.tellaro.fr/faq"});

    QGroupBox* legend = nullptr;
    for (auto* group : window->findChildren<QGroupBox*>())
        if (group->title() == QStringLiteral("Commandes vocales usuelles")) legend = group;
    ASSERT_NE(legend, nullptr);
    QString words;
    for (auto* label : legend->findChildren<QLabel*>())
        words += label->text();
    for (const char* word : {"virgule", "point d'interrogation", "à la ligne", "nouveau paragraphe", "annuler"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(word))) << word;
}

// At the first start (no backup folder yet) the Open dialog starts in the sample documents' folder, only when
// there is one.
TEST_F(UserPathTest, TheFirstOpenDialogOffersTheSampleFolderOnlyWhenItExists) {
    g_backupFolderWasMissing = 1;
    platform::ui::ApplicationMenu* menu = ribbon->Menu();
    ASSERT_NE(menu, nullptr);
    Frame()->UpdateCommandUI();
    menu->Choose(platform::ui::kIdFileOpen);
    ASSERT_FALSE(dialogs->FileDialogs().empty());
    EXPECT_FALSE(dialogs->FileDialogs().back().initialFolder.contains(QStringLiteral("Fichiers Exemples")));
    ASSERT_TRUE(QDir(QString::fromStdString(g_appFolder)).mkdir(QStringLiteral("Fichiers Exemples")));
    menu->Choose(platform::ui::kIdFileOpen);
    EXPECT_TRUE(dialogs->FileDialogs().back().initialFolder.endsWith(QStringLiteral("Fichiers Exemples")));
    g_backupFolderWasMissing = 0;
}
