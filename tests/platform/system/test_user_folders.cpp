// The places where the programs keep what they write: XDG folders, the portable program folder, read fall-back.
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

using namespace platform;

namespace {

// A private home and program folder; every XDG variable the resolver reads is saved and cleared.
class UserFolders : public ::testing::Test {
protected:
    // The position in this list ties a variable to its saved value: SetUp fills m_saved in this
    // order and TearDown reads it back by the same index. HOME belongs here too, since each test
    // replaces it.
    static constexpr const char* kVariables[] = {
        "HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",       "XDG_STATE_HOME",
        "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TELLARO_SETTINGS_DIR"};
    // Saves and clears the whole environment list first, then points HOME and the program folder
    // at two fresh temporary folders, so a test starts with no XDG variable set and sees only
    // defaults until it sets one.
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string. The
            // value is copied before unsetenv, after which the pointer from getenv may no longer
            // be valid.
            m_saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        home = m_home.path().toStdString();
        program = m_program.path().toStdString();
        // Must come after the loop, which clears HOME along with the rest.
        setenv("HOME", home.c_str(), 1);
        SetAppFolder(program);
    }
    // Undoes SetUp for the tests that follow in the same process. A variable that was unset is
    // removed again rather than set to an empty value.
    void TearDown() override {
        SetAppFolder({});
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (m_saved[i])
                setenv(kVariables[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }
    // The temporary stream creates an empty file and closes it at the end of the statement, so the
    // marker is on disk when the call returns.
    void MakePortable() { std::ofstream(program + "/" + std::string(kPortableMarkerName)); }
    static bool Exists(const std::string& path) { return std::filesystem::exists(PathFrom1252(path)); }

    QTemporaryDir m_home;
    QTemporaryDir m_program;
    // Parallel to kVariables, one entry for each name. It starts empty because GoogleTest builds a
    // new fixture object for each test.
    std::vector<std::optional<std::string>> m_saved;
    std::string home;
    std::string program;
};

TEST_F(UserFolders, EachPlaceFollowsItsXdgVariableOrItsDefaultUnderHome) {
    EXPECT_EQ(UserFolder(UserPlace::Config), home + "/.config/Tellaro");
    EXPECT_EQ(UserFolder(UserPlace::Config), SettingsFolder());
    EXPECT_EQ(UserFolder(UserPlace::Data), home + "/.local/share/Tellaro");
    EXPECT_EQ(UserFolder(UserPlace::State), home + "/.local/state/Tellaro");
    EXPECT_EQ(UserFolder(UserPlace::Cache), home + "/.cache/Tellaro");
    EXPECT_EQ(UserFolder(UserPlace::Runtime), home + "/.cache/Tellaro/run");

    // These folders need not exist: the expectations compare the returned strings only.
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    setenv("XDG_DATA_HOME", "/x/data", 1);
    setenv("XDG_STATE_HOME", "/x/state", 1);
    setenv("XDG_CACHE_HOME", "/x/cache", 1);
    setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(UserFolder(UserPlace::Config), "/x/config/Tellaro");
    EXPECT_EQ(UserFolder(UserPlace::Data), "/x/data/Tellaro");
    EXPECT_EQ(UserFolder(UserPlace::State), "/x/state/Tellaro");
    EXPECT_EQ(UserFolder(UserPlace::Cache), "/x/cache/Tellaro");
    EXPECT_EQ(UserFolder(UserPlace::Runtime), "/run/user/1234/Tellaro");

    // The base-directory standard ignores relative values.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // The answer is the default under HOME, not the /x/data set earlier: the current value is read
    // again on each call.
    EXPECT_EQ(UserFolder(UserPlace::Data), home + "/.local/share/Tellaro");
}

TEST_F(UserFolders, FilesGoToThePlaceOfTheirName) {
    // The whole name decides, whatever its case: DEFAUTSYL2.CM goes to Config, while debug.txt.old
    // is not debug.txt and falls to Data, as other unlisted names do. A leading folder such as
    // Temp decides for the file below it.
    const std::pair<const char*, UserPlace> cases[] = {
        {"debug.txt", UserPlace::State},
        {"debug2.txt", UserPlace::State},
        {"defaut2.cm", UserPlace::Config},
        {"DEFAUTSYL2.CM", UserPlace::Config},
        {"profils.cm", UserPlace::Config},
        {"modphon", UserPlace::Config},
        {"firstinfo", UserPlace::Config},
        {"WXP", UserPlace::Config},
        {"Temp", UserPlace::Cache},
        {".\\Temp\\temp12-34.rtf", UserPlace::Cache},
        {"SAUVEGARDE_TRAVAIL/defaultF.txt", UserPlace::Data},
        {"dico-nouveaux-mots.dic", UserPlace::Data},
        {"mes mots.dic", UserPlace::Data},
        {"debug.txt.old", UserPlace::Data},
    };
    for (const auto& [name, place] : cases)
        EXPECT_EQ(PlaceOfFile(name), place) << name;
    // The leading ".\" is dropped and backslashes become slashes, but the Temp folder stays in the
    // result. An absolute path comes back unchanged, even when its file name alone would go to
    // Config.
    EXPECT_EQ(UserFilePath(".\\Temp\\temp12-34.rtf"), home + "/.cache/Tellaro/Temp/temp12-34.rtf");
    EXPECT_EQ(UserFilePath("/elsewhere/defaut2.cm"), "/elsewhere/defaut2.cm");
}

TEST_F(UserFolders, WritingCreatesTheUserFoldersAndNothingBesideTheProgram) {
    const std::string log = UserFilePath("debug.txt");
    EXPECT_EQ(log, home + "/.local/state/Tellaro/debug.txt");
    EXPECT_TRUE(std::filesystem::is_directory(PathFrom1252(home + "/.local/state/Tellaro")));
    EXPECT_FALSE(Exists(log)); // the folder only: the file is the caller's
    // The literal is split because "f" is a hexadecimal digit: written together, \xE9f would be
    // read as one escape.
    const std::string backup = UserFilePath("SAUVEGARDE_TRAVAIL\\d\xE9"
                                            "f.rtf");
    EXPECT_EQ(backup, home + "/.local/share/Tellaro/SAUVEGARDE_TRAVAIL/d\xE9"
                             "f.rtf");
    EXPECT_TRUE(std::filesystem::is_directory(PathFrom1252(home + "/.local/share/Tellaro/SAUVEGARDE_TRAVAIL")));
    EXPECT_TRUE(std::filesystem::is_empty(PathFrom1252(program)));
}

TEST_F(UserFolders, ReadingPrefersTheUserCopyOverTheShippedOne) {
    EXPECT_EQ(ReadFilePath("defautsyl2.cm"), program + "/defautsyl2.cm"); // neither exists: the shipped name
    std::ofstream(program + "/defautsyl2.cm") << "shipped";
    EXPECT_EQ(ReadFilePath("defautsyl2.cm"), program + "/defautsyl2.cm");
    // Opening the stream works without making the folder first, because UserFilePath has already
    // created it.
    std::ofstream(UserFilePath("defautsyl2.cm")) << "mine";
    EXPECT_EQ(ReadFilePath("defautsyl2.cm"), home + "/.config/Tellaro/defautsyl2.cm");
}

TEST_F(UserFolders, APortableProgramFolderKeepsEverythingButTheSessionFiles) {
    EXPECT_FALSE(IsPortableProgramFolder());
    MakePortable();
    EXPECT_TRUE(IsPortableProgramFolder());
    for (const UserPlace place : {UserPlace::Config, UserPlace::Data, UserPlace::State, UserPlace::Cache})
        EXPECT_EQ(UserFolder(place), program);
    EXPECT_EQ(UserFolder(UserPlace::Runtime), home + "/.cache/Tellaro/run");
    EXPECT_EQ(UserFilePath("debug.txt"), program + "/debug.txt");
    EXPECT_EQ(UserFilePath("Temp\\t.rtf"), program + "/Temp/t.rtf");
    // A marker in a folder this user cannot write (an installed copy) does not make it portable.
    if (geteuid() != 0) {
        std::filesystem::permissions(PathFrom1252(program), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        // EXPECT records a failure without leaving the test, so the write permission is given back
        // below in either case. QTemporaryDir needs it to delete the marker.
        EXPECT_FALSE(IsPortableProgramFolder());
        std::filesystem::permissions(PathFrom1252(program), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
}

} // namespace
