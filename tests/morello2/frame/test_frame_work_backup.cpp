// The work backup: the texts open at the close come back at the next start, with their names, paths and caret.
#include "frame_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_services.h"
#include "morello2/documents/work_backup.h"
#include "platform/richedit/rich_document.h"
#include "platform/system/folders.h"
#include "platform/ui/dialog_service.h"
#include "support/bounded_wait.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include <sys/inotify.h>
#include <unistd.h>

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

TEST_F(WorkBackupTest, AMissingBackupFileIsSkippedAndAnOldListStillReads) {
    WriteFile(Folder() + "t.rtf", "{\\rtf1\\ansi du texte}");
    WriteFile(Folder() + "defaultF.txt", "1111\n2\nt\nt\n./SAUVEGARDE_TRAVAIL/absent.rtf\n0\n0\n"
                                         "t\nt\n./SAUVEGARDE_TRAVAIL/t.rtf\n0\n3\n");
    Restart();
    ASSERT_EQ(Frame()->Documents().size(), 1u);
    EXPECT_EQ(View()->GetText(), "du texte");
    EXPECT_EQ(View()->GetSel().min, 3);
    EXPECT_TRUE(dialogs->MessageBoxes().empty()) << "nothing to give back, nothing to say";
    // An old list without the marker: three lines a record, caret at the start.
    WriteFile(Folder() + "defaultF.txt", "1\nt\nt\n./SAUVEGARDE_TRAVAIL/t.rtf\n");
    Restart();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "du texte");
    EXPECT_EQ(View()->GetSel().min, 0);
}

// A list that cannot be read whole restores what it still names, is moved aside with every backup file it did not
// reopen, and the user is told once where they are; the next backup writes a new list and touches none of them.
TEST_F(WorkBackupTest, ADamagedListIsKeptAsideWithItsFiles) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string list;
        const char* restored; // the text reopened, or "" for none
    };
    const std::string one = "t\nt\n./SAUVEGARDE_TRAVAIL/t.rtf\n0\n0\n";
    const Case cases[] = {
        {"random bytes", "\x93\x01\xFFz\x7F\n\x02\n", ""},
        {"cut short", "1111\n2\n" + one + "u\nu\n", "texte t"},
        {"UTF-16",
         "\xFF\xFE"
         "1\0"
         "1\0"
         "1\0"
         "1\0"
         "\n\0"
         "1\0"
         "\n\0"s,
         ""},
        {"a negative count", "1111\n-3\n" + one, ""},
        {"a huge count", "1111\n4000000000\n" + one, ""},
        {"twenty documents", "1111\n20\n" + one, ""},
        {"a caret that is not a number", "1111\n1\nt\nt\n./SAUVEGARDE_TRAVAIL/t.rtf\n0\nzz\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& aside : QDir(QString::fromStdString(Folder())).entryList({"MIS_DE_COTE_*"}, QDir::Dirs))
            QDir(QString::fromStdString(Folder()) + aside).removeRecursively();
        WriteFile(Folder() + "t.rtf", "{\\rtf1\\ansi texte t}");
        WriteFile(Folder() + "u.rtf", "{\\rtf1\\ansi texte u}");
        WriteFile(Folder() + "defaultF.txt", c.list);
        dialogs->shown.clear();
        Restart();
        EXPECT_EQ(g_workBackupEnabled, 1);
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(View()->GetText(), c.restored);

        const QStringList asides = QDir(QString::fromStdString(Folder())).entryList({"MIS_DE_COTE_*"}, QDir::Dirs);
        ASSERT_EQ(asides.size(), 1);
        const std::string aside = Folder() + asides[0].toStdString() + "/";
        EXPECT_EQ(ReadFile(aside + "defaultF.txt"), c.list);
        EXPECT_EQ(ReadFile(aside + "u.rtf"), "{\\rtf1\\ansi texte u}");
        EXPECT_EQ(QFile::exists(QString::fromStdString(aside + "t.rtf")), std::string(c.restored).empty());
        ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
        EXPECT_TRUE(dialogs->MessageBoxes()[0].text.contains(QString::fromStdString(aside)));

        View()->SetText("un nouveau texte");
        SaveWorkBackup();
        EXPECT_EQ(ReadFile(aside + "defaultF.txt"), c.list);
        EXPECT_EQ(List().rfind("1111\n", 0), 0u);
    }
}

