// The started Morello2 of the shell's tests: temporary folders, fake dialogs and processes, globals reset.
#include "shell_fixture.h"

#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/view_file_policy.h"
#include "morello2/documents/document_services.h"
#include "morello2/documents/work_backup.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/view_reading_tools.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"

#include <QApplication>

#include <fstream>
#include <iterator>

namespace shelltest {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ResetShellGlobals() {
    ResetApplicationGlobals();
    ResetFormattingGlobals();
    ResetFrameGlobals();
    ResetReadingState();
    ResetReadingToolsState();
    ResetTreatmentState();
    // The profiles a start reads stay for the whole program: each test's program starts without them.
    ResetProfileTables();
    g_workBackupCount = 0;
    ResetWorkBackupMessages();
    SetWorkBackupHook({});
    SetPeriodicWorkBackupHook({});
    SetLoadRetryPolicy({});
    SetProjectSettingsHooks({});
}

void ShellTest::SetUp() {
    ResetShellGlobals();
    platform::SetSettingsFolder(m_settings.path().toStdString());
    dialogs = &platform::ui::InstallFakeDialogs();
    platform::SetProcesses(&processes);
    // The program folder is a portable one, so what the program writes lands beside it, where the tests look.
    WriteFile(PathIn(std::string(platform::kPortableMarkerName)), {});
    // Not a first start: the features document would open a reading window of its own.
    WriteFile(PathIn("firstinfo"), "");
}

void ShellTest::TearDown() {
    Stop();
    platform::SetProcesses(nullptr);
    platform::SetSettingsFolder({});
    platform::ui::SetDialogService(nullptr);
    dialogs = nullptr;
    ResetShellGlobals();
}

bool ShellTest::Start(QStringList files) {
    const bool started = StartWithoutEvents(std::move(files));
    QCoreApplication::processEvents();
    return started;
}

bool ShellTest::StartWithoutEvents(QStringList files) {
    app = std::make_unique<CMorello2App>();
    CMorello2App::StartOptions options;
    options.launchFolder = Folder();
    options.programFolder = Folder();
    options.lockFolder = m_lockFolder.path();
    options.files = std::move(files);
    return app->InitInstance(options);
}

void ShellTest::Stop() {
    if (!app) return;
    app->ExitInstance();
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

CMorello2View* ShellTest::View() const {
    return GetActiveEditView();
}

} // namespace shelltest
