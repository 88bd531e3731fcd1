// Fenwoll's window offscreen: the package check of the voice boxes and the install run with its report.
#include "fenwoll/phone_converters.h"
#include "fenwoll/voice_installer_dlg.h"
#include "fenwoll_fixture.h"
#include "platform/ui/dialog_service.h"

#include <QContextMenuEvent>
#include <QCoreApplication>

using fenwoll::CVoiceInstallerDlg;
namespace installerid = fenwoll::installerid;
using platform::ui::FakeDialogService;
using platform::ui::MessageIcon;

namespace {

// The space after the exclamation mark belongs to the message. The tests compare the whole text,
// and the failure report continues straight after it with two line breaks.
const QString kEnd = QString::fromUtf8("Fin de l'installation des voix de synthèse ! ");

class InstallerWindow : public fenwolltest::FenwollFixture {
protected:
    // The fixture is set up first, then the fake dialogs, both before a test builds its window.
    // From then on each message box, menu and modal dialog is recorded in `fake`.
    void SetUp() override {
        FenwollFixture::SetUp();
        fake = &platform::ui::InstallFakeDialogs();
    }
    std::string Runtime() const { return fenwoll::PackagePath(Folder(), fenwoll::kRuntimePackage); }
    // Voices are numbered from 1 and the table is indexed from 0, so Voice(7) reads row 6. A
    // number of 0 or beyond the table's length must not be passed.
    std::string Voice(int number) const {
        return fenwoll::PackagePath(Folder(), fenwoll::VoiceTable()[number - 1].package);
    }
    /// Ticks voice boxes the way the user does: their packages must be present.
    void Tick(CVoiceInstallerDlg& dialog, std::initializer_list<int> numbers) {
        // The boxes are clicked in the order given, so a test can tick 7, 2, 1 and check that the
        // run still follows the table.
        for (int number : numbers) {
            const auto& row = fenwoll::VoiceTable()[number - 1];
            // A click on a box whose package is absent leaves it unticked, hence the package is
            // added first. Being present is not being verified: a test that wants the installer to
            // run also calls Verify.
            if (!platform::PathExists(Voice(number))) AddPackage(row.package);
            dialog.Click(row.checkBox);
            // A failed ASSERT leaves only this helper; the test that called it goes on with the
            // lines after Tick.
            ASSERT_TRUE(dialog.IsChecked(row.checkBox));
        }
    }
    // Set again by SetUp for each test; the fixture only refers to the fake and does not delete
    // it.
    FakeDialogService* fake = nullptr;
};

} // namespace

TEST_F(InstallerWindow, StartRegistersConvertersAndShowsNoWindowsName) {
    CVoiceInstallerDlg dialog;
    dialog.Create();
    EXPECT_EQ(dialog.windowTitle(), "Fenwoll");
    EXPECT_EQ(dialog.Text(installerid::kSystemName), "");
    platform::SettingsStore store(fenwoll::kPhoneConvertersKey);
    EXPECT_TRUE(store.Contains("Universal/Attributes", "Language"));
    dialog.OnSysCommand(fenwoll::kIdAbout);
    // A count of exactly one also shows that creating the window opened no dialog of its own.
    ASSERT_EQ(fake->shown.size(), 1u);
    const auto& about = std::get<platform::ui::ModalDialogRecord>(fake->shown[0]);
    EXPECT_EQ(about.templateId, 100);
    EXPECT_EQ(about.caption, QString::fromUtf8("À propos de Fenwoll"));
}

TEST_F(InstallerWindow, AVoiceBoxStaysTickedOnlyWhenItsPackageIsPresent) {
    CVoiceInstallerDlg dialog;
    dialog.Create();
    // The package has not been added at this point, so the click must end with the box unticked
    // and a message that names the voice.
    dialog.Click(installerid::kHortense);
    EXPECT_FALSE(dialog.IsChecked(installerid::kHortense));
    ASSERT_TRUE(fake->LastMessageBox());
    EXPECT_EQ(fake->LastMessageBox()->text,
              QString::fromUtf8("Le fichier d'installation de la voix de synthèse française d'Hortense n'est pas "
                                "présent sur votre ordinateur, vous devez télécharger et installer la version Tellaro "
                                "complète ( tellaro.example )"));
    dialog.Click(installerid::kHanna);
    EXPECT_FALSE(dialog.IsChecked(installerid::kHanna));
    // A second voice shows that the message is put together for the box clicked, with its own
    // language and name.
    EXPECT_TRUE(fake->LastMessageBox()->text.contains(QString::fromUtf8("néerlandaise d'Hanna")));

    AddPackage("\\MSSpeech_TTS_nl-NL_Hanna.msi");
    // The two refusals above have already left messages, so the count is taken just before the
    // click. The same count afterwards proves that a present package raises none.
    const size_t shown = fake->MessageBoxes().size();
    dialog.Click(installerid::kHanna);
    EXPECT_TRUE(dialog.IsChecked(installerid::kHanna));
    EXPECT_EQ(fake->MessageBoxes().size(), shown);
}

TEST_F(InstallerWindow, NothingTickedAndRuntimeInstalledShowsOnlyTheEndMessage) {
    // The runtime counts as installed when its display name is in this list, so with no voice
    // ticked there is nothing left to start.
    installed = std::vector<std::string>{"Microsoft Server Speech Platform Runtime (x86)"};
    CVoiceInstallerDlg dialog;
    dialog.Create();
    dialog.Click(installerid::kInstall);
    EXPECT_TRUE(processes.calls.empty());
    ASSERT_EQ(fake->MessageBoxes().size(), 1u);
    EXPECT_EQ(fake->LastMessageBox()->text, kEnd);
    // The plain end message has no icon; the report of failures carries the warning icon instead.
    EXPECT_EQ(fake->LastMessageBox()->icon, MessageIcon::None);
}