// A sound list whose backup files cannot all be read: the readable ones come back, the others are kept aside
// with a copy of the list, and nothing is opened for them.
TEST_F(WorkBackupTest, UnreadableBackupFilesAreKeptAside) {
    WriteFile(Folder() + "t.rtf", "{\\rtf1\\ansi texte t}");
    WriteFile(Folder() + "pas-rtf.rtf", "ceci n'est pas du RTF");
    std::filesystem::create_directories(Folder() + "dossier.rtf/dedans");
    // Sparse: above the bound without using the disk.
    WriteFile(Folder() + "grand.rtf", "{\\rtf1 ");
    std::filesystem::resize_file(Folder() + "grand.rtf", kMaxOpenedFileBytes + 1);
    std::string list = "1111\n4\n";
    for (const char* name : {"pas-rtf", "t", "dossier", "grand"})
        list += std::string(name) + "\n" + name + "\n./SAUVEGARDE_TRAVAIL/" + name + ".rtf\n0\n0\n";
    WriteFile(Folder() + "defaultF.txt", list);
    dialogs->shown.clear();
    Restart();
    ASSERT_EQ(Frame()->Documents().size(), 1u);
    EXPECT_EQ(View()->GetText(), "texte t");
    EXPECT_EQ(View()->documentName, "t");

    const QStringList asides = QDir(QString::fromStdString(Folder())).entryList({"MIS_DE_COTE_*"}, QDir::Dirs);
    ASSERT_EQ(asides.size(), 1);
    const std::string aside = Folder() + asides[0].toStdString() + "/";
    EXPECT_EQ(ReadFile(aside + "defaultF.txt"), list);
    EXPECT_EQ(ReadFile(aside + "pas-rtf.rtf"), "ceci n'est pas du RTF");
    EXPECT_TRUE(std::filesystem::is_directory(aside + "dossier.rtf/dedans"));
    EXPECT_EQ(std::filesystem::file_size(aside + "grand.rtf"), kMaxOpenedFileBytes + 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Folder() + "t.rtf")));
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    const std::string trace = ReadFile(PathIn("debug.txt"));
    EXPECT_NE(trace.find("backup file not read (too big)"), std::string::npos);
    EXPECT_NE(trace.find("backup file not read (not a regular file)"), std::string::npos);
    EXPECT_NE(trace.find("backup file not read (not RTF)"), std::string::npos);
}

// A plain file where the backup folder should be: the user is told once that backups cannot be written, not at
// every ten-second tick.
TEST_F(WorkBackupTest, ABackupFolderThatCannotBeMadeIsSaidOnce) {
    const std::string place = Folder().substr(0, Folder().size() - 1);
    QDir(QString::fromStdString(place)).removeRecursively();
    WriteFile(place, "un fichier");
    dialogs->shown.clear();
    Restart();
    View()->SetText("Un texte de pupille");
    SaveWorkBackup();
    SaveWorkBackup();
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    EXPECT_TRUE(dialogs->MessageBoxes()[0].text.contains(QString::fromUtf8("ne peut pas écrire la sauvegarde")));
    EXPECT_EQ(ReadFile(place), "un fichier");
    EXPECT_NE(ReadFile(PathIn("debug.txt")).find("SAUVEGARDE_TRAVAIL not create"), std::string::npos);
}

