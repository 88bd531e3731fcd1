// Reading aloud through the real frame and editor with the fake voice: the road of a reading from the command to
// the highlighted words in the six follow modes, stop and pause, pause tags, the word readings, the recording
// into a WAV file and the synthesis settings window.
#include "frame_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/panes.h"
#include "morello2/frame/frame_state.h"
#include "morello2/speech/lexicon.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/magnifier_windows.h"
#include "platform/audio/wav_file.h"
#include "platform/ui/ribbon.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <fstream>
#include <functional>

using namespace frametest;

namespace {

// The text and highlight colours of every character.
std::vector<std::pair<platform::ColorRef, platform::ColorRef>> Colours(CMorello2View& view) {
    std::vector<std::pair<platform::ColorRef, platform::ColorRef>> colours;
    for (int i = 0; i < view.GetTextLength(); ++i) {
        const platform::CharFormat format = view.GetCharFormatAt(i);
        colours.emplace_back(format.textColor, format.backColor);
    }
    return colours;
}

} // namespace

class ReadingAloudTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetReadingSegments();
        g_wordPauseIndex = 0;
        ASSERT_TRUE(Start());
        SetReadingClockSource([this] { return clock; });
        view = View();
        ASSERT_NE(view, nullptr);
        synthesis = SynthesisSettingsWindow;
        ASSERT_NE(synthesis, nullptr);
        engine->SetAutoPlay(false);
    }
    void TearDown() override {
        ResetReadingSegments();
        g_wordPauseIndex = 0;
        FrameTest::TearDown();
    }
    std::vector<std::string> Spoken() const { return SpokenTexts(*engine); }
    // Plays the voice's events until the next word boundary has been followed; false when none is left.
    bool NextWord() {
        lastEnd = g_lastReadingEnd;
        const size_t before = wordsFollowed;
        while (engine->Advance()) {
            const platform::speech::SpeechStatus status = engine->Status();
            (void)status;
            if (shelltest::WaitFor([this] { return g_lastReadingEnd != lastEnd; }, 300)) {
                lastEnd = g_lastReadingEnd;
                ++wordsFollowed;
                return true;
            }
        }
        return wordsFollowed > before;
    }
    // The follow mode, chosen in the ribbon's combo.
    void Follow(int item) {
        Frame()->Ribbon().SetSelection(kIdFollowModeCombo, item);
        Frame()->SendCommand(kIdFollowModeCombo);
    }
    // Lets the voice speak the rest of the reading.
    void Finish() {
        engine->PlayAll();
        ASSERT_TRUE(shelltest::WaitFor([this] {
            engine->PlayAll();
            return g_speakingState == 0 && (g_segmentCount == 0 || g_currentSegment >= g_segmentCount) &&
                   !Frame()->IsTimerArmed(kTimerNextSegment);
        }));
    }

    int clock = 100000;
    CMorello2View* view = nullptr;
    DialogSynt* synthesis = nullptr;
    size_t wordsFollowed = 0;
    int lastEnd = -100;
};

TEST_F(ReadingAloudTest, ASelectionIsReadInOrderWithEachWordFollowedInEveryModeAndTheColoursLeftAlone) {
    view->SetText("Le chat dort.");
    // The pupil's own colouring: "chat" in red on green.
    platform::CharFormat red;
    red.mask = platform::kCfmColor | platform::kCfmBackColor;
    red.textColor = platform::Rgb(255, 0, 0);
    red.backColor = platform::Rgb(0, 200, 0);
    view->SetCharFormatRange(3, 7, red);
    const auto before = Colours(*view);
    const platform::ColorRef yellow = platform::Rgb(255, 255, 0);
    struct FollowCase {
        int followIndex; // in the order of the ribbon's follow list
        FollowMode mode;
        // The marks while "chat" is spoken.
        std::vector<FollowMark> marks;
    };
    const std::vector<FollowCase> cases = {
        {0, FollowMode::Selection, {}},
        {1, FollowMode::WordColour, {{3, 7, yellow, FollowMark::Background}}},
        {2,
         FollowMode::WordAndLine,
         {{0, 3, synthesis->m_lineColour, FollowMark::Background},
          {7, 13, synthesis->m_lineColour, FollowMark::Background},
          {3, 7, yellow, FollowMark::Background}}},
        {3, FollowMode::Karaoke, {{0, 7, yellow, FollowMark::Background}}},
        {4, FollowMode::TextColour, {{0, 7, yellow, FollowMark::TextColour}}},
        {5, FollowMode::Magnifier, {}}, // the lens window shows the word
    };
    for (const FollowCase& c : cases) {
        Finish();
        Follow(c.followIndex);
        ASSERT_EQ(CurrentFollowMode(), c.mode) << c.followIndex;
        view->SetSel(0, 13);
        lastEnd = -100;
        const size_t spokenBefore = Spoken().size();
        view->OnStartReading();
        ASSERT_TRUE(shelltest::WaitFor([&] { return Spoken().size() == spokenBefore + 1; })) << c.followIndex;
        EXPECT_EQ(Spoken().back(), "Le chat dort. ");
        ASSERT_TRUE(NextWord()) << c.followIndex;
        EXPECT_EQ(view->GetSel().min, 0);
        EXPECT_EQ(view->GetSel().max, 2);
        ASSERT_TRUE(NextWord()) << c.followIndex;
        EXPECT_EQ(view->GetSel().min, 3) << c.followIndex;
        EXPECT_EQ(view->GetSel().max, 7) << c.followIndex;
        EXPECT_EQ(view->FollowMarks(), c.marks) << c.followIndex;
        if (c.mode == FollowMode::Magnifier) {
            const CImageWnd* image = ImageWindowOf(*view);
            EXPECT_EQ(image->active, 1);
            EXPECT_TRUE(image->Lens()->isVisible());
            EXPECT_EQ(image->zoomTenths, 15);
        }
        ASSERT_TRUE(NextWord()) << c.followIndex;
        EXPECT_EQ(view->GetSel().min, 8);
        EXPECT_EQ(view->GetSel().max, 12);
        // At the end the caret goes after the text read and every mark is gone.
        Finish();
        EXPECT_TRUE(view->FollowMarks().empty()) << c.followIndex;
        EXPECT_EQ(ImageWindowOf(*view)->active, 0) << c.followIndex;
        EXPECT_EQ(view->GetSel().min, 13) << c.followIndex;
        EXPECT_EQ(Colours(*view), before) << "the document's colours after mode " << c.followIndex;
    }
}

