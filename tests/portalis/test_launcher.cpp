// The launcher panel offscreen: its pictures start the programs, the notice page and the voice prompt at start,
// the XP choice with its file, and the voices window.
#include "fenwoll/phone_converters.h"
#include "portalis/launcher_dlg.h"
#include "portalis/voice_dialogs.h"
#include "portalis_fixture.h"
#include "support/hostile_inputs.h"

#include <QGuiApplication>
#include <QScreen>

#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <filesystem>
#include <fstream>

using portalis::CLauncherDlg;
namespace launcherid = portalis::launcherid;
namespace noticeid = portalis::noticeid;
namespace promptid = portalis::promptid;
namespace voicesid = portalis::voicesid;
using portalistest::LauncherFixture;
using portalistest::VoiceOf;
using portalistest::WaitFor;

namespace {

// Opening for writing is enough to create an empty file, or to empty one that exists; the stream
// closes at the end of the statement. The parent folder must already be there.
void Touch(const std::string& path) {
    std::ofstream(path, std::ios::binary);
}

bool Exists(const std::string& path) {
    return platform::PathExists(path);
}

} // namespace

TEST_F(LauncherFixture, EachPictureStartsItsProgramFromThePanelsFolder) {
    // With the notice left in, Create would run it as a modal dialog first.
    NoNotice();
    struct Case {
        int picture;
        const char* program;
        bool ends;
    };
    // The last column says whether the panel closes itself after the start: it does for 1010 and
    // 1011, and stays open for 1009.
    const Case cases[] = {{1010, "Morello2", true}, {1011, "Penwick", true}, {1009, "Fenwoll", false}};
    for (const Case& c : cases) {
        // The recorder belongs to the fixture and outlives each panel. Without this the wait below
        // would succeed at once on the program of the row before.
        processes.calls.clear();
        CLauncherDlg panel;
        panel.Create();
        panel.show();
        panel.Click(c.picture);
        ASSERT_TRUE(WaitFor([&] { return !Started().empty(); })) << c.program;
        // The whole list is compared, so a second start from the same click would fail here too.
        EXPECT_EQ(Started(), (std::vector<std::string>{InFolder(c.program)}));
        const auto& call = processes.calls.back();
        EXPECT_TRUE(call.arguments.empty());
        EXPECT_TRUE(call.workingFolder.empty());
        EXPECT_EQ(panel.HasEnded(), c.ends) << c.program;
        EXPECT_EQ(panel.isVisible(), !c.ends) << c.program;
    }
}

// A program missing from the panel's folder is named in a message, and the panel stays for another try.
TEST_F(LauncherFixture, AProgramThatCannotStartIsNamedAndThePanelStays) {
    NoNotice();
    // A start result of 0 is how the recorder plays a program that could not be started.
    processes.startResult = 0;
    for (auto [picture, program] :
         {std::pair{1010, "Morello2"}, std::pair{1011, "Penwick"}, std::pair{1009, "Fenwoll"}}) {
        // Emptied for each picture, or the wait below would be met by the previous program's
        // message.
        fake->shown.clear();
        CLauncherDlg panel;
        panel.Create();
        panel.show();
        panel.Click(picture);
        ASSERT_TRUE(WaitFor([&] { return fake->LastMessageBox().has_value(); })) << program;
        const auto box = fake->LastMessageBox();
        ASSERT_TRUE(box.has_value()) << program;
        EXPECT_TRUE(box->text.contains(QString::fromUtf8(program))) << box->text.toStdString();
        EXPECT_TRUE(box->text.contains(QString::fromUtf8("introuvable"))) << box->text.toStdString();
        EXPECT_TRUE(box->text.contains(QString::fromStdString(Folder()))) << box->text.toStdString();
        EXPECT_FALSE(panel.HasEnded()) << program;
        EXPECT_TRUE(panel.isVisible()) << program;
    }
}

