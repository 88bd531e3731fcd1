// The user's dictionary files: entries, the two folders, the manager's text and new names.
#include "morello2/prediction/user_dictionaries.h"

#include "platform/system/checked_file.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Longest name in bytes for a new dictionary, counted before ".dic" is added.
constexpr std::size_t kNameMax = 120;

// Just these six bytes separate words; the no-break space of code page 1252 (0xA0) is treated as
// part of a word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Accepts an optional leading sign, digits and at most one point or comma, 12 bytes in all: "12",
// "-3" and "0,5" pass; "1.2.3", "3-" and a lone "+" do not, the last for want of a digit.
bool IsWeight(std::string_view token) {
    if (token.empty() || token.size() > 12) return false;
    std::size_t digits = 0, points = 0;
    for (std::size_t k = 0; k < token.size(); ++k) {
        const char c = token[k];
        if (c >= '0' && c <= '9')
            ++digits;
        else if ((c == '.' || c == ',') && points == 0)
            ++points;
        else if (!(k == 0 && (c == '-' || c == '+')))
            return false;
    }
    return digits > 0;
}

std::string Lower(std::string_view text) {
    return platform::ToLower1252(text);
}

// Looks at the folder itself, not at its subfolders. A folder that is missing or cannot be read
// adds nothing and throws nothing.
void AddNamesOf(const std::string& folder1252, std::set<std::string>& lowerSeen, std::vector<std::string>& names) {
    std::error_code ec;
    const fs::path folder = platform::PathFrom1252(folder1252);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one entry whose type cannot be read is skipped without
        // ending the walk, which stops on `ec`.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = platform::PathTo1252(it->path().filename());
        // Five bytes is the shortest possible name, one character and the extension; the test also
        // keeps the subtraction from going below zero. "X.DIC" is accepted, ".dic" alone is not.
        if (name.size() < 5 || Lower(name.substr(name.size() - 4)) != ".dic") continue;
        if (lowerSeen.insert(name).second) names.push_back(name);
    }
}

} // namespace

// DictionaryEditorText writes weighted lines in this same layout, blank before the line feed
// included, so an appended entry passes through the manager unchanged.
std::string FormatDictionaryEntry(std::string_view word, int weight) {
    return std::string(word) + "\t" + std::to_string(weight) + " \n";
}

bool AppendDictionaryEntry(const std::string& path, std::string_view word, int weight) {
    std::error_code ec;
    // The error is not looked at here: if the folder could not be made, the opening below fails
    // and is reported there.
    fs::create_directories(platform::PathFrom1252(path).parent_path(), ec);
    // A pipe, a folder or a link loop under the dictionary's name is refused at once, never waited on.
    platform::CheckedFile checked = platform::OpenChecked(platform::PathFrom1252(path), platform::CheckedMode::Append);
    // From here the stream belongs to this function, which must close it itself.
    std::FILE* file = checked.ReleaseToStdio();
    if (!file) {
        platform::NoteFileEvent("dictionary not written, " + platform::RefusalText(checked) + ": " + path);
        return false;
    }
    const std::string entry = FormatDictionaryEntry(word, weight);
    const bool written = std::fwrite(entry.data(), 1, entry.size(), file) == entry.size();
    // The close stands first in the test so that it happens even after a short write. Its result
    // counts as well, since buffered bytes may fail to reach the disk only at that point.
    return std::fclose(file) == 0 && written;
}

std::vector<std::string> DictionaryFileNames() {
    // One set serves both folders, so a user's copy and the shipped file of the same name give a
    // single entry.
    std::set<std::string> seen;
    std::vector<std::string> names;
    AddNamesOf(platform::AppFolder(), seen, names);
    AddNamesOf(platform::UserFolder(platform::UserPlace::Data), seen, names);
    std::sort(names.begin(), names.end());
    return names;
}

std::string DictionaryReadPath(std::string_view fileName) {
    return platform::ReadFilePath(fileName);
}

std::string DictionaryWritePath(std::string_view fileName) {
    const std::string user = platform::UserFilePath(fileName);
    // An existing copy is returned before any copying, so the words already added to it are kept.
    if (platform::PathExists(user)) return user;
    const std::string shipped = platform::InAppFolder(fileName);
    if (shipped != user && platform::PathExists(shipped)) {
        std::error_code ec;
        fs::copy_file(platform::PathFrom1252(shipped), platform::PathFrom1252(user), ec);
        // The empty path stops AddUserWord from writing: a new file holding only the added word
        // would otherwise take the place of the shipped one.
        if (ec) return {};
    }
    // When neither file exists, the path is still returned and AppendDictionaryEntry creates the
    // file.
    return user;
}

