// Process-wide state of the main frame and its start values.
#include "morello2/frame/frame_state.h"

// Holds the frame's shared globals, and a reset that assigns each start value again by hand. A
// start value changed here, such as the blue of 180, must be changed in the reset too.
DefaultCharFormat g_defaultCharFormat;
platform::ColorRef g_defaultCharFormatColour = platform::Rgb(0, 0, 180);
std::string g_documentPath;
int g_ribbonItemFlags[kRibbonFlagArrays][20] = {};
std::vector<std::string> g_voiceNames;
std::vector<std::string> g_voiceTokenNames;
std::vector<int> g_voiceLanguages;
int g_voiceCount = 0;
int g_hortenseVoicePresent = 0;
int g_voiceRatePlus2 = 0;
int g_voiceRatePlus3 = 0;
std::vector<std::string> g_antivirusNames;
int g_antivirusCount = 0;
int g_fixedAdaptationCount = 0;

void ResetFrameState() {
    g_defaultCharFormat = {};
    g_defaultCharFormatColour = platform::Rgb(0, 0, 180);
    g_documentPath.clear();
    for (auto& array : g_ribbonItemFlags)
        for (int& flag : array)
            flag = 0;
    // The counts are separate variables, so they go to 0 with their lists; a stale count would
    // point past an emptied vector.
    g_voiceNames.clear();
    g_voiceTokenNames.clear();
    g_voiceLanguages.clear();
    g_voiceCount = 0;
    g_hortenseVoicePresent = 0;
    g_voiceRatePlus2 = 0;
    g_voiceRatePlus3 = 0;
    g_antivirusNames.clear();
    g_antivirusCount = 0;
    g_fixedAdaptationCount = 0;
    g_nostopMode = 0;
    g_restoringWorkBackup = 0;
}
