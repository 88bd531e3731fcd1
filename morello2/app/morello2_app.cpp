// CMorello2App: the start-up sequence, the new-document command with the editor's defaults, quitting.
#include "morello2/app/morello2_app.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/splash.h"
#include "morello2/documents/document_kinds.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/main_frame.h"
#include "platform/system/checked_file.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/lock_file.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/system/settings.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/profile_store.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

CMorello2App* g_app = nullptr;

std::string CurrentFolder() {
    return platform::ToCp1252(QDir::currentPath());
}

bool MarkerInFolder(const std::string& folder, const char* name) {
    return platform::PathExists(folder + "/" + name);
}

// The image name of this program ("Morello2" when installed), so a lock is only ever taken as held by a copy of
// the same program.
std::string OwnImageName() {
    return platform::ToCp1252(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

// The process a lock names when it is a live copy of this program of this user; nothing for an empty, damaged or
// foreign lock, or one left by a copy that has ended. A lock being written at this very moment reads as damaged
// for an instant, so a damaged lock is read a second time after a short pause.
std::optional<qint64> LiveLockOwner(const QLockFile& lock, const std::string& imageName) {
    const qint64 pid = platform::LockOwnerPid(lock);
    if (pid <= 0) return std::nullopt;
    const std::vector<pid_t> copies = platform::FindProcessesByImageName(imageName, "/proc", ::getuid());
    if (std::find(copies.begin(), copies.end(), static_cast<pid_t>(pid)) != copies.end()) return pid;
    return std::nullopt;
}

// Takes a stale lock out of the way: a file is removed; anything else in its place (a folder) is renamed aside,
// since it may hold something that is not ours. Returns what the trace log should say.
std::string ClearStaleLock(const QString& path) {
    const std::filesystem::path lockPath = platform::PathFrom1252(platform::ToCp1252(path));
    std::error_code error;
    const auto status = std::filesystem::symlink_status(lockPath, error);
    if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) {
        std::filesystem::remove(lockPath, error);
        return FormatText("stale instance lock removed : %s \n", platform::ToCp1252(path).c_str());
    }
    std::filesystem::path aside = lockPath;
    aside += ".aside-" + std::to_string(QDateTime::currentMSecsSinceEpoch());
    std::filesystem::rename(lockPath, aside, error);
    return FormatText("instance lock was not a file, moved aside : %s \n", platform::PathTo1252(aside).c_str());
}

// Takes the lock once the copy that held it has been ended: its lock now names no live copy and is cleared, as at
// any start. The wait is bounded: a lock still held after two seconds is left to the pupil.
bool TakeLockOfEndedCopy(QLockFile& lock, const QString& path, const std::string& imageName, std::string& note) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (lock.tryLock(0)) return true;
        if (!LiveLockOwner(lock, imageName)) {
            note += ClearStaleLock(path);
            if (lock.tryLock(0)) return true;
        }
        WaitMs(50);
    }
    return false;
}

// The warning for a file that could not be opened, with the reason the document gave.
QString OpenFailureMessage(const QString& file) {
    QString text = QString::fromUtf8("Tellaro ne peut pas ouvrir ce fichier  (:-((\n%1").arg(file);
    if (!LastOpenFailure().isEmpty()) text += QLatin1Char('\n') + LastOpenFailure();
    return text;
}

} // namespace

CMorello2App::CMorello2App() {
    g_app = this;
    OnCommand(platform::ui::kIdFileNew, [this] { NewDocumentWithDefaults(); });
    OnCommand(platform::ui::kIdFileOpen, [this] { OnFileOpen(); });
    OnCommand(kIdPrintSetup, [] {});
    OnCommand(kIdAppExit, [this] {
        if (m_frame) m_frame->OnClose();
    });
    OnCommandRange(platform::ui::kIdFileMru1, platform::ui::kIdFileMru1 + 15, [this](int id) {
        if (m_frame) m_frame->OpenRecentFile(id - platform::ui::kIdFileMru1);
    });
}

CMorello2App::~CMorello2App() {
    while (m_waitCursors > 0)
        DoWaitCursor(false);
    if (platform::ui::ApplicationCommandTarget() == this) platform::ui::SetApplicationCommandTarget(nullptr);
    delete m_frame;
    m_frame = nullptr;
    if (g_app == this) g_app = nullptr;
}

CMorello2App* CMorello2App::Instance() {
    return g_app;
}

