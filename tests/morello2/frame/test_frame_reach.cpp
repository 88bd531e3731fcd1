// Behaviours of the started program reached through its own windows: a command with no document open, the
// irregular words of box 13175.
#include "frame_fixture.h"

#include "morello2/adaptation/colouring_file.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/irregular_words.h"
#include "morello2/frame/colouring_link.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/ribbon_controls.h"
#include "morello2/frame/tool_windows.h"
#include "morello2/frame/window_placement.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/status_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace frametest;
using platform::ColorRef;

namespace {

std::set<ColorRef> ColoursOf(const platform::RichEdit& edit, int from, int to) {
    std::set<ColorRef> colours;
    for (int i = from; i < to; ++i)
        colours.insert(edit.GetCharFormatAt(i).textColor);
    return colours;
}

} // namespace

class ReachTest : public FrameTest {
protected:
    void Click(int id) {
        platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
        ASSERT_NE(ribbon, nullptr);
        platform::ui::RibbonElement* element = ribbon->FindElement(id);
        ASSERT_NE(element, nullptr) << id;
        Frame()->UpdateCommandUI();
        element->Click();
    }
};

// Once the last document is closed, a ribbon command that needs the editor opens a new one and works on it.
TEST_F(ReachTest, ACommandWithNoDocumentOpensOne) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frame()->CloseAllDocuments(false));
    ASSERT_TRUE(Frame()->Documents().empty());
    Click(kIdSyllables); // syllables
    ASSERT_EQ(Frame()->Documents().size(), 1u);
    EXPECT_NE(View(), nullptr);
}

// With box 13175 ticked, a word of the irregular-word list stays whole; unticked it is cut like any other.
TEST_F(ReachTest, IrregularWordsStayWholeWhileTheBoxIsTicked) {
    shelltest::WriteFile(PathIn(kIrregularWordFileName), "\nFemme\r\n\nmonsieur\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(IrregularWords(), (std::vector<std::string>{"femme", "monsieur"}));
    ASSERT_NE(ConfigWindow, nullptr);
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        ConfigWindow->SetCheck(cfgid::kKeepIrregular, ticked);
        View()->SetText("une femme");
        Click(kIdSyllables);
        const std::set<ColorRef> colours = ColoursOf(*View(), 4, 9);
        if (ticked)
            EXPECT_EQ(colours.size(), 1u);
        else
            EXPECT_GT(colours.size(), 1u);
    }
}

// The list keeps its first 500 words.
TEST_F(ReachTest, TheIrregularWordListIsBounded) {
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += "mot" + std::to_string(i) + "\n";
    shelltest::WriteFile(PathIn(kIrregularWordFileName), text);
    ASSERT_TRUE(Start());
    ASSERT_EQ(IrregularWords().size(), 500u);
    EXPECT_EQ(IrregularWords().back(), "mot499");
}

