// The voice table, the scan of installed programs and the verified runs of the voice installation packages.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenwoll {

/// One Microsoft voice that Fenwoll installs: its number (InstallVoice's argument), check box, caption,
/// package file (beside the program), detection text (in the installed programs' names) and the words of the
/// missing-package message.
struct VoiceRow {
    int number;
    int checkBox;
    const char* caption;
    const char* package;
    const char* detection;
    const char* messageWords;
};

inline constexpr int kVoiceCount = 7;
const std::array<VoiceRow, kVoiceCount>& VoiceTable();

/// The speech runtime's package and detection text.
inline constexpr const char* kRuntimePackage = "\\SpeechPlatformRuntimex86.msi";
inline constexpr const char* kRuntimeDetection = "Microsoft Server Speech Platform Runtime";
/// What the reports call the runtime.
QString RuntimeDisplayName();

/// The installed flags: index 0 the runtime, 1 to 7 the voices by number. 1 once the scan found the row's
/// detection text; never cleared while the program runs.
inline constexpr int kFlagCount = 8;
extern std::array<int, kFlagCount> g_installedFlags;
void ResetInstalledFlags();

/// A display name longer than this (the scan's name buffer, terminator included) is skipped.
inline constexpr size_t kDisplayNameBuffer = 256;

/// The names of the installed programs, or nothing when the list cannot be read. Linux has no Windows
/// Installer database, so the default source answers nothing; tests install their own.
using InstalledProgramsSource = std::function<std::optional<std::vector<std::string>>()>;
void SetInstalledProgramsSource(InstalledProgramsSource source);

/// Updates g_installedFlags from the installed programs' names (exact, case-sensitive substrings). An unreadable
/// list changes nothing.
void ScanInstalledVoices();
void ScanInstalledVoices(const std::optional<std::vector<std::string>>& displayNames);

/// True when the installed programs' names show the speech runtime (an unreadable list: not installed).
bool IsRuntimeInstalled();

/// The path of a package of the table in a folder ("\\X.msi" in "/opt/t" gives "/opt/t/X.msi"); a folder of any
/// length.
std::string PackagePath(std::string_view folder, std::string_view package);

/// The list of verified packages beside the program: lines "<sha-256 in hex>  <file name>", as sha256sum writes
/// them. A package runs only when its file's digest is listed under its name.
inline constexpr const char* kVerifiedPackagesFile = "paquets-voix.sha256";
/// The program that runs a Windows Installer package ("/i <package> /qb-").
inline constexpr const char* kPackageInstaller = "msiexec";

enum class PackageStatus {
    Installed,              ///< the installer ended with success
    InstalledRestartNeeded, ///< success; the computer must restart to finish
    Missing,                ///< no file under the package's name
    NotVerified,            ///< the file is not in the list of verified packages: never run
    NotStarted,             ///< the installer could not be started
    TimedOut,               ///< the installer had not ended within kPackageTimeoutMs and was stopped
    Failed,                 ///< the installer ended with a failure code
};

struct PackageResult {
    PackageStatus status = PackageStatus::Missing;
    int exitCode = 0;
    bool Succeeded() const {
        return status == PackageStatus::Installed || status == PackageStatus::InstalledRestartNeeded;
    }
};

/// True when the package file's SHA-256 is listed under its file name in the folder's verified list.
bool IsPackageVerified(std::string_view folder, std::string_view package);
/// The same for a copy of the package elsewhere: its digest checked against the package's name in the list.
bool IsFileVerified(std::string_view folder, std::string_view package, const std::string& file1252);

/// How long one installer may run before it is stopped; a voice package installs in a few minutes.
inline constexpr int kPackageTimeoutMs = 20 * 60 * 1000;

/// Runs one package of the folder when it exists and is verified: it is copied into a private temporary folder,
/// the copy is checked and run, and removed afterwards. The wait is bounded by kPackageTimeoutMs; the installer's
/// exit code tells success from failure.
PackageResult RunPackage(std::string_view folder, std::string_view package);

/// The French words for an installer's exit code ("installation annulée"...), empty for a code not listed.
QString ExitCodeMeaning(int exitCode);

/// What one attempted package gave, for the final report.
struct InstallStep {
    QString what; ///< the runtime's name or the voice's caption
    std::string package;
    PackageResult result;
};

/// The steps of an install: the runtime's package first when withRuntime, then the package of each voice
/// number (of the voice table, 1 to kVoiceCount; others are skipped) in the order given, each run and waited for.
std::vector<InstallStep> RunInstallSteps(std::string_view folder, bool withRuntime,
                                         const std::vector<int>& voiceNumbers);

/// The install run: scans, then runs the runtime (not installed, or forced) and each ticked voice (not
/// installed, or forced), in table order. ticked[i] is the box of voice number i + 1.
std::vector<InstallStep> InstallVoices(std::string_view folder, const std::array<bool, kVoiceCount>& ticked,
                                       bool force);

/// The end-of-run message "Fin de l'installation des voix de synthèse ! ", followed by one line per package
/// that failed (with its reason) and per package that needs a restart.
QString FormatInstallReport(const std::vector<InstallStep>& steps);
bool HasFailures(const std::vector<InstallStep>& steps);

/// The message of a missing voice package, with the maker's web address of the build.
QString MissingPackageMessage(const VoiceRow& row);

} // namespace fenwoll
