// Folder trees deleted and copied with the program's questions and copy names; the browser profile reset.
#include "morello2/documents/folder_ops.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// More copy names than this for one file means something is wrong with the folder; the copy stops.
constexpr int kMaxCopyNames = 10000;

fs::path P(const std::string& path1252) {
    return platform::PathFrom1252(path1252);
}

// Expects a path without a closing slash: the file name of "a/b/" is empty, while "a/b" gives "b".
// Delete and Copy trim their arguments for this reason.
std::string NameOf(const std::string& path) {
    return platform::PathTo1252(P(path).filename());
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Drops every closing slash but stops at one character, so "a/b//" becomes "a/b" and the root "/"
// stays as it is.
std::string WithoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    // A link is never followed into: deleting or copying through it would reach outside the tree.
    return fs::is_directory(fs::symlink_status(P(path), ec));
}

// Looks at the link and not at what it points to. A broken link therefore counts as existing: a
// delete can remove it, and a copy does not take its name for a free one.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(P(path), ec));
}

// fs::remove can return false without an error when the file is already gone. EIO stands in then,
// since code 0 marks the class's own texts.
int ErrorNumberOf(const std::error_code& ec) {
    return ec.value() ? ec.value() : EIO;
}

long CountSlashes(const std::string& path) {
    return std::count(path.begin(), path.end(), '/');
}

} // namespace

CFExeption CFExeption::FromSystem(int errorNumber) {
    return {platform::ToCp1252(QString::fromLocal8Bit(std::strerror(errorNumber))), errorNumber};
}

CFExeption CFExeption::FromText(std::string text) {
    return {std::move(text), 0};
}

// Puts the options back to their defaults as well as the error fields, so the options have to be
// set after it. Delete and Copy do not call it: an old error text outlives a later success, and
// the error fields mean something only right after a false.
void CFolderOps::Reset() {
    m_errorText = "No error";
    m_errorCode = 0;
    askReadOnly = true;
    overwrite = false;
    m_skipped = false;
    m_depthGuard = -1;
}

void CFolderOps::Keep(const CFExeption& error) {
    m_errorText = error.message;
    m_errorCode = error.code;
}

bool CFolderOps::Delete(const std::string& path) {
    // Cleared here because one object may serve several deletes, and a file left by an earlier one
    // would silence this one's folder errors.
    m_skipped = false;
    try {
        DoDelete(WithoutSlash(path));
    } catch (const CFExeption& error) {
        Keep(error);
        // A cancelled question leaves files behind: the delete was not done, whatever the code says.
        return false;
    }
    return true;
}

bool CFolderOps::Copy(const std::string& source, const std::string& target) {
    const std::string from = WithoutSlash(source);
    const std::string to = WithoutSlash(target);
    // Copying "/a/b" into "/a" would have "/a/b" itself as destination, and with overwrite off
    // each file in it would get a copy beside it. Hence the early success.
    if (IsFolder(from) && platform::PathTo1252(P(from).parent_path()) == to) return true;
    bool ok = true;
    try {
        DoOperation(from, to, false);
    } catch (const CFExeption& error) {
        Keep(error);
        ok = false;
    }
    // Cleared after a failure too: a count left at 0 would make the next copy of this object pass
    // over the sub-folders.
    m_depthGuard = -1;
    return ok;
}