TEST_F(ReadingAloudTest, NothingSelectedReadsFromTheCaretAndNearTheEndTheWholeText) {
    view->SetText("Un deux trois.");
    struct Case {
        int caret;
        std::string spoken;
    };
    for (const Case& c : {Case{3, "deux trois. "}, Case{13, "Un deux trois. "}}) {
        Finish();
        view->SetSel(c.caret, c.caret);
        const size_t n = Spoken().size();
        view->OnStartReading();
        ASSERT_TRUE(shelltest::WaitFor([&] { return Spoken().size() == n + 1; }));
        EXPECT_EQ(Spoken().back(), c.spoken);
    }
}

TEST_F(ReadingAloudTest, StopCutsTheVoiceAtOnceAndPauseResumesAfterTheLastWordSpoken) {
    view->SetText("Le chat dort sur le tapis.");
    view->SetSel(0, 0);
    view->OnStartReading();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    ASSERT_TRUE(NextWord());
    ASSERT_TRUE(NextWord()); // "chat"
    const int purges = engine->PurgeCount();
    // Pause: the voice is purged at once and the reading bar's state says paused.
    Frame()->SendCommand(kIdPauseReading);
    EXPECT_GT(engine->PurgeCount(), purges);
    EXPECT_FALSE(engine->Status().speaking);
    EXPECT_EQ(g_readingPaused, 1);
    EXPECT_EQ(g_speakingState, 0);
    EXPECT_EQ(view->GetSel().max, 7);
    // A second pause resumes from the word after the one spoken.
    Frame()->SendCommand(kIdPauseReading);
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 2; }));
    EXPECT_EQ(Spoken().back(), "dort sur le tapis. ");
    EXPECT_EQ(g_readingPaused, 0);
    // Stop: purged, nothing further is spoken, the marks are gone.
    Frame()->SendCommand(kIdStopReading);
    EXPECT_FALSE(engine->Status().speaking);
    EXPECT_EQ(g_segmentCount, 0);
    engine->PlayAll();
    shelltest::WaitFor([] { return false; }, 150);
    EXPECT_EQ(Spoken().size(), 2u);
    // "Lecture" while a reading is spoken stops it.
    view->SetSel(0, 0);
    view->OnStartReading();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 3; }));
    ASSERT_TRUE(shelltest::WaitFor([] { return g_speakingState == 1; }));
    view->OnStartReading();
    EXPECT_EQ(g_speakingState, 0);
    EXPECT_FALSE(engine->Status().speaking);
}

TEST_F(ReadingAloudTest, APauseTagSplitsTheReadingAndHoldsTheNextPartForItsSeconds) {
    view->SetText("Avant la pause <#2> apr\xE8s la pause. Et <#0> jamais lu.");
    view->SetSel(0, 0);
    view->OnStartReading();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    EXPECT_EQ(Spoken().back(), "Avant la pause ");
    EXPECT_EQ(g_segmentPauses[1], 2);
    engine->PlayAll();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->IsTimerArmed(kTimerNextSegment); }));
    EXPECT_EQ(g_segmentDueTime, clock + 2);
    clock += 1;
    shelltest::WaitFor([] { return false; }, 200);
    EXPECT_EQ(Spoken().size(), 1u);
    clock += 1;
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 2; }));
    // The stop tag ends the reading; the highlight of the second part starts at its first word.
    EXPECT_EQ(Spoken().back(), " apr\xE8s la pause. Et  ");
    EXPECT_EQ(g_segmentStarts[2], 19);
    ASSERT_TRUE(NextWord());
    EXPECT_EQ(view->GetSel().min, 20);
    EXPECT_EQ(view->GetSel().max, 25);
}

