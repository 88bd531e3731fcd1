// The work backup: every open text written as RTF with the list "defaultF.txt" into "SAUVEGARDE_TRAVAIL", and
// read back at the next start, so the pupil's text survives a quit, a crash or a forced end.
#include "morello2/documents/work_backup.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_kinds.h"
#include "morello2/documents/document_opener.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_state.h"
#include "platform/richedit/rich_document.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"
#include "platform/ui/dialog_service.h"

#include <QDateTime>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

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

// The list itself is a few kilobytes; anything far larger in its place is not one.
constexpr std::uintmax_t kMaxListBytes = 1024 * 1024;
// After the records, for the names the line form cannot hold: a real '#' (read back as a blank) and names longer
// than a line. A reader that follows the line form stops after the records and never sees it.
constexpr const char* kExactNamesMarker = "noms-exacts";

std::string WithHashes(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '#');
    return text;
}

std::string WithoutHashes(std::string text) {
    std::replace(text.begin(), text.end(), '#', ' ');
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

// A name as one record line: blanks as '#', no line break, at most one line's length.
std::string AsRecordLine(const std::string& text) {
    std::string line = WithHashes(text);
    std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
    return line.substr(0, kMaxLine);
}

// A name as one line of the exact section: '%' and the control characters as %XX, everything else as it is.
std::string EncodeExact(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || byte < 0x20)
            out += FormatText("%%%02X", byte);
        else
            out += c;
    }
    return out;
}

std::optional<std::string> DecodeExact(std::string_view line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            out += line[i];
            continue;
        }
        if (i + 2 >= line.size()) return std::nullopt;
        const std::string hex(line.substr(i + 1, 2));
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) || !std::isxdigit(static_cast<unsigned char>(hex[1])))
            return std::nullopt;
        out += static_cast<char>(std::stoi(hex, nullptr, 16));
        i += 2;
    }
    return out;
}

// A whole line as a decimal number, nothing else on it; nothing for anything else.
std::optional<long> StrictNumber(std::string_view line) {
    if (line.empty() || line.size() > 10) return std::nullopt;
    size_t i = line[0] == '-' ? 1 : 0;
    if (i == line.size()) return std::nullopt;
    for (size_t k = i; k < line.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(line[k]))) return std::nullopt;
    return std::stol(std::string(line));
}

// One record of the list, its names as they were.
struct BackupRecord {
    std::string title;
    std::string path;
    std::string backup; // as written: relative to the program folder or absolute
    int firstLine = 0;
    int caret = 0;
};

// What the list gave. A list is damaged when it is not in either form, names a count the program never writes,
// or ends before its last record; the records read before the damage are still given.
struct BackupList {
    int count = 0;
    std::vector<BackupRecord> records;
    bool damaged = false;
};

BackupList ParseList(const std::string& bytes) {
    BackupList list;
    std::vector<std::string_view> lines;
    std::string_view rest(bytes);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    size_t at = 0;
    auto next = [&]() -> std::optional<std::string> {
        if (at >= lines.size()) return std::nullopt;
        return std::string(lines[at++].substr(0, kMaxLine));
    };
    const std::optional<long> first = lines.empty() ? std::nullopt : StrictNumber(lines[at++]);
    if (!first) {
        list.damaged = true;
        return list;
    }
    const bool fiveLines = *first == 1111;
    std::optional<long> count = first;
    if (fiveLines) count = at < lines.size() ? StrictNumber(lines[at++]) : std::nullopt;
    if (!count || *count < 0 || *count >= kMaxRestoredDocuments) {
        list.damaged = true;
        return list;
    }
    list.count = static_cast<int>(*count);
    for (int i = 0; i < list.count; ++i) {
        BackupRecord record;
        std::optional<std::string> title = next(), path = next(), backup = next();
        if (!title || !path || !backup) {
            list.damaged = true;
            return list;
        }
        if (fiveLines) {
            const std::optional<std::string> firstLine = next(), caret = next();
            const std::optional<long> firstValue = firstLine ? StrictNumber(*firstLine) : std::nullopt;
            const std::optional<long> caretValue = caret ? StrictNumber(*caret) : std::nullopt;
            if (!firstValue || !caretValue) {
                list.damaged = true;
                return list;
            }
            record.firstLine = static_cast<int>(*firstValue);
            record.caret = static_cast<int>(*caretValue);
        }
        record.title = *title;
        record.path = *path;
        record.backup = *backup;
        list.records.push_back(std::move(record));
    }
    // The exact names, each taken only when it matches its record line, so a list rewritten by a writer that
    // knows only the line form is never read with names from an older run.
    const bool exact = fiveLines && at < lines.size() && lines[at] == kExactNamesMarker;
    if (exact) ++at;
    for (BackupRecord& record : list.records) {
        for (std::string* field : {&record.title, &record.path, &record.backup}) {
            std::optional<std::string> decoded;
            if (exact && at < lines.size()) decoded = DecodeExact(lines[at++]);
            *field = decoded && AsRecordLine(*decoded) == *field ? *decoded : WithoutHashes(*field);
        }
    }
    return list;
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

} // namespace

