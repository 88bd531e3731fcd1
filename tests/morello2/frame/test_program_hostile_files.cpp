// The real Morello2 program started (offscreen) on hostile files where it reads at start-up: a folder in place of
// a file, a pipe, a file far too big, a lock left by a crash, a damaged backup list. In every case the window
// comes up, the trace log says what was not read, and what could still be given back is on disk.
#include "frame_fixture.h"

#include "morello2/app/morello2_doc.h"
#include "support/bounded_wait.h"
#include "support/hostile_inputs.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace frametest;
using shelltest::ReadFile;
using shelltest::WriteFile;
namespace fs = std::filesystem;

namespace {

class ProgramTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        // The program folder is where the program lives: a copy of the built one, its files hard-linked (so the
        // copy costs nothing), lets a case put a folder in place of a shipped file without touching the build.
        const fs::path bin = TELLARO_BIN_DIR;
        fs::create_directories(ProgramFolder());
        for (const fs::directory_entry& entry : fs::directory_iterator(bin)) {
            const fs::path to = fs::path(ProgramFolder()) / entry.path().filename();
            std::error_code error;
            if (entry.is_directory()) {
                fs::create_directory_symlink(fs::canonical(entry.path()), to, error);
            } else {
                fs::create_hard_link(entry.path(), to, error);
                if (error) fs::copy_file(entry.path(), to, error);
            }
            ASSERT_FALSE(error) << entry.path();
        }
        fs::create_directories(Runtime());
        fs::permissions(Runtime(), fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(BackupFolder());
        fs::create_directories(ConfigFolder());
    }
    void TearDown() override {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        FrameTest::TearDown();
    }

    std::string Root() const { return m_root.path().toStdString(); }
    std::string ProgramFolder() const { return Root() + "/programme"; }
    std::string Home() const { return Root() + "/home"; }
    std::string Runtime() const { return Root() + "/run"; }
    std::string ConfigFolder() const { return Home() + "/.config/Tellaro"; }
    std::string BackupFolder() const { return Home() + "/.local/share/Tellaro/SAUVEGARDE_TRAVAIL"; }
    std::string TracePath() const { return Home() + "/.local/state/Tellaro/debug.txt"; }
    // Nothing until the program has put its log in place of whatever stood there (a folder, a pipe).
    std::string Trace() const {
        std::error_code error;
        return fs::symlink_status(TracePath(), error).type() == fs::file_type::regular ? ReadFile(TracePath())
                                                                                       : std::string();
    }

    // Starts the program with the files on its command line, in a session of its own.
    void Launch(const QStringList& files = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const auto set = [&env](const char* name, const std::string& value) {
            env.insert(QString::fromLatin1(name), QString::fromStdString(value));
        };
        set("HOME", Home());
        set("XDG_CONFIG_HOME", Home() + "/.config");
        set("XDG_DATA_HOME", Home() + "/.local/share");
        set("XDG_STATE_HOME", Home() + "/.local/state");
        set("XDG_CACHE_HOME", Home() + "/.cache");
        set("XDG_RUNTIME_DIR", Runtime());
        set("QT_QPA_PLATFORM", "offscreen");
        set("TELLARO_TEST", "1");
        env.remove(QStringLiteral("TELLARO_SETTINGS_DIR"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QString::fromStdString(ProgramFolder() + "/Morello2"), files);
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }

    // The window is up and the delayed start-up has run, and the trace says each of the texts; the program is
    // still running (it neither crashed nor ended).
    void ExpectStartedAndTraced(std::vector<std::string> texts) {
        texts.insert(texts.begin(), "Init Set All Views");
        const bool traced = tellaro_test::WaitFor(
            [&] {
                const std::string trace = Trace();
                for (const std::string& text : texts)
                    if (trace.find(text) == std::string::npos) return false;
                return true;
            },
            std::chrono::seconds(60));
        EXPECT_TRUE(traced) << Trace();
        EXPECT_EQ(m_process.state(), QProcess::Running) << "exit code " << m_process.exitCode();
    }

    std::vector<std::string> AsideFolders() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(BackupFolder()))
            if (entry.path().filename().string().rfind("MIS_DE_COTE_", 0) == 0) found.push_back(entry.path());
        return found;
    }

    QTemporaryDir m_root{QString::fromStdString(std::string(TELLARO_BIN_DIR) + "/../test-programs-XXXXXX")};
    QProcess m_process;
};

