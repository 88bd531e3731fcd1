// The general configuration file: its layout, a round trip of every field through fresh windows, the optional
// groups and older forms, the saving gate, the documents location, and files that are not configurations.
#include "frame_fixture.h"
#include "support/hostile_inputs.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/documents/document_windows.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/tool_windows.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/folders.h"
#include "platform/ui/controls.h"

#include <QDir>

#include <cstring>

using namespace frametest;
using shelltest::ReadFile;
using shelltest::WriteFile;

namespace {

// The windows whose controls the configuration holds.
constexpr int kConfigWindows[] = {2, 3, 4, 10, 13, 19, 21, 22, 27, 35, 40, 42};

// Gives every control of the configuration's windows a value other than its start value.
void ChangeEveryControl() {
    for (int number : kConfigWindows) {
        platform::ui::Dialog* w = ToolWindow(number);
        ASSERT_NE(w, nullptr) << number;
        for (int id : w->ControlIds()) {
            if (id == synthid::kFollowTextColour || id == synthid::kVoice)
                continue; // the text-colour mode clears the other modes; the voice below
            switch (*w->KindOf(id)) {
            case platform::ui::ControlKind::Check:
                w->SetCheck(id, !w->IsChecked(id));
                break;
            case platform::ui::ControlKind::DropList:
            case platform::ui::ControlKind::Combo:
                if (w->ItemCount(id) > 1) w->SetCurSel(id, w->ItemCount(id) - 1);
                break;
            case platform::ui::ControlKind::Trackbar:
                w->SetPos(id, 7);
                break;
            default:
                break;
            }
        }
    }
    EnlargedCursorsWindow->SetCheck(cursorid::kRadios[7], true);
}

void ChangeEveryValue(CMainFrame& frame) {
    ChangeEveryControl();
    // The two no-repeat boxes exclude each other: the window never holds both.
    PredictionSettingsWindow->SetCheck(predictid::kNoRepeatFirst, false);
    DialogSynt& synt = *SynthesisSettingsWindow;
    synt.SetCurSel(synthid::kVoice, 1);
    synt.m_wordColour = platform::Rgb(1, 2, 3);
    synt.m_lineColour = platform::Rgb(4, 5, 6);
    synt.m_followWordAndLine = synt.IsChecked(synthid::kFollowWordAndLine) ? 1 : 0;
    PredictionSettingsWindow->listTextColour = platform::Rgb(7, 8, 9);
    PredictionSettingsWindow->listBackColour = platform::Rgb(10, 11, 12);
    for (int i = 0; i < 6; ++i)
        AlternateLinesWindow->colours[i] = platform::Rgb(20 + i, 30, 40);
    ConsonantVowelWindow->vowelText = platform::Rgb(50, 0, 0);
    ConsonantVowelWindow->vowelBack = platform::Rgb(51, 0, 0);
    ConsonantVowelWindow->consonantText = platform::Rgb(52, 0, 0);
    ConsonantVowelWindow->consonantBack = platform::Rgb(53, 0, 0);
    CDialConfigLoupe& loupe = *MagnifierSettingsWindow;
    loupe.m_lensMode = 1;
    loupe.m_elliptic = 0;
    loupe.m_border = 0;
    loupe.m_invert = 1;
    g_defaultCharFormat = {"Times New Roman", 300};
    g_fontName = "Verdana";
    g_fontSize = 14;
    // The ribbon shows the default size once the editor took it.
    frame.Ribbon().SetSelection(viewcmd::kFontSize, frame.Ribbon().FindItem(viewcmd::kFontSize, "14"));
    g_textColour = platform::Rgb(90, 91, 92);
    g_suggestionListFontName = "Comic Sans MS";
    g_suggestionListFontSize = 15;
    g_suggestionListFontColour = platform::Rgb(93, 94, 95);
    g_spaceSelectsFirst = 0;
    PredictionSettingsWindow->SetCheck(predictid::kSpaceSelects, false);
    g_commaPause = 3;
    g_sentenceEndPause = 4;
    g_ignoredCharacters = "#*";
    g_nextVoiceNoteNumber = 17;
    g_readingPunctuation = SynthesisSettingsWindow->IsChecked(synthid::kReadPunctuation) ? 1 : 0;
    g_currentProfile = 5;
    g_liveProfileApply = 1;
    g_defaultBackColour = platform::Rgb(200, 210, 220);
    g_pageIsWhite = 0;
    g_a4PageView = 1;
    frame.lineMarkersOn = 1;
    g_enlargedCursor = 7;
    frame.SetQuickAccessCommands({platform::ui::kIdFileNew, viewcmd::kSave, viewcmd::kSaveAsRtf});
    frame.Ribbon().SetSelection(kIdWorkLocationCombo, 1);
    for (int a = 0; a < kRibbonFlagArrays; ++a)
        for (int f = 0; f < kRibbonFlagCounts[size_t(a)]; ++f)
            g_ribbonItemFlags[a][f] = MenuCustomisationWindow->IsChecked(kRibbonFlagFirstBox[size_t(a)] + f) ? 1 : 0;
    // A bar of its narrow or wide form: wider than 200 and narrower than 900, 51 to 89 high.
    const QSize bar = ReadingBar->minimumSizeHint().expandedTo(QSize(300, 60));
    ASSERT_LT(bar.width(), 900);
    ASSERT_LT(bar.height(), 90);
    ReadingBar->setGeometry(120, 140, bar.width(), bar.height());
    ReadingBar->ShowNoActivate();
}

// The offsets where two files differ, for the failure message.
std::string Differences(const std::string& a, const std::string& b) {
    std::string text = "sizes " + std::to_string(a.size()) + " " + std::to_string(b.size()) + "; at";
    int shown = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()) && shown < 12; ++i)
        if (a[i] != b[i]) {
            text += " " + std::to_string(i) + " (" + std::to_string(IntAt(a, i & ~size_t(3))) + " " +
                    std::to_string(IntAt(b, i & ~size_t(3))) + ")";
            ++shown;
            i |= 3;
        }
    return text;
}

} // namespace

class ConfigTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        InstallVoices({Voice("espeak-ng fr-FR French (France)"), Voice("espeak-ng en-GB English", "en-GB")});
        WriteFile(PathIn("cext7"), "");
        ASSERT_TRUE(Start());
    }

    // Ends the program and starts it again from its start values; `withoutEvents`: the tool windows that wait for
    // their first use still wait.
    void Restart(bool withoutEvents = false) {
        Stop();
        shelltest::ResetShellGlobals();
        DestroyToolWindows();
        ResetFrameState();
        ResetSpeechWindowState();
        ResetPredictionWindowState();
        ResetScreenToolState();
        ResetAdaptationWindowState();
        ASSERT_TRUE(withoutEvents ? StartWithoutEvents() : Start());
    }
};

// The windows of the configuration that wait for their first use at the start.
constexpr int kWaitingConfigWindows[] = {3, 4, 21, 22, 27, 40, 42};

TEST_F(ConfigTest, WindowsThatWaitForTheirFirstUseWriteTheStartValuesOfWindowsMadeAtOnce) {
    while (MakeNextWaitingToolWindow()) {
    }
    const std::string made = WriteNow("made.cm");
    Restart(true);
    for (int number : kWaitingConfigWindows)
        EXPECT_TRUE(ToolWindowWaiting(number)) << number;
    const std::string waited = WriteNow("waited.cm");
    EXPECT_EQ(made, waited) << Differences(made, waited);
}

TEST_F(ConfigTest, EveryFieldComesBackInWindowsThatWaitForTheirFirstUse) {
    while (MakeNextWaitingToolWindow()) {
    }
    ChangeEveryValue(*Frame());
    const std::string first = WriteNow("first.cm");
    Restart(true);
    for (int number : kWaitingConfigWindows)
        EXPECT_TRUE(ToolWindowWaiting(number)) << number;
    // Read into the windows that still wait: each is made as at the start, then takes the file's values.
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("first.cm")));
    ReadingBar->ShowNoActivate();
    const std::string second = WriteNow("second.cm");
    EXPECT_EQ(first, second) << Differences(first, second);
    EXPECT_EQ(g_currentProfile, 5);
    EXPECT_EQ(g_enlargedCursor, 7);
}

