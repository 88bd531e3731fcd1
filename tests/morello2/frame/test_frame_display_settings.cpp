// The display and tool settings windows in the started program: the custom pronunciations window with its file
// and its effect on reading, the menu customisation window and the ribbon, the enlarged pointers and the
// magnifier settings handed to the magnifier library.
#include "frame_fixture.h"

#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/speech_windows.h"
#include "platform/system/folders.h"
#include "platform/system/safe_file.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QFile>
#include <QLabel>

using namespace frametest;

namespace {

std::string ModphonBytes() {
    QFile file(QString::fromStdString(platform::UserFilePath("modphon")));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
}

} // namespace

class PronunciationWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetReadingSegments();
        ASSERT_TRUE(Start());
        w = PronunciationsWindow;
        ASSERT_NE(w, nullptr);
        view = View();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        ResetReadingSegments();
        g_readingPunctuation = 0;
        ResetCustomPronunciations();
        FrameTest::TearDown();
    }
    void Add(const std::string& written, const std::string& spoken) {
        w->OnNewAssociation();
        w->SetText1252(pronid::kWritten, written);
        w->SetText1252(pronid::kSpoken, spoken);
        w->Click(pronid::kSave);
    }
    // What the voice is given for the whole text of the editor.
    std::string Spoken(const std::string& text) {
        engine->PlayAll();
        view->SetText(text);
        view->SetSel(0, view->GetTextLength());
        const size_t before = SpokenTexts(*engine).size();
        view->OnStartReading();
        if (!shelltest::WaitFor([&] { return SpokenTexts(*engine).size() > before; })) return "<nothing>";
        const std::string spoken = SpokenTexts(*engine).back();
        Frame()->StopReading();
        return spoken;
    }
    Cpronon* w = nullptr;
    CMorello2View* view = nullptr;
};

TEST_F(PronunciationWindowTest, ASavedAssociationIsWrittenToTheFileAndSpokenInTheNextReading) {
    Add("pomme de terre", "pome de t\xE8re");
    Add("oignon", "ognon");
    EXPECT_EQ(ModphonBytes(), "pommedeterre\r\npome-de-t\xE8re\r\noignon\r\nognon\r\n");
    EXPECT_EQ(w->ItemCount(pronid::kList), 2);
    EXPECT_EQ(w->ItemText(pronid::kList, 0), "pommedeterre");
    EXPECT_FALSE(w->IsControlEnabled(pronid::kWritten));
    // The table now holds the two entries, then the fixed read-outs.
    EXPECT_EQ(g_readingPronunciationCount, 5);
    EXPECT_EQ(g_readingPronunciationWords[0], "pommedeterre");
    EXPECT_EQ(Spoken("Un oignon."), "Un ognon. ");
    // The punctuation is read aloud only when the synthesis settings ask for it.
    g_readingPunctuation = 1;
    EXPECT_EQ(Spoken("Un oignon?"), "Un ognon point-dint\xE9rrogation?  ");
    g_readingPunctuation = 0;
    // The box "Ne pas utiliser ..." switches them off.
    w->Click(pronid::kDoNotUse);
    EXPECT_EQ(g_useCustomPronunciations, 0);
    EXPECT_EQ(Spoken("Un oignon."), "Un oignon. ");
    w->Click(pronid::kDoNotUse);
    EXPECT_EQ(g_useCustomPronunciations, 1);
    // Saving a written form again in other capitals changes its spoken text and adds nothing.
    Add("OIGNON", "on yon");
    EXPECT_EQ(g_customPronunciationCount, 2);
    EXPECT_EQ(g_customPronunciationSpoken[1], "on-yon");
}

