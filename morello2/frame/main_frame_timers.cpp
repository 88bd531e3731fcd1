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
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemWatcher>

int g_nostopMode = 0;
int g_restoringWorkBackup = 0;

void CMainFrame::DelayedStartUp() {
    HideSplash();
    if (FileExists(g_appFolder + "/nostop.txt")) {
        g_nostopMode = 1;
        if (RecognitionSettingsWindow) RecognitionSettingsWindow->SetCheck(recoid::kUseTarget, true);
    }
    LoadDefaultConfiguration();
    g_configurationSaveEnabled = 1;
    ClearClipboard();
    g_restoringWorkBackup = 1;
    // The texts come back a part at a time with the window answering; a close asked meanwhile waits for them all.
    ++g_textOpening;
    RestoreWorkBackupOf(*this, WorkspaceInDocuments());
    --g_textOpening;
    g_restoringWorkBackup = 0;
    CloseIfAskedWhileOpening();
    // The spelling list (about 40 MB once read) is not read here: the check starts off, and its first use reads
    // the list on a thread with the window answering, so a program left at rest keeps its memory.
    // The floating reading bar is for reading in other programs: it shows when asked (its ribbon button, the
    // keypad keys), not over the pupil's text at every start.
    if (CMorello2View* view = GetActiveEditView()) view->window()->activateWindow();
    emit DelayedStartUpDone();
}

void CMainFrame::OnTimer(unsigned id) {
    switch (id) {
    case kTimerDelayedStart:
        // It restores texts into the views: not while a text is read into one (the timer comes again).
        if (g_textOpening) break;
        KillTimer(kTimerDelayedStart);
        DelayedStartUp();
        break;
    case kTimerWorkBackup:
        if (g_quitting)
            KillTimer(kTimerWorkBackup);
        else
            StartPeriodicWorkBackup();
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
        SendCommand(kIdShowProfiles);
        break;
    case kTimerWatch:
        if (!IsDirectory(g_appFolder)) ProgramFolderGone();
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

void CMainFrame::WatchProgramFolder() {
    // The folders could not be watched and the timer looks; or the program is already ending.
    if (IsTimerArmed(kTimerWatch) || m_programFolderGone) return;
    if (!m_programFolderWatch) {
        m_programFolderWatch = new QFileSystemWatcher(this);
        connect(m_programFolderWatch, &QFileSystemWatcher::directoryChanged, this, [this] {
            if (!IsDirectory(g_appFolder))
                ProgramFolderGone();
            else
                WatchProgramFolder(); // a folder made again in place of a watched one is watched again
        });
    }
    // A rename of any folder above it takes the program folder away too; the folder's own watch tells of its
    // removal and of the end of its disk.
    const QString folder = QDir::cleanPath(platform::FromCp1252(g_appFolder));
    QStringList missing;
    const QStringList watched = m_programFolderWatch->directories();
    for (QDir dir(folder);;) {
        if (!watched.contains(dir.absolutePath())) missing << dir.absolutePath();
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    if (!missing.isEmpty()) m_programFolderWatch->addPaths(missing);
    if (!m_programFolderWatch->directories().contains(folder)) {
        // Reached from the watch's own signal too: it goes once that signal is over.
        m_programFolderWatch->disconnect(this);
        m_programFolderWatch->deleteLater();
        m_programFolderWatch = nullptr;
        if (IsDirectory(g_appFolder))
            SetTimer(kTimerWatch, 500);
        else
            ProgramFolderGone();
    }
}

bool CMainFrame::WatchesProgramFolder() const {
    return m_programFolderWatch && !m_programFolderWatch->directories().isEmpty();
}

void CMainFrame::ProgramFolderGone() {
    // Once only, whatever else the system or the timer still tell while the message is shown.
    if (m_programFolderGone) return;
    m_programFolderGone = true;
    KillTimer(kTimerWatch);
    if (m_programFolderWatch) {
        m_programFolderWatch->disconnect(this);
        m_programFolderWatch->deleteLater();
        m_programFolderWatch = nullptr;
    }
    SaveWorkBackup();
    g_workBackupDone = 1;
    platform::ui::MessageBox(QString::fromUtf8("Le dossier de Tellaro n'est plus accessible. Le travail en cours "
                                               "a été sauvegardé et Tellaro va se fermer."),
                             QString(), platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
    g_quitting = 1;
    CloseAllDocuments(false);
    close();
    QCoreApplication::quit();
}