// A real '#' and a path longer than a line come back exactly, while the records stay readable line by line: blanks
// as '#', each line at most 254 characters.
TEST_F(WorkBackupTest, AHashAndALongPathComeBackExactly) {
    std::string longPath = PathIn("");
    while (longPath.size() < 290)
        longPath += "dossier avec un nom long/";
    longPath += "devoir #3.rtf";
    ASSERT_GE(longPath.size(), 300u);
    View()->SetText("Le devoir numero trois");
    View()->documentName = "devoir #3 \xE0 100%";
    View()->filePath = longPath;
    Quit();
    const std::string list = List();
    EXPECT_EQ(list.rfind("1111\n1\ndevoir##3#\xE0#100%\n", 0), 0u) << list;
    size_t start = 0;
    for (int line = 0; line < 7; ++line) {
        const size_t end = list.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 254u) << "line " << line + 1;
        start = end + 1;
    }

    Restart();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "Le devoir numero trois");
    EXPECT_EQ(View()->documentName, "devoir #3 \xE0 100%");
    EXPECT_EQ(View()->filePath, longPath);
    // A list written by the line form alone (no exact names) still reads as that form says.
    WriteFile(Folder() + "devoir 3.rtf", "{\\rtf1\\ansi texte}");
    WriteFile(Folder() + "defaultF.txt",
              "1111\n1\ndevoir##3\nc:#mes#textes\n./SAUVEGARDE_TRAVAIL/devoir#3.rtf\n0\n0\n");
    Restart();
    EXPECT_EQ(View()->documentName, "devoir  3");
    EXPECT_EQ(View()->filePath, "c: mes textes");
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

// A text saved under a name while its periodic backup is on the way: the backup made for its former, untitled name
// is planned again, and the list soon names the saved file, so a crash right after the save gives that name back.
TEST_F(WorkBackupTest, ASaveWhileThePeriodicBackupIsOnItsWayHasTheListNameTheSavedFile) {
    std::string text;
    for (int p = 0; p < 400; ++p)
        text += "Le petit h\xE9risson traversait la for\xEAt en \xE9t\xE9 et chacun de ses pas faisait craquer.\r";
    View()->SetText(text);
    // The periods are the test's own: the next one would plan afresh anyway.
    Frame()->KillTimer(kTimerWorkBackup);
    Frame()->OnTimer(kTimerWorkBackup);
    ASSERT_EQ(View()->filePath.rfind(Folder(), 0), 0u) << "the periodic backup names the untitled text";
    const QString saved = m_home.path() + "/herisson.rtf";
    dialogs->files.push_back({saved});
    ASSERT_TRUE(View()->OnFileSaveAsRtf());
    ASSERT_EQ(View()->filePath, saved.toStdString());
    EXPECT_TRUE(shelltest::WaitFor([&] { return List().find("herisson.rtf") != std::string::npos; })) << List();
    EXPECT_EQ(List().find("Sans-titre"), std::string::npos) << List();
}

TEST(WorkBackupNames, AnUntitledTextIsNamedAfterTheTimeOfItsFirstBackup) {
    const QDateTime fifthOfMarch(QDate(2026, 3, 5), QTime(9, 4));
    EXPECT_EQ(UntitledBackupName(1, fifthOfMarch), "Sans-titre1 ( 5 Mars 26  9h4m )");
    EXPECT_EQ(UntitledBackupName(12, QDateTime(QDate(2027, 12, 31), QTime(23, 59))),
              "Sans-titre12 ( 31 Dec. 27  23h59m )");
}

TEST_F(WorkBackupTest, TwoOcrWindowsAreBackedUpInTwoFiles) {
    View()->SetText("premier texte lu");
    View()->documentName = "Fen\xEAtre OCR";
    Frame()->NewDocument();
    View()->SetText("second texte lu");
    View()->documentName = "Fen\xEAtre OCR";
    Quit();
    QStringList files = BackupFiles();
    files.sort();
    EXPECT_EQ(files, (QStringList{QString::fromUtf8("Fenêtre OCR-0.rtf"), QString::fromUtf8("Fenêtre OCR-1.rtf")}));
}

