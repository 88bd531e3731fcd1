// The safe writer: a write that fails at any step leaves the former file whole and says so; a good one replaces it.
#include "platform/system/safe_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Only the target remains in the folder: no temporary file is left behind, whatever happened.
size_t Entries(const fs::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++n;
    return n;
}

class SafeFileTest : public ::testing::Test {
protected:
    void TearDown() override { InjectSafeWriteFailure(SafeWriteStep::None); }
    fs::path Folder() const { return fs::path(m_dir.path().toStdString()); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SafeFileTest, ReplacesTheFormerFileAndKeepsItsPermissions) {
    // Accents and blanks in the folder and the name, as on a pupil's machine.
    const fs::path folder = Folder() / "Mes documents \xC3\xA9l\xC3\xA8ve";
    fs::create_directories(folder);
    const fs::path target = folder / "r\xC3\xA9"
                                     "cit.rtf";
    Put(target, "ancien texte");
    ::chmod(target.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(target, "nouveau texte", &error)) << error;
    EXPECT_EQ(Read(target), "nouveau texte");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(folder), 1u);

    // A new file gets the usual permissions, not a private temporary file's.
    const fs::path fresh = folder / "neuf.txt";
    ASSERT_TRUE(WriteFileSafely(fresh, ""));
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0044, 0u);
    EXPECT_EQ(Read(fresh), "");
}

