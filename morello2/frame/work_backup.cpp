// The work backup: every open text written as RTF with the list "defaultF.txt" into "SAUVEGARDE_TRAVAIL", and
// read back at the next start, so the pupil's text survives a quit, a crash or a forced end.
#include "morello2/frame/work_backup.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_state.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"

#include <QDateTime>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

int g_workBackupEnabled = 0;
int g_backupFolderWasMissing = 0;

namespace {

constexpr const char* kBackupFolderName = "SAUVEGARDE_TRAVAIL";
constexpr const char* kListName = "defaultF.txt";
constexpr const char* kListMarker = "1111";
constexpr const char* kOcrTitle = "Fen\xEAtre OCR";
// A list naming this many documents or more is not ours: nothing is restored.
constexpr int kMaxRestoredDocuments = 20;
constexpr size_t kMaxLine = 254;

std::string WithHashes(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '#');
    return text;
}

std::string WithoutHashes(std::string text) {
    std::replace(text.begin(), text.end(), '#', ' ');
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return platform::ToLower1252(a) == platform::ToLower1252(b);
}

// The backup folder as written into the list, and the absolute folder (both with a final "/").
struct BackupPlace {
    std::string written;
    std::string folder;
};

// The backup files' paths are written relative to the folder that holds the backup ("./SAUVEGARDE_TRAVAIL/..."),
// so a list stays valid when a portable program folder moves; in the user's documents they are absolute.
std::string Resolve(const std::string& written) {
    if (written.rfind("./", 0) == 0) return platform::UserFolder(platform::UserPlace::Data) + written.substr(1);
    return written;
}

std::vector<CMorello2View*> EditorViews(const CMainFrame& frame) {
    std::vector<CMorello2View*> views;
    for (platform::ui::Document* document : frame.Documents())
        for (platform::ui::View* view : document->Views())
            if (auto* edit = dynamic_cast<CMorello2View*>(view)) views.push_back(edit);
    return views;
}

bool Untitled(const CMorello2View& view) {
    return view.documentName.empty() || view.documentName == "xxxx";
}

std::string UntitledName(int sequence) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return FormatText("Sans-titre%d ( %d %s %d  %dh%dm )", sequence, d.day(), MonthAbbreviation(d.month()).c_str(),
                      d.year() - 2000, t.hour(), t.minute());
}

int FirstVisibleLine(const CMorello2View& view) {
    return view.GetFirstVisibleLine();
}

// The backup file last written for each open text, with the text's revision at that time. A closed view leaves a
// null pointer behind, so a new view at the same address is never taken for it.
struct WrittenBackup {
    QPointer<CMorello2View> view;
    int revision = -1;
    std::string path;
};
std::vector<WrittenBackup> g_writtenBackups;

bool BackupIsCurrent(CMorello2View& view, const std::string& path) {
    for (const WrittenBackup& written : g_writtenBackups)
        if (written.view == &view)
            return written.revision == view.document()->revision() && written.path == path && FileExists(path);
    return false;
}

void NoteBackupWritten(CMorello2View& view, const std::string& path) {
    std::erase_if(g_writtenBackups, [&view](const WrittenBackup& w) { return !w.view || w.view == &view; });
    g_writtenBackups.push_back({&view, view.document()->revision(), path});
}

} // namespace

std::string WorkBackupFolder(bool inDocuments) {
    if (inDocuments) return platform::DocumentsFolder() + "/" + kBackupFolderName + "/";
    return platform::UserFilePath(kBackupFolderName) + "/";
}

