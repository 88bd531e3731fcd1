// Result delivery of the main window: cleaning, clipboard, popup, log, translation; switches and start-up.
#include "gui_test_support.h"
#include "lumiscan/core/language_tables.h"
#include "lumiscan/core/output_format.h"
#include "lumiscan/gui/main_window.h"
#include "lumiscan/settings/settings.h"
#include "platform/input/fake_input.h"
#include "platform/ui/dialog_service.h"
#include "support/hostile_inputs.h"
#include "ui_popup_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests what the main window does with a text once it has one, without a real keyboard, voice or
// message box. SetUp() puts fakes in the place of these services before a test builds its
// MainWindow; the test then calls the window's delivery methods or press() and reads the
// clipboard, the popup, the log file and what the fakes recorded. Settings are global, so they are
// reset before each test and are changed in the test before the step that reads them.
class DeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        Settings::setMiscShowWelcome(false);
        Settings::setOcrLanguage(QStringLiteral("English"));
        auto fake = std::make_unique<platform::input::FakeInput>();
        // The pointer is taken before the fake is moved away. The input service owns the object
        // from then on, so m_input is valid only until TearDown() removes it.
        m_input = fake.get();
        platform::input::InstallInput(std::move(fake));
        auto backend = std::make_unique<RecordingSpeech>();
        // The backend writes into this fixture's list, so it must be replaced before the fixture
        // is destroyed; TearDown() does that.
        backend->said = &said;
        Speech::instance().setBackend(std::move(backend));
        m_dialogs = &platform::ui::InstallFakeDialogs();
    }
    // Runs after the test's own window has gone, since that is a local variable of the test body.
    // It then takes away the services that would otherwise reach into this fixture or into the
    // next test.
    void TearDown() override {
        UseQuietSpeech();
        platform::ui::SetDialogService(nullptr);
        platform::input::InstallInput(nullptr);
    }
    // Calls the window's handler by its name, with the id that a registered key would report. The
    // direct connection runs it before press() returns, so results can be checked on the next
    // line. A renamed handler is noticed only when the test runs.
    static void press(MainWindow& window, int id) {
        QMetaObject::invokeMethod(&window, "hotkeyPressed", Qt::DirectConnection, Q_ARG(int, id));
    }
    // A file that is missing or cannot be opened reads as empty, which the log test uses to say
    // that no file was made.
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    platform::input::FakeInput* m_input = nullptr;
    platform::ui::FakeDialogService* m_dialogs = nullptr;
    QList<RecordingSpeech::Said> said;
    QTemporaryDir m_dir;
};

} // namespace

// Compares the keys that reached the fake input service as triples of id, modifiers and key. The
// same ids are used with press() in the tests below.
TEST_F(DeliveryTest, StartUpRegistersTheHotKeysAndBuildsTheTrayMenu) {
    MainWindow window(false);
    ASSERT_FALSE(window.startFailed());
    using namespace platform::input;
    const auto& keys = m_input->HotKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), FakeInput::HotKey{1000, kModWin, 'Q'}), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), FakeInput::HotKey{1008, kModWin, 'O'}), keys.end());
    QStringList texts;
    // Separators are left out, so the list holds just the entries in their order; "&" marks the
    // letter that selects an entry from the keyboard.
    for (QAction* action : window.trayMenuWidget()->actions())
        if (!action->isSeparator()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"&Settings...", "Save to &Clipboard", "Show &Popup Window", "&OCR Language",
                                  "Text &Orientation", "&Help", "E&xit"}));
    EXPECT_FALSE(window.welcomeDialogWidget().isVisible());
    // The start writes the version into the settings, and the two-user test of the capture flows
    // relies on this to see that a program runs.
    EXPECT_EQ(QSettings().value("Misc/Version").toString(), QStringLiteral("4.5.1"));
}

