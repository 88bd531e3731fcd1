// Writing of the lexicon's files, each whole or not at all.
#pragma once

#include "morello2/prediction/dictionary_files.h"

#include <string>
#include <utility>
#include <vector>

namespace lexicon {

// "dic.lib", "dcp.lib" and "dico-ent.txt" are written by the program's own writers (dictionary_files.h), which
// share their formats with the loaders. These two are the plain text files the program only reads.

// "word<TAB>weight" lines, as the weighted word files ("*.dic") hold them.
bool WriteWeightedWords(const std::string& path, const std::vector<std::pair<std::string, int>>& words);
// One word a line.
bool WriteWordLines(const std::string& path, const std::vector<std::string>& words);

} // namespace lexicon
