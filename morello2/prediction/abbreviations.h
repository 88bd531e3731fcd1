// Morello2's abbreviations: a short form and the text it stands for, kept in "liste-abr-vocal.txt" in the binary
// layout both programs share (abbreviation_list_file.h); the table itself is g_abbreviations of the prediction.
#pragma once

#include "morello2/prediction/abbreviation_list_file.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kAbbreviationFileName = "liste-abr-vocal.txt";
// The table holds 1000 entries; the window admits 999, and a file is read up to as many.
inline constexpr int kAbbreviationCapacity = 1000;
inline constexpr int kAbbreviationLimit = kAbbreviationListLimit;

using AbbreviationTable = std::vector<AbbreviationPair>;

// The place the list is read from (the user's copy, else the shipped one) and written to.
std::string AbbreviationReadPath();
std::string AbbreviationWritePath();

// Reads a list file into the table. False, with the table unchanged, when the file is missing or unreadable;
// *damaged tells whether part of the file had to be left out.
bool ReadAbbreviationFile(const std::string& path, AbbreviationTable& table, bool* damaged = nullptr);
// Writes the table whole or not at all; false (the former file whole) when it could not be written.
bool WriteAbbreviationFile(const std::string& path, const AbbreviationTable& table);

// The index of a short form in the table, without regard to case; -1 when absent.
int FindAbbreviation(const AbbreviationTable& table, std::string_view shortForm);