std::string UntitledBackupName(int sequence, const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    return FormatText("Sans-titre%d ( %d %s %d  %dh%dm )", sequence, d.day(), MonthAbbreviation(d.month()).c_str(),
                      d.year() - 2000, t.hour(), t.minute());
}

namespace {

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

void NoteBackupWritten(CMorello2View& view, const std::string& path, int revision) {
    std::erase_if(g_writtenBackups, [&view](const WrittenBackup& w) { return !w.view || w.view == &view; });
    g_writtenBackups.push_back({&view, revision, path});
}

// Said once a run: the periodic backup would otherwise repeat it every ten seconds.
bool g_cannotWriteSaid = false;

void SayBackupsCannotBeWritten(const std::string& folder) {
    if (g_cannotWriteSaid) return;
    g_cannotWriteSaid = true;
    platform::ui::Warning(QString::fromUtf8("Tellaro ne peut pas écrire la sauvegarde de travail dans le dossier :\n%1"
                                            "\n\nVos textes ne sont pas sauvegardés automatiquement : "
                                            "enregistrez-les vous-même.")
                              .arg(platform::FromCp1252(folder)));
}

// A folder of its own, beside the list, for what the restore could not give back, so the next backup never writes
// over it. Returns the folder (with a final "/"), empty when it could not be made.
std::string MakeAsideFolder(const std::string& folder) {
    const std::string base =
        folder +
        platform::ToCp1252(QDateTime::currentDateTime().toString(QStringLiteral("'MIS_DE_COTE_'yyyy-MM-dd_HH-mm-ss")));
    for (int n = 0; n < 100; ++n) {
        const std::string aside = n == 0 ? base : base + FormatText("_%d", n);
        std::error_code error;
        if (std::filesystem::create_directory(platform::PathFrom1252(aside), error)) return aside + "/";
        if (error) return {};
    }
    return {};
}

// Moves a file (or whatever stands in its place) into the aside folder under its own name; false when it stays.
bool MoveAside(const std::string& path, const std::string& aside) {
    const std::filesystem::path from = platform::PathFrom1252(path);
    std::error_code error;
    std::filesystem::rename(from, platform::PathFrom1252(aside) / from.filename(), error);
    return !error;
}

std::filesystem::path Canonical(const std::string& path1252) {
    std::error_code error;
    const std::filesystem::path path = platform::PathFrom1252(path1252);
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

// Keeps what the restore could not give back out of the next backup's way and tells the user where it is. A
// damaged list goes aside with every backup file it did not reopen (it may have named any of them); a sound list
// is copied there with the backup files that could not be read.
void KeepAside(const std::string& folder, const std::string& listPath, bool listDamaged,
               const std::vector<std::string>& unreadable, const std::vector<std::string>& reopened) {
    const std::string aside = MakeAsideFolder(folder);
    if (aside.empty()) {
        TraceLine(FormatText("work backup not kept aside : no folder in %s \n", folder.c_str()));
        return;
    }
    std::vector<std::string> moved = unreadable;
    if (listDamaged) {
        std::set<std::filesystem::path> keep;
        for (const std::string& path : reopened)
            keep.insert(Canonical(path));
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(platform::PathFrom1252(folder), error)) {
            const std::string path = platform::PathTo1252(entry.path());
            if (entry.path().extension() != ".rtf" || keep.count(Canonical(path))) continue;
            if (std::find(moved.begin(), moved.end(), path) == moved.end()) moved.push_back(path);
        }
        if (!MoveAside(listPath, aside)) TraceLine(FormatText("list not moved aside : %s \n", listPath.c_str()));
    } else {
        std::error_code error;
        std::filesystem::copy_file(platform::PathFrom1252(listPath), platform::PathFrom1252(aside + kListName), error);
    }
    for (const std::string& path : moved)
        if (!MoveAside(path, aside)) TraceLine(FormatText("backup file not moved aside : %s \n", path.c_str()));
    TraceLine(FormatText("work backup kept aside : %s \n", aside.c_str()));
    platform::ui::Warning(QString::fromUtf8("Tellaro n'a pas pu rouvrir toute la sauvegarde de travail.\n"
                                            "Ce qui n'a pas pu être rouvert est gardé dans le dossier :\n%1")
                              .arg(platform::FromCp1252(aside)));
}

// The time a file was last written; nothing for a file that is not there.
std::optional<std::filesystem::file_time_type> WrittenAt(const std::string& path1252) {
    if (path1252.empty()) return std::nullopt;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(platform::PathFrom1252(path1252), error);
    if (error) return std::nullopt;
    return time;
}

// The open text that a backup record stands for: the same file, opened again (from the command line, most often)
// before the backup was read. Null when none is.
CMorello2View* OpenTextOfRecord(const std::vector<QPointer<CMorello2View>>& open, const std::string& recordPath) {
    if (recordPath.empty()) return nullptr;
    const std::filesystem::path wanted = Canonical(recordPath);
    for (const QPointer<CMorello2View>& view : open)
        if (view && !view->filePath.empty() && Canonical(view->filePath) == wanted) return view;
    return nullptr;
}

// The text of a backup file's RTF, without its formatting. A text and its backup that read the same are the same
// text: the formatting a view adds on its own (the word at the caret) never makes them differ.
std::string BackupText(const std::string& rtf) {
    platform::RichDocument document;
    if (!document.LoadRtf(rtf).ok) return {};
    return document.Text();
}

// The newest time the text's own files were written: the file it was opened from and the file it saves to.
std::optional<std::filesystem::file_time_type> TextWrittenAt(CMorello2View& view) {
    std::optional<std::filesystem::file_time_type> newest = WrittenAt(view.filePath);
    if (CMorello2Doc* doc = view.GetDocument())
        if (const auto source = WrittenAt(platform::ToCp1252(doc->PathName()));
            source && (!newest || *source > *newest))
            newest = source;
    return newest;
}

} // namespace