// Three panels follow one another on the same folder. The only thing that carries the choice
// between them is the WXP file: the first panel makes it, the second reads it and the third
// removes it.
TEST_F(LauncherFixture, TheXpChoiceStartsTheOlderBuildAndLivesInItsFile) {
    NoNotice();
    {
        CLauncherDlg panel;
        panel.Create();
        // Linux reports no Windows version: the box is not ticked on a first run.
        EXPECT_FALSE(panel.IsChecked(launcherid::kXpChoice));
        // The picture mirrors the box, 152 for unticked and 151 for ticked. The box itself is
        // hidden, so the picture is what the user sees and clicks.
        EXPECT_EQ(panel.XpPicture(), 152);
        EXPECT_FALSE(panel.IsControlShown(launcherid::kXpChoice));
        panel.show();
        panel.Click(launcherid::kXpPicture);
        ASSERT_TRUE(WaitFor([&] { return panel.IsChecked(launcherid::kXpChoice); }));
        EXPECT_EQ(panel.XpPicture(), 151);
        EXPECT_TRUE(Exists(InFolder("WXP")));
    }
    {
        CLauncherDlg panel;
        panel.Create();
        EXPECT_TRUE(panel.IsChecked(launcherid::kXpChoice));
        EXPECT_EQ(panel.XpPicture(), 151);
        panel.show();
        panel.Click(launcherid::kMainProgram);
        ASSERT_TRUE(WaitFor([&] { return !Started().empty(); }));
        // With the choice ticked, the main program's button starts Morello2XP in place of
        // Morello2.
        EXPECT_EQ(Started(), (std::vector<std::string>{InFolder("Morello2XP")}));
    }
    {
        CLauncherDlg panel;
        panel.Create();
        // The handler is called directly, so its effects are checked at once, with no wait. The
        // box came up ticked from the file, and this toggle unticks it and deletes the file.
        panel.OnToggleXpPicture();
        EXPECT_FALSE(panel.IsChecked(launcherid::kXpChoice));
        EXPECT_EQ(panel.XpPicture(), 152);
        EXPECT_FALSE(Exists(InFolder("WXP")));
    }
}

TEST_F(LauncherFixture, AnInstalledPanelKeepsItsFlagFilesInTheUsersFolder) {
    NoNotice();
    // The fixture writes this marker to make the folder portable. Without it the panel counts as
    // installed and writes its flags to the settings folder.
    std::filesystem::remove(InFolder(std::string(platform::kPortableMarkerName)));
    const std::string userFlag = platform::SettingsFolder() + "/WXP";
    {
        CLauncherDlg panel;
        panel.Create();
        panel.OnToggleXpPicture();
        EXPECT_TRUE(panel.IsChecked(launcherid::kXpChoice));
        EXPECT_TRUE(Exists(userFlag));
        EXPECT_FALSE(Exists(InFolder("WXP")));
    }
    {
        CLauncherDlg panel;
        panel.Create();
        EXPECT_TRUE(panel.IsChecked(launcherid::kXpChoice));
        // The second toggle must delete the file in the user's folder, where the first one made
        // it. This also clears the way for the last check.
        panel.OnToggleXpPicture();
        EXPECT_FALSE(Exists(userFlag));
    }
    // A flag shipped beside the programs counts too.
    Touch(InFolder("WXP"));
    // The user's flag is gone by now, so a ticked box can only come from the file beside the
    // programs.
    CLauncherDlg panel;
    panel.Create();
    EXPECT_TRUE(panel.IsChecked(launcherid::kXpChoice));
}

TEST_F(LauncherFixture, NoFileUnderAFlagsNameCountsAsTheFlagOrMakesThePanelWait) {
    NoNotice();
    std::filesystem::remove(InFolder(std::string(platform::kPortableMarkerName)));
    const std::filesystem::path userFlag = platform::SettingsFolder() + "/WXP";
    // The settings folder may not exist yet, and the entry made below needs its parent.
    std::filesystem::create_directories(userFlag.parent_path());
    for (const hostile::NotAFile kind : hostile::kNotALockFile) {
        SCOPED_TRACE(hostile::Name(kind));
        // Puts something other than an ordinary file where the flag belongs, a different kind on
        // each pass.
        hostile::Make(userFlag, kind);
        {
            // The panel runs on this thread; an open stuck on the pipe would be released and said.
            hostile::PipeRelease release(userFlag);
            CLauncherDlg panel;
            panel.Create();
            EXPECT_FALSE(panel.IsChecked(launcherid::kXpChoice));
            // Ticked: the flag is made where it can be, through a link to nowhere as through any link.
            panel.OnToggleXpPicture();
            EXPECT_FALSE(release.Released());
        }
        // Only the dangling link lets the flag be made: ticking creates the link's target, the
        // name ending in ".absent". For the other kinds nothing may appear there.
        const bool made = kind == hostile::NotAFile::Dangling;
        EXPECT_EQ(Exists(userFlag.string() + ".absent"), made);
        // A fresh panel reads the flag from the disk again. It is ticked only for the link, which
        // now leads to a real file; the other kinds still do not count as the flag.
        CLauncherDlg panel;
        panel.Create();
        EXPECT_EQ(panel.IsChecked(launcherid::kXpChoice), made);
        std::error_code ignored;
        // Removes the link's target so that the next pass does not find it. For kinds that made
        // none there is nothing to remove, and the error code keeps a failure from throwing.
        std::filesystem::remove(userFlag.string() + ".absent", ignored);
    }
}

