// CMainFrame's commands of outside programs and the web: the update check, the web-page import window, the
// browser window, the launchers of the quick-access pane and the grammar corrector's tools.
#include "morello2/frame/main_frame.h"

#include "morello2/app/control_ids.h"
#include "morello2/app/helpers.h"
#include "morello2/documents/antidote_link.h"
#include "morello2/documents/document_windows.h"
#include "morello2/documents/folder_ops.h"
#include "morello2/documents/updates.h"
#include "morello2/documents/web_browser.h"
#include "morello2/documents/web_import.h"
#include "platform/system/desktop_open.h"
#include "platform/system/outside_programs.h"
#include "platform/system/process.h"
#include "platform/system/settings.h"

namespace {

// The launchers of the quick-access pane: the program of the Windows suite each stands for, found through the
// table of outside programs.
struct Launcher {
    int id;
    const char* windowsProgram;
};
constexpr Launcher kLaunchers[] = {
    {kIdWordpad, "wordpad.exe"},      {kIdNotepad, "notepad.exe"},       {kIdOneNote, "onenote.exe"},
    {kIdOfficeWriter, "soffice.exe"}, {kIdOfficeWriter2, "soffice.exe"},
};
constexpr const char* kSearchEntry = "Recherche";
constexpr const char* kDefaultSearchPage = "https://www.google.fr/";

} // namespace

bool LaunchOutsideProgram(const char* windowsProgram) {
    const std::optional<platform::OutsideProgram> program = platform::FindOutsideProgram(windowsProgram);
    // A launcher whose program is missing does nothing visible.
    if (!program) {
        TraceLine(FormatText("%s : no program\n", windowsProgram));
        return false;
    }
    return platform::Processes().StartDetached(program->program, program->arguments) != 0;
}

void CMainFrame::BindWebCommands() {
    OnCommand(kIdCheckForUpdate, [] {
        if (UpdateProgressWindow) UpdateProgressWindow->StartCheck();
    });
    OnCommand(kIdImportWebPage, [] {
        if (WebPageWindow) WebPageWindow->ShowWindow();
    });
    OnCommand(kIdShowWebBrowser, [] {
        if (WebBrowserWindow) WebBrowserWindow->ShowBrowser();
    });
    for (const Launcher& launcher : kLaunchers)
        OnCommand(launcher.id, [program = launcher.windowsProgram] { LaunchOutsideProgram(program); });
    OnCommand(kIdWebSearch, [] {
        platform::OpenWebAddress(
            platform::SettingsStore("Kvx").GetString(kUpdateSection, kSearchEntry, kDefaultSearchPage));
    });
    OnCommand(kIdReadingBarTask, [this] { OnShowReadingBar(); });
    for (int id : {kIdGrammarCorrector, kIdGrammarDefinitions, kIdGrammarDefaultGuide})
        OnCommand(id, [id] { OnGrammarToolCommand(id); });
    for (int i = 0; i < 10; ++i) {
        OnCommand(kIdFirstGrammarTool + i, [id = kIdFirstGrammarTool + i] { OnGrammarToolCommand(id); });
        OnCommand(kIdFirstGrammarGuide + i, [id = kIdFirstGrammarGuide + i] { OnGrammarToolCommand(id); });
    }
    // The portable browser's profile is put back to its template at every start, beside the frame's start-up.
    StartChromeProfileThread();
}
