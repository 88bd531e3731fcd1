// Helpers of the dictionary tests: a temporary folder, raw files, and words in code page 1252.
#pragma once

#include "morello2/prediction/dictionary_tables.h"
#include "platform/system/cp1252.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A folder of its own for each test, removed at the end.
class TempFolder {
public:
    TempFolder() {
        m_path = std::filesystem::temp_directory_path() /
                 ("tellaro-dict-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_path / name, std::ios::binary) << bytes;
        return File(name);
    }
    std::string Path() const { return m_path.string(); }

private:
    static inline int s_counter = 0;
    std::filesystem::path m_path;
};

inline std::string W(const char* utf8) {
    return platform::Utf8ToCp1252(utf8);
}

inline std::string TestData(const std::string& name) {
    return std::string(TELLARO_TEST_DATA_DIR) + "/" + name;
}
