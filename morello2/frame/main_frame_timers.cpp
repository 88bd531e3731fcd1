// CMainFrame's timer dispatcher: the delayed start-up, the progress of long treatments, the periodic work backup,
// the refresh of a new document, the echo of typed text, the watch on the program folder, the reading segments and
// the waits on outside programs.
#include "morello2/documents/work_backup.h"
#include "morello2/frame/main_frame.h"

#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/splash.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/typing_echo.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/ui/dialog_service.h"

#include <QCoreApplication>

int g_nostopMode = 0;
int g_restoringWorkBackup = 0;

void CMainFrame::DelayedStartUp() {
    HideSplash();
    if (FileExists(g_appFolder + "/nostop.txt")) {
        g_nostopMode = 1;
        if (RecognitionSettingsWindow) RecognitionSettingsWindow->SetCheck(CCABR2::kUseTarget, true);
    }
    LoadDefaultConfiguration();
    g_configurationSaveEnabled = 1;
    ClearClipboard();
    g_restoringWorkBackup = 1;
    RestoreWorkBackupOf(*this, WorkspaceInDocuments());
    g_restoringWorkBackup = 0;
    // The floating reading bar is for reading in other programs: it shows when asked (its ribbon button, the
    // keypad keys), not over the pupil's text at every start.
    if (CMorello2View* view = GetActiveEditView()) view->window()->activateWindow();
    emit DelayedStartUpDone();
}

void CMainFrame::OnTimer(unsigned id) {
    switch (id) {
    case kTimerDelayedStart:
        KillTimer(kTimerDelayedStart);
        DelayedStartUp();
        break;
    case kTimerWorkBackup:
        if (g_quitting)
            KillTimer(kTimerWorkBackup);
        else
            SaveWorkBackup();
        break;
    case kTimerProgress:
        // The running treatment's progress; above 100 it has ended and the guard is released.
        if (g_treatmentProgress > 100) {
            KillTimer(kTimerProgress);
            m_progressBarPosition = 0;
            g_treatmentRunning = 0;
        } else {
            m_progressBarPosition = std::max(0, g_treatmentProgress);
        }
        break;
    case kTimerRefresh:
        KillTimer(kTimerRefresh);
        if (CMorello2View* view = GetActiveEditView()) {
            view->viewport()->update();
            // A new document gets the spelling marks too while the check is on.
            if (spellingCheckOn) view->CheckSpelling();
        }
        break;
    case kTimerReadSentence:
        KillTimer(kTimerReadSentence);
        if (CMorello2View* view = GetActiveEditView()) {
            // A key typed during this reading goes where the pupil was typing, not where the reading got to.
            g_typingEchoCaret = view->GetSel().min;
            view->ReadSentenceAtCaret();
            g_typingEchoReadingStart = g_lastReadingStart;
        }
        break;
    case kTimerReadWord:
        KillTimer(kTimerReadWord);
        if (CMorello2View* view = GetActiveEditView()) view->SpeakWordBeforeCaret();
        break;
    case 357: // the profile pane's "Créer/Modifier les profils"
        KillTimer(357);
        SendCommand(26160);
        break;
    case kTimerWatch:
        if (IsDirectory(g_appFolder)) break;
        // The program folder has gone (renamed, removable disk taken out): the work is backed up before the
        // program ends, and the user is told why it ends.
        KillTimer(kTimerWatch);
        SaveWorkBackup();
        g_workBackupDone = 1;
        platform::ui::MessageBox(QString::fromUtf8("Le dossier de Tellaro n'est plus accessible. Le travail en cours "
                                                   "a été sauvegardé et Tellaro va se fermer."),
                                 QString(), platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
        g_quitting = 1;
        CloseAllDocuments(false);
        close();
        QCoreApplication::quit();
        break;
    case kTimerReadingClock:
        OnReadingClockTimer();
        break;
    case kTimerNextSegment:
        OnNextSegmentTimer();
        break;
    case kTimerOcrZone:
    case kTimerOcrImage:
    case kTimerOcrPresetZone:
        OnOcrPollTimer(id);
        break;
    case kTimerWaitOfflineReader:
    case kTimerWaitEncyclopedia:
    case kTimerWaitDictationPage:
    case kTimerWaitDefinition:
    case kTimerWaitSynonyms:
    case kTimerWaitPdfViewer:
    case kTimerWaitGrammarTool:
        OnWindowWaitTimer(id);
        break;
    default:
        break;
    }
}
