// The voice table, the installed-programs scan, verified package runs and the truthful end-of-run report.
#include "fenwoll/voice_packages.h"

#include "fenwoll/control_ids.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef TELLARO_MAKER_WEB_ADDRESS
// Decides which speech packages to run, runs them through the Windows Installer and words the
// outcome in French. InstallVoices scans the installed programs' names into g_installedFlags,
// picks the packages to run and passes them to RunInstallSteps, which calls RunPackage for each.
// RunPackage returns a PackageResult, kept in an InstallStep, from which HasFailures and
// FormatInstallReport draw the final message. Paths travel as Windows-1252 strings and are
// converted where the file system is reached.
#define TELLARO_MAKER_WEB_ADDRESS "tellaro.example"
#endif

namespace fenwoll {

std::array<int, kFlagCount> g_installedFlags{};

// A scan only ever sets flags, so this is needed before a scan that should also notice removed
// programs.
void ResetInstalledFlags() {
    g_installedFlags.fill(0);
}

// Row n must stay at index n - 1, because RunInstallSteps finds a voice by that position. Each
// package name starts with one backslash, which FileName strips and FormatInstallReport cuts off.
const std::array<VoiceRow, kVoiceCount>& VoiceTable() {
    static const std::array<VoiceRow, kVoiceCount> table{{
        {1, installerid::kHortense, "Voix Microsoft d'Hortense ( Française )", "\\MSSpeech_TTS_fr-FR_Hortense.msi",
         "(fr-FR, Hortense)", "française d'Hortense"},
        {2, installerid::kHazel, "Voix Microsoft d'Hazel ( Anglaise )", "\\MSSpeech_TTS_en-GB_Hazel.msi",
         "(en-GB, Hazel)", "anglaise d'Hazel"},
        {3, installerid::kHedda, "Voix Microsoft d'Hedda( Allemande )", "\\MSSpeech_TTS_de-DE_Hedda.msi",
         "(de-DE, Hedda)", "allemande d'Hedda"},
        {4, installerid::kHelena, "Voix Microsoft d'Helena( Espagnole )", "\\MSSpeech_TTS_es-ES_Helena.msi",
         "(es-ES, Helena)", "espagnole d'Helena"},
        {5, installerid::kHarmonie, "Voix Microsoft d'Harmonie ( Canadienne francophone )",
         "\\MSSpeech_TTS_fr-CA_Harmonie.msi", "(fr-CA, Harmonie)", "francophone canadienne d'Harmonie"},
        {6, installerid::kLucia, "Voix Microsoft de Lucia ( Italienne )", "\\MSSpeech_TTS_it-IT_Lucia.msi",
         "(it-IT, Lucia)", "italienne de Lucia"},
        {7, installerid::kHanna, "Voix Microsoft d'Hanna ( Néerlandaise )", "\\MSSpeech_TTS_nl-NL_Hanna.msi",
         "(nl-NL, Hanna)", "néerlandaise d'Hanna"},
    }};
    return table;
}

QString RuntimeDisplayName() {
    return QString::fromUtf8("Plate-forme vocale Microsoft (Speech Platform Runtime)");
}

namespace {

// Empty until SetInstalledProgramsSource is called, so callers test it before calling it: an empty
// std::function throws when called.
InstalledProgramsSource& Source() {
    static InstalledProgramsSource source;
    return source;
}

struct ExitCodeText {
    int code;
    const char* text;
};

constexpr ExitCodeText kExitCodes[] = {
    {1601, "le service d'installation n'est pas disponible"},
    {1602, "installation annulée"},
    {1603, "erreur fatale pendant l'installation"},
    {1618, "une autre installation est déjà en cours"},
    {1619, "le paquet d'installation ne peut pas être ouvert"},
    {1620, "le paquet d'installation n'est pas valide"},
    {1625, "installation interdite par la stratégie du système"},
    {1633, "le paquet d'installation est prévu pour une autre plateforme"},
    {1638, "une autre version de ce produit est déjà installée"},
};

// These two codes are successes that need a restart. RunPackage handles them before it reports a
// failure, so kExitCodes has no text for them.
constexpr int kRestartRequired = 3010;
constexpr int kRestartInitiated = 1641;

// Turns "\\X.msi" into "X.msi". A name without a leading slash, such as kVerifiedPackagesFile,
// passes unchanged, and slashes further inside are kept.
QString FileName(std::string_view package) {
    std::string name(package);
    while (!name.empty() && (name.front() == '\\' || name.front() == '/'))
        name.erase(name.begin());
    return platform::FromCp1252(name);
}

// Gives the words for a status that is not a success; the two successes give an empty string. The
// path is used only for a missing file.
QString Reason(const PackageResult& result, const std::string& path) {
    switch (result.status) {
    case PackageStatus::Missing:
        return QString::fromUtf8("fichier d'installation absent (%1)").arg(platform::FromCp1252(path));
    case PackageStatus::NotVerified:
        return QString::fromUtf8("fichier d'installation non vérifié, il n'a pas été lancé");
    case PackageStatus::NotStarted:
        return QString::fromUtf8("le programme d'installation « %1 » n'a pas pu être lancé")
            .arg(QString::fromUtf8(kPackageInstaller));
    case PackageStatus::TimedOut:
        // 20 * 60 * 1000 ms divided by 60000 gives 20 minutes, so the text follows the constant.
        return QString::fromUtf8("l'installation n'était pas finie au bout de %1 minutes, elle a été arrêtée")
            .arg(kPackageTimeoutMs / 60000);
    case PackageStatus::Failed: {
        // Code 1618 gives "échec (code de sortie 1618 : une autre installation est déjà en
        // cours)"; a code outside the table, such as 42, gives "échec (code de sortie 42)".
        const QString meaning = ExitCodeMeaning(result.exitCode);
        return meaning.isEmpty()
                   ? QString::fromUtf8("échec (code de sortie %1)").arg(result.exitCode)
                   : QString::fromUtf8("échec (code de sortie %1 : %2)").arg(result.exitCode).arg(meaning);
    }
    case PackageStatus::Installed:
    case PackageStatus::InstalledRestartNeeded:
        break;
    }
    return {};
}

} // namespace

void SetInstalledProgramsSource(InstalledProgramsSource source) {
    Source() = std::move(source);
}

// With no source set, the scan receives an empty optional and leaves the flags as they are.
void ScanInstalledVoices() {
    ScanInstalledVoices(Source() ? Source()() : std::optional<std::vector<std::string>>{});
}

void ScanInstalledVoices(const std::optional<std::vector<std::string>>& displayNames) {
    if (!displayNames) return;
    for (const std::string& name : *displayNames) {
        // The limit counts a terminator, so 255 bytes is the longest name accepted.
        if (name.empty() || name.size() >= kDisplayNameBuffer) continue;
        if (!g_installedFlags[0] && name.find(kRuntimeDetection) != std::string::npos) g_installedFlags[0] = 1;
        // A name containing "(de-DE, Hedda)" sets flag 3. The row's number is the index, since
        // slot 0 belongs to the runtime.
        for (const VoiceRow& row : VoiceTable())
            if (!g_installedFlags[row.number] && name.find(row.detection) != std::string::npos)
                g_installedFlags[row.number] = 1;
    }
}

// Asks the source afresh instead of reading g_installedFlags, so earlier scans do not affect the
// answer. The length limit of the scan does not apply here.
bool IsRuntimeInstalled() {
    const auto names = Source() ? Source()() : std::optional<std::vector<std::string>>{};
    if (!names) return false;
    for (const std::string& name : *names)
        if (name.find(kRuntimeDetection) != std::string::npos) return true;
    return false;
}

// Trailing slashes are dropped before one is added, so "/opt/t" and "/opt/t//" give the same path.
// The root folder "/" shrinks to nothing and gives "/X.msi".
std::string PackagePath(std::string_view folder, std::string_view package) {
    std::string path(folder);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path + "/" + platform::ToCp1252(FileName(package));
}

bool IsPackageVerified(std::string_view folder, std::string_view package) {
    return IsFileVerified(folder, package, PackagePath(folder, package));
}

// The digest comes from file1252 but the name from package, so a copy stored elsewhere is still
// matched against the package's own entry.
bool IsFileVerified(std::string_view folder, std::string_view package, const std::string& file1252) {
    std::ifstream list(platform::PathFrom1252(PackagePath(folder, kVerifiedPackagesFile)));
    // Without a list no package counts as verified, so none is run.
    if (!list) return false;
    QFile file(QString::fromStdString(platform::PathFrom1252(file1252).string()));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the file to its end in pieces; a read error counts as not verified.
    if (!hash.addData(&file)) return false;
    const std::string digest = hash.result().toHex().toStdString();
    const std::string name = platform::ToCp1252(FileName(package));
    std::string line;
    while (std::getline(list, line)) {
        // A list saved with Windows line ends leaves a carriage return here, which would become
        // part of the name and prevent a match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string listedDigest, listedName;
        // Blank lines have no first field and are skipped.
        if (!(fields >> listedDigest)) continue;
        // Takes the whole rest of the line after the separating blanks, so a file name may contain
        // spaces.
        std::getline(fields >> std::ws, listedName);
        // sha256sum puts an asterisk before the name of a file read in binary mode.
        if (!listedName.empty() && listedName.front() == '*') listedName.erase(listedName.begin());
        // The equal length also guards the loop below, which indexes listedDigest up to
        // digest.size().
        if (listedName != name || listedDigest.size() != digest.size()) continue;
        bool same = true;
        // toHex gives lower-case digits, so the listed ones are lowered to let an upper-case list
        // match. The cast is needed because tolower is undefined for negative values.
        for (size_t i = 0; i < digest.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(listedDigest[i])) == digest[i];
        // A different digest does not end the search: a name may be listed several times, and one
        // matching line is enough.
        if (same) return true;
    }
    return false;
}

PackageResult RunPackage(std::string_view folder, std::string_view package) {
    const std::string path = PackagePath(folder, package);
    // A folder that bears the package's name counts as missing too.
    if (!platform::PathExists(path) || platform::PathIsDirectory(path)) return {PackageStatus::Missing, 0};
    // The package is copied into a private folder, and that copy is checked and run: the file beside the
    // program (on a shared or removable disk) could be changed between the check and the run.
    QTemporaryDir privateFolder(QDir::tempPath() + QStringLiteral("/tellaro-voice-XXXXXX"));
    // privateFolder must live until the installer has ended, because its destructor deletes the
    // folder with the copy. This also cleans up on each early return.
    if (!privateFolder.isValid()) return {PackageStatus::NotStarted, 0};
    const std::string copy = platform::ToCp1252(privateFolder.filePath(FileName(package)));
    std::error_code error;
    // The error_code form reports a failed copy instead of throwing; such a failure, for instance
    // an unreadable file, is reported as Missing.
    std::filesystem::copy_file(platform::PathFrom1252(path), platform::PathFrom1252(copy), error);
    if (error) return {PackageStatus::Missing, 0};
    if (!IsFileVerified(folder, package, copy)) return {PackageStatus::NotVerified, 0};
    // "/i" installs the package and "/qb-" shows basic progress without modal dialogs. The call
    // blocks until the installer ends or the time is up.
    const platform::ProcessResult run =
        platform::Processes().RunAndWait(kPackageInstaller, {"/i", copy, "/qb-"}, kPackageTimeoutMs);
    // The order matters: the exit code means something only for an installer that both started and
    // finished.
    if (!run.started) return {PackageStatus::NotStarted, 0};
    if (!run.finished) return {PackageStatus::TimedOut, 0};
    if (run.exitCode == 0) return {PackageStatus::Installed, 0};
    if (run.exitCode == kRestartRequired || run.exitCode == kRestartInitiated)
        return {PackageStatus::InstalledRestartNeeded, run.exitCode};
    return {PackageStatus::Failed, run.exitCode};
}

QString ExitCodeMeaning(int exitCode) {
    for (const ExitCodeText& row : kExitCodes)
        if (row.code == exitCode) return QString::fromUtf8(row.text);
    return {};
}

std::vector<InstallStep> RunInstallSteps(std::string_view folder, bool withRuntime,
                                         const std::vector<int>& voiceNumbers) {
    std::vector<InstallStep> steps;
    // The result is stored but not looked at, so a failed package, even the runtime's, does not
    // stop the ones after it.
    if (withRuntime) steps.push_back({RuntimeDisplayName(), kRuntimePackage, RunPackage(folder, kRuntimePackage)});
    for (const int number : voiceNumbers) {
        // Keeps the index below within the table: number 0 would turn into a huge size_t, and 8
        // would be one past the end.
        if (number < 1 || number > kVoiceCount) continue;
        const VoiceRow& row = VoiceTable()[size_t(number - 1)];
        steps.push_back({QString::fromUtf8(row.caption), row.package, RunPackage(folder, row.package)});
    }
    return steps;
}

std::vector<InstallStep> InstallVoices(std::string_view folder, const std::array<bool, kVoiceCount>& ticked,
                                       bool force) {
    // Must come before the choices below, which read the flags that it sets.
    ScanInstalledVoices();
    std::vector<int> voices;
    // With voice 3 ticked and flag 3 set, Hedda is left out unless force is on. Force never adds a
    // voice that was not ticked.
    for (const VoiceRow& row : VoiceTable())
        if (ticked[row.number - 1] && (!g_installedFlags[row.number] || force)) voices.push_back(row.number);
    // The runtime does not depend on the boxes: if its flag is 0 it is run even when no voice is
    // ticked.
    return RunInstallSteps(folder, !g_installedFlags[0] || force, voices);
}

bool HasFailures(const std::vector<InstallStep>& steps) {
    for (const InstallStep& step : steps)
        if (!step.result.Succeeded()) return true;
    return false;
}

// An empty list of steps, or one with plain successes only, gives just the first sentence.
QString FormatInstallReport(const std::vector<InstallStep>& steps) {
    QString text = QString::fromUtf8("Fin de l'installation des voix de synthèse ! ");
    QStringList failures, restarts;
    for (const InstallStep& step : steps) {
        if (step.result.status == PackageStatus::InstalledRestartNeeded) restarts << QStringLiteral("- ") + step.what;
        // Past this point the step has failed. Its package name must not be empty, since substr(1)
        // drops the leading backslash and would throw on an empty string.
        if (step.result.Succeeded()) continue;
        // The folder is not known here; the reason names the package file instead of its path.
        failures << QStringLiteral("- %1 : %2").arg(step.what, Reason(step.result, step.package.substr(1)));
    }
    if (!failures.isEmpty())
        text += QString::fromUtf8("\n\nCes installations n'ont pas abouti :\n") + failures.join(QLatin1Char('\n'));
    if (!restarts.isEmpty())
        text += QString::fromUtf8("\n\nRedémarrez l'ordinateur pour terminer l'installation de :\n") +
                restarts.join(QLatin1Char('\n'));
    return text;
}

// The row's words complete the sentence: for Hortense it reads "la voix de synthèse française
// d'Hortense n'est pas présent...".
QString MissingPackageMessage(const VoiceRow& row) {
    return QString::fromUtf8("Le fichier d'installation de la voix de synthèse ") +
           QString::fromUtf8(row.messageWords) +
           QString::fromUtf8(" n'est pas présent sur votre ordinateur, vous devez télécharger et installer la version "
                             "Tellaro complète ( ") +
           QString::fromUtf8(TELLARO_MAKER_WEB_ADDRESS) + QStringLiteral(" )");
}

} // namespace fenwoll
