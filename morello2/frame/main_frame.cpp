// CMainFrame: the frame's construction, its timer work and its close.
#include "morello2/frame/main_frame.h"

#include "morello2/adaptation/treatment_state.h"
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
    if (g_mainFrame == this) g_mainFrame = nullptr;
}

void CMainFrame::ResetReadingMasks(bool restore) {
    for (platform::ui::Document* document : Documents())
        for (platform::ui::View* view : document->Views())
            if (auto* edit = dynamic_cast<CMorello2View*>(view)) edit->RemoveMasks(restore);
}

namespace {

// The view and document the command chain left out because the area has no active window.
std::vector<platform::ui::CommandTarget*> MissingTargets(const CMainFrame& frame) {
    std::vector<platform::ui::CommandTarget*> targets;
    if (frame.ActiveView()) return targets;
    CMorello2View* view = GetActiveEditView();
    if (!view) return targets;
    targets.push_back(view);
    if (platform::ui::Document* document = view->platform::ui::View::GetDocument()) targets.push_back(document);
    return targets;
}

} // namespace

bool CMainFrame::HandleCommand(int id) {
    for (platform::ui::CommandTarget* target : MissingTargets(*this))
        if (target->HandleCommand(id)) return true;
    return platform::ui::MdiFrame::HandleCommand(id);
}

bool CMainFrame::HandleUpdate(platform::ui::CommandUI& ui) {
    if (UpdateByRibbonFlag(ui)) return true;
    for (platform::ui::CommandTarget* target : MissingTargets(*this)) {
        if (target->HandleUpdate(ui)) return true;
        if (target->HasCommandHandler(ui.Id())) {
            ui.Enable();
            return true;
        }
    }
    return platform::ui::MdiFrame::HandleUpdate(ui);
}

bool CMainFrame::HasCommandHandler(int id) const {
    for (platform::ui::CommandTarget* target : MissingTargets(*this))
        if (target->HasCommandHandler(id)) return true;
    return platform::ui::MdiFrame::HasCommandHandler(id);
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
    if (auto* view = dynamic_cast<CMorello2View*>(g_mainFrame->ActiveView())) return view;
    // Before the frame is shown its area has activated nothing yet: the window last added or activated.
    const QList<QMdiSubWindow*> windows = g_mainFrame->MdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* frame = dynamic_cast<platform::ui::ChildFrame*>(*it))
            if (auto* view = dynamic_cast<CMorello2View*>(frame->GetView())) return view;
    return nullptr;
}