TEST_F(LauncherFixture, AFolderLongerThanThreeHundredCharactersStillStartsThePrograms) {
    NoNotice();
    std::string folder = m_folder.path().toStdString();
    // Each round adds 31 characters, so the length ends between 320 and 350: a start of 20
    // characters reaches 330 after ten rounds. The length is spread over many folders because a
    // single name that long would be refused by common file systems.
    while (folder.size() < 320)
        folder += "/dossier-tres-long-du-programme";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    // The folder must exist before this call, which writes the portable marker into it. The notice
    // stays away after the move because NoNotice keeps its value in the settings, not in the
    // panel's folder.
    UseFolder(folder);
    CLauncherDlg panel;
    panel.Create();
    EXPECT_EQ(panel.Folder(), folder);
    // Create also makes the panel's folder the current one of the process.
    EXPECT_EQ(QDir::currentPath().toStdString(), folder);
    panel.OnStartWritingAid();
    EXPECT_EQ(Started(), (std::vector<std::string>{folder + "/Penwick"}));
}

TEST_F(LauncherFixture, TheNoticeShowsUntilTheUserAsksNotToSeeItAgain) {
    {
        CLauncherDlg panel;
        // The handler is queued before Create because the notice runs inside that call. It plays
        // the user: it gets the live dialog, and its checks run while Create is still waiting.
        fake->modalHandlers.push_back([](platform::ui::Dialog& notice) {
            EXPECT_EQ(notice.windowTitle(), "Portalis");
            // Shown before the panel, it is centred on the screen with room for its title bar.
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_TRUE(area.contains(QRect(notice.pos(), notice.size() + QSize(0, 30)))) << notice.pos().y();
            EXPECT_EQ(notice.Text(noticeid::kNext), "Suivant");
            notice.Click(noticeid::kDontShowAgain);
            notice.Click(noticeid::kDontShowAgain); // unticked again: it stays away all the same
            return 1;
        });
        panel.Create();
        // 139 is the notice's template id; the voice prompt stays away because the fixture
        // installs a French voice.
        EXPECT_EQ(Modals(), (std::vector<int>{139}));
    }
    // The choice is kept twice, as a file in the panel's folder and as a value in the settings.
    EXPECT_TRUE(Exists(InFolder("noavert")));
    EXPECT_EQ(platform::SettingsStore("ZN").GetString("1.0", "noavert"), "1");
    // Forgets the first panel's notice, so that the list below holds only what the second panel
    // showed.
    fake->shown.clear();
    CLauncherDlg again;
    again.Create();
    EXPECT_TRUE(Modals().empty());
}

TEST_F(LauncherFixture, TheFileOrTheProfileValueAloneKeepsTheNoticeAway) {
    Touch(InFolder("noavert"));
    // The value says "0" while the file exists: the file alone must be enough.
    platform::SettingsStore("ZN").WriteString("1.0", "noavert", "0");
    {
        CLauncherDlg panel;
        panel.Create();
        EXPECT_TRUE(Modals().empty());
    }
    // Now the other way round: no file, and the value set to "1".
    std::filesystem::remove(InFolder("noavert"));
    platform::SettingsStore("ZN").WriteString("1.0", "noavert", "1");
    CLauncherDlg panel;
    panel.Create();
    EXPECT_TRUE(Modals().empty());
}

