// The profile file "profils.cm": its byte layout with the older versions' conversions, read into a parsed set
// and written from the tables.
#pragma once

#include "morello2/adaptation/profiles.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kProfileFileName = "profils.cm";
inline constexpr const char* kInitialProfileFileName = "profilsinit.cm";

// Sizes of the current layout.
inline constexpr int kProfileFieldBytes = 255;
inline constexpr int kProfileBlockBytes = 1116;
inline constexpr int kFontRecordBytes = 849;
inline constexpr int kRowRecordBytes = 1112;
inline constexpr int kWordListEntryBytes = 259;
// A file larger than this is not a profile file (200 profiles of 35 rows and 500 entries take under 8 MB).
inline constexpr int kProfileFileMaxBytes = 16 * 1024 * 1024;

struct ParsedProfile {
    ProfileHeader header;
    AdaptationRecord font;
    std::vector<AdaptationRecord> rows;
};

struct ParsedProfileFile {
    bool versioned = false; // the file starts with 1000, 1001 or 1002
    std::vector<ParsedProfile> profiles;
    bool hasWordList = false;
    std::vector<std::pair<int, std::string>> wordList; // (is a word tool, text)
    std::optional<int> keepFormatting;
    std::optional<int> readingBarChoice;
    std::string error; // empty when the file was read whole
};

// Reads a whole profile file. A file that ends inside a profile block or a word-list entry, whose counts are
// negative, or that holds more than kProfileTableCapacity profiles is refused (error set, nothing else to
// trust). Rows above kProfileRowLimit are skipped, entries above kWordListCapacity dropped.
ParsedProfileFile ParseProfileFile(std::string_view bytes);

// The file bytes of every profile (exportIndex -1) or of profile exportIndex alone, with the word list and the
// two settings after it.
std::string SerializeProfiles(int exportIndex, int readingBarChoice);

// Puts a parsed file into the tables (the start-up load): profiles, word list, box 13159.
void InstallParsedProfiles(const ParsedProfileFile& file);
