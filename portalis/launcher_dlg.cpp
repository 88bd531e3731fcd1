// The launcher panel's start-up (notice, voice prompt, XP choice) and its pictures that start the programs.
#include "portalis/launcher_dlg.h"

#include "fenwoll/phone_converters.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/menus.h"
#include "platform/ui/strings.h"
#include "portalis/flag_files.h"
#include "portalis/french_voice.h"
#include "portalis/pictures.h"
#include "portalis/voice_dialogs.h"
#include "portalis/windows_version.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace portalis {

namespace {

// The panel prepares itself when it opens (pictures, French voice, system version, XP choice),
// then shows up to two modal dialogs in turn. Clicks are bound in the constructors to handlers
// that start programs from m_folder; the main program and the writing aid close the panel once
// started, the voice installer leaves it open. The XP choice lives in the check box, its picture
// and the "WXP" file, and OnToggleXpPicture keeps the three in step.
constexpr int kPanelWidth = 280;
constexpr int kPanelHeight = 410;

void ShowPicture(platform::ui::Dialog& dialog, int control, int picture) {
    if (auto* label = dialog.ControlAs<QLabel>(control)) label->setPixmap(PanelPicture(picture));
}

} // namespace

CNoticeDlg::CNoticeDlg(const std::string& folder, QWidget* parent)
    : Dialog(noticeid::kDialog, parent), m_folder(folder) {
    On(platform::ui::Notify::Clicked, noticeid::kDontShowAgain, [this] { OnDontShowAgain(); });
}

void CNoticeDlg::OnInitDialog() {
    setWindowIcon(ProgramIcon());
    ShowPicture(*this, noticeid::kPicture, 145);
}

void CNoticeDlg::OnDontShowAgain() {
    RememberDontShow("noavert");
}

CLauncherDlg::CLauncherDlg(QWidget* parent) : Dialog(launcherid::kDialog, parent), m_folder(platform::AppFolder()) {
    // From here on, relative paths in this process resolve against the program folder.
    QDir::setCurrent(QString::fromStdString(platform::PathFrom1252(m_folder).string()));
    On(platform::ui::Notify::Clicked, launcherid::kMainProgram, [this] { OnStartMainProgram(); });
    On(platform::ui::Notify::Clicked, launcherid::kWritingAid, [this] { OnStartWritingAid(); });
    On(platform::ui::Notify::Clicked, launcherid::kVoiceInstaller, [this] { OnStartVoiceInstaller(); });
    On(platform::ui::Notify::Clicked, launcherid::kXpPicture, [this] { OnToggleXpPicture(); });
}

void CLauncherDlg::OnInitDialog() {
    setWindowIcon(ProgramIcon());
    // The pictures, on the white page of the background.
    ShowPicture(*this, launcherid::kMainProgram, 149);
    ShowPicture(*this, launcherid::kWritingAid, 150);
    ShowPicture(*this, launcherid::kVoiceInstaller, 153);
    ShowPicture(*this, launcherid::kLogo, 148);
    // The same size as picture 147, which paintEvent draws unscaled from the corner; change both
    // together.
    setFixedSize(kPanelWidth, kPanelHeight);
    update();

    fenwoll::RegisterPhoneConverters();
    // Needed before the voice prompt is decided below; until then FrenchVoice() answers 0.
    m_frenchVoice = FindFrenchVoice();

    DetectWindowsVersion();
    if (g_windows7 == 0)
        SetText1252(launcherid::kVersionNotice,
                    std::string("Nouvelle version non supportée par ") + g_windowsVersionName);

    // The XP choice: an older system ticks it, and so does the file "WXP".
    SetCheck(launcherid::kXpChoice, g_windows7 == 0);
    ShowXpPicture(IsChecked(launcherid::kXpChoice) ? 151 : 152);
    // The file can only add the tick: without it, a box ticked for the system version stays
    // ticked.
    if (FlagFileExists("WXP")) {
        SetCheck(launcherid::kXpChoice, true);
        ShowXpPicture(151);
    } else {
        ShowXpPicture(152);
    }

    // Either memory is enough to silence the notice. DoModal returns only when it is closed, so
    // the voice prompt never appears on top of it.
    if (!FlagFileExists("noavert") && !ProfileSaysDontShow("noavert")) {
        CNoticeDlg notice(m_folder, this);
        notice.DoModal();
    }
    if (!FlagFileExists("noavertv") && m_frenchVoice == kNoFrenchVoice && !ProfileSaysDontShow("noavertv")) {
        CVoicePromptDlg prompt(this);
        prompt.DoModal();
    }
    // The outside script the Windows panel ran at this point is not part of the suite and is never run.

    SetStayOnTop(true);
    move(100, 100);
    // Brings the picture back in line with the box. With g_windows7 at 0 and no "WXP" file the box
    // is ticked, yet the branch above has shown 152; this makes it 151 again.
    if (IsChecked(launcherid::kXpChoice)) ShowXpPicture(151);
}

void CLauncherDlg::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The page is painted first, so that anything the base class paints lies over it.
    painter.drawPixmap(0, 0, PanelPicture(147));
    Dialog::paintEvent(event);
}

void CLauncherDlg::contextMenuEvent(QContextMenuEvent* event) {
    const QString about = platform::ui::StringById(101);
    // Without a text for the item there is no menu at all.
    if (about.isEmpty()) return;
    platform::ui::MenuItem item;
    item.id = kIdAbout;
    item.text = about;
    QMenu* menu = platform::ui::BuildMenu({item}, this);
    // The answer is the chosen item's id, 0 for none, and is kept so that the menu can be deleted
    // before the voices window opens.
    const int chosen = platform::ui::TrackPopupMenu(*menu, event->globalPos());
    delete menu;
    if (chosen) OnSysCommand(chosen);
}

void CLauncherDlg::OnSysCommand(int command) {
    if (command != kIdAbout) return;
    CFrenchVoicesDlg voices(this);
    voices.DoModal();
}

void CLauncherDlg::ShowXpPicture(int picture) {
    m_xpPicture = picture;
    ShowPicture(*this, launcherid::kXpPicture, picture);
}

void CLauncherDlg::EndPanel() {
    // Set before the dialog ends, so that code run by the ending already sees it.
    m_ended = true;
    EndDialog(0);
}

// The check box at the moment of the click decides the program, not the picture or the "WXP" file.
void CLauncherDlg::OnStartMainProgram() {
    // The panel stays when nothing started, so that the pupil can try another picture.
    if (StartProgramOrSay(m_folder, IsChecked(launcherid::kXpChoice) ? "Morello2XP" : "Morello2")) EndPanel();
}

void CLauncherDlg::OnStartWritingAid() {
    if (StartProgramOrSay(m_folder, "Penwick")) EndPanel();
}

void CLauncherDlg::OnStartVoiceInstaller() {
    StartProgramOrSay(m_folder, "Fenwoll");
}

void CLauncherDlg::OnToggleXpPicture() {
    SetCheck(launcherid::kXpChoice, !IsChecked(launcherid::kXpChoice));
    // Read back from the box, so that picture and file follow what it really holds.
    const bool ticked = IsChecked(launcherid::kXpChoice);
    ShowXpPicture(ticked ? 151 : 152);
    // The file is touched only when it disagrees with the box; OnInitDialog reads it at the next
    // start.
    if (!ticked && FlagFileExists("WXP")) DeleteFlagFile("WXP");
    if (ticked && !FlagFileExists("WXP")) CreateFlagFile("WXP");
}

} // namespace portalis
