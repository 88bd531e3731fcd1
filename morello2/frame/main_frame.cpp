// CMainFrame: the frame's construction, its timer work and its close.
#include "morello2/frame/main_frame.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/frame/tool_windows.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/splash.h"
#include "morello2/documents/document_services.h"

#include <QCloseEvent>
#include <QMdiArea>

CMainFrame* g_mainFrame = nullptr;
int g_readingMaskOn = 0;
int g_readingMaskByWord = 0;
int g_configurationSaveEnabled = 0;

void ResetFrameGlobals() {
    g_readingMaskOn = 0;
    g_readingMaskByWord = 0;
    g_configurationSaveEnabled = 0;
}

CMainFrame::CMainFrame(QWidget* parent) : platform::ui::MdiFrame(parent) {
    g_mainFrame = this;
    setWindowTitle(QString::fromStdString(g_appTitle));
    resize(1100, 780);
    Construct();
}

CMainFrame::~CMainFrame() {
    // The tool windows live as long as the program, which ends with its frame.
    DestroyToolWindows();
    GetTreatmentHooks().progressStarted = {};
    GetColouringActions() = {};
    SetWorkBackupHook({});
    if (g_mainFrame == this) g_mainFrame = nullptr;
}

void CMainFrame::ResetReadingMasks(int reset) {
    if (!reset || !g_readingMaskOn) return;
    g_readingMaskOn = 0;
    ClearMasksOfEveryView(*this);
    ShowReadingMaskPictures(*this, false);
}

bool CMainFrame::HandleUpdate(platform::ui::CommandUI& ui) {
    if (UpdateByRibbonFlag(ui)) return true;
    return platform::ui::MdiFrame::HandleUpdate(ui);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The close box asks first; the program's own quitting has already decided.
    if (!g_quitting) {
        event->ignore();
        OnClose();
        return;
    }
    platform::ui::MdiFrame::closeEvent(event);
    if (event->isAccepted()) KillAllTimers();
}

CMorello2View* GetActiveEditView() {
    if (!g_mainFrame) return nullptr;
    return dynamic_cast<CMorello2View*>(g_mainFrame->ActiveView());
}