TEST_F(ReadingAloudTest, ATextOfOnlyTagsAndBlanksSpeaksNothingAndDoesNotHang) {
    view->SetText("  <#2>  <#5>   ");
    view->SetSel(0, 0);
    view->OnStartReading();
    shelltest::WaitFor([] { return false; }, 200);
    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(g_speakingState, 0);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerNextSegment));
}

TEST_F(ReadingAloudTest, WithoutAVoiceTheReadingCommandsSayWhy) {
    platform::speech::InstallEngine(nullptr);
    engine = nullptr;
    view->SetText("Le chat.");
    view->OnStartReading();
    view->ReadNextWordSpelled();
    ASSERT_EQ(dialogs->MessageBoxes().size(), 2u);
    EXPECT_TRUE(dialogs->MessageBoxes()[0].text.contains(QStringLiteral("ne sera pas possible")));
}

TEST_F(ReadingAloudTest, TheNextWordCommandSpeaksTheWordsOfTheTextOneAtEachUse) {
    engine->SetAutoPlay(true);
    view->SetText("Le chat dort.");
    std::vector<std::string> heard;
    for (int use = 0; use < 4; ++use) {
        const size_t n = Spoken().size();
        Frame()->SendCommand(kIdSpeakNextWord);
        if (shelltest::WaitFor([&] { return Spoken().size() > n; }, use < 3 ? 3000 : 300))
            heard.push_back(Spoken().back());
        ASSERT_TRUE(shelltest::WaitFor([] { return g_speakingState == 0 && g_currentSegment >= g_segmentCount; }));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Le ", "chat ", "dort "}));
    EXPECT_EQ(g_nextWordNumber, 4);
}

TEST_F(ReadingAloudTest, TheWordReadingsTakeTheNextWordTheSpelledWordAndTheSentence) {
    engine->SetAutoPlay(true);
    view->SetText("Il dit : l'ami+cal arrive. Puis il part.");
    auto read = [&](int caret, void (CMorello2View::*command)()) {
        Finish();
        view->SetSel(caret, caret);
        const size_t n = Spoken().size();
        // Not (view->*command)(): GCC 12's dynamic type check breaks that call on a member of the fixture.
        std::invoke(command, view);
        ASSERT_TRUE(shelltest::WaitFor([&] { return Spoken().size() > n; }));
        Finish();
    };
    read(9, &CMorello2View::ReadNextWord);
    // The word with the character after it; the separator between letters is not spoken.
    EXPECT_EQ(Spoken().back(), "l'amical  ");
    EXPECT_EQ(g_lastReadingKind, 2);
    // The slowest spelling pauses two seconds after each letter.
    synthesis->SetPos(synthid::kSpellingRate, 2);
    view->SetSel(9, 9);
    view->ReadNextWordSpelled();
    EXPECT_EQ(g_segmentPauses[1], 2);
    Frame()->OnStopReading();
    // Spelled: each letter, the separator left out, then the whole word.
    synthesis->SetPos(synthid::kSpellingRate, 9);
    const size_t before = Spoken().size();
    read(9, &CMorello2View::ReadNextWordSpelled);
    const std::vector<std::string> all = Spoken();
    const std::vector<std::string> spelled(all.begin() + long(before), all.end());
    EXPECT_EQ(spelled, (std::vector<std::string>{"l", "apostrophe", "a", "m", "'y.", "c", "a", "l", "l'amical"}));
    read(30, &CMorello2View::ReadSentenceAtCaret);
    EXPECT_EQ(Spoken().back(), "Puis il part. ");
}

TEST_F(ReadingAloudTest, ARecordingHoldsEverySegmentOfTheText) {
    engine->SetAutoPlay(true);
    view->SetText("Avant la pause. <#5> Apr\xE8s la pause. <#2> Fin.");
    view->SetSel(3, 3);
    const std::string path = PathIn("lecture.wav");
    dialogs->files.push_back(QStringList{QString::fromStdString(path)});
    Frame()->SendCommand(kIdRecordAudio);
    // Every segment, and after each the silence its pause tag asks for.
    std::vector<std::string> recorded;
    for (const auto& spoken : engine->SpokenTexts())
        if (spoken.output == path)
            recorded.push_back(spoken.silenceMs ? std::to_string(spoken.silenceMs) + " ms" : spoken.text);
    EXPECT_EQ(recorded,
              (std::vector<std::string>{"Avant la pause. ", "5000 ms", " Apr\xE8s la pause. ", "2000 ms", " Fin. "}));
    const auto wav = platform::audio::ReadWavFile(path);
    ASSERT_TRUE(wav.has_value());
    EXPECT_GE(wav->data.size(), 7u * wav->format.AverageBytesPerSecond());
    EXPECT_EQ(view->GetSel().min, 3); // the caret stays where it was
    EXPECT_EQ(g_recordingToWave, 0);
    ASSERT_NE(dialogs->LastMessageBox(), std::nullopt);
    EXPECT_EQ(dialogs->LastMessageBox()->text, QStringLiteral("Enregistrement terminé"));
    EXPECT_EQ(dialogs->LastMessageBox()->icon, platform::ui::MessageIcon::Information);
    // The "Enregistrement en cours" notice was shown while the file was written, and is gone once it is.
    int notices = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* notice = qobject_cast<Enreg*>(window)) {
            ++notices;
            EXPECT_FALSE(notice->isVisible());
        }
    EXPECT_EQ(notices, 1);
}