// devoir.docx and devoir.odt are both named "devoir": each keeps its own backup file and comes back whole.
TEST_F(WorkBackupTest, TwoTextsOfTheSameNameComeBackEachWithItsOwnText) {
    struct Text {
        const char* name;
        const char* path;
        const char* text;
    };
    const Text texts[] = {{"devoir", "devoir.docx.rtf", "le devoir de lundi"},
                          {"devoir", "devoir.odt.rtf", "le devoir de mardi"},
                          {"Devoir", "Devoir.rtf", "le devoir de jeudi"},
                          {"devoir-2", "devoir-2.rtf", "le devoir de vendredi"}};
    bool first = true;
    for (const Text& t : texts) {
        if (!first) Frame()->NewDocument();
        first = false;
        View()->SetText(t.text);
        View()->documentName = t.name;
        View()->filePath = PathIn(t.path);
    }
    // Written twice: the second backup finds every file current and must not mix them up either.
    SaveWorkBackup();
    Quit();
    EXPECT_EQ(BackupFiles().size(), 4) << BackupFiles().join(", ").toStdString();

    Restart();
    std::vector<std::tuple<std::string, std::string, std::string>> restored, expected;
    for (platform::ui::Document* document : Frame()->Documents()) {
        CMorello2View* view = static_cast<CMorello2Doc*>(document)->GetView();
        restored.emplace_back(view->documentName, view->filePath, view->GetText());
    }
    for (const Text& t : texts)
        expected.emplace_back(t.name, PathIn(t.path), t.text);
    std::sort(restored.begin(), restored.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(restored, expected);
}

// A text never saved comes back from its backup file alone: closing it asks first, naming it; a text with a file
// of its own comes back as saved.
TEST_F(WorkBackupTest, ARestoredTextNeverSavedAsksBeforeItCloses) {
    View()->SetText("le texte de la veille");
    Frame()->NewDocument();
    View()->SetText("le devoir");
    View()->documentName = "devoir";
    View()->filePath = PathIn("devoir.rtf");
    WriteFile(View()->filePath, "{\\rtf1\\ansi le devoir}");
    Quit();
    Restart();
    CMorello2Doc* unsaved = nullptr;
    for (platform::ui::Document* document : Frame()->Documents()) {
        auto* doc = static_cast<CMorello2Doc*>(document);
        const bool neverSaved = doc->GetView()->GetText() == "le texte de la veille";
        EXPECT_EQ(doc->GetView()->GetModify(), neverSaved) << doc->GetView()->GetText();
        if (neverSaved) unsaved = doc;
    }
    ASSERT_NE(unsaved, nullptr);
    const QString title = unsaved->Title();
    ASSERT_FALSE(title.isEmpty());
    const size_t before = dialogs->MessageBoxes().size();
    dialogs->answers.push_back(platform::ui::Answer::No);
    EXPECT_TRUE(Frame()->CloseDocument(unsaved, true));
    ASSERT_EQ(dialogs->MessageBoxes().size(), before + 1);
    EXPECT_NE(dialogs->MessageBoxes().back().text.indexOf(QStringLiteral("le document  ") + title + "  avant"), -1)
        << dialogs->MessageBoxes().back().text.toStdString();
}

// A long text comes back from the backup a part at a time with the window's events running between the parts (a
// timer due meanwhile runs while the text is not whole and sees it being read), and ends exactly as its backup file
// read at once, with no undo step.
TEST_F(WorkBackupTest, ALongTextComesBackAPartAtATimeAndEndsAsItsBackupReadAtOnce) {
    ASSERT_TRUE(View()->StreamInRtf(LongColouredRtf()).ok);
    Quit();
    ASSERT_EQ(BackupFiles().size(), 1);
    platform::RichDocument once;
    ASSERT_TRUE(once.LoadRtf(ReadFile(Folder() + BackupFiles().front().toStdString())).ok);
    ASSERT_EQ(once.Text(), LongText());

    Stop();
    shelltest::ResetShellGlobals();
    g_workBackupEnabled = 0;
    ASSERT_TRUE(Start());
    // A timer that keeps coming notes the text the first time it finds one in a view.
    int lengthWhileReading = -1, openingWhileReading = 0;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CMorello2View* view = View();
        if (!view || view->GetTextLength() <= 1) return;
        lengthWhileReading = view->GetTextLength();
        openingWhileReading = g_textOpening;
        watch.stop();
    });
    watch.start();
    WaitForStartUp();
    watch.stop();
    EXPECT_GT(openingWhileReading, 0);
    EXPECT_GT(lengthWhileReading, 0);
    EXPECT_LT(lengthWhileReading, once.Length()) << "the events ran only once the text was whole";
    EXPECT_EQ(g_textOpening, 0);
    ASSERT_EQ(Frame()->Documents().size(), 1u);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), LongText());
    EXPECT_EQ(View()->StreamOutRtf(), once.ToRtf());
    EXPECT_FALSE(View()->CanUndo());
    EXPECT_TRUE(View()->GetModify()) << "a text never saved lives only in its backup";
}

