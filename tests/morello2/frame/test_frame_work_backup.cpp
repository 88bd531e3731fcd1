// The work backup: the texts open at the close come back at the next start, with their names, paths and caret.
#include "frame_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/work_backup.h"
#include "platform/ui/dialog_service.h"

#include <QDir>
#include <QFile>

using namespace frametest;
using shelltest::ReadFile;
using shelltest::WriteFile;

class WorkBackupTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_workBackupEnabled = 0;
        ASSERT_TRUE(Start());
        WaitForStartUp();
    }
    void TearDown() override {
        FrameTest::TearDown();
        g_workBackupEnabled = 0;
    }
    // Runs the delayed start-up now rather than after its two seconds.
    void WaitForStartUp() {
        ASSERT_TRUE(Frame()->IsTimerArmed(kTimerDelayedStart));
        Frame()->OnTimer(kTimerDelayedStart);
    }
    void Restart() {
        Stop();
        shelltest::ResetShellGlobals();
        g_workBackupEnabled = 0;
        ASSERT_TRUE(Start());
        WaitForStartUp();
    }
    std::string Folder() const { return WorkBackupFolder(false); }
    std::string List() const { return ReadFile(Folder() + "defaultF.txt"); }
    QStringList BackupFiles() const { return QDir(QString::fromStdString(Folder())).entryList({"*.rtf"}, QDir::Files); }
    void Quit() {
        dialogs->answers.push_back(platform::ui::Answer::Yes);
        Frame()->OnClose();
    }
};

TEST_F(WorkBackupTest, UnsavedTextQuitWithYesComesBackAtTheNextStart) {
    View()->SetText("Mon texte de pupille");
    View()->SetSel(4, 4);
    Quit();
    EXPECT_EQ(BackupFiles().size(), 1);
    EXPECT_EQ(List().rfind("1111\n1\nSans-titre1#(#", 0), 0u) << List();

    Restart();
    ASSERT_EQ(Frame()->Documents().size(), 1u);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "Mon texte de pupille");
    EXPECT_EQ(View()->GetSel().min, 4);
    EXPECT_EQ(View()->documentName.rfind("Sans-titre1 ( ", 0), 0u) << View()->documentName;
    // The untitled text keeps its backup file as its own, so the next save writes the same file again.
    Quit();
    EXPECT_EQ(BackupFiles().size(), 1);
}

TEST_F(WorkBackupTest, BlanksInNamesAndPathsSurviveTheList) {
    View()->SetText("Le devoir de lundi");
    View()->documentName = "mon devoir";
    View()->filePath = PathIn("mes textes/mon devoir.rtf");
    Quit();
    EXPECT_NE(List().find("mon#devoir\n"), std::string::npos) << List();
    Restart();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "Le devoir de lundi");
    EXPECT_EQ(View()->documentName, "mon devoir");
    EXPECT_EQ(View()->filePath, PathIn("mes textes/mon devoir.rtf"));
}

TEST_F(WorkBackupTest, EmptyTextsLeaveNoRecordAndNothingIsWrittenBeforeTheRestore) {
    View()->SetText("a");
    Quit();
    EXPECT_EQ(List(), "1111\n0\n");
    EXPECT_TRUE(BackupFiles().isEmpty());

    // Before the start-up read the list, the periodic backup must not write over it.
    Restart();
    WriteFile(Folder() + "defaultF.txt", "1111\n0\n");
    g_workBackupEnabled = 0;
    View()->SetText("un autre texte");
    SaveWorkBackup();
    EXPECT_EQ(List(), "1111\n0\n");
}

TEST_F(WorkBackupTest, ListsThatCannotBeOursRestoreNothing) {
    struct Case {
        const char* name;
        std::string list;
    };
    WriteFile(Folder() + "t.rtf", "{\\rtf1\\ansi du texte}");
    const Case cases[] = {
        {"twenty documents", "1111\n20\n" + std::string(100, '\n')},
        {"a missing backup file", "1111\n1\nt\nt\n./SAUVEGARDE_TRAVAIL/absent.rtf\n0\n0\n"},
        {"a cut list", "1111\n1\nt\n"},
        {"not a list", "\x01\x02 garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Folder() + "defaultF.txt", c.list);
        Stop();
        shelltest::ResetShellGlobals();
        g_workBackupEnabled = 0;
        ASSERT_TRUE(Start());
        WaitForStartUp();
        EXPECT_EQ(g_workBackupEnabled, 1);
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(View()->GetText(), "");
    }
    // An old list without the marker: three lines a record, caret at the start.
    WriteFile(Folder() + "defaultF.txt", "1\nt\nt\n./SAUVEGARDE_TRAVAIL/t.rtf\n");
    Restart();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "du texte");
    EXPECT_EQ(View()->GetSel().min, 0);
}

TEST_F(WorkBackupTest, ThePeriodicBackupWritesAgainOnlyTheTextsThatChanged) {
    View()->SetText("Un long devoir");
    SaveWorkBackup();
    ASSERT_EQ(BackupFiles().size(), 1);
    const std::string file = Folder() + BackupFiles().first().toStdString();
    ASSERT_NE(ReadFile(file).find("Un long devoir"), std::string::npos);

    // A marker in place of the file shows whether the next backup wrote it again.
    WriteFile(file, "marker");
    SaveWorkBackup();
    EXPECT_EQ(ReadFile(file), "marker") << "an unchanged text is not written again";

    View()->SetSel(View()->GetTextLength(), View()->GetTextLength());
    View()->ReplaceSel(" de lundi");
    SaveWorkBackup();
    EXPECT_NE(ReadFile(file).find("Un long devoir de lundi"), std::string::npos) << "a changed text is";

    // A backup file that went missing is written again even for an unchanged text.
    QFile::remove(QString::fromStdString(file));
    SaveWorkBackup();
    EXPECT_NE(ReadFile(file).find("Un long devoir de lundi"), std::string::npos);
}

TEST_F(WorkBackupTest, CtrlSOnANewTextWritesItsOneBackupFile) {
    View()->SetText("Un nouveau texte");
    // The periodic backup gives the untitled text its file in the backup folder.
    SaveWorkBackup();
    ASSERT_EQ(BackupFiles().size(), 1);
    ASSERT_EQ(View()->filePath.rfind(Folder(), 0), 0u) << View()->filePath;

    View()->SetSel(View()->GetTextLength(), View()->GetTextLength());
    View()->ReplaceSel(" de lundi");
    View()->OnFileSave();
    EXPECT_TRUE(dialogs->FileDialogs().empty());
    ASSERT_EQ(BackupFiles().size(), 1) << BackupFiles().join(", ").toStdString();
    EXPECT_FALSE(BackupFiles().first().endsWith(".rtf.rtf"));
    EXPECT_NE(ReadFile(Folder() + BackupFiles().first().toStdString()).find("de lundi"), std::string::npos);
}
