// The frame's waits: the clipboard polls after OCR (taking only the OCR program's own text) and the bounded waits
// for the windows of outside programs.
#include "frame_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/clipboard.h"
#include "platform/system/paths.h"

#include <QProcess>

using namespace frametest;

namespace {

// Ticks a timer until the frame kills it; the number of ticks it took (limit + 1 when it never stopped).
int TickUntilKilled(CMainFrame& frame, unsigned id, int limit = 400) {
    // OnTimer is called directly, so hundreds of ticks take no real waiting. The default limit
    // lies well above the usual 302 ticks: a timer that never stops gives 401 and fails the upper
    // bounds of the tests.
    for (int tick = 1; tick <= limit; ++tick) {
        frame.OnTimer(id);
        if (!frame.IsTimerArmed(id)) return tick;
    }
    return limit + 1;
}

} // namespace

// Runs the frame's waits against a fake process runner, a clipboard the test fills and, where
// needed, a real child process whose life the OCR polls can follow. A test arms a timer, through
// StartOcrProgram or SetTimer, then ticks it by hand and checks when it is killed and what is left
// behind.
class WaitTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The wait state, such as the count behind WaitTickCount, is reached through free
        // functions and not through the frame, so it is cleared before the start and again in
        // TearDown.
        ResetFrameWaits();
        ASSERT_TRUE(Start());
        ASSERT_NE(View(), nullptr);
    }
    void TearDown() override {
        if (ocr.state() != QProcess::NotRunning) {
            ocr.kill();
            ocr.waitForFinished();
        }
        ResetFrameWaits();
        FrameTest::TearDown();
    }
    // A process that stands for the running OCR program: the fake runner answers with its id.
    void RunStandInOcr() {
        // The process must really exist, because the frame looks at whether the id it was given is
        // still running. Sixty seconds outlast the hand-driven ticks. Call this before
        // StartOcrProgram, which receives the id from the runner.
        ocr.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(ocr.waitForStarted());
        processes.startResult = ocr.processId();
    }
    void EndStandInOcr() {
        ocr.kill();
        // Waiting matters as much as killing: until the parent has collected a killed child, its
        // id still exists and could pass for a running program.
        ASSERT_TRUE(ocr.waitForFinished());
    }
    QString LastMessage() const {
        const auto box = dialogs->LastMessageBox();
        return box ? box->text : QString();
    }
    QProcess ocr;
};

TEST_F(WaitTest, TheOcrProgramStartsWithItsArgumentsAfterTheSentinel) {
    RunStandInOcr();
    // With an old text in place first, finding the sentinel afterwards proves that StartOcrProgram
    // replaced the clipboard's content.
    platform::SetClipboardText1252("ancien texte");
    StartOcrProgram({"-i", "/tmp/page.png", "--clipboard"}, kTimerOcrImage, 100);
    EXPECT_EQ(platform::GetClipboardText1252(), kOcrSentinel);
    ASSERT_FALSE(processes.calls.empty());
    const auto& call = processes.calls.back();
    EXPECT_EQ(call.kind, platform::RecordingProcessRunner::Kind::StartDetached);
    EXPECT_EQ(call.program, platform::InAppFolder("RLIB\\OCRTEL\\Ocr-Tellaro.exe"));
    EXPECT_EQ(call.arguments, (std::vector<std::string>{"-i", "/tmp/page.png", "--clipboard"}));
    EXPECT_EQ(call.workingFolder, g_appFolder);
    EXPECT_TRUE(Frame()->IsTimerArmed(kTimerOcrImage));
}

TEST_F(WaitTest, TextAnotherProgramCopiesWhileTheOcrRunsIsNotPasted) {
    RunStandInOcr();
    View()->SetText("avant");
    StartOcrProgram({}, kTimerOcrImage, 100);
    platform::SetClipboardText1252("copie d'un autre programme");
    // The clipboard has changed, but the process is still alive, so eight ticks neither take the
    // text nor stop the timer.
    for (int n = 0; n < 8; ++n)
        Frame()->OnTimer(kTimerOcrImage);
    EXPECT_TRUE(Frame()->IsTimerArmed(kTimerOcrImage));
    EXPECT_EQ(View()->GetText(), "avant");
    // The OCR program puts its text on the clipboard as it ends: that text is taken.
    platform::SetClipboardText1252("Le texte lu");
    // The text is set before the process ends, so the next tick finds both conditions met and
    // takes it at once.
    EndStandInOcr();
    Frame()->OnTimer(kTimerOcrImage);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerOcrImage));
    EXPECT_EQ(View()->GetText(), "Le texte lu");
    EXPECT_EQ(g_ocrInProgress, 0);
    EXPECT_EQ(WaitTickCount(), 0);
    EXPECT_FALSE(dialogs->LastMessageBox());
}

