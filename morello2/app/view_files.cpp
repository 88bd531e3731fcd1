// CMorello2View: RTF and text files (load with retries, save names, the save commands) and project files.
#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/view_file_policy.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/main_frame.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/system/text_encoding.h"
#include "platform/ui/dialog_service.h"

#include <QFileInfo>
#include <QMdiSubWindow>

#include <iterator>

namespace {

LoadRetryPolicy g_loadRetry;

std::string FileNameOf(const QString& path) {
    return platform::ToCp1252(QFileInfo(path).fileName());
}

void ReportWriteFailure(const std::string& path1252) {
    QString text = QString::fromUtf8("Le fichier %1 n'a pas pu être enregistré.").arg(platform::FromCp1252(path1252));
    if (!LastWriteFailure().isEmpty()) text += QLatin1Char('\n') + LastWriteFailure();
    platform::ui::Warning(text);
}

} // namespace

void SetLoadRetryPolicy(LoadRetryPolicy policy) {
    g_loadRetry = policy;
}

LoadRetryPolicy GetLoadRetryPolicy() {
    return g_loadRetry;
}

bool CMorello2View::LoadRtfFile(const std::string& path) {
    for (int attempt = 0; attempt < g_loadRetry.attempts; ++attempt) {
        // A missing file will not appear by waiting, nor will a folder or a pipe become a text, nor a file too
        // big shrink: only a file that exists but cannot be opened yet (being copied or written) is waited for.
        const platform::FileRead read = platform::ReadWholeFile1252(path, kMaxOpenedFileBytes);
        if (read.error == platform::ReadError::Unreadable) {
            WaitMs(g_loadRetry.waitMs);
            continue;
        }
        if (!read.ok()) {
            TraceLine(FormatText("RTF file not read (%s) : %s", platform::ReadErrorText(read.error), path.c_str()));
            return false;
        }
        const platform::RtfReadReport report = StreamInRtf(read.bytes);
        if (!report.ok) return false;
        // The voice-note tags of the text show as their clickable symbol, its kept links as links.
        FormatVoiceNoteTags(*this, false, 0);
        ApplyLinkFormatting(*this, true);
        SetSel(0, 0);
        return true;
    }
    return false;
}

bool CMorello2View::SaveRtfFile(const std::string& path) {
    const std::string name = RtfSaveName(path);
    if (!WriteFileSafely(name, StreamOutRtf())) return false;
    SetModify(false);
    return true;
}

bool CMorello2View::SaveTextFile(const std::string& path) {
    if (!WriteFileSafely(path, platform::EncodeTextFileUtf8(StreamOutUnicodeText()))) return false;
    SetModify(false);
    return true;
}

void CMorello2View::OnFileSave() {
    if (!filePath.empty()) {
        if (!SaveRtfFile(filePath)) {
            ReportWriteFailure(RtfSaveName(filePath));
            return;
        }
        if (CMorello2Doc* doc = GetDocument()) doc->SetTitle(platform::FromCp1252(documentName));
        if (platform::ui::View::Frame())
            platform::ui::View::Frame()->setWindowTitle(platform::FromCp1252(documentName));
        // The text is in its file: its backup follows between the next keys, as the periodic one.
        RestartPeriodicWorkBackup();
    } else {
        OnFileSaveAsRtf();
    }
}