std::string DictionaryEditorText(std::string_view bytes) {
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        // A last line without a line feed runs to the end of the bytes; `at` then passes the size
        // and the loop ends.
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        // Carriage returns count as blanks, so the line ends of Windows files disappear here.
        while (!line.empty() && IsBlank(line.back()))
            line.remove_suffix(1);
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        if (line.empty()) continue;
        // Scans back to the last blank, as the weight is the last token: in "pomme de terre", a
        // tab, "12", the weight starts at 15 and the word, once its tab is trimmed, is the first
        // 14 bytes.
        std::size_t lastStart = line.size();
        while (lastStart > 0 && !IsBlank(line[lastStart - 1]))
            --lastStart;
        std::string_view word = line.substr(0, lastStart);
        while (!word.empty() && IsBlank(word.back()))
            word.remove_suffix(1);
        const std::string_view weight = line.substr(lastStart);
        // A line holding only a number, such as "1998", leaves no word before it and is kept as
        // text.
        if (!word.empty() && IsWeight(weight)) {
            out.append(word);
            out += '\t';
            out.append(weight);
            out += " \n";
        } else {
            out.append(line);
            out += '\n';
        }
    }
    return out;
}

std::string DictionaryFileBytes(std::string_view editorText) {
    std::string out(editorText);
    // The next appended entry must start on its own line; after "chat", a tab and "5" without a
    // line feed, the new word would join the weight. An empty text stays empty.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out;
}

// `name` comes without its extension. Empty is tested first because the next test reads the first
// and last characters.
DictionaryNameProblem CheckNewDictionaryName(std::string_view name) {
    if (name.empty()) return DictionaryNameProblem::Empty;
    if (name.size() > kNameMax || name.front() == '.' || name.front() == ' ' || name.back() == ' ')
        return DictionaryNameProblem::NotAName;
    for (const char c : name) {
        // Accented letters are negative where char is signed ("é" is 0xE9, or -23) and would be
        // refused as control characters without this conversion.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            return DictionaryNameProblem::NotAName;
    }
    const std::string wanted = Lower(std::string(name) + ".dic");
    for (const std::string& existing : DictionaryFileNames())
        if (Lower(existing) == wanted) return DictionaryNameProblem::Exists;
    return DictionaryNameProblem::None;
}

std::string CreateUserDictionary(std::string_view name) {
    // The name is checked again whatever the caller did. A file that appears between this check
    // and the opening is still caught by the CreateNew mode.
    if (CheckNewDictionaryName(name) != DictionaryNameProblem::None) return {};
    const std::string path = platform::UserFilePath(std::string(name) + ".dic");
    // Created only when nothing stands there (not even a link): an existing file is never emptied.
    platform::CheckedFile file = platform::OpenChecked(platform::PathFrom1252(path), platform::CheckedMode::CreateNew);
    if (!file.IsOpen()) {
        platform::NoteFileEvent("dictionary not created, " + platform::RefusalText(file) + ": " + path);
        return {};
    }
    return path;
}

bool IsShippedDictionaryName(std::string_view fileName) {
    // Entries must be in small letters with their extension, since they are compared with the
    // lower-cased file name.
    static constexpr std::string_view kShipped[] = {"dictionnaire-anglais.dic", "dictionnaire-allemand.dic",
                                                    "dictionnaire-espagnol.dic", "dictionnaire-italien.dic",
                                                    "dictionnaire-portugais.dic"};
    const std::string lower = Lower(fileName);
    for (std::string_view name : kShipped)
        if (lower == name) return true;
    return false;
}

bool DeleteUserDictionary(std::string_view fileName) {
    const std::string user = platform::UserFilePath(fileName);
    // Where the user's copy is the program folder's own file (a portable folder), a shipped dictionary stays.
    if (user == platform::InAppFolder(fileName) &&
        (!platform::IsPortableProgramFolder() || IsShippedDictionaryName(fileName)))
        return false;
    std::error_code ec;
    // Removing a file that does not exist is no error but returns false, so a missing copy and a
    // failed deletion give the caller the same answer.
    return fs::remove(platform::PathFrom1252(user), ec) && !ec;
}
