// Adding words to the writing aid's dictionaries and managing their files.
#include "penwick/engine/user_dictionaries.h"

#include "morello2/prediction/dictionary_files.h"
#include "penwick/engine/writing_aid_dictionaries.h"
#include "platform/system/checked_file.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

namespace penwick {

// Dictionaries are gathered from two folders, the user's and the program's, and merged by file
// name into one sorted list, while writes go to the user's folder alone. A listed path may thus
// lie in the program folder although its changes land in a user file of the same name;
// DictionaryWritePath makes that step. Creating, deleting or changing a dictionary leaves
// g_dictionaryFiles as it was, so the caller refreshes or corrects the list afterwards. Paths are
// 1252 byte strings, converted with PathFrom1252 at the file calls.
std::vector<std::string> g_dictionaryFiles;

namespace {

namespace fs = std::filesystem;

std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The size must be strictly greater, so a file named just ".dic" is not taken. The comparison is
// by bytes: "mots.DIC" is not a dictionary here.
bool HasDictionaryExtension(const std::string& name) {
    return name.size() > kDictionaryExtension.size() &&
           name.compare(name.size() - kDictionaryExtension.size(), kDictionaryExtension.size(), kDictionaryExtension) ==
               0;
}

// A folder that cannot be opened sets error and gives an empty iteration, so a missing user folder
// adds nothing and throws nothing. Subfolders are not entered.
void AddFolder(const std::string& folder, std::map<std::string, std::string>& byName) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(platform::PathFrom1252(folder), error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string name = platform::PathTo1252(entry.path().filename());
        if (HasDictionaryExtension(name)) byName.emplace(name, folder + "/" + name);
    }
}

// Whole weights are shown without a point, and the 1e9 bound keeps the cast to long long in range.
// Others lose the zeros to_string adds: 2.5 becomes "2.500000", then "2.5".
std::string PriorityText(float weight) {
    if (std::floor(weight) == weight && std::fabs(weight) < 1e9f) return std::to_string(static_cast<long long>(weight));
    std::string text = std::to_string(weight);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    return text;
}

} // namespace

std::vector<std::string> FindDictionaryFiles() {
    std::map<std::string, std::string> byName;
    // The user's copies first: emplace keeps the first path of a name.
    const std::string userFolder = platform::UserFolder(platform::UserPlace::Data);
    AddFolder(userFolder, byName);
    if (platform::AppFolder() != userFolder) AddFolder(platform::AppFolder(), byName);
    std::vector<std::string> paths;
    for (auto& [name, path] : byName) {
        // The map is already sorted by name, so the limit drops the last names in byte order,
        // whichever folder they come from.
        if (static_cast<int>(paths.size()) >= kDictionaryFilesLimit) break;
        paths.push_back(std::move(path));
    }
    return paths;
}

void RefreshDictionaryFiles() {
    g_dictionaryFiles = FindDictionaryFiles();
}

std::string DictionaryDisplayName(std::string_view path) {
    const std::string name = FileNameOf(path);
    // Without a point find gives npos, and substr then returns the whole name.
    return name.substr(0, name.find('.'));
}

std::string DictionaryWritePath(std::string_view path) {
    return platform::UserFilePath(FileNameOf(path));
}

std::string NewWordsDictionaryPath() {
    return platform::UserFilePath(kUserDictionaryFileName);
}

std::string FormatDictionaryLine(std::string_view word, int priority) {
    return std::string(word) + "\t" + std::to_string(priority) + "\n";
}

bool IsStorableWord(std::string_view word) {
    if (word.empty() || word.size() > static_cast<std::size_t>(kDictionaryWordMax)) return false;
    // The length 7 is given because the set ends with a NUL: built from the literal alone, the
    // view would stop before it and let a NUL through.
    return word.find_first_of(std::string_view(" \t\r\n\v\f\0", 7)) == std::string_view::npos;
}

std::string RefusedWordMessage() {
    return "Le mot ne peut pas contenir d'espace.";
}

