// Program folder and name mapping between the suite's Windows-style names and Linux paths.
#include "platform/system/paths.h"

#include "platform/system/cp1252.h"

#include <mutex>
#include <system_error>

namespace platform {
namespace {

// Held by AppFolder and SetAppFolder while they touch the string in FolderStorage.
std::mutex g_folderMutex;
std::string& FolderStorage() {
    static std::string folder;
    return folder;
}

std::string ExecutableFolder() {
    std::error_code ec;
    // The link names the running executable itself, whatever the current directory or the name it
    // was started by.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return PathTo1252(exe.parent_path());
}

} // namespace

const std::string& AppFolder() {
    std::lock_guard lock(g_folderMutex);
    std::string& folder = FolderStorage();
    // Empty means not yet known: the folder is looked up once and kept, and SetAppFolder with an
    // empty string has it looked up anew.
    if (folder.empty()) folder = ExecutableFolder();
    return folder;
}

void SetAppFolder(std::string folder) {
    std::lock_guard lock(g_folderMutex);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    FolderStorage() = std::move(folder);
}

std::string MapWindowsName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    // Runs after the backslashes are turned, so ".\debug.txt" also loses its prefix.
    while (out.rfind("./", 0) == 0)
        out.erase(0, 2);
    // "ebc.EXE" becomes "ebc", while a name that is just ".exe" is kept rather than emptied.
    if (out.size() > 4 && ToLower1252(out.substr(out.size() - 4)) == ".exe") out.resize(out.size() - 4);
    return out;
}

std::filesystem::path PathFrom1252(std::string_view name) {
    return std::filesystem::path(Cp1252ToUtf8(name));
}

std::string PathTo1252(const std::filesystem::path& path) {
    return Utf8ToCp1252(path.string());
}

std::string InAppFolder(std::string_view name) {
    std::string mapped = MapWindowsName(name);
    if (!mapped.empty() && mapped.front() == '/') return mapped;
    const std::string& folder = AppFolder();
    return folder + "/" + mapped;
}

bool PathExists(std::string_view name1252) {
    // With an error code the test does not throw: a path that cannot be examined, say below a
    // folder without search permission, counts as absent.
    std::error_code ec;
    return std::filesystem::exists(PathFrom1252(name1252), ec);
}

bool PathIsDirectory(std::string_view name1252) {
    std::error_code ec;
    return std::filesystem::is_directory(PathFrom1252(name1252), ec);
}

} // namespace platform
