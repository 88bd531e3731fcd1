// Helpers of the writing aid's engine tests: a program folder and user folders of their own for each test.
#pragma once

#include "morello2/prediction/dictionary_tables.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A temporary program folder and home (with its XDG folders) for one test; the tables are emptied around it.
class EngineTest : public ::testing::Test {
protected:
    // Moves the program folder, the home and the XDG folders to a fresh place, keeping the old
    // values for TearDown. A derived fixture calls this before its own preparation, so that files
    // are looked up in the new folders.
    void SetUp() override {
        // The process number separates test programs running at once, the counter separates tests
        // within one.
        m_root = std::filesystem::temp_directory_path() /
                 ("tellaro-penwick-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
        std::filesystem::create_directories(m_root / "bin");
        std::filesystem::create_directories(m_root / "home");
        m_oldAppFolder = platform::AppFolder();
        platform::SetAppFolder((m_root / "bin").string());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
            // A variable that was not set is kept as nullopt, which is not the same as one set to
            // an empty text.
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        const std::string home = (m_root / "home").string();
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
        ResetDictionaryTables();
    }
    void TearDown() override {
        ResetDictionaryTables();
        platform::SetAppFolder(m_oldAppFolder);
        for (const auto& [name, value] : m_saved) {
            // Variables that did not exist before are removed again instead of being left empty.
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string AppFile(const std::string& name) const { return (m_root / "bin" / name).string(); }
    // The path repeats the XDG_DATA_HOME value from SetUp; the two must change together.
    std::string UserDataFile(const std::string& name) const {
        return (m_root / "home" / ".local/share/Tellaro" / name).string();
    }
    std::string WriteApp(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before its path is returned.
        std::ofstream(AppFile(name), std::ios::binary) << bytes;
        return AppFile(name);
    }
    // A missing file reads as an empty text, just like an empty one.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::string W(const char* utf8) { return platform::Utf8ToCp1252(utf8); }

private:
    // Inline, so that the sources including this header share one counter.
    static inline int s_counter = 0;
    std::filesystem::path m_root;
    std::string m_oldAppFolder;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
