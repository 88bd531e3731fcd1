// The user's dictionaries: "*.dic" files of words and weights that the pupil and the teacher fill. The shipped
// ones lie in the program folder; a dictionary the user creates, or changes, lives in the user's data folder,
// and a user's copy takes the place of the shipped file of the same name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Priorities of the add-word window; the frequency in memory is priority x 3,000.
inline constexpr int kWordPriorityMin = 1;
inline constexpr int kWordPriorityMax = 20;
// A dictionary file larger than this is not shown in the manager.
inline constexpr std::size_t kDictionaryFileMaxBytes = 32u << 20;

// One line of a dictionary file: the word, a tab, the weight, a blank and a line feed.
std::string FormatDictionaryEntry(std::string_view word, int weight);

// Appends an entry to a dictionary file, creating it (and its folders) when missing; false when it cannot be
// written.
bool AppendDictionaryEntry(const std::string& path, std::string_view word, int weight);

// The names ("x.dic") of the dictionary files of the program folder and of the user's data folder, each once,
// in name order.
std::vector<std::string> DictionaryFileNames();
// Where a dictionary of that file name is read: the user's copy, else the shipped file.
std::string DictionaryReadPath(std::string_view fileName);
// Where it is written: the user's copy. When only the shipped file exists, it is first copied there, so that a
// change adds to the shipped words instead of hiding them. Empty when the copy cannot be made.
std::string DictionaryWritePath(std::string_view fileName);

// The text the dictionary manager shows for a file's bytes: each line that ends with a weight becomes
// "word<TAB>weight <LF>" (a word may hold blanks); a line without one is kept as it stands, so that writing the
// text back loses nothing; empty lines are left out.
std::string DictionaryEditorText(std::string_view bytes);
// The bytes written back from the manager's text: as it stands, with a line feed after a last line that has none.
std::string DictionaryFileBytes(std::string_view editorText);

// Why a name cannot be the name of a new dictionary.
enum class DictionaryNameProblem { None, Empty, NotAName, Exists };
// A new dictionary's name is refused when empty, when it holds a folder separator or a character a file name
// cannot hold, when it is "." or "..", begins with a point or is too long, or when a dictionary of that name
// (without regard to case) already exists in either folder.
DictionaryNameProblem CheckNewDictionaryName(std::string_view name);
// Creates the empty file of a new dictionary in the user's data folder; its path, or empty on failure.
std::string CreateUserDictionary(std::string_view name);
// True for the language dictionaries that ship with the program.
bool IsShippedDictionaryName(std::string_view fileName);
// Deletes the user's copy of a dictionary; false when the user has none (a shipped dictionary stays).
bool DeleteUserDictionary(std::string_view fileName);
