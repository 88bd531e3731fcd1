// The frame's construction: every tool window once and hidden with its start values, the lists, the anti-virus
// list, the marker files and the trace lines.
#include "frame_fixture.h"

#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/adaptation/profile_file.h"
#include "morello2/adaptation/profile_panel.h"
#include "morello2/adaptation/profiles.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/profile_tree.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/tool_windows.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/cp1252.h"
#include "platform/ui/ribbon.h"

#include <QGuiApplication>
#include <QScreen>

#include <filesystem>
#include <functional>
#include <set>

using namespace frametest;
using shelltest::ReadFile;
using shelltest::WriteFile;

TEST_F(FrameTest, EveryToolWindowExistsOnceHiddenFromItsTemplate) {
    ASSERT_TRUE(Start());
    std::set<platform::ui::Dialog*> seen;
    for (const ToolWindowEntry& entry : kToolWindowTable) {
        platform::ui::Dialog* window = ToolWindow(entry.number);
        ASSERT_NE(window, nullptr) << entry.pointerName;
        EXPECT_FALSE(window->isVisible()) << entry.pointerName;
        EXPECT_EQ(window->parentWidget(), nullptr) << entry.pointerName;
        EXPECT_TRUE(seen.insert(window).second) << entry.pointerName;
    }
    EXPECT_EQ(seen.size(), 42u);
    EXPECT_EQ(SynthesisSettingsWindow->windowTitle(),
              QString::fromUtf8("Module Quenmar : Configuration du Synthétiseur vocal"));
    // 61 boxes and the two that check or uncheck them all.
    int boxes = 0;
    for (int id : MenuCustomisationWindow->ControlIds())
        if (MenuCustomisationWindow->KindOf(id) == platform::ui::ControlKind::Check) ++boxes;
    EXPECT_EQ(boxes, 63);
    // A second construction keeps the windows it finds.
    platform::ui::Dialog* synthesis = ToolWindow(13);
    EXPECT_EQ(CreateToolWindow(13), synthesis);
}

