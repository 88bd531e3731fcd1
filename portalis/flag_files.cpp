// Flag files and profile values of the launcher, and program starts from its folder.
#include "portalis/flag_files.h"

#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/system/settings.h"

#include <fstream>
#include <system_error>

namespace portalis {

std::string InFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path + "/" + std::string(name);
}

bool FlagFileExists(std::string_view name) {
    const std::string path = platform::ReadFilePath(name);
    return platform::PathExists(path) && !platform::PathIsDirectory(path);
}

bool CreateFlagFile(std::string_view name) {
    const std::string path = platform::UserFilePath(name);
    if (platform::PathExists(path) && !platform::PathIsDirectory(path)) return true;
    std::ofstream file(platform::PathFrom1252(path), std::ios::binary | std::ios::app);
    return static_cast<bool>(file);
}

void DeleteFlagFile(std::string_view name) {
    std::error_code error;
    std::filesystem::remove(platform::PathFrom1252(platform::UserFilePath(name)), error);
}

bool ProfileSaysDontShow(std::string_view entry) {
    platform::SettingsStore store(kProfileKey);
    return store.GetString(kProfileSection, entry) == "1";
}

void WriteDontShow(std::string_view entry) {
    platform::SettingsStore store(kProfileKey);
    store.WriteString(kProfileSection, entry, "1");
}

void RememberDontShow(std::string_view name) {
    CreateFlagFile(name);
    WriteDontShow(name);
}

bool StartProgram(std::string_view folder, std::string_view name) {
    return platform::Processes().StartDetached(InFolder(folder, name), {}) != 0;
}

} // namespace portalis
