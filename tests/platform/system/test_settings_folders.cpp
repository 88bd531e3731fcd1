// The settings store, the known folders, unique temporary files and the default-route test.
#include "platform/system/checked_file.h"
#include "platform/system/folders.h"
#include "platform/system/network.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "support/bounded_wait.h"
#include "support/hostile_inputs.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace platform;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path().toStdString() + "/r\xE9glages avec blancs";
        SetSettingsFolder(m_folder);
    }
    void TearDown() override { SetSettingsFolder({}); }
    QTemporaryDir m_dir;
    std::string m_folder;
};

TEST_F(SettingsTest, ValuesSurviveInOneFilePerKey) {
    {
        SettingsStore kvx("Kvx");
        EXPECT_TRUE(kvx.WriteString("1.2", "firstinfo", "1"));
        EXPECT_TRUE(kvx.WriteInt("Workspace", "ApplicationLook", 215));
        EXPECT_TRUE(kvx.WriteBinary("1.2", "WP", std::string("\x2C\x00\x00\x00\xFF\x01", 6)));
        EXPECT_TRUE(kvx.WriteString("Recent File List", "File1",
                                    "C:\\\xC9l\xE8ves\\dict\xE9"
                                    "e.rtf"));
        SettingsStore zn("ZN");
        EXPECT_TRUE(zn.WriteInt("1.0", "noavert", 1));
    }
    EXPECT_TRUE(std::filesystem::exists(PathFrom1252(m_folder + "/Kvx.ini")));
    EXPECT_EQ(SettingsStore("Kvx").FilePath(), m_folder + "/Kvx.ini");
    SettingsStore kvx("Kvx");
    EXPECT_EQ(kvx.GetString("1.2", "firstinfo"), "1");
    EXPECT_EQ(kvx.GetInt("Workspace", "ApplicationLook", 0), 215);
    EXPECT_EQ(kvx.GetBinary("1.2", "WP"), std::string("\x2C\x00\x00\x00\xFF\x01", 6));
    EXPECT_EQ(kvx.GetString("Recent File List", "File1"), "C:\\\xC9l\xE8ves\\dict\xE9"
                                                          "e.rtf");
    EXPECT_FALSE(kvx.Contains("1.0", "noavert"));
    SettingsStore zn("ZN");
    EXPECT_EQ(zn.GetInt("1.0", "noavert", 0), 1);
    EXPECT_TRUE(zn.Remove("1.0", "noavert"));
    EXPECT_EQ(SettingsStore("ZN").GetInt("1.0", "noavert", 7), 7);
}

// A value the file already holds, or the removal of what is not there, leaves the file as it is (each write made it
// anew and waited for the disk); a changed value of each kind is written.
TEST_F(SettingsTest, AValueAlreadyHeldIsNotWrittenAgain) {
    const std::string binary("\x2C\x00\xFF", 3);
    {
        SettingsStore kvx("Kvx");
        ASSERT_TRUE(kvx.WriteString("Recent File List", "File1", "C:\\\xC9l\xE8ves\\a.rtf"));
        ASSERT_TRUE(kvx.WriteInt("1.2", "n", 5));
        ASSERT_TRUE(kvx.WriteBinary("1.2", "WP", binary));
    }
    const std::string ini = m_folder + "/Kvx.ini";
    auto fileId = [&] {
        struct stat st {};
        ::stat(PathFrom1252(ini).c_str(), &st);
        return std::make_pair(st.st_ino, st.st_mtim.tv_nsec + st.st_mtim.tv_sec * 1000000000LL);
    };
    const auto written = fileId();
    {
        SettingsStore kvx("Kvx");
        EXPECT_TRUE(kvx.WriteString("Recent File List", "File1", "C:\\\xC9l\xE8ves\\a.rtf"));
        EXPECT_TRUE(kvx.WriteInt("1.2", "n", 5));
        EXPECT_TRUE(kvx.WriteBinary("1.2", "WP", binary));
        EXPECT_TRUE(kvx.Remove("Recent File List", "File2"));
        EXPECT_TRUE(kvx.Remove("Absent", ""));
    }
    EXPECT_EQ(fileId(), written) << "the file was written again";
    struct Change {
        const char* name;
        std::function<bool(SettingsStore&)> write;
    };
    for (const Change& change :
         {Change{"string", [](SettingsStore& s) { return s.WriteString("Recent File List", "File1", "b.rtf"); }},
          Change{"int", [](SettingsStore& s) { return s.WriteInt("1.2", "n", 6); }},
          Change{"binary", [](SettingsStore& s) { return s.WriteBinary("1.2", "WP", "xy"); }},
          Change{"string over an int", [](SettingsStore& s) { return s.WriteString("1.2", "n", "sept"); }},
          Change{"removed", [](SettingsStore& s) { return s.Remove("1.2", "WP"); }}}) {
        SCOPED_TRACE(change.name);
        const auto before = fileId();
        SettingsStore kvx("Kvx");
        EXPECT_TRUE(change.write(kvx));
        EXPECT_NE(fileId(), before);
    }
    SettingsStore kvx("Kvx");
    EXPECT_EQ(kvx.GetString("Recent File List", "File1"), "b.rtf");
    EXPECT_EQ(kvx.GetString("1.2", "n"), "sept");
    EXPECT_FALSE(kvx.Contains("1.2", "WP"));
}

