// CMainFrame's commands that hand the pupil's work to a program outside the suite: the word processor (31105), the
// system's own speech recognition (13174) and the OCR of a zone of the screen chosen by hand (26200, 26210).
#include "morello2/frame/main_frame.h"

#include "morello2/app/app_globals.h"
#include "morello2/documents/word_automation.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/outside_programs.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/ribbon.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

void CMainFrame::SetWordButtonState(int on) {
    m_wordButtonState = on ? 1 : 0;
    const platform::ui::Ribbon* ribbon = FrameRibbon(*this);
    if (!ribbon) return;
    for (platform::ui::RibbonElement* element : ribbon->FindElements(kIdWordProcessor))
        if (QToolButton* button = element->Button()) {
            button->setCheckable(true);
            button->setChecked(m_wordButtonState != 0);
        }
}

void CMainFrame::OnOpenWordProcessor() {
    // A word processor that can be driven is asked for first: it lets the reading follow its text. None exists
    // here, so the desktop's word processor stands in, opened on a new text document.
    delete WordAutomationInstance;
    WordAutomationInstance = new WordAutomation;
    WordAutomationInstance->OpenDocument("");
    if (WordAutomationInstance->WordFound()) {
        WordAutomationInstance->NewDocument();
        WordAutomationInstance->SetVisible(true);
        SetWordButtonState(1);
        return;
    }
    delete WordAutomationInstance;
    WordAutomationInstance = nullptr;
    if (const auto writer = platform::FindOutsideProgram("WINWORD.EXE")) {
        if (platform::Processes().StartDetached(writer->program, writer->arguments) != 0) return;
    }
    platform::ui::MessageBox(QString::fromUtf8("L'application Microsoft Word n'a pas été trouvée!  (:-(("), QString(),
                             platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
    SetWordButtonState(0);
}

void CMainFrame::OnSystemSpeechRecognition() {
    platform::ui::MessageBox(QString::fromUtf8("La reconnaissance vocale de Windows n'est pas disponible sur ce "
                                               "système."),
                             QString(), platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Information);
}

void CMainFrame::OnOcrZone() {
    if (!OcrZoneWindow) return;
    OcrZoneWindow->hide();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    g_ocrZoneRect = CentredOcrZone(size.width(), size.height());
    OcrZoneWindow->OnSelectZone();
}
