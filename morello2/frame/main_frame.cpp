// CMainFrame: the frame's construction, its timer work and its close.
#include "morello2/frame/main_frame.h"
#include "morello2/speech/typing_echo.h"

#include "morello2/adaptation/colouring_file.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/frame/tool_windows.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_app.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/project_file.h"
#include "morello2/app/splash.h"
#include "morello2/documents/document_services.h"
#include "morello2/documents/named_documents.h"
#include "morello2/documents/work_backup.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>

CMainFrame* g_mainFrame = nullptr;
int g_readingMaskOn = 0;
int g_readingMaskByWord = 0;
int g_configurationSaveEnabled = 0;

platform::input::WindowId MainWindow() {
    return g_mainFrame ? platform::input::WindowId(g_mainFrame->internalWinId()) : 0;
}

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
    RemoveKeyboardWatch();
    DestroyToolWindows();
    GetTreatmentHooks().progressStarted = {};
    GetColouringActions() = {};
    // A periodic backup being written finishes; one being made goes with the texts.
    FinishWorkBackup();
    SetWorkBackupHook({});
    SetPeriodicWorkBackupHook({});
    SetIrregularWordTest({});
    SetProjectSettingsHooks({});
    SetColouringApplyFontHook(nullptr);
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
    // A text being read into its document is never saved or closed half read: the window closes once it is read.
    if (g_textOpening) {
        event->ignore();
        m_closeAskedWhileOpening = true;
        return;
    }
    // The close box asks first; the program's own quitting has already decided.
    if (!g_quitting) {
        event->ignore();
        OnClose();
        return;
    }
    platform::ui::MdiFrame::closeEvent(event);
    if (event->isAccepted()) {
        KillAllTimers();
        SavePlacement();
    }
}

CMorello2View* GetActiveEditView() {
    if (!g_mainFrame) return nullptr;
    // A command never finds the editor missing: with no document open, a new one opens first. Not while the
    // program quits (its documents are closing) nor from inside the new document's own opening.
    static bool opening = false;
    if (!opening && !g_quitting && CMorello2App::Instance() && g_mainFrame->Documents().empty()) {
        opening = true;
        g_mainFrame->SendCommand(platform::ui::kIdFileNew);
        opening = false;
    }
    return dynamic_cast<CMorello2View*>(g_mainFrame->ActiveView());
}

void ShowFirstRunInfo() {
    if (!CMorello2App::Instance()) {
        TraceLine("AfxGetApp failed \n");
        return;
    }
    platform::SettingsStore("Kvx").WriteString("1.2", "firstinfo", "1");
    // The marker says the features were shown once: the user's, or one left in the program folder for every
    // user. A place where it cannot be written shows nothing.
    if (platform::PathExists(platform::ReadFilePath("firstinfo"))) return;
    if (!WriteFileSafely(platform::UserFilePath("firstinfo"), {})) return;
    // A file asked for on the command line (or a text already typed in) stays in front: the features open behind it.
    QPointer<CMorello2View> asked = g_mainFrame ? dynamic_cast<CMorello2View*>(g_mainFrame->ActiveView()) : nullptr;
    if (asked && asked->filePath.empty() && asked->GetTextLength() <= 1) asked = nullptr;
    struct BackInFront {
        QPointer<CMorello2View>& view;
        ~BackInFront() {
            if (view && g_mainFrame) g_mainFrame->ActivateView(view);
        }
    } backInFront{asked};
    ShowReadingDocument();
    const std::string features = platform::InAppFolder(kFeaturesDocumentName);
    CMorello2View* view = GetActiveEditView();
    if (!view || view == asked || !platform::PathExists(features)) return;
    if (!view->LoadRtfFile(features)) return;
    view->documentName = "Fonctionnalit\xE9s-Tellaro";
    if (CMorello2Doc* doc = view->GetDocument()) doc->SetTitle(platform::FromCp1252(view->documentName));
    view->filePath = features;
    g_mainFrame->RecentFiles().Add(platform::FromCp1252(features));
}
