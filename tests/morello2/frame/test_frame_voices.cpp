// The voice list: labels, languages, the start voice and its rate, the capacity.
#include "frame_fixture.h"

#include "morello2/frame/frame_state.h"
#include "morello2/speech/speech_windows.h"

using namespace frametest;

namespace {

std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int i = 0; i < SynthesisSettingsWindow->ItemCount(synthid::kVoice); ++i)
        labels.push_back(SynthesisSettingsWindow->ItemText(synthid::kVoice, i).toStdString());
    return labels;
}

} // namespace

TEST_F(FrameTest, TwoVoicesOfOneNameAreNumberedAndTheLastHortenseIsChosen) {
    InstallVoices({Voice("TTS_MS_fr-FR_Hortense_11.0"), Voice("espeak-ng en-GB English", "en-GB"),
                   Voice("MSTTS_V110_frFR_Hortense")});
    ASSERT_TRUE(Start());
    EXPECT_EQ(Labels(),
              (std::vector<std::string>{"Voix d'Hortense", "espeak-ng en-GB English", "Voix d'Hortense - 2"}));
    EXPECT_EQ(SynthesisSettingsWindow->CurSel(synthid::kVoice), 2);
    EXPECT_EQ(g_hortenseVoicePresent, 1);
    EXPECT_EQ(engine->Voice(), "MSTTS_V110_frFR_Hortense");
    // Rate -4 at start, +2 for a Hortense voice; volume 60.
    EXPECT_EQ(engine->Rate(), -2);
    EXPECT_EQ(engine->Volume(), 60);
    EXPECT_EQ(g_voiceLanguages, (std::vector<int>{1, 2, -1}));
}

TEST_F(FrameTest, LabelsLanguagesAndTheDefaultFollowThePatterns) {
    InstallVoices({Voice("xHazel"), Voice("xAnna"), Voice("Hedda voice"), Voice("espeak-ng fr-FR French (France)"),
                   Voice("espeak-ng fr-FR French mbrola"), Voice("espeak-ng de-DE German", "de-DE"),
                   Voice("xVirginie")});
    ASSERT_TRUE(Start());
    // "Hedda" at the first character keeps the key name and gets no language from its pass.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Voix d'Hazel", "Voix d'Anna - 2", "Hedda voice",
                                                  "espeak-ng fr-FR French (France)", "espeak-ng fr-FR French mbrola",
                                                  "espeak-ng de-DE German", "Voix de Virginie"}));
    // Virginie is the first French voice found, the fr-FR pass gives a further French code; one voice a pass.
    EXPECT_EQ(g_voiceLanguages, (std::vector<int>{2, 20, -1, 10, -1, 3, 1}));
    EXPECT_EQ(SynthesisSettingsWindow->CurSel(synthid::kVoice), 6);
    EXPECT_EQ(engine->Rate(), -4);
}

TEST_F(FrameTest, AtMostAHundredVoicesAreListed) {
    std::vector<platform::speech::VoiceInfo> voices;
    for (int i = 0; i < 120; ++i)
        voices.push_back(Voice("espeak-ng fr-FR voice " + std::to_string(i)));
    InstallVoices(voices);
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_voiceCount, 100);
    EXPECT_EQ(SynthesisSettingsWindow->ItemCount(synthid::kVoice), 100);
    EXPECT_EQ(SynthesisSettingsWindow->CurSel(synthid::kVoice), 0);
}

TEST_F(FrameTest, WithoutSpeechTheStartGoesOnWithAnEmptyList) {
    platform::speech::InstallEngine(nullptr);
    engine = nullptr;
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_voiceCount, 0);
    EXPECT_EQ(SynthesisSettingsWindow->ItemCount(synthid::kVoice), 0);
    EXPECT_NE(shelltest::ReadFile(PathIn("debug.txt")).find("problem  m_Speech.m_iV == NULL"), std::string::npos);
    // Selecting a voice that is not there does nothing.
    Frame()->SelectVoice(3, 0);
    Frame()->SelectVoice(-1, 0);
}

TEST_F(FrameTest, SelectingAVoiceLaterUsesTheWindowsRateAndVolume) {
    InstallVoices({Voice("espeak-ng fr-FR French"), Voice("xMatteo BOV-SAPI-Matteo")});
    ASSERT_TRUE(Start());
    SynthesisSettingsWindow->SetPos(synthid::kRate, 12);
    SynthesisSettingsWindow->SetPos(synthid::kVolume, 80);
    Frame()->SelectVoice(1, 0);
    EXPECT_EQ(engine->Voice(), "xMatteo BOV-SAPI-Matteo");
    EXPECT_EQ(engine->Rate(), 2 + 3); // "att": three steps faster
    EXPECT_EQ(engine->Volume(), 80);
    EXPECT_EQ(g_voiceLanguages[1], 91);
}

TEST_F(FrameTest, AVoiceNamedWithAccentsIsShownWithThemAndSelectedByItsOwnToken) {
    const std::string token = "espeak-ng fr-FR Fran\xC3\xA7"
                              "aise"; // the engine's tokens are UTF-8
    InstallVoices({Voice(token)});
    ASSERT_TRUE(Start());
    EXPECT_EQ(SynthesisSettingsWindow->ItemText(synthid::kVoice, 0), QString::fromUtf8("espeak-ng fr-FR Française"));
    EXPECT_EQ(engine->Voice(), token);
}