// A copy killed while it took the lock of a settings file leaves it empty or cut short. The next write must not
// wait for that lock to age (QSettings waits 30 s), and a lock held by a running program must stay.
TEST_F(SettingsTest, ALockLeftHalfWrittenDoesNotHoldTheNextWrite) {
    const std::string ini = m_folder + "/Kvx.ini";
    const std::filesystem::path lock = PathFrom1252(ini + ".lock");
    std::filesystem::create_directories(PathFrom1252(m_folder));
    const std::string leftovers[] = {"", "\x01\x02\xFFzz", "4242\n"};
    int value = 200;
    for (const std::string& leftover : leftovers) {
        SCOPED_TRACE(testing::PrintToString(leftover));
        std::ofstream(lock, std::ios::binary) << leftover;
        ++value;
        std::atomic<bool> written{false};
        std::thread writer([&] {
            SettingsStore("Kvx").WriteInt("Workspace", "ApplicationLook", value);
            written = true;
        });
        EXPECT_TRUE(tellaro_test::WaitFor([&] { return written.load(); }, std::chrono::seconds(10)))
            << "the write waits on the left lock";
        writer.join();
        EXPECT_EQ(SettingsStore("Kvx").GetInt("Workspace", "ApplicationLook", 0), value);
        EXPECT_FALSE(std::filesystem::exists(lock));
    }

    QLockFile held(QString::fromStdString((lock).string()));
    ASSERT_TRUE(held.tryLock(0));
    ClearAbandonedSettingsLock(QString::fromStdString(PathFrom1252(ini).string()));
    EXPECT_TRUE(std::filesystem::exists(lock)) << "a lock that names a live program is its own";
    held.unlock();
    // Settings kept for the run only have no file name: an empty lock in the working folder is somebody else's.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(lock.parent_path());
    { std::ofstream(".lock"); }
    ClearAbandonedSettingsLock(QString());
    ClearAbandonedSettingsLock(QStringLiteral("Kvx.ini"));
    EXPECT_TRUE(std::filesystem::exists(lock.parent_path() / ".lock"));
    std::filesystem::current_path(here);
}

// What QSettings can neither create nor read as its lock (a folder, a pipe, a link, dangling or looping) made every
// write wait for ever. It is moved aside, what it holds kept, and the write goes through at once; so does the next.
TEST_F(SettingsTest, SomethingElseInTheLockPlaceIsMovedAsideAndNeverHoldsAWrite) {
    const std::filesystem::path folder = PathFrom1252(m_folder);
    const std::filesystem::path lock = folder / "Kvx.ini.lock";
    std::filesystem::create_directories(folder);
    std::vector<std::string> notes;
    SetFileNoteSink([&notes](std::string_view note) { notes.emplace_back(note); });
    int value = 300;
    for (const hostile::NotAFile kind : hostile::kNotALockFile) {
        SCOPED_TRACE(hostile::Name(kind));
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path());
        notes.clear();
        hostile::Make(lock, kind);
        ++value;
        const bool inTime = hostile::ReturnsInTime(
            [&] { EXPECT_TRUE(SettingsStore("Kvx").WriteInt("Workspace", "ApplicationLook", value)); }, lock);
        ASSERT_TRUE(inTime) << "the write waits on the lock";
        EXPECT_EQ(SettingsStore("Kvx").GetInt("Workspace", "ApplicationLook", 0), value);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("settings lock was not a file, moved aside"), std::string::npos) << notes[0];
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("Kvx.ini.lock.aside-", 0) == 0) ++aside;
        EXPECT_EQ(aside, 1);
        if (kind == hostile::NotAFile::Folder) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.is_directory()) {
                    EXPECT_TRUE(std::filesystem::is_directory(entry.path() / "dedans"));
                }
            }
        }
        // The next write finds nothing in its way.
        EXPECT_TRUE(
            hostile::ReturnsInTime([&] { SettingsStore("Kvx").WriteInt("Workspace", "ApplicationLook", 1); }, lock));
    }
    SetFileNoteSink({});
}