TEST_F(ReadingAloudTest, TheSettingsWindowDrivesTheVoiceAndTheRibbonAndIsSaved) {
    g_configurationSaveEnabled = 1;
    const std::string saved = Frame()->DefaultConfigurationPath();
    QFile::remove(QString::fromStdString(saved));
    synthesis->Move(synthid::kVolume, 35);
    EXPECT_EQ(engine->Volume(), 35);
    EXPECT_EQ(Frame()->Ribbon().Text(kIdVolumeSlider), "35");
    synthesis->Move(synthid::kRate, 15);
    EXPECT_EQ(synthesis->m_rate, 5);
    EXPECT_EQ(engine->Rate(), 5);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(saved)));
    // The ribbon's speed slider at 150 puts the window's slider at 15.
    Frame()->Ribbon().SetText(kIdSpeedSlider, "150");
    Frame()->SendCommand(kIdSpeedSlider);
    EXPECT_EQ(synthesis->Pos(synthid::kRate), 15);
    // Follow boxes are exclusive and the ribbon combo follows; unchecking leaves no mode.
    synthesis->Click(synthid::kFollowWordColour);
    EXPECT_FALSE(synthesis->IsChecked(synthid::kFollowWindowsHighlight));
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdFollowModeCombo), 1);
    synthesis->Click(synthid::kFollowWordColour);
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdFollowModeCombo), 6);
    EXPECT_EQ(CurrentFollowMode(), FollowMode::None);
    // The ribbon's pause item 3 is "Longue" in the window.
    Frame()->Ribbon().SetSelection(kIdWordPauseCombo, 3);
    Frame()->SendCommand(kIdWordPauseCombo);
    EXPECT_EQ(synthesis->CurSel(synthid::kWordPause), 3);
    EXPECT_EQ(g_wordPauseIndex, 3);
    // The voice combo chooses the voice.
    if (synthesis->ItemCount(synthid::kVoice) > 1) {
        synthesis->Choose(synthid::kVoice, 1);
        EXPECT_EQ(engine->Voice(), g_voiceNames[1]);
    }
    // What the window holds comes back from the saved configuration.
    synthesis->Move(synthid::kVolume, 80);
    synthesis->SetPos(synthid::kVolume, 10);
    ASSERT_TRUE(Frame()->ReadConfiguration(saved));
    EXPECT_EQ(synthesis->Pos(synthid::kVolume), 80);
    EXPECT_EQ(synthesis->CurSel(synthid::kWordPause), 3);
}

TEST_F(ReadingAloudTest, ReadingBySyllablesSpeaksEachSyllableAndHighlightsItsLetters) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("libp.lib").toStdString();
    {
        std::ofstream out(path, std::ios::binary);
        out << EncodeLexiconRecord({"chocolat", "cho_cau_la", "cho_co_lat", "cho_cau_la", "cho_co_lat"}, 2)
            << LexiconEndRecord();
    }
    ASSERT_EQ(LoadLexicon(path), 1);
    view->SetText("Le chocolat.");
    view->SetSel(0, 0);
    Frame()->SendCommand(kIdSyllableReading);
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    EXPECT_EQ(Spoken().back(), "le cho cau la. ");
    const std::vector<std::pair<int, int>> expected = {{0, 2}, {3, 6}, {6, 8}, {8, 11}};
    for (const auto& [start, end] : expected) {
        ASSERT_TRUE(NextWord());
        EXPECT_EQ(view->GetSel().min, start);
        EXPECT_EQ(view->GetSel().max, end);
    }
    Finish();
    EXPECT_EQ(g_syllableReadingMode, 0);
    ResetLexicon();
}

// The digits of reading tags are neither spoken nor highlighted when the text is read by syllables.
TEST_F(ReadingAloudTest, ReadingBySyllablesSkipsTheDigitsOfTheTags) {
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    view->SetText("<#1><#2>Le chat.");
    view->SetSel(0, 0);
    Frame()->UpdateCommandUI();
    platform::ui::RibbonElement* syllables = ribbon->FindElement(kIdSyllableReading2);
    ASSERT_NE(syllables, nullptr);
    ASSERT_TRUE(syllables->IsEnabled());
    syllables->Click();
    ASSERT_TRUE(shelltest::WaitFor([this] { return !Spoken().empty(); }));
    std::vector<std::pair<int, int>> followed;
    while (NextWord())
        followed.emplace_back(view->GetSel().min, view->GetSel().max);
    Finish();
    std::string all;
    for (const std::string& text : Spoken())
        all += text;
    EXPECT_EQ(all.find_first_of("0123456789"), std::string::npos) << all;
    EXPECT_EQ(all.find("un"), std::string::npos) << all;
    EXPECT_NE(all.find("chat"), std::string::npos) << all;
    ASSERT_FALSE(followed.empty());
    for (const auto& [start, end] : followed)
        EXPECT_GE(start, 8) << "a highlight inside the tags: " << start << "-" << end;
}

