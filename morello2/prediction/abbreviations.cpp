// Morello2's abbreviation file: its place, its reading and writing through the shared layout, the short-form search.
#include "morello2/prediction/abbreviations.h"

#include "platform/system/cp1252.h"
#include "platform/system/folders.h"

std::string AbbreviationReadPath() {
    return platform::ReadFilePath(kAbbreviationFileName);
}

std::string AbbreviationWritePath() {
    return platform::UserFilePath(kAbbreviationFileName);
}

// Reads into a local table, so the caller's one is replaced only after a successful opening. A
// damaged file still returns true, with the entries that could be read; a file that cannot be
// opened returns false with *damaged false.
bool ReadAbbreviationFile(const std::string& path, AbbreviationTable& table, bool* damaged) {
    AbbreviationTable read;
    const AbbreviationFileResult result = ReadAbbreviationListFile(path, read, kAbbreviationLimit);
    if (damaged) *damaged = result.opened && !result.whole;
    if (!result.opened) return false;
    table = std::move(read);
    return true;
}

bool WriteAbbreviationFile(const std::string& path, const AbbreviationTable& table) {
    return WriteAbbreviationListFile(path, table);
}

// Both sides are put in lower case, so "BJR" finds "bjr". The scan runs from the start: with
// duplicates, the lowest index wins.
int FindAbbreviation(const AbbreviationTable& table, std::string_view shortForm) {
    const std::string wanted = platform::ToLower1252(shortForm);
    for (std::size_t k = 0; k < table.size(); ++k)
        if (platform::ToLower1252(table[k].first) == wanted) return static_cast<int>(k);
    return -1;
}