// A text given on the command line stays open when the backup of the last run comes back beside it.
TEST_F(WorkBackupTest, TheRestoreKeepsTheDocumentOfTheCommandLine) {
    View()->SetText("le texte de la veille");
    Quit();
    Stop();
    shelltest::ResetShellGlobals();
    g_workBackupEnabled = 0;
    WriteFile(PathIn("devoir.rtf"), "{\\rtf1\\ansi le devoir du jour}");
    ASSERT_TRUE(Start({QString::fromStdString(PathIn("devoir.rtf"))}));
    WaitForStartUp();
    std::vector<std::string> texts;
    for (platform::ui::Document* document : Frame()->Documents())
        texts.push_back(static_cast<CMorello2Doc*>(document)->GetView()->GetText());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"le devoir du jour", "le texte de la veille"}));
}

// "Fermer tous les documents" closes every text, but a changed one only after its save question: the backup
// written next no longer holds the closed texts.
TEST_F(WorkBackupTest, ClosingAllTheDocumentsAsksForAChangedTextFirst) {
    View()->SetText("Le devoir de lundi");
    View()->SetSel(View()->GetTextLength(), View()->GetTextLength());
    View()->ReplaceSel(" et de mardi");
    ASSERT_TRUE(View()->GetModify());
    Frame()->NewDocument();
    View()->SetText("un texte enregistr\xE9");
    View()->SetModify(false);
    if (CMorello2Doc* doc = View()->GetDocument()) doc->SetModified(false);
    ASSERT_EQ(Frame()->Documents().size(), 2u);

    // "Oui", then the save dialog cancelled: the changed text stays open with its words.
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    Frame()->SendCommand(kIdCloseAllDocuments);
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    EXPECT_NE(dialogs->MessageBoxes().back().text.indexOf(QStringLiteral("avant de le fermer")), -1);
    bool kept = false;
    for (platform::ui::Document* document : Frame()->Documents())
        kept = kept || static_cast<CMorello2Doc*>(document)->GetView()->GetText() == "Le devoir de lundi et de mardi";
    EXPECT_TRUE(kept);

    // "Non": everything closes and one new empty text is there; the backup then lists nothing.
    dialogs->answers.push_back(platform::ui::Answer::No);
    Frame()->SendCommand(kIdCloseAllDocuments);
    ASSERT_EQ(Frame()->Documents().size(), 1u);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "");
    EXPECT_EQ(List(), "1111\n0\n");
}

// The first start after installing, with a file on the command line: the features document opens behind it and the
// file is the active document.
TEST_F(WorkBackupTest, AtTheFirstStartTheFileOfTheCommandLineStaysInFront) {
    Stop();
    shelltest::ResetShellGlobals();
    g_workBackupEnabled = 0;
    std::filesystem::remove(PathIn("firstinfo"));
    WriteFile(PathIn("Fonctionnalités-Tellaro.rtf"), "{\\rtf1\\ansi Bienvenue dans Tellaro}");
    WriteFile(PathIn("devoir.rtf"), "{\\rtf1\\ansi le devoir du jour}");
    ASSERT_TRUE(Start({QString::fromStdString(PathIn("devoir.rtf"))}));
    WaitForStartUp();
    ASSERT_EQ(Frame()->Documents().size(), 2u);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "le devoir du jour");
    EXPECT_EQ(Frame()->ActiveDocument()->Title(), QStringLiteral("devoir.rtf"));
    bool features = false;
    for (platform::ui::Document* document : Frame()->Documents())
        features = features || static_cast<CMorello2Doc*>(document)->GetView()->GetText() == "Bienvenue dans Tellaro";
    EXPECT_TRUE(features) << "the features document opens behind";
    EXPECT_TRUE(std::filesystem::exists(PathIn("firstinfo")));
}

