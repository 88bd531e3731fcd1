// Dictation into Morello2's editor with a fake page: the text goes in at the caret, and the spoken layout commands
// act through the text layout window's combos, once for each time they are said.
#include "frame_fixture.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/dictation/dictation_session.h"
#include "platform/input/fake_input.h"
#include "platform/system/clipboard.h"

using namespace frametest;
using shelltest::WaitFor;

namespace {

constexpr int64_t kBrowserPid = 4343;
constexpr platform::input::WindowId kPage = 71;

class DictationEditorTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto fake = std::make_unique<platform::input::FakeInput>();
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitFor([] { return g_configurationSaveEnabled == 1; }, 15000));
        ResetDictationSession();
        SetRecognitionBrowserProgram(std::string("/usr/bin/chromium"));
        processes.startResult = kBrowserPid;
        const auto main = platform::input::WindowId(Frame()->internalWinId());
        input->AddWindow(main, QStringLiteral("Tellaro"), QStringLiteral("Morello2"));
        input->AddWindow(kPage, QStringLiteral("Quenmar-Speech"), QStringLiteral("Chromium"));
        input->SetWindowProcess(kPage, kBrowserPid);
        LaunchRecognitionBrowser("/usr/bin/chromium", "file:///page", 1280);
        StartDictation(); // finds the page
        StartDictation(); // and listens on it
        input->SetForegroundWindow(main);
        OnDictationPageSearchTick();
        ASSERT_TRUE(DictationCycleRunning());
        g_lastRecognitionTime = DictationNowSeconds();
    }
    void TearDown() override {
        ResetDictationSession();
        SetRecognitionBrowserProgram(std::nullopt);
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
    }
    void Poll(const std::string& pasted) {
        // A poll happens on each tick (a clock that moves on between ticks).
        SetDictationClock({}, [this] { return ++ms; });
        platform::SetClipboardText1252(pasted);
        OnDictationCycleTick();
    }
    platform::input::FakeInput* input = nullptr;
    int64_t ms = 1000000;
};

TEST_F(DictationEditorTest, TheTextGoesInAtTheCaretAndSpokenLayoutCommandsChooseTheirItem) {
    struct Case {
        const char* said;
        int combo;
        int item;
    };
    const Case cases[] = {{"$1bonjour interligne 2", CDialSpace::kLineSpacing, 1},
                          {"$1bonjour espace 4", CDialSpace::kWordSpacing, 3},
                          {"$1bonjour espace caract\xE8re de", CDialSpace::kLetterSpacing, 1}};
    ASSERT_NE(TextSpacingWindow, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TextSpacingWindow->SetCurSel(c.combo, 0);
        View()->SetSel(0, -1);
        View()->ReplaceSel("");
        g_dictation.handOver = {};
        Poll("$1");
        Poll(c.said);
        EXPECT_EQ(View()->GetText().rfind("bonjour", 0), 0u) << View()->GetText();
        EXPECT_EQ(TextSpacingWindow->CurSel(c.combo), c.item);
        // The page keeps the same text for the next polls: the command is not given again.
        TextSpacingWindow->SetCurSel(c.combo, 0);
        Poll(c.said);
        EXPECT_EQ(TextSpacingWindow->CurSel(c.combo), 0);
        ResetDictationSession();
        SetRecognitionBrowserProgram(std::string("/usr/bin/chromium"));
        LaunchRecognitionBrowser("/usr/bin/chromium", "file:///page", 1280);
        StartDictation();
        StartDictation();
        input->SetForegroundWindow(platform::input::WindowId(Frame()->internalWinId()));
        OnDictationPageSearchTick();
        g_lastRecognitionTime = DictationNowSeconds();
    }
}

TEST_F(DictationEditorTest, TheEditorGetsOnlyWhatChangedFromPollToPoll) {
    Poll("$1");
    Poll("$1le chat");
    Poll("$1le chat dort");
    Poll("$1le chien dort");
    EXPECT_EQ(View()->GetText(), "le chien dort ");
}

} // namespace
