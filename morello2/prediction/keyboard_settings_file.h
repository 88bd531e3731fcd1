// "defautK2.cm", the on-screen keyboard's saved settings: 331 bytes, little-endian, no header: nineteen 32-bit
// fields and a 255-byte font face, in this order: predictions shown, space after a chosen word, dwell click,
// dwell delay position, label text colour, label background colour, label font height, label font face
// (NUL-terminated, zero-filled), the hover reading of named keys, of other characters, of letters and digits,
// of the labels, the spoken echo, abbreviations, new words added, the spelling pointer, highlighted keys,
// scanning, scanning delay position, turbo.
#pragma once

#include "platform/richedit/formats.h"

#include <string>
#include <string_view>

inline constexpr std::string_view kKeyboardSettingsFileName = "defautK2.cm";
inline constexpr int kKeyboardSettingsFileSize = 331;
inline constexpr int kKeyboardFontFaceSize = 255;
// The positions of the two delay combos.
inline constexpr int kDwellDelayPositions = 15;
inline constexpr int kScanDelayPositions = 17;

struct KeyboardSettingsRecord {
    int showPredictions = 0;
    int addSpace = 0;
    int dwell = 0;
    int dwellPosition = -1;
    platform::ColorRef labelTextColour = platform::Rgb(0, 0, 255);
    platform::ColorRef labelBackColour = platform::Rgb(255, 255, 0);
    int labelFontHeight = 16;
    std::string labelFontFace = "Arial";
    int readNamedKeys = 0;
    int readOtherCharacters = 0;
    int readLetters = 0;
    int readLabels = 0;
    int speakTyping = 0;
    int useAbbreviations = 0;
    int addNewWords = 0;
    int spellingCursor = 0;
    int highlightKeys = 0;
    int scanning = 0;
    int scanPosition = -1;
    int turbo = 0;
};

std::string EncodeKeyboardSettings(const KeyboardSettingsRecord& record);
// Reads the fields of a file's bytes as far as they go; the fields a short file lacks keep the record's values.
// Values are brought within their ranges: check states 0 or 1, combo positions within the combo or -1, colours of
// 24 bits, a font height of 6 to 200, a face cut at its first NUL (at most 254 characters) and never empty.
// Returns the number of fields read (20 for a whole file).
int DecodeKeyboardSettings(std::string_view bytes, KeyboardSettingsRecord& record);

// The delay in seconds of a position of the dwell combo (2 for none) and of the scanning combo (1.5 for none).
double DwellDelayOfPosition(int position);
double ScanDelayOfPosition(int position);
