// The writing aid's user dictionaries: text files "*.dic" of one "word<TAB>priority" entry a line, among them
// "dico-nouveaux-mots.dic" where new words go. Adding a word with a priority, listing the files, and creating,
// deleting, showing and rewriting one. Shipped dictionaries stay in the program folder; what the user creates or
// changes is written to the user's data folder, whose copy then takes the shipped one's place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace penwick {

inline constexpr std::string_view kDictionaryExtension = ".dic";
inline constexpr int kDictionaryFilesLimit = 250;
inline constexpr int kPriorityMin = 1;
inline constexpr int kPriorityMax = 20;
// A word of a dictionary line: at most this many bytes.
inline constexpr int kDictionaryWordMax = 255;

// The full paths of the dictionaries, in the order of the dictionary lists (by file name).
extern std::vector<std::string> g_dictionaryFiles;

// The "*.dic" files of the user's data folder and of the program folder, by file name (the user's copy of a
// name wins), at most 250.
std::vector<std::string> FindDictionaryFiles();
// g_dictionaryFiles = FindDictionaryFiles().
void RefreshDictionaryFiles();
// The name a list shows: the file name cut before its first point ("dico-nouveaux-mots.dic" gives
// "dico-nouveaux-mots", "a.b.dic" gives "a").
std::string DictionaryDisplayName(std::string_view path);
// The path a dictionary is written to: the user's copy of its file name.
std::string DictionaryWritePath(std::string_view path);
// The new-words dictionary as it is written.
std::string NewWordsDictionaryPath();

// One line of a dictionary: "word\t3\n".
std::string FormatDictionaryLine(std::string_view word, int priority);
// A word a dictionary line can hold: not empty, at most 255 bytes, no blank, tab or line break (a blank would
// shift every later word and priority of the file when it is read back).
bool IsStorableWord(std::string_view word);

enum class AddWordResult { Added, EmptyWord, RefusedWord, FileNotWritten };
// Adds a word with a priority (1 to 20): into the in-memory dictionary at priority x 10, and as one line at the
// end of the dictionary file (the new-words dictionary when dictionaryPath is empty; a shipped dictionary is
// first copied to the user's folder). FileNotWritten: the word is in memory, the file could not be appended to.
AddWordResult AddNewWordToDictionary(std::string_view word, int priority, const std::string& dictionaryPath);
// "Le mot ne peut pas contenir d'espace." for a refused word.
std::string RefusedWordMessage();

// The text of a dictionary as the manager shows it: one "word<TAB>priority\n" line per entry. opened tells
// whether the file could be read.
std::string DictionaryEditorText(const std::string& path, bool* opened = nullptr);
// Writes the manager's text as the dictionary's file (line breaks as "\n"), whole or not at all.
bool WriteDictionaryText(const std::string& path, std::string_view text);
// "problème d'ouverture du  dictionnaire <path> !".
std::string DictionaryOpenProblemMessage(std::string_view path);

// A name the user may give a new dictionary: not empty, no slash or backslash, not "." or "..".
bool IsValidDictionaryName(std::string_view name);
// Creates the empty file "<name>.dic" in the user's folder; an existing dictionary of that name is kept as it
// is. Returns the path, or "" when the name is not valid or the file could not be created.
std::string CreateDictionary(std::string_view name);
// Deletes the user's file of a dictionary; false when nothing could be deleted (a shipped dictionary stays).
bool DeleteDictionary(const std::string& path);

} // namespace penwick