TEST_F(ConfigTest, StartValuesHaveTheFileLayout) {
    const std::string bytes = WriteNow();
    EXPECT_EQ(IntAt(bytes, 0), int(platform::Rgb(255, 0, 0)));
    EXPECT_EQ(IntAt(bytes, 24), int(platform::Rgb(100, 100, 180)));
    EXPECT_EQ(TextAt(bytes, 32), "Arial");
    EXPECT_EQ(IntAt(bytes, 287), 240);
    EXPECT_EQ(IntAt(bytes, 546), 12);
    EXPECT_EQ(IntAt(bytes, 817 + 4 * 3), 1); // field 20: space selects the first suggestion
    EXPECT_EQ(IntAt(bytes, 881), 5);         // field 33: the reading speed slider
    EXPECT_EQ(IntAt(bytes, 889), 60);        // field 35: the volume
    EXPECT_EQ(IntAt(bytes, 893), 678);
    EXPECT_EQ(IntAt(bytes, 897), 0);
    EXPECT_EQ(TextAt(bytes, 901), "espeak-ng fr-FR French (France)");
    EXPECT_EQ(IntAt(bytes, 1101), int(platform::Rgb(255, 255, 0)));
    EXPECT_EQ(IntAt(bytes, 1105), 800);
    EXPECT_EQ(IntAt(bytes, 1109), int(platform::Rgb(198, 212, 244)));
    for (auto [offset, constant] : {std::pair{1133, 104}, {1165, 105}, {1181, 104}, {1201, 103}, {1217, 109}})
        EXPECT_EQ(IntAt(bytes, size_t(offset)), constant) << offset;
    EXPECT_EQ(IntAt(bytes, 1221), 0);  // field 69: the recognition server
    EXPECT_EQ(IntAt(bytes, 1225), 9);  // field 70: the recognition language
    EXPECT_EQ(IntAt(bytes, 1229), 70); // field 71: the start time-out
    // The groups follow the base block, each after its marker.
    EXPECT_EQ(IntAt(bytes, 1233), 203);
    EXPECT_EQ(IntAt(bytes, 1241), 204);
    EXPECT_EQ(IntAt(bytes, 1265), 207);
    EXPECT_EQ(IntAt(bytes, 1369), 208);
    EXPECT_EQ(IntAt(bytes, 1377), 209);
    EXPECT_EQ(IntAt(bytes, 1381), 10); // the quick-access commands
    EXPECT_EQ(IntAt(bytes, 1385), platform::ui::kIdFileNew);
    size_t offset = 1385 + 40;
    EXPECT_EQ(IntAt(bytes, offset), 210);
    // Every group of the table, the reading and recognition bars hidden, ten quick-access commands.
    EXPECT_EQ(bytes.size(), 2405u);
    // The last group: the enlarged cursor and its 29 radio buttons, "Conserver les curseurs Windows" checked.
    EXPECT_EQ(IntAt(bytes, bytes.size() - 4 * 31), 253);
    EXPECT_EQ(IntAt(bytes, bytes.size() - 4 * 30), 0);
    EXPECT_EQ(IntAt(bytes, bytes.size() - 4 * 29 + 4 * 7), 1);
}

TEST_F(ConfigTest, EveryFieldComesBackInFreshWindows) {
    ChangeEveryValue(*Frame());
    const std::string first = WriteNow("first.cm");
    Restart();
    EXPECT_NE(WriteNow("fresh.cm"), first);
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("first.cm")));
    // The reading bar, shown when the file was written, waits until it is asked for; then it is where it was.
    EXPECT_FALSE(ReadingBar->isVisible());
    ReadingBar->ShowNoActivate();
    const std::string second = WriteNow("second.cm");
    EXPECT_EQ(first, second) << Differences(first, second);
    // A few of the values that live outside the controls.
    EXPECT_EQ(g_fontName, "Verdana");
    EXPECT_EQ(g_defaultCharFormat.faceName, "Times New Roman");
    EXPECT_EQ(g_currentProfile, 5);
    EXPECT_EQ(g_enlargedCursor, 7);
    EXPECT_EQ(SynthesisSettingsWindow->CurSel(synthid::kVoice), 1);
    EXPECT_EQ(engine->Voice(), "espeak-ng en-GB English");
    EXPECT_EQ(Frame()->QuickAccessCommands(),
              (std::vector<int>{platform::ui::kIdFileNew, viewcmd::kSave, viewcmd::kSaveAsRtf}));
    EXPECT_EQ(ReadingBar->geometry().topLeft(), QPoint(120, 140));
}

