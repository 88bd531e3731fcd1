// Folder trees deleted and copied: a cancelled question reports the delete as not done, read-only files are
// asked about, copies take the next copy name, a copy into its own sub-folder ends, and the browser profile
// reset rebuilds the live profile from its template.
#include "morello2/app/app_globals.h"
#include "morello2/documents/folder_ops.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The parent folders are made first, because a stream does not create them. The temporary stream
// is closed at the end of its statement, so the file is complete on disk when the caller goes on.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so comparing with a text that is not
// empty also proves that the file exists.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes away only the write bits. On Linux, deleting a file depends on the rights of its folder
// and not on its own, so the system would still let it go: the question has to come from the code
// that deletes.
void MakeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Works on real files in a temporary folder that goes away with the test. The questions go to a
// fake dialog service, which takes its replies from answers and records each box shown.
class FolderOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs = &platform::ui::InstallFakeDialogs();
        root = fs::path(m_dir.path().toStdString());
    }
    std::string S(const fs::path& path) const { return path.string(); }
    QTemporaryDir m_dir;
    fs::path root;
    platform::ui::FakeDialogService* dialogs = nullptr;
};

TEST_F(FolderOpsTest, ACancelledQuestionLeavesTheFolderAndReportsTheDeleteAsNotDone) {
    Write(root / "profil/a.txt", "a");
    Write(root / "profil/sous/verrou.txt", "v");
    MakeReadOnly(root / "profil/sous/verrou.txt");
    dialogs->answers = {platform::ui::Answer::Cancel};
    CFolderOps ops;
    // Cancel ends the whole operation and makes it return false, unlike No, which skips one file.
    // Nothing is expected of a.txt, since it may be gone before the question comes up.
    EXPECT_FALSE(ops.Delete(S(root / "profil")));
    EXPECT_TRUE(fs::exists(root / "profil/sous/verrou.txt"));
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    const platform::ui::MessageBoxRequest box = dialogs->MessageBoxes().front();
    // Compared letter for letter, so a change to the program's wording has to be made here as
    // well.
    EXPECT_EQ(box.text, QStringLiteral("verrou.txt is read olny. Do you want delete it?"));
    EXPECT_EQ(box.caption, QStringLiteral("Warning"));
    EXPECT_EQ(box.buttons, platform::ui::MessageButtons::YesNoCancel);
}

TEST_F(FolderOpsTest, NoKeepsTheReadOnlyFileAndYesDeletesIt) {
    Write(root / "p/a.txt", "a");
    Write(root / "p/lu.txt", "l");
    MakeReadOnly(root / "p/lu.txt");
    dialogs->answers = {platform::ui::Answer::No};
    CFolderOps ops;
    // The pupil chose to keep the file, so its folder staying is no error.
    EXPECT_TRUE(ops.Delete(S(root / "p")));
    EXPECT_TRUE(fs::exists(root / "p/lu.txt"));
    EXPECT_FALSE(fs::exists(root / "p/a.txt"));

    dialogs->answers = {platform::ui::Answer::Yes};
    // Each operation gets a new object, so that an error kept from an earlier one cannot colour
    // its result.
    CFolderOps again;
    EXPECT_TRUE(again.Delete(S(root / "p")));
    EXPECT_FALSE(fs::exists(root / "p"));

    // A folder that is not there cannot be deleted.
    CFolderOps missing;
    EXPECT_FALSE(missing.Delete(S(root / "absent")));
    EXPECT_NE(missing.ErrorCode(), 0);
}

TEST_F(FolderOpsTest, ALinkIsDeletedNotFollowed) {
    Write(root / "dehors/garde.txt", "g");
    fs::create_directories(root / "arbre");
    // The link points out of the tree being deleted. A walk that entered it as a folder would
    // delete garde.txt, which is not part of the tree; only the link itself may go.
    fs::create_directory_symlink(root / "dehors", root / "arbre/lien");
    CFolderOps ops;
    EXPECT_TRUE(ops.Delete(S(root / "arbre")));
    EXPECT_TRUE(fs::exists(root / "dehors/garde.txt"));
}

TEST_F(FolderOpsTest, CopyNamesFollowEachOther) {
    // A plain name gets "Copy of ", that name gets "(1)", and from then on the number grows. It is
    // read as a whole number, so 9 becomes 10, and a name without an extension works the same way.
    EXPECT_EQ(MakeCopyName("/d/notes.txt"), "/d/Copy of notes.txt");
    EXPECT_EQ(MakeCopyName("/d/Copy of notes.txt"), "/d/Copy (1) of notes.txt");
    EXPECT_EQ(MakeCopyName("/d/Copy (1) of notes.txt"), "/d/Copy (2) of notes.txt");
    EXPECT_EQ(MakeCopyName("/d/Copy (9) of notes"), "/d/Copy (10) of notes");

    Write(root / "src/notes.txt", "nouveau");
    Write(root / "dst/notes.txt", "ancien");
    // The target holds notes.txt from the start, so the three rounds take "Copy of", "Copy (1) of"
    // and "Copy (2) of" in turn, and the old file keeps its text.
    for (int i = 0; i < 3; ++i) {
        CFolderOps ops;
        EXPECT_TRUE(ops.Copy(S(root / "src/notes.txt"), S(root / "dst")));
    }
    EXPECT_EQ(Read(root / "dst/notes.txt"), "ancien");
    EXPECT_EQ(Read(root / "dst/Copy of notes.txt"), "nouveau");
    EXPECT_TRUE(fs::exists(root / "dst/Copy (1) of notes.txt"));
    EXPECT_TRUE(fs::exists(root / "dst/Copy (2) of notes.txt"));
}