// The tags menu of the ribbon's "Lecture étendue" is enabled and each of its items acts on the text.
TEST_F(ReadingAloudTest, TheTagsMenuOfTheRibbonInsertsHidesShowsAndDeletesTags) {
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    platform::ui::RibbonElement* tags = ribbon->FindElement(kMenuReadingTags);
    ASSERT_NE(tags, nullptr);
    Frame()->UpdateCommandUI();
    Frame()->UpdateCommandUI();
    ASSERT_TRUE(tags->IsEnabled());
    const auto choose = [&](int id) {
        QAction* item = ribbon->FindMenuItem(id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
    };
    view->SetText("Le chat dort");
    view->SetSel(3, 7); // "chat" gives way to the tag
    choose(kIdTagPause1s);
    EXPECT_EQ(view->GetText(), "Le <#1> dort");
    view->SetSel(7, 7);
    choose(kIdTagPause2s);
    EXPECT_EQ(view->GetText(), "Le <#1><#2> dort");
    view->SetSel(0, 0);
    choose(kIdTagStop);
    EXPECT_EQ(view->GetText(), "<#0>Le <#1><#2> dort");
    // Hidden, the tags at the start and against each other get a blank before them.
    choose(kIdHideTags);
    EXPECT_EQ(view->GetText(), " <#0>Le <#1> <#2> dort");
    const auto hidden = [this](int i) { return (view->GetCharFormatAt(i).effects & platform::kCfeHidden) != 0; };
    for (int i : {1, 4, 8, 11, 13, 16})
        EXPECT_TRUE(hidden(i)) << i;
    for (int i : {0, 5, 12, 18})
        EXPECT_FALSE(hidden(i)) << i;
    choose(kIdShowTags);
    for (int i = 0; i < view->GetTextLength(); ++i)
        EXPECT_FALSE(hidden(i)) << i;
    choose(kIdDeleteTags);
    EXPECT_EQ(view->GetText(), " Le   dort");
}

// The ribbon's voice combo shows the language of the chosen voice.
TEST_F(ReadingAloudTest, TheVoiceCombosPictureFollowsTheVoiceLanguage) {
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    platform::ui::RibbonElement* voices = ribbon->FindElement(kIdVoiceCombo);
    ASSERT_NE(voices, nullptr);
    EXPECT_EQ(voices->ImageIndex(), 25);
    Frame()->UpdateCommandUI();
    ribbon->FindElement(kIdEnglishVoice)->Click(); // "Voix Anglaise"
    EXPECT_EQ(voices->ImageIndex(), 26);
    voices->Choose(0);
    EXPECT_EQ(voices->ImageIndex(), 25);
}

TEST_F(ReadingAloudTest, TheVoiceLanguageButtonsChooseAVoiceOrSayTheVoiceIsMissing) {
    ASSERT_GE(g_voiceCount, 2);
    Frame()->SendCommand(kIdEnglishVoice); // English
    EXPECT_EQ(engine->Voice(), g_voiceNames[1]);
    EXPECT_EQ(synthesis->CurSel(synthid::kVoice), 1);
    EXPECT_EQ(synthesis->m_voiceLanguagePicture, 780); // the window's flag: English
    Frame()->SendCommand(kIdFrenchVoice);              // French
    EXPECT_EQ(synthesis->m_voiceLanguagePicture, 777);
    Frame()->SendCommand(kIdDutchVoice); // Dutch: none
    ASSERT_NE(dialogs->LastMessageBox(), std::nullopt);
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("néerlandaise d'Hanna")));
    EXPECT_EQ(engine->Voice(), g_voiceNames[0]);
}

TEST_F(ReadingAloudTest, AReadingButtonRemovedFromItsPanelIsDisabled) {
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(ribbon->FindElement(kIdStartReading)->IsEnabled());
    EXPECT_TRUE(ribbon->FindElement(kIdStartReading2)->IsEnabled());
    g_ribbonItemFlags[3][1] = 0; // "Lecture" of the reading panel
    g_ribbonItemFlags[2][1] = 0; // "Lecture" of the extended reading panel
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(ribbon->FindElement(kIdStartReading)->IsEnabled());
    EXPECT_FALSE(ribbon->FindElement(kIdStartReading2)->IsEnabled());
    EXPECT_TRUE(ribbon->FindElement(kIdReadNextWord)->IsEnabled());
    g_ribbonItemFlags[3][1] = g_ribbonItemFlags[2][1] = 1;
}

