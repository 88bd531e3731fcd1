// French prose for the prediction benchmarks: the words of the French manual pages that Debian's base packages
// install, which are not among the sources of dic.lib, or of the file that TELLARO_BENCH_TEXT names (another
// held-out text): a UTF-8 text, or a compiled gettext catalogue (.mo) whose French translations are read as the
// text, such as a story game's dialogues and narration.
#pragma once

#include "platform/system/cp1252.h"
#include "tools/lexicon/catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench_prose {

// The folder of the dictionaries measured: TELLARO_BENCH_DATA when set (to compare with other dictionary files),
// else the program folder of the build.
inline std::string DataFile(const char* name) {
    const char* folder = std::getenv("TELLARO_BENCH_DATA");
    return std::string(folder && *folder ? folder : TELLARO_BIN_DIR) + "/" + name;
}

inline bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
}

// The words of one line of UTF-8 text, as code page 1252 words, appended to `words` while fewer than `wanted`.
inline void AppendLineWords(const std::string& utf8Line, std::size_t wanted, std::vector<std::string>& words) {
    const std::string text = platform::Utf8ToCp1252(utf8Line);
    std::string word;
    for (char ch : text + " ") {
        if (words.size() >= wanted) return;
        const auto c = static_cast<unsigned char>(ch);
        if (IsLetter(c) || ((c == '\'' || c == 0x92) && !word.empty())) {
            word += c == 0x92 ? '\'' : ch;
        } else if (!word.empty()) {
            if (word.size() > 1 || IsLetter(static_cast<unsigned char>(word[0]))) words.push_back(word);
            word.clear();
        }
    }
}

// The prose lines of the French manual pages, without their markup, as code page 1252 words; or the words of
// the file TELLARO_BENCH_TEXT names.
inline std::vector<std::string> FrenchWords(std::size_t wanted) {
    std::vector<std::string> words;
    if (const char* textPath = std::getenv("TELLARO_BENCH_TEXT"); textPath && *textPath) {
        std::ifstream in(textPath, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (const std::vector<std::string> lines = lexicon::CatalogueTranslations(bytes); !lines.empty()) {
            for (const std::string& line : lines)
                AppendLineWords(line, wanted, words);
            return words;
        }
        std::size_t start = 0;
        while (words.size() < wanted && start < bytes.size()) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            AppendLineWords(bytes.substr(start, end - start), wanted, words);
            start = end + 1;
        }
        return words;
    }
    std::vector<std::filesystem::path> pages;
    for (const char* folder : {"/usr/share/man/fr/man1", "/usr/share/man/fr/man5", "/usr/share/man/fr/man8"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".gz") pages.push_back(entry.path());
    }
    std::sort(pages.begin(), pages.end());
    for (const auto& page : pages) {
        const std::string command = "zcat '" + page.string() + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) continue;
        std::string utf8;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            utf8.append(buffer, n);
        ::pclose(pipe);
        std::size_t start = 0;
        while (start < utf8.size() && words.size() < wanted) {
            std::size_t end = utf8.find('\n', start);
            if (end == std::string::npos) end = utf8.size();
            std::string line = utf8.substr(start, end - start);
            start = end + 1;
            if (line.empty() || line[0] == '.' || line[0] == '\'') continue;
            // Font changes and escapes of the markup.
            for (const char* escape : {"\\fB", "\\fI", "\\fR", "\\fP", "\\-", "\\(aq", "\\&", "\\ "}) {
                std::size_t at;
                while ((at = line.find(escape)) != std::string::npos)
                    line.replace(at, std::string(escape).size(), escape[1] == '-' ? "-" : " ");
            }
            AppendLineWords(line, wanted, words);
        }
        if (words.size() >= wanted) break;
    }
    return words;
}

} // namespace bench_prose
