// What the file readers' fuzz targets share: the input as a file the readers open by name, and the first seeds
// of an empty corpus written from our own writers.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzinput {

// A file in memory (never on the disk), rewritten for each input; readers open it by its /proc name.
class MemoryFile {
public:
    MemoryFile() : m_fd(::memfd_create("tellaro-fuzz", 0)) {
        if (m_fd < 0) std::abort();
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    const std::string& Hold(std::string_view bytes) {
        if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
            std::abort();
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
};

// The corpus folder named on the command line (the first argument that is no option), when it is empty.
inline std::filesystem::path EmptyCorpus(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        std::error_code error;
        const std::filesystem::path folder(argv[i]);
        if (std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error)) return folder;
        return {};
    }
    return {};
}

inline void WriteSeeds(const std::filesystem::path& folder, const std::vector<std::string>& seeds) {
    if (folder.empty()) return;
    int n = 0;
    for (const std::string& seed : seeds)
        std::ofstream(folder / ("seed-" + std::to_string(n++)), std::ios::binary) << seed;
}

inline std::string Int32(std::int32_t value) {
    std::string out;
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((u >> shift) & 0xFF);
    return out;
}

} // namespace fuzzinput
