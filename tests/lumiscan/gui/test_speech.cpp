// Speech: values applied in their units, the disabled voice, an unknown voice, the switch.
#include "gui_test_support.h"
#include "lumiscan/gui/speech.h"
#include "lumiscan/settings/settings.h"

#include <gtest/gtest.h>

namespace {

// Follows text from the speech settings to the engine, with a recording backend that notes each
// utterance instead of playing it. speakText() looks up voice, rate and pitch under the current
// OCR language, while speak() is given them directly. The fixture therefore resets the settings
// and selects English before each test.
class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        auto backend = std::make_unique<RecordingSpeech>();
        // The backend writes into the fixture's own members through these addresses, so TearDown()
        // switches to another backend while they still exist.
        backend->said = &said;
        backend->stops = &stops;
        Speech::instance().setBackend(std::move(backend));
        Settings::setOcrLanguage(QStringLiteral("English"));
    }
    void TearDown() override { UseQuietSpeech(); }
    QList<RecordingSpeech::Said> said;
    int stops = 0;
};

} // namespace

TEST_F(SpeechTest, SpeaksWithTheLanguageVoiceRateAndPitchInTenthsAndTheVolumeInPercent) {
    Settings::setSpeechEnable(true);
    Settings::setSpeechVolume(70);
    Settings::setSpeechSettings(QStringLiteral("English"), QStringLiteral("en_GB"), QStringLiteral("beta"), 5, -3);
    EXPECT_TRUE(Speech::instance().isAvailable());
    Speech::instance().speakText(QStringLiteral("Hello"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].text, QStringLiteral("Hello"));
    EXPECT_EQ(said[0].locale, QStringLiteral("en_GB"));
    // The index is the voice's place in the backend's list: beta is 1, and alpha, used further
    // down, is 0.
    EXPECT_EQ(said[0].voiceIndex, 1);
    EXPECT_DOUBLE_EQ(said[0].volume, 0.7);
    EXPECT_DOUBLE_EQ(said[0].rate, 0.5);
    EXPECT_DOUBLE_EQ(said[0].pitch, -0.3);
    EXPECT_GE(stops, 1); // what was being said is cut off first
}

TEST_F(SpeechTest, TheDisabledVoiceOrTheSwitchOffSaysNothingAndAnUnknownVoiceKeepsTheEngineVoice) {
    Settings::setSpeechEnable(true);
    Settings::setSpeechSettings(QStringLiteral("English"), QStringLiteral("<Disabled>"), QStringLiteral("<Disabled>"),
                                0, 0);
    EXPECT_FALSE(Speech::instance().isAvailable());
    Speech::instance().speakText(QStringLiteral("quiet"));
    EXPECT_TRUE(said.isEmpty());

    Settings::setSpeechSettings(QStringLiteral("English"), QStringLiteral("en_US"), QStringLiteral("gamma"), 0, 0);
    // The voice is now a real entry, so the switch alone accounts for the silence.
    Settings::setSpeechEnable(false);
    EXPECT_FALSE(Speech::instance().isAvailable());
    Speech::instance().speakText(QStringLiteral("off"));
    EXPECT_TRUE(said.isEmpty());

    Settings::setSpeechEnable(true);
    Speech::instance().speakText(QStringLiteral("spoken"));
    ASSERT_EQ(said.size(), 1);
    // No voice is called gamma, so the index is -1, yet the text is still spoken.
    EXPECT_EQ(said[0].voiceIndex, -1);

    // The voice comes from the arguments, not from the stored gamma, and the ends of the range,
    // -10 and 10, become -1.0 and 1.0.
    Speech::instance().speak(QStringLiteral("preview"), QStringLiteral("fr_FR"), QStringLiteral("alpha"), 100, -10, 10);
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[1].voiceIndex, 0);
    EXPECT_DOUBLE_EQ(said[1].rate, -1.0);
    EXPECT_DOUBLE_EQ(said[1].pitch, 1.0);
}
