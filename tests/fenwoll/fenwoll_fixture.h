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
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fenwolltest {

inline std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

/// The recording fake with an answer per package: the exit code of each package's installer by its file name.
/// It keeps the content of every file it was given to run, as the installer read it.
class ScriptedRunner : public platform::RecordingProcessRunner {
public:
    platform::ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                                       int timeoutMs, const std::string& workingFolder = {}) override {
        platform::ProcessResult result =
            RecordingProcessRunner::RunAndWait(program, arguments, timeoutMs, workingFolder);
        if (arguments.size() > 1) {
            std::ifstream file(arguments[1], std::ios::binary);
            ran.push_back({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
        }
        if (beforeAnswer) beforeAnswer();
        for (const auto& [path, answer] : answers)
            if (arguments.size() > 1 && BaseName(arguments[1]) == BaseName(path)) return answer;
        return result;
    }
    std::map<std::string, platform::ProcessResult> answers;
    std::vector<std::string> ran;
    std::function<void()> beforeAnswer;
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
        // Each package runs from a private copy under its own name: the name tells which one it was.
        for (const auto& call : processes.calls)
            if (call.kind == platform::RecordingProcessRunner::Kind::RunAndWait && call.arguments.size() == 3)
                packages.push_back(Folder() + "/" + BaseName(call.arguments[1]));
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