TEST_F(WaitTest, AddToContentAppendsAfterALineBreakAndOtherwiseReplaces) {
    ASSERT_NE(OcrSettingsWindow, nullptr);
    for (bool append : {true, false}) {
        View()->SetText("premier");
        OcrSettingsWindow->SetCheck(ocrid::kAppendToText, append);
        // The number is far above the highest process id Linux hands out, so the first tick can
        // already take the text.
        processes.startResult = 0x7ffffff0; // no such process: it has ended
        StartOcrProgram({}, kTimerOcrImage, 100);
        platform::SetClipboardText1252("second");
        Frame()->OnTimer(kTimerOcrImage);
        const std::string text = View()->GetText();
        if (append) {
            EXPECT_EQ(text.substr(0, 7), "premier") << text;
            EXPECT_EQ(text.substr(text.size() - 6), "second") << text;
            // "premier" has 7 characters and "second" 6; the fourteenth is a line break of one
            // character between them.
            EXPECT_EQ(text.size(), 14u) << text;
        } else {
            EXPECT_EQ(text, "second");
        }
    }
}

TEST_F(WaitTest, ANeverChangedClipboardTimesOutWithEachPollsMessage) {
    const std::pair<unsigned, const char*> polls[] = {
        {kTimerOcrZone, "Error 2"}, {kTimerOcrImage, "error B"}, {kTimerOcrPresetZone, "Error 4"}};
    // One running process serves the three polls. As it never ends and the sentinel is never
    // replaced, only the tick limit can stop them.
    RunStandInOcr();
    for (auto [id, error] : polls) {
        StartOcrProgram({}, id, 100);
        const int ticks = TickUntilKilled(*Frame(), id);
        // Ten ticks make a second at an interval of 100, so giving up just after 300 ticks is a
        // wait of about 30 seconds.
        EXPECT_GE(ticks, 301) << id;
        EXPECT_LE(ticks, 302) << id;
        EXPECT_TRUE(LastMessage().contains(QString::fromLatin1(error))) << id;
        EXPECT_TRUE(LastMessage().contains(QString::fromUtf8("Le texte n'a pu être extrait ..."))) << id;
        EXPECT_EQ(dialogs->LastMessageBox()->icon, platform::ui::MessageIcon::Warning);
        EXPECT_EQ(g_ocrInProgress, 0);
        EXPECT_EQ(g_ocrBannerShown, 0);
    }
}

TEST_F(WaitTest, AnEmptiedClipboardFailsEarly) {
    const std::tuple<unsigned, int, const char*> polls[] = {
        {kTimerOcrZone, 22, "Error 1"}, {kTimerOcrImage, 12, "errorA"}, {kTimerOcrPresetZone, 22, "Error 3"}};
    RunStandInOcr();
    for (auto [id, expected, error] : polls) {
        StartOcrProgram({}, id, 100);
        // The clipboard is emptied after the start, because StartOcrProgram fills it with the
        // sentinel. The process still runs, so the empty clipboard alone ends the wait, after 12
        // or 22 ticks instead of 301.
        platform::EmptyClipboard();
        EXPECT_EQ(TickUntilKilled(*Frame(), id), expected) << id;
        EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("\n") + QString::fromLatin1(error))) << id;
    }
}

TEST_F(WaitTest, AnOcrProgramThatEndedWithoutTextFailsWithoutWaitingForTheTimeOut) {
    RunStandInOcr();
    StartOcrProgram({}, kTimerOcrZone, 250);
    // Thirty ticks are more than the 22 after which an empty clipboard fails this poll, so the
    // untouched sentinel is not taken for an empty clipboard.
    for (int n = 0; n < 30; ++n)
        Frame()->OnTimer(kTimerOcrZone);
    EXPECT_TRUE(Frame()->IsTimerArmed(kTimerOcrZone)); // still running: it is waited for
    EndStandInOcr();
    const int ticks = TickUntilKilled(*Frame(), kTimerOcrZone);
    // Once the process is gone a few more ticks are allowed, at most 37 in all with the 30 before,
    // far from the limit of 301.
    EXPECT_LE(ticks, 7);
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("Error 1")));
}

TEST_F(WaitTest, AZoneTextGoesIntoTheOcrDocumentWhichIsKeptForTheNext) {
    processes.startResult = 0x7ffffff0;
    ASSERT_NE(OcrSettingsWindow, nullptr);
    // With appending off, the second text must replace the first, which is why the editor is
    // compared with the whole text below.
    OcrSettingsWindow->SetCheck(ocrid::kAppendToText, false);
    const size_t before = Frame()->Documents().size();
    for (const char* text : {"zone un", "zone deux"}) {
        StartOcrProgram({}, kTimerOcrZone, 250);
        platform::SetClipboardText1252(text);
        Frame()->OnTimer(kTimerOcrZone);
        EXPECT_FALSE(Frame()->IsTimerArmed(kTimerOcrZone));
        // The count is taken once before the loop: the first pass adds a document, and the second
        // must find the same one again instead of adding another.
        ASSERT_EQ(Frame()->Documents().size(), before + 1);
        platform::ui::Document* ocr = Frame()->Documents().back();
        EXPECT_EQ(ocr->Title(), QString::fromUtf8("Fenêtre OCR"));
        ASSERT_NE(GetActiveEditView(), nullptr);
        EXPECT_EQ(GetActiveEditView()->GetText(), text);
    }
}