// finishCapture() cleans the text and outputCapture() hands it out. The time is passed in, so the
// log can be compared byte for byte.
TEST_F(DeliveryTest, TheCleanedTextGoesToTheClipboardThePopupAndTheLogWithItsTokens) {
    const QString log = m_dir.filePath("captures.log");
    Settings::setOutputLogFileEnable(true);
    Settings::setOutputLogFile(log);
    Settings::setOutputLogFormat(QStringLiteral("${timestamp}${tab}${capture}${linebreak}"));
    // Replacements belong to the OCR language, which SetUp() made English. "rn" to "m" turns
    // "Modern" into "Modem".
    Settings::setReplacementList(QStringLiteral("English"), {{QStringLiteral("rn"), QStringLiteral("m")}});
    MainWindow window(false);
    // The outer spaces go, the replacement is made, and the line break stays because the second
    // argument is false.
    const QString text = window.finishCapture(QStringLiteral("  Modern\nworld  "), false);
    EXPECT_EQ(text, QStringLiteral("Modem\nworld"));
    EXPECT_EQ(window.finishCapture(QStringLiteral("a\nb"), true), QStringLiteral("a b")); // the preview: one line

    // The last number is milliseconds, written with three digits: 14:07:09 and 42 ms become
    // 140709042. One second later gives 140710042.
    const QDateTime first(QDate(2024, 3, 5), QTime(14, 7, 9, 42));
    window.outputCapture(text, QString(), first);
    window.outputCapture(QStringLiteral("second"), QString(), first.addSecs(1));
    // Each delivery replaces the clipboard, while the log below keeps both entries.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("second"));
    EXPECT_TRUE(window.popupDialog().isVisible());
    EXPECT_EQ(window.popupDialog().ocrText(), QStringLiteral("second"));
    // The translation passed in was empty, so the popup does not show a field for it.
    EXPECT_FALSE(window.popupDialog().form()->plainTextEditTranslation->isVisible());
    // One byte-order mark at the start of the file, CR LF line ends.
    EXPECT_EQ(readAll(log),
              QByteArray("\xEF\xBB\xBF") + "20240305_140709042\tModem\r\nworld\r\n" + "20240305_140710042\tsecond\r\n");
    EXPECT_TRUE(said.isEmpty()); // speech is off by default
}

// Puts each kind of thing that is no ordinary file in the log's place in turn. Trouble with the
// log must neither hold up the window nor keep the text from the clipboard.
TEST_F(DeliveryTest, NoFileInTheLogsPlaceIsWrittenOrWaitedOnAndTheTextIsStillDelivered) {
    const QString log = m_dir.filePath("captures.log");
    Settings::setOutputLogFileEnable(true);
    Settings::setOutputLogFile(log);
    Settings::setOutputLogFormat(QStringLiteral("${capture}${linebreak}"));
    MainWindow window(false);
    for (const hostile::NotAFile kind : hostile::kNotALockFile) {
        SCOPED_TRACE(hostile::Name(kind));
        hostile::Make(log.toStdString(), kind);
        // The text names the kind, so a clipboard left over from the round before cannot pass the
        // check.
        const QString text = QStringLiteral("texte %1").arg(hostile::Name(kind));
        {
            // The window's delivery runs on this thread; a writer stuck on the pipe would be released and said.
            hostile::PipeRelease release(log.toStdString());
            window.outputCapture(text, QString(), QDateTime::currentDateTime());
            EXPECT_FALSE(release.Released());
        }
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
        // A link to nowhere is followed as any link: the log is the file it names.
        EXPECT_EQ(readAll(log + ".absent"),
                  kind == hostile::NotAFile::Dangling ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() + "\r\n" : "");
        // Removes what the dangling link led to, so the next round again starts without that file.
        QFile::remove(log + ".absent");
    }
}

TEST_F(DeliveryTest, PrependedCoordinatesAreTheCaptureRectangleEdges) {
    Settings::setDebugPrependCoords(true);
    MainWindow window(false);
    // With the box at (99, 199) and 52 by 22 in size, one pixel on each side does not count. The
    // area starts at (100, 200) and is 50 by 20, so its last pixel is (149, 219).
    window.captureBoxWidget().setFixedSize(52, 22);
    window.captureBoxWidget().move(99, 199);
    EXPECT_EQ(window.finishCapture(QStringLiteral("text"), false), QStringLiteral("(100 200 149 219) text"));
}

