// The voice prompt and the voices window: Fenwoll started from the prompt, packages run from the window.
#include "portalis/voice_dialogs.h"

#include "fenwoll/voice_packages.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "portalis/flag_files.h"
#include "portalis/pictures.h"

#include <QDir>
#include <QLabel>
#include <QLayout>

#ifndef TELLARO_SAPI_VOICES_PAGE
#define TELLARO_SAPI_VOICES_PAGE ""
#endif

namespace portalis {

namespace {

void InstallVoicePackage(std::string_view folder, const char* package) {
    if (!fenwoll::IsRuntimeInstalled()) fenwoll::RunPackage(folder, fenwoll::kRuntimePackage);
    fenwoll::RunPackage(folder, package);
}

void ShowPicture(platform::ui::Dialog& dialog, int control, int picture) {
    if (auto* label = dialog.ControlAs<QLabel>(control)) label->setPixmap(PanelPicture(picture));
}

} // namespace

std::string SapiVoicesPage() {
    return TELLARO_SAPI_VOICES_PAGE;
}

void InstallHortenseVoice(std::string_view folder) {
    InstallVoicePackage(folder, "\\MSSpeech_TTS_fr-FR_Hortense.msi");
}

void InstallHarmonieVoice(std::string_view folder) {
    InstallVoicePackage(folder, "\\MSSpeech_TTS_fr-CA_Harmonie.msi");
}

CVoicePromptDlg::CVoicePromptDlg(QWidget* parent) : Dialog(142, parent), m_folder(platform::AppFolder()) {
    QDir::setCurrent(QString::fromStdString(platform::PathFrom1252(m_folder).string()));
    On(platform::ui::Notify::Clicked, 1000, [this] { OnYes(); });
    On(platform::ui::Notify::Clicked, 1013, [this] { OnDontShowAgain(); });
}

void CVoicePromptDlg::OnInitDialog() {
    setWindowIcon(ProgramIcon());
    ShowPicture(*this, 1200, 143);
}

void CVoicePromptDlg::OnYes() {
    StartProgram(m_folder, "Fenwoll");
    Notify(platform::ui::kIdOk, platform::ui::Notify::Clicked);
}

void CVoicePromptDlg::OnDontShowAgain() {
    RememberDontShow("noavertv");
}

CFrenchVoicesDlg::CFrenchVoicesDlg(QWidget* parent) : Dialog(100, parent), m_folder(platform::AppFolder()) {
    On(platform::ui::Notify::Clicked, 1001, [this] { OnInstallHortense(); });
    On(platform::ui::Notify::Clicked, 1002, [this] { OnInstallHarmonie(); });
    On(platform::ui::Notify::Clicked, 1000, [this] { OnSearchSapiVoices(); });
}

void CFrenchVoicesDlg::OnInitDialog() {
    setWindowIcon(ProgramIcon());
    if (auto* label = ControlAs<QLabel>(1202)) {
        label->setPixmap(ProgramIcon().pixmap(32, 32));
        if (layout()) layout()->setAlignment(label, Qt::AlignTop | Qt::AlignHCenter);
    }
    ShowPicture(*this, 1203, 138);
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
    SetOutOfSight(true);
    InstallHortenseVoice(m_folder);
    SetOutOfSight(false);
}

void CFrenchVoicesDlg::OnInstallHarmonie() {
    SetOutOfSight(true);
    InstallHarmonieVoice(m_folder);
    SetOutOfSight(false);
}

void CFrenchVoicesDlg::OnSearchSapiVoices() {
    const std::string page = SapiVoicesPage();
    if (!page.empty()) platform::Processes().StartDetached("xdg-open", {page});
    EndDialog(0);
}

} // namespace portalis
