// Fenwoll's window: a click on a voice box checks its package, the install button runs and reports.
#include "fenwoll/voice_installer_dlg.h"

#include "fenwoll/phone_converters.h"
#include "fenwoll/voice_packages.h"
#include "fenwoll/windows_version.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/images.h"
#include "platform/ui/menus.h"
#include "platform/ui/strings.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>

namespace fenwoll {

// Connects the window to the package code, with VoiceTable deciding which boxes are wired. A click
// on a voice box only looks for its package file, while the install button collects the ticked
// boxes, runs InstallVoices and shows the report. The handlers share m_folder, set here once.
// Opening the dialog also registers the phone converters and fills in the system's name.
CVoiceInstallerDlg::CVoiceInstallerDlg(QWidget* parent)
    : Dialog(installerid::kDialog, parent), m_folder(platform::AppFolder()) {
    setWindowIcon(platform::ui::IconById(128));
    QDir::setCurrent(QString::fromStdString(platform::PathFrom1252(m_folder).string()));
    On(platform::ui::Notify::Clicked, installerid::kInstall, [this] { OnInstallVoices(); });
    for (const VoiceRow& row : VoiceTable())
        On(platform::ui::Notify::Clicked, row.checkBox, [this, id = row.checkBox] { OnCheckVoice(id); });
}

void CVoiceInstallerDlg::OnInitDialog() {
    // The returned count is ignored: a failed registration does not keep the window from opening.
    RegisterPhoneConverters();
    SetText1252(installerid::kSystemName, GetWindowsShortName(QuerySystemVersion()));
}

void CVoiceInstallerDlg::contextMenuEvent(QContextMenuEvent* event) {
    const QString about = platform::ui::StringById(101);
    // Without the text there is no menu to show.
    if (about.isEmpty()) return;
    platform::ui::MenuItem item;
    item.id = kIdAbout;
    item.text = about;
    QMenu* built = platform::ui::BuildMenu({item}, this);
    const int chosen = platform::ui::TrackPopupMenu(*built, event->globalPos());
    delete built;
    // Zero means that nothing was chosen.
    if (chosen) OnSysCommand(chosen);
}

void CVoiceInstallerDlg::OnSysCommand(int command) {
    if (command != kIdAbout) return;
    CInstallerAboutDlg about(this);
    about.DoModal();
}

void CVoiceInstallerDlg::OnCheckVoice(int id) {
    for (const VoiceRow& row : VoiceTable()) {
        if (row.checkBox != id) continue;
        // Only the file's presence is tested here; its digest is checked by RunPackage at install
        // time.
        if (!platform::PathExists(PackagePath(m_folder, row.package))) {
            platform::ui::MessageBox(MissingPackageMessage(row));
            SetCheck(id, false);
        }
        return;
    }
}

void CVoiceInstallerDlg::OnInstallVoices() {
    std::array<bool, kVoiceCount> ticked{};
    // Voice numbers start at 1 and the array at 0: voice 7 fills ticked[6].
    for (const VoiceRow& row : VoiceTable())
        ticked[row.number - 1] = IsChecked(row.checkBox);
    // Returns only after the last installer has ended or been stopped, so the report covers the
    // whole run.
    const std::vector<InstallStep> steps = InstallVoices(m_folder, ticked, IsChecked(installerid::kForceReinstall));
    platform::ui::MessageBox(FormatInstallReport(steps), QString(), platform::ui::MessageButtons::Ok,
                             HasFailures(steps) ? platform::ui::MessageIcon::Warning : platform::ui::MessageIcon::None);
}

} // namespace fenwoll