AddWordResult AddNewWordToDictionary(std::string_view word, int priority, const std::string& dictionaryPath) {
    if (word.empty()) return AddWordResult::EmptyWord;
    if (!IsStorableWord(word)) return AddWordResult::RefusedWord;
    // Clamped before both uses, so memory and file get the same priority: 0 becomes 1, 35 becomes
    // 20.
    priority = std::clamp(priority, kPriorityMin, kPriorityMax);
    // Memory is served before any file work, so a file that cannot be written does not take the
    // word back.
    InsertWordByFrequency(word, static_cast<float>(priority) * kPriorityToFrequency);

    // Source is where the dictionary is read now, target where it is written. They are equal once
    // the user's copy is in use, and then nothing is copied.
    const std::string source =
        dictionaryPath.empty() ? platform::ReadFilePath(kUserDictionaryFileName) : dictionaryPath;
    const std::string target = dictionaryPath.empty() ? NewWordsDictionaryPath() : DictionaryWritePath(dictionaryPath);
    // The copy has to come before the append: a user file holding just the new word would hide
    // every word of the shipped dictionary of the same name.
    std::error_code error;
    // A shipped dictionary is copied once to the user's folder, where it then grows.
    if (source != target && !fs::exists(platform::PathFrom1252(target), error) &&
        fs::exists(platform::PathFrom1252(source), error))
        fs::copy_file(platform::PathFrom1252(source), platform::PathFrom1252(target), error);
    // A pipe, a folder or a link loop under the dictionary's name is refused at once, never waited on.
    platform::CheckedFile out = platform::OpenChecked(platform::PathFrom1252(target), platform::CheckedMode::Append);
    if (!out.IsOpen()) {
        platform::NoteFileEvent("dictionary not written, " + platform::RefusalText(out) + ": " + target);
        return AddWordResult::FileNotWritten;
    }
    return out.Write(FormatDictionaryLine(word, priority)) ? AddWordResult::Added : AddWordResult::FileNotWritten;
}

// The file is parsed and its entries are written out again, so the editor shows what the reader
// understood and not the raw bytes. Since an empty dictionary also gives an empty text, opened is
// what tells it from an unread one.
std::string DictionaryEditorText(const std::string& path, bool* opened) {
    std::vector<WeightedWord> words;
    const bool read = ReadWeightedWordFile(path, words);
    if (opened) *opened = read;
    std::string text;
    for (const WeightedWord& w : words)
        text.append(w.word).append("\t").append(PriorityText(w.weight)).append("\n");
    return text;
}

// Apart from line breaks the text is stored as given; no word or priority is checked here.
bool WriteDictionaryText(const std::string& path, std::string_view text) {
    std::string content;
    // Replacing line breaks never lengthens the text, so the one extra byte is for the closing
    // line break.
    content.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            content += '\n';
            // The "\n" of a "\r\n" pair is skipped, otherwise each such line would be followed by
            // an empty one. A lone "\r" still counts as a break.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            content += text[i];
        }
    }
    // AddNewWordToDictionary appends straight to the file's end. Without this break, "chat\t3"
    // followed by a new "chien\t2" would become the single line "chat\t3chien\t2". An empty text
    // stays empty.
    if (!content.empty() && content.back() != '\n') content += '\n';
    return platform::WriteFileSafely(platform::PathFrom1252(DictionaryWritePath(path)), content);
}

std::string DictionaryOpenProblemMessage(std::string_view path) {
    return "probl\xE8me d'ouverture du  dictionnaire " + std::string(path) + " !";
}

bool IsValidDictionaryName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Length 3 keeps the NUL in the set, as in IsStorableWord. A slash would let the name lead
    // into another folder.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// A kept dictionary and a new one both return their path, so the result does not tell which of the
// two happened.
std::string CreateDictionary(std::string_view name) {
    if (!IsValidDictionaryName(name)) return {};
    const std::string path = platform::UserFilePath(std::string(name) + std::string(kDictionaryExtension));
    std::error_code error;
    // A dictionary of that name is kept; a folder or a pipe under it is no dictionary.
    if (fs::is_regular_file(platform::PathFrom1252(path), error)) return path;
    platform::CheckedFile out = platform::OpenChecked(platform::PathFrom1252(path), platform::CheckedMode::CreateNew);
    if (!out.IsOpen()) {
        platform::NoteFileEvent("dictionary not created, " + platform::RefusalText(out) + ": " + path);
        return {};
    }
    return path;
}

// The path is first turned into the user's one, so a path in a separate program folder never
// deletes the shipped file. fs::remove returns false without an error when there is no user copy.
// After a deletion, the next search lists a shipped dictionary of that name again.
bool DeleteDictionary(const std::string& path) {
    std::error_code error;
    const std::string userPath = DictionaryWritePath(path);
    return fs::remove(platform::PathFrom1252(userPath), error) && !error;
}

} // namespace penwick
