// Fenwoll without its window: version names, the installed-programs scan, phone converters, package runs.
#include "fenwoll/phone_converters.h"
#include "fenwoll/voice_packages.h"
#include "fenwoll/windows_version.h"
#include "fenwoll_fixture.h"

#include <QSettings>

#include <filesystem>

using fenwoll::g_installedFlags;
using fenwoll::OsPlatform;
using fenwoll::OsVersion;
using fenwoll::PackageStatus;
using fenwolltest::BaseName;
using fenwolltest::FenwollFixture;

// Both numbers must match a row: 10.0 has a name but 10.1 has none, and nothing falls back to the
// nearest version. 5.1 and 5.2 share one name.
TEST(WindowsShortName, TableAndUnknownVersions) {
    struct Case {
        int major, minor;
        const char* name;
    };
    const Case cases[] = {{5, 0, "W2000"}, {5, 1, "WXP"},  {5, 2, "WXP"},  {6, 0, "vista"}, {6, 1, "W7"},
                          {6, 2, "W8"},    {6, 3, "W8.1"}, {10, 0, "W10"}, {10, 1, ""},     {4, 0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(fenwoll::GetWindowsShortName(OsVersion{OsPlatform::WindowsNt, c.major, c.minor}), c.name)
            << c.major << "." << c.minor;
    // Linux reports no Windows version: the edit stays empty.
    EXPECT_FALSE(fenwoll::QuerySystemVersion().has_value());
    EXPECT_EQ(fenwoll::GetWindowsShortName(fenwoll::QuerySystemVersion()), "");
}

TEST_F(FenwollFixture, ScanMatchesDetectionTextsExactlyAndKeepsFlags) {
    // The bracketed text sits behind 300 filler characters, past the end of the name buffer, so
    // the cut name no longer contains it.
    const std::string longName = std::string(300, 'x') + "(en-GB, Hazel)";
    fenwoll::ScanInstalledVoices(std::vector<std::string>{
        "Microsoft Server Speech Text to Speech Voice (fr-FR, Hortense) 11.0", // among other words: found
        "Microsoft Server Speech Text to Speech Voice (de-de, hedda)",         // other case: not found
        longName,                                                              // too long for the name buffer
        "Microsoft Server Speech Platform Runtime (x86)",
        "Voix (nl-NL, Hanna)",
    });
    // Three of the five names match and set three of the eight flags. The comparison is a
    // case-sensitive search within the name, so the words around a detection text don't matter.
    EXPECT_EQ(g_installedFlags, (std::array<int, 8>{1, 1, 0, 0, 0, 0, 0, 1}));
    // A later scan that finds less, or an unreadable list, clears nothing.
    fenwoll::ScanInstalledVoices(std::vector<std::string>{});
    // An empty optional stands for a list that could not be read, unlike the empty list above.
    // Scans only ever set flags; going back to 0 takes ResetInstalledFlags, which the fixture
    // calls around each test.
    fenwoll::ScanInstalledVoices(std::nullopt);
    EXPECT_EQ(g_installedFlags, (std::array<int, 8>{1, 1, 0, 0, 0, 0, 0, 1}));
}

TEST_F(FenwollFixture, PhoneConvertersWrittenOnceWithTheirValues) {
    platform::SettingsStore store(fenwoll::kPhoneConvertersKey);
    // The result counts the keys created: French, Universal and an Attributes subkey for each. A
    // second run finds them and returns 0.
    EXPECT_EQ(fenwoll::RegisterPhoneConverters(store), 4);
    EXPECT_EQ(store.GetString("French", "Default"), "French Phone Converter");
    EXPECT_EQ(store.GetString("French", "CLSID"), "{9185F743-1143-4C28-86B5-BFF14F20E5C8}");
    const std::string french = store.GetString("French", "PhoneMap");
    // rfind with position 0 can match only at the start, so this is a prefix test that doesn't
    // search the rest of a long map.
    EXPECT_EQ(french.rfind("- 0001 ! 0002 & 0003", 0), 0u);
    EXPECT_TRUE(french.ends_with("Y 0028 Z 0029 ZH 002a"));
    EXPECT_EQ(store.GetString("French/Attributes", "Language"), "40C");
    EXPECT_EQ(store.GetString("Universal", "Default"), "Universal Phone Converter");
    const std::string universal = store.GetString("Universal", "PhoneMap");
    EXPECT_EQ(universal.rfind("I 0069 Y 0079 IX 0268 YX 0289 UU 026F U 0075", 0), 0u);
    EXPECT_TRUE(universal.ends_with("lar 02E1 nar 031A ejc 02BC + 0361"));
    const std::string languages = store.GetString("Universal/Attributes", "Language");
    // Each language code ends with a semicolon, the last one too, so 132 semicolons mean 132
    // codes.
    EXPECT_EQ(std::count(languages.begin(), languages.end(), ';'), 132);
    EXPECT_TRUE(languages.ends_with("843;42a;"));
    // Every pair of the Universal map is a symbol and whole four-digit code units.
    std::istringstream pairs(universal);
    std::string symbol, units;
    // Symbols and units alternate, separated by blanks. A symbol may stand for several code units,
    // written without a gap, so the length is a multiple of four and not always four.
    while (pairs >> symbol >> units)
        EXPECT_EQ(units.size() % 4, 0u) << symbol;
    EXPECT_EQ(fenwoll::RegisterPhoneConverters(store), 0);
}

// Existence is decided key by key, not value by value. French already holds a CLSID, so it is left
// alone and gets no PhoneMap, yet its missing Attributes subkey is still written. In the other
// converter only the subkey exists, and that doesn't make Universal itself count as present. One
// key is added on each side, hence 2.
TEST_F(FenwollFixture, ExistingConverterKeysKeepTheirValuesAndMissingSubkeysAreAdded) {
    platform::SettingsStore store(fenwoll::kPhoneConvertersKey);
    store.WriteString("French", "CLSID", "{another}");
    store.WriteString("Universal/Attributes", "Language", "409;");
    EXPECT_EQ(fenwoll::RegisterPhoneConverters(store), 2);
    EXPECT_EQ(store.GetString("French", "CLSID"), "{another}");
    EXPECT_FALSE(store.Contains("French", "PhoneMap"));
    EXPECT_EQ(store.GetString("French/Attributes", "Language"), "40C");
    EXPECT_EQ(store.GetString("Universal/Attributes", "Language"), "409;");
    EXPECT_EQ(store.GetString("Universal", "Default"), "Universal Phone Converter");
}

TEST_F(FenwollFixture, OnlyPresentVerifiedPackagesRunAndTheirExitCodesCount) {
    const std::string hortense = "\\MSSpeech_TTS_fr-FR_Hortense.msi";
    // Missing: nothing runs.
    EXPECT_EQ(fenwoll::RunPackage(Folder(), hortense).status, PackageStatus::Missing);
    // Present but not listed as verified: never run.
    AddPackage(hortense, "unknown content");
    EXPECT_EQ(fenwoll::RunPackage(Folder(), hortense).status, PackageStatus::NotVerified);
    // Listed, then changed afterwards: its digest no longer matches.
    Verify(hortense);
    // AddPackage overwrites the file while the verified list keeps the digest of the earlier
    // content.
    AddPackage(hortense, "changed content");
    EXPECT_EQ(fenwoll::RunPackage(Folder(), hortense).status, PackageStatus::NotVerified);
    // The three refusals above must happen before the runner is reached, so no call at all has
    // been recorded.
    EXPECT_TRUE(processes.calls.empty());

    // Writes new content and appends a second line for the same name. The list now holds an
    // outdated digest and a current one, and the package has to be accepted on the current one.
    const std::string path = AddVerified(hortense);
    struct Case {
        platform::ProcessResult run;
        PackageStatus status;
    };
    // The first flag tells whether the installer started and the second whether it ended in time;
    // the exit code counts only when both are true. Windows Installer uses 3010 for success with a
    // restart still to come, 1603 for a fatal error and 1602 for a cancel by the user.
    const Case cases[] = {
        {{true, true, 0, {}}, PackageStatus::Installed},
        {{true, true, 3010, {}}, PackageStatus::InstalledRestartNeeded},
        {{true, true, 1603, {}}, PackageStatus::Failed},
        {{true, true, 1602, {}}, PackageStatus::Failed},
        {{false, false, -1, {}}, PackageStatus::NotStarted},
        {{true, false, -1, {}}, PackageStatus::TimedOut},
    };
    for (const Case& c : cases) {
        processes.runResult = c.run;
        const fenwoll::PackageResult result = fenwoll::RunPackage(Folder(), hortense);
        EXPECT_EQ(result.status, c.status) << c.run.exitCode;
        // Fatal, because back() on an empty vector is undefined. The argument count below is fatal
        // for the same reason, as the elements are indexed next.
        ASSERT_FALSE(processes.calls.empty());
        const auto& call = processes.calls.back();
        EXPECT_EQ(call.program, "msiexec");
        ASSERT_EQ(call.arguments.size(), 3u);
        EXPECT_EQ(call.arguments[0], "/i");
        // Only the file names are compared: the installer is given a copy in another folder, under
        // the package's own name.
        EXPECT_EQ(BaseName(call.arguments[1]), BaseName(path));
        EXPECT_EQ(call.arguments[2], "/qb-");
        EXPECT_EQ(call.timeoutMs, fenwoll::kPackageTimeoutMs);
    }
    EXPECT_EQ(fenwoll::ExitCodeMeaning(1602), QString::fromUtf8("installation annulée"));
    EXPECT_TRUE(fenwoll::FormatInstallReport({{QStringLiteral("Hortense"), hortense, {PackageStatus::TimedOut, 0}}})
                    .contains(QString::fromUtf8("n'était pas finie au bout de 20 minutes, elle a été arrêtée")));
}

// The installer runs a private copy that was checked itself: a package changed beside the program once it was
// checked (a shared or removable disk) is not what runs, and the copy goes once the installer has ended.
TEST_F(FenwollFixture, TheCheckedPrivateCopyIsWhatRuns) {
    const std::string hortense = "\\MSSpeech_TTS_fr-FR_Hortense.msi";
    const std::string path = AddVerified(hortense);
    std::string copy;
    // Runs inside RunAndWait, once the call is recorded and its file has been read, but before the
    // answer goes back. That is the moment when the copy's path can be learnt and the original
    // replaced while the installer counts as running.
    processes.beforeAnswer = [&] {
        copy = processes.calls.back().arguments[1];
        AddPackage(hortense, "swapped after the check");
    };
    EXPECT_EQ(fenwoll::RunPackage(Folder(), hortense).status, PackageStatus::Installed);
    ASSERT_EQ(processes.ran.size(), 1u);
    EXPECT_EQ(processes.ran[0], "package " + hortense);
    EXPECT_NE(copy, path);
    // npos means the copy's path does not begin with the program folder.
    EXPECT_EQ(copy.rfind(Folder(), 0), std::string::npos) << "the copy is not in the program folder";
    EXPECT_FALSE(std::filesystem::exists(copy));
    // The swapped file is checked again at the next run, and refused.
    EXPECT_EQ(fenwoll::RunPackage(Folder(), hortense).status, PackageStatus::NotVerified);
    // Still 1 after the second attempt: the refused file never reached the runner.
    EXPECT_EQ(processes.ran.size(), 1u);
}

// 400 characters is well beyond the classic Windows path limit of 260, so a fixed buffer of that
// size would cut the result. The leading backslash of a package name becomes one slash, and a
// folder that already ends in a slash gets no second one.
TEST(PackagePaths, LongFoldersAreKeptWhole) {
    const std::string folder = "/tmp/" + std::string(400, 'd');
    EXPECT_EQ(fenwoll::PackagePath(folder, "\\SpeechPlatformRuntimex86.msi"), folder + "/SpeechPlatformRuntimex86.msi");
    EXPECT_EQ(fenwoll::PackagePath(folder + "/", "X.msi"), folder + "/X.msi");
}