bool CMorello2App::InitInstance(const StartOptions& options) {
    // 1. Nothing to initialise in place of OLE.
    // 2. Single instance, unless "cext19" lies in the launch folder.
    const std::string launchFolder = options.launchFolder.empty() ? CurrentFolder() : options.launchFolder;
    std::string lockNote;
    if (!MarkerInFolder(launchFolder, "cext19")) {
        QString lockFolder = options.lockFolder;
        if (lockFolder.isEmpty()) lockFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (lockFolder.isEmpty()) lockFolder = QDir::tempPath();
        QDir().mkpath(lockFolder);
        const QString lockPath = lockFolder + QLatin1Char('/') + QLatin1String(kInstanceLockName);
        // A pipe in the lock's place would hold the start for ever when the lock is read; a folder or a link can
        // never be taken; a file far larger than any lock Qt would read whole, slowly, at each look at its owner.
        // They are moved aside before the lock is touched.
        if (const auto aside = platform::SetAsideWhatIsNoLock(platform::PathFrom1252(platform::ToCp1252(lockPath)))) {
            const std::string asideName = platform::PathTo1252(aside->aside);
            lockNote = aside->why == platform::LockSetAside::Why::NotAFile
                           ? FormatText("instance lock was not a file, moved aside : %s \n", asideName.c_str())
                           : FormatText("instance lock too large to be one, moved aside : %s \n", asideName.c_str());
        }
        m_instanceLock = std::make_unique<QLockFile>(lockPath);
        // The age of a lock says nothing: a copy may run for days. A lock is stale when it names no live copy.
        m_instanceLock->setStaleLockTime(0);
        const std::string imageName = OwnImageName();
        bool locked = m_instanceLock->tryLock(0);
        std::optional<qint64> owner;
        if (!locked) {
            owner = LiveLockOwner(*m_instanceLock, imageName);
            if (!owner) {
                lockNote = ClearStaleLock(lockPath);
                locked = m_instanceLock->tryLock(0);
                if (!locked) owner = LiveLockOwner(*m_instanceLock, imageName);
            }
        }
        if (!locked) {
            const QString text = QString::fromUtf8(
                "Une autre instance du logiciel Tellaro est en mémoire sur l'ordinateur. Celà risque de générer "
                "des dysfonctionnements. \n\nSi le problème persiste, arrêtez manuellement le processus "
                "correspondant ( dans le moniteur système, arrêtez le processus Morello2 ) ou redémarrez "
                "l'ordinateur. \n\nVoulez vous que Tellaro tente de résoudre le problème ?");
            const auto answer =
                platform::ui::MessageBox(text, QStringLiteral("Confirmation"), platform::ui::MessageButtons::YesNo,
                                         platform::ui::MessageIcon::Information);
            // Only the copy that holds the lock is ended, when it is this program of this user; this one then
            // takes the lock and starts, so the pupil need not start the program again.
            if (answer == platform::ui::Answer::Yes && owner && platform::Processes().EndProcess(*owner, imageName) > 0)
                locked = TakeLockOfEndedCopy(*m_instanceLock, lockPath, imageName, lockNote);
            if (!locked) {
                m_instanceLock.reset();
                return false;
            }
        }
    }

    // 3. The program folder becomes the current folder.
    g_appFolder = options.programFolder.empty() ? platform::ToCp1252(QCoreApplication::applicationDirPath())
                                                : options.programFolder;
    while (g_appFolder.size() > 1 && g_appFolder.back() == '/')
        g_appFolder.pop_back();
    platform::SetAppFolder(g_appFolder);
    QDir::setCurrent(platform::FromCp1252(g_appFolder));

    // 4. A fresh trace log, in the user's log folder (or beside the program when it is a portable one).
    g_debugLogPath = platform::UserFilePath("debug.txt");
    {
        platform::CheckedFile log =
            platform::OpenChecked(platform::PathFrom1252(g_debugLogPath), platform::CheckedMode::Truncate, true);
        log.Write("version : " + g_versionString + " \nStart morello2.cpp \n");
        if (!log.MovedAside().empty())
            lockNote += "trace log was not a file, moved aside : " + platform::PathTo1252(log.MovedAside()) + " \n";
    }
    // What the file layer refuses or moves aside (a settings lock that is no file) is said in the trace log.
    platform::SetFileNoteSink([](std::string_view note) { WriteLog(g_debugLogPath, std::string(note) + " \n"); });
    WriteLog(g_debugLogPath, g_appFolder);
    WriteLog(g_debugLogPath, "\n");
    WriteLog(g_debugLogPath, lockNote);

    // 5. The splash screen, until the delayed start-up hides it.
    if (!qEnvironmentVariableIsSet("TELLARO_TEST")) ShowStartUpSplash();

    // 9-10. The profile "Kvx" with its 8 recent files; the outside probes.
    g_antidoteFound = FindAntidote() ? 1 : 0;
    g_quitting = 0;

    // 12-13. The document template and the main frame.
    m_frame = new CMainFrame;
    static platform::ui::IniProfileStore* profile = nullptr;
    delete profile;
    profile = new platform::ui::IniProfileStore(
        QString::fromStdString(platform::PathFrom1252(platform::SettingsFolder() + "/Kvx.ini").string()));
    m_frame->RecentFiles().SetStore(profile);
    m_frame->RecentFiles().Load();
    platform::ui::DocumentTemplate documentTemplate;
    documentTemplate.createDocument = [] { return std::make_unique<CMorello2Doc>(); };
    documentTemplate.createView = [](platform::ui::Document&) -> platform::ui::View* { return new CMorello2View; };
    documentTemplate.createFrame = []() -> platform::ui::ChildFrame* { return new CChildFrame; };
    m_frame->SetDocumentTemplate(std::move(documentTemplate));
    platform::ui::SetApplicationCommandTarget(this);

    // 14. The command line: a file opens it, else one new document. What could not be opened is said once the
    // window is up, so a bad name never keeps the program from showing.
    QStringList failures;
    QStringList converted;
    if (!options.files.isEmpty()) {
        for (const QString& file : options.files) {
            // RTF and plain text open at once; every other kind goes through its converter once the window shows.
            const DocumentKind kind = DocumentKindOf(platform::ToCp1252(file));
            if (kind != DocumentKind::Rtf && kind != DocumentKind::PlainText)
                converted << file;
            else if (!m_frame->OpenDocument(file))
                failures << OpenFailureMessage(file);
        }
        if (m_frame->Documents().empty()) NewDocumentWithDefaults();
    } else {
        NewDocumentWithDefaults();
    }
    if (m_frame->Documents().empty()) return false;

    // 15. "cext12" or "cext13": the main window stays hidden (the recognition bar stands for the program).
    const bool hidden = MarkerInFolder(g_appFolder, "cext12") || MarkerInFolder(g_appFolder, "cext13");
    if (!hidden) {
        m_frame->show();
        m_frame->raise();
    } else {
        m_frame->hide();
    }
    m_frame->MakeWaitingToolWindowsAfterFirstPaint();
    if (!failures.isEmpty())
        QTimer::singleShot(0, m_frame, [failures] {
            for (const QString& text : failures)
                platform::ui::Warning(text);
        });
    if (!converted.isEmpty())
        QTimer::singleShot(0, m_frame, [frame = m_frame, converted] {
            const std::vector<platform::ui::Document*> before = frame->Documents();
            for (const QString& file : converted)
                frame->OpenChosenFile(platform::ToCp1252(QFileInfo(file).absoluteFilePath()));
            // The empty document made while the conversion waited goes once a converted text stands in for it.
            if (frame->Documents().size() <= before.size()) return;
            for (platform::ui::Document* document : before) {
                auto* doc = dynamic_cast<CMorello2Doc*>(document);
                CMorello2View* view = doc ? doc->GetView() : nullptr;
                if (view && view->GetTextLength() <= 1) frame->CloseDocument(document, false);
            }
        });
    return true;
}

