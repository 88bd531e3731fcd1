// The binary file of an abbreviation list, as both programs keep it (Morello2 and the writing aid, under their
// own file names): little-endian, no header and no terminator: a signed 32-bit count, then for each entry the
// 32-bit length and the bytes (code page 1252, no terminating zero) of the abbreviation, then the same for the
// text it stands for (which may hold line breaks).
#pragma once

#include <string>
#include <utility>
#include <vector>

// One entry: the abbreviation and its text.
using AbbreviationPair = std::pair<std::string, std::string>;

// The most entries a list holds.
inline constexpr int kAbbreviationListLimit = 999;

struct AbbreviationFileResult {
    bool opened = false; // the file exists and could be read
    bool whole = false;  // every entry the count announced was read, and nothing follows them
};

// Reads the entries of a file, at most `limit`. The file is not trusted: a negative count, a length that runs
// past the end of the file or a truncated entry ends the reading with the entries read so far (whole false);
// entries beyond the limit are left out. When the file cannot be opened the list is left as it was. A file read
// in part is remembered: the first write over it keeps it aside first (see WriteAbbreviationListFile).
AbbreviationFileResult ReadAbbreviationListFile(const std::string& path, std::vector<AbbreviationPair>& entries,
                                                int limit = kAbbreviationListLimit);

// The bytes of the file for a list (an empty list gives the four bytes of a count 0).
std::string EncodeAbbreviationList(const std::vector<AbbreviationPair>& entries);

// Writes the file whole or not at all (the former file stays when anything fails); false on failure. When this
// run read the file in part, it is first copied beside itself as "<name>.abime-<date>", so the entries that
// could not be read are not lost with it; the write is refused when that copy cannot be made.
bool WriteAbbreviationListFile(const std::string& path, const std::vector<AbbreviationPair>& entries);

// The copy kept by the last write over a damaged list (empty when none was kept).
std::string LastDamagedListCopy();