TEST_F(LauncherFixture, TheVoicePromptShowsOnlyWhenNoFrenchVoiceIsInstalled) {
    NoNotice();
    struct Case {
        const char* what;
        std::vector<platform::speech::VoiceInfo> voices;
        bool prompt;
    };
    const std::vector<Case> cases = {
        {"the engine's French voice", {VoiceOf("English", "en-GB"), VoiceOf("French (France)", "fr-FR")}, false},
        {"Hortense only", {VoiceOf("Hortense", "fr-FR", true)}, false},
        {"English and German", {VoiceOf("English", "en-GB"), VoiceOf("German", "de-DE")}, true},
        {"no voice at all", {}, true},
    };
    for (const Case& c : cases) {
        // The fake engine brings voices of its own when given none.
        if (c.voices.empty())
            platform::speech::InstallEngine(nullptr);
        else
            InstallVoices(c.voices);
        fake->shown.clear();
        CLauncherDlg panel;
        panel.Create();
        // 142 is the prompt's template id. The exact list can be compared because NoNotice has
        // kept the notice, 139, out of it.
        EXPECT_EQ(Modals(), c.prompt ? std::vector<int>{142} : std::vector<int>{}) << c.what;
    }
}

TEST_F(LauncherFixture, ThePromptStartsFenwollOrStaysAwayForGood) {
    NoNotice();
    InstallVoices({VoiceOf("English", "en-GB")});
    {
        CLauncherDlg panel;
        int result = 0;
        // The handler writes to the local result by reference, which holds because it runs inside
        // Create below, while that variable is alive.
        fake->modalHandlers.push_back([&](platform::ui::Dialog& prompt) {
            EXPECT_EQ(prompt.Text(promptid::kYes), "Oui");
            EXPECT_EQ(prompt.Text(promptid::kNo), "Non");
            prompt.show();
            prompt.Click(promptid::kYes);
            result = prompt.result();
            return result;
        });
        panel.Create();
        EXPECT_EQ(Started(), (std::vector<std::string>{InFolder("Fenwoll")}));
        EXPECT_EQ(result, 1); // closed as "Non" closes it
    }
    {
        // Answering "Oui" does not silence the prompt: it comes up again for this second panel,
        // whose handler makes the lasting choice.
        CLauncherDlg panel;
        fake->modalHandlers.push_back([](platform::ui::Dialog& prompt) {
            prompt.Click(promptid::kDontShowAgain);
            // The second click unticks the box, yet the file and the value below must still be
            // there.
            prompt.Click(promptid::kDontShowAgain);
            return 1;
        });
        panel.Create();
    }
    EXPECT_TRUE(Exists(InFolder("noavertv")));
    EXPECT_EQ(platform::SettingsStore("ZN").GetString("1.0", "noavertv"), "1");
    fake->shown.clear();
    // With the file removed, only the value in the settings can hold the prompt back.
    std::filesystem::remove(InFolder("noavertv"));
    CLauncherDlg panel; // the profile value alone keeps it away
    panel.Create();
    EXPECT_TRUE(Modals().empty());
}

TEST_F(LauncherFixture, StartRegistersConvertersAndNeverRunsTheOutsideScript) {
    NoNotice();
    // The script is in place before the panel starts, so the empty list of calls shows that it was
    // passed over and not merely absent.
    Touch(InFolder("rrr.vbs"));
    CLauncherDlg panel;
    panel.Create();
    EXPECT_TRUE(processes.calls.empty());
    // The converters are registered as settings entries during Create; no outside program takes
    // part.
    EXPECT_TRUE(platform::SettingsStore(fenwoll::kPhoneConvertersKey).Contains("French", "CLSID"));
    EXPECT_TRUE(panel.IsStayOnTop());
    EXPECT_EQ(panel.windowTitle(), "");
    EXPECT_EQ(panel.size(), QSize(280, 410));
    for (int id : {1010, 1011, 1009, 1016, 1017}) {
        auto* picture = panel.ControlAs<QLabel>(id);
        ASSERT_TRUE(picture);
        // An empty pixmap here would mean that a picture was not found among the resources.
        EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << id;
    }
    for (int id : {2, 1001, 1014, 1002})
        EXPECT_FALSE(panel.IsControlShown(id)) << id;
}