TEST_F(PronunciationWindowTest, ADeletedAssociationIsNotSpokenAnyMoreWithoutARestart) {
    Add("oignon", "ognon");
    Add("chat", "sha");
    ASSERT_EQ(Spoken("chat oignon"), "sha ognon ");
    w->SetCurSel(pronid::kList, 0);
    w->Notify(pronid::kList, platform::ui::Notify::SelChange);
    EXPECT_EQ(w->Text1252(pronid::kWritten), "oignon");
    EXPECT_EQ(w->Text1252(pronid::kSpoken), "ognon");
    w->Click(pronid::kDeleteSelection);
    EXPECT_EQ(ModphonBytes(), "chat\r\nsha\r\n");
    // The association now at the same place is shown.
    EXPECT_EQ(w->Text1252(pronid::kWritten), "chat");
    EXPECT_EQ(Spoken("chat oignon"), "sha oignon ");
    // "Supprimer tout" asks first; "Non" keeps the list.
    dialogs->answers.push_back(platform::ui::Answer::No);
    w->Click(pronid::kDeleteAll);
    EXPECT_EQ(g_customPronunciationCount, 1);
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    w->Click(pronid::kDeleteAll);
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_EQ(dialogs->LastMessageBox()->text, QString::fromUtf8("Êtes-vous sûr de vouloir tout effacer ?"));
    EXPECT_EQ(ModphonBytes(), "");
    EXPECT_EQ(w->ItemCount(pronid::kList), 0);
    EXPECT_EQ(Spoken("chat oignon"), "chat oignon ");
}

TEST_F(PronunciationWindowTest, BlankFormsAreRefusedAndTheListStopsAt991Associations) {
    Add("   ", "rien");
    EXPECT_EQ(g_customPronunciationCount, 0);
    EXPECT_EQ(ModphonBytes(), "<missing>");
    std::vector<std::string> words, spoken;
    for (int k = 0; k < kCustomPronunciationLimit; ++k) {
        words.push_back("mot" + std::to_string(k));
        spoken.push_back("dit");
    }
    ASSERT_TRUE(platform::WriteFileSafely(platform::UserFilePath("modphon"), FormatPronunciationFile(words, spoken)));
    w->LoadList();
    ASSERT_EQ(g_customPronunciationCount, 991);
    EXPECT_EQ(g_readingPronunciationCountWithPunctuation, 1000);
    const std::string before = ModphonBytes();
    Add("encore", "un");
    EXPECT_EQ(g_customPronunciationCount, 991);
    EXPECT_EQ(ModphonBytes(), before);
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("991")));
    // An existing one can still be changed.
    Add("mot5", "autre");
    EXPECT_EQ(g_customPronunciationSpoken[5], "autre");
}

TEST_F(PronunciationWindowTest, AFileThatCannotBeWrittenIsReportedAndTheFormerFileStays) {
    Add("chat", "sha");
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::Rename);
    Add("chien", "shien");
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::None);
    EXPECT_EQ(ModphonBytes(), "chat\r\nsha\r\n");
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("prononciations")));
}

TEST_F(PronunciationWindowTest, TheTestButtonSpeaksThePronunciationOutsideTheDocument) {
    w->SetText1252(pronid::kSpoken, "pome-de-t\xE8re");
    const size_t before = SpokenTexts(*engine).size();
    w->Click(pronid::kTest);
    // The picture button flashes before its action runs.
    ASSERT_TRUE(shelltest::WaitFor([&] { return SpokenTexts(*engine).size() == before + 1; }));
    EXPECT_EQ(SpokenTexts(*engine).back(), "pome-de-t\xE8re");
    EXPECT_EQ(g_lastReadingEnd, -5);
}

// ---- menu customisation ----

class MenuCustomisationTest : public RibbonFrameTest {
protected:
    void SetUp() override {
        RibbonFrameTest::SetUp();
        w = MenuCustomisationWindow;
        ASSERT_NE(w, nullptr);
    }
    platform::ui::RibbonElement* Element(int id) const { return ribbon->FindElement(id); }
    bool Enabled(int id) {
        Frame()->UpdateCommandUI();
        return Element(id)->IsEnabled();
    }
    CConfigMenu* w = nullptr;
};

