// The writing aid's abbreviations: the list of (abbreviation, text) entries that the suggestion list offers, and
// its file "liste-abr.txt" (the shared binary abbreviation layout).
#pragma once

#include "morello2/prediction/abbreviation_list_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace penwick {

inline constexpr std::string_view kAbbreviationFileName = "liste-abr.txt";
// The table holds at most this many entries.
inline constexpr int kAbbreviationMax = kAbbreviationListLimit;

// The entries in insertion order: the shared table the suggestion list reads (g_abbreviations).
std::vector<AbbreviationPair>& Abbreviations();

// Where the file is read (the user's copy, else the shipped one) and written (the user's copy).
std::string AbbreviationReadPath();
std::string AbbreviationWritePath();

// Reads the file into the table; a missing file leaves the table as it was (empty at start). A damaged file
// gives the entries that could be read.
AbbreviationFileResult LoadAbbreviations();
// Writes the table to the file; false when it could not be written (the table keeps its entries).
bool SaveAbbreviations();

enum class AbbreviationAdd { Added, TableFull, Duplicate, EmptyText, EmptyKey };
// Checks, in this order, the room left, a key already used (exact comparison), an empty text and an empty key;
// adds the entry at the end when all pass. Does not write the file.
AbbreviationAdd AddAbbreviation(std::string_view key, std::string_view text);
// The message (1252) of a refused entry; "" for Added.
std::string AbbreviationAddMessage(AbbreviationAdd result, std::string_view key);
// Removes entry i (later entries move down); false when i is not an entry.
bool RemoveAbbreviation(int index);
// Whether a word is one of the abbreviations (the typed form); false for an empty word.
bool IsAbbreviationKey(std::string_view word);
void RemoveAllAbbreviations();

} // namespace penwick