// With translation on, the text is held back until the server has answered and then goes to all
// outputs together. Two equal captures in a row check that each pending text keeps its own
// delivery.
TEST_F(DeliveryTest, TranslationFillsClipboardPopupAndLogOnceTheAnswerArrives) {
    TranslationServer server;
    server.useAsEndpoint();
    server.answer = [](const QUrlQuery& query) {
        return QByteArray(R"([[[")") + (query.queryItemValue("q") == "Bonjour" ? "Hello" : "?") +
               R"(","Bonjour",null]],null,"fr",[["fr"]]])";
    };
    const QString log = m_dir.filePath("translated.log");
    Settings::setOcrLanguage(QStringLiteral("French"));
    Settings::setTranslateAddToClipboard(true);
    Settings::setTranslateAddToPopup(true);
    Settings::setTranslateSeparator(QStringLiteral("Tab"));
    Settings::setOutputLogFileEnable(true);
    Settings::setOutputLogFile(log);
    Settings::setOutputLogFormat(QStringLiteral("${capture}=${translation}${linebreak}"));
    MainWindow window(false);
    // A marker that shows whether the clipboard is written before the answer has come.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    window.handleCaptureResult(QStringLiteral("Bonjour"));
    window.handleCaptureResult(QStringLiteral("Bonjour")); // the same text twice keeps its text both times
    // Both calls have returned, but the answers can be handled only when events run, which happens
    // in the waits below.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    ASSERT_TRUE(WaitFor([&] { return QGuiApplication::clipboard()->text() == QStringLiteral("Bonjour\tHello"); }));
    // Two line ends mean that both captures are logged; the clipboard alone could not show this,
    // as both give the same text.
    ASSERT_TRUE(WaitFor([&] { return readAll(log).count('\n') == 2; }));
    EXPECT_EQ(readAll(log), QByteArray("\xEF\xBB\xBF") + "Bonjour=Hello\r\nBonjour=Hello\r\n");
    EXPECT_EQ(window.popupDialog().form()->plainTextEditTranslation->toPlainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(window.popupDialog().form()->plainTextEditTranslation->isVisible());
    // The source code follows the OCR language set above, and English is the target for French
    // without being set here.
    EXPECT_EQ(server.requests.first().queryItemValue("sl"), QStringLiteral("fr"));
    EXPECT_EQ(server.requests.first().queryItemValue("tl"), QStringLiteral("en"));

    // With "<Do Not Translate>" nothing is asked and the text goes alone.
    Settings::setTranslateTarget(QStringLiteral("French"), QStringLiteral("<Do Not Translate>"));
    window.handleCaptureResult(QStringLiteral("Merci"));
    // No wait is needed: with nothing to ask, the text is delivered before handleCaptureResult()
    // returns.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Merci"));
    // Still the two requests for "Bonjour"; "Merci" has added none.
    EXPECT_EQ(server.requests.size(), 2);
}

// Each key changes a setting and shows a short message, and the test reads both for the
// orientation and the languages. A language without its data must leave the current one as it was.
TEST_F(DeliveryTest, OrientationListsAndQuickLanguagesSwitchWithAMessage) {
    Settings::setOcrQuickAccessLang3(QStringLiteral("German"));
    Settings::setOcrQuickAccessLang2(QStringLiteral("French"));
    MainWindow window(false);
    // The cycle starts from the default, Auto, so three presses pass through the other two values
    // and come back to it.
    for (const char* expected : {"Horizontal", "Vertical", "Auto"}) {
        press(window, 1008);
        EXPECT_EQ(window.messagePreviewWidget().text(), QString::fromLatin1(expected));
        EXPECT_EQ(Settings::ocrTextOrientation(), QString::fromLatin1(expected));
    }
    press(window, 1009);
    EXPECT_EQ(window.messagePreviewWidget().text(), QStringLiteral("Whitelist Enabled"));
    press(window, 1009);
    EXPECT_EQ(window.messagePreviewWidget().text(), QStringLiteral("Whitelist Disabled"));
    press(window, 1010);
    EXPECT_EQ(window.messagePreviewWidget().text(), QStringLiteral("Blacklist Enabled"));

    press(window, 1007);
    EXPECT_EQ(window.messagePreviewWidget().text(), QStringLiteral("German is not installed!"));
    // German was refused in the step before, so the language is unchanged.
    EXPECT_EQ(Settings::ocrLanguage(), QStringLiteral("English"));
    press(window, 1006);
    EXPECT_EQ(window.messagePreviewWidget().text(), QStringLiteral("French"));
    EXPECT_EQ(Settings::ocrLanguage(), QStringLiteral("French"));
    // The switch to French sets the engine to work, so the test waits for it before the window is
    // destroyed.
    window.waitForEngine();
}