TEST_F(InstallerWindow, RuntimeThenTickedVoicesInTableOrderSkippingInstalledOnes) {
    AddVerified(fenwoll::kRuntimePackage);
    // Only voice 2 is listed as installed. The runtime is not, so its package has to run before
    // the voices.
    installed = std::vector<std::string>{"Microsoft Server Speech Text to Speech Voice (en-GB, Hazel)"};
    CVoiceInstallerDlg dialog;
    dialog.Create();
    Tick(dialog, {7, 2, 1});
    // Tick has just put the packages in the folder, so they can be verified only after it.
    for (int number : {1, 2, 7})
        Verify(fenwoll::VoiceTable()[number - 1].package);
    dialog.Click(installerid::kInstall);
    // Hazel is installed already; Hanna (7) runs like any other voice.
    EXPECT_EQ(RunPackages(), (std::vector<std::string>{Runtime(), Voice(1), Voice(7)}));
    EXPECT_EQ(fake->LastMessageBox()->text, kEnd);

    // Force: the runtime and every ticked voice again, installed or not; unticked voices never.
    processes.calls.clear();
    dialog.Click(installerid::kForceReinstall);
    dialog.Click(installerid::kInstall);
    // Voice 2, skipped above as installed, is now run in its place between 1 and 7.
    EXPECT_EQ(RunPackages(), (std::vector<std::string>{Runtime(), Voice(1), Voice(2), Voice(7)}));
}

TEST_F(InstallerWindow, EveryFailureIsReportedWithItsReason) {
    // The runtime is missing, Hortense fails inside its installer, Hazel is present but not verified, Hedda
    // needs a restart, Helena installs, Lucia's installer cannot start.
    CVoiceInstallerDlg dialog;
    dialog.Create();
    // Voice 5 stays unticked and must appear neither among the runs nor in the report.
    Tick(dialog, {1, 2, 3, 4, 6});
    for (int number : {1, 3, 4, 6})
        Verify(fenwoll::VoiceTable()[number - 1].package);
    // The third value is the exit code the fake installer gives back. 1603 counts as a failure,
    // 3010 as an installation that waits for a restart, and 0 as done.
    processes.answers[Voice(1)] = {true, true, 1603, {}};
    processes.answers[Voice(3)] = {true, true, 3010, {}};
    processes.answers[Voice(4)] = {true, true, 0, {}};
    // With both flags false the process never started, so the report speaks of a launch that
    // failed and gives no exit code.
    processes.answers[Voice(6)] = {false, false, -1, {}};
    dialog.Click(installerid::kInstall);

    // The missing runtime and the unverified voice 2 are never started, and neither stops the
    // voices after them.
    EXPECT_EQ(RunPackages(), (std::vector<std::string>{Voice(1), Voice(3), Voice(4), Voice(6)}));
    ASSERT_TRUE(fake->LastMessageBox());
    const QString report = fake->LastMessageBox()->text;
    EXPECT_EQ(fake->LastMessageBox()->icon, MessageIcon::Warning);
    // Failures come in the order runtime, then voices by table row. Voice 3 goes to the restart
    // section, and voice 4, which succeeded, is not mentioned.
    const QString expected =
        kEnd + QString::fromUtf8(
                   "\n\nCes installations n'ont pas abouti :\n"
                   "- Plate-forme vocale Microsoft (Speech Platform Runtime) : fichier d'installation absent "
                   "(SpeechPlatformRuntimex86.msi)\n"
                   "- Voix Microsoft d'Hortense ( Française ) : échec (code de sortie 1603 : erreur fatale pendant "
                   "l'installation)\n"
                   "- Voix Microsoft d'Hazel ( Anglaise ) : fichier d'installation non vérifié, il n'a pas été "
                   "lancé\n"
                   "- Voix Microsoft de Lucia ( Italienne ) : le programme d'installation « msiexec » n'a pas pu "
                   "être lancé"
                   "\n\nRedémarrez l'ordinateur pour terminer l'installation de :\n"
                   "- Voix Microsoft d'Hedda( Allemande )");
    EXPECT_EQ(report, expected);
}

TEST_F(InstallerWindow, AnUnknownFailureCodeIsStillReported) {
    AddVerified(fenwoll::kRuntimePackage);
    // 42 has no explanation in the report, unlike 1603 above, so the brackets close right after
    // the number.
    processes.answers[Runtime()] = {true, true, 42, {}};
    CVoiceInstallerDlg dialog;
    dialog.Create();
    dialog.Click(installerid::kInstall);
    EXPECT_TRUE(fake->LastMessageBox()->text.endsWith(
        QString::fromUtf8("Plate-forme vocale Microsoft (Speech Platform Runtime) : échec (code de sortie 42)")));
}

TEST_F(InstallerWindow, TheWindowMenuOffersTheAboutBox) {
    CVoiceInstallerDlg dialog;
    dialog.Create();
    // The choice is queued before the event is sent, because the menu is opened and answered while
    // sendEvent is still running.
    fake->menuChoices.push_back(fenwoll::kIdAbout);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), dialog.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(&dialog, &event);
    const auto menus = fake->PopupMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].texts, QStringList{QString::fromUtf8("&À propos de Fenwoll...")});
    // The menu and the About box share one list of shown items, so the menu is entry 0 and the
    // dialog entry 1.
    ASSERT_EQ(fake->shown.size(), 2u);
    EXPECT_EQ(std::get<platform::ui::ModalDialogRecord>(fake->shown[1]).templateId, 100);
}