TEST_F(FrameTest, ControlsShowTheirStartValues) {
    ASSERT_TRUE(Start());
    CCABR2& recognition = *RecognitionSettingsWindow;
    EXPECT_EQ(recognition.CurSel(recoid::kLanguage), 9);
    EXPECT_EQ(recognition.ItemText(recoid::kLanguage, 9), QString::fromUtf8(" Français"));
    EXPECT_EQ(recognition.ItemText(recoid::kServer, recognition.CurSel(recoid::kServer)), "Brevantis2");
    EXPECT_EQ(recognition.Pos(recoid::kSlider), 70);
    EXPECT_EQ(recognition.Text(recoid::kSliderText), "70 s");
    EXPECT_TRUE(OcrSettingsWindow->IsChecked(ocrid::kAdaptToProfile));
    CDialkey& keyboard = *KeyboardSettingsWindow;
    EXPECT_EQ(keyboard.ItemText(keyboardsetid::kDwellDelay, keyboard.CurSel(keyboardsetid::kDwellDelay)), "2 ");
    EXPECT_EQ(keyboard.ItemText(keyboardsetid::kScanDelay, keyboard.CurSel(keyboardsetid::kScanDelay)), "1.5 ");
    for (int id :
         {keyboardsetid::kHighlight, keyboardsetid::kSpellingCursor, keyboardsetid::kAddWords, keyboardsetid::kTurbo})
        EXPECT_TRUE(keyboard.IsChecked(id)) << id;
    EXPECT_EQ(ConsonantVowelWindow->ItemText(vowelid::kStyle, ConsonantVowelWindow->CurSel(vowelid::kStyle)),
              "1: Normal");
    EXPECT_EQ(PrompterColourWindow->ItemText(promptercolourid::kLineSpacing,
                                             PrompterColourWindow->CurSel(promptercolourid::kLineSpacing)),
              "Double interligne");
    EXPECT_EQ(WordColourWindow->ItemText(wordcolourid::kMode, WordColourWindow->CurSel(wordcolourid::kMode)),
              "1 : Alternance de couleurs");
    EXPECT_EQ(
        TextSpacingWindow->ItemText(layoutid::kLetterSpacing, TextSpacingWindow->CurSel(layoutid::kLetterSpacing)),
        "3");
    EXPECT_EQ(TextSpacingWindow->ItemText(layoutid::kWordSpacing, TextSpacingWindow->CurSel(layoutid::kWordSpacing)),
              "Simple espace");
    EXPECT_EQ(PrompterWindow->Pos(prompterid::kSpeed), 75);
    ASSERT_NE(ProfilesWindow->Panel(), nullptr);
    EXPECT_EQ(ProfilesWindow->Panel()->ItemText(CDlgScrollable::kFontSize,
                                                ProfilesWindow->Panel()->CurSel(CDlgScrollable::kFontSize)),
              "16");
    EXPECT_TRUE(ProfilesWindow->IsChecked(profileid::kPasteBack));
    EXPECT_EQ(
        MagnifierSettingsWindow->ItemText(loupeid::kWidthCombo, MagnifierSettingsWindow->CurSel(loupeid::kWidthCombo)),
        "500");
    EXPECT_EQ(MagnifierSettingsWindow->ItemText(loupeid::kHeightCombo,
                                                MagnifierSettingsWindow->CurSel(loupeid::kHeightCombo)),
              "400");
    EXPECT_EQ(
        MagnifierSettingsWindow->ItemText(loupeid::kZoomCombo, MagnifierSettingsWindow->CurSel(loupeid::kZoomCombo)),
        "x 3");
    // The syllable colours reach the consonant/vowel window's buttons: red, blue, white.
    EXPECT_EQ(ConsonantVowelWindow->Colour(vowelid::kVowelText), QColor(255, 0, 0));
    EXPECT_EQ(ConsonantVowelWindow->Colour(vowelid::kConsonantText), QColor(0, 0, 255));
    EXPECT_EQ(ConsonantVowelWindow->Colour(vowelid::kVowelBack), QColor(255, 255, 255));
    EXPECT_EQ(g_fontSize, 12);
    EXPECT_EQ(g_documentPath, Folder());
    EXPECT_EQ(g_defaultCharFormat.faceName, "Arial");
    EXPECT_EQ(g_defaultCharFormat.height, 240);
    // The menu customisation window checks all its boxes, so every flag is set after the construction.
    for (int a = 0; a < kRibbonFlagArrays; ++a)
        for (int f = 0; f < kRibbonFlagCounts[size_t(a)]; ++f)
            EXPECT_EQ(g_ribbonItemFlags[a][f], 1) << a << " " << f;
}

TEST_F(FrameTest, TheAdaptationListGivesEachModeItsPlace) {
    ASSERT_TRUE(Start());
    CProfils& profiles = *ProfilesWindow;
    ASSERT_EQ(profiles.ItemCount(profileid::kAdaptationList), 100);
    EXPECT_EQ(g_fixedAdaptationCount, 100);
    EXPECT_EQ(profiles.ItemText(profileid::kAdaptationList, 0), "Police");
    EXPECT_EQ(profiles.ItemText(profileid::kAdaptationList, 24), "(Gram.) Adverbes");
    EXPECT_EQ(profiles.ItemText(profileid::kAdaptationList, 25), "son   'an'");
    EXPECT_TRUE(profiles.ItemText(profileid::kAdaptationList, 37).endsWith(" ( terminaison )"));
    EXPECT_TRUE(profiles.ItemText(profileid::kAdaptationList, 37).contains("'ez'"));
    EXPECT_EQ(profiles.ItemText(profileid::kAdaptationList, 64), "lettre   'A'");
    EXPECT_EQ(profiles.ItemText(profileid::kAdaptationList, 89), "lettre   'Z'");
    EXPECT_EQ(profiles.ItemText(profileid::kAdaptationList, 90), QString::fromUtf8("lettre   'à'"));
    EXPECT_EQ(profiles.ItemText(profileid::kAdaptationList, 99), QString::fromUtf8("lettre   'ç'"));
}