// Presses two language keys ten times in all without waiting for the engine in between. The
// setting and the mark in the tray menu must both end on the last language asked for.
TEST_F(DeliveryTest, ManyQuickLanguageSwitchesLeaveTheEngineOnTheLastOne) {
    Settings::setOcrQuickAccessLang1(QStringLiteral("English"));
    Settings::setOcrQuickAccessLang2(QStringLiteral("French"));
    MainWindow window(false);
    for (int i = 0; i < 5; ++i) {
        press(window, 1005);
        press(window, 1006);
    }
    window.waitForEngine();
    EXPECT_EQ(Settings::ocrLanguage(), QStringLiteral("French"));
    // Goes through the language submenu and keeps the checked entry; the pointer stays null when
    // none is checked, which the assertion reports.
    QAction* checked = nullptr;
    for (QAction* action : window.trayMenuWidget()->actions())
        if (action->menu() && action->text() == QStringLiteral("&OCR Language"))
            for (QAction* language : action->menu()->actions())
                if (language->isChecked()) checked = language;
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->text(), QStringLiteral("French"));
}

TEST_F(DeliveryTest, AnEmptyTessdataFolderEndsTheStartWithItsMessage) {
    // The folder exists but holds no language, so the start fails for want of languages and not of
    // the folder.
    QDir(m_dir.path()).mkpath("tessdata");
    setAppDir(m_dir.path());
    // Copied out of the block, because the window is destroyed before the result is checked.
    bool failed = false;
    {
        MainWindow window(false);
        failed = window.startFailed();
    }
    // The folder is set back before the first assertion. A failed ASSERT leaves the test at once,
    // and later tests would then find no languages.
    setAppDir(QString());
    EXPECT_TRUE(failed);
    const auto box = m_dialogs->LastMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, QStringLiteral("No OCR languages found!"));
    EXPECT_EQ(box->caption, QStringLiteral("Error"));
}

TEST_F(DeliveryTest, TheWelcomeDialogShowsOnTheFirstStartOnly) {
    Settings::setMiscShowWelcome(true);
    {
        MainWindow window(false);
        EXPECT_TRUE(window.welcomeDialogWidget().isVisible());
        EXPECT_FALSE(window.welcomeDialogWidget().isModal());
        // The first showing turns the setting off by itself, without waiting for the dialog to be
        // closed, so the second window stays quiet.
        EXPECT_FALSE(Settings::miscShowWelcome());
    }
    MainWindow again(false);
    EXPECT_FALSE(again.welcomeDialogWidget().isVisible());
}

// The window is built with the old values, so the new ones can only have come in through accept().
// The dialog reads the settings when it is shown and stores its fields on OK; values stored while
// it is open would be overwritten by the old ones.
TEST_F(DeliveryTest, AcceptingTheSettingsRegistersTheNewHotKeysAndColours) {
    MainWindow window(false);
    SettingsDialog& dialog = window.settingsDialogWidget();
    dialog.show();
    Settings::setHotkeyTextLineCapture(QStringLiteral("Ctrl+Alt+L"));
    Settings::setCaptureBoxBorderColor(QColor(10, 20, 30));
    Settings::setOutputClipboard(false);
    // What the dialog shows is stored on OK: put the new values on screen first.
    dialog.hide();
    dialog.show();
    dialog.accept();
    using namespace platform::input;
    const auto& keys = m_input->HotKeys();
    // Id 1002 belongs to the text line capture, and the key text is split into its modifiers and
    // the letter.
    EXPECT_NE(std::find(keys.begin(), keys.end(), FakeInput::HotKey{1002, kModControl | kModAlt, 'L'}), keys.end());
    EXPECT_EQ(window.captureBoxWidget().borderColor, QColor(10, 20, 30));
    // One colour setting serves both the box that is drawn and the frame around a found line.
    EXPECT_EQ(window.foundBoxWidget().borderColor, QColor(10, 20, 30));
    window.waitForEngine();
}
