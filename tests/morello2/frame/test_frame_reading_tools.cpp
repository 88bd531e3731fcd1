// The editor's reading tools in the running program: a click on a word read aloud, the syllable label and the
// manual cut of the syllable tool bar, the right click and the selection, the zoom steps with their margins, the
// Font command, zooming the application in front and the suggestion window's fonts.
#include "frame_fixture.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/prediction/prediction_settings.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/voice_notes.h"
#include "morello2/speech/audio_windows.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/speech/view_reading_tools.h"
#include "platform/audio/wav_file.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/status_bar.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

using namespace frametest;

namespace {

void Mouse(CMorello2View& view, QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

void Click(CMorello2View& view, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(view, QEvent::MouseButtonPress, at, button);
    Mouse(view, QEvent::MouseButtonRelease, at, button);
}

// A point inside the character at pos.
QPoint InsideChar(CMorello2View& view, int pos) {
    return view.PosFromChar(pos) + QPoint(2, view.fontMetrics().height() / 2);
}

} // namespace

class ReadingToolsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto fake = std::make_unique<platform::input::FakeInput>();
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        ResetReadingSegments();
        ASSERT_TRUE(Start());
        view = View();
        ASSERT_NE(view, nullptr);
        engine->SetAutoPlay(true);
    }
    void TearDown() override {
        ResetReadingSegments();
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    std::vector<std::string> Spoken() const { return SpokenTexts(*engine); }
    void Finish() {
        ASSERT_TRUE(shelltest::WaitFor([] {
            return g_speakingState == 0 && (g_segmentCount == 0 || g_currentSegment >= g_segmentCount) &&
                   !g_mainFrame->IsTimerArmed(kTimerNextSegment);
        }));
    }
    platform::input::FakeInput* input = nullptr;
    CMorello2View* view = nullptr;
};

TEST_F(ReadingToolsTest, AClickOnTheFirstWordReadsItAndTheWordNumbersSpeakTheirWord) {
    view->SetText("Le chat.");
    Frame()->SendCommand(kIdClickReadWord);
    Click(*view, InsideChar(*view, 0));
    ASSERT_TRUE(shelltest::WaitFor([this] { return !Spoken().empty(); }));
    EXPECT_EQ(Spoken().back(), "Le ");
    Finish();
    Frame()->SendCommand(kIdClickReadWord);
    // Word number 0 is "Le"; past the last word nothing is spoken, and the number still grows.
    size_t n = Spoken().size();
    EXPECT_EQ(view->SpeakWordByIndex(0), 1);
    ASSERT_TRUE(shelltest::WaitFor([&] { return Spoken().size() > n; }));
    EXPECT_EQ(Spoken().back(), "Le ");
    Finish();
    n = Spoken().size();
    EXPECT_EQ(view->SpeakWordByIndex(5), 6);
    shelltest::WaitFor([] { return false; }, 100);
    EXPECT_EQ(Spoken().size(), n);
}

