// The project settings file and the kinds of files the editor opens.
#include "penwick/documents/project_file.h"

#include <cctype>

namespace penwick {

namespace {

// Converts project settings to and from a bare run of 32-bit integers, low byte first, and derives
// a project's text path and a file's import kind from names. A value is known only by its
// position, so WriteProjectSettings and ReadProjectSettings must go through the fields in the same
// order. With 34 sounds that makes 6 + 10 + 68 = 84 fields, or 336 bytes.
void Put(std::vector<char>& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

std::vector<char> WriteProjectSettings(const ProjectSettings& s) {
    std::vector<char> out;
    for (const std::uint32_t colour : s.syllableColours)
        Put(out, static_cast<std::int32_t>(colour));
    for (const int value :
         {s.doubleLineSpacing, s.doubleSpaces, s.lineNumbering, s.followText, s.ratePosition, s.letterPausePosition,
          s.volumePosition, s.voiceIndex, s.fiveSuggestions, s.suggestionListLayout})
        Put(out, value);
    // Sounds count from 1, so slot 0 of both arrays is never written.
    for (int j = 1; j <= kComplexSoundCount; ++j) {
        Put(out, s.soundStored[j]);
        Put(out, s.soundChecked[j]);
    }
    return out;
}

int ReadProjectSettings(const std::vector<char>& bytes, ProjectSettings& s) {
    // Whole fields only: 10 bytes give 2 fields, and the last 2 bytes are ignored.
    const size_t count = bytes.size() / 4;
    auto field = [&bytes](size_t i) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i * 4 + k])) << (8 * k);
        return static_cast<std::int32_t>(v);
    };
    size_t i = 0;
    for (std::uint32_t& colour : s.syllableColours) {
        if (i >= count) return static_cast<int>(i);
        colour = static_cast<std::uint32_t>(field(i++));
    }
    for (int* value :
         {&s.doubleLineSpacing, &s.doubleSpaces, &s.lineNumbering, &s.followText, &s.ratePosition,
          &s.letterPausePosition, &s.volumePosition, &s.voiceIndex, &s.fiveSuggestions, &s.suggestionListLayout}) {
        if (i >= count) return static_cast<int>(i);
        *value = field(i++);
    }
    for (int j = 1; j <= kComplexSoundCount; ++j) {
        if (i >= count) return static_cast<int>(i);
        s.soundStored[j] = field(i++);
        // Bytes may end between a pair; the stored state is then new while the box keeps its
        // former value.
        if (i >= count) return static_cast<int>(i);
        s.soundChecked[j] = field(i++);
    }
    return static_cast<int>(i);
}

std::string ProjectTextPath(const std::string& projectPath) {
    return projectPath + ".rtf";
}

ImportKind ImportKindOf(const std::string& path) {
    // On a shorter name, size() - 3 would wrap round and substr would throw.
    if (path.size() < 3) return ImportKind::Text;
    std::string end = path.substr(path.size() - 3);
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (end == "pdf") return ImportKind::Pdf;
    if (end == "rtf") return ImportKind::Rtf;
    return ImportKind::Text;
}

} // namespace penwick
