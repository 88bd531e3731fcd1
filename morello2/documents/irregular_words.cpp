// The irregular-word list: read once at start-up, asked by the syllable treatment.
#include "morello2/documents/irregular_words.h"

#include "morello2/adaptation/colouring_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/paths.h"

#include <fstream>

namespace {
std::vector<std::string> g_irregularWords;
}

void LoadIrregularWords() {
    // Clearing first makes a repeated load replace the list instead of adding to it.
    g_irregularWords.clear();
    std::ifstream in = platform::OpenRegularFile1252(platform::InAppFolder(kIrregularWordFileName));
    std::string line;
    // The count is tested before the read, so a full list stops the loop; blank lines take none of
    // the capacity.
    while (static_cast<int>(g_irregularWords.size()) < kIrregularWordCapacity && std::getline(in, line)) {
        // getline drops only '\n'; a '\r' left at the end would keep the word from ever matching.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty()) g_irregularWords.push_back(platform::ToLower1252(line));
    }
}

bool IsIrregularWord(std::string_view word) {
    // The box is read at each call, so a change counts without reloading.
    if (!ConfigWindow || !ConfigWindow->IsChecked(cfgid::kKeepIrregular)) return false;
    const std::string lower = platform::ToLower1252(word);
    for (const std::string& w : g_irregularWords)
        if (w == lower) return true;
    return false;
}

const std::vector<std::string>& IrregularWords() {
    return g_irregularWords;
}
