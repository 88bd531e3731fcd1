// The lexicon's plain text writers: a temporary file beside the target, renamed over it once whole.
#include "tools/lexicon/output_files.h"

#include <filesystem>
#include <fstream>

namespace lexicon {
namespace {

bool WriteWhole(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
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