// A file that already holds exactly the bytes is not written again; anything else is (a write that would fail
// shows whether one was tried).
TEST_F(SafeFileTest, WritingIfChangedLeavesAFileThatHoldsTheBytes) {
    struct Case {
        const char* name;
        const char* held; // null: no file; "/": a folder in its place
        std::string bytes;
        bool written;
    };
    const Case cases[] = {
        {"same", "1111\n2\nlundi\n", "1111\n2\nlundi\n", false},
        {"both empty", "", "", false},
        {"same length, one byte differs", "1111\n2\nlundi\n", "1111\n2\nmardi\n", true},
        {"longer file, same start", "1111\n2\nlundi\nmardi\n", "1111\n2\nlundi\n", true},
        {"shorter file, same start", "1111\n2\n", "1111\n2\nlundi\n", true},
        {"no file", nullptr, "1111\n0\n", true},
        {"a folder in its place", "/", "1111\n0\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = Folder() / "defaultF.txt";
        fs::remove_all(target);
        if (c.held && std::string(c.held) == "/")
            fs::create_directory(target);
        else if (c.held)
            Put(target, c.held);
        InjectSafeWriteFailure(SafeWriteStep::Open);
        int reason = -1;
        EXPECT_EQ(WriteFileIfChanged(target, c.bytes, nullptr, &reason), !c.written);
        EXPECT_EQ(reason == 0, !c.written);
        InjectSafeWriteFailure(SafeWriteStep::None);
        if (c.held && std::string(c.held) == "/") continue;
        std::string error;
        EXPECT_TRUE(WriteFileIfChanged(target, c.bytes, &error)) << error;
        EXPECT_EQ(Read(target), c.bytes);
    }
}

TEST_F(SafeFileTest, AFailureAtAnyStepIsReportedAndLeavesTheFormerFileWhole) {
    const fs::path target = Folder() / "texte.rtf";
    for (SafeWriteStep step : {SafeWriteStep::Open, SafeWriteStep::Write, SafeWriteStep::Sync, SafeWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        Put(target, "le texte d'hier");
        InjectSafeWriteFailure(step);
        std::string error;
        EXPECT_FALSE(WriteFileSafely(target, std::string(100000, 'x'), &error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_NE(error.find("texte.rtf"), std::string::npos) << error;
        InjectSafeWriteFailure(SafeWriteStep::None);
        EXPECT_EQ(Read(target), "le texte d'hier");
        EXPECT_EQ(Entries(Folder()), 1u);
    }
}

TEST_F(SafeFileTest, StreamedWriteWithAHeaderCompletedAtTheEnd) {
    const fs::path target = Folder() / "voix.wav";
    Put(target, "former");
    {
        SafeFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        ASSERT_TRUE(writer.Write("HHHH"));
        ASSERT_TRUE(writer.Write("data"));
        EXPECT_FALSE(writer.WriteAt(6, "xyz", 3)) << "past the end";
        // Dropped without a commit: the former file stays.
    }
    EXPECT_EQ(Read(target), "former");
    EXPECT_EQ(Entries(Folder()), 1u);

    SafeFileWriter writer;
    ASSERT_TRUE(writer.Open(target));
    ASSERT_TRUE(writer.Write("HHHHdata"));
    ASSERT_TRUE(writer.WriteAt(0, "8   ", 4));
    EXPECT_EQ(Read(target), "former") << "nothing shows before the commit";
    ASSERT_TRUE(writer.Commit()) << writer.Error();
    EXPECT_EQ(Read(target), "8   data");
    EXPECT_FALSE(writer.Commit()) << "a writer commits once";
}

TEST_F(SafeFileTest, ALinkIsWrittenThroughAndAFolderIsRefused) {
    const fs::path real = Folder() / "vrai.txt";
    const fs::path link = Folder() / "lien.txt";
    Put(real, "avant");
    fs::create_symlink(real, link);
    ASSERT_TRUE(WriteFileSafely(link, "apr\xC3\xA8s"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "apr\xC3\xA8s");

    std::string error;
    EXPECT_FALSE(WriteFileSafely(Folder(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteFileSafely(Folder() / "absent" / "texte.txt", "x", &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

// A real full disk, where the machine lets the test mount a tiny file system of its own.
TEST_F(SafeFileTest, AFullDiskLeavesTheFormerFileWhole) {
    const fs::path mount = Folder() / "petit";
    fs::create_directories(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "this machine does not let the test mount a small file system; the injected failures "
                        "above cover the same paths";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mount};
    const fs::path target = mount / "texte.rtf";
    Put(target, std::string(20000, 'a'));
    std::string error;
    EXPECT_FALSE(WriteFileSafely(target, std::string(200000, 'b'), &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(Read(target), std::string(20000, 'a'));
    EXPECT_EQ(Entries(mount), 1u);
    // Read-only, as a write-protected key: refused and reported, the file untouched.
    ASSERT_EQ(::mount("tmpfs", mount.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    EXPECT_FALSE(WriteFileSafely(target, "b", &error));
    EXPECT_NE(error.find("Read-only file system"), std::string::npos) << error;
    EXPECT_EQ(Read(target), std::string(20000, 'a'));
}

namespace {

std::vector<fs::path> HiddenCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".devoir.rtf.", 0) == 0) found.push_back(entry.path());
    return found;
}

void MakeOld(const fs::path& path) {
    const struct timespec times[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

// A writer killed (kill -9) between its write and its rename leaves its hidden copy beside the document. The next
// save removes it; a copy another writer is still writing, a fresh one, and files that only look alike stay.
TEST_F(SafeFileTest, TheNextSaveRemovesTheCopyOfAWriterThatWasKilled) {
    const fs::path target = Folder() / "devoir.rtf";
    Put(target, "ancien");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SafeFileWriter writer;
        if (writer.Open(target) && writer.Write(std::string(1 << 20, 'x'))) ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::vector<fs::path> left = HiddenCopies(Folder());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(fs::file_size(left[0]), 1u << 20);
    EXPECT_EQ(Read(target), "ancien");

    // A save in progress (its copy old enough, but locked by its writer), a copy made this instant, a name of
    // another form and a link that has the form of ours.
    SafeFileWriter busy;
    ASSERT_TRUE(busy.Open(target));
    ASSERT_TRUE(busy.Write("en cours"));
    const std::vector<fs::path> withBusy = HiddenCopies(Folder());
    ASSERT_EQ(withBusy.size(), 2u);
    for (const fs::path& copy : withBusy)
        MakeOld(copy);
    Put(Folder() / ".devoir.rtf.abcdef", "fresh");
    Put(Folder() / ".devoir.rtf.toolong", "other");
    MakeOld(Folder() / ".devoir.rtf.toolong");
    fs::create_symlink(target, Folder() / ".devoir.rtf.LINK00");
    MakeOld(Folder() / ".devoir.rtf.LINK00");

    std::string error;
    ASSERT_TRUE(WriteFileSafely(target, "nouveau", &error)) << error;
    EXPECT_EQ(Read(target), "nouveau");
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_EQ(HiddenCopies(Folder()).size(), 4u) << "the busy copy, the fresh one, the other name, the link";
    ASSERT_TRUE(busy.Commit()) << busy.Error();
    EXPECT_EQ(Read(target), "en cours");
    EXPECT_EQ(HiddenCopies(Folder()).size(), 3u);

    // Opening the document clears the copies too; the call says how many it removed.
    MakeOld(Folder() / ".devoir.rtf.abcdef");
    EXPECT_EQ(RemoveStaleTemporaries(target), 1);
    EXPECT_TRUE(fs::is_symlink(Folder() / ".devoir.rtf.LINK00"));
    EXPECT_TRUE(fs::exists(Folder() / ".devoir.rtf.toolong"));
}