void SaveWorkBackupOf(CMainFrame& frame, bool inDocuments) {
    if (g_speakingState != 0 || !g_workBackupEnabled) return;
    const BackupPlace place{inDocuments ? WorkBackupFolder(true) : std::string("./") + kBackupFolderName + "/",
                            WorkBackupFolder(inDocuments)};
    if (!IsDirectory(place.folder)) {
        g_backupFolderWasMissing = 1;
        TraceLine(FormatText("SAUVEGARDE_TRAVAIL not found : %s \n", place.folder.c_str()));
        std::error_code error;
        std::filesystem::create_directory(platform::PathFrom1252(place.folder), error);
        if (!IsDirectory(place.folder)) {
            TraceLine(FormatText("SAUVEGARDE_TRAVAIL not create : %s \n", place.folder.c_str()));
            return;
        }
    }
    const std::vector<CMorello2View*> views = EditorViews(frame);
    std::vector<CMorello2View*> kept;
    for (CMorello2View* view : views)
        if (view->GetTextLength() > 1) kept.push_back(view);

    std::ostringstream list;
    list << kListMarker << "\n" << kept.size() << "\n";
    std::vector<std::pair<std::string, CMorello2View*>> files;
    int sequence = 1;
    int ocrCount = 0;
    for (CMorello2View* view : kept) {
        if (Untitled(*view)) {
            view->documentName = UntitledName(sequence++);
            // The text's own path is absolute, so saving it never writes beside the program.
            view->filePath = Resolve(place.written + view->documentName + ".rtf");
        }
        std::string name = view->documentName;
        if (EqualsNoCase(name, kOcrTitle)) name += FormatText("-%d", ocrCount++);
        const std::string written = place.written + name + ".rtf";
        list << WithHashes(view->documentName).substr(0, kMaxLine) << "\n"
             << WithHashes(view->filePath.empty() ? written : view->filePath).substr(0, kMaxLine) << "\n"
             << WithHashes(written).substr(0, kMaxLine) << "\n"
             << FirstVisibleLine(*view) << "\n"
             << view->GetSel().min << "\n";
        ++sequence;
        files.emplace_back(Resolve(written), view);
    }
    // The backup files first, the list last: a list never names a file that was not written. A text unchanged
    // since its file was last written keeps that file: the backup runs every ten seconds, and writing a long
    // text again each time would stall typing for nothing.
    for (const auto& [path, view] : files) {
        if (BackupIsCurrent(*view, path)) continue;
        if (WriteFileSafely(path, view->StreamOutRtf()))
            NoteBackupWritten(*view, path);
        else
            TraceLine(FormatText("SAUVEGARDE_TRAVAIL file not written : %s \n", path.c_str()));
    }
    std::string text = list.str();
    if (!WriteFileSafely(place.folder + kListName, text))
        TraceLine(FormatText("SAUVEGARDE_TRAVAIL list file not create : %s \n", (place.folder + kListName).c_str()));
}

int RestoreWorkBackupOf(CMainFrame& frame, bool inDocuments) {
    TraceLine("Init Set All Views\n");
    const std::string folder = WorkBackupFolder(inDocuments);
    int restored = 0;
    auto finish = [&] {
        g_workBackupEnabled = 1;
        return restored;
    };
    if (!IsDirectory(folder)) {
        g_backupFolderWasMissing = 1;
        std::error_code error;
        std::filesystem::create_directory(platform::PathFrom1252(folder), error);
        return finish();
    }
    std::ifstream in(platform::PathFrom1252(folder + kListName), std::ios::binary);
    if (!in) {
        TraceLine("defaultF.txt not found\n");
        return finish();
    }
    auto readLine = [&in](std::string& line) {
        if (!std::getline(in, line)) return false;
        if (line.size() > kMaxLine) line.resize(kMaxLine);
        return true;
    };
    std::string line;
    if (!readLine(line)) return finish();
    bool fiveLines = false;
    int count = std::atoi(line.c_str());
    if (count == 1111) {
        fiveLines = true;
        if (!readLine(line)) return finish();
        count = std::atoi(line.c_str());
    }
    if (count >= 1 && count < kMaxRestoredDocuments) {
        frame.CloseAllDocuments(false);
        for (int i = 0; i < count; ++i) {
            std::string title, path, backup, first = "0", caret = "0";
            if (!readLine(title) || !readLine(path) || !readLine(backup)) break;
            if (fiveLines && (!readLine(first) || !readLine(caret))) break;
            title = WithoutHashes(title);
            path = Resolve(WithoutHashes(path));
            backup = Resolve(WithoutHashes(backup));
            if (!FileExists(backup)) continue;
            frame.SendCommand(platform::ui::kIdFileNew);
            CMorello2View* view = GetActiveEditView();
            if (!view || !view->LoadRtfFile(backup)) continue;
            view->documentName = title;
            view->filePath = path;
            if (CMorello2Doc* doc = view->GetDocument()) doc->SetTitle(platform::FromCp1252(title));
            const int at = std::clamp(std::atoi(caret.c_str()), 0, view->GetTextLength());
            view->SetSel(at, at);
            view->LineScroll(std::max(0, std::atoi(first.c_str())) - view->GetFirstVisibleLine());
            ++restored;
        }
    }
    TraceLine("End Read Project\n");
    return finish();
}