// After a crash the same file is given again on the command line: it opens once, from the newer of the file and
// its backup, and a message says which. An unchanged text opens once without a word.
TEST_F(WorkBackupTest, TheFileOfTheCommandLineAndItsBackupOpenOnceFromTheNewer) {
    const QString devoir = QString::fromStdString(PathIn("devoir.rtf"));
    const QString notes = QString::fromStdString(PathIn("notes.txt"));
    size_t seen = 0;
    const auto restartWith = [&](const QStringList& files) {
        Stop();
        shelltest::ResetShellGlobals();
        g_workBackupEnabled = 0;
        seen = dialogs->MessageBoxes().size();
        ASSERT_TRUE(Start(files));
        WaitForStartUp();
    };
    const auto texts = [&] {
        std::vector<std::string> out;
        for (platform::ui::Document* document : Frame()->Documents())
            out.push_back(static_cast<CMorello2Doc*>(document)->GetView()->GetText());
        return out;
    };
    const auto informations = [&] {
        QStringList out;
        const std::vector<platform::ui::MessageBoxRequest> boxes = dialogs->MessageBoxes();
        for (size_t i = seen; i < boxes.size(); ++i)
            out << boxes[i].text;
        return out;
    };
    WriteFile(PathIn("devoir.rtf"), "{\\rtf1\\ansi le devoir du jour}");
    WriteFile(PathIn("notes.txt"), "mes notes");
    restartWith({devoir, notes});
    // The pupil corrects both texts, the backup is written, and the program ends without a word (a crash).
    for (platform::ui::Document* document : Frame()->Documents()) {
        CMorello2View* view = static_cast<CMorello2Doc*>(document)->GetView();
        view->SetSel(view->GetTextLength(), view->GetTextLength());
        view->ReplaceSel(" corrig\xE9");
    }
    SaveWorkBackup();
    ASSERT_NE(List().find("devoir.rtf"), std::string::npos) << List();
    ASSERT_NE(List().find("notes.txt.rtf"), std::string::npos) << List();

    // The backups are newer than the files: each text opens once, from its backup, and the user is told.
    restartWith({devoir, notes});
    std::vector<std::string> got = texts();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"le devoir du jour corrig\xE9", "mes notes corrig\xE9"}));
    ASSERT_EQ(informations().size(), 2) << informations().join("|").toStdString();
    EXPECT_TRUE(informations()[0].startsWith(QString::fromUtf8("« devoir.rtf » n'est ouvert qu'une fois : sa "
                                                               "sauvegarde de travail, plus récente")))
        << informations()[0].toStdString();
    EXPECT_TRUE(View()->GetModify()) << "the backup's changes are not in the file yet";
    EXPECT_EQ(View()->GetText(), "mes notes corrig\xE9") << "the last file of the command line stays in front";

    // The file written again since: the file is kept.
    SaveWorkBackup();
    Stop();
    const auto later = QDateTime::currentDateTime().addSecs(5);
    WriteFile(PathIn("devoir.rtf"), "{\\rtf1\\ansi le devoir recopi\\'e9}");
    QFile file(devoir);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
    file.close();
    restartWith({devoir});
    got = texts();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"le devoir recopi\xE9", "mes notes corrig\xE9"}));
    ASSERT_EQ(informations().size(), 1) << informations().join("|").toStdString();
    EXPECT_EQ(informations()[0], QString::fromUtf8("« devoir.rtf » n'est ouvert qu'une fois : le fichier, plus récent "
                                                   "que sa sauvegarde de travail, a été gardé."));

    // Nothing changed since the last backup: the text opens once and nothing is said.
    SaveWorkBackup();
    restartWith({devoir});
    EXPECT_EQ(Frame()->Documents().size(), 2u);
    EXPECT_TRUE(informations().isEmpty()) << informations().join("|").toStdString();
}

