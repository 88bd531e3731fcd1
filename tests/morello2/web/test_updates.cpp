// The update check against a loopback server: the version file decides between up to date, an offer and a
// failure, read in the C locale whatever the user's; nothing but the version text is ever fetched.
#include "morello2/app/app_globals.h"
#include "morello2/documents/updates.h"
#include "platform/system/process.h"
#include "platform/system/settings.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/resources.h"
#include "support/bounded_wait.h"
#include "support/loopback_http_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace {

using tellaro_test::WaitFor;

TEST(UpdateVersions, TheFetchedTextDecidesInTheCLocale) {
    struct Case {
        const char* remote;
        UpdateOutcome outcome;
        const char* offered;
    };
    // The installed version is 6.90. The text is read as a number and offered with two decimals,
    // so "7.1" with its line end becomes "7.10". Values too far off, such as 5.5 or 25, are
    // failures rather than versions. The form counts too: "7" alone fails, while "7.00" and " 8"
    // are offers.
    const Case cases[] = {
        {"6.90", UpdateOutcome::UpToDate, ""},  {"6.5", UpdateOutcome::UpToDate, ""},
        {"7.00", UpdateOutcome::Offer, "7.00"}, {"7.1\r\n", UpdateOutcome::Offer, "7.10"},
        {" 8", UpdateOutcome::Offer, "8.00"},   {"5.5", UpdateOutcome::Failure, ""},
        {"25", UpdateOutcome::Failure, ""},     {"7", UpdateOutcome::Failure, ""},
        {"", UpdateOutcome::Failure, ""},       {"<html>", UpdateOutcome::Failure, ""},
    };
    // A French locale writes numbers with a comma; the version file does not.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // With a decimal comma, a parse that follows the locale would stop at the dot and read 7.1 as
    // 7, and the offered text would be written "7,10".
    std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    for (const Case& c : cases) {
        const UpdateVerdict verdict = JudgeVersions(c.remote, "6.90");
        EXPECT_EQ(verdict.outcome, c.outcome) << c.remote;
        EXPECT_EQ(verdict.offeredVersion, c.offered) << c.remote;
    }
    // The earlier name was copied into a string because a later setlocale call may overwrite the
    // buffer it returned.
    std::setlocale(LC_NUMERIC, before.c_str());
}

class UpdateWindowTest : public ::testing::Test {
protected:
    // The settings folder is set before the version address is written, so the address lands in
    // the test's own temporary settings. The installed version is set after the globals are reset,
    // and the window is created last, once all it may use is in place.
    void SetUp() override {
        platform::ui::SetResourceFolders({QStringLiteral("morello2")});
        platform::SetSettingsFolder(m_settings.path().toStdString());
        platform::SetProcesses(&processes);
        dialogs = &platform::ui::InstallFakeDialogs();
        ResetUpdateGlobals();
        g_versionString = "6.90";
        ASSERT_TRUE(server.Listen());
        SetVersionAddress(server.Url("/version.txt").toString().toStdString());
        window = std::make_unique<DialogProgress>();
        ASSERT_TRUE(window->Create());
    }
    // The window goes first, while the services it was created with are still registered. The
    // process runner is a member of this fixture, so its registration is withdrawn before the
    // fixture is destroyed.
    void TearDown() override {
        window.reset();
        platform::SetProcesses(nullptr);
        platform::SetSettingsFolder({});
        ResetUpdateGlobals();
    }
    // Writes the address where the check looks for it, so a test can change it between two checks
    // on the same window.
    void SetVersionAddress(const std::string& address) {
        platform::SettingsStore("Kvx").WriteString(kUpdateSection, kVersionAddressEntry, address);
    }
    // Command 1598's check, waited for.
    void Check() {
        // StartCheck returns while the check is still going on, so the "checking" picture and its
        // text are tested before the wait lets the answer in.
        window->StartCheck();
        EXPECT_EQ(window->PictureId(), kPictureChecking);
        EXPECT_EQ(window->ProgressText(), QString::fromUtf8("Communication avec le serveur..."));
        ASSERT_TRUE(WaitFor([&] { return !window->CheckRunning(); }));
    }
    bool Shown(int id) const { return window->IsControlShown(id); }

    QTemporaryDir m_settings;
    platform::RecordingProcessRunner processes;
    platform::ui::FakeDialogService* dialogs = nullptr;
    testsupport::LoopbackHttpServer server;
    std::unique_ptr<DialogProgress> window;
};