// A damaged lock of 200 MB was read whole, five seconds a look, by each write before it was taken away. It is moved
// aside unread, and the write goes through.
TEST_F(SettingsTest, ALockFarLargerThanAnyLockIsMovedAsideUnread) {
    const std::filesystem::path folder = PathFrom1252(m_folder);
    const std::filesystem::path lock = folder / "Kvx.ini.lock";
    std::filesystem::create_directories(folder);
    std::vector<std::string> notes;
    SetFileNoteSink([&notes](std::string_view note) { notes.emplace_back(note); });
    { std::ofstream(lock, std::ios::binary) << "x"; }
    std::filesystem::resize_file(lock, 200u * 1024 * 1024);
    EXPECT_TRUE(SettingsStore("Kvx").WriteInt("Workspace", "ApplicationLook", 12));
    EXPECT_EQ(SettingsStore("Kvx").GetInt("Workspace", "ApplicationLook", 0), 12);
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes[0].find("settings lock too large to be one, moved aside"), std::string::npos) << notes[0];
    std::uintmax_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("Kvx.ini.lock.aside-", 0) == 0) kept = entry.file_size();
    EXPECT_EQ(kept, 200u * 1024 * 1024);
    SetFileNoteSink({});
}

TEST_F(SettingsTest, MissingOrDamagedValuesGiveTheDefaults) {
    SettingsStore store("Kvx");
    EXPECT_EQ(store.GetInt("1.2", "absent", 42), 42);
    EXPECT_EQ(store.GetString("1.2", "absent", "def"), "def");
    EXPECT_EQ(store.GetBinary("1.2", "absent"), "");
    EXPECT_TRUE(store.WriteString("1.2", "notanumber", "abc"));
    EXPECT_EQ(store.GetInt("1.2", "notanumber", 5), 5);

    // A file that is not an INI file at all.
    std::ofstream(PathFrom1252(m_folder + "/Bad.ini"), std::ios::binary) << std::string("\x00\xFF[[[=\n==\x01", 10);
    SettingsStore bad("Bad");
    EXPECT_EQ(bad.GetInt("1.2", "x", 3), 3);
}

// A folder, a pipe or a file far too big in a settings file's place: the store gives the defaults at once (a pipe
// is never waited on), keeps what the program sets for this run, and leaves what stands there as it was. A link
// loop gives the defaults too, and the settings the program writes take its place.
TEST_F(SettingsTest, NoSettingsFileInItsPlaceGivesTheDefaultsAtOnceAndIsLeftAsItIs) {
    const std::string path = m_folder + "/Kvx.ini";
    std::filesystem::create_directories(PathFrom1252(m_folder));
    std::vector<std::string> notes;
    SetFileNoteSink([&notes](std::string_view note) { notes.emplace_back(note); });
    const auto said = [&notes](const std::string& what) {
        return std::any_of(notes.begin(), notes.end(),
                           [&](const std::string& n) { return n.find("settings file not read, " + what) == 0; });
    };
    for (hostile::NotAFile kind : {hostile::NotAFile::Folder, hostile::NotAFile::Pipe, hostile::NotAFile::Unreadable,
                                   hostile::NotAFile::Dangling, hostile::NotAFile::Loop}) {
        SCOPED_TRACE(hostile::Name(kind));
        hostile::Make(PathFrom1252(path), kind);
        EXPECT_TRUE(hostile::ReturnsInTime(
            [&] {
                SettingsStore store("Kvx");
                EXPECT_EQ(store.GetInt("1.2", "x", 7), 7);
                // (Nothing is written through a link to the process's memory.)
                if (kind != hostile::NotAFile::Unreadable) store.WriteInt("1.2", "x", 8);
            },
            PathFrom1252(path)));
        if (kind == hostile::NotAFile::Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(PathFrom1252(path)));
            EXPECT_TRUE(said("a folder"));
        }
        if (kind == hostile::NotAFile::Pipe) {
            EXPECT_TRUE(std::filesystem::is_fifo(PathFrom1252(path)));
            EXPECT_TRUE(said("not a regular file"));
        }
        if (kind == hostile::NotAFile::Loop) {
            // Nothing can ever be read through the loop: the settings written take its place.
            EXPECT_TRUE(said("a link loop"));
            EXPECT_FALSE(std::filesystem::is_symlink(PathFrom1252(path)));
            EXPECT_EQ(SettingsStore("Kvx").GetInt("1.2", "x", 7), 8);
        }
    }
    std::filesystem::remove_all(PathFrom1252(path));
    hostile::Spit(PathFrom1252(path), "[1.2]\nx=5\n");
    std::filesystem::resize_file(PathFrom1252(path), kMaxSettingsFileBytes + 1);
    SettingsStore big("Kvx");
    EXPECT_EQ(big.GetInt("1.2", "x", 7), 7);
    EXPECT_EQ(std::filesystem::file_size(PathFrom1252(path)), static_cast<std::uintmax_t>(kMaxSettingsFileBytes + 1));
    EXPECT_TRUE(said("too large"));
    SetFileNoteSink({});
    // Foreign and damaged forms of a real file give what is sound in them, never a crash.
    hostile::Spit(PathFrom1252(path), "");
    {
        SettingsStore good("Kvx");
        good.WriteInt("1.2", "x", 5);
        good.WriteString("Fen\xEAtres", "nom", "\xE9l\xE8ve");
    }
    const std::string written = hostile::Slurp(PathFrom1252(path));
    for (const hostile::Variant& v : hostile::All(written, {}, 9, 100)) {
        SCOPED_TRACE(v.name);
        hostile::Spit(PathFrom1252(path), v.bytes);
        SettingsStore store("Kvx");
        store.GetInt("1.2", "x", 7);
        store.GetString("Fen\xEAtres", "nom", "");
    }
}