TEST_F(FolderOpsTest, AFolderCopiedIntoItsOwnSubFolderStopsAtTheDepthDifference) {
    Write(root / "a/un.txt", "1");
    Write(root / "a/b/deux.txt", "2");
    CFolderOps ops;
    // The target lies inside the source, so a plain walk would come upon the a/b/a it is just
    // making and go deeper without end. One full copy is expected: a/b/a with un.txt, and a/b/a/b
    // with deux.txt, but no further a below that.
    EXPECT_TRUE(ops.Copy(S(root / "a"), S(root / "a/b")));
    EXPECT_EQ(Read(root / "a/b/a/un.txt"), "1");
    EXPECT_EQ(Read(root / "a/b/a/b/deux.txt"), "2");
    EXPECT_FALSE(fs::exists(root / "a/b/a/b/a/b"));

    // Into the folder that already holds it: nothing to do.
    CFolderOps same;
    EXPECT_TRUE(same.Copy(S(root / "a"), S(root)));
    EXPECT_FALSE(fs::exists(root / "Copy of a"));

    // A folder cannot be copied onto a file, and a missing source is reported by its path. The two
    // failures have different texts, so the order of the checks inside Copy matters to the user.
    CFolderOps wrong;
    EXPECT_FALSE(wrong.Copy(S(root / "a"), S(root / "a/un.txt")));
    EXPECT_EQ(wrong.ErrorText(), "Wrong operation");
    CFolderOps absent;
    EXPECT_FALSE(absent.Copy(S(root / "rien"), S(root)));
    EXPECT_EQ(absent.ErrorText(), S(root / "rien") + " not found");
}

TEST_F(FolderOpsTest, TheBrowserProfileIsRebuiltFromItsTemplate) {
    const std::string before = platform::AppFolder();
    platform::SetAppFolder(S(root));
    const fs::path browser = root / kBrowserFolder;
    Write(browser / "TData/Data/profile/Default/Preferences", "modèle");
    // The template holds two versions of the preferences so that the test can tell which one wins.
    // The live Preferences must end as "référence", the content of Preferences-copy, and not as
    // "modèle", which a bare copy of the tree would leave.
    Write(browser / "TData/Data/profile/Default/Preferences-copy", "référence");
    Write(browser / "Data/profile/Default/Preferences", "abîmé");
    Write(browser / "Data/profile/Default/Cache/vieux", "x");
    StartChromeProfileThread();
    // The profile is rebuilt on another thread, so its files may be looked at only after this
    // wait.
    WaitForChromeProfileThread();
    EXPECT_FALSE(fs::exists(browser / "Data/profile/Default/Cache/vieux"));
    EXPECT_EQ(Read(browser / "Data/profile/Default/Preferences"), "référence");
    EXPECT_EQ(Read(browser / "Data/profile/Default/Preferences-copy"), "référence");

    // Without a live profile the delete fails quietly and the copy still builds it.
    fs::remove_all(browser / "Data");
    // Called directly, without the thread, so the result can be checked at once.
    ResetChromeProfile();
    EXPECT_TRUE(fs::exists(browser / "Data/profile/Default/Preferences"));
    platform::SetAppFolder(before);
}

TEST_F(FolderOpsTest, TheStartUpResetAsksItsQuestionOnTheMainThread) {
    const std::string before = platform::AppFolder();
    platform::SetAppFolder(S(root));
    const fs::path browser = root / kBrowserFolder;
    Write(browser / "TData/Data/profile/Default/Preferences-copy", "r");
    Write(browser / "Data/profile/Default/verrou", "v");
    // The read-only file in the live profile makes the delete ask its question while the worker
    // thread is running.
    MakeReadOnly(browser / "Data/profile/Default/verrou");
    dialogs->answers = {platform::ui::Answer::Yes};
    StartChromeProfileThread();
    // The wait has to let the question through: a main thread that only blocked here, and a worker
    // waiting for the main thread's answer, would hold each other up. One box and a deleted file
    // show that the Yes reached the worker.
    WaitForChromeProfileThread();
    EXPECT_EQ(dialogs->MessageBoxes().size(), 1u);
    EXPECT_FALSE(fs::exists(browser / "Data/profile/Default/verrou"));
    platform::SetAppFolder(before);
}

} // namespace
