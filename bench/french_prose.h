// French prose for the prediction benchmarks: the words of the French manual pages that Debian's base packages
// install, which are not among the sources of dic.lib.
#pragma once

#include "platform/system/cp1252.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bench_prose {

inline bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
}

// The prose lines of the French manual pages, without their markup, as code page 1252 words.
inline std::vector<std::string> FrenchWords(std::size_t wanted) {
    std::vector<std::string> words;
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
            const std::string text = platform::Utf8ToCp1252(line);
            std::string word;
            for (char ch : text + " ") {
                const auto c = static_cast<unsigned char>(ch);
                if (IsLetter(c) || (c == '\'' && !word.empty())) {
                    word += ch;
                } else if (!word.empty()) {
                    if (word.size() > 1 || IsLetter(static_cast<unsigned char>(word[0]))) words.push_back(word);
                    word.clear();
                }
            }
        }
        if (words.size() >= wanted) break;
    }
    return words;
}

} // namespace bench_prose