void ResetWorkBackupMessages() {
    g_cannotWriteSaid = false;
}

std::string WorkBackupFolder(bool inDocuments) {
    if (inDocuments) return platform::DocumentsFolder() + "/" + kBackupFolderName + "/";
    return platform::UserFilePath(kBackupFolderName) + "/";
}

namespace {

// What one backup writes: the texts' files, then the list.
struct BackupPlan {
    std::string folder;
    std::vector<std::pair<std::string, CMorello2View*>> files; // backup path and text
    std::string list;
};

// The list of the open texts and the files their backup goes to; nothing while speech is produced, before the
// restore ran, or when the folder cannot be made. An untitled text gets its backup name here.
std::optional<BackupPlan> PlanWorkBackup(CMainFrame& frame, bool inDocuments) {
    if (g_speakingState != 0 || !g_workBackupEnabled) return std::nullopt;
    const BackupPlace place{inDocuments ? WorkBackupFolder(true) : std::string("./") + kBackupFolderName + "/",
                            WorkBackupFolder(inDocuments)};
    if (!IsDirectory(place.folder)) {
        g_backupFolderWasMissing = 1;
        TraceLine(FormatText("SAUVEGARDE_TRAVAIL not found : %s \n", place.folder.c_str()));
        std::error_code error;
        std::filesystem::create_directory(platform::PathFrom1252(place.folder), error);
        if (!IsDirectory(place.folder)) {
            TraceLine(FormatText("SAUVEGARDE_TRAVAIL not create : %s \n", place.folder.c_str()));
            SayBackupsCannotBeWritten(place.folder);
            return std::nullopt;
        }
    }
    const std::vector<CMorello2View*> views = EditorViews(frame);
    std::vector<CMorello2View*> kept;
    // A text still being read into its view is left out: its half would be taken for the text at the next start,
    // and its file is whole on the disk.
    for (CMorello2View* view : views)
        if (view->GetTextLength() > 1 && !view->Document().IsLoading()) kept.push_back(view);

    BackupPlan plan;
    plan.folder = place.folder;
    std::ostringstream list, exact;
    list << kListMarker << "\n" << kept.size() << "\n";
    int sequence = 1;
    int ocrCount = 0;
    // The backup file names given in this save, lower-cased: two texts of the same name (devoir.docx and
    // devoir.odt, or the devoir.rtf of two folders) must not share one file, or one of them would be lost.
    std::set<std::string> takenNames;
    for (CMorello2View* view : kept) {
        if (Untitled(*view)) {
            view->documentName = UntitledBackupName(sequence++, QDateTime::currentDateTime());
            // The text's own path is absolute, so saving it never writes beside the program.
            view->filePath = Resolve(place.written + view->documentName + ".rtf");
        }
        std::string name = view->documentName;
        if (EqualsNoCase(name, kOcrTitle)) name += FormatText("-%d", ocrCount++);
        const std::string givenName = name;
        for (int n = 2; !takenNames.insert(platform::ToLower1252(name)).second; ++n)
            name = givenName + FormatText("-%d", n);
        const std::string written = place.written + name + ".rtf";
        const std::string path = view->filePath.empty() ? written : view->filePath;
        list << AsRecordLine(view->documentName) << "\n"
             << AsRecordLine(path) << "\n"
             << AsRecordLine(written) << "\n"
             << FirstVisibleLine(*view) << "\n"
             << view->GetSel().min << "\n";
        exact << EncodeExact(view->documentName) << "\n" << EncodeExact(path) << "\n" << EncodeExact(written) << "\n";
        ++sequence;
        plan.files.emplace_back(Resolve(written), view);
    }
    if (!kept.empty()) list << kExactNamesMarker << "\n" << exact.str();
    plan.list = list.str();
    return plan;
}

// The list changes only when a text opens, closes, scrolls or moves its caret: unchanged, it is not written.
bool WriteList(const std::string& folder, const std::string& list) {
    if (WriteFileIfChanged(folder + kListName, list)) return true;
    TraceLine(FormatText("SAUVEGARDE_TRAVAIL list file not create : %s \n", (folder + kListName).c_str()));
    return false;
}

// ---- the periodic backup, which never holds the window up ----

// How long each part of the RTF takes on the main thread, between two turns of the event loop: in a pause of the
// typing, and while the pupil types on.
constexpr auto kPartBudget = std::chrono::milliseconds(4);
constexpr auto kPartBudgetWhileTyping = std::chrono::milliseconds(2);
// The parts wait for the texts to have been left alone this long (a pause in the typing)...
constexpr auto kQuietTime = std::chrono::milliseconds(500);
// ...but no longer than this after the backup started: then they are made between the keys, so a pupil who types
// on without a pause still has a backup well within the ten seconds of a period.
constexpr auto kLongestWaitForAPause = std::chrono::milliseconds(4000);
// How often a text being read into a view (the backup refuses a half-read text) is looked at again.
constexpr auto kTextBeingReadWait = std::chrono::milliseconds(50);
// A backup that a text changed under every time it was nearly written (a change the writing cannot follow, at
// every part) is written at once when it is this many periods late, so a text is never left without a backup for
// long.
constexpr int kMostPeriodsLate = 6;

std::function<std::chrono::steady_clock::time_point()> g_backupClock;
int g_backupPartsMade = 0;

std::chrono::steady_clock::time_point BackupNow() {
    return g_backupClock ? g_backupClock() : std::chrono::steady_clock::now();
}

// The periodic backup: the RTF of each changed text is made a part at a time on the main thread, between the
// events, once the pupil pauses in the typing (or has typed on for a few seconds), following the changes made
// meanwhile; the files and the list are then written by a thread of their own, the list last, so the window never
// waits for the disk. Only one such backup runs at a time.
class BackgroundBackup : public QObject {
public:
    BackgroundBackup() {
        // One timer carries the parts: however the backup is hurried, dropped or started again, one chain of
        // parts runs.
        m_partTimer.setSingleShot(true);
        QObject::connect(&m_partTimer, &QTimer::timeout, this, [this] { MakeAPart(); });
    }
    ~BackgroundBackup() override { Finish(); }