bool CMorello2View::OnFileSaveAsRtf() {
    platform::ui::FileDialogRequest request;
    request.save = true;
    request.filter = QStringLiteral(" Fichier RTF  (*.rtf)|*.rtf|Tous les fichiers (*.*)|*.*||");
    request.confirmOverwrite = false;
    const std::string bag = SchoolBagFolder(g_appFolder);
    if (!bag.empty()) request.initialFolder = platform::FromCp1252(bag);
    if (!documentName.empty() && documentName != "xxxx")
        request.initialName = platform::FromCp1252(documentName + ".rtf");
    const QStringList chosen = platform::ui::Dialogs().ShowFileDialog(request);
    if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
    const std::string path = platform::ToCp1252(chosen.front());
    if (!SaveRtfFile(path)) {
        ReportWriteFailure(RtfSaveName(path));
        return false;
    }
    filePath = path;
    documentName = FileNameOf(chosen.front());
    fileTitle = documentName;
    documentName = DocumentNameFromFileName(documentName);
    if (CMorello2Doc* doc = GetDocument()) {
        doc->SetPathName(platform::FromCp1252(RtfSaveName(path)), true);
        doc->SetModified(false);
        if (documentName.size() > 1) doc->SetTitle(platform::FromCp1252(documentName));
    }
    if (g_mainFrame) g_mainFrame->RecentFiles().Add(platform::FromCp1252(RtfSaveName(path)));
    if (documentName.size() > 1 && platform::ui::View::Frame())
        platform::ui::View::Frame()->setWindowTitle(platform::FromCp1252(documentName));
    // The text has its name and its file: a backup being made under its former name is planned again, so a crash
    // right after the save gives back the saved file's name.
    RestartPeriodicWorkBackup();
    return true;
}

void CMorello2View::OnFileSaveAsText() {
    platform::ui::FileDialogRequest request;
    request.save = true;
    // The text is written to the name chosen, so writing over an existing text is asked first; the dialog adds
    // ".txt" itself, so its question is about the file that is written ("histoire" when "histoire.txt" exists).
    request.confirmOverwrite = true;
    request.defaultExtension = QStringLiteral("txt");
    const QStringList chosen = platform::ui::Dialogs().ShowFileDialog(request);
    if (chosen.isEmpty() || chosen.front().isEmpty()) return;
    const std::string path = TextSaveName(platform::ToCp1252(chosen.front()));
    const std::string name = FileNameOf(chosen.front());
    if (!WriteFileSafely(path, platform::EncodeTextFileUtf8(StreamOutUnicodeText()))) {
        ReportWriteFailure(path);
        return;
    }
    if (name.size() > 1) {
        if (CMorello2Doc* doc = GetDocument()) doc->SetTitle(platform::FromCp1252(name));
        if (platform::ui::View::Frame()) platform::ui::View::Frame()->setWindowTitle(platform::FromCp1252(name));
    }
}

void CMorello2View::OnNewText() {
    filePath.clear();
    SetText("");
}

void CMorello2View::OnHideDocument() {
    if (QMdiSubWindow* frame = platform::ui::View::Frame()) frame->hide();
    ResetPredictionContext();
    NoteEditorClosed();
}

// ---- projects ----

bool CMorello2View::SaveProject(const std::string& path) {
    if (!SaveRtfFile(ProjectTextPath(path))) return false;
    return WriteProjectFile(path, CollectProjectSettings());
}

bool CMorello2View::OpenProject(const std::string& path) {
    LoadRtfFile(ProjectTextPath(path));
    // Only a file of exactly the project's size is applied: a configuration, profile or colouring file has the
    // same extension, and a truncated file would give garbage.
    const std::optional<ProjectSettings> settings = ReadProjectFile(path);
    if (!settings) return false;
    ApplyProjectSettings(*settings);
    return true;
}

void CMorello2View::OnSaveProject() {
    platform::ui::FileDialogRequest request;
    request.save = true;
    request.filter = QStringLiteral("Fichiers CM  (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||");
    request.defaultExtension = QStringLiteral("cm");
    request.confirmOverwrite = false;
    const QStringList chosen = platform::ui::Dialogs().ShowFileDialog(request);
    if (chosen.isEmpty() || chosen.front().isEmpty()) return;
    const QString path = platform::ui::WithDefaultExtension(chosen.front(), request.defaultExtension);
    if (!SaveProject(platform::ToCp1252(path))) ReportWriteFailure(platform::ToCp1252(path));
}

void CMorello2View::OnOpenProject() {
    platform::ui::FileDialogRequest request;
    request.filter = QStringLiteral("Fichiers projet (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||");
    const QStringList chosen = platform::ui::Dialogs().ShowFileDialog(request);
    if (chosen.isEmpty() || chosen.front().isEmpty()) return;
    OpenProject(platform::ToCp1252(chosen.front()));
}
