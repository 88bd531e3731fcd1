// A program folder and a settings folder of their own, the process fake and the installed-programs list.
#pragma once

#include "fenwoll/voice_packages.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/system/settings.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fenwolltest {

/// The recording fake with an answer per package: the exit code of each package's installer by its path.
class ScriptedRunner : public platform::RecordingProcessRunner {
public:
    platform::ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                                       int timeoutMs, const std::string& workingFolder = {}) override {
        platform::ProcessResult result =
            RecordingProcessRunner::RunAndWait(program, arguments, timeoutMs, workingFolder);
        for (const auto& [path, answer] : answers)
            if (arguments.size() > 1 && arguments[1] == path) return answer;
        return result;
    }
    std::map<std::string, platform::ProcessResult> answers;
};

class FenwollFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid() && m_settings.isValid());
        m_savedFolder = platform::AppFolder();
        platform::SetAppFolder(Folder());
        platform::SetSettingsFolder(m_settings.path().toStdString());
        platform::SetProcesses(&processes);
        fenwoll::ResetInstalledFlags();
        fenwoll::SetInstalledProgramsSource([this] { return installed; });
    }
    void TearDown() override {
        fenwoll::SetInstalledProgramsSource({});
        fenwoll::ResetInstalledFlags();
        platform::SetProcesses(nullptr);
        platform::SetSettingsFolder({});
        platform::SetAppFolder(m_savedFolder);
    }

    std::string Folder() const { return m_folder.path().toStdString(); }

    /// Writes a package file beside the program ("\\X.msi" or "X.msi") and returns its path.
    std::string AddPackage(const std::string& package, const std::string& content = "MSI package") {
        const std::string path = fenwoll::PackagePath(Folder(), package);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    /// Lists a package in the verified list with the digest of its present content.
    void Verify(const std::string& package) {
        const std::string path = fenwoll::PackagePath(Folder(), package);
        std::ifstream file(path, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha256).toHex();
        std::string name = package;
        if (!name.empty() && name.front() == '\\') name.erase(name.begin());
        std::ofstream(fenwoll::PackagePath(Folder(), fenwoll::kVerifiedPackagesFile), std::ios::app)
            << digest.toStdString() << "  " << name << "\n";
    }

    /// A present and verified package.
    std::string AddVerified(const std::string& package) {
        const std::string path = AddPackage(package, "package " + package);
        Verify(package);
        return path;
    }

    /// The packages the installer was asked to run, in order.
    std::vector<std::string> RunPackages() const {
        std::vector<std::string> packages;
        for (const auto& call : processes.calls)
            if (call.kind == platform::RecordingProcessRunner::Kind::RunAndWait && call.arguments.size() == 3)
                packages.push_back(call.arguments[1]);
        return packages;
    }

    ScriptedRunner processes;
    std::optional<std::vector<std::string>> installed = std::vector<std::string>{};

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_settings;
    std::string m_savedFolder;
};

} // namespace fenwolltest