TEST_F(ReadingToolsTest, TheLabelModeShowsTheClickedWordCutIntoSyllablesOverItWithoutChangingTheText) {
    view->SetText("Le Chapeau rouge.");
    const std::vector<platform::CharFormat> before = [this] {
        std::vector<platform::CharFormat> formats;
        for (int i = 0; i < view->GetTextLength(); ++i)
            formats.push_back(view->GetCharFormatAt(i));
        return formats;
    }();
    view->SetModify(false);
    view->EmptyUndoBuffer();
    Frame()->SendCommand(
        kIdLabelMode); // "Afficher dans une étiquette et en mode syllabique le mot sur lequel on clique"
    ASSERT_EQ(SyllableToolBar->labelMode, 1);
    const char separator = CurrentSyllableOptions().separator;
    Click(*view, InsideChar(*view, 6));
    QLabel* tip = view->ViewTip();
    ASSERT_TRUE(tip->isVisible());
    // In reading order, with the capital the text has; the width grows with a capital.
    EXPECT_EQ(tip->text(), QStringLiteral("Cha%1peau").arg(QChar::fromLatin1(separator)));
    EXPECT_EQ(tip->width(), (8 + 3) * 15);
    // Above the word's line, over the word.
    const QPoint wordTop = view->viewport()->mapTo(view, view->PosFromChar(3));
    EXPECT_EQ(tip->geometry().bottom() + 1, wordTop.y() + 5);
    EXPECT_LT(tip->geometry().left(), view->viewport()->mapTo(view, view->PosFromChar(10)).x());
    EXPECT_GT(tip->geometry().right(), wordTop.x());
    // The text and its formats are as they were, and the caret is where the pupil clicked.
    EXPECT_EQ(view->GetText(), "Le Chapeau rouge.");
    for (int i = 0; i < view->GetTextLength(); ++i)
        EXPECT_EQ(view->GetCharFormatAt(i), before[size_t(i)]) << i;
    EXPECT_EQ(view->GetSel(), (platform::CharRange{6, 6}));
    EXPECT_FALSE(view->GetModify());
    EXPECT_FALSE(view->CanUndo());
    // A lower-case word gets the narrower letters.
    Click(*view, InsideChar(*view, 12));
    EXPECT_EQ(tip->text(), QStringLiteral("rou%1ge").arg(QChar::fromLatin1(separator)));
    EXPECT_EQ(tip->width(), (6 + 3) * 12);
    // A click off the words hides the label; so does any click once the mode is off.
    Click(*view, QPoint(view->viewport()->width() - 5, view->viewport()->height() - 5));
    EXPECT_FALSE(tip->isVisible());
    Click(*view, InsideChar(*view, 6));
    EXPECT_TRUE(tip->isVisible());
    Frame()->SendCommand(kIdLabelMode);
    Click(*view, InsideChar(*view, 6));
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(ReadingToolsTest, TheManualCutModeCutsOnlyTheClickedWordInTheTextAndKeepsTheCaret) {
    view->SetText("Le chapeau rouge.");
    const platform::CharFormat plain = view->GetCharFormatAt(12);
    Frame()->SendCommand(kIdManualCut); // "Découper en syllabes le mot sur lequel on clique"
    Click(*view, InsideChar(*view, 5));
    // Its two syllables take two colours, from the word's first letter; the other words are left alone.
    for (int i : {4, 5})
        EXPECT_EQ(view->GetCharFormatAt(i).textColor, view->GetCharFormatAt(3).textColor) << i;
    EXPECT_NE(view->GetCharFormatAt(3).textColor, view->GetCharFormatAt(6).textColor);
    EXPECT_NE(view->GetCharFormatAt(3).textColor, plain.textColor);
    EXPECT_EQ(view->GetCharFormatAt(12), plain);
    EXPECT_EQ(view->GetCharFormatAt(0), view->GetCharFormatAt(1));
    EXPECT_EQ(view->GetSel(), (platform::CharRange{5, 5}));
    Frame()->SendCommand(kIdManualCut);
    const platform::CharFormat rouge = view->GetCharFormatAt(12);
    Click(*view, InsideChar(*view, 12));
    EXPECT_EQ(view->GetCharFormatAt(12), rouge);
}

TEST_F(ReadingToolsTest, ARightClickInsideTheSelectionKeepsItAndElsewhereMovesTheCaret) {
    view->SetText("Le chat dort sur le tapis.");
    view->SetSel(3, 12);
    g_mouseClicked = 0;
    Mouse(*view, QEvent::MouseButtonPress, InsideChar(*view, 5), Qt::RightButton);
    EXPECT_EQ(view->GetSel(), (platform::CharRange{3, 12}));
    EXPECT_EQ(view->rightClickPos, 5);
    EXPECT_EQ(g_mouseClicked, 1);
    Mouse(*view, QEvent::MouseButtonRelease, InsideChar(*view, 5), Qt::RightButton);
    Mouse(*view, QEvent::MouseButtonPress, InsideChar(*view, 17), Qt::RightButton);
    EXPECT_GE(view->rightClickPos, 17);
    EXPECT_EQ(view->GetSel(), (platform::CharRange{view->rightClickPos, view->rightClickPos}));
}

TEST_F(ReadingToolsTest, TheZoomStepsSetTheFactorAndTheMarginsAndStopAtBothEnds) {
    view->SetText("Le chat dort sur le tapis.");
    struct Step {
        int numerator, denominator, side, top;
    };
    const Step steps[] = {{1, 5, 250, 175}, {2, 5, 125, 87},  {6, 10, 83, 58},  {8, 10, 62, 43}, {1, 1, 50, 35},
                          {5, 4, 40, 28},   {16, 10, 31, 21}, {25, 10, 20, 14}, {5, 1, 10, 7}};
    auto expectStep = [this, &steps](int step) {
        EXPECT_EQ(g_textZoomIndex, step);
        int n = 0, d = 0;
        view->GetZoom(n, d);
        EXPECT_EQ(n, steps[step].numerator) << step;
        EXPECT_EQ(d, steps[step].denominator) << step;
        const QRect r = view->GetRect();
        EXPECT_EQ(r.left(), steps[step].side) << step;
        EXPECT_EQ(r.top(), steps[step].top) << step;
        EXPECT_EQ(r.right(), view->rect().right() - steps[step].side) << step;
    };
    // Four reductions from the start reach step 0; a fifth keeps it.
    for (int i = 0; i < 4; ++i)
        Frame()->SendCommand(viewcmd::kReduceText);
    expectStep(0);
    Frame()->SendCommand(viewcmd::kReduceText);
    expectStep(0);
    for (int step = 1; step <= 8; ++step) {
        Frame()->SendCommand(viewcmd::kEnlargeText);
        expectStep(step);
    }
    Frame()->SendCommand(viewcmd::kEnlargeText);
    expectStep(8);
    EXPECT_EQ(FrameStatusBar(*Frame())->PaneText(kIdZoomPane), QStringLiteral("500%"));
    // The window laid out again keeps the step's margins.
    view->ApplyPageView();
    expectStep(8);
    // Ctrl + wheel: one step per notch, down reduces; without Ctrl the wheel only scrolls.
    auto wheel = [this](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(20, 20);
        QWheelEvent event(at, view->viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    wheel(-240, Qt::ControlModifier);
    expectStep(6);
    wheel(120, Qt::ControlModifier);
    expectStep(7);
    wheel(-120, Qt::NoModifier);
    expectStep(7);
}

TEST_F(ReadingToolsTest, TheFontCommandAppliesTheChoiceAndOpensWithItTheNextTime) {
    view->SetText("Le chat dort.");
    view->SetSel(3, 7);
    QFont chosen(QStringLiteral("DejaVu Serif"), 20);
    chosen.setBold(true);
    dialogs->fonts.push_back(platform::ui::FontChoice{chosen, QColor(200, 0, 0)});
    Frame()->SendCommand(viewcmd::kChooseFont);
    auto request = std::get<platform::ui::FontDialogRequest>(dialogs->shown.back());
    EXPECT_EQ(request.initial.font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(request.initial.font.pointSize(), 12);
    EXPECT_TRUE(request.withColour);
    for (int i = 3; i < 7; ++i) {
        const platform::CharFormat f = view->GetCharFormatAt(i);
        EXPECT_EQ(f.faceName, "DejaVu Serif") << i;
        EXPECT_EQ(f.height, 400) << i;
        EXPECT_TRUE(f.effects & platform::kCfeBold) << i;
        EXPECT_EQ(f.textColor, platform::Rgb(200, 0, 0)) << i;
    }
    EXPECT_NE(view->GetCharFormatAt(8).faceName, "DejaVu Serif");
    // The caret at the selection's end, without a selection.
    EXPECT_EQ(view->GetSel(), (platform::CharRange{7, 7}));
    // The next use opens with the face and size chosen, not the format at the caret; cancelled, nothing changes.
    view->SetSel(0, 0);
    const std::string rtf = view->StreamOutRtf();
    Frame()->SendCommand(viewcmd::kChooseFont);
    request = std::get<platform::ui::FontDialogRequest>(dialogs->shown.back());
    EXPECT_EQ(request.initial.font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(request.initial.font.pointSize(), 20);
    EXPECT_EQ(view->StreamOutRtf(), rtf);
    // Without a selection the choice is for the next letter typed at the caret, which stays where it was.
    view->SetSel(13, 13);
    dialogs->fonts.push_back(platform::ui::FontChoice{QFont(QStringLiteral("DejaVu Sans Mono"), 16), QColor()});
    Frame()->SendCommand(viewcmd::kChooseFont);
    EXPECT_EQ(view->GetSel(), (platform::CharRange{13, 13}));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(view, &key);
    EXPECT_EQ(view->GetText(), "Le chat dort.x");
    EXPECT_EQ(view->GetCharFormatAt(13).faceName, "DejaVu Sans Mono");
    EXPECT_EQ(view->GetCharFormatAt(13).height, 320);
}

TEST_F(ReadingToolsTest, ZoomingTheApplicationInFrontSendsTheWheelAndTheKeysEvenWhenNothingAnswers) {
    namespace vk = platform::input::vk;
    using Key = platform::input::FakeInput::SentKey;
    for (bool enlarge : {true, false}) {
        input->ClearRecord();
        view->ZoomForegroundWindow(enlarge);
        const int wheel = enlarge ? platform::input::kWheelUp : platform::input::kWheelDown;
        EXPECT_EQ(input->SentMouseButtons(),
                  (std::vector<std::pair<int, bool>>{{wheel, true}, {wheel, false}, {wheel, true}, {wheel, false}}));
        const int key = enlarge ? vk::kAdd : vk::kSubtract;
        EXPECT_EQ(input->SentKeys(), (std::vector<Key>{{vk::kControl, true, true},
                                                       {vk::kControl, false, true},
                                                       {vk::kControl, true, true},
                                                       {key, true, true},
                                                       {key, false, true},
                                                       {vk::kControl, false, true}}));
    }
}

TEST_F(ReadingToolsTest, TheSuggestionFontButtonsChangeTheListFontAndTheCompletionFont) {
    ASSERT_NE(PredictionSettingsWindow, nullptr);
    ASSERT_NE(SuggestionWindow, nullptr);
    // 2062, cancelled: the window is built again with the current list font.
    PredictionSettingsWindow->Click(predictid::kListFont);
    auto request = std::get<platform::ui::FontDialogRequest>(dialogs->shown.back());
    EXPECT_EQ(request.initial.font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(request.initial.font.pointSize(), 12);
    EXPECT_FALSE(request.withColour);
    EXPECT_EQ(SuggestionWindow->font().family(), QStringLiteral("Arial"));
    // Chosen: the list font, kept for the configuration.
    dialogs->fonts.push_back(platform::ui::FontChoice{QFont(QStringLiteral("DejaVu Serif"), 18), QColor()});
    PredictionSettingsWindow->Click(predictid::kListFont);
    EXPECT_EQ(g_defaultCharFormat.faceName, "DejaVu Serif");
    EXPECT_EQ(g_defaultCharFormat.height, 360);
    EXPECT_EQ(SuggestionWindow->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(SuggestionWindow->font().pointSize(), 18);
    // 1158: the font of the completions shown in the text, with its colour.
    dialogs->fonts.push_back(platform::ui::FontChoice{QFont(QStringLiteral("DejaVu Sans"), 14), QColor(0, 0, 180)});
    PredictionSettingsWindow->Click(predictid::kEditFont);
    request = std::get<platform::ui::FontDialogRequest>(dialogs->shown.back());
    EXPECT_TRUE(request.withColour);
    EXPECT_EQ(g_suggestionListFontName, "DejaVu Sans");
    EXPECT_EQ(g_suggestionListFontSize, 14);
    EXPECT_EQ(g_suggestionListFontColour, platform::Rgb(0, 0, 180));
}

TEST_F(ReadingToolsTest, AClickOnAVoiceNotePlaysItAndAClickIntoTheTextStopsItAndTheHintGoesOffTheTag) {
    platform::audio::WaveFormat format;
    format.samplesPerSecond = 16000;
    format.channels = 1;
    const std::string samples(16000 * 2 * 10, '\x11'); // ten seconds
    const std::string folder = VoiceNoteFolder();
    QDir().mkpath(QString::fromStdString(folder));
    ASSERT_TRUE(platform::audio::WriteWavFile(folder + "/0007.wav", format, samples.data(), samples.size()));
    view->SetText("Une note ici.");
    view->SetSel(8, 8);
    InsertVoiceNoteTag(*view, 7);
    const QPoint tag = view->PosFromChar(10) + QPoint(2, 4);
    // Over the tag its hint shows; off the tag it goes with the next move.
    Mouse(*view, QEvent::MouseMove, tag, Qt::NoButton);
    auto* hint = view->findChild<QLabel*>(QStringLiteral("voiceNoteHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    Mouse(*view, QEvent::MouseMove, InsideChar(*view, 1), Qt::NoButton);
    EXPECT_FALSE(hint->isVisible());
    // The click on the tag starts the note and does not stop it; a click into the text does.
    Click(*view, tag);
    ASSERT_EQ(RecorderWindow->CurrentPath(), folder + "/0007.wav");
    ASSERT_TRUE(shelltest::WaitFor([] { return g_soundPlaying == 1; }));
    Click(*view, InsideChar(*view, 1));
    EXPECT_EQ(g_soundPlaying, 0);
    // The player may still finish the buffers it had already asked for (a tenth of a second each; a loaded
    // machine can have more than one in flight); then the position stays where it is. Playing on would go on
    // moving, and would pass half a second of sound.
    const uint64_t stoppedAt = RecorderWindow->PlayPosition();
    uint64_t settled = stoppedAt;
    ASSERT_TRUE(shelltest::WaitFor([&] {
        const uint64_t before = settled;
        shelltest::RunEventsFor(300);
        settled = RecorderWindow->PlayPosition();
        return settled == before;
    }));
    shelltest::RunEventsFor(500);
    EXPECT_EQ(RecorderWindow->PlayPosition(), settled);
    EXPECT_LT(settled - stoppedAt, 16000u * 2 / 2);
}

TEST_F(ReadingToolsTest, TheClickToReadPanelCollapsedAtTheRightEdgeOpensOnTheScreenWithItsFourButtons) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Frame()->move(area.topLeft());
    Frame()->resize(area.width(), 700);
    Frame()->show();
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    platform::ui::RibbonPanel* panel = nullptr;
    for (int c = 0; c < ribbon->CategoryCount(); ++c)
        for (platform::ui::RibbonPanel* p : ribbon->Category(c)->Panels())
            if (p->Name().contains(QStringLiteral("Lecture sur clic"))) panel = p;
    ASSERT_NE(panel, nullptr);
    for (int c = 0; c < ribbon->CategoryCount(); ++c)
        if (ribbon->Category(c)->Name() == QStringLiteral("Lecture étendue")) ribbon->SetActiveCategory(c);
    // Narrow enough for the panel to fold into its button near the right edge.
    ASSERT_TRUE(shelltest::WaitFor([&] { return panel->IsCollapsed(); }));
    panel->ShowDropDown();
    auto* drop = panel->findChild<QFrame*>(QStringLiteral("RibbonDropDown"));
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(shelltest::WaitFor([&] { return drop->isVisible(); }));
    EXPECT_LE(drop->geometry().right(), area.right());
    EXPECT_GE(drop->geometry().left(), area.left());
    for (int id : {kIdClickReadLine, kIdClickReadSentence, kIdClickReadWord, kIdHoverRead}) {
        platform::ui::RibbonElement* element = ribbon->FindElement(id);
        ASSERT_NE(element, nullptr) << id;
        const QRect shown(element->Widget()->mapToGlobal(QPoint(0, 0)), element->Widget()->size());
        EXPECT_TRUE(area.contains(shown)) << id;
    }
    drop->hide();
    Frame()->hide();
}
