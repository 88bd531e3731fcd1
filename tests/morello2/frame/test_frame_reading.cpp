// The frame's reading segments: the delays between segments, the order they are spoken in, the pause a reading tag
// asks for, the reading clock that drives a recording, and the operations that cut the speech off.
#include "frame_fixture.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"

using namespace frametest;

class ReadingTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetReadingSegments();
        g_wordPauseIndex = 0;
        ASSERT_TRUE(Start());
        SetReadingClockSource([this] { return clock; });
        Frame()->KillTimer(kTimerReadingClock);
    }
    void TearDown() override {
        ResetReadingSegments();
        g_wordPauseIndex = 0;
        FrameTest::TearDown();
    }
    std::vector<std::string> Spoken() const { return SpokenTexts(*engine); }

    int clock = 100000;
};

TEST_F(ReadingTest, TheDelayBeforeASegmentFollowsThePauseBetweenWords) {
    struct Case {
        int wordPauseIndex;
        int currentSegment;
        int periodMs;
    };
    const Case cases[] = {
        {0, 0, 50}, {1, 0, 50}, {2, 0, 50},  {4, 0, 50}, // the first segment always starts after 50 ms
        {0, 1, 50}, {1, 1, 10}, {2, 1, 300}, {3, 2, 500}, {4, 2, 1000}, {5, 1, 50}, {-1, 1, 50}, // any other choice
    };
    for (const Case& c : cases) {
        SetReadingSegments({"un", "deux", "trois"});
        g_wordPauseIndex = c.wordPauseIndex;
        g_currentSegment = c.currentSegment;
        Frame()->SetTimer(kTimerReadingClock, 1000);
        Frame()->ScheduleNextSegment();
        EXPECT_EQ(Frame()->TimerPeriod(kTimerNextSegment), c.periodMs)
            << "pause " << c.wordPauseIndex << " segment " << c.currentSegment;
        EXPECT_FALSE(Frame()->IsTimerArmed(kTimerReadingClock));
        Frame()->KillTimer(kTimerNextSegment);
    }
}

TEST_F(ReadingTest, SegmentsAreSpokenInOrderEachAfterThePreviousEnds) {
    engine->SetAutoPlay(false);
    SynthesisSettingsWindow->SetPos(synthid::kVolume, 35);
    SetReadingSegments({"Le chat", "dort", "au soleil."}, {0, 8, 13});
    g_segmentSeparatorShifts[2] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
    Frame()->ScheduleNextSegment();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    EXPECT_EQ(g_segmentStart, 0);
    EXPECT_EQ(g_readingStopOffset, 7);
    EXPECT_EQ(engine->SpokenTexts().back().volume, 35);
    EXPECT_TRUE(engine->SpokenTexts().back().flags & platform::speech::kSpeakAsync);
    // Nothing more until the voice has spoken the segment to its end.
    shelltest::RunEventsFor(200);
    EXPECT_EQ(Spoken().size(), 1u);
    engine->PlayAll();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 2; }));
    EXPECT_EQ(g_segmentStart, 8);
    EXPECT_EQ(g_segmentEndOffset, 12);
    EXPECT_EQ(g_separatorShift, g_segmentSeparatorShifts[2]);
    engine->PlayAll();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 3; }));
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"Le chat", "dort", "au soleil."}));
    // After the last segment the timer finds none left and speaks nothing more.
    engine->PlayAll();
    ASSERT_TRUE(shelltest::WaitFor([] { return g_currentSegment == g_segmentCount; }));
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerNextSegment));
    EXPECT_EQ(Spoken().size(), 3u);
}

TEST_F(ReadingTest, APauseTagHoldsTheNextSegmentUntilItsDueTime) {
    engine->SetAutoPlay(false);
    SetReadingSegments({"Avant la pause", "Après la pause"}, {0, 16}, {2, 0});
    Frame()->ScheduleNextSegment();
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    engine->PlayAll();
    // The end of the first segment schedules the second two seconds on.
    ASSERT_TRUE(shelltest::WaitFor([this] { return Frame()->IsTimerArmed(kTimerNextSegment); }));
    EXPECT_EQ(g_segmentDueTime, clock + 2);
    for (int second : {0, 1}) {
        clock = 100000 + second;
        for (int tick = 0; tick < 5; ++tick)
            Frame()->OnTimer(kTimerNextSegment);
        EXPECT_EQ(Spoken().size(), 1u) << "at second " << second;
        EXPECT_TRUE(Frame()->IsTimerArmed(kTimerNextSegment));
        EXPECT_EQ(g_currentSegment, 1);
    }
    clock = 100002;
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 2; }));
    EXPECT_EQ(Spoken().back(), "Après la pause");
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerNextSegment));
}

TEST_F(ReadingTest, ANewMonthDoesNotHoldAPausedReadingForever) {
    engine->SetAutoPlay(false);
    SetReadingSegments({"un", "deux"}, {}, {30, 0});
    g_currentSegment = 1;
    clock = 31 * 86400 - 5;
    Frame()->ScheduleNextSegment();
    // The clock goes round to the first second of the month before the due time comes.
    clock = 86400;
    ASSERT_TRUE(shelltest::WaitFor([this] { return Spoken().size() == 1; }));
    EXPECT_EQ(Spoken().front(), "deux");
}