TEST_F(MenuCustomisationTest, ABoxSetsItsFlagAndTheRibbonShowsOrHidesItsCommand) {
    platform::ui::RibbonElement* mixed = Element(kIdAlternateLineSettings);
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->ImageIndex(), 5);
    ASSERT_TRUE(Enabled(kIdAlternateLineSettings));
    w->Click(menuboxid::kLineColours);
    EXPECT_EQ(g_ribbonItemFlags[0][16], 0);
    EXPECT_EQ(mixed->ImageIndex(), 17); // the blank picture of the category
    EXPECT_FALSE(Enabled(kIdAlternateLineSettings));
    w->Click(menuboxid::kLineColours);
    EXPECT_EQ(g_ribbonItemFlags[0][16], 1);
    EXPECT_EQ(mixed->ImageIndex(), 5);
    EXPECT_TRUE(Enabled(kIdAlternateLineSettings));
    // The reading buttons of the extended reading: each gets its own picture back.
    for (int box : {11156, 11157})
        w->Click(box);
    EXPECT_EQ(Element(kIdReadNextWord)->ImageIndex(), 22);
    EXPECT_EQ(Element(kIdSpellNextWord)->ImageIndex(), 22);
    for (int box : {11156, 11157})
        w->Click(box);
    EXPECT_EQ(Element(kIdReadNextWord)->ImageIndex(), 7);
    EXPECT_EQ(Element(kIdSpellNextWord)->ImageIndex(), 6);
    // The page view button loses its label with its picture.
    w->Click(menuboxid::kPageView);
    EXPECT_EQ(Element(kIdPageViewButton2)->Text(), QString());
    w->Click(menuboxid::kPageView);
    EXPECT_EQ(Element(kIdPageViewButton2)->Text(), QStringLiteral("Vue A4/Normale"));
    // One box sets both syllable-reading buttons.
    w->Click(menuboxid::kExtendedSyllableReading);
    EXPECT_EQ(Element(kIdSyllableReading)->ImageIndex(), 22);
    EXPECT_EQ(Element(kIdSyllableReading2)->ImageIndex(), 22);
    EXPECT_FALSE(Enabled(kIdReadNextWordSyllables));
    w->Click(menuboxid::kExtendedSyllableReading);
    EXPECT_EQ(Element(kIdSyllableReading)->ImageIndex(), 37);
}

TEST_F(MenuCustomisationTest, DeselectAllBlanksAndDisablesEveryOptionalCommandAndHidesTheReadingControls) {
    // Every box is there, each under a picture, box 11064 hidden.
    int shownBoxes = 0;
    for (int a = 0; a < kRibbonFlagArrays; ++a)
        for (int f = 0; f < kRibbonFlagCounts[size_t(a)]; ++f) {
            const int box = kRibbonFlagFirstBox[size_t(a)] + f;
            ASSERT_NE(w->Control(box), nullptr) << box;
            if (w->IsControlShown(box)) ++shownBoxes;
        }
    EXPECT_EQ(shownBoxes, 60);
    EXPECT_FALSE(w->IsControlShown(menuboxid::kSyllableFileSettings));
    w->Click(menuboxid::kDeselectAll);
    EXPECT_FALSE(w->IsChecked(menuboxid::kDeselectAll));
    for (int a = 0; a < kRibbonFlagArrays; ++a)
        for (int f = 0; f < kRibbonFlagCounts[size_t(a)]; ++f) {
            EXPECT_FALSE(w->IsChecked(kRibbonFlagFirstBox[size_t(a)] + f));
            EXPECT_EQ(g_ribbonItemFlags[a][f], 0);
        }
    EXPECT_EQ(Element(kIdSyllables)->ImageIndex(), 17);
    EXPECT_EQ(Element(kIdGoToTextStart)->ImageIndex(), 22);
    EXPECT_EQ(Element(kIdSpeechRecognition)->ImageIndex(), 8);
    EXPECT_EQ(Element(kIdShowInstruction)->ImageIndex(), 8);
    for (int id : {kIdSyllables, kIdGoToTextStart, kIdGoToTextStart2, kIdSpeechRecognition, kIdShowInstruction, kIdOcr,
                   kIdPdfViewer})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {kIdFollowModeCombo, kIdSpeedSlider, kIdVolumeSlider, kIdVoiceCombo, kIdWordPauseCombo})
        EXPECT_TRUE(Element(id)->Widget()->isHidden()) << id;
    // The configuration keeps the boxes.
    const std::string bytes = WriteNow();
    w->Click(menuboxid::kSelectAll);
    EXPECT_FALSE(w->IsChecked(menuboxid::kSelectAll));
    EXPECT_EQ(Element(kIdSyllables)->ImageIndex(), 4);
    EXPECT_TRUE(Enabled(kIdSyllables));
    for (int id : {kIdFollowModeCombo, kIdSpeedSlider, kIdVolumeSlider, kIdVoiceCombo, kIdWordPauseCombo})
        EXPECT_FALSE(Element(id)->Widget()->isHidden()) << id;
    // Read back at a start, the file's boxes take the ribbon with them.
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("out.cm")));
    EXPECT_FALSE(w->IsChecked(menuboxid::kSyllables));
    EXPECT_EQ(g_ribbonItemFlags[0][0], 0);
    EXPECT_EQ(Element(kIdSyllables)->ImageIndex(), 17);
    EXPECT_TRUE(Element(kIdFollowModeCombo)->Widget()->isHidden());
    (void)bytes;
}