namespace {

// Every change to the files of some folders and of the folders below them, as inotify reports it.
class FolderChanges {
public:
    FolderChanges() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~FolderChanges() {
        if (m_fd >= 0) close(m_fd);
    }
    void Watch(const std::string& folder) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) return;
        Add(folder);
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_directory(error)) Add(it->path().string());
    }
    bool Watching() const { return m_fd >= 0 && !m_folders.empty(); }
    // "<folder>/<name>" of every file created, written, moved in or out, or removed since the watch began.
    std::vector<std::string> Changes() {
        std::vector<std::string> changes;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const auto folder = m_folders.find(event->wd);
                changes.push_back((folder != m_folders.end() ? folder->second : std::string("?")) + "/" +
                                  (event->len ? event->name : ""));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return changes;
    }

private:
    void Add(const std::string& folder) {
        const int wd = inotify_add_watch(m_fd, folder.c_str(),
                                         IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                                             IN_DELETE | IN_ATTRIB);
        if (wd >= 0) m_folders[wd] = folder;
    }
    int m_fd;
    std::map<int, std::string> m_folders;
};

} // namespace

// Left alone, the program writes nothing: the periodic backup finds the text and the list as they were written,
// and no other timer of the idle program writes a file.
TEST_F(WorkBackupTest, AnIdleProgramWritesNoFile) {
    View()->SetText("Un devoir de lundi");
    View()->SetSel(3, 3);
    SaveWorkBackup();
    ASSERT_EQ(BackupFiles().size(), 1);
    ASSERT_FALSE(List().empty());

    FolderChanges changes;
    for (const std::string& folder : {m_home.path().toStdString(), Folder(),
                                      platform::UserFolder(platform::UserPlace::Data), platform::DocumentsFolder()})
        changes.Watch(folder);
    ASSERT_TRUE(changes.Watching());
    // Three backup periods with the event loop running between them, as the idle program lives them.
    for (int period = 0; period < 3; ++period) {
        Frame()->OnTimer(kTimerWorkBackup);
        tellaro_test::RunEventsFor(700);
    }
    EXPECT_EQ(changes.Changes(), std::vector<std::string>{});

    // A change is written at the next backup, and the watch sees it.
    View()->SetSel(View()->GetTextLength(), View()->GetTextLength());
    View()->ReplaceSel(" matin");
    Frame()->OnTimer(kTimerWorkBackup);
    std::vector<std::string> seen;
    EXPECT_TRUE(shelltest::WaitFor([&] {
        for (const std::string& change : changes.Changes())
            seen.push_back(change);
        return !seen.empty();
    }));
}

// The periodic backup is made between the events and written by a thread of its own: the file it writes is the
// text's RTF, a text changed while its backup was on the way is written again at the next period, and a backup
// written at once (at the close) waits for the one on the way and writes the text as it is last.
TEST_F(WorkBackupTest, ThePeriodicBackupWritesTheTextAsItWasAndAgainOnceItChanged) {
    std::string text;
    for (int p = 0; p < 400; ++p)
        text += "Le petit h\xE9risson traversait la for\xEAt en \xE9t\xE9 et chacun de ses pas faisait craquer.\r";
    View()->SetText(text);
    SaveWorkBackup();
    const std::string path = Folder() + View()->documentName + ".rtf";
    ASSERT_EQ(ReadFile(path), View()->StreamOutRtf());

    View()->SetSel(5, 5);
    View()->ReplaceSel("tout ");
    Frame()->OnTimer(kTimerWorkBackup);
    // Changed again while the first backup is on the way: that one may still write the text before this change.
    View()->SetSel(0, 0);
    View()->ReplaceSel("Hier, ");
    std::string expected = View()->StreamOutRtf();
    EXPECT_TRUE(shelltest::WaitFor([&] {
        Frame()->OnTimer(kTimerWorkBackup);
        return ReadFile(path) == expected;
    }));
    EXPECT_EQ(ReadFile(path), expected);

    View()->SetSel(View()->GetTextLength(), View()->GetTextLength());
    View()->ReplaceSel(" Fin.");
    Frame()->OnTimer(kTimerWorkBackup);
    Quit();
    EXPECT_NE(ReadFile(path).find("Fin."), std::string::npos);
}