TEST_F(ConfigTest, SavingIsRefusedUntilTheDelayedStartUpReadTheFile) {
    const std::string path = PathIn("defaut2.cm");
    Frame()->SaveDefaultConfiguration();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_FALSE(Frame()->WriteConfiguration(PathIn("other.cm")));
    // The user's file is read first, then saving starts: the start values never overwrite it.
    g_configurationSaveEnabled = 1;
    g_fontName = "Verdana";
    Frame()->WriteConfiguration(path);
    g_configurationSaveEnabled = 0;
    g_fontName = "Arial";
    Frame()->SaveDefaultConfiguration();
    Frame()->DelayedStartUp();
    EXPECT_EQ(g_configurationSaveEnabled, 1);
    EXPECT_EQ(g_fontName, "Verdana");
    Frame()->SaveDefaultConfiguration();
    EXPECT_EQ(TextAt(ReadFile(path), 291), "Verdana");
}

TEST_F(ConfigTest, TheDocumentsCopyIsTheOneReadAtTheNextStart) {
    g_configurationSaveEnabled = 1;
    const std::string programCopy = PathIn("defaut2.cm");
    Frame()->SaveDefaultConfiguration();
    const std::string before = ReadFile(programCopy);
    Frame()->Ribbon().SetSelection(kIdWorkLocationCombo, 1);
    g_fontName = "Verdana";
    Frame()->SaveDefaultConfiguration();
    const std::string documentsCopy = platform::DocumentsFolder() + "/defaut2.cm";
    EXPECT_EQ(TextAt(ReadFile(documentsCopy), 291), "Verdana");
    EXPECT_EQ(ReadFile(programCopy), before);
    // The next start reads the program folder's copy; the documents copy is the user's to load by hand.
    Restart();
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdWorkLocationCombo), 0);
    Frame()->DelayedStartUp();
    EXPECT_EQ(g_fontName, "Arial");
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdWorkLocationCombo), 0);
    ASSERT_TRUE(Frame()->ReadConfiguration(documentsCopy));
    EXPECT_EQ(g_fontName, "Verdana");
}

// A program folder that cannot be written keeps the choice outside the file, so the documents copy written
// there is the one read at the next start; a writable folder again forgets it.
TEST_F(ConfigTest, AReadOnlyProgramFolderRemembersTheDocumentsPlace) {
    bool writable = false;
    SetFolderWritableTest([&writable](const std::string&) { return writable; });
    g_configurationSaveEnabled = 1;
    Frame()->Ribbon().SetSelection(kIdWorkLocationCombo, 1);
    g_fontName = "Verdana";
    Frame()->SaveDefaultConfiguration();
    Restart();
    Frame()->DelayedStartUp();
    EXPECT_EQ(g_fontName, "Verdana");
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdWorkLocationCombo), 1);
    writable = true;
    Frame()->SaveDefaultConfiguration();
    Restart();
    Frame()->DelayedStartUp();
    EXPECT_EQ(g_fontName, "Arial");
    SetFolderWritableTest({});
}

TEST_F(ConfigTest, FilesThatAreNotConfigurationsLeaveTheStartValues) {
    const std::string good = WriteNow("good.cm");
    g_configurationSaveEnabled = 0;
    std::string foreignColour(good);
    foreignColour[3] = '\x7F'; // a colour with its high byte set
    std::string unterminated(good);
    std::fill(unterminated.begin() + 291, unterminated.begin() + 291 + 255, 'A');
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty", ""},
        {"short", good.substr(0, 600)},
        {"project", std::string(376, '\x01')},
        {"colouring", std::string(1027, '\xFF')},
        {"foreign colour", foreignColour},
        {"unterminated font name", unterminated},
    };
    for (const auto& [name, bytes] : files) {
        WriteFile(PathIn("bad.cm"), bytes);
        g_fontName = "Arial";
        SynthesisSettingsWindow->SetPos(synthid::kVolume, 60);
        EXPECT_FALSE(Frame()->ReadConfiguration(PathIn("bad.cm"))) << name;
        EXPECT_EQ(g_fontName, "Arial") << name;
        EXPECT_EQ(SynthesisSettingsWindow->Pos(synthid::kVolume), 60) << name;
        EXPECT_EQ(g_defaultCharFormat.faceName, "Arial") << name;
    }
    EXPECT_FALSE(Frame()->ReadConfiguration(PathIn("missing.cm")));
}