TEST_F(LauncherFixture, TheVoicesWindowOpensFromTheMenuAndRunsOnlyTheVoicePackageWhenTheRuntimeIsThere) {
    NoNotice();
    CLauncherDlg panel;
    panel.Create();
    // Makes the speech runtime look installed, so that the clicks below have only the voice
    // package to run.
    fenwoll::SetInstalledProgramsSource(
        [] { return std::vector<std::string>{"Microsoft Server Speech Platform Runtime (x86)"}; });
    // Hortense's package present and verified, Harmonie's missing.
    const std::string hortense = InFolder("MSSpeech_TTS_fr-FR_Hortense.msi");
    std::ofstream(hortense) << "package";
    // The list opens with another file's entry, so the lookup has to find Hortense's line by its
    // name and not take the first.
    std::ofstream(InFolder(fenwoll::kVerifiedPackagesFile))
        << "8b8c3e5bdd4a1f6e4a14f2d8f1b5a1f0c1a6d2ba8f6e0a3f6d2b1b5ce4cf1e0b  other.msi\n";
    {
        QFile file(QString::fromStdString(hortense));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Appending keeps the line written above. An entry is the SHA-256 of the file's bytes in
        // hex, two spaces and the file name; the hash is worked out from the file itself, so it
        // matches whatever the package holds.
        std::ofstream(InFolder(fenwoll::kVerifiedPackagesFile), std::ios::app)
            << QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString()
            << "  MSSpeech_TTS_fr-FR_Hortense.msi\n";
    }
    fake->modalHandlers.push_back([this](platform::ui::Dialog& window) {
        // The cast relies on OnSysCommand below opening this very class of window.
        auto& voices = static_cast<portalis::CFrenchVoicesDlg&>(window);
        EXPECT_EQ(voices.Text(voicesid::kInstallHortense),
                  QString::fromUtf8("Installer la voix française \"Hortense\""));
        EXPECT_EQ(voices.Text(voicesid::kInstallHarmonie),
                  QString::fromUtf8("Installer la voix francophone canadienne \"Harmonie\" "));
        EXPECT_EQ(voices.pos(), QPoint(500, 300));
        voices.Click(voicesid::kInstallHortense);
        EXPECT_TRUE(fake->MessageBoxes().empty()) << "an installation that needs nothing more says nothing";
        // The installer says the computer must restart (its exit code 3010): the report says so, as information.
        processes.runResult.exitCode = 3010;
        voices.Click(voicesid::kInstallHortense);
        // Put back so that the restart code does not colour the clicks that follow.
        processes.runResult.exitCode = 0;
        const auto box = fake->LastMessageBox();
        EXPECT_TRUE(box && box->text.endsWith(QString::fromUtf8(
                               "Redémarrez l'ordinateur pour terminer l'installation de :\n- Voix Microsoft "
                               "d'Hortense ( Française )")))
            << (box ? box->text.toStdString() : std::string());
        EXPECT_TRUE(box && box->icon == platform::ui::MessageIcon::Information);
        // Harmonie's package is missing, so this click must add no run to the list checked at the
        // end, and the window stays in view.
        voices.Click(voicesid::kInstallHarmonie);
        EXPECT_FALSE(voices.IsOutOfSight());
        voices.Click(voicesid::kSearchSapiVoices);
        return voices.result();
    });
    panel.OnSysCommand(portalis::kIdAbout);
    ASSERT_EQ(Modals(), (std::vector<int>{100}));
    // The package runs from a private copy under its own name.
    std::vector<std::string> runs;
    // Only runs that are waited for count as installations. The package's path is the second
    // argument, and only its file name is compared because the folder is that of the private copy.
    for (const auto& call : processes.calls)
        if (call.kind == platform::RecordingProcessRunner::Kind::RunAndWait)
            runs.push_back(std::filesystem::path(call.arguments.at(1)).filename().string());
    // One entry for each click on Hortense, and none for the runtime or for Harmonie.
    EXPECT_EQ(runs, (std::vector<std::string>{std::filesystem::path(hortense).filename().string(),
                                              std::filesystem::path(hortense).filename().string()}));
}

