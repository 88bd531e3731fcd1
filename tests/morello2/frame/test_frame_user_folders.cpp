// An installed Morello2: nothing is written beside the program, and each user's settings and texts come back
// from that user's own folders.
#include "frame_fixture.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_services.h"
#include "morello2/documents/work_backup.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/tool_windows.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/ui/dialog_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <filesystem>

using namespace frametest;
using shelltest::ReadFile;

namespace {

// Every file and folder below a folder, with its size: what a run must leave as it found it.
QStringList Listing(const QString& folder) {
    // The size is part of an entry, so a file that grew or shrank shows up as well as one that was
    // added or removed. Hidden entries are asked for because a stray dot file counts too.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + " " + QString::number(it.fileInfo().size());
    }
    // QDirIterator promises no order, so without the sort two listings of an unchanged folder
    // could differ.
    entries.sort();
    return entries;
}

} // namespace

class InstalledProgramTest : public FrameTest {
protected:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"};
    void SetUp() override {
        FrameTest::SetUp();
        // The values are kept in the order of kVariables, because TearDown pairs the two by index.
        for (const char* name : kVariables)
            m_saved.push_back(qgetenv(name));
        // An installed program folder: no portable marker, and the settings follow the user's XDG folders.
        QFile::remove(QString::fromStdString(PathIn(std::string(platform::kPortableMarkerName))));
        platform::SetSettingsFolder({});
        InstallVoices({Voice("espeak-ng fr-FR French (France)")});
        BecomeUser(m_userA);
    }
    void TearDown() override {
        // A test may have taken the folder's write right away. It is given back before the base
        // class tears down, since entries cannot be deleted from a folder without it.
        QFile(QString::fromStdString(Folder())).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FrameTest::TearDown();
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            // An empty value stands both for a variable that was not set and for one set to
            // nothing; either way it ends up unset.
            if (m_saved[i].isEmpty())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], m_saved[i]);
        }
        g_workBackupEnabled = 0;
    }
    // Another pupil of the same machine: a home and XDG folders of their own.
    void BecomeUser(const QTemporaryDir& root) {
        const QByteArray home = root.path().toUtf8();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_STATE_HOME", home + "/.local/state");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        // Only Documents is made here. The XDG folders do not exist yet for a new user, so the
        // program has to create the ones it writes to.
        QDir(root.path()).mkpath("Documents");
    }
    void StartAndRunTheDelayedStartUp() {
        g_workBackupEnabled = 0;
        ASSERT_TRUE(Start());
        // The delayed part of the start is run by calling OnTimer directly, so the test does not
        // have to wait for the timer.
        ASSERT_TRUE(Frame()->IsTimerArmed(kTimerDelayedStart));
        Frame()->OnTimer(kTimerDelayedStart);
    }
    void QuitAndStop() {
        // The answer has to be queued before OnClose, because a question asked while closing takes
        // its answer from this list.
        dialogs->answers.push_back(platform::ui::Answer::Yes);
        Frame()->OnClose();
        Stop();
        // These resets stand for the end of the process. A later start happens in the same
        // process, and a value left in a global would make a test pass without the file having
        // been read.
        shelltest::ResetShellGlobals();
        DestroyToolWindows();
        ResetFrameState();
        ResetSpeechWindowState();
        ResetPredictionWindowState();
        ResetScreenToolState();
        ResetAdaptationWindowState();
    }

    QTemporaryDir m_userA;
    QTemporaryDir m_userB;
    std::vector<QByteArray> m_saved;
};