TEST_F(UpdateWindowTest, UpToDateOfferAndFailureShowTheirPictureAndButtons) {
    server.Serve("/version.txt", "6.90", "text/plain");
    Check();
    EXPECT_EQ(window->PictureId(), kPictureUpToDate);
    EXPECT_TRUE(Shown(updateid::kClose));
    EXPECT_FALSE(Shown(updateid::kYes));
    EXPECT_FALSE(Shown(updateid::kProgress));

    // The same window is used for every outcome in this test, so each one must also hide what the
    // one before it showed: Close goes when an offer appears, and Yes goes again on a failure.
    server.Serve("/version.txt", "7.00", "text/plain");
    Check();
    EXPECT_EQ(window->PictureId(), kPictureOffer);
    EXPECT_EQ(window->Text(updateid::kNewVersion), QStringLiteral("7.00"));
    EXPECT_TRUE(Shown(updateid::kNewVersion));
    EXPECT_TRUE(Shown(updateid::kYes));
    EXPECT_TRUE(Shown(updateid::kNo));
    EXPECT_FALSE(Shown(updateid::kClose));

    for (const char* wrong : {"5.5", "25", "7"}) {
        server.Serve("/version.txt", wrong, "text/plain");
        Check();
        EXPECT_EQ(window->PictureId(), kPictureFailure) << wrong;
        EXPECT_TRUE(Shown(updateid::kSiteIcon)) << wrong;
        EXPECT_TRUE(Shown(updateid::kClose)) << wrong;
        EXPECT_FALSE(Shown(updateid::kYes)) << wrong;
    }
    // Only the version file was asked for: no updater is ever fetched.
    for (const QString& path : server.Requests())
        EXPECT_EQ(path, QStringLiteral("/version.txt"));
}

TEST_F(UpdateWindowTest, YesOpensTheDownloadPageAndNothingIsRun) {
    // The page comes from the settings and is passed to xdg-open as its single argument. The
    // recorder keeps the call instead of starting a program.
    platform::SettingsStore("Kvx").WriteString(kUpdateSection, kDownloadPageEntry, "https://tellaro.example/dl");
    server.Serve("/version.txt", "7.50", "text/plain");
    Check();
    ASSERT_TRUE(Shown(updateid::kYes));
    window->Click(updateid::kYes);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].program, "xdg-open");
    EXPECT_EQ(processes.calls[0].arguments, std::vector<std::string>{"https://tellaro.example/dl"});
}

TEST_F(UpdateWindowTest, AnUnansweredOrRefusedAddressIsAFailure) {
    // The first check of a run that gets no version text shows the failure.
    server.Serve("/version.txt", {404, "missing", "text/plain", false});
    Check();
    EXPECT_EQ(window->PictureId(), kPictureFailure);
    EXPECT_TRUE(g_remoteVersionText.empty());

    // Plain http to another machine is refused before any request.
    SetVersionAddress("http://tellaro.example/version.txt");
    // Requests are counted from here because the 404 check has already made one; the refused
    // address must leave the number unchanged.
    const int asked = server.Requests().size();
    Check();
    EXPECT_EQ(window->PictureId(), kPictureFailure);
    EXPECT_EQ(server.Requests().size(), asked);
    // A file address would be read from the disk without a server, so it must fail by its scheme.
    SetVersionAddress("file:///etc/passwd");
    Check();
    EXPECT_EQ(window->PictureId(), kPictureFailure);
}

TEST_F(UpdateWindowTest, ClosingTheWindowDuringTheCheckEndsItSilently) {
    testsupport::LoopbackHttpServer::Answer never;
    never.never = true;
    server.Serve("/version.txt", never);
    window->StartCheck();
    // The request has to reach the server first, so that the close falls in the middle of a
    // running check and not before it.
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().isEmpty(); }));
    window->close();
    // Closing only asks for the end; the check stops a little later, and the state below is
    // settled only then.
    ASSERT_TRUE(WaitFor([&] { return !window->CheckRunning(); }));
    EXPECT_EQ(g_updateCancelled, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(Shown(updateid::kProgress));
    EXPECT_EQ(window->PictureId(), kPictureChecking) << "no outcome is shown after a cancel";
}

} // namespace