// The start-up read of defaut2.cm gives the open text the line spacing, font and size it holds, and the
// highlight colour of the ribbon's button.
TEST_F(ReachTest, TheStartUpReadAppliesSpacingFontAndHighlight) {
    ASSERT_TRUE(Start());
    g_configurationSaveEnabled = 1;
    RibbonControls& ribbon = Frame()->Ribbon();
    ribbon.SetSelection(viewcmd::kLineSpacing, 2);
    // A font of this machine other than the start's.
    const std::vector<std::string>& fonts = ribbon.Items(viewcmd::kFontName);
    const auto other = std::find_if(fonts.begin(), fonts.end(), [](const std::string& f) { return f != g_fontName; });
    ASSERT_NE(other, fonts.end());
    const std::string font = *other;
    const std::string startFont = g_fontName;
    ribbon.SetSelection(viewcmd::kFontName, ribbon.FindItem(viewcmd::kFontName, font));
    g_fontName = font;
    ASSERT_TRUE(Frame()->WriteConfiguration(PathIn("defaut2.cm")));
    g_fontName = startFont;
    g_configurationSaveEnabled = 0;
    ribbon.SetSelection(viewcmd::kLineSpacing, 0);
    ribbon.SetSelection(viewcmd::kFontName, ribbon.FindItem(viewcmd::kFontName, startFont));
    ribbon.SetColour(viewcmd::kHighlight, platform::Rgb(255, 255, 0));
    View()->SetText("un texte\rsur deux lignes");
    View()->SetSel(3, 3);

    Frame()->DelayedStartUp();
    EXPECT_EQ(ribbon.Selection(viewcmd::kLineSpacing), 2);
    EXPECT_EQ(View()->GetParaFormatRange(0, View()->GetTextLength()).lineSpacing, LineSpacingForItem(2));
    EXPECT_EQ(View()->GetCharFormatAt(10).faceName, font);
    EXPECT_EQ(g_fontName, font);
    // The word at the caret takes the button's highlight.
    EXPECT_EQ(View()->GetCharFormatAt(4).backColor, platform::Rgb(255, 255, 0));
}

// The first start shows the features document in the reading window and puts it first in the recent files;
// the next start shows nothing more.
TEST_F(ReachTest, TheFirstStartShowsTheFeaturesDocumentOnce) {
    std::filesystem::remove(PathIn("firstinfo"));
    ASSERT_TRUE(Start());
    const std::string features = platform::InAppFolder(kFeaturesDocumentName);
    shelltest::WriteFile(platform::PathFrom1252(features).string(),
                         "{\\rtf1\\ansi Tout ce que Tellaro sait faire.\\par}");
    Frame()->DelayedStartUp();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText().rfind("Tout ce que Tellaro sait faire.", 0), 0u);
    EXPECT_EQ(View()->documentName, "Fonctionnalit\xE9s-Tellaro");
    EXPECT_EQ(View()->GetDocument()->Title(), QString::fromUtf8("Fonctionnalités-Tellaro"));
    EXPECT_EQ(app->GetRecentFileName(0), features);
    EXPECT_TRUE(std::filesystem::exists(PathIn("firstinfo")));
    const size_t documents = Frame()->Documents().size();

    Frame()->DelayedStartUp();
    EXPECT_EQ(Frame()->Documents().size(), documents);
}

class ProjectTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        InstallVoices({Voice("espeak-ng fr-FR French (France)"), Voice("espeak-ng en-GB English", "en-GB")});
        ASSERT_TRUE(Start());
    }
    // Ends the program and starts it again from its start values.
    void Restart() {
        Stop();
        shelltest::ResetShellGlobals();
        DestroyToolWindows();
        ResetFrameState();
        ResetSpeechWindowState();
        ResetPredictionWindowState();
        ResetScreenToolState();
        ResetAdaptationWindowState();
        ASSERT_TRUE(Start());
    }
};