    bool Busy() const { return m_making || m_thread.joinable(); }

    void Start(const BackupPlan& plan) {
        m_folder = plan.folder;
        m_list = plan.list;
        m_files.clear();
        for (const auto& [path, view] : plan.files) {
            File file;
            file.view = view;
            file.path = path;
            if (!BackupIsCurrent(*view, path)) file.parts = std::make_unique<platform::RtfInParts>(view->Document());
            m_files.push_back(std::move(file));
        }
        m_periodsLate = 0;
        m_hurry = false;
        m_making = true;
        m_started = BackupNow();
        // A period comes at any moment of the typing: the parts wait for a pause from the start.
        m_changeSeen = ChangeStamp();
        m_changedAt = m_started;
        MakeAPart();
    }

    // Another period came while the backup was still being made.
    void PeriodPassed() {
        if (m_making && ++m_periodsLate >= kMostPeriodsLate) {
            m_hurry = true;
            m_partTimer.start(0);
        }
    }

    // The texts were renamed (a save): the backup being made for them as they were is dropped, and again runs once
    // the files being written are, for a backup planned afresh. True when nothing is being written.
    bool DropForAFreshPlan(std::function<void()> again) {
        DropTheMaking();
        if (!m_thread.joinable()) return true;
        m_again = std::move(again);
        return false;
    }

