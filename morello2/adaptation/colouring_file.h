// The colouring configuration file ("defautsyl2.cm"): a binary snapshot of the colouring windows' controls.
#pragma once

#include "platform/richedit/formats.h"

#include <array>
#include <string>

// Size of a complete file.
inline constexpr int kColouringFileSize = 1027;
// Longest font name the file keeps (its 255-byte field ends with a NUL).
inline constexpr int kColouringFontField = 255;
// A larger file is not a colouring configuration and is not read.
inline constexpr int kColouringFileMaxBytes = 64 * 1024;
inline constexpr const char* kDefaultColouringFile = "defautsyl2.cm";

// Settings of windows that other parts of the editor build (text layout and word colours): the file keeps them,
// and those windows read and write them here.
struct ColouringOtherSettings {
    int lineSpacing = 0; // combo 1325 of the text layout window
    int wordSpacing = 0; // combo 1322 of the text layout window
    std::array<platform::ColorRef, 4> wordColours{platform::Rgb(255, 0, 0), platform::Rgb(0, 0, 255),
                                                  platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255)};
    int wordMode = 0; // combo 1436 of the word colour window
};
extern ColouringOtherSettings g_colouringOthers;

// Set to 1 once any colouring file was opened for reading: the general configuration keeps its font.
extern int g_fontFromColouringConfig;

// Where the font of a file loaded by the user goes (the active editor view's font, size and colour).
using ApplyFontHook = void (*)(const std::string& name, int points, platform::ColorRef colour);
void SetColouringApplyFontHook(ApplyFontHook hook);

// Writes a complete file from the current controls and variables; a file that cannot be opened is left alone.
// Returns false when the file could not be written completely.
bool WriteSylConfig(const std::string& path);
// Reads a file into the controls. A file that cannot be opened changes nothing; a shorter file loads what it has.
// atStartUp decides whether the file's font is applied to the text (only when the user loads it).
void ReadSylConfig(const std::string& path, bool atStartUp);
// Writes the default file in the program folder and hides the save-and-load window.
void SaveDefaultSylConfig();
// Reads the default file of the program folder at start-up.
void LoadDefaultSylConfig();
// Turns the rewriting of the default file on or off (off in tests that do not want it; on by default).
void SetDefaultSylConfigSaving(bool on);