TEST_F(ConfigTest, ATruncatedFileAppliesTheFieldsBeforeTheCut) {
    g_commaPause = 3;
    g_nextVoiceNoteNumber = 42;
    g_currentProfile = 9;
    const std::string good = WriteNow("good.cm");
    // Cut inside group 212 (the spoken-note number): what comes before is applied, the rest keeps its value.
    const size_t group212 = good.find(std::string("\xD4\0\0\0", 4), 1385);
    ASSERT_NE(group212, std::string::npos);
    WriteFile(PathIn("cut.cm"), good.substr(0, group212 + 6));
    g_commaPause = 0;
    g_nextVoiceNoteNumber = 0;
    g_currentProfile = 0;
    EXPECT_TRUE(Frame()->ReadConfiguration(PathIn("cut.cm")));
    EXPECT_EQ(g_commaPause, 3);
    EXPECT_EQ(g_nextVoiceNoteNumber, 0);
    EXPECT_EQ(g_currentProfile, 0);
}

// Every damaged, cut and foreign form of the configuration: read without a crash, the file as it was, the font
// sizes within what a text can have, and the program's own file still written and read whole afterwards.
TEST_F(ConfigTest, DamagedAndForeignConfigurationsAreReadAsFarAsTheyAreSound) {
    const std::string good = WriteNow("good.cm");
    // The first colours, the list font's size, the text font's size (fields 9 to 13), a group head.
    const std::vector<size_t> ints = {0, 4, 287, 546, 550, 817, 889, 1385};
    for (const hostile::Variant& v : hostile::All(good, ints, 5, 120)) {
        SCOPED_TRACE(v.name);
        WriteFile(PathIn("bad.cm"), v.bytes);
        Frame()->ReadConfiguration(PathIn("bad.cm"));
        EXPECT_EQ(ReadFile(PathIn("bad.cm")), v.bytes);
        EXPECT_GE(g_fontSize, 1);
        EXPECT_LE(g_fontSize, 1638);
        EXPECT_GE(g_defaultCharFormat.height, 20);
        EXPECT_LE(g_defaultCharFormat.height, 32760);
        // Once a file has set it, the ribbon's speed follows the speed slider as it stands, whatever number the
        // file held.
        const std::string speed = Frame()->Ribbon().Text(kIdSpeedSlider);
        if (!speed.empty()) {
            EXPECT_EQ(speed, std::to_string(SynthesisSettingsWindow->Pos(synthid::kRate) * 10));
        }
    }
    const std::string after = WriteNow("after.cm");
    EXPECT_EQ(after.size(), good.size());
    EXPECT_TRUE(Frame()->ReadConfiguration(PathIn("after.cm")));
    for (hostile::NotAFile kind : hostile::kNotAFiles) {
        SCOPED_TRACE(hostile::Name(kind));
        hostile::Make(PathIn("none.cm"), kind);
        // Read on the window's thread, as the program does; a reader stuck on the pipe is released and said.
        hostile::PipeRelease release(PathIn("none.cm"));
        EXPECT_FALSE(Frame()->ReadConfiguration(PathIn("none.cm")));
        EXPECT_FALSE(release.Released()) << "the configuration waited for a writer";
    }
}

TEST_F(ConfigTest, AFileEndingAfterGroup220RestoresUpToIt) {
    Frame()->SetQuickAccessCommands({platform::ui::kIdFileNew, viewcmd::kSave, viewcmd::kSaveAsRtf});
    OcrSettingsWindow->SetCheck(ocrid::kNewWindowEachTime, true);          // group 218
    SynthesisSettingsWindow->SetCheck(synthid::kReadWithoutCopying, true); // group 226
    const std::string good = WriteNow("good.cm");
    const size_t group221 = good.find(std::string("\xDD\0\0\0", 4), 1385);
    ASSERT_NE(group221, std::string::npos);
    WriteFile(PathIn("old.cm"), good.substr(0, group221));
    Frame()->SetQuickAccessCommands({platform::ui::kIdFileNew});
    OcrSettingsWindow->SetCheck(ocrid::kNewWindowEachTime, false);
    SynthesisSettingsWindow->SetCheck(synthid::kReadWithoutCopying, false);
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("old.cm")));
    EXPECT_EQ(Frame()->QuickAccessCommands(),
              (std::vector<int>{platform::ui::kIdFileNew, viewcmd::kSave, viewcmd::kSaveAsRtf}));
    EXPECT_TRUE(OcrSettingsWindow->IsChecked(ocrid::kNewWindowEachTime));
    EXPECT_FALSE(SynthesisSettingsWindow->IsChecked(synthid::kReadWithoutCopying));
    // The steps after the last group still ran: the follow-mode combo shows "Par surlignage Windows".
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdFollowModeCombo), 0);
}