    // Drops the backup being made (a backup written at once replaces it) and waits for the files being written.
    void Finish() {
        DropTheMaking();
        m_again = {};
        Joined(m_writeGeneration);
    }

private:
    struct File {
        QPointer<CMorello2View> view;
        std::string path;
        std::unique_ptr<platform::RtfInParts> parts; // null when the file already holds the text
        std::string rtf;
        int revision = 0;
        bool written = false;
    };

    void DropTheMaking() {
        m_making = false;
        m_files.clear();
        m_partTimer.stop();
    }

    // What tells that a text changed: the sum of the texts' change counts.
    long ChangeStamp() const {
        long stamp = 0;
        for (const File& file : m_files)
            if (file.parts && file.view) stamp += file.view->Document().ChangeCount();
        return stamp;
    }

    void MakeAPart() {
        if (!m_making) return;
        for (const File& file : m_files) {
            if (!file.view || (file.parts && !file.parts->DocumentAlive())) {
                // Closed meanwhile: the next period backs up what is open then.
                Finish();
                return;
            }
        }
        const auto now = BackupNow();
        if (const long stamp = ChangeStamp(); stamp != m_changeSeen) {
            m_changeSeen = stamp;
            m_changedAt = now;
        }
        const bool typing = now - m_changedAt < kQuietTime;
        if (typing && !m_hurry && now - m_started < kLongestWaitForAPause) {
            // The pupil types: the parts wait for a pause, looked for again when this one would have come.
            // (A clock of the tests' runs apart from the timers: looked at again at once.)
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(kQuietTime - (now - m_changedAt));
            m_partTimer.start(g_backupClock ? 1
                                            : static_cast<int>(std::clamp<long>(wait.count(), 1, kQuietTime.count())));
            return;
        }
        const auto deadline = m_hurry
                                  ? std::chrono::steady_clock::time_point::max()
                                  : std::chrono::steady_clock::now() + (typing ? kPartBudgetWhileTyping : kPartBudget);
        ++g_backupPartsMade;
        for (File& file : m_files) {
            if (file.parts && !file.parts->Step(deadline)) {
                // A text being read into its view is looked at again a little later; one in the middle of a
                // change (a treatment letting events run) is waited for a little.
                const bool read = file.view->Document().IsLoading();
                m_partTimer.start(m_hurry && !read ? 0 : read ? static_cast<int>(kTextBeingReadWait.count()) : 1);
                return;
            }
        }
        // Every text whole at one moment: each RTF goes with the revision it was made from.
        for (File& file : m_files)
            if (file.parts) {
                file.revision = file.view->document()->revision();
                file.rtf = file.parts->Take();
                file.parts.reset();
            }
        m_making = false;
        m_writing = std::move(m_files);
        m_files.clear();
        const int generation = ++m_writeGeneration;
        m_thread = std::thread([this, generation] { Write(generation); });
    }