// Works from the bottom up, because fs::remove takes a folder only when it is empty. A path that
// does not exist falls through to the folder part, where the listing finds nothing and the remove
// reports ENOENT.
void CFolderOps::DoDelete(const std::string& path) {
    if (Exists(path) && !IsFolder(path)) {
        if (!CanDelete(path)) {
            m_skipped = true;
            return;
        }
        std::error_code ec;
        if (!fs::remove(P(path), ec)) throw CFExeption::FromSystem(ErrorNumberOf(ec));
        return;
    }
    std::error_code ec;
    // The names are gathered before the first removal, so the listing is not walked while its
    // folder changes. A listing error only ends the loop; the remove below then fails on the
    // folder that is still full.
    std::vector<std::string> entries;
    for (fs::directory_iterator it(P(path), ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(platform::PathTo1252(it->path()));
    for (const std::string& entry : entries)
        DoDelete(entry);
    std::error_code removeError;
    if (!fs::remove(P(path), removeError) || removeError) {
        // After a "No", the folders above the kept file cannot be emptied. With "/a/b/x.txt" kept,
        // the removal of "/a/b" fails, then that of "/a", both silently, and Delete still returns
        // true.
        if (!m_skipped) throw CFExeption::FromSystem(removeError ? removeError.value() : ENOENT);
    }
}

// True lets DoDelete remove the file, false leaves it and marks the delete as skipped. Cancel
// throws instead, which unwinds the whole recursion up to Delete; what was removed before stays
// removed.
bool CFolderOps::CanDelete(const std::string& file) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(P(file), ec);
    if (ec) return false;
    // A link goes as a link; a file its owner may write is not read-only.
    if (fs::is_symlink(status) || (status.permissions() & fs::perms::owner_write) != fs::perms::none) return true;
    // Adds the owner's rights and keeps the others. If the system refuses, the file is left like
    // one answered with "No".
    const auto makeWritable = [&] {
        std::error_code permissionError;
        fs::permissions(P(file), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        permissionError);
        return !permissionError;
    };
    if (!askReadOnly) return makeWritable();
    switch (AskDeleteReadOnly(NameOf(file))) {
    case 1:
        return makeWritable();
    case 0:
        return false;
    default:
        m_skipped = true;
        throw CFExeption::FromText("");
    }
}

void CFolderOps::DoOperation(const std::string& source, const std::string& target, bool move) {
    // A target inside the source would make the copy meet its own output. For "/a/b" into
    // "/a/b/c/d" the guard is 4 - 2 = 2: c and d are entered, then the new "b" inside d is found
    // at 0 and passed over. The test for '/' keeps "/a/bc" from counting as inside "/a/b".
    if (target.rfind(source, 0) == 0 && (target.size() == source.size() || target[source.size()] == '/'))
        m_depthGuard = static_cast<int>(CountSlashes(target) - CountSlashes(source));
    if (!Exists(source)) throw CFExeption::FromText(source + " not found");
    // The target must already exist, as a folder to copy into or as a file; a path still to be
    // created is refused.
    if (!Exists(target)) throw CFExeption::FromText(target + " not found");
    const bool sourceIsFolder = IsFolder(source);
    const bool targetIsFolder = IsFolder(target);
    if (sourceIsFolder && !targetIsFolder) throw CFExeption::FromText("Wrong operation");
    if (sourceIsFolder) {
        // The source folder keeps its name below the target: "/x/pics" into "/y" fills "/y/pics/".
        const std::string into = WithSlash(target) + NameOf(source) + "/";
        std::error_code ec;
        // A folder already there is no error for create_directory, so the copy merges into it and
        // only its clashing files take copy names or are replaced.
        fs::create_directory(P(into), ec);
        if (ec) throw CFExeption::FromSystem(ec.value());
        CopyContents(WithSlash(source), into);
        return;
    }
    if (!targetIsFolder) {
        CopyOneFile(source, target, move);
        return;
    }
    CopyOneFile(source, WithSlash(target) + NameOf(source), move);
}

// Both paths must end with a slash, since names are appended directly. The entries are listed in
// full before anything is created, so new files do not turn up in the listing being walked. A link
// to a file is kept in the list, and its content is copied.
void CFolderOps::CopyContents(const std::string& source, const std::string& target) {
    std::error_code ec;
    std::vector<std::pair<std::string, bool>> entries;
    for (fs::directory_iterator it(P(source), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        // A link to a folder is not descended into (it could lead back up the tree).
        if (fs::is_symlink(status) && fs::is_directory(it->status(statusError))) continue;
        entries.emplace_back(platform::PathTo1252(it->path().filename()), fs::is_directory(status));
    }
    // A folder that cannot be listed stops the copy, which would otherwise pass for complete.
    if (ec) throw CFExeption::FromSystem(ec.value());
    for (const auto& [name, isFolder] : entries) {
        if (isFolder) {
            // At 0 only sub-folders are passed over; the files beside them are still copied.
            if (m_depthGuard == 0) continue;
            const std::string into = target + name + "/";
            std::error_code createError;
            fs::create_directory(P(into), createError);
            if (createError) throw CFExeption::FromSystem(createError.value());
            if (m_depthGuard > 0) --m_depthGuard;
            CopyContents(source + name + "/", into);
        } else {
            CopyOneFile(source + name, target + name, false);
        }
    }
}

void CFolderOps::CopyOneFile(const std::string& source, std::string target, bool move) {
    if (!overwrite) {
        int tries = 0;
        // Each round derives the next name from the last one tried. With "notes.txt" and "Copy of
        // notes.txt" both taken, the copy lands on "Copy (1) of notes.txt".
        while (Exists(target)) {
            if (++tries > kMaxCopyNames) throw CFExeption::FromText(target + " : too many copies");
            target = MakeCopyName(target);
        }
    }
    std::error_code ec;
    // Without overwrite, copy_file refuses an existing target, so a file that appears after the
    // name search gives an error and is not replaced.
    fs::copy_file(P(source), P(target), overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    if (ec) throw CFExeption::FromSystem(ec.value());
    if (move) {
        std::error_code removeError;
        fs::remove(P(source), removeError);
    }
}

// Works on the text of the path alone; whether the new name is free is for the caller to check.
// Only the last extension is set aside: "a.tar.gz" has the stem "a.tar".
std::string MakeCopyName(const std::string& path) {
    const fs::path p = P(path);
    const std::string folder = p.has_parent_path() ? platform::PathTo1252(p.parent_path()) + "/" : std::string();
    const std::string stem = platform::PathTo1252(p.stem());
    const std::string extension = platform::PathTo1252(p.extension());
    std::string name;
    const size_t copy = stem.find("Copy ");
    if (copy == std::string::npos) {
        name = "Copy of " + stem;
    } else {
        const size_t open = stem.find('(', copy);
        const size_t close = open == std::string::npos ? std::string::npos : stem.find(')', open);
        bool numbered = close != std::string::npos && close > open + 1;
        for (size_t i = open + 1; numbered && i < close; ++i)
            numbered = std::isdigit(static_cast<unsigned char>(stem[i])) != 0;
        // At most eight digits are read as a number, which keeps both std::stoi and the + 1 within
        // an int; a longer one is treated as not numbered.
        if (numbered && close - open - 1 < 9) {
            const int number = std::stoi(stem.substr(open + 1, close - open - 1));
            // In "Copy (1) of notes" the ") of " starts at 7, so the rest begins at 12 with
            // "notes" and the result is "Copy (2) of notes".
            const size_t of = stem.find(") of ", open);
            const std::string rest = of == std::string::npos ? stem.substr(close + 1) : stem.substr(of + 5);
            name = "Copy (" + std::to_string(number + 1) + ") of " + rest;
        } else {
            // Eight is the length of "Copy of ": "Copy of notes" becomes "Copy (1) of notes". The
            // minimum keeps substr within a shorter stem.
            name = "Copy (1) of " + stem.substr(std::min<size_t>(8, stem.size()));
        }
    }
    return folder + name + extension;
}

int AskDeleteReadOnly(const std::string& fileName) {
    const auto ask = [&] {
        const platform::ui::Answer answer = platform::ui::MessageBox(
            platform::FromCp1252(fileName + " is read olny. Do you want delete it?"), QStringLiteral("Warning"),
            platform::ui::MessageButtons::YesNoCancel, platform::ui::MessageIcon::Question);
        return answer == platform::ui::Answer::Yes ? 1 : answer == platform::ui::Answer::No ? 0 : -1;
    };
    QCoreApplication* app = QCoreApplication::instance();
    // The main thread asks directly, because a blocking queued call to one's own thread would
    // never return. From a worker the call lasts until the main thread handles its events, and -1,
    // a Cancel, remains if it could not be delivered.
    if (!app || QThread::currentThread() == app->thread()) return ask();
    // From a worker thread the question is put to the main thread, which owns the windows.
    int answer = -1;
    QMetaObject::invokeMethod(
        app, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}

namespace {

std::mutex g_resetMutex;
// Goes down as the last act of the thread's work. The thread is still joinable then, so it needs
// its join even when this is false.
std::atomic<bool> g_resetThreadRunning{false};
// The start-up reset's thread, joined at the latest when the program ends.
struct ResetThread {
    std::thread thread;
    // A std::thread destroyed while joinable ends the program through std::terminate.
    ~ResetThread() {
        if (thread.joinable()) thread.join();
    }
} g_reset;

std::string BrowserPath(const char* below) {
    return platform::InAppFolder(std::string(kBrowserFolder) + below);
}

// The order matters. The old data goes first, since the template is copied without overwriting and
// would take copy names beside leftovers. The preferences come last, because their reference may
// arrive with the template.
void ResetNow() {
    const std::lock_guard<std::mutex> lock(g_resetMutex);
    {
        CFolderOps ops;
        ops.askReadOnly = true;
        TraceLine(ops.Delete(BrowserPath("/Data")) ? "OK FO DEL DEFAULT\n" : "PB FO DEL DEFAULT\n");
    }
    {
        CFolderOps ops;
        ops.overwrite = false;
        // The folder "Data" keeps its name in the copy, so it arrives as "/Data" directly below
        // the browser's folder, where the deleted one was.
        TraceLine(ops.Copy(BrowserPath("/TData/Data"), BrowserPath("")) ? "OK FO COPY DEFAULT\n"
                                                                        : "PB FO COPY DEFAULT\n");
    }
    std::error_code ec;
    const fs::path preferences = P(BrowserPath("/Data/profile/Default/Preferences"));
    const fs::path reference = P(BrowserPath("/Data/profile/Default/Preferences-copy"));
    if (fs::exists(reference, ec)) fs::copy_file(reference, preferences, fs::copy_options::overwrite_existing, ec);
}

} // namespace

bool ChromeProfileResetRunning() {
    return g_resetThreadRunning.load();
}

void WaitForChromeProfileThread() {
    // The events run meanwhile, so a question the thread puts to the main thread is answered.
    while (g_resetThreadRunning.load()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The flag is already down, so the join only waits for the thread's last instructions.
    if (g_reset.thread.joinable()) g_reset.thread.join();
}

// Waiting on the mutex alone could lock up the main thread: the running reset may be waiting for
// that thread to answer a question. Another thread has no windows to serve and simply queues on
// the mutex.
void ResetChromeProfile() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) WaitForChromeProfileThread();
    ResetNow();
}

void StartChromeProfileThread() {
    // Needed before the assignment below: giving a new thread to a std::thread that is still
    // joinable calls std::terminate.
    WaitForChromeProfileThread();
    // The program never ends while the reset still works on the profile's folders.
    static bool joinAtQuit = false;
    if (QCoreApplication* app = QCoreApplication::instance(); app && !joinAtQuit) {
        joinAtQuit = true;
        // Connected once, however often this runs. At aboutToQuit the application object still
        // exists, so a pending question can be answered, which the join in the global's destructor
        // could not offer.
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { WaitForChromeProfileThread(); });
    }
    // Raised before the thread starts, so a caller asking at once sees true and a very quick reset
    // cannot have its false overwritten.
    g_resetThreadRunning = true;
    g_reset.thread = std::thread([] {
        ResetNow();
        g_resetThreadRunning = false;
    });
}
