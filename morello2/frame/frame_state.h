// Process-wide state the main frame owns: start values of the settings, the voice tables, the anti-virus list,
// the ribbon item flags and the general configuration's location.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/richedit/formats.h"

#include <array>
#include <string>
#include <vector>

// ---- editor defaults ----
// The font of the suggestion list (button 2062 of the prediction settings): face and height in twips.
struct DefaultCharFormat {
    std::string faceName = "Arial"; // 1252, at most kFaceNameMax characters
    int height = 240;
};
inline constexpr int kFaceNameMax = 31;
extern DefaultCharFormat g_defaultCharFormat;
extern platform::ColorRef g_defaultCharFormatColour; // RGB(0, 0, 180)
extern std::string g_documentPath;                   // the path of the document being opened (1252)

// ---- ribbon item flags: one array per box of the menu customisation window ----
inline constexpr int kRibbonFlagArrays = 4;
inline constexpr std::array<int, kRibbonFlagArrays> kRibbonFlagCounts{20, 13, 17, 11};
// g_ribbonItemFlags[a][f]: flag f + 1 of array a + 1; only the first kRibbonFlagCounts[a] are used.
extern int g_ribbonItemFlags[kRibbonFlagArrays][20];
// The first id of the customisation boxes of each array (array 1: 11050-11069, 2: 11350-11362, 3: 11150-11166,
// 4: 11250-11260).
inline constexpr std::array<int, kRibbonFlagArrays> kRibbonFlagFirstBox{
    menuboxid::kSyllables, menuboxid::kAppDictation, menuboxid::kExtendedStart, menuboxid::kSpeechStart};

// ---- voices ----
inline constexpr int kVoiceCapacity = 100;
extern std::vector<std::string> g_voiceNames;      // the voice's identity (the engine's token), 1252
extern std::vector<std::string> g_voiceTokenNames; // the token's name that labels and languages come from
extern std::vector<int> g_voiceLanguages;          // language code per voice, -1 for none
extern int g_voiceCount;
extern int g_hortenseVoicePresent;
extern int g_voiceRatePlus2;
extern int g_voiceRatePlus3;

// ---- anti-virus list read from "fav.txt" ----
inline constexpr int kAntivirusCapacity = 16;
extern std::vector<std::string> g_antivirusNames; // each with its line end, as read
extern int g_antivirusCount;

// ---- adaptation list of the profiles window ----
extern int g_fixedAdaptationCount; // 100 once the list is filled

// ---- start-up ----
extern int g_nostopMode;          // "nostop.txt" lies in the program folder
extern int g_restoringWorkBackup; // 1 while the delayed start-up restores the work backup

// Puts the group back to its start values (tests).
void ResetFrameState();

// The bytes of a configuration file before its optional groups can start: no file shorter than this can be one
// (the base block of the oldest form, without the voice name and the line colour).
inline constexpr int kConfigurationMinimumSize = 921;
// At most this many quick-access commands are kept; a larger count is not a configuration of ours.
inline constexpr int kQuickAccessCapacity = 100;