TEST_F(FrameTest, TheOcrZoneIsCentredAboveTheTaskBar) {
    ASSERT_TRUE(Start());
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(g_ocrZoneRect.left, screen.width() / 2 - 300);
    EXPECT_EQ(g_ocrZoneRect.right, screen.width() / 2 + 300);
    EXPECT_EQ(g_ocrZoneRect.top, (screen.height() - 40) / 2 - 200);
    EXPECT_EQ(g_ocrZoneRect.bottom, (screen.height() - 40) / 2 + 200);
}

TEST_F(FrameTest, TheAntivirusListKeepsSixteenEntriesOfMoreThanFourCharacters) {
    std::string fav = "Securite\nANtivirus skipped\nabc\nabcd\n";
    for (int i = 1; i <= 20; ++i)
        fav += "Product " + std::to_string(i) + "\n";
    WriteFile(PathIn("fav.txt"), fav);
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_antivirusCount, 16);
    EXPECT_EQ(g_antivirusNames.front(), "Product 1\n");
    EXPECT_EQ(g_antivirusNames.back(), "Product 16\n");
    CCABR2& recognition = *RecognitionSettingsWindow;
    ASSERT_EQ(recognition.ItemCount(recoid::kAntivirusList), 17);
    EXPECT_EQ(recognition.ItemText(recoid::kAntivirusList, 0), " ");
    EXPECT_TRUE(recognition.ItemText(recoid::kAntivirusList, 1).startsWith(" 1) Product 1"));
}

TEST_F(FrameTest, WithoutTheAntivirusListTheBoxHoldsOneBlankLine) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_antivirusCount, 0);
    EXPECT_EQ(RecognitionSettingsWindow->ItemCount(recoid::kAntivirusList), 1);
}

TEST_F(FrameTest, MarkerFilesShowTheRecognitionBar) {
    WriteFile(PathIn("cext13"), "");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(RecognitionBar->isVisible());
    EXPECT_FALSE(RecognitionBar->IsControlShown(dictbarid::kStartCommands));
}

TEST_F(FrameTest, TheTraceLogShowsTheConstructionInOrder) {
    ASSERT_TRUE(Start());
    const std::string log = ReadFile(PathIn("debug.txt"));
    std::vector<std::string> steps = {"Start Find Av",        "Start End Av",   "x",          "FCONN ",
                                      "start list Framework", "ErrorSpeech : ", "Font Arial", "Size 12",
                                      "Color 0 0 0",          "Start ReadPH",   "End ReadPH", "load bitmap "};
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    steps[2] = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    size_t at = 0;
    for (const std::string& step : steps) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << log;
        at = found + step.size();
    }
}

// The first, empty text has nothing to undo: "Annuler" and "Rétablir" start disabled, also once the delayed
// start-up has set the text's defaults.
TEST_F(FrameTest, TheFirstEmptyTextHasNothingToUndo) {
    ASSERT_TRUE(Start());
    ASSERT_NE(View(), nullptr);
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    for (bool delayedStart : {false, true}) {
        SCOPED_TRACE(delayedStart);
        if (delayedStart) Frame()->OnTimer(kTimerDelayedStart);
        QCoreApplication::processEvents();
        EXPECT_FALSE(View()->CanUndo());
        Frame()->UpdateCommandUI();
        for (int id : {viewcmd::kUndo, viewcmd::kRedo}) {
            platform::ui::RibbonElement* button = ribbon->FindElement(id);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_FALSE(button->Widget()->isEnabled()) << id;
        }
    }
}

// ---- the tool windows that wait for their first use ----

