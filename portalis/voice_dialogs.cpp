// The voice prompt and the voices window: Fenwoll started from the prompt, packages run from the window.
#include "portalis/voice_dialogs.h"

#include "fenwoll/voice_packages.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"
#include "portalis/flag_files.h"
#include "portalis/pictures.h"

#include <QDir>
#include <QLabel>
#include <QLayout>

#include <algorithm>

#ifndef TELLARO_SAPI_VOICES_PAGE
#define TELLARO_SAPI_VOICES_PAGE ""
#endif

namespace portalis {

namespace {

using VoiceInstall = std::vector<fenwoll::InstallStep> (*)(std::string_view folder);

// A voice whose package is not beside the panel gets Fenwoll's message for it; an installation that did not
// succeed gets the report of what failed and why. Before, both ended without a word.
void InstallAndSay(CFrenchVoicesDlg& voices, std::string_view folder, int voiceNumber, VoiceInstall install) {
    const fenwoll::VoiceRow& row = fenwoll::VoiceTable()[voiceNumber - 1];
    if (!platform::PathExists(fenwoll::PackagePath(folder, row.package))) {
        platform::ui::MessageBox(fenwoll::MissingPackageMessage(row));
        return;
    }
    voices.SetOutOfSight(true);
    const std::vector<fenwoll::InstallStep> steps = install(folder);
    voices.SetOutOfSight(false);
    // An installation that needs the computer restarted says so, as Fenwoll's report does.
    const bool restart = std::any_of(steps.begin(), steps.end(), [](const fenwoll::InstallStep& step) {
        return step.result.status == fenwoll::PackageStatus::InstalledRestartNeeded;
    });
    if (fenwoll::HasFailures(steps) || restart)
        platform::ui::MessageBox(fenwoll::FormatInstallReport(steps), QString(), platform::ui::MessageButtons::Ok,
                                 fenwoll::HasFailures(steps) ? platform::ui::MessageIcon::Warning
                                                             : platform::ui::MessageIcon::Information);
}

void ShowPicture(platform::ui::Dialog& dialog, int control, int picture) {
    if (auto* label = dialog.ControlAs<QLabel>(control)) label->setPixmap(PanelPicture(picture));
}

} // namespace

std::string SapiVoicesPage() {
    return TELLARO_SAPI_VOICES_PAGE;
}

// The runtime when it is missing, then the voice, whether installed or not: Fenwoll's own steps.
std::vector<fenwoll::InstallStep> InstallHortenseVoice(std::string_view folder) {
    return fenwoll::RunInstallSteps(folder, !fenwoll::IsRuntimeInstalled(), {kHortenseRow});
}

std::vector<fenwoll::InstallStep> InstallHarmonieVoice(std::string_view folder) {
    return fenwoll::RunInstallSteps(folder, !fenwoll::IsRuntimeInstalled(), {kHarmonieRow});
}

CVoicePromptDlg::CVoicePromptDlg(QWidget* parent) : Dialog(promptid::kDialog, parent), m_folder(platform::AppFolder()) {
    QDir::setCurrent(QString::fromStdString(platform::PathFrom1252(m_folder).string()));
    On(platform::ui::Notify::Clicked, promptid::kYes, [this] { OnYes(); });
    On(platform::ui::Notify::Clicked, promptid::kDontShowAgain, [this] { OnDontShowAgain(); });
}

void CVoicePromptDlg::OnInitDialog() {
    setWindowIcon(ProgramIcon());
    ShowPicture(*this, promptid::kPicture, 143);
}

void CVoicePromptDlg::OnYes() {
    StartProgramOrSay(m_folder, "Fenwoll");
    Notify(platform::ui::kIdOk, platform::ui::Notify::Clicked);
}

void CVoicePromptDlg::OnDontShowAgain() {
    RememberDontShow("noavertv");
}

CFrenchVoicesDlg::CFrenchVoicesDlg(QWidget* parent)
    : Dialog(voicesid::kDialog, parent), m_folder(platform::AppFolder()) {
    On(platform::ui::Notify::Clicked, voicesid::kInstallHortense, [this] { OnInstallHortense(); });
    On(platform::ui::Notify::Clicked, voicesid::kInstallHarmonie, [this] { OnInstallHarmonie(); });
    On(platform::ui::Notify::Clicked, voicesid::kSearchSapiVoices, [this] { OnSearchSapiVoices(); });
}

void CFrenchVoicesDlg::OnInitDialog() {
    setWindowIcon(ProgramIcon());
    if (auto* label = ControlAs<QLabel>(voicesid::kIcon)) {
        label->setPixmap(ProgramIcon().pixmap(32, 32));
        if (layout()) layout()->setAlignment(label, Qt::AlignTop | Qt::AlignHCenter);
    }
    ShowPicture(*this, voicesid::kPicture, 138);
    move(500, 300);
}

// Out of sight while an installer shows its own window. Hiding a modal dialog would end its modal loop, so the
// window is minimised instead and shown normally again.
void CFrenchVoicesDlg::SetOutOfSight(bool out) {
    m_outOfSight = out;
    if (out)
        showMinimized();
    else
        showNormal();
}

void CFrenchVoicesDlg::OnInstallHortense() {
    InstallAndSay(*this, m_folder, kHortenseRow, &InstallHortenseVoice);
}

void CFrenchVoicesDlg::OnInstallHarmonie() {
    InstallAndSay(*this, m_folder, kHarmonieRow, &InstallHarmonieVoice);
}

void CFrenchVoicesDlg::OnSearchSapiVoices() {
    const std::string page = SapiVoicesPage();
    if (page.empty())
        platform::ui::MessageBox(
            QString::fromUtf8("Aucune page de recherche de voix n'est indiquée dans cette version de Tellaro."));
    else if (platform::Processes().StartDetached("xdg-open", {page}) == 0)
        platform::ui::MessageBox(QString::fromUtf8("Le navigateur n'a pas pu être lancé pour ouvrir la page :\n%1")
                                     .arg(QString::fromStdString(page)));
    EndDialog(0);
}

} // namespace portalis