TEST_F(ProgramTest, AFolderInPlaceOfTheConfigurationOrAStyleFile) {
    // A real configuration, so the start-up goes on to the style file it names.
    ASSERT_TRUE(Start());
    WriteNow("defaut2.cm");
    Stop();
    fs::copy_file(PathIn("defaut2.cm"), ProgramFolder() + "/defaut2.cm", fs::copy_options::overwrite_existing);
    fs::create_directories(ConfigFolder() + "/defaut2.cm/dedans");
    fs::remove(ProgramFolder() + "/cext1");
    fs::create_directories(ProgramFolder() + "/cext1");
    Launch();
    ExpectStartedAndTraced({"configuration not read (not a regular file)"});
    EXPECT_TRUE(fs::is_directory(ConfigFolder() + "/defaut2.cm/dedans"));

    // Once the configuration is read, the style file is: its folder is refused too.
    m_process.kill();
    m_process.waitForFinished(5000);
    fs::remove_all(ConfigFolder() + "/defaut2.cm");
    Launch();
    ExpectStartedAndTraced({"style file not read (not a regular file)"});
}

TEST_F(ProgramTest, AFolderOrAPipeOnTheCommandLine) {
    fs::create_directories(Root() + "/lecture.rtf");
    ASSERT_EQ(::mkfifo((Root() + "/tube.rtf").c_str(), 0600), 0);
    Launch({QString::fromStdString(Root() + "/lecture.rtf"), QString::fromStdString(Root() + "/tube.rtf")});
    ExpectStartedAndTraced({"file not opened (not a regular file) : " + Root() + "/lecture.rtf",
                            "file not opened (not a regular file) : " + Root() + "/tube.rtf"});
}

TEST_F(ProgramTest, ABackupFileFarTooBigIsKeptAside) {
    // 200 MB, sparse: the size is there without the disk space.
    const std::string big = BackupFolder() + "/enorme.rtf";
    WriteFile(big, "{\\rtf1\\ansi ");
    fs::resize_file(big, 200ull * 1024 * 1024);
    WriteFile(BackupFolder() + "/defaultF.txt", "1111\n1\nenorme\nenorme\n./SAUVEGARDE_TRAVAIL/enorme.rtf\n0\n0\n");
    Launch();
    ExpectStartedAndTraced({"backup file not read (too big)", "work backup kept aside"});
    const std::vector<std::string> asides = AsideFolders();
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(fs::file_size(asides[0] + "/enorme.rtf"), 200ull * 1024 * 1024);
    EXPECT_TRUE(fs::exists(asides[0] + "/defaultF.txt"));
}

TEST_F(ProgramTest, ADamagedListIsKeptAsideWithItsFiles) {
    WriteFile(BackupFolder() + "/devoir.rtf", "{\\rtf1\\ansi Le devoir de lundi}");
    const std::string list("\xFF\xFE"
                           "1\0"
                           "1\0"
                           "1\0"
                           "1\0",
                           10);
    WriteFile(BackupFolder() + "/defaultF.txt", list);
    Launch();
    ExpectStartedAndTraced({"work backup kept aside"});
    const std::vector<std::string> asides = AsideFolders();
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(ReadFile(asides[0] + "/defaultF.txt"), list);
    EXPECT_EQ(ReadFile(asides[0] + "/devoir.rtf"), "{\\rtf1\\ansi Le devoir de lundi}");
}