// A project keeps what the windows showed when it was saved, and a fresh program shows all of it again once the
// project is opened; the voice and the speech settings reach the speech engine.
TEST_F(ProjectTest, AProjectBringsBackEveryControlInAFreshProgram) {
    const std::array<ColorRef, 6> colours = {platform::Rgb(10, 20, 30),    platform::Rgb(40, 50, 60),
                                             platform::Rgb(70, 80, 90),    platform::Rgb(200, 210, 220),
                                             platform::Rgb(230, 240, 250), platform::Rgb(1, 2, 3)};
    SetSyllableColours(colours);
    ConfigWindow->SetCheck(cfgid::kLineNumbering, true);
    DialogSynt* synt = SynthesisSettingsWindow;
    synt->Click(synthid::kFollowWordColour);
    synt->Move(synthid::kRate, 15);
    synt->Move(synthid::kSpellingRate, 9);
    synt->Move(synthid::kVolume, 80);
    synt->Choose(synthid::kVoice, 1);
    PredictionSettingsWindow->SetCheck(predictid::kLimitFive,
                                       !PredictionSettingsWindow->IsChecked(predictid::kLimitFive));
    const bool limit = PredictionSettingsWindow->IsChecked(predictid::kLimitFive);
    ComplexSoundsWindow->soundFlags[4] = 0;
    ComplexSoundsWindow->SetCheck(DialogSP::SoundBox(7), !ComplexSoundsWindow->SoundTicked(7));
    const bool sound7 = ComplexSoundsWindow->SoundTicked(7);
    View()->SetText("un texte pour la classe");
    const std::string project = PathIn("lecture.cm");
    ASSERT_TRUE(View()->SaveProject(project));
    EXPECT_EQ(shelltest::ReadFile(project).size(), 376u);

    Restart();
    ASSERT_NE(SyllableColours(), colours);
    ASSERT_TRUE(View()->OpenProject(project));
    EXPECT_EQ(View()->GetText().rfind("un texte pour la classe", 0), 0u);
    EXPECT_EQ(SyllableColours(), colours);
    EXPECT_EQ(ConfigWindow->Colour(cfgid::kTextColour2), QColor(40, 50, 60));
    EXPECT_EQ(ConfigWindow->Colour(cfgid::kBackColour3), QColor(1, 2, 3));
    EXPECT_TRUE(ConfigWindow->IsChecked(cfgid::kLineNumbering));
    synt = SynthesisSettingsWindow;
    EXPECT_TRUE(synt->IsChecked(synthid::kFollowWordColour));
    EXPECT_EQ(synt->m_followWordColour, 1);
    EXPECT_EQ(synt->Pos(synthid::kRate), 15);
    EXPECT_EQ(synt->m_rate, 5);
    EXPECT_EQ(synt->Pos(synthid::kSpellingRate), 9);
    EXPECT_EQ(synt->Pos(synthid::kVolume), 80);
    EXPECT_EQ(synt->CurSel(synthid::kVoice), 1);
    EXPECT_EQ(engine->Voice(), "espeak-ng en-GB English");
    EXPECT_EQ(engine->Volume(), 80);
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdVoiceCombo), 1);
    EXPECT_EQ(PredictionSettingsWindow->IsChecked(predictid::kLimitFive), limit);
    EXPECT_EQ(ComplexSoundsWindow->soundFlags[4], 0);
    EXPECT_EQ(ComplexSoundsWindow->soundFlags[5], 1);
    EXPECT_EQ(ComplexSoundsWindow->SoundTicked(7), sound7);
    // Opening a project does not make its values the user's defaults.
    EXPECT_FALSE(std::filesystem::exists(PathIn("defaut2.cm")));
}

