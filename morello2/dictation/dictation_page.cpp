// The browser of the recognition page: Debian's chromium with a profile folder of its own, and its windows.
#include "morello2/dictation/dictation_page.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/system/safe_file.h"
#include "platform/ui/dialog_service.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int64_t g_startedBrowser = 0;
std::optional<std::string> g_browserOverride;

// The browser that holds a profile writes "host-pid" into the profile's lock link.
int64_t ProfileLockHolder() {
    std::error_code ec;
    const fs::path lock = platform::PathFrom1252(RecognitionProfileFolder()) / "SingletonLock";
    const fs::path target = fs::read_symlink(lock, ec);
    if (ec) return 0;
    const std::string text = target.string();
    const size_t dash = text.rfind('-');
    if (dash == std::string::npos) return 0;
    try {
        return std::stoll(text.substr(dash + 1));
    } catch (...) {
        return 0;
    }
}

// The profile's preferences: the microphone allowed for the pages shipped in the program folder, no question about
// restoring pages or being the default browser, and no offer to translate (its bubble takes the keyboard).
constexpr const char* kPreferences =
    R"({"profile":{"content_settings":{"exceptions":{"media_stream_mic":{"file:///*,*":{"setting":1}}}},)"
    R"("exit_type":"Normal","exited_cleanly":true},"browser":{"check_default_browser":false},)"
    R"("translate":{"enabled":false}})";

} // namespace

std::string RecognitionBrowserProgram() {
    if (g_browserOverride) return *g_browserOverride;
    for (const char* name : {"chromium", "chromium-browser"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

void SetRecognitionBrowserProgram(std::optional<std::string> program) {
    g_browserOverride = std::move(program);
}

std::string RecognitionProfileFolder() {
    return platform::UserFolder(platform::UserPlace::Cache) + "/navigateur-reconnaissance";
}

std::string RecognitionRelayFolder() {
    return g_appFolder + "/reconnaissance/relais";
}

void IncompleteVersionMessage() {
    TraceLine("chromium not found\n");
    platform::ui::MessageBox(
        QString::fromUtf8(
            "Vous exécutez une version incomplète de Tellaro ! \n\nCe problème peut être dû à une mise à jour qui a "
            "été effectuée dans un dossier ne contenant pas la version complète de Tellaro, ou à un problème lors "
            "de l'installation.\n\nRefaites une installation complète du logiciel"),
        QString(), platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
}

void ResetRecognitionProfile() {
    // A profile in use by a running browser is left alone: removing it under the browser breaks the browser.
    if (RecognitionBrowserProcess() != 0) return;
    std::error_code ec;
    const fs::path folder = platform::PathFrom1252(RecognitionProfileFolder());
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "Default", ec);
    if (!WriteFileSafely(platform::PathTo1252(folder / "Default" / "Preferences"), kPreferences))
        TraceLine("Reco profile not written\n");
}

std::vector<std::string> RecognitionBrowserArguments(const std::string& address, int screenWidth) {
    std::vector<std::string> arguments = {
        "--user-data-dir=" + RecognitionProfileFolder(),
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-session-crashed-bubble",
        // The offer to translate the French page would take the keyboard from the page.
        "--disable-features=Translate",
        // The page writes its text to the clipboard through the relay, which may do so while the page's window
        // is not the active one; the relay reads no other page (its matches name only the pages' folder).
        "--load-extension=" + RecognitionRelayFolder(),
        "--disable-extensions-file-access-check",
        // Born off-screen beyond the right edge, so it never shows over the user's work.
        "--window-position=" + std::to_string(screenWidth + 50) + ",50",
        "--window-size=300,300",
        "--app=" + address,
    };
    // The browser refuses to start as root with its sandbox on.
    if (geteuid() == 0) arguments.insert(arguments.begin(), "--no-sandbox");
    return arguments;
}

int64_t LaunchRecognitionBrowser(const std::string& program, const std::string& address, int screenWidth) {
    // A page left listening, out of sight, after the program has gone would keep the microphone: the browser
    // ends with the program.
    static bool endAtQuit = false;
    if (QCoreApplication* app = QCoreApplication::instance(); app && !endAtQuit) {
        endAtQuit = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { EndRecognitionBrowser(); });
    }
    g_startedBrowser =
        platform::Processes().StartDetached(program, RecognitionBrowserArguments(address, screenWidth), g_appFolder);
    return g_startedBrowser;
}

int64_t RecognitionBrowserProcess() {
    // The process runner says whether a process lives: a browser that has died is no browser, at once.
    platform::ProcessRunner& processes = platform::Processes();
    if (processes.IsRunning(g_startedBrowser)) return g_startedBrowser;
    const int64_t holder = ProfileLockHolder();
    if (holder > 0 && holder != getpid() && processes.IsRunning(holder)) return holder;
    return 0;
}

platform::input::WindowId FindRecognitionPageWindow(bool exactTitle) {
    return FindRecognitionBrowserWindowTitled(kRecognitionPageTitle, exactTitle);
}

platform::input::WindowId FindRecognitionBrowserWindowTitled(const char* wanted, bool exactTitle) {
    const int64_t pid = RecognitionBrowserProcess();
    if (pid <= 0) return 0;
    platform::input::InputService& input = platform::input::Input();
    const QString title = QString::fromLatin1(wanted);
    for (const platform::input::WindowId window : input.TopLevelWindows()) {
        if (input.WindowProcessId(window) != pid) continue;
        const QString shown = input.WindowTitle(window);
        if (exactTitle ? shown == title : shown.contains(title)) return window;
    }
    return 0;
}

platform::input::WindowId FindRecognitionBrowserWindow() {
    const int64_t pid = RecognitionBrowserProcess();
    if (pid <= 0) return 0;
    platform::input::InputService& input = platform::input::Input();
    for (const platform::input::WindowId window : input.TopLevelWindows())
        if (input.WindowProcessId(window) == pid) return window;
    return 0;
}

void EndRecognitionBrowser() {
    const int64_t pid = RecognitionBrowserProcess();
    if (pid > 0) {
        const std::string program = RecognitionBrowserProgram();
        const std::string image = program.empty() ? "chromium" : fs::path(program).filename().string();
        platform::Processes().EndProcess(pid, image);
    }
    g_startedBrowser = 0;
}

void ResetRecognitionBrowser() {
    g_startedBrowser = 0;
}
