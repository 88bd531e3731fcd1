// The frame's reading-font commands: the fonts made for weak readers (Accessible Dfa, OpenDyslexic, Alphas) and
// the way back to the pupil's usual font, applied to the selection or the whole text.
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_opener.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"

namespace {

constexpr const char* kAccessibleDfa = "Accessible Dfa";
constexpr const char* kOpenDyslexic = "OpenDyslexic";
constexpr const char* kAlphas = "Alphas";
// The Alphas font the installation carries in the program folder; opening it offers its installation.
constexpr const char* kAlphasFontFile = "45738843.ttf";

bool IsReadingFont(const std::string& name) {
    return name == kOpenDyslexic || name == kAlphas || name == kAccessibleDfa;
}

// Selects the font in the font combo when the combo has it; otherwise the combo keeps its current font.
void SelectFont(RibbonControls& ribbon, const std::string& name) {
    const int item = ribbon.FindItem(viewcmd::kFontName, name);
    if (item >= 0) ribbon.SetSelection(viewcmd::kFontName, item);
}

// Applies the combo's font and size to the selection, or to the whole text when nothing is selected; keeping the
// view, the first visible line comes back and the text is drawn once, at the end.
void ApplyComboFont(bool keepView) {
    CMorello2View* view = GetActiveEditView();
    if (!view) return;
    const int firstLine = view->GetFirstVisibleLine();
    if (keepView) view->SetRedraw(false);
    const platform::CharRange selection = view->GetSel();
    if (selection.min == selection.max) view->SetSel(0, -1);
    view->OnFontName();
    view->OnFontSize();
    view->SetSel(selection);
    // The new font went over the voice-note tags and links too: every open text gets them back.
    ReformatAllViews();
    if (keepView) {
        if (view->GetFirstVisibleLine() != firstLine) {
            view->LineScroll(-view->GetFirstVisibleLine());
            view->LineScroll(firstLine);
        }
        view->SetRedraw(true);
        view->viewport()->repaint();
    }
}

} // namespace

void CMainFrame::OnAccessibleDfaFont() {
    if (!IsReadingFont(m_ribbon.Text(viewcmd::kFontName))) g_lastStandardFontName = m_ribbon.Text(viewcmd::kFontName);
    SelectFont(m_ribbon, kAccessibleDfa);
    ApplyComboFont(true);
}

void CMainFrame::OnOpenDyslexicFont() {
    if (!IsReadingFont(m_ribbon.Text(viewcmd::kFontName))) g_lastStandardFontName = m_ribbon.Text(viewcmd::kFontName);
    SelectFont(m_ribbon, kOpenDyslexic);
    ApplyComboFont(true);
}

void CMainFrame::OnAlphasFont() {
    if (m_ribbon.HasItem(viewcmd::kFontName, kAlphas)) {
        SelectFont(m_ribbon, kAlphas);
        ApplyComboFont(false);
        return;
    }
    const QString text = QString::fromUtf8("La police de la Planète des Alphas ne semble pas installée.\r \r Voulez "
                                           "vous l'installer ?\r\r Redémarrez ensuite Tellaro pour que la police "
                                           "soit prise en compte");
    const auto answer =
        platform::ui::MessageBox(text, QStringLiteral("Confirmation"), platform::ui::MessageButtons::YesNo,
                                 platform::ui::MessageIcon::Information);
    if (answer != platform::ui::Answer::Yes) return;
    // The desktop's program for font files offers to install it.
    const std::string font = g_appFolder + "/" + kAlphasFontFile;
    platform::OpenFileWithDesktop(font);
}

void CMainFrame::OnNormalFont() {
    SelectFont(m_ribbon, g_lastStandardFontName);
    ApplyComboFont(false);
}

void CMainFrame::OnNormalFontKeepView() {
    SelectFont(m_ribbon, g_lastStandardFontName);
    ApplyComboFont(true);
}

void InstallReadingFontCommands(CMainFrame& frame) {
    frame.OnCommand(kIdAccessibleDfaFont, [&frame] { frame.OnAccessibleDfaFont(); });
    frame.OnCommand(kIdOpenDyslexicFont, [&frame] { frame.OnOpenDyslexicFont(); });
    frame.OnCommand(kIdAlphasFont, [&frame] { frame.OnAlphasFont(); });
    frame.OnCommand(kIdNormalFont, [&frame] { frame.OnNormalFont(); });
    frame.OnCommand(kIdNormalFontKeepView, [&frame] { frame.OnNormalFontKeepView(); });
}
