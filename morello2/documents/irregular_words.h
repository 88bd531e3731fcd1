// The irregular-word list that the syllable treatment leaves uncut while box 13175 is ticked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kIrregularWordCapacity = 500;
inline constexpr const char* kIrregularWordFileName = "liste-mots-irreguliers.txt";

// Reads "liste-mots-irreguliers.txt" of the program folder: one word a line, lower-cased, blank lines skipped,
// the first kIrregularWordCapacity words kept. A missing file leaves the list empty.
void LoadIrregularWords();

// True when box 13175 "Ne pas découper les mots irréguliers" of the syllable settings window is ticked and the
// word equals a loaded word without regard to case.
bool IsIrregularWord(std::string_view word);

// The words loaded.
const std::vector<std::string>& IrregularWords();
