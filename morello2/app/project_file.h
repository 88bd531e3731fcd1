// Project settings files ("*.cm"): 94 little-endian 32-bit integers, the colouring and reading settings of a
// text whose RTF lies beside it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kProjectValueCount = 94;
inline constexpr int kProjectFileSize = kProjectValueCount * 4; // 376 bytes
inline constexpr int kComplexSoundCount = 39;

// The values of a project file, in file order.
struct ProjectSettings {
    std::array<std::int32_t, 6> syllableColours{}; // text colours 1-3, highlight colours 1-3 (0x00BBGGRR)
    std::int32_t constant1 = 1;                    // offsets 24 and 28: always 1
    std::int32_t constant2 = 1;
    std::int32_t lineNumbering = 0;                             // box 2039 "Numerotation des lignes"
    std::int32_t wordColourFollow = 0;                          // box 1052 "Par surlignage couleur mot"
    std::int32_t readingSpeed = 0;                              // trackbar 1051
    std::int32_t spellingSpeed = 0;                             // trackbar 2041
    std::int32_t volume = 0;                                    // trackbar 1050
    std::int32_t voiceIndex = 0;                                // voice combo 1049
    std::int32_t limitSuggestions = 0;                          // "limitation du  nombre de suggestions (5)"
    std::int32_t suggestionLayout = 0;                          // 5 = a blank line after each entry
    std::array<std::int32_t, kComplexSoundCount> soundFlags{};  // per-sound flag of complex sound k
    std::array<std::int32_t, kComplexSoundCount> soundChecks{}; // check state of complex sound k's box

    bool operator==(const ProjectSettings&) const = default;
};

// The 376 bytes of a project file.
std::string EncodeProjectSettings(const ProjectSettings& settings);

// The settings of exactly 376 bytes; nothing for any other size (a truncated file, or another ".cm" file such
// as a configuration, profile or colouring file).
std::optional<ProjectSettings> DecodeProjectSettings(std::string_view bytes);

// Writes the file ("wb"); false when it cannot be created.
bool WriteProjectFile(const std::string& path1252, const ProjectSettings& settings);

// Reads a file; nothing when it cannot be opened or is not a project file.
std::optional<ProjectSettings> ReadProjectFile(const std::string& path1252);

// Where the values of a project come from and go to: the syllable tool bar, the colouring, speech and
// prediction windows. Their subsystems install the hooks; without them the values are kept in memory, so a
// project opened and saved again keeps what it held.
struct ProjectSettingsHooks {
    std::function<ProjectSettings()> collect;
    // Receives checked values: voiceIndex is -1 when the file's voice index names no voice (the voice stays).
    std::function<void(const ProjectSettings&)> apply;
    // The number of voices of the voice combo.
    std::function<int()> voiceCount;
};
void SetProjectSettingsHooks(ProjectSettingsHooks hooks);

// The current values, read from the windows.
ProjectSettings CollectProjectSettings();
// Gives the windows a project's values; a voice index outside the voice list leaves the voice as it is.
void ApplyProjectSettings(const ProjectSettings& settings);