TEST_F(ReadingAloudTest, TheSentenceTimerReadsTheSentenceAtTheCaret) {
    view->SetText("Il pleut. Le chat dort.");
    view->SetSel(14, 14);
    Frame()->SetTimer(kTimerReadSentence, 10);
    Frame()->OnTimer(kTimerReadSentence);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerReadSentence));
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    EXPECT_EQ(Spoken().back(), "Le chat dort. ");
}

TEST_F(ReadingAloudTest, ThePunctuationBoxHasThePunctuationSpokenButOnlyTheWordsHighlighted) {
    Follow(1); // word colour
    view->SetText("Il dort, puis.");
    view->SetSel(0, 0);
    view->OnStartReading();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    EXPECT_EQ(Spoken().back(), "Il dort, puis. ");
    Finish();
    synthesis->Click(synthid::kReadPunctuation);
    EXPECT_EQ(g_readingPunctuation, 1);
    view->SetSel(0, 0);
    view->OnStartReading();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 2; }));
    EXPECT_EQ(Spoken().back(), "Il dort virgule,  puis point.  ");
    // Il, dort, then "virgule" leaves "dort" marked, then puis.
    std::vector<std::pair<int, int>> marked;
    engine->Advance(); // the start of the stream
    while (engine->Advance()) {
        shelltest::WaitFor([] { return false; }, 20);
        const auto& marks = view->FollowMarks();
        if (!marks.empty() && (marked.empty() || marked.back() != std::make_pair(marks[0].start, marks[0].end)))
            marked.emplace_back(marks[0].start, marks[0].end);
    }
    EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{0, 2}, {3, 7}, {9, 13}}));
    Finish();
    synthesis->Click(synthid::kReadPunctuation);
    EXPECT_EQ(g_readingPunctuation, 0);
}

TEST_F(ReadingAloudTest, TheFirstWordGuardDropsAFirstBoundaryFarFromTheSegmentStartThatFollowsNoBlank) {
    view->SetText("Un <#1>,,,,,,chat dort.");
    view->SetSel(0, 0);
    view->OnStartReading();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    ASSERT_TRUE(NextWord()); // "Un"
    EXPECT_EQ(view->GetSel().min, 0);
    engine->PlayAll();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->IsTimerArmed(kTimerNextSegment); }));
    clock += 1;
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 2; }));
    EXPECT_EQ(Spoken().back(), ",,,,,,chat dort. ");
    // "chat" comes six characters into its segment after a comma: not followed; "dort" is.
    ASSERT_TRUE(NextWord());
    EXPECT_EQ(view->GetSel().min, 18);
    EXPECT_EQ(view->GetSel().max, 22);
    Finish();
    // A word reading has no guard.
    g_lastReadingKind = 2;
    EXPECT_TRUE(Frame()->PassesFirstWordGuard(9, 4));
}

