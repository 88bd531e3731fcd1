// The launcher panel (dialog 102) with its pictures that start the programs, and the notice page (dialog 139).
#pragma once

#include "platform/ui/dialog.h"
#include "portalis/control_ids.h"

#include <string>

class QContextMenuEvent;
class QPaintEvent;

namespace portalis {

/// The notice page, shown at start until the user asks not to see it again.
class CNoticeDlg : public platform::ui::Dialog {
    Q_OBJECT
public:
    explicit CNoticeDlg(const std::string& folder, QWidget* parent = nullptr);
    void OnDontShowAgain();

protected:
    void OnInitDialog() override;

private:
    std::string m_folder;
};

/// The panel.
class CLauncherDlg : public platform::ui::Dialog {
    Q_OBJECT
public:
    /// Takes the panel's folder (the program folder) and makes it the current folder.
    explicit CLauncherDlg(QWidget* parent = nullptr);

    const std::string& Folder() const { return m_folder; }
    /// What the French-voice search found at start.
    int FrenchVoice() const { return m_frenchVoice; }
    /// The picture 1016 shows now: 151 (ticked) or 152.
    int XpPicture() const { return m_xpPicture; }
    /// True once the panel ended after starting a program.
    bool HasEnded() const { return m_ended; }

    void OnStartMainProgram();
    void OnStartWritingAid();
    void OnStartVoiceInstaller();
    void OnToggleXpPicture();
    void OnSysCommand(int command);

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowXpPicture(int picture);
    void EndPanel();

    std::string m_folder;
    int m_frenchVoice = 0;
    int m_xpPicture = 152;
    bool m_ended = false;
};

} // namespace portalis