    // On the writing thread: the files, then the list; nothing here touches a widget or a text.
    void Write(int generation) {
        m_allWritten = true;
        for (File& file : m_writing) {
            if (file.rtf.empty()) continue;
            std::string error;
            file.written = platform::WriteFileSafely(platform::PathFrom1252(file.path), file.rtf, &error);
            if (!file.written) {
                m_errors.push_back(error);
                m_errors.push_back(FormatText("SAUVEGARDE_TRAVAIL file not written : %s \n", file.path.c_str()));
                m_allWritten = false;
            }
        }
        const std::string listPath = m_folder + kListName;
        std::string error;
        if (!platform::WriteFileIfChanged(platform::PathFrom1252(listPath), m_list, &error)) {
            m_errors.push_back(error);
            m_errors.push_back(FormatText("SAUVEGARDE_TRAVAIL list file not create : %s \n", listPath.c_str()));
            m_allWritten = false;
        }
        // Told with its number: a thread joined meanwhile (a backup written at once) never joins a later one.
        QMetaObject::invokeMethod(
            this, [this, generation] { Joined(generation); }, Qt::QueuedConnection);
    }

    // On the main thread, once the writing thread of that number ended: what it wrote is noted, what failed is
    // said, and a backup planned afresh meanwhile starts.
    void Joined(int generation) {
        if (generation != m_writeGeneration || !m_thread.joinable()) return;
        m_thread.join();
        for (const std::string& error : m_errors)
            if (!error.empty()) TraceLine(error);
        m_errors.clear();
        for (const File& file : m_writing)
            if (file.written && file.view) NoteBackupWritten(*file.view, file.path, file.revision);
        m_writing.clear();
        if (!m_allWritten) SayBackupsCannotBeWritten(m_folder);
        if (m_again) {
            const std::function<void()> again = std::move(m_again);
            m_again = {};
            again();
        }
    }

    std::string m_folder;
    std::string m_list;
    std::vector<File> m_files;   // the backup being made
    std::vector<File> m_writing; // the backup the thread writes
    std::vector<std::string> m_errors;
    bool m_allWritten = true;
    bool m_making = false;
    bool m_hurry = false;
    int m_periodsLate = 0;
    std::chrono::steady_clock::time_point m_started;   // when the backup being made started
    std::chrono::steady_clock::time_point m_changedAt; // when a change of the texts was last seen
    long m_changeSeen = 0;
    int m_writeGeneration = 0; // the number of the last writing thread started
    QTimer m_partTimer;
    std::function<void()> m_again; // a backup planned afresh once the thread has written
    std::thread m_thread;
};

BackgroundBackup& BackgroundWorkBackup() {
    static BackgroundBackup backup;
    return backup;
}

} // namespace

void StartWorkBackupOf(CMainFrame& frame, bool inDocuments) {
    BackgroundBackup& backup = BackgroundWorkBackup();
    if (backup.Busy()) {
        backup.PeriodPassed();
        return;
    }
    if (const std::optional<BackupPlan> plan = PlanWorkBackup(frame, inDocuments)) backup.Start(*plan);
}

void RestartWorkBackupOf(CMainFrame& frame, bool inDocuments) {
    const QPointer<CMainFrame> alive(&frame);
    if (!BackgroundWorkBackup().DropForAFreshPlan([alive, inDocuments] {
            if (alive) StartWorkBackupOf(*alive, inDocuments);
        }))
        return;
    StartWorkBackupOf(frame, inDocuments);
}

void FinishWorkBackup() {
    BackgroundWorkBackup().Finish();
}

void SetWorkBackupClockForTests(std::function<std::chrono::steady_clock::time_point()> clock) {
    g_backupClock = std::move(clock);
}

int WorkBackupPartsMade() {
    return g_backupPartsMade;
}