namespace {

// A mouse event sent to the editor's page as the pupil's mouse would.
void Mouse(CMorello2View& view, QEvent::Type type, const QPoint& at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

void Click(CMorello2View& view, const QPoint& at) {
    Mouse(view, QEvent::MouseButtonPress, at);
    Mouse(view, QEvent::MouseButtonRelease, at);
}

// A point inside the character at pos.
QPoint InsideChar(CMorello2View& view, int pos) {
    return view.PosFromChar(pos) + QPoint(2, view.fontMetrics().height() / 2);
}

} // namespace

TEST_F(ReadingAloudTest, TheClickToReadButtonsAreExclusiveAndShowTheModeThatIsOn) {
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    auto images = [ribbon] {
        std::vector<int> out;
        for (int id : {kIdClickReadLine, kIdClickReadSentence, kIdClickReadWord, kIdHoverRead})
            out.push_back(ribbon->FindElement(id)->ImageIndex());
        return out;
    };
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(ribbon->FindElement(kIdClickReadWord)->IsEnabled());
    Frame()->SendCommand(kIdClickReadWord);
    EXPECT_EQ(g_clickReadWord, 1);
    EXPECT_EQ(images(), (std::vector<int>{8, 9, 14, 11}));
    // The hover mode takes over from the word mode.
    Frame()->SendCommand(kIdHoverRead);
    EXPECT_EQ(g_clickReadWord, 0);
    EXPECT_EQ(g_hoverRead, 1);
    EXPECT_EQ(images(), (std::vector<int>{8, 9, 10, 15}));
    Frame()->SendCommand(kIdClickReadLine);
    EXPECT_EQ(images(), (std::vector<int>{12, 9, 10, 11}));
    Frame()->SendCommand(kIdClickReadSentence);
    EXPECT_EQ(images(), (std::vector<int>{8, 13, 10, 11}));
    // A second press turns the mode off.
    Frame()->SendCommand(kIdClickReadSentence);
    EXPECT_EQ(g_clickReadSentence, 0);
    EXPECT_EQ(images(), (std::vector<int>{8, 9, 10, 11}));
    // Removed from the customised panel, the button is disabled.
    g_ribbonItemFlags[2][10] = 0;
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(ribbon->FindElement(kIdClickReadWord)->IsEnabled());
    EXPECT_TRUE(ribbon->FindElement(kIdHoverRead)->IsEnabled());
    g_ribbonItemFlags[2][10] = 1;
}

TEST_F(ReadingAloudTest, AClickReadsTheWordTheLineOrTheSentenceClicked) {
    engine->SetAutoPlay(true);
    view->SetText("Le chat dort. Il r\xEAve.\rLa souris passe.");
    view->SetSel(0, 0);
    struct Case {
        int command;
        int at;
        std::string spoken;
    };
    const Case cases[] = {
        {kIdClickReadWord, 4, "chat "},
        {kIdClickReadWord, 7, "chat "}, // just after the word
        {kIdClickReadSentence, 16, "Il r\xEAve. "},
        {kIdClickReadLine, 26, "La souris passe. "}, // the last line, to its end
    };
    for (const Case& c : cases) {
        Finish();
        Frame()->SendCommand(c.command);
        const size_t n = Spoken().size();
        Click(*view, InsideChar(*view, c.at));
        ASSERT_TRUE(shelltest::WaitFor([&] { return Spoken().size() > n; })) << c.at;
        EXPECT_EQ(Spoken().back(), c.spoken) << c.at;
        Finish();
        Frame()->SendCommand(c.command); // off again
    }
    // Without a mode a click only moves the caret.
    const size_t n = Spoken().size();
    Click(*view, InsideChar(*view, 4));
    shelltest::WaitFor([] { return false; }, 100);
    EXPECT_EQ(Spoken().size(), n);
}

TEST_F(ReadingAloudTest, HoveringReadsTheWordTheMouseStopsOnOnceAndASweepReadsNothing) {
    engine->SetAutoPlay(true);
    view->SetText("Le chat dort sur le tapis.");
    Frame()->SendCommand(kIdHoverRead);
    const QPoint chat = InsideChar(*view, 4);
    // A sweep across the text: every step is 5 pixels or more.
    for (int x = 0; x < 200; x += 12)
        Mouse(*view, QEvent::MouseMove, QPoint(x, chat.y()));
    shelltest::WaitFor([] { return false; }, 100);
    EXPECT_TRUE(Spoken().empty());
    // Stopping on "chat" reads it; moving a little inside it does not read it again.
    Mouse(*view, QEvent::MouseMove, chat);
    Mouse(*view, QEvent::MouseMove, chat + QPoint(1, 0));
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    EXPECT_EQ(Spoken().back(), "chat  "); // with the character after it
    Finish();
    Mouse(*view, QEvent::MouseMove, chat + QPoint(2, 0));
    Mouse(*view, QEvent::MouseMove, chat + QPoint(3, 0));
    shelltest::WaitFor([] { return false; }, 100);
    EXPECT_EQ(Spoken().size(), 1u);
    // Another word, then back: each is read when the mouse stops on it.
    const QPoint dort = InsideChar(*view, 9);
    Mouse(*view, QEvent::MouseMove, dort);
    Mouse(*view, QEvent::MouseMove, dort + QPoint(1, 0));
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 2; }));
    EXPECT_EQ(Spoken().back(), "dort  ");
    Finish();
    Mouse(*view, QEvent::MouseMove, chat);
    Mouse(*view, QEvent::MouseMove, chat + QPoint(1, 0));
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 3; }));
    EXPECT_EQ(Spoken().back(), "chat  "); // with the character after it
    Finish();
    Frame()->SendCommand(kIdHoverRead);
    EXPECT_EQ(g_hoverRead, 0);
}

