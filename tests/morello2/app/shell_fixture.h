// A started Morello2 in a temporary program folder with fake dialogs and processes, for the shell's tests.
#pragma once

#include "morello2/app/morello2_app.h"
#include "morello2/app/morello2_view.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"
#include "support/bounded_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace shelltest {

using tellaro_test::RunEventsFor;
using tellaro_test::WaitFor;

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Puts every process-wide group of the shell back to its start values.
void ResetShellGlobals();

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application in the program folder; false when InitInstance refused.
    bool Start(QStringList files = {});
    // The same without the turn of events after it: the tool windows that wait for their first use still wait.
    bool StartWithoutEvents(QStringList files = {});
    // Ends the application and deletes its frame.
    void Stop();

    std::string Folder() const { return m_folder.path().toStdString(); }
    std::string PathIn(const std::string& name) const { return Folder() + "/" + name; }
    CMorello2View* View() const;

    QTemporaryDir m_folder;
    QTemporaryDir m_lockFolder;
    QTemporaryDir m_settings;
    platform::ui::FakeDialogService* dialogs = nullptr;
    platform::RecordingProcessRunner processes;
    std::unique_ptr<CMorello2App> app;
};

} // namespace shelltest
