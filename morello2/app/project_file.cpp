// Project settings files: the fixed order of their 94 integers, encoded little-endian.
#include "morello2/app/project_file.h"

#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Turns project settings into a fixed-size byte string and back, and passes them between files and
// the windows. Writing flattens the settings into one list of integers; reading refills the fields
// in the same order, so a field added or moved on one side must change on the other too.
// Collecting and applying go through installed hooks, or through one in-memory copy when a hook is
// absent.
std::vector<std::int32_t> ToValues(const ProjectSettings& s) {
    std::vector<std::int32_t> v(s.syllableColours.begin(), s.syllableColours.end());
    v.insert(v.end(), {s.constant1, s.constant2, s.lineNumbering, s.wordColourFollow, s.readingSpeed, s.spellingSpeed,
                       s.volume, s.voiceIndex, s.limitSuggestions, s.suggestionLayout});
    for (int k = 0; k < kComplexSoundCount; ++k) {
        // Flag and check alternate for each sound: sound k takes values 16 + 2k and 17 + 2k, so
        // sound 38 ends the list at 92 and 93.
        v.push_back(s.soundFlags[static_cast<std::size_t>(k)]);
        v.push_back(s.soundChecks[static_cast<std::size_t>(k)]);
    }
    return v;
}

} // namespace

std::string EncodeProjectSettings(const ProjectSettings& settings) {
    std::string bytes;
    bytes.reserve(kProjectFileSize);
    for (std::int32_t value : ToValues(settings)) {
        // Unsigned, so the shifts work on the plain bit pattern: 60 becomes 3C 00 00 00 and -1
        // becomes FF FF FF FF.
        const auto u = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
    return bytes;
}

std::optional<ProjectSettings> DecodeProjectSettings(std::string_view bytes) {
    // This check keeps the unchecked indexing below in range: the last value, 93, reads bytes 372
    // to 375.
    if (bytes.size() != static_cast<std::size_t>(kProjectFileSize)) return std::nullopt;
    auto at = [&](int index) {
        std::uint32_t u = 0;
        for (int b = 3; b >= 0; --b)
            u = (u << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(index * 4 + b)]);
        return static_cast<std::int32_t>(u);
    };
    ProjectSettings s;
    int i = 0;
    for (auto& colour : s.syllableColours)
        colour = at(i++);
    s.constant1 = at(i++);
    s.constant2 = at(i++);
    s.lineNumbering = at(i++);
    s.wordColourFollow = at(i++);
    s.readingSpeed = at(i++);
    s.spellingSpeed = at(i++);
    s.volume = at(i++);
    s.voiceIndex = at(i++);
    s.limitSuggestions = at(i++);
    s.suggestionLayout = at(i++);
    for (int k = 0; k < kComplexSoundCount; ++k) {
        s.soundFlags[static_cast<std::size_t>(k)] = at(i++);
        s.soundChecks[static_cast<std::size_t>(k)] = at(i++);
    }
    return s;
}

bool WriteProjectFile(const std::string& path1252, const ProjectSettings& settings) {
    // Written aside and put in place once whole: a full disk leaves the former project, not a cut one.
    return platform::WriteFileSafely(platform::PathFrom1252(path1252), EncodeProjectSettings(settings));
}

std::optional<ProjectSettings> ReadProjectFile(const std::string& path1252) {
    std::ifstream in = platform::OpenRegularFile1252(path1252);
    if (!in) return std::nullopt;
    // One byte more than a project file is enough to tell a longer file apart.
    std::string bytes(kProjectFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file of the right size also ends in a failed read, since one byte more was asked for; the
    // count decides, not the stream state. A 400-byte file gives 377 bytes and a cut one fewer
    // than 376, and both are refused.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return DecodeProjectSettings(bytes);
}

namespace {

ProjectSettingsHooks g_projectHooks;

ProjectSettings& KeptSettings() {
    static ProjectSettings kept = [] {
        ProjectSettings s;
        s.syllableColours = {0x000000FF, 0x00FF0000, 0x00008000, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
        s.readingSpeed = 0;
        s.volume = 60;
        return s;
    }();
    return kept;
}

} // namespace

void SetProjectSettingsHooks(ProjectSettingsHooks hooks) {
    g_projectHooks = std::move(hooks);
}

ProjectSettings CollectProjectSettings() {
    ProjectSettings s = g_projectHooks.collect ? g_projectHooks.collect() : KeptSettings();
    s.constant1 = 1;
    s.constant2 = 1;
    return s;
}

void ApplyProjectSettings(const ProjectSettings& settings) {
    ProjectSettings checked = settings;
    const int voices = g_projectHooks.voiceCount ? g_projectHooks.voiceCount() : 0;
    // With 3 voices, 0 to 2 pass and 3 becomes -1. Without a voiceCount hook the count is 0, so
    // every index becomes -1.
    if (checked.voiceIndex < 0 || checked.voiceIndex >= voices) checked.voiceIndex = -1;
    if (g_projectHooks.apply) {
        g_projectHooks.apply(checked);
        return;
    }
    // Saved before the whole copy is overwritten, so -1 is not kept: with voice 1 kept and a
    // refused index in the project, voice 1 stays.
    const std::int32_t voice = KeptSettings().voiceIndex;
    KeptSettings() = checked;
    if (checked.voiceIndex < 0) KeptSettings().voiceIndex = voice;
}