TEST_F(InstalledProgramTest, NothingIsWrittenBesideTheProgramAndEverythingComesBackFromTheUserFolders) {
    // Without the write right no entry can be created in or removed from the folder itself. Files
    // already in it keep their own rights, and the size comparison watches over those.
    QFile(QString::fromStdString(Folder())).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QStringList before = Listing(QString::fromStdString(Folder()));

    StartAndRunTheDelayedStartUp();
    View()->SetText("Le texte de Lou");
    View()->SetSel(3, 3);
    g_commaPause = 7;
    Frame()->SaveDefaultConfiguration();
    QuitAndStop();

    EXPECT_EQ(Listing(QString::fromStdString(Folder())), before);
    const std::string home = m_userA.path().toStdString();
    // A backward search from position 0 can match only at 0, so this checks that the log begins
    // with the version line.
    EXPECT_EQ(ReadFile(home + "/.local/state/Tellaro/debug.txt").rfind("version : ", 0), 0u);
    EXPECT_GT(ReadFile(home + "/.config/Tellaro/defaut2.cm").size(), 1000u);
    EXPECT_FALSE(ReadFile(home + "/.local/share/Tellaro/SAUVEGARDE_TRAVAIL/defaultF.txt").empty());

    StartAndRunTheDelayedStartUp();
    EXPECT_EQ(g_commaPause, 7);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "Le texte de Lou");
    EXPECT_EQ(View()->GetSel().min, 3);
    // The untitled text's own path is the backup file in the user's folder, so a plain save writes there too.
    EXPECT_EQ(View()->filePath.rfind(home + "/.local/share/Tellaro/SAUVEGARDE_TRAVAIL/Sans-titre1", 0), 0u)
        << View()->filePath;
    QuitAndStop();
    // The second run starts with the user's files already there, so loading them and saving again
    // is checked against the same listing.
    EXPECT_EQ(Listing(QString::fromStdString(Folder())), before);
}

TEST_F(InstalledProgramTest, TwoUsersKeepTheirOwnSettingsAndTexts) {
    StartAndRunTheDelayedStartUp();
    // The start value is read rather than written down here. With +1 for the first user and +2 for
    // the second, the three values differ and a mix-up between users shows.
    const int startValue = g_commaPause;
    View()->SetText("Le texte de Lou");
    g_commaPause = startValue + 1;
    Frame()->SaveDefaultConfiguration();
    QuitAndStop();

    BecomeUser(m_userB);
    StartAndRunTheDelayedStartUp();
    EXPECT_EQ(g_commaPause, startValue);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "");
    View()->SetText("Le texte de Sam");
    g_commaPause = startValue + 2;
    Frame()->SaveDefaultConfiguration();
    QuitAndStop();

    // The first user comes back after the second has saved, which shows that the second save left
    // the first user's files alone.
    BecomeUser(m_userA);
    StartAndRunTheDelayedStartUp();
    EXPECT_EQ(g_commaPause, startValue + 1);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "Le texte de Lou");
    QuitAndStop();

    BecomeUser(m_userB);
    StartAndRunTheDelayedStartUp();
    EXPECT_EQ(g_commaPause, startValue + 2);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetText(), "Le texte de Sam");
    QuitAndStop();
}

TEST_F(InstalledProgramTest, AConfigurationShippedBesideTheProgramServesUntilTheUserHasOne) {
    // A first run writes the user's copy; that copy, with a changed font, is then shipped with the program.
    StartAndRunTheDelayedStartUp();
    g_fontName = "Verdana";
    Frame()->SaveDefaultConfiguration();
    QuitAndStop();
    const std::string userCopy = m_userA.path().toStdString() + "/.config/Tellaro/defaut2.cm";
    // This form of copy_file refuses to overwrite, so the copy also shows that the first run left
    // no defaut2.cm beside the program.
    ASSERT_TRUE(std::filesystem::copy_file(userCopy, PathIn("defaut2.cm")));

    BecomeUser(m_userB);
    StartAndRunTheDelayedStartUp();
    EXPECT_EQ(g_fontName, "Verdana");
    g_fontName = "Tahoma";
    Frame()->SaveDefaultConfiguration();
    QuitAndStop();
    // The second user's save of "Tahoma" went elsewhere: the font name at byte 291 of the shipped
    // file is still "Verdana".
    EXPECT_EQ(TextAt(ReadFile(PathIn("defaut2.cm")), 291), "Verdana");

    // Now both files exist, and the user's own copy wins over the shipped one.
    StartAndRunTheDelayedStartUp();
    EXPECT_EQ(g_fontName, "Tahoma");
    QuitAndStop();
}