TEST_F(ReadingAloudTest, EveryControlOfTheSettingsWindowSaysWhatItDoes) {
    for (int id : {synthid::kVoice,
                   synthid::kRate,
                   synthid::kSpellingRate,
                   synthid::kVolume,
                   synthid::kFollowWindowsHighlight,
                   synthid::kFollowWordColour,
                   synthid::kFollowWordAndLine,
                   synthid::kFollowKaraoke,
                   synthid::kFollowTextColour,
                   synthid::kFollowMagnifier,
                   synthid::kWordColour,
                   synthid::kLineColour,
                   synthid::kMagnifierZoom,
                   synthid::kMagnifierInvert,
                   synthid::kMagnifierHighRes,
                   synthid::kEchoInEditor,
                   synthid::kEchoInOtherPrograms,
                   synthid::kReadTypedWord,
                   synthid::kSpellTypedWord,
                   synthid::kReadTypedSentence,
                   synthid::kNumpadCommands,
                   synthid::kWordPause,
                   synthid::kNumberReading,
                   synthid::kReadPunctuation,
                   synthid::kUnreadCharacters,
                   synthid::kPronunciations,
                   synthid::kKeepFinalMuteESyllable,
                   synthid::kKeepCapitalWords,
                   synthid::kPauseBetweenSyllables,
                   synthid::kOpenEditorOnReading,
                   synthid::kKeepSourceFormat,
                   synthid::kReadWithoutCopying,
                   synthid::kOnlyExternalReaderAtStart,
                   synthid::kFrenchVoices,
                   synthid::kEnglishVoices,
                   synthid::kGermanVoices,
                   synthid::kSpanishVoices,
                   synthid::kCanadianFrenchVoices,
                   synthid::kItalianVoices,
                   synthid::kDutchVoices,
                   synthid::kVoiceLanguageFlag,
                   synthid::kClose}) {
        ASSERT_NE(synthesis->Control(id), nullptr) << id;
        EXPECT_FALSE(synthesis->Control(id)->toolTip().isEmpty()) << id;
    }
    // The echo in every application also speaks what is typed in a password field: the box says so.
    EXPECT_TRUE(synthesis->Control(synthid::kEchoInOtherPrograms)->toolTip().contains(QStringLiteral("mot de passe")));
    // The field of the characters to ignore starts empty: its caption is only a hint, never characters ignored.
    EXPECT_TRUE(synthesis->Text1252(synthid::kUnreadCharacters).empty());
    // The flags show their languages; the selected voice's flag is shown beside them, from the start.
    EXPECT_EQ(synthesis->m_voiceLanguagePicture,
              VoiceLanguagePicture(g_voiceLanguages[size_t(synthesis->CurSel(synthid::kVoice))]));
    EXPECT_EQ(VoiceLanguagePicture(1), 777);
    EXPECT_EQ(VoiceLanguagePicture(20), 780);
    EXPECT_EQ(VoiceLanguagePicture(-1), 13048);
    const auto* flag = qobject_cast<QLabel*>(synthesis->Control(synthid::kVoiceLanguageFlag));
    ASSERT_NE(flag, nullptr);
    EXPECT_FALSE(flag->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(ReadingAloudTest, AWordThatStartsALineIsMarkedOnItsLineAlone) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "mot" + std::to_string(i) + " ";
    view->SetText(text);
    ASSERT_GT(view->GetLineCount(), 1);
    const int second = view->LineIndex(1);
    view->SetSel(second + 1, second + 1);
    view->ApplyWordMask();
    const QRect word = view->MaskClearRect();
    const QRect line = view->cursorRect();
    // Not stretched back to the end of the line before.
    EXPECT_LE(word.height(), line.height() + 4);
    EXPECT_LE(word.left(), view->PosFromChar(second).x() + 1);
    view->SetSel(0, 0);
    view->ApplyWordMask();
}

TEST_F(ReadingAloudTest, ALongTextIsReadInSegmentsCutAtTheFirstBlankAfterEvery49900Characters) {
    std::string text;
    while (text.size() < 120000)
        text += "abcdefghi ";
    view->SetText(text);
    view->SetSel(0, 0);
    view->OnStartReading();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    ASSERT_GE(g_segmentCount - 1, 3);
    EXPECT_EQ(g_segmentStarts[2], 49909);
    EXPECT_EQ(g_segmentStarts[3], 99809);
    EXPECT_EQ(Spoken().back().size(), 49909u);
    Frame()->OnStopReading();
}

TEST_F(ReadingAloudTest, TheTagsMenuInsertsHidesShowsAndDeletesOnlyTheReadingTags) {
    platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    ASSERT_NE(ribbon->FindElement(kMenuReadingTags), nullptr); // "Balises de lecture"
    view->SetText("Le chat dort. 3 < 5 et 7 > 2");
    view->SetSel(3, 7);
    Frame()->SendCommand(kIdTagPause2s); // over the selected word
    EXPECT_EQ(view->GetText(), "Le <#2> dort. 3 < 5 et 7 > 2");
    view->SetSel(13, 13);
    Frame()->SendCommand(kIdTagStop);
    view->SetSel(0, 0);
    Frame()->SendCommand(kIdTagPause20s);
    EXPECT_EQ(view->GetText(), "<#20>Le <#2> dort.<#0> 3 < 5 et 7 > 2");
    auto hidden = [this] {
        std::string marks;
        for (int i = 0; i < view->GetTextLength(); ++i)
            marks += (view->GetCharFormatAt(i).effects & platform::kCfeHidden) ? 'h' : '.';
        return marks;
    };
    Frame()->SendCommand(kIdHideTags);
    // A tag at the very start gets a blank before it, which stays shown.
    EXPECT_EQ(view->GetText(), " <#20>Le <#2> dort.<#0> 3 < 5 et 7 > 2");
    EXPECT_EQ(hidden(), ".hhhhh...hhhh......hhhh" + std::string(15, '.'));
    const std::string none(size_t(view->GetTextLength()), '.');
    Frame()->SendCommand(kIdHideTags); // hiding twice shows them again
    EXPECT_EQ(hidden(), none);
    Frame()->SendCommand(kIdHideTags);
    Frame()->SendCommand(kIdShowTags);
    EXPECT_EQ(hidden(), none);
    // Deleting keeps every character that is not a tag, the comparison signs too, and the caret in its place.
    view->SetSel(32, 32); // after "et"
    Frame()->SendCommand(kIdDeleteTags);
    EXPECT_EQ(view->GetText(), " Le  dort. 3 < 5 et 7 > 2");
    EXPECT_EQ(view->GetSel().min, 19);
}