void SaveWorkBackupOf(CMainFrame& frame, bool inDocuments) {
    BackgroundWorkBackup().Finish();
    const std::optional<BackupPlan> plan = PlanWorkBackup(frame, inDocuments);
    if (!plan) return;
    // The backup files first, the list last: a list never names a file that was not written. A text unchanged
    // since its file was last written keeps that file: the backup runs every ten seconds, and writing a long
    // text again each time would stall typing for nothing.
    bool allWritten = true;
    for (const auto& [path, view] : plan->files) {
        if (BackupIsCurrent(*view, path)) continue;
        if (WriteFileSafely(path, view->StreamOutRtf())) {
            NoteBackupWritten(*view, path, view->document()->revision());
        } else {
            TraceLine(FormatText("SAUVEGARDE_TRAVAIL file not written : %s \n", path.c_str()));
            allWritten = false;
        }
    }
    if (!WriteList(plan->folder, plan->list)) allWritten = false;
    if (!allWritten) SayBackupsCannotBeWritten(plan->folder);
}

int RestoreWorkBackupOf(CMainFrame& frame, bool inDocuments) {
    TraceLine("Init Set All Views\n");
    const std::string folder = WorkBackupFolder(inDocuments);
    int restored = 0;
    auto finish = [&] {
        TraceLine("End Read Project\n");
        g_workBackupEnabled = 1;
        return restored;
    };
    // A new or emptied backup folder means a first start (or one after the list was lost): the features
    // document is offered, once per installation.
    auto firstRun = [&] {
        ShowFirstRunInfo();
        return finish();
    };
    if (!IsDirectory(folder)) {
        g_backupFolderWasMissing = 1;
        std::error_code error;
        std::filesystem::create_directory(platform::PathFrom1252(folder), error);
        if (!IsDirectory(folder)) {
            // Something else stands in the folder's place: no backup can be written this run.
            TraceLine(FormatText("SAUVEGARDE_TRAVAIL not create : %s \n", folder.c_str()));
            SayBackupsCannotBeWritten(folder);
        }
        return firstRun();
    }
    const std::string listPath = folder + kListName;
    const platform::FileRead read = platform::ReadWholeFile1252(listPath, kMaxListBytes);
    if (read.error == platform::ReadError::Missing) {
        TraceLine("defaultF.txt not found\n");
        return firstRun();
    }
    BackupList list;
    if (read.ok()) {
        list = ParseList(read.bytes);
    } else {
        TraceLine(FormatText("defaultF.txt not read (%s)\n", platform::ReadErrorText(read.error)));
        list.damaged = true;
    }
    if (!list.damaged && list.count == 0) ShowFirstRunInfo();
    // What could not be given back: the backup files that exist but cannot be read.
    std::vector<std::string> unreadable;
    std::vector<std::string> reopened;
    // What is said once the texts are back: which of a file and its backup was kept, for a text opened twice.
    QStringList keptOnce;
    if (!list.records.empty()) {
        // The empty start-up document makes way for the restored texts (an empty text has nothing to lose, as the
        // backup itself says); a document opened from the command line, or typed in already, stays open, and in
        // front.
        QPointer<CMorello2View> front = dynamic_cast<CMorello2View*>(frame.ActiveView());
        std::vector<QPointer<CMorello2View>> open;
        for (platform::ui::Document* document : frame.Documents()) {
            auto* doc = dynamic_cast<CMorello2Doc*>(document);
            CMorello2View* view = doc ? doc->GetView() : nullptr;
            if (!view || view->GetTextLength() <= 1)
                frame.CloseDocument(document, false);
            else
                open.emplace_back(view);
        }
        for (const BackupRecord& record : list.records) {
            const std::string backup = Resolve(record.backup);
            if (!FileExists(backup)) {
                TraceLine(FormatText("backup file missing : %s \n", backup.c_str()));
                continue;
            }
            // The same file already open (given again on the command line after a crash): it opens once, from the
            // newer of the file and its backup, and the user is told which. When both hold the same text, the file
            // opens alone without a word.
            if (CMorello2View* same = OpenTextOfRecord(open, Resolve(record.path))) {
                const platform::FileRead file = platform::ReadWholeFile1252(backup, kMaxOpenedFileBytes);
                if (file.ok() && BackupText(file.bytes) != same->GetText()) {
                    const auto backupAt = WrittenAt(backup), textAt = TextWrittenAt(*same);
                    const CMorello2Doc* doc = same->GetDocument();
                    const QString name = platform::FromCp1252(FileNameOfPath(
                        doc && !doc->PathName().isEmpty() ? platform::ToCp1252(doc->PathName()) : same->filePath));
                    bool fromBackup = backupAt && (!textAt || *backupAt > *textAt);
                    if (fromBackup) {
                        const QPointer<CMorello2View> kept(same);
                        const bool read = frame.ReadRtfInParts(*same, file.bytes).ok;
                        if (!kept) continue; // closed while it was read
                        fromBackup = read;
                    }
                    if (fromBackup) {
                        const int at = std::clamp(record.caret, 0, same->GetTextLength());
                        same->SetSel(at, at);
                        same->LineScroll(std::max(0, record.firstLine) - same->GetFirstVisibleLine());
                        same->SetModify(true);
                        keptOnce << QString::fromUtf8("« %1 » n'est ouvert qu'une fois : sa sauvegarde de travail, "
                                                      "plus récente que le fichier, a été reprise.\n\nEnregistrez le "
                                                      "texte pour garder ces changements dans le fichier.")
                                        .arg(name);
                    } else {
                        keptOnce << QString::fromUtf8("« %1 » n'est ouvert qu'une fois : le fichier, plus récent que "
                                                      "sa sauvegarde de travail, a été gardé.")
                                        .arg(name);
                    }
                }
                reopened.push_back(backup);
                continue;
            }
            // Read and checked before a window is made for it, so a file that cannot be a text (a folder, a
            // file far too big, another program's file) neither stalls the start nor leaves an empty window.
            const platform::FileRead file = platform::ReadWholeFile1252(backup, kMaxOpenedFileBytes);
            const bool rtf = file.ok() && file.bytes.find("{\\rtf") != std::string::npos &&
                             file.bytes.find_first_not_of(" \t\r\n") == file.bytes.find("{\\rtf");
            if (!rtf) {
                TraceLine(FormatText("backup file not read (%s) : %s \n",
                                     file.ok() ? "not RTF" : platform::ReadErrorText(file.error), backup.c_str()));
                unreadable.push_back(backup);
                continue;
            }
            frame.SendCommand(platform::ui::kIdFileNew);
            const QPointer<CMorello2View> view = GetActiveEditView();
            if (!view) continue;
            // A part at a time, as an opened file: a long text does not hold the window at the start.
            const platform::RtfReadReport report = frame.ReadRtfInParts(*view, file.bytes);
            if (!view) continue; // closed while it was read
            if (!report.ok) {
                TraceLine(FormatText("backup file not read (RTF) : %s \n", backup.c_str()));
                unreadable.push_back(backup);
                if (CMorello2Doc* doc = view->GetDocument()) frame.CloseDocument(doc, false);
                continue;
            }
            view->documentName = record.title;
            view->filePath = Resolve(record.path);
            if (CMorello2Doc* doc = view->GetDocument()) doc->SetTitle(platform::FromCp1252(record.title));
            const int at = std::clamp(record.caret, 0, view->GetTextLength());
            view->SetSel(at, at);
            view->LineScroll(std::max(0, record.firstLine) - view->GetFirstVisibleLine());
            // A text never saved has its backup file for its own path (or a path where no file is), and lives only
            // there: closing it must ask first, as for a text changed since its last save.
            if (view->filePath == backup || !FileExists(view->filePath)) view->SetModify(true);
            reopened.push_back(backup);
            ++restored;
        }
        if (frame.Documents().empty()) frame.SendCommand(platform::ui::kIdFileNew);
        if (front) frame.ActivateView(front);
    }
    if (list.damaged || !unreadable.empty()) KeepAside(folder, listPath, list.damaged, unreadable, reopened);
    for (const QString& text : keptOnce)
        platform::ui::Information(text);
    const int count = finish();
    if (restored > 0) {
        TraceLine("Start Restore Links\n");
        ReformatAllViews();
        TraceLine("End Restore Links\n");
    }
    return count;
}