// The periodic backup waits for a pause in the typing before it makes its parts, so a quick pupil's keys never wait
// for them; a pupil who types on without a pause still has the text backed up within the period, made between the
// keys, byte for byte the text's RTF at one of them. The backup's clock is the test's, moved on a tenth of a second
// at each key.
TEST_F(WorkBackupTest, ThePeriodicBackupWaitsForAPauseInTheTypingButNotBeyondItsPeriod) {
    auto now = std::chrono::steady_clock::now();
    SetWorkBackupClockForTests([&now] { return now; });
    struct ClockBack {
        ~ClockBack() { SetWorkBackupClockForTests({}); }
    } clockBack;
    std::string text;
    for (int p = 0; p < 20; ++p)
        text += "Le petit h\xE9risson traversait la for\xEAt en \xE9t\xE9 et chacun de ses pas faisait craquer.\r";
    View()->SetText(text);
    SaveWorkBackup();
    const std::string path = Folder() + View()->documentName + ".rtf";
    ASSERT_EQ(ReadFile(path), View()->StreamOutRtf());
    const int middle = View()->GetTextLength() / 2;
    View()->SetSel(middle, middle);
    auto key = [&] {
        now += std::chrono::milliseconds(100);
        View()->ReplaceSel("a");
    };

    // Keys one every tenth of a second: no part is made while they come, however long the events run between.
    key();
    const std::string written = ReadFile(path);
    const auto started = now;
    Frame()->OnTimer(kTimerWorkBackup);
    const int partsBefore = WorkBackupPartsMade();
    for (int i = 0; i < 20; ++i) {
        key();
        shelltest::RunEventsFor(5);
    }
    EXPECT_EQ(WorkBackupPartsMade(), partsBefore);
    EXPECT_EQ(ReadFile(path), written);
    // A pause of more than half a second: the backup is made and written, the text as it is.
    now += std::chrono::milliseconds(600);
    const std::string paused = View()->StreamOutRtf();
    EXPECT_TRUE(shelltest::WaitFor([&] { return ReadFile(path) == paused; }));
    EXPECT_LT(now - started, std::chrono::seconds(4));
    FinishWorkBackup();

    // Keys without a pause: after a few seconds the parts are made between the keys, and the text is written
    // within the ten seconds of the period, as it was at one of the keys.
    key();
    const auto periodStart = now;
    Frame()->OnTimer(kTimerWorkBackup);
    std::vector<std::string> typed;
    std::chrono::steady_clock::duration writtenAfter{};
    const int partsAtStart = WorkBackupPartsMade();
    int partsBeforeFourSeconds = -1;
    for (int i = 0; i < 150 && writtenAfter == std::chrono::steady_clock::duration{}; ++i) {
        key();
        typed.push_back(View()->StreamOutRtf());
        if (now - periodStart < std::chrono::seconds(4)) {
            shelltest::RunEventsFor(2);
            partsBeforeFourSeconds = WorkBackupPartsMade() - partsAtStart;
        } else {
            // The events run until a part was made (or the file written), however slow the machine.
            const int parts = WorkBackupPartsMade();
            if (!shelltest::WaitFor([&] { return WorkBackupPartsMade() != parts || ReadFile(path) != paused; }, 20000))
                break;
        }
        if (ReadFile(path) != paused) writtenAfter = now - periodStart;
    }
    EXPECT_EQ(partsBeforeFourSeconds, 0);
    ASSERT_NE(writtenAfter, std::chrono::steady_clock::duration{});
    EXPECT_GE(writtenAfter, std::chrono::seconds(4));
    EXPECT_LE(writtenAfter, std::chrono::seconds(10));
    EXPECT_NE(std::find(typed.begin(), typed.end(), ReadFile(path)), typed.end());
}
