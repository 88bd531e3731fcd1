// The French-voice search and the launcher's version table.
#include "portalis/french_voice.h"
#include "portalis/windows_version.h"
#include "portalis_fixture.h"

using platform::speech::VoiceInfo;
using portalistest::VoiceOf;

TEST(FindFrenchVoice, ByNameAndLanguage) {
    struct Case {
        const char* what;
        std::vector<VoiceInfo> voices;
        int result;
    };
    // VoiceOf's third argument is the mbrola flag, which puts a voice in the second of the two
    // sources the search reads. The rows fix the ranking: Virginie wins although Hortense stands
    // before her in the list, so the name decides and not the position, and capitals match as well
    // as small letters.
    const std::vector<Case> cases = {
        {"no voice", {}, portalis::kNoFrenchVoice},
        {"English and German only",
         {VoiceOf("English", "en-GB"), VoiceOf("German", "de-DE")},
         portalis::kNoFrenchVoice},
        {"the engine's French voice",
         {VoiceOf("English", "en-GB"), VoiceOf("French (France)", "fr-FR")},
         portalis::kOtherFrenchVoice},
        {"a Canadian French database", {VoiceOf("fr-ca-1", "fr-CA", true)}, portalis::kOtherFrenchVoice},
        {"only the Speech Platform's Hortense",
         {VoiceOf("Microsoft Server Speech (fr-FR, Hortense)", "fr-FR", true)},
         portalis::kHortenseVoice},
        {"Virginie in capitals wins over Hortense",
         {VoiceOf("HORTENSE", "fr-FR"), VoiceOf("ScanSoft VIRGINIE_Dri40_16kHz", "fr-FR")},
         portalis::kVirginieVoice},
        // A name that merely holds the letters "irgin" is not a French voice.
        {"an English Virginia", {VoiceOf("Virginia", "en-US")}, portalis::kNoFrenchVoice},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portalis::FindFrenchVoice(c.voices), c.result) << c.what;
}

TEST(FindFrenchVoice, EachSourceHasItsOwnCap) {
    std::vector<VoiceInfo> voices;
    for (int i = 0; i < 100; ++i)
        voices.push_back(VoiceOf("English " + std::to_string(i), "en-GB"));
    // This is the 101st voice overall but the first one with the mbrola flag, so it counts against
    // the other source's limit of 100.
    voices.push_back(VoiceOf("french-mbrola-hortense", "fr-FR", true));
    // A full first source does not hide the second one.
    EXPECT_EQ(portalis::VoiceTokenList(voices).size(), 101u);
    EXPECT_EQ(portalis::FindFrenchVoice(voices), portalis::kHortenseVoice);
    // Past 100 voices of one source, the rest of that source is not listed.
    voices.insert(voices.begin() + 100, VoiceOf("French (France)", "fr-FR"));
    // The inserted voice is number 101 of the unflagged source and is dropped: 100 English voices
    // and the one flagged voice again make 101.
    EXPECT_EQ(portalis::VoiceTokenList(voices).size(), 101u);
    // The flagged Hortense is last in the vector, so this takes her away. The French voice left at
    // index 100 lies past the cap, and the search must not see it.
    voices.pop_back();
    EXPECT_EQ(portalis::FindFrenchVoice(voices), portalis::kNoFrenchVoice);
}

TEST(FindFrenchVoice, NoSpeechEngineMeansNoFrenchVoice) {
    // Called without a list, the search depends on the installed engine, which is shared by the
    // whole process.
    platform::speech::InstallEngine(nullptr);
    EXPECT_EQ(portalis::FindFrenchVoice(), portalis::kNoFrenchVoice);
}

TEST(DetectWindowsVersion, TableAndUnknownSystems) {
    using fenwoll::OsPlatform;
    struct Case {
        OsPlatform platform;
        int major, minor;
        const char* name;
        int windows7;
    };
    // The flag turns from 0 to 1 between 6.0 and 6.1. The last two rows, 11.0 and 4.50, match no
    // entry: their name stays empty and the flag is 1.
    const Case cases[] = {
        {OsPlatform::Win32s, 3, 11, "Windows 3.1", 0},   {OsPlatform::Windows9x, 4, 0, "Windows 95", 0},
        {OsPlatform::Windows9x, 4, 10, "Windows 98", 0}, {OsPlatform::Windows9x, 4, 90, "Windows Me", 0},
        {OsPlatform::WindowsNt, 4, 0, "Windows NT", 0},  {OsPlatform::WindowsNt, 5, 0, "Windows 2000", 0},
        {OsPlatform::WindowsNt, 5, 2, "Windows XP", 0},  {OsPlatform::WindowsNt, 6, 0, "Windows Vista", 0},
        {OsPlatform::WindowsNt, 6, 1, "Windows 7", 1},   {OsPlatform::WindowsNt, 6, 3, "Windows 8.1", 1},
        {OsPlatform::WindowsNt, 10, 0, "Windows10", 1},  {OsPlatform::WindowsNt, 11, 0, "", 1},
        {OsPlatform::Windows9x, 4, 50, "", 1},
    };
    for (const Case& c : cases) {
        // The result lives in globals, so each row starts from a reset and cannot pass on what the
        // row before it left.
        portalis::ResetWindowsVersion();
        portalis::DetectWindowsVersion(fenwoll::OsVersion{c.platform, c.major, c.minor});
        EXPECT_EQ(portalis::g_windowsVersionName, c.name) << c.major << "." << c.minor;
        EXPECT_EQ(portalis::g_windows7, c.windows7) << c.major << "." << c.minor;
    }
    // Linux: no version at all, so an unknown system that counts as Windows 7 or later.
    portalis::ResetWindowsVersion();
    portalis::DetectWindowsVersion();
    EXPECT_EQ(portalis::g_windowsVersionName, "");
    EXPECT_EQ(portalis::g_windows7, 1);
}