void CMorello2App::DoWaitCursor(bool on) {
    if (g_liveProfileApply) return;
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_waitCursors;
    } else if (m_waitCursors > 0) {
        QApplication::restoreOverrideCursor();
        --m_waitCursors;
    }
}

void CMorello2App::ExitInstance() {
    WriteLog(g_debugLogPath, "kill CMorello2App\n");
}

void CMorello2App::NewDocumentWithDefaults() {
    if (!m_frame) return;
    m_frame->NewDocument();
    CMorello2View* view = GetActiveEditView();
    if (!view) return;
    view->OnFontName();
    view->OnFontSize();
    view->SetSel(0, -1);
    platform::CharFormat format = view->GetSelectionCharFormat();
    format.mask = platform::kCfmBold;
    format.effects = 0;
    view->SetSelectionCharFormat(format);
    view->SetSel(0, 0);
    view->SetModify(false);
}

std::string CMorello2App::GetRecentFileName(int index) const {
    if (!m_frame) return {};
    return platform::ToCp1252(m_frame->RecentFiles().At(index));
}

void CMorello2App::OnFileOpen() {
    if (m_frame) m_frame->OnFileOpen();
}

void QuitApplication() {
    g_quitting = 1;
    CMainFrame* frame = g_mainFrame;
    if (frame) {
        frame->KillTimer(kTimerWorkBackup);
        frame->ResetReadingMasks(true);
    }
    SaveWorkBackup();
    g_workBackupDone = 1;
    if (frame) frame->CloseAllDocuments(false);
    KillProcessByName("Ocr-Tellaro.exe");
    if (frame) frame->close();
}
