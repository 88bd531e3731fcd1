// The work backup of the open texts: written every ten seconds and at the close, read back at the next start.
#pragma once

#include <chrono>
#include <functional>
#include <string>

class CMainFrame;
class QDateTime;

// 0 until the backup was read at start-up, so the list is never written over before it was read.
extern int g_workBackupEnabled;
// 1 when the backup folder was missing at a save or at the restore.
extern int g_backupFolderWasMissing;

// The backup folder (with a final "/"): "SAUVEGARDE_TRAVAIL" of the user's documents or of the user's data folder
// (the program folder when it is a portable one).
std::string WorkBackupFolder(bool inDocuments);
// Writes every open text longer than one character as RTF and the list "defaultF.txt" into the backup folder;
// nothing while speech is produced or before the restore ran. An untitled text gets its backup name here.
void SaveWorkBackupOf(CMainFrame& frame, bool inDocuments);
// The same backup without holding the window up, for the periodic one: the RTF of each changed text is made a
// part at a time between the events, once the pupil pauses in the typing (half a second without a change) or has
// typed on for four seconds, following the changes made meanwhile, and the files are written by a thread of their
// own. A backup still being made when the next period comes goes on; a SaveWorkBackupOf drops it.
void StartWorkBackupOf(CMainFrame& frame, bool inDocuments);
// The same after a save renamed a text: a backup being made for the texts as they were named is dropped and one is
// planned afresh (after the files being written, when a thread writes them), so the list soon names the saved file.
void RestartWorkBackupOf(CMainFrame& frame, bool inDocuments);
// Waits for the files of a periodic backup being written (and drops one being made).
void FinishWorkBackup();
// Reopens the texts the list names (fewer than 20), with their titles, paths, caret and first visible line, in
// place of the open documents; switches the backup on in every outcome. Returns the number of texts reopened.
// A list that cannot be read whole, and backup files that exist but cannot be read, are moved into a folder
// "MIS_DE_COTE_<date>" of the backup folder, never written over, and the user is told where once.
int RestoreWorkBackupOf(CMainFrame& frame, bool inDocuments);

// The backup name of an untitled text: "Sans-titre<n> ( <day> <month> <year - 2000>  <hour>h<minute>m )" in local
// time, as "Sans-titre1 ( 5 Mars 26  9h4m )".
std::string UntitledBackupName(int sequence, const QDateTime& now);

// The clock the periodic backup reads to find pauses in the typing (tests; none: the steady clock).
void SetWorkBackupClockForTests(std::function<std::chrono::steady_clock::time_point()> clock);
// How many parts of the periodic backup's RTF were made in this run (tests and benchmarks).
int WorkBackupPartsMade();

// Lets the "backups cannot be written" warning, given once a run, be given again (tests).
void ResetWorkBackupMessages();
