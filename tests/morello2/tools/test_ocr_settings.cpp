// The OCR settings window: one launch and one cancel gesture always stay ticked, the right button never both
// launches and cancels, the automatic start follows its list, and the language list needs its marker file.
#include "frame_fixture.h"

#include "morello2/frame/frame_waits.h"
#include "morello2/tools/screen_selection.h"
#include "morello2/tools/screen_tool_windows.h"

using namespace frametest;

class OcrSettingsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(Start());
        w = OcrSettingsWindow;
        ASSERT_NE(w, nullptr);
        g_configurationSaveEnabled = 1;
    }
    // The configuration file written by the last save, or empty.
    std::string Saved() const { return shelltest::ReadFile(Frame()->DefaultConfigurationPath()); }
    std::vector<QString> Warnings() const {
        std::vector<QString> texts;
        for (const auto& box : dialogs->MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    CDialSuppr* w = nullptr;
};

TEST_F(OcrSettingsTest, StartsWithBothLaunchGesturesAndEscape) {
    EXPECT_TRUE(w->IsChecked(ocrid::kLaunchDoubleClick));
    EXPECT_TRUE(w->IsChecked(ocrid::kLaunchRightButton));
    EXPECT_TRUE(w->IsChecked(ocrid::kCancelEscape));
    EXPECT_FALSE(w->IsChecked(ocrid::kCancelRightButton));
    EXPECT_EQ(w->CurSel(ocrid::kAutoLaunch), 0);
    EXPECT_EQ(w->idleLimit, 0);
    // Without the marker file "cext7" the language list and its label are hidden.
    EXPECT_FALSE(w->IsControlShown(ocrid::kLanguage));
    EXPECT_FALSE(w->IsControlShown(ocrid::kLanguageLabel));
}

TEST_F(OcrSettingsTest, TheGestureRules) {
    struct Step {
        int box;
        bool launchDouble, launchRight, cancelEscape, cancelRight;
        const char* warning; // nullptr: none
    };
    const Step steps[] = {
        // Unticking the double click while the right button launches is accepted.
        {ocrid::kLaunchDoubleClick, false, true, true, false, nullptr},
        // Unticking the last launch gesture ticks it again.
        {ocrid::kLaunchRightButton, false, true, true, false,
         "Vous devez sélectionner au moins une option de lancement de l'OCR"},
        // The right button already launches: it cannot cancel too.
        {ocrid::kCancelRightButton, false, true, true, false, "Ce boutton est déjà utilisé pour le lancement de l'OCR"},
        {ocrid::kLaunchDoubleClick, true, true, true, false, nullptr},
        {ocrid::kLaunchRightButton, true, false, true, false, nullptr},
        {ocrid::kCancelRightButton, true, false, true, true, nullptr},
        // The right button cancels now: it cannot launch.
        {ocrid::kLaunchRightButton, true, false, true, true, "Ce boutton est déjà utilisé pour l'annulation"},
        {ocrid::kCancelEscape, true, false, false, true, nullptr},
        // The last cancel gesture comes back.
        {ocrid::kCancelRightButton, true, false, false, true,
         "Vous devez sélectionner au moins une option d'annulation"},
        {ocrid::kCancelEscape, true, false, true, true, nullptr},
        {ocrid::kCancelRightButton, true, false, true, false, nullptr},
        {ocrid::kCancelEscape, true, false, true, false, "Vous devez sélectionner au moins une option d'annulation"},
        {ocrid::kLaunchDoubleClick, true, false, true, false,
         "Vous devez sélectionner au moins une optionn de lancement de l'OCR"},
    };
    for (const Step& s : steps) {
        const size_t before = dialogs->MessageBoxes().size();
        w->Click(s.box);
        EXPECT_EQ(w->IsChecked(ocrid::kLaunchDoubleClick), s.launchDouble) << s.box;
        EXPECT_EQ(w->IsChecked(ocrid::kLaunchRightButton), s.launchRight) << s.box;
        EXPECT_EQ(w->IsChecked(ocrid::kCancelEscape), s.cancelEscape) << s.box;
        EXPECT_EQ(w->IsChecked(ocrid::kCancelRightButton), s.cancelRight) << s.box;
        const auto boxes = dialogs->MessageBoxes();
        if (s.warning) {
            ASSERT_EQ(boxes.size(), before + 1) << s.box;
            EXPECT_EQ(boxes.back().text, QString::fromUtf8(s.warning));
            EXPECT_TRUE(boxes.back().caption.isEmpty());
            EXPECT_EQ(boxes.back().icon, platform::ui::MessageIcon::Warning);
        } else {
            EXPECT_EQ(boxes.size(), before) << s.box;
        }
    }
}

TEST_F(OcrSettingsTest, AnAcceptedChoiceIsSavedARefusedOneIsNot) {
    w->Click(ocrid::kLaunchDoubleClick); // accepted: saved
    const std::string saved = Saved();
    ASSERT_FALSE(saved.empty());
    std::remove(Frame()->DefaultConfigurationPath().c_str());
    w->Click(ocrid::kCancelRightButton); // refused while the right button launches
    EXPECT_TRUE(Saved().empty());
}

TEST_F(OcrSettingsTest, TheAutomaticStartFollowsItsListAndTheStoredChoice) {
    const int limits[] = {0, 30, 50, 100};
    for (int item = 3; item >= 0; --item) {
        w->Choose(ocrid::kAutoLaunch, item);
        EXPECT_EQ(w->idleLimit, limits[item]);
        EXPECT_EQ(w->autoLaunchIndex, item);
    }
    // "Après 5s d'inactivité" read back from the configuration sets the limit again.
    w->Choose(ocrid::kAutoLaunch, 2);
    const std::string path = PathIn("ocr.cm");
    ASSERT_TRUE(Frame()->WriteConfiguration(path));
    w->SetCurSel(ocrid::kAutoLaunch, 0);
    w->FollowAutoLaunchChoice();
    ASSERT_EQ(w->idleLimit, 0);
    Frame()->ReadConfiguration(path);
    EXPECT_EQ(w->CurSel(ocrid::kAutoLaunch), 2);
    EXPECT_EQ(w->idleLimit, 50);
}

TEST(OcrZoneParameters, TheZoneIsOneQuotedArgument) {
    EXPECT_EQ(OcrZoneParameters(100, 200, 700, 600), " -s \"100 200 700 600\"  --clipboard --deskew -b -l French ");
    EXPECT_EQ(OcrZoneArguments(100, 200, 700, 600),
              (std::vector<std::string>{"-s", "100 200 700 600", "--clipboard", "--deskew", "-b", "-l", "French"}));
    EXPECT_EQ(OcrZoneArguments(-5, 0, 12, 7)[1], "-5 0 12 7");
    const OcrZoneRect zone = CentredOcrZone(1920, 1080);
    EXPECT_EQ(zone.left, 660);
    EXPECT_EQ(zone.top, 320);
    EXPECT_EQ(zone.right, 1260);
    EXPECT_EQ(zone.bottom, 720);
}
