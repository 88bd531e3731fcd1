// Flag files and profile values of the launcher, and program starts from its folder that say when they fail.
#include "portalis/flag_files.h"

#include "platform/system/checked_file.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/system/settings.h"
#include "platform/ui/dialog_service.h"

#include <QString>

#include <filesystem>
#include <system_error>

namespace portalis {

// Yes/no choices are remembered in two separate places, a file whose mere presence is the answer
// and a settings value equal to "1", and programs are started by a path joined from folder and
// name. A flag is looked up through ReadFilePath but made and removed through UserFilePath, so one
// that is found is not always one that DeleteFlagFile can remove. Paths pass through PathFrom1252
// before std::filesystem sees them.
std::string InFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // "/opt/panel//" and "Penwick" give "/opt/panel/Penwick". An empty folder and "/" both end up
    // empty here, so the result is then "/Penwick", at the root.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path + "/" + std::string(name);
}

namespace {

bool IsRegularFile(const std::string& path) {
    // With an error code the test does not throw: a path that is missing or cannot be examined
    // gives false.
    std::error_code error;
    return std::filesystem::is_regular_file(platform::PathFrom1252(path), error);
}

} // namespace

bool FlagFileExists(std::string_view name) {
    // Only a file counts: a folder, a pipe or a link to nothing under the flag's name is no flag.
    return IsRegularFile(platform::ReadFilePath(name));
}

bool CreateFlagFile(std::string_view name) {
    const std::string path = platform::UserFilePath(name);
    if (IsRegularFile(path)) return true;
    platform::CheckedFile file = platform::OpenChecked(platform::PathFrom1252(path), platform::CheckedMode::Append);
    if (!file.IsOpen()) platform::NoteFileEvent("flag file not made, " + platform::RefusalText(file) + ": " + path);
    return file.IsOpen();
}

void DeleteFlagFile(std::string_view name) {
    // A file that is already gone is no error, and a failed removal is not reported to the caller.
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
    // The result is ignored on purpose of order: the profile value is written even when the file
    // could not be made, and the panel accepts either one.
    CreateFlagFile(name);
    WriteDontShow(name);
}

bool StartProgram(std::string_view folder, std::string_view name) {
    return platform::Processes().StartDetached(InFolder(folder, name), {}) != 0;
}

bool StartProgramOrSay(std::string_view folder, std::string_view name) {
    if (StartProgram(folder, name)) return true;
    const QString program = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    const QString where = QString::fromStdString(platform::PathFrom1252(folder).string());
    // Tested only after the failed start, to choose between "could not start" and "not found".
    const bool present = platform::PathExists(InFolder(folder, name));
    const QString text =
        present ? QString::fromUtf8("Le programme « %1 » n'a pas pu démarrer.\n\nDossier : %2").arg(program, where)
                : QString::fromUtf8("Le programme « %1 » est introuvable dans le dossier :\n%2").arg(program, where);
    platform::ui::MessageBox(text, QStringLiteral("Portalis"), platform::ui::MessageButtons::Ok,
                             platform::ui::MessageIcon::Warning);
    return false;
}

} // namespace portalis