// Each control of the text layout window changes the active text at once; the syllable tool bar's button shows
// the window.
TEST_F(ReachTest, TheTextLayoutWindowAppliesEachChangeAtOnce) {
    shelltest::WriteFile(PathIn("cext5"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\expndtw158 x\\par}");
    ASSERT_TRUE(Start());
    ASSERT_NE(TextSpacingWindow, nullptr);
    SyllableToolBar->Click(sylbarid::kTextSpacing); // its handler runs once the button has flashed
    EXPECT_TRUE(shelltest::WaitFor([] { return TextSpacingWindow->isVisible(); }));
    View()->SetText("le chat dort\rla souris danse");
    View()->SetSel(2, 2);

    TextSpacingWindow->Choose(layoutid::kLineSpacing, 1);
    EXPECT_EQ(View()->GetParaFormatRange(0, View()->GetTextLength()).lineSpacing, 40);
    TextSpacingWindow->Choose(layoutid::kWordSpacing, 2);
    EXPECT_EQ(View()->GetText().substr(0, 16), "le   chat   dort");
    TextSpacingWindow->Choose(layoutid::kLetterSpacing, 4);
    EXPECT_EQ(View()->GetCharFormatAt(5).spacing, View()->GetCharFormatAt(20).spacing);
    EXPECT_NE(View()->GetCharFormatAt(5).spacing, 0);
    TextSpacingWindow->Click(layoutid::kLineDelimiters);
    EXPECT_EQ(Frame()->lineMarkersOn, 1);
    EXPECT_TRUE(View()->MarginMarkersShown());
    TextSpacingWindow->Click(layoutid::kAlternateUnderlines);
    EXPECT_NE(View()->GetCharFormatAt(0).underlineType, 0);
    TextSpacingWindow->Click(layoutid::kAlternateUnderlines);
    EXPECT_EQ(View()->GetCharFormatAt(0).underlineType, 0);

    // The view's command shows the window with its letter-spacing list back on "1", the text unchanged.
    TextSpacingWindow->HideWindow();
    const int spacing = View()->GetCharFormatAt(5).spacing;
    ASSERT_TRUE(Frame()->SendCommand(viewcmd::kAdaptText));
    EXPECT_TRUE(TextSpacingWindow->isVisible());
    EXPECT_EQ(TextSpacingWindow->CurSel(layoutid::kLetterSpacing), 0);
    EXPECT_EQ(View()->GetCharFormatAt(5).spacing, spacing);
}

// A colouring file saved in an accented folder and loaded from window 419 gives the text its font, size and
// colour; the word colours and the text layout's spacing travel with it.
TEST_F(ReachTest, AColouringFileLoadedFromItsWindowChangesTheText) {
    ASSERT_TRUE(Start());
    const std::string folder = Folder() + "/T\xE9l\xE9"
                                          "chargements";
    std::filesystem::create_directory(platform::PathFrom1252(folder));
    const std::string path = folder + "/classe.cm";
    RibbonControls& ribbon = Frame()->Ribbon();
    const std::vector<std::string>& fonts = ribbon.Items(viewcmd::kFontName);
    const auto other = std::find_if(fonts.begin(), fonts.end(), [](const std::string& f) { return f != g_fontName; });
    ASSERT_NE(other, fonts.end());
    const std::string font = *other;
    const std::string startFont = g_fontName;
    const int startSize = g_fontSize;
    g_fontName = font;
    g_fontSize = 20;
    g_textColour = platform::Rgb(0, 128, 0);
    WordColourWindow->SetColour(wordcolourid::kWord2, QColor(12, 34, 56));
    WordColourWindow->SetCurSel(wordcolourid::kMode, 2);
    TextSpacingWindow->SetCurSel(layoutid::kWordSpacing, 3);
    SyllableConfigWindow->Create();
    dialogs->files.push_back({platform::FromCp1252(path)});
    SyllableConfigWindow->Click(sylsaveid::kSave);
    ASSERT_TRUE(std::filesystem::exists(platform::PathFrom1252(path)));

    g_fontName = startFont;
    g_fontSize = startSize;
    g_textColour = 0;
    WordColourWindow->SetColour(wordcolourid::kWord2, QColor(0, 0, 255));
    WordColourWindow->SetCurSel(wordcolourid::kMode, 0);
    View()->SetText("un mot");
    View()->SetSel(0, -1);
    dialogs->files.push_back({platform::FromCp1252(path)});
    SyllableConfigWindow->Click(sylsaveid::kLoad);
    EXPECT_EQ(View()->GetCharFormatAt(1).faceName, font);
    EXPECT_EQ(View()->GetCharFormatAt(1).height, 20 * 20);
    EXPECT_EQ(View()->GetCharFormatAt(1).textColor, platform::Rgb(0, 128, 0));
    EXPECT_EQ(WordColourWindow->Colour(wordcolourid::kWord2), QColor(12, 34, 56));
    EXPECT_EQ(WordColourWindow->CurSel(wordcolourid::kMode), 2);
    EXPECT_EQ(IntAt(shelltest::ReadFile(platform::PathFrom1252(path).string()), 200), 3);
    g_fontFromColouringConfig = 0; // the next tests start without a colouring file read
}

// The placement record has the 44-byte layout of the settings; anything else is not one.
TEST(WindowPlacementRecord, RoundTripAndForeignRecords) {
    WindowPlacement p;
    p.showCmd = kShowMaximised;
    p.normal = QRect(30, 40, 800, 600);
    const std::string bytes = EncodeWindowPlacement(p);
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(IntAt(bytes, 0), 44);
    EXPECT_EQ(IntAt(bytes, 8), kShowMaximised);
    EXPECT_EQ(IntAt(bytes, 28), 30);
    EXPECT_EQ(IntAt(bytes, 32), 40);
    EXPECT_EQ(IntAt(bytes, 36), 830);
    EXPECT_EQ(IntAt(bytes, 40), 640);
    EXPECT_EQ(DecodeWindowPlacement(bytes), p);
    EXPECT_FALSE(DecodeWindowPlacement(bytes.substr(0, 43)));
    EXPECT_FALSE(DecodeWindowPlacement(std::string(44, '\0')));
    // A record written by the former form of the program (the toolkit's own geometry) is ignored.
    EXPECT_FALSE(DecodeWindowPlacement(std::string("\x01\xD9\xD0\xCB\x00\x03\x00\x00", 8)));
}

// STOP in the status bar ends the spelling check's pass over a long text before its end; a key typed meanwhile
// does not reach the text. Without STOP the same pass marks the text to its last word.
TEST_F(ReachTest, StopEndsASpellingPass) {
    ASSERT_TRUE(Start());
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "fote ";
    View()->SetText(text);
    View()->SetSel(0, 0);
    platform::ui::StatusBar* bar = FrameStatusBar(*Frame());
    ASSERT_NE(bar, nullptr);
    QWidget* stop = bar->Element(kIdStopTreatment);
    ASSERT_NE(stop, nullptr);
    const int last = static_cast<int>(text.size()) - 3;
    // The check's first use waits for the spelling list with the window's events let through, which would take the
    // posted click and key before the pass starts (a pupil's real input waits); the list is read first here.
    EnsureSpellingDictionaryLoaded();
    // Queued before the pass starts: the pass meets them at its first pause between two words.
    const QPoint centre = stop->rect().center();
    QCoreApplication::postEvent(View()->viewport(), new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    QCoreApplication::postEvent(
        stop, new QMouseEvent(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        stop, new QMouseEvent(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    ASSERT_TRUE(Frame()->SendCommand(kIdSpellingCheck));
    EXPECT_EQ(View()->spellCheckRunning, 0);
    EXPECT_EQ(g_spellingPassRunning, 0);
    EXPECT_EQ(g_cancelTreatment, 0);
    EXPECT_FALSE(HasMisspellingMark(*View(), last));
    EXPECT_EQ(View()->GetText(), text);

    ASSERT_TRUE(Frame()->SendCommand(kIdSpellingCheck)); // off
    ASSERT_TRUE(Frame()->SendCommand(kIdSpellingCheck)); // on again, not stopped
    EXPECT_TRUE(HasMisspellingMark(*View(), last));
}

// The size combo and the two colour buttons of "Police" say what they are.
TEST_F(ReachTest, TheFontControlsHaveTheirTooltips) {
    ASSERT_TRUE(Start());
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    for (const auto& [id, tip] : {std::pair{viewcmd::kFontSize, "Taille de police"},
                                  {viewcmd::kHighlight, "Couleur de surbrillance du texte"},
                                  {viewcmd::kTextColour, "Couleur de police"}}) {
        platform::ui::RibbonElement* element = ribbon->FindElement(id);
        ASSERT_NE(element, nullptr) << id;
        QWidget* control = element->Button() ? static_cast<QWidget*>(element->Button()) : element->Widget();
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(tip)) << id;
    }
}
