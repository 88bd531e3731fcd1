// The end of a zone OCR run: the OCR program's error report is an error, never text for the document, and the
// pupil's clipboard comes back once the run is over, whatever its end.
#include "frame_fixture.h"

#include "morello2/frame/frame_waits.h"
#include "morello2/tools/screen_selection.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/clipboard.h"

using namespace frametest;

// Plays the part of the OCR program in a run that uses the clipboard as its channel.
// StartOcrProgram replaces the pupil's text with a sentinel, the test then writes what the program
// would have left, and a direct call to OnTimer ends the run. The order matters: a result written
// before the start would be overwritten by the sentinel.
class OcrResultTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetFrameWaits();
        ASSERT_TRUE(Start());
        // Stops the delayed start, so that its timer cannot fire in the middle of a test.
        Frame()->KillTimer(kTimerDelayedStart);
        processes.startResult = 0x7ffffff0; // no such process: the OCR program has ended
        OcrSettingsWindow->SetCheck(ocrid::kAdaptToProfile, false);
        View()->SetText("texte de la page");
        // This must be on the clipboard before a run starts, since it is the content expected back
        // afterwards.
        platform::SetClipboardText1252("copie de l'\xE9l\xE8ve");
    }
    void TearDown() override {
        ResetFrameWaits();
        FrameTest::TearDown();
    }
};

TEST_F(OcrResultTest, TheErrorReportOfAZoneIsAnErrorAndTheClipboardComesBack) {
    struct Case {
        unsigned timer;
        const char* error;
    };
    // Each of the two timers reports the failure under its own error number.
    for (const Case c : {Case{kTimerOcrZone, "Error 1"}, Case{kTimerOcrPresetZone, "Error 3"}}) {
        StartOcrProgram(OcrZoneArguments(10, 10, 200, 100), c.timer, 100);
        EXPECT_EQ(platform::GetClipboardText1252(), kOcrSentinel);
        platform::SetClipboardText1252("<Error>\n");
        Frame()->OnTimer(c.timer);
        EXPECT_FALSE(Frame()->IsTimerArmed(c.timer));
        const auto box = dialogs->LastMessageBox();
        ASSERT_TRUE(box.has_value());
        EXPECT_TRUE(box->text.contains(QString::fromLatin1(c.error))) << c.error;
        // Looks through every document, because a result can open one of its own; the cast passes
        // over views of other types.
        for (platform::ui::Document* document : Frame()->Documents())
            for (platform::ui::View* v : document->Views())
                if (auto* view = dynamic_cast<CMorello2View*>(v)) {
                    EXPECT_EQ(view->GetText().find("<Error>"), std::string::npos);
                }
        EXPECT_EQ(platform::GetClipboardText1252(), "copie de l'\xE9l\xE8ve");
        // Nothing may stay pending, as the second case starts another run in the same frame.
        EXPECT_EQ(g_ocrPending, 0);
    }
}

TEST_F(OcrResultTest, RecognisedTextGoesIntoTheOcrDocumentAndTheClipboardComesBack) {
    StartOcrProgram(OcrZoneArguments(10, 10, 200, 100), kTimerOcrZone, 100);
    platform::SetClipboardText1252("Bonjour \xE0 tous");
    Frame()->OnTimer(kTimerOcrZone);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerOcrZone));
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
    // The current view now holds the recognised text alone, without the page text set at the
    // start.
    EXPECT_EQ(View()->GetDocument() ? View()->GetText() : "", "Bonjour \xE0 tous");
    EXPECT_EQ(platform::GetClipboardText1252(), "copie de l'\xE9l\xE8ve");
    // With "Ouvrir une nouvelle fenêtre à chaque appel de l'OCR" each result has a document of its own.
    const size_t documents = Frame()->Documents().size();
    // The documents were counted after the first result, so one more proves that its document was
    // not used again.
    OcrSettingsWindow->SetCheck(ocrid::kNewWindowEachTime, true);
    StartOcrProgram(OcrZoneArguments(10, 10, 200, 100), kTimerOcrZone, 100);
    platform::SetClipboardText1252("Encore");
    Frame()->OnTimer(kTimerOcrZone);
    EXPECT_EQ(Frame()->Documents().size(), documents + 1);
    EXPECT_EQ(View()->GetText(), "Encore");
}

TEST_F(OcrResultTest, AnEmptyClipboardOfThePupilStaysEmpty) {
    // Removes the text SetUp put there, so the run begins with nothing to keep.
    platform::EmptyClipboard();
    StartOcrProgram(OcrZoneArguments(10, 10, 200, 100), kTimerOcrZone, 100);
    platform::SetClipboardText1252("Texte lu");
    Frame()->OnTimer(kTimerOcrZone);
    // Giving back an empty clipboard means clearing it: neither the sentinel nor the recognised
    // text may remain.
    EXPECT_FALSE(platform::ClipboardHasText());
}