// ---- enlarged pointers ----

class EnlargedCursorTest : public FrameTest {
protected:
    void TearDown() override {
        g_enlargedCursor = 0;
        ApplyEnlargedCursor();
        FrameTest::TearDown();
    }
};

TEST_F(EnlargedCursorTest, EachRadioShowsItsPointerOverTheProgramAndTheConfigurationKeepsIt) {
    ASSERT_TRUE(Start());
    CCursor* w = EnlargedCursorsWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsChecked(cursorid::kKeepSystemPointers));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Every mode 0 to 29 has its radio, and choosing it shows its pointer.
    for (int mode = 1; mode <= 29; ++mode) {
        const int radio = CCursor::RadioOfMode(mode);
        ASSERT_NE(w->Control(radio), nullptr) << mode;
        w->Click(radio);
        ASSERT_EQ(g_enlargedCursor, mode);
        const std::optional<platform::ui::DrawnCursor> drawn =
            platform::ui::CursorById(platform::ui::EnlargedCursorId(mode));
        ASSERT_TRUE(drawn.has_value());
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << mode;
        EXPECT_EQ(QApplication::overrideCursor()->pixmap().cacheKey(), drawn->frames.front().pixmap().cacheKey())
            << mode;
    }
    EXPECT_EQ(CCursor::RadioOfMode(23), 1212);
    EXPECT_EQ(CCursor::RadioOfMode(25), 1214);
    EXPECT_EQ(CCursor::RadioOfMode(29), 1218);
    // An animated pointer changes frames while it is shown.
    w->Click(CCursor::RadioOfMode(16));
    const qint64 first = QApplication::overrideCursor()->pixmap().cacheKey();
    EXPECT_TRUE(shelltest::WaitFor([&] { return QApplication::overrideCursor()->pixmap().cacheKey() != first; }));
    // A wait pointer pushed above it keeps its place and gives it back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    // Kept in defaut2.cm and taken back at the next start.
    w->Click(CCursor::RadioOfMode(12));
    const std::string bytes = WriteNow();
    w->Click(cursorid::kKeepSystemPointers);
    EXPECT_EQ(g_enlargedCursor, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("out.cm")));
    EXPECT_EQ(g_enlargedCursor, 12);
    EXPECT_TRUE(w->IsChecked(CCursor::RadioOfMode(12)));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    (void)bytes;
}

TEST_F(EnlargedCursorTest, TheWindowShowsEveryPointerAndPlaysTheAnimatedOnes) {
    ASSERT_TRUE(Start());
    CCursor* w = EnlargedCursorsWindow;
    w->ShowWindow();
    for (int picture : {cursorid::kStaticPictures[0], cursorid::kStaticPictures[6], cursorid::kStaticPictures[7],
                        cursorid::kStaticPictures[14]}) {
        auto* label = w->ControlAs<QLabel>(picture);
        ASSERT_NE(label, nullptr) << picture;
        EXPECT_FALSE(label->pixmap(Qt::ReturnByValue).isNull()) << picture;
    }
    auto* preview = w->ControlAs<QLabel>(cursorid::kAnimatedPreviews[0]);
    ASSERT_NE(preview, nullptr);
    const qint64 first = preview->pixmap(Qt::ReturnByValue).cacheKey();
    EXPECT_TRUE(shelltest::WaitFor([&] { return preview->pixmap(Qt::ReturnByValue).cacheKey() != first; }));
    w->HideWindow();
}

// ---- magnifier settings ----

namespace {

struct SetConfCall {
    int width, height;
    float zoom;
    int frame, elliptic, lensMode, invert;
    bool operator==(const SetConfCall&) const = default;
};
std::vector<SetConfCall> g_setConfCalls;
int RecordSetConf(int width, int height, float zoom, int frame, int elliptic, int lensMode, int invert) {
    g_setConfCalls.push_back({width, height, zoom, frame, elliptic, lensMode, invert});
    return lensMode;
}

} // namespace

class MagnifierSettingsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_setConfCalls.clear();
        m_previous = g_magnifierSetConf;
        g_magnifierSetConf = &RecordSetConf;
    }
    void TearDown() override {
        g_magnifierSetConf = m_previous;
        FrameTest::TearDown();
    }
    MagnifierConfigCall m_previous = nullptr;
};

TEST_F(MagnifierSettingsTest, TheDefaultsAndTheSavedValuesReachTheMagnifierLibrary) {
    ASSERT_TRUE(Start());
    // The window's creation hands the defaults over.
    ASSERT_FALSE(g_setConfCalls.empty());
    EXPECT_EQ(g_setConfCalls.front(), (SetConfCall{500, 400, 3.0f, 1, 1, 0, 0}));
    CDialConfigLoupe* w = MagnifierSettingsWindow;
    struct Case {
        int widthItem, heightItem, zoomItem;
        bool rectangular, border, highResolution, invert;
        SetConfCall expected;
    };
    const Case cases[] = {
        {0, 0, 0, true, false, false, true, {100, 25, 1.5f, 0, 0, 1, 1}},
        {19, 16, 5, false, true, true, false, {2000, 1200, 5.0f, 1, 1, 0, 0}},
        {9, 8, 2, true, true, false, false, {1000, 400, 2.5f, 1, 0, 1, 0}},
        {4, 3, -1, false, false, true, true, {500, 100, 1.5f, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        w->Choose(loupeid::kWidthCombo, c.widthItem);
        w->Choose(loupeid::kHeightCombo, c.heightItem);
        if (c.zoomItem >= 0)
            w->Choose(loupeid::kZoomCombo, c.zoomItem);
        else
            w->SetCurSel(loupeid::kZoomCombo, -1);
        w->Click(c.rectangular ? loupeid::kRectangular : loupeid::kElliptic);
        if (w->IsChecked(loupeid::kBorder) != c.border) w->Click(loupeid::kBorder);
        if (w->IsChecked(loupeid::kHighResolution) != c.highResolution) w->Click(loupeid::kHighResolution);
        if (w->IsChecked(loupeid::kInvert) != c.invert) w->Click(loupeid::kInvert);
        const SetConfCall got{w->m_width,    w->m_height,   float(w->m_zoom), w->m_border,
                              w->m_elliptic, w->m_lensMode, w->m_invert};
        EXPECT_EQ(got, c.expected) << c.widthItem;
    }
    // A change is not handed over by itself; the configuration read at the next start hands it over.
    const size_t calls = g_setConfCalls.size();
    WriteNow();
    EXPECT_EQ(g_setConfCalls.size(), calls);
    w->ResetDefaults();
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("out.cm")));
    EXPECT_EQ(g_setConfCalls.back(), (SetConfCall{500, 100, 1.5f, 0, 1, 0, 1}));
}

// ---- spoken instruction ----

TEST_F(RibbonFrameTest, TheInstructionIsTypedInItsWindowAndReadAloudFromTheRibbon) {
    CConsigne* w = InstructionWindow;
    ASSERT_NE(w, nullptr);
    ribbon->FindElement(kIdShowInstruction)->Click();
    EXPECT_TRUE(w->isVisible());
    // Nothing typed: nothing is said.
    const size_t before = SpokenTexts(*engine).size();
    Frame()->SendCommand(kIdReadInstruction);
    EXPECT_EQ(SpokenTexts(*engine).size(), before);
    w->SetText(instructionid::kText, QString::fromUtf8("Lis le texte et réponds aux questions."));
    ribbon->FindElement(kIdReadInstruction)->Click();
    ASSERT_EQ(SpokenTexts(*engine).size(), before + 1);
    EXPECT_EQ(SpokenTexts(*engine).back(), "Lis le texte et r\xE9ponds aux questions.");
    EXPECT_EQ(g_speechEventSource, 1);
    w->Click(instructionid::kClear);
    EXPECT_EQ(w->Text(instructionid::kText), QString());
    // Hidden in the menu customisation, both commands are disabled.
    MenuCustomisationWindow->Click(menuboxid::kInstructionDefine);
    MenuCustomisationWindow->Click(menuboxid::kInstructionRead);
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(ribbon->FindElement(kIdShowInstruction)->IsEnabled());
    EXPECT_FALSE(ribbon->FindElement(kIdReadInstruction)->IsEnabled());
    w->HideWindow();
}