TEST_F(FrameTest, AWaitingToolWindowIsMadeAtItsFirstUseWithItsStartValues) {
    // A custom pronunciation, for the reading table the start builds and the list of the window made later.
    WriteFile(PathIn("modphon"), "clown\nkloune\n");
    ASSERT_TRUE(StartWithoutEvents());
    // Set at the start, without the windows: what their making used to set outside them.
    for (int number : {1, 3, 12, 18, 22, 25, 42})
        EXPECT_TRUE(ToolWindowWaiting(number)) << number;
    for (int a = 0; a < kRibbonFlagArrays; ++a)
        for (int f = 0; f < kRibbonFlagCounts[size_t(a)]; ++f)
            EXPECT_EQ(g_ribbonItemFlags[a][f], 1) << a << " " << f;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(g_ocrZoneRect.left, screen.width() / 2 - 300);
    EXPECT_EQ(g_customPronunciationWords, std::vector<std::string>{"clown"});
    EXPECT_GT(g_fixedAdaptationCount, 25);
    // The profile pane lists the profiles while their window waits.
    ASSERT_NE(CWorkspaceBar::Current(), nullptr);
    EXPECT_EQ(CWorkspaceBar::Current()->Tree().topLevelItemCount(), CWorkspaceBar::kFirstProfileItem + g_profileCount);
    EXPECT_TRUE(ToolWindowWaiting(42));

    // Each window read before it was ever shown is made, hidden, with the values its making sets.
    struct Case {
        int number;
        std::function<void()> check;
    };
    const Case cases[] = {
        {3, [] { EXPECT_EQ(PronunciationsWindow->ItemText(pronid::kList, 0), QStringLiteral("clown")); }},
        {4, [] { EXPECT_TRUE(OcrSettingsWindow->IsChecked(ocrid::kAdaptToProfile)); }},
        {22,
         [] {
             for (int a = 0; a < kRibbonFlagArrays; ++a)
                 EXPECT_TRUE(MenuCustomisationWindow->IsChecked(kRibbonFlagFirstBox[size_t(a)]));
         }},
        {26, [] { EXPECT_EQ(WordColourWindow->CurSel(wordcolourid::kMode), 0); }},
        {42,
         [] {
             EXPECT_EQ(ProfilesWindow->ItemCount(profileid::kAdaptationList), g_fixedAdaptationCount);
             EXPECT_EQ(ProfilesWindow->CurSel(profileid::kExportImport), 0);
             EXPECT_TRUE(ProfilesWindow->IsChecked(profileid::kPasteBack));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        c.check();
        EXPECT_FALSE(ToolWindowWaiting(c.number));
        ASSERT_NE(ToolWindow(c.number), nullptr);
        EXPECT_FALSE(ToolWindow(c.number)->isVisible());
    }
    // Asked for by the pane, the profiles window shows.
    Frame()->OnTimer(357);
    EXPECT_TRUE(ProfilesWindow->isVisible());
}

// The delayed start-up may come before the profiles window is made (a window not painted yet, a slow machine):
// the profiles it reads stay, and the window made meanwhile lists them.
TEST_F(FrameTest, ProfilesReadBeforeTheirWindowIsMadeStay) {
    ASSERT_TRUE(StartWithoutEvents());
    ASSERT_TRUE(ToolWindowWaiting(42));
    std::filesystem::copy_file(TELLARO_BIN_DIR "/" + std::string(kInitialProfileFileName),
                               g_appFolder + "/" + kInitialProfileFileName,
                               std::filesystem::copy_options::overwrite_existing);
    Frame()->DelayedStartUp();
    ASSERT_GT(g_profileCount, 0);
    EXPECT_FALSE(ToolWindowWaiting(42));
    EXPECT_EQ(ProfilesWindow->ItemCount(profileid::kProfileCombo), g_profileCount);
    ASSERT_NE(CWorkspaceBar::Current(), nullptr);
    EXPECT_EQ(CWorkspaceBar::Current()->Tree().topLevelItemCount(), CWorkspaceBar::kFirstProfileItem + g_profileCount);
    EXPECT_TRUE(IsValidProfile(0));
}

TEST_F(FrameTest, TheWindowsThatWaitAreMadeInTurnsOnceTheWindowIsPainted) {
    ASSERT_TRUE(StartWithoutEvents());
    EXPECT_TRUE(ToolWindowWaiting(12));
    const auto noneWaits = [] {
        for (const ToolWindowEntry& entry : kToolWindowTable)
            if (ToolWindowWaiting(entry.number)) return false;
        return true;
    };
    ASSERT_TRUE(shelltest::WaitFor(noneWaits));
    std::set<platform::ui::Dialog*> seen;
    for (const ToolWindowEntry& entry : kToolWindowTable) {
        platform::ui::Dialog* window = ToolWindow(entry.number);
        ASSERT_NE(window, nullptr) << entry.pointerName;
        EXPECT_FALSE(window->isVisible()) << entry.pointerName;
        EXPECT_TRUE(seen.insert(window).second) << entry.pointerName;
    }
}
