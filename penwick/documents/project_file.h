// The writing aid's project settings file: the colours, layout options, speech settings, suggestion layout and
// complex-sound choice saved beside the project's RTF text, as little-endian 32-bit integers without a header.
#pragma once

#include "penwick/sounds/sound_engines.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace penwick {

struct ProjectSettings {
    std::array<std::uint32_t, 6> syllableColours{}; // text colours 1 2 3, highlight colours 1 2 3
    int doubleLineSpacing = 0;                      // "double interligne"
    int doubleSpaces = 0;                           // "double espace"
    int lineNumbering = 0;                          // "Numerotation des lignes"
    int followText = 0;                             // "Suivi du texte"
    int ratePosition = 0;
    int letterPausePosition = 0;
    int volumePosition = 0;
    int voiceIndex = 0;
    int fiveSuggestions = 0;
    int suggestionListLayout = 10;
    // For each complex sound 1 .. 34: the state kept for it, then its box.
    std::array<int, kComplexSoundCount + 1> soundStored{};
    std::array<int, kComplexSoundCount + 1> soundChecked{};
};

// The file's bytes.
std::vector<char> WriteProjectSettings(const ProjectSettings& settings);
// Reads what the bytes hold into settings, field by field: the fields past the end keep their values. Returns
// the number of fields read.
int ReadProjectSettings(const std::vector<char>& bytes, ProjectSettings& settings);

// The name of a project's text: the project path with ".rtf" appended ("x.cm" has its text in "x.cm.rtf").
std::string ProjectTextPath(const std::string& projectPath);

// The kind of a file by the last three characters of its name, in either case.
enum class ImportKind { Text, Rtf, Pdf };
ImportKind ImportKindOf(const std::string& path);

} // namespace penwick