TEST_F(ReadingTest, AReadingCommandThatCallsTheTimerStartsAtOnce) {
    engine->SetAutoPlay(false);
    SetReadingSegments({"épeler"});
    g_segmentDueTime = clock + 20; // left over from an earlier reading
    ASSERT_FALSE(Frame()->IsTimerArmed(kTimerNextSegment));
    Frame()->OnTimer(kTimerNextSegment);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"épeler"}));
}

TEST_F(ReadingTest, WithNoSegmentLeftTheReadingClockRunsAgain) {
    // A reading of an empty text, and the end of a reading.
    for (bool empty : {true, false}) {
        SetReadingSegments(empty ? std::vector<std::string>{} : std::vector<std::string>{"un", "deux"});
        if (!empty) g_currentSegment = g_segmentCount;
        g_syllableReadingMode = 1;
        g_spelledReading = 1;
        Frame()->SetTimer(kTimerNextSegment, 50);
        Frame()->ScheduleNextSegment();
        EXPECT_FALSE(Frame()->IsTimerArmed(kTimerNextSegment)) << empty;
        EXPECT_EQ(Frame()->TimerPeriod(kTimerReadingClock), 1000) << empty;
        EXPECT_EQ(g_syllableReadingMode, 0);
        EXPECT_EQ(g_spelledReading, 0);
        Frame()->KillTimer(kTimerReadingClock);
    }
    EXPECT_TRUE(Spoken().empty());
}

TEST_F(ReadingTest, ARecordingToWaveIsDrivenSegmentBySegmentByTheReadingClock) {
    SetReadingSegments({"un", "deux", "trois"});
    g_recordingToWave = 1;
    Frame()->SetTimer(kTimerReadingClock, 1000);
    for (int segment = 1; segment <= 3; ++segment) {
        clock += 1;
        Frame()->OnTimer(kTimerReadingClock);
        EXPECT_EQ(g_readingClock, clock);
        EXPECT_FALSE(Frame()->IsTimerArmed(kTimerReadingClock));
        ASSERT_TRUE(Frame()->IsTimerArmed(kTimerNextSegment));
        Frame()->OnTimer(kTimerNextSegment);
        EXPECT_EQ(g_currentSegment, segment);
        // The next second drives the next segment.
        EXPECT_EQ(Frame()->TimerPeriod(kTimerReadingClock), 1000);
    }
    // The text goes into the WAV file in one piece: no segment is spoken on its own.
    EXPECT_TRUE(Spoken().empty());
    // Without a recording the clock only keeps the time.
    g_recordingToWave = 0;
    SetReadingSegments({"un"});
    Frame()->OnTimer(kTimerReadingClock);
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerNextSegment));
}

TEST_F(ReadingTest, CuttingTheSpeechOffEndsTheSegmentsAndRestartsTheReadingClock) {
    enum class Cut { Pause, Stop, StopAndRestore, Purge };
    struct Case {
        Cut cut;
        int segmentAfter; // -2: left as it was
    };
    const Case cases[] = {{Cut::Pause, 1000}, {Cut::Stop, 1000}, {Cut::StopAndRestore, -1}, {Cut::Purge, -2}};
    engine->SetAutoPlay(false);
    for (const Case& c : cases) {
        SetReadingSegments({"premier", "second"});
        Frame()->ScheduleNextSegment();
        ASSERT_TRUE(shelltest::WaitFor([this] { return !Frame()->IsTimerArmed(kTimerNextSegment); }));
        const size_t spoken = Spoken().size();
        const int purges = engine->PurgeCount();
        Frame()->SetTimer(kTimerScheduledLoad, 5000);
        switch (c.cut) {
        case Cut::Pause:
            Frame()->PauseReading();
            break;
        case Cut::Stop:
            Frame()->StopSpeaking();
            break;
        case Cut::StopAndRestore:
            Frame()->StopSpeechAndRestore();
            break;
        case Cut::Purge:
            Frame()->PurgeSpeech();
            break;
        }
        const int which = int(c.cut);
        EXPECT_EQ(engine->PurgeCount(), purges + 1) << which;
        EXPECT_FALSE(Frame()->IsTimerArmed(kTimerNextSegment)) << which;
        EXPECT_FALSE(Frame()->IsTimerArmed(kTimerScheduledLoad)) << which;
        EXPECT_EQ(Frame()->TimerPeriod(kTimerReadingClock), 1000) << which;
        EXPECT_EQ(g_speakingState, 0) << which;
        if (c.segmentAfter != -2) {
            EXPECT_EQ(g_currentSegment, c.segmentAfter) << which;
            EXPECT_EQ(g_segmentCount, 0) << which;
        }
        // The cut-off segment's end does not bring the next one.
        shelltest::RunEventsFor(150);
        EXPECT_EQ(Spoken().size(), spoken) << which;
        EXPECT_FALSE(Frame()->IsTimerArmed(kTimerNextSegment)) << which;
    }
}

TEST_F(ReadingTest, WithoutAVoiceTheCutsLeaveTheTimersAlone) {
    platform::speech::InstallEngine(nullptr);
    engine = nullptr;
    Frame()->SetTimer(kTimerNextSegment, 50);
    Frame()->PauseReading();
    Frame()->PurgeSpeech();
    EXPECT_TRUE(Frame()->IsTimerArmed(kTimerNextSegment));
    EXPECT_FALSE(Frame()->IsTimerArmed(kTimerReadingClock));
    // A segment's tick without a voice moves on without speaking.
    SetReadingSegments({"un"});
    Frame()->OnTimer(kTimerNextSegment);
    EXPECT_EQ(g_currentSegment, 1);
}