TEST_F(LauncherFixture, TheWindowMenuOffersTheAboutItemThatOpensTheVoicesWindow) {
    NoNotice();
    CLauncherDlg panel;
    panel.Create();
    // The fake menu answers with this queued choice, so it must be there before the event is sent.
    fake->menuChoices.push_back(portalis::kIdAbout);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), panel.mapToGlobal(QPoint(10, 10)));
    // sendEvent returns only after the event is handled, so the menu and the window it opens are
    // already recorded below.
    QCoreApplication::sendEvent(&panel, &event);
    const auto menus = fake->PopupMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].texts, QStringList{QString::fromUtf8("&À propos de Portalis...")});
    EXPECT_EQ(Modals(), (std::vector<int>{100}));
}

// Each button of the voices window, and the prompt's "Oui", either does its work or says why it could not.
TEST_F(LauncherFixture, TheVoicesWindowAndThePromptSayWhyNothingWasInstalledOrStarted) {
    NoNotice();
    CLauncherDlg panel;
    panel.Create();
    const auto runs = [&] {
        int count = 0;
        // The comparison gives true or false, added as 1 or 0.
        for (const auto& call : processes.calls)
            count += call.kind == platform::RecordingProcessRunner::Kind::RunAndWait;
        return count;
    };
    const auto lastText = [&] {
        const auto box = fake->LastMessageBox();
        return box ? box->text : QString();
    };
    // Created directly and never run as a modal dialog, so the clicks come from the test itself
    // and no handler is queued.
    portalis::CFrenchVoicesDlg voices(&panel);
    voices.Create();

    // No package beside the panel: Fenwoll's message for that voice, and nothing runs.
    voices.Click(voicesid::kInstallHortense);
    // Entry 0 of the voice table goes with the Hortense button, and entry 4 with Harmonie's.
    EXPECT_EQ(lastText(), fenwoll::MissingPackageMessage(fenwoll::VoiceTable()[0]));
    voices.Click(voicesid::kInstallHarmonie);
    EXPECT_EQ(lastText(), fenwoll::MissingPackageMessage(fenwoll::VoiceTable()[4]));
    EXPECT_EQ(runs(), 0);
    EXPECT_FALSE(voices.IsOutOfSight());

    // A package that is there but not in the verified list, and no runtime: the report names both failures.
    const size_t before = fake->MessageBoxes().size();
    // An empty file is enough to get past the missing-package message. No verified list was
    // written in this test, so the next check refuses the package.
    Touch(InFolder("MSSpeech_TTS_fr-CA_Harmonie.msi"));
    voices.Click(voicesid::kInstallHarmonie);
    // Exactly one new box: the runtime's failure and the package's are gathered in a single
    // report.
    ASSERT_EQ(fake->MessageBoxes().size(), before + 1);
    const QString report = lastText();
    EXPECT_TRUE(report.startsWith(QString::fromUtf8("Fin de l'installation des voix de synthèse ! ")))
        << qPrintable(report);
    EXPECT_TRUE(report.contains(fenwoll::RuntimeDisplayName())) << qPrintable(report);
    EXPECT_TRUE(report.contains(QString::fromUtf8("Voix Microsoft d'Harmonie ( Canadienne francophone ) : fichier "
                                                  "d'installation non vérifié")))
        << qPrintable(report);
    // A package that is not verified must never reach the installer.
    EXPECT_EQ(runs(), 0);
    EXPECT_FALSE(voices.IsOutOfSight());

    // The page of voices: the build names none, and the window says so.
    voices.Click(voicesid::kSearchSapiVoices);
    EXPECT_EQ(lastText(), QString::fromUtf8("Aucune page de recherche de voix n'est indiquée dans cette version de "
                                            "Tellaro."));
    EXPECT_TRUE(Started().empty());

    // The prompt's "Oui" when Fenwoll cannot start: it is named, with the folder.
    processes.startResult = 0;
    portalis::CVoicePromptDlg prompt(&panel);
    prompt.Create();
    prompt.Click(promptid::kYes);
    // Only the start of the text is compared, since the folder that follows is temporary and
    // changes from run to run.
    EXPECT_TRUE(lastText().startsWith(QString::fromUtf8("Le programme « Fenwoll » est introuvable dans le dossier :")))
        << qPrintable(lastText());
}