TEST_F(SettingsTest, UnwritableFolderMakesWritersFail) {
    const std::string file = m_dir.path().toStdString() + "/plain-file";
    std::ofstream(file) << "x";
    SetSettingsFolder(file); // a file where the folder should be: nothing can be written below it
    SettingsStore store("Kvx");
    EXPECT_FALSE(store.WriteInt("1.2", "x", 1));
    EXPECT_FALSE(std::filesystem::exists(file + "/Kvx.ini"));
}

TEST(Folders, DocumentsComeFromTheXdgUserDirs) {
    QTemporaryDir home;
    const std::string homePath = home.path().toStdString();
    std::filesystem::create_directories(homePath + "/.config");
    std::filesystem::create_directories(homePath + "/Mes documents");
    std::ofstream(homePath + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const char* savedConfig = getenv("XDG_CONFIG_HOME");
    const std::string savedConfigValue = savedConfig ? savedConfig : "";
    setenv("HOME", homePath.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (homePath + "/.config").c_str(), 1);
    EXPECT_EQ(DocumentsFolder(), homePath + "/Mes documents");
    setenv("HOME", savedHome.c_str(), 1);
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", savedConfigValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(DocumentsFolder().empty());
}

TEST(Folders, TemporaryFilesAreNewUniqueAndPrivate) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/temp \xE9t\xE9";
    std::filesystem::create_directories(PathFrom1252(folder));
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        const std::string path = CreateUniqueTempFile("ocr-", ".txt", folder);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.rfind(folder + "/ocr-", 0), 0u) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".txt");
        names.insert(path);
        struct stat status {};
        ASSERT_EQ(stat(PathFrom1252(path).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(CreateUniqueTempFile("x", "", dir.path().toStdString() + "/absent/folder"), "");
    EXPECT_FALSE(TempFolder().empty());
}

TEST(Network, DefaultRouteFromTheRoutingTables) {
    QTemporaryDir dir;
    const std::string net = dir.path().toStdString();
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    auto write = [&](const std::string& route, const std::string& ipv6) {
        std::ofstream(net + "/route") << header << route;
        std::ofstream(net + "/ipv6_route") << ipv6;
    };
    write("eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "");
    EXPECT_TRUE(HasDefaultRoute(net));
    write("eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "");
    EXPECT_FALSE(HasDefaultRoute(net)); // only the local network
    write("eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "");
    EXPECT_FALSE(HasDefaultRoute(net)); // a default route whose interface is down
    const std::string zeros(32, '0');
    write("",
          zeros + " 00 " + zeros + " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 eth0\n");
    EXPECT_TRUE(HasDefaultRoute(net));
    write("", zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200 lo\n");
    EXPECT_FALSE(HasDefaultRoute(net));
    write("eth0\t00000000\tzz\tnot-hex\n", "garbage");
    EXPECT_FALSE(HasDefaultRoute(net));
    EXPECT_FALSE(HasDefaultRoute(net + "/missing"));
}

} // namespace