TEST_F(ConfigTest, AnOlderFileKeepsTheVoiceIndexInPlaceOfTheNameAndHasNoLineColour) {
    const std::string good = WriteNow("good.cm");
    // The older base block: the voice index at 893 (no 678, no fields 37-38), field 43 in place of 800.
    auto older = [&](int voiceIndex) {
        std::string bytes = good.substr(0, 893);
        bytes += std::string(reinterpret_cast<const char*>(&voiceIndex), 4);
        bytes += good.substr(1101, 4);         // field 39
        bytes += std::string("\x01\0\0\0", 4); // field 43: hide the editor after reading
        bytes += good.substr(1121);            // fields 44 and on
        return bytes;
    };
    WriteFile(PathIn("old.cm"), older(7));
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("old.cm")));
    EXPECT_EQ(SynthesisSettingsWindow->CurSel(synthid::kVoice), 0); // only 2 voices: index 7 leaves the voice alone
    EXPECT_TRUE(SynthesisSettingsWindow->IsChecked(synthid::kHideEditorAfterReading));
    EXPECT_EQ(IntAt(WriteNow("again.cm"), 1225), 9); // and the fields after still land in their place
    WriteFile(PathIn("old.cm"), older(1));
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("old.cm")));
    EXPECT_EQ(SynthesisSettingsWindow->CurSel(synthid::kVoice), 1);
    EXPECT_EQ(engine->Voice(), "espeak-ng en-GB English");
}

TEST_F(ConfigTest, IndexesFromTheFileAreCheckedBeforeUse) {
    std::string bytes = WriteNow("good.cm");
    auto setInt = [&bytes](size_t offset, int value) { std::memcpy(bytes.data() + offset, &value, 4); };
    setInt(1153, 99); // lens width item
    setInt(1157, -7); // lens height item
    setInt(1161, 6);  // zoom item
    setInt(1237, 7);  // numbering country
    setInt(1221, 5);  // recognition server: above 1 becomes 1
    // A face name of 40 characters is cut to 31.
    std::memcpy(bytes.data() + 32, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD", 40);
    const size_t group225 = bytes.find(std::string("\xE1\0\0\0", 4), 1385);
    setInt(group225 + 4, 5000); // current profile
    const size_t group253 = bytes.size() - 4 * 31;
    setInt(group253 + 4, 300); // enlarged cursor
    WriteFile(PathIn("bad.cm"), bytes);
    ASSERT_TRUE(Frame()->ReadConfiguration(PathIn("bad.cm")));
    EXPECT_EQ(MagnifierSettingsWindow->CurSel(loupeid::kWidthCombo), 4);
    EXPECT_EQ(MagnifierSettingsWindow->CurSel(loupeid::kHeightCombo), 8);
    EXPECT_EQ(MagnifierSettingsWindow->m_width, 500);
    EXPECT_EQ(MagnifierSettingsWindow->m_zoom, 3.0);
    EXPECT_EQ(g_numberingCountry, 0);
    EXPECT_EQ(RecognitionSettingsWindow->CurSel(recoid::kServer), 1);
    EXPECT_EQ(g_defaultCharFormat.faceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_EQ(g_currentProfile, 0);
    EXPECT_EQ(g_enlargedCursor, 0);
}

TEST_F(ConfigTest, AQuickAccessCountThatCannotBeOursStopsTheReading) {
    std::string bytes = WriteNow("good.cm");
    g_nextVoiceNoteNumber = 0;
    const int huge = 1 << 30;
    std::memcpy(bytes.data() + 1381, &huge, 4);
    WriteFile(PathIn("bad.cm"), bytes);
    g_commaPause = 0;
    EXPECT_TRUE(Frame()->ReadConfiguration(PathIn("bad.cm")));
    EXPECT_EQ(Frame()->QuickAccessCommands().size(), 10u);
    // An empty list leaves the bar as it is.
    bytes = WriteNow("good.cm");
    std::memset(bytes.data() + 1381, 0, 4);
    bytes.erase(1385, 40);
    WriteFile(PathIn("empty.cm"), bytes);
    Frame()->SetQuickAccessCommands({platform::ui::kIdFileNew, viewcmd::kSave});
    EXPECT_TRUE(Frame()->ReadConfiguration(PathIn("empty.cm")));
    EXPECT_EQ(Frame()->QuickAccessCommands(), (std::vector<int>{platform::ui::kIdFileNew, viewcmd::kSave}));
}