// A lock left behind by a crash: empty, garbage, or a folder in its place.
TEST_F(ProgramTest, AStaleLockDoesNotBlockTheStart) {
    const std::string lock = Runtime() + "/MutexTel.lock";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* trace;
    };
    const Case cases[] = {
        {"empty", [&] { WriteFile(lock, ""); }, "stale instance lock removed"},
        {"garbage", [&] { WriteFile(lock, "\x01\x02\xFFzz\n"); }, "stale instance lock removed"},
        {"a folder", [&] { fs::create_directories(lock + "/dedans"); }, "instance lock was not a file, moved aside"},
        // A pipe held the start for ever when the lock was read; links can never be taken as the lock.
        {"a pipe", [&] { hostile::Make(lock, hostile::NotAFile::Pipe); }, "instance lock was not a file, moved aside"},
        {"a dangling link", [&] { hostile::Make(lock, hostile::NotAFile::Dangling); },
         "instance lock was not a file, moved aside"},
        {"a link loop", [&] { hostile::Make(lock, hostile::NotAFile::Loop); },
         "instance lock was not a file, moved aside"},
        // Qt read a 200 MB lock whole at each look at its owner, five seconds each: the start took minutes.
        {"a file far too big for a lock",
         [&] {
             WriteFile(lock, "1");
             fs::resize_file(lock, 200u * 1024 * 1024);
         },
         "instance lock too large to be one, moved aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy ended before (killed, as by a crash) left its own lock, which names a process gone by now.
        fs::remove_all(lock);
        c.make();
        // Each case reads the trace of its own copy, not the one the copy before it wrote.
        fs::remove(TracePath());
        Launch();
        ExpectStartedAndTraced({c.trace});
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

TEST_F(ProgramTest, ALongTextWithAConfigurationComesUp) {
    ASSERT_TRUE(Start());
    WriteNow("defaut2.cm");
    Stop();
    fs::copy_file(PathIn("defaut2.cm"), ConfigFolder() + "/defaut2.cm");
    // About 5 MB of text in paragraphs with a little formatting.
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    for (int n = 1; rtf.size() < 5 * 1024 * 1024; ++n) {
        rtf += "Le petit chat est mont\\'e9 sur le toit de la maison pour regarder les oiseaux. ";
        if (n % 8 == 0) rtf += "{\\b gras} \\par\n";
    }
    rtf += "}";
    WriteFile(Root() + "/long.rtf", rtf);
    Launch({QString::fromStdString(Root() + "/long.rtf")});
    // Timings belong to the benchmarks; here the start-up must simply finish, where it used to take minutes.
    ExpectStartedAndTraced({"End Read Project"});
}

// Named pipes nobody writes to (an open would wait for ever) in place of every file the program reads at start-up,
// shipped ones and the user's: the window still comes up, and each pipe but the backup list is left where it was.
TEST_F(ProgramTest, PipesInPlaceOfTheFilesReadAtStartUpNeverHoldTheStart) {
    const std::vector<std::string> shipped = {
        "dic.lib", "dico-ent.txt",   "libp.lib", "liste-mots-irreguliers.txt", "liste-Abr2-Reco.txt",
        "fav.txt", "profilsinit.cm", "cext1"};
    const std::vector<std::string> users = {"Kvx.ini",    "defaut2.cm", "defautsyl2.cm", "defautK2.cm",
                                            "profils.cm", "modphon",    "defautcue2.cm"};
    const std::string data = Home() + "/.local/share/Tellaro";
    std::vector<std::string> pipes;
    for (const std::string& name : shipped)
        pipes.push_back(ProgramFolder() + "/" + name);
    for (const std::string& name : users)
        pipes.push_back(ConfigFolder() + "/" + name);
    for (const char* name : {"liste-abr-vocal.txt", "dico-nouveaux-mots.dic"})
        pipes.push_back(data + "/" + name);
    // The work backup's list too, although it is the program's own and its next backup replaces it.
    const std::string list = BackupFolder() + "/defaultF.txt";
    for (const std::string& pipe : pipes) {
        fs::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe;
    }
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    Launch();
    ExpectStartedAndTraced({});
    for (const std::string& pipe : pipes)
        EXPECT_TRUE(fs::is_fifo(pipe)) << pipe;
}

// What the program makes itself at start-up, the settings file's lock and the trace log, replaced by something it
// can neither create nor read: each start comes up, its trace says what was moved aside, and the start after it is
// not held either.
TEST_F(ProgramTest, SomethingElseInPlaceOfTheSettingsLockOrTheTraceLogNeverHoldsAStart) {
    const std::string settingsLock = ConfigFolder() + "/Kvx.ini.lock";
    struct Case {
        std::string place;
        std::string trace;
    };
    const Case cases[] = {
        {settingsLock, "settings lock was not a file, moved aside"},
        {TracePath(), "trace log was not a file, moved aside"},
    };
    fs::create_directories(fs::path(TracePath()).parent_path());
    for (const Case& c : cases) {
        for (const hostile::NotAFile kind : hostile::kNotALockFile) {
            SCOPED_TRACE(c.place + ": " + hostile::Name(kind));
            std::error_code ignored;
            fs::remove(TracePath(), ignored);
            hostile::Make(c.place, kind);
            Launch();
            ExpectStartedAndTraced({c.trace});
            // In its place now: the program's own file, or nothing (the settings lock between two writes).
            const fs::file_type now = fs::symlink_status(c.place).type();
            EXPECT_TRUE(now == fs::file_type::regular || now == fs::file_type::not_found) << static_cast<int>(now);
            m_process.kill();
            m_process.waitForFinished(5000);
            // The start after it finds nothing in its way.
            fs::remove(TracePath(), ignored);
            Launch();
            ExpectStartedAndTraced({});
            EXPECT_EQ(Trace().find("moved aside"), std::string::npos) << Trace();
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

} // namespace