TEST_F(WaitTest, AnErrorReportOfTheOcrProgramShowsTheImageWithoutAMessage) {
    processes.startResult = 0x7ffffff0;
    View()->SetText("garde");
    StartOcrProgram({}, kTimerOcrImage, 100);
    // A text that begins with this mark ends the wait like a result, but it must not reach the
    // document.
    platform::SetClipboardText1252("<Error> image illisible");
    Frame()->OnTimer(kTimerOcrImage);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerOcrImage));
    EXPECT_FALSE(dialogs->LastMessageBox());
    EXPECT_EQ(View()->GetText(), "garde");
}

TEST_F(WaitTest, AnOcrProgramThatCannotStartIsReportedAtTheFirstTick) {
    // A result of 0 means that no process was started. Unlike a program that started and then
    // ended, this gets no further ticks.
    processes.startResult = 0;
    StartOcrProgram({}, kTimerOcrZone, 250);
    Frame()->OnTimer(kTimerOcrZone);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerOcrZone));
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("Error 1")));
}

TEST_F(WaitTest, OutsideWindowsThatNeverAppearEndTheWaitWithoutAMessage) {
    for (unsigned id : {kTimerWaitOfflineReader, kTimerWaitEncyclopedia, kTimerWaitDefinition, kTimerWaitSynonyms,
                        kTimerWaitPdfViewer}) {
        // No window finder is set in this test, so the windows are never found. The count must be
        // back at 0 after each wait, or the next one would give up too early.
        Frame()->SetTimer(id, 100);
        const int ticks = TickUntilKilled(*Frame(), id);
        EXPECT_GE(ticks, 301) << id;
        EXPECT_LE(ticks, 302) << id;
        EXPECT_EQ(WaitTickCount(), 0);
    }
    EXPECT_FALSE(dialogs->LastMessageBox());
}

TEST_F(WaitTest, AFoundWindowEndsTheWaitAtOnce) {
    int looks = 0;
    // The finder is asked once a tick, so a success at the third look gives three ticks. It holds
    // a reference to a local variable and may be called only while this test runs.
    SetWindowFinder(kTimerWaitPdfViewer, [&looks] { return ++looks == 3; });
    Frame()->SetTimer(kTimerWaitPdfViewer, 100);
    EXPECT_EQ(TickUntilKilled(*Frame(), kTimerWaitPdfViewer), 3);
    SetWindowFinder(kTimerWaitGrammarTool, [] { return true; });
    Frame()->SetTimer(kTimerWaitGrammarTool, 100);
    EXPECT_EQ(TickUntilKilled(*Frame(), kTimerWaitGrammarTool), 1);
    EXPECT_FALSE(dialogs->LastMessageBox());
}

TEST_F(WaitTest, TheGrammarToolThatNeverStartsIsReported) {
    Frame()->SetTimer(kTimerWaitGrammarTool, 100);
    EXPECT_LE(TickUntilKilled(*Frame(), kTimerWaitGrammarTool), 302);
    EXPECT_EQ(LastMessage(),
              QString::fromUtf8("Incapable d'exécuter Antidote\r\rVérifiez qu'Antidote est bien installé."));
    EXPECT_STREQ(GrammarToolName(15), "Definitions");
    // 15 and 31 share a name while 30 has another, so the names do not follow ranges of numbers.
    EXPECT_STREQ(GrammarToolName(31), "Definitions");
    EXPECT_STREQ(GrammarToolName(1), "Synonymes");
    EXPECT_STREQ(GrammarToolName(30), "GuideParDefaut");
}

TEST_F(WaitTest, TheDictationPageIsWaitedForItsOwnTimeOut) {
    // The time-out is in seconds and a second is ten ticks: 2 gives 20 ticks, and the wait ends on
    // the one or two after that.
    g_dictationPageTimeout = 2;
    g_dictationPageWaiting = 1;
    std::vector<bool> placed;
    g_placeDictationPage = [&placed](bool found) { placed.push_back(found); };
    Frame()->SetTimer(kTimerWaitDictationPage, 100);
    const int ticks = TickUntilKilled(*Frame(), kTimerWaitDictationPage);
    EXPECT_GE(ticks, 21);
    EXPECT_LE(ticks, 22);
    // The callback is told exactly once that the page was not found, and the waiting flag is
    // cleared as well.
    EXPECT_EQ(placed, std::vector<bool>{false});
    EXPECT_EQ(g_dictationPageWaiting, 0);
}

TEST_F(WaitTest, WithSeventySecondsTheDictationPageWaitGivesUpOnItsTick702) {
    g_dictationPageTimeout = 70;
    g_dictationPageWaiting = 1;
    std::vector<bool> placed;
    g_placeDictationPage = [&placed](bool found) { placed.push_back(found); };
    Frame()->SetTimer(kTimerWaitDictationPage, 100);
    // 70 seconds are 700 ticks, and the wait ends two later. The limit is raised to 800 because
    // the default of 400 would stop the count at 401.
    EXPECT_EQ(TickUntilKilled(*Frame(), kTimerWaitDictationPage, 800), 702);
    EXPECT_EQ(placed, std::vector<bool>{false});
}
