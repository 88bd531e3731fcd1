// Qt's file dialogs as the programs show them: where they open, the folder they remember, their French texts.
#include "platform/system/settings.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace platform::ui;

namespace {

// What the dialog showed when it opened.
struct Shown {
    QString title;
    QString folder;
    QString name;
};

// Shows the real file dialog; once it is up, notes its title and folder, then picks the file (a full path) or,
// with none, cancels. A dialog that never shows leaves the title empty. The pick is asked again at each tick
// until the dialog has closed: under load the dialog may still be reading its folder when the first one comes.
Shown RunFileDialog(const FileDialogRequest& request, const QString& pick, QStringList* chosen = nullptr) {
    Shown shown;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A dialog that will not close (or a question it raised) fails the test within a bound instead of
        // holding the whole program until its time-out.
        if (clock.elapsed() > 30000) {
            ADD_FAILURE() << "the file dialog did not close within 30 s";
            while (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                modal->reject();
                if (QApplication::activeModalWidget() == modal) break;
            }
            poll.stop();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (!seen) {
            seen = true;
            shown.title = dialog->windowTitle();
            shown.folder = dialog->directory().absolutePath();
            if (auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) shown.name = box->text();
        }
        if (pick.isEmpty()) {
            dialog->reject();
        } else {
            // The full path sets both the folder and the name at once; the dialog is closed as chosen once it
            // names that file, whatever it is still loading (its own accept checks the folder's listing).
            // selectFile leaves the name box alone while it has the keyboard focus, and whether the dialog is
            // already active at the first tick depends on the load: the name is then typed into the box itself.
            dialog->selectFile(pick);
            if (dialog->selectedFiles() != QStringList{pick}) {
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QFileInfo(pick).fileName());
            }
            if (dialog->selectedFiles() == QStringList{pick}) static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        }
    });
    poll.start();
    QtDialogService service;
    const QStringList result = service.ShowFileDialog(request);
    if (chosen) *chosen = result;
    return shown;
}

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldHome = qgetenv("HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
        QDir(m_home.path()).mkpath("Documents");
        QDir(m_home.path()).mkpath("devoirs");
        platform::SetSettingsFolder(m_settings.path().toStdString());
    }
    void TearDown() override {
        InstallSystemTranslations(QLocale(QLocale::English));
        platform::SetSettingsFolder({});
        qputenv("HOME", m_oldHome);
        if (m_oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QTemporaryDir m_home;
    QTemporaryDir m_settings;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

TEST_F(FileDialogs, OpenFirstInTheDocumentsThenWhereTheUserLastChoseAFile) {
    FileDialogRequest save;
    save.save = true;
    EXPECT_EQ(RunFileDialog(save, {}).folder, m_home.path() + "/Documents");
    // A cancelled dialog remembers nothing.
    EXPECT_EQ(RunFileDialog(save, {}).folder, m_home.path() + "/Documents");

    QStringList chosen;
    RunFileDialog(save, m_home.path() + "/devoirs/lundi.rtf", &chosen);
    EXPECT_EQ(chosen, QStringList{m_home.path() + "/devoirs/lundi.rtf"});
    FileDialogRequest open;
    EXPECT_EQ(RunFileDialog(open, {}).folder, m_home.path() + "/devoirs");
    // The folder is kept for the next run of the program.
    EXPECT_EQ(platform::SettingsStore("FileDialogs")
                  .GetString(QCoreApplication::applicationName().toStdString(), "LastFolder"),
              (m_home.path() + "/devoirs").toStdString());

    // A folder the program names comes first; a remembered folder that is gone gives the documents again.
    open.initialFolder = m_home.path();
    EXPECT_EQ(RunFileDialog(open, {}).folder, m_home.path());
    QDir(m_home.path() + "/devoirs").removeRecursively();
    EXPECT_EQ(RunFileDialog(save, {}).folder, m_home.path() + "/Documents");
}

TEST_F(FileDialogs, WithoutADocumentsFolderTheyOpenInTheHomeWithNoNameGiven) {
    QDir(m_home.path() + "/Documents").removeRecursively();
    FileDialogRequest save;
    save.save = true;
    const Shown shown = RunFileDialog(save, {});
    EXPECT_EQ(shown.folder, m_home.path());
    EXPECT_TRUE(shown.name.isEmpty()) << shown.name.toStdString();
}

TEST_F(FileDialogs, SystemTextsAreFrenchUnderAFrenchLocaleOrNone) {
    const std::pair<const char*, bool> locales[] = {{"fr_FR", true}, {"fr_CA", true},  {"fr_BE", true},
                                                    {"C", true},     {"en_US", false}, {"de_DE", false}};
    for (const auto& [name, french] : locales)
        EXPECT_EQ(WantsFrenchSystemTexts(QLocale(QString::fromLatin1(name))), french) << name;

    FileDialogRequest save;
    save.save = true;
    ASSERT_TRUE(InstallSystemTranslations(QLocale(QStringLiteral("fr_FR"))))
        << "Qt's French translations (qttranslations5-l10n) are not installed";
    EXPECT_EQ(RunFileDialog(save, {}).title, QStringLiteral("Enregistrer sous"));
    EXPECT_EQ(RunFileDialog({}, {}).title, QStringLiteral("Ouvrir"));
    EXPECT_FALSE(InstallSystemTranslations(QLocale(QStringLiteral("en_US"))));
    EXPECT_EQ(RunFileDialog(save, {}).title, QStringLiteral("Save As"));
    EXPECT_TRUE(InstallSystemTranslations(QLocale::c()));
    EXPECT_EQ(RunFileDialog(save, {}).title, QStringLiteral("Enregistrer sous"));
}

} // namespace
