// The lexicon's plain text writers: through the safe writer, so a target is replaced only once whole.
#include "tools/lexicon/output_files.h"

#include "platform/system/safe_file.h"

#include <filesystem>

namespace lexicon {
namespace {

bool WriteWhole(const std::string& path, const std::string& content) {
    return platform::WriteFileSafely(std::filesystem::path(path), content);
}

} // namespace

bool WriteWeightedWords(const std::string& path, const std::vector<std::pair<std::string, int>>& words) {
    std::string content;
    for (const auto& [word, weight] : words)
        content.append(word).append("\t").append(std::to_string(weight)).append("\n");
    return WriteWhole(path, content);
}

bool WriteWordLines(const std::string& path, const std::vector<std::string>& words) {
    std::string content;
    for (const std::string& word : words)
        content.append(word).append("\n");
    return WriteWhole(path, content);
}

} // namespace lexicon
