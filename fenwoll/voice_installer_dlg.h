// Fenwoll's window: the voice boxes, the install run with its report, and the about box.
#pragma once

#include "fenwoll/control_ids.h"
#include "platform/ui/dialog.h"

#include <string>

class QContextMenuEvent;

namespace fenwoll {

/// The about box, dialog 100.
class CInstallerAboutDlg : public platform::ui::Dialog {
    Q_OBJECT
public:
    explicit CInstallerAboutDlg(QWidget* parent = nullptr) : Dialog(aboutid::kDialog, parent) {}
};

/// The installer, dialog 102, its only window.
class CVoiceInstallerDlg : public platform::ui::Dialog {
    Q_OBJECT
public:
    /// Takes the program folder and makes it the current folder.
    explicit CVoiceInstallerDlg(QWidget* parent = nullptr);

    const std::string& ProgramFolder() const { return m_folder; }

    /// The window's menu commands: kIdAbout opens the about box.
    void OnSysCommand(int command);

    void OnCheckVoice(int id);
    void OnInstallVoices();

protected:
    void OnInitDialog() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::string m_folder;
};

} // namespace fenwoll
