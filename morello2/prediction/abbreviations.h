// Abbreviations: a short form and the text it stands for, their table in memory and the binary file that keeps
// them. Penwick keeps its own list in a file of the same layout under another name, read and written here too.
//
// The file: little-endian, no header: a 32-bit count, then per entry a 32-bit length and that many bytes of the
// short form, a 32-bit length and that many bytes of its text (code page 1252, no terminator). An empty table is
// the four bytes of a zero count.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr std::string_view kAbbreviationFileName = "liste-abr-vocal.txt";
// The table holds 1000 entries; the window admits 999, and a file is read up to as many.
inline constexpr int kAbbreviationCapacity = 1000;
inline constexpr int kAbbreviationLimit = 999;
// A file larger than this is not a list of abbreviations and is not read.
inline constexpr std::size_t kAbbreviationFileMaxBytes = 16u << 20;

using AbbreviationTable = std::vector<std::pair<std::string, std::string>>;

// What a file gave: the entries read whole, in file order, and whether the file held more than could be read
// (a count beyond the limit, a negative count or length, a length running past the end).
struct AbbreviationFile {
    AbbreviationTable entries;
    bool damaged = false;
};

// Reads the entries of a file's bytes as far as they are sound, at most kAbbreviationLimit of them.
AbbreviationFile ParseAbbreviationFile(std::string_view bytes);
// The bytes of a file holding the table.
std::string FormatAbbreviationFile(const AbbreviationTable& table);

// The place a list is read from (the user's copy, else the shipped one) and written to, by file name.
std::string AbbreviationReadPath(std::string_view fileName = kAbbreviationFileName);
std::string AbbreviationWritePath(std::string_view fileName = kAbbreviationFileName);

// Reads a list file into the table. False, with the table unchanged, when the file is missing or unreadable;
// *damaged tells whether part of the file had to be left out.
bool ReadAbbreviationFile(const std::string& path, AbbreviationTable& table, bool* damaged = nullptr);
// Writes the table whole or not at all; false (the former file whole) when it could not be written.
bool WriteAbbreviationFile(const std::string& path, const AbbreviationTable& table, std::string* error = nullptr);

// The index of a short form in the table, without regard to case; -1 when absent.
int FindAbbreviation(const AbbreviationTable& table, std::string_view shortForm);
