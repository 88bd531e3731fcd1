// The launcher's surroundings for a test: its own folder and settings, the process and dialog fakes, voices.
#pragma once

#include "fenwoll/voice_packages.h"
#include "platform/speech/fake_speech_engine.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/system/settings.h"
#include "platform/ui/dialog_service.h"
#include "portalis/windows_version.h"
#include "support/bounded_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace portalistest {

using tellaro_test::RunEventsFor;
using tellaro_test::WaitFor;

inline platform::speech::VoiceInfo VoiceOf(std::string name, std::string language, bool mbrola = false) {
    platform::speech::VoiceInfo voice;
    voice.token = "test " + language + " " + name;
    voice.name = std::move(name);
    voice.language = std::move(language);
    voice.mbrola = mbrola;
    return voice;
}

class LauncherFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid() && m_settings.isValid());
        m_savedFolder = platform::AppFolder();
        UseFolder(m_folder.path().toStdString());
        platform::SetSettingsFolder(m_settings.path().toStdString());
        platform::SetProcesses(&processes);
        fake = &platform::ui::InstallFakeDialogs();
        portalis::ResetWindowsVersion();
        fenwoll::SetInstalledProgramsSource({});
        InstallVoices({VoiceOf("French (France)", "fr-FR")});
    }
    void TearDown() override {
        platform::speech::InstallEngine(nullptr);
        fenwoll::SetInstalledProgramsSource({});
        platform::SetProcesses(nullptr);
        platform::SetSettingsFolder({});
        platform::SetAppFolder(m_savedFolder);
    }

    // A portable panel folder: its flag files are written beside it, where the tests look.
    void UseFolder(const std::string& folder) {
        m_panelFolder = folder;
        platform::SetAppFolder(folder);
        std::ofstream(InFolder(std::string(platform::kPortableMarkerName)));
    }
    const std::string& Folder() const { return m_panelFolder; }
    std::string InFolder(const std::string& name) const { return Folder() + "/" + name; }

    void InstallVoices(std::vector<platform::speech::VoiceInfo> voices) {
        platform::speech::InstallEngine(std::make_unique<platform::speech::FakeSpeechEngine>(std::move(voices)));
    }

    /// The programs started so far, by path, in order.
    std::vector<std::string> Started() const {
        std::vector<std::string> started;
        for (const auto& call : processes.calls)
            if (call.kind == platform::RecordingProcessRunner::Kind::StartDetached) started.push_back(call.program);
        return started;
    }

    /// The template ids of the modal dialogs run so far, in order.
    std::vector<int> Modals() const {
        std::vector<int> ids;
        for (const auto& shown : fake->shown)
            if (const auto* record = std::get_if<platform::ui::ModalDialogRecord>(&shown))
                ids.push_back(record->templateId);
        return ids;
    }

    /// Leaves the notice page away, so that a test sees only what it is about.
    void NoNotice() { platform::SettingsStore("ZN").WriteString("1.0", "noavert", "1"); }

    platform::RecordingProcessRunner processes;
    platform::ui::FakeDialogService* fake = nullptr;
    QTemporaryDir m_folder;

private:
    QTemporaryDir m_settings;
    std::string m_savedFolder;
    std::string m_panelFolder;
};

} // namespace portalistest
