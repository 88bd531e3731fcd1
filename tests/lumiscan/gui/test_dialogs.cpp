// The settings dialog writes every key and reads it back; the popup, about and welcome dialogs.
#include "gui_test_support.h"
#include "lumiscan/core/language_tables.h"
#include "lumiscan/gui/about_dialogs.h"
#include "lumiscan/gui/hotkey_widget.h"
#include "lumiscan/gui/popup_dialog.h"
#include "lumiscan/gui/settings_dialog.h"
#include "lumiscan/settings/settings.h"
#include "platform/ui/dialog_service.h"
#include "ui_about_dialog.h"
#include "ui_popup_dialog.h"
#include "ui_settings_dialog.h"
#include "ui_welcome_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QSettings>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// A fixed list of voices, so the entries of the voice list do not depend on what the machine has
// installed. Each item holds a language, a locale and the voices; the dialog shows the second one
// as "French (France) - Claire".
QList<Settings::SpeechLocale> testLocales() {
    return {{QStringLiteral("English"), QStringLiteral("en_GB"), {QStringLiteral("Alan"), QStringLiteral("Beth")}},
            {QStringLiteral("French"), QStringLiteral("fr_FR"), {QStringLiteral("Claire")}}};
}

// Drives the dialogs through their own widgets, as a user would, and compares the result with the
// stored settings. The voice list, the choosers and the speech backend are replaced first, so no
// test opens a system dialog or makes a sound. Most tests need no main window; each builds its
// dialog itself after SetUp().
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        // The lister has to be in place before a test calls fillComboBoxes(), which builds the
        // voice list.
        Settings::setSpeechLocaleLister(testLocales);
        m_dialogs = &platform::ui::InstallFakeDialogs();
        auto backend = std::make_unique<RecordingSpeech>();
        // The backend records into this fixture, so TearDown() swaps it for a quiet one while the
        // list still exists.
        backend->said = &said;
        Speech::instance().setBackend(std::move(backend));
    }
    void TearDown() override {
        UseQuietSpeech();
        platform::ui::SetDialogService(nullptr);
    }
    platform::ui::FakeDialogService* m_dialogs = nullptr;
    QList<RecordingSpeech::Said> said;
};

// Every key the dialog stores, as the INI file names them.
const char* const kDialogKeys[] = {
    "Hotkey/CaptureBox",
    "Hotkey/ReCaptureLast",
    "Hotkey/TextLineCapture",
    "Hotkey/ForwardTextLineCapture",
    "Hotkey/BubbleCapture",
    "Hotkey/Lang1",
    "Hotkey/Lang2",
    "Hotkey/Lang3",
    "Hotkey/TextOrientation",
    "Hotkey/Whitelist",
    "Hotkey/Blacklist",
    "OCR/Language",
    "OCR/QuickAccessLang1",
    "OCR/QuickAccessLang2",
    "OCR/QuickAccessLang3",
    "OCR/EnableWhitelist",
    "OCR/Whitelist",
    "OCR/EnableBlacklist",
    "OCR/Blacklist",
    "OCR/TextOrientation",
    "OCR/TesseractConfigFile",
    "OCR/ScaleFactor",
    "OCR/Trim",
    "OCR/Deskew",
    "TextLineCapture/Length",
    "TextLineCapture/Width",
    "TextLineCapture/Lookahead",
    "TextLineCapture/Lookbehind",
    "TextLineCapture/SearchRadius",
    "ForwardTextLineCapture/Length",
    "ForwardTextLineCapture/Width",
    "ForwardTextLineCapture/Lookahead",
    "ForwardTextLineCapture/Lookbehind",
    "ForwardTextLineCapture/StartOffset",
    "ForwardTextLineCapture/SearchRadius",
    "ForwardTextLineCapture/FirstWord",
    "BubbleCapture/Width",
    "BubbleCapture/Height",
    "CaptureBox/BackgroundColor",
    "CaptureBox/BorderColor",
    "Preview/Enabled",
    "Preview/Position",
    "Preview/BackgroundColor",
    "Preview/BorderColor",
    "Preview/TextColor",
    "Preview/TextFont",
    "Output/OutputClipboard",
    "Output/OutputPopup",
    "Output/KeepLineBreaks",
    "Output/LogFileEnable",
    "Output/LogFile",
    "Output/LogFormat",
    "Debug/SaveCaptureImage",
    "Debug/SaveEnhancedImage",
    "Debug/AppendTimestampToImage",
    "Debug/PrependCoords",
    "Replacement/French",
    "Translate/AddToClipboard",
    "Translate/AddToPopup",
    "Translate/Separator",
    "Translate/ServerTimeout",
    "Translate/English",
    "Translate/French",
    "Speech/Enable",
    "Speech/Volume",
    "Speech/French/Locale",
    "Speech/French/Voice",
    "Speech/French/Rate",
    "Speech/French/Pitch",
};

} // namespace

// Changes widgets on many tabs, presses OK and then checks three things: every key of the list
// above is in the file, the typed getters give the new values, and a second dialog shows them. A
// setting that is written but not read back, or the reverse, fails one of the three.
TEST_F(DialogTest, OkWritesEveryKeyToTheIniFileAndTheNextShowingReadsThemBack) {
    // The translation, replacement and voice checks below need French in the dialog, so its
    // language data is a precondition.
    ASSERT_TRUE(isLanguageInstalled(QStringLiteral("French")));
    // Makes French the current language before the dialog is shown. The replacement table and the
    // voice fields are stored for one language at a time, hence the keys "Replacement/French" and
    // "Speech/French/...".
    Settings::setOcrLanguage(QStringLiteral("French"));
    {
        SettingsDialog dialog;
        // The lists are filled before show(), which selects the stored values in them.
        dialog.fillComboBoxes();
        dialog.show();
        Ui::SettingsDialog* ui = dialog.form();
        ui->widgetHotkeyCaptureBox->setHotkey(Hotkey(QStringLiteral("Ctrl+Alt+C")));
        ui->widgetHotkeyBlacklist->setHotkey(Hotkey(QStringLiteral("Shift+F9")));
        ui->comboBoxOcrQuickAccess2->setCurrentText(QStringLiteral("French"));
        ui->checkBoxOcrWhitelistEnable->setChecked(true);
        ui->lineEditOcrWhiteList->setText(QStringLiteral("abc"));
        ui->checkBoxOcrBlacklistEnable->setChecked(true);
        ui->lineEditOcrBlackList->setText(QStringLiteral("|"));
        ui->comboBoxOcrTextOrientation->setCurrentText(QStringLiteral("Vertical"));
        ui->lineEditOcrTesseractConfigFile->setText(QStringLiteral("/tmp/tess.cfg"));
        ui->doubleSpinBoxOcrScaleFactor->setValue(2.5);
        ui->checkBoxPreprocessTrim->setChecked(true);
        ui->checkBoxDeskew->setChecked(true);
        ui->spinBoxTextLineCaptureLength->setValue(1200);
        ui->spinBoxForwardTextLineCaptureStartOffset->setValue(40);
        ui->checkBoxForwardTextLineCaptureFirstWord->setChecked(true);
        ui->spinBoxBubbleCaptureHeight->setValue(321);
        // The sample boxes hold the colours and the font that are being edited; the dialog stores
        // them from there, alpha included.
        ui->sampleCaptureBox->backgroundColor = QColor(1, 2, 3, 40);
        ui->samplePreviewBox->textFont = QFont(QStringLiteral("DejaVu Sans"), 11);
        ui->comboBoxPreviewBoxPosition->setCurrentText(QStringLiteral("Dynamic - Right Edge Center"));
        ui->checkBoxPreviewBoxEnable->setChecked(false);
        ui->checkBoxOutputKeepLineBreaks->setChecked(false);
        ui->checkBoxOutputLoggingEnable->setChecked(true);
        ui->lineEditOutputLoggingFile->setText(QStringLiteral("/tmp/lumiscan.log"));
        ui->lineEditOutputLoggingFormat->setText(QStringLiteral("${timestamp}${tab}${capture}${linebreak}"));
        ui->checkBoxDebugPrependCoords->setChecked(true);
        // Column 0 is the text to find and column 1 its replacement. The table takes ownership of
        // the items.
        ui->tableWidgetReplace->setItem(0, 0, new QTableWidgetItem(QStringLiteral("0")));
        ui->tableWidgetReplace->setItem(0, 1, new QTableWidgetItem(QStringLiteral("o")));
        ui->checkBoxTranslateClipboard->setChecked(true);
        ui->comboBoxTranslateSeparator->setCurrentText(QStringLiteral("Tab"));
        ui->spinBoxTranslateTimeout->setValue(3000);
        // The target column holds a combo box in each row and not a plain item, so it is reached
        // through cellWidget().
        auto* englishTarget = qobject_cast<QComboBox*>(ui->tableWidgetTranslate->cellWidget(0, 1));
        ASSERT_NE(englishTarget, nullptr);
        EXPECT_EQ(ui->tableWidgetTranslate->item(0, 0)->text(), QStringLiteral("English"));
        // German is the default target for English, seen here before anything is changed.
        EXPECT_EQ(englishTarget->currentText(), QStringLiteral("German"));
        // A language is not offered as its own translation target.
        EXPECT_EQ(englishTarget->findText(QStringLiteral("English")), -1);
        englishTarget->setCurrentText(QStringLiteral("Spanish"));
        ui->checkBoxSpeechEnable->setChecked(true);
        ui->horizontalSliderSpeechVolume->setValue(55);
        ui->comboBoxSpeechVoice->setCurrentText(QStringLiteral("French (France) - Claire"));
        ui->horizontalSliderSpeechRate->setValue(4);
        ui->horizontalSliderSpeechPitch->setValue(-2);
        ui->buttonBox->button(QDialogButtonBox::Ok)->click();
    }

    // QSettings gives the keys with their groups, such as "OCR/Trim", which is the form used in
    // the list above.
    const QStringList allKeys = QSettings().allKeys();
    const QSet<QString> keys(allKeys.begin(), allKeys.end());
    for (const char* key : kDialogKeys)
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(Settings::hotkeyCaptureBox(), QStringLiteral("Ctrl+Alt+C"));
    EXPECT_EQ(Settings::hotkeyBlacklist(), QStringLiteral("Shift+F9"));
    // This key was not touched: OK also writes the values left at their defaults.
    EXPECT_EQ(Settings::hotkeyReCaptureLast(), QStringLiteral("Win+R"));
    EXPECT_EQ(Settings::ocrQuickAccessLang2(), QStringLiteral("French"));
    EXPECT_EQ(Settings::ocrWhitelist(), QStringLiteral("abc"));
    EXPECT_EQ(Settings::ocrTextOrientation(), QStringLiteral("Vertical"));
    EXPECT_DOUBLE_EQ(Settings::ocrScaleFactor(), 2.5);
    EXPECT_EQ(Settings::textLineCaptureLength(), 1200);
    EXPECT_EQ(Settings::forwardTextLineCaptureStartOffset(), 40);
    EXPECT_TRUE(Settings::forwardTextLineCaptureFirstWord());
    EXPECT_EQ(Settings::bubbleCaptureHeight(), 321);
    EXPECT_EQ(Settings::captureBoxBackgroundColor(), QColor(1, 2, 3, 40));
    // Only the family is compared, since a font may come back with other details filled in.
    EXPECT_EQ(Settings::previewTextFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Settings::previewPosition(), QStringLiteral("Dynamic - Right Edge Center"));
    EXPECT_FALSE(Settings::previewEnabled());
    EXPECT_EQ(Settings::outputLogFile(), QStringLiteral("/tmp/lumiscan.log"));
    EXPECT_TRUE(Settings::debugPrependCoords());
    // One pair is stored although the table has many rows; empty rows are left out.
    EXPECT_EQ(Settings::replacementList(QStringLiteral("French")), (ReplacementList{{"0", "o"}}));
    EXPECT_EQ(Settings::translateSeparator(), QStringLiteral("Tab"));
    EXPECT_EQ(Settings::translateServerTimeout(), 3000);
    EXPECT_EQ(Settings::translateTarget(QStringLiteral("English")), QStringLiteral("Spanish"));
    EXPECT_EQ(Settings::speechVolume(), 55);
    QString locale, voice;
    int rate = 0, pitch = 0;
    // Gives its four results through the reference arguments.
    Settings::speechSettings(QStringLiteral("French"), locale, voice, rate, pitch);
    // The single entry "French (France) - Claire" is stored as two values, the locale and the
    // voice.
    EXPECT_EQ(locale, QStringLiteral("fr_FR"));
    EXPECT_EQ(voice, QStringLiteral("Claire"));
    EXPECT_EQ(rate, 4);
    EXPECT_EQ(pitch, -2);

    // A fresh dialog shows what was stored.
    SettingsDialog again;
    // This dialog is a new object, so its fields can hold these values only if it has read them
    // from the settings.
    again.fillComboBoxes();
    again.show();
    Ui::SettingsDialog* ui = again.form();
    EXPECT_EQ(ui->widgetHotkeyCaptureBox->getHotkey().toString(), QStringLiteral("Ctrl+Alt+C"));
    EXPECT_EQ(ui->comboBoxOcrCurrentLang->currentText(), QStringLiteral("French"));
    EXPECT_EQ(ui->lineEditOcrBlackList->text(), QStringLiteral("|"));
    EXPECT_DOUBLE_EQ(ui->doubleSpinBoxOcrScaleFactor->value(), 2.5);
    EXPECT_EQ(ui->spinBoxBubbleCaptureHeight->value(), 321);
    EXPECT_EQ(ui->comboBoxPreviewBoxPosition->currentText(), QStringLiteral("Dynamic - Right Edge Center"));
    EXPECT_EQ(ui->lineEditOutputLoggingFormat->text(), QStringLiteral("${timestamp}${tab}${capture}${linebreak}"));
    EXPECT_EQ(ui->tableWidgetReplace->item(0, 0)->text(), QStringLiteral("0"));
    // With one stored pair the table has 21 rows, which leaves 20 for new ones.
    EXPECT_EQ(ui->tableWidgetReplace->rowCount(), 21);
    EXPECT_EQ(ui->comboBoxTranslateSeparator->currentText(), QStringLiteral("Tab"));
    EXPECT_EQ(ui->comboBoxSpeechVoice->currentText(), QStringLiteral("French (France) - Claire"));
    EXPECT_EQ(ui->horizontalSliderSpeechRate->value(), 4);
    EXPECT_EQ(ui->sampleCaptureBox->backgroundColor, QColor(1, 2, 3, 40));
}

// Follows two values through the dialog. The whitelist is edited and cancelled, so the stored text
// must survive; the scale factor is stored too large and becomes valid only when OK writes back
// what the spin box shows.
TEST_F(DialogTest, CancelForgetsEditsAndSpinBoxesClampStoredValues) {
    // Stored directly, so it gets past the limit of the spin box, whose largest value is 5.0.
    Settings::setOcrScaleFactor(9.0);
    Settings::setOcrWhitelist(QStringLiteral("12"));
    SettingsDialog dialog;
    dialog.fillComboBoxes();
    dialog.show();
    Ui::SettingsDialog* ui = dialog.form();
    EXPECT_DOUBLE_EQ(ui->doubleSpinBoxOcrScaleFactor->value(), 5.0);
    ui->lineEditOcrWhiteList->setCursorPosition(1);
    // The digits go in at the cursor. With the cursor after the first character of "12", the
    // result is "1", then "0123456789", then "2".
    ui->pushButtonOcrWhiteListAddNumbers->click();
    EXPECT_EQ(ui->lineEditOcrWhiteList->text(), QStringLiteral("101234567892"));
    ui->pushButtonOcrWhiteListAddNumbers->click(); // already holds the run
    EXPECT_EQ(ui->lineEditOcrWhiteList->text(), QStringLiteral("101234567892"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->click();
    // The edit was only in the field; Cancel has stored nothing.
    EXPECT_EQ(Settings::ocrWhitelist(), QStringLiteral("12"));
    dialog.show();
    // The same dialog object reads the settings again on each showing, so the cancelled edit does
    // not come back.
    EXPECT_EQ(ui->lineEditOcrWhiteList->text(), QStringLiteral("12"));
    ui->buttonBox->button(QDialogButtonBox::Ok)->click();
    // No one touched the spin box, yet OK stores its value, and so the 9.0 in the settings becomes
    // 5.0.
    EXPECT_DOUBLE_EQ(Settings::ocrScaleFactor(), 5.0);
}

// Goes through the parts of the dialog that act before OK: the reset links, the file and colour
// choosers, the language switch of the replacement table and the voice preview. The switch stands
// out, because it writes to the settings even if the user cancels afterwards.
TEST_F(DialogTest, ResetLinksChoosersAndTheReplaceLanguageSwitchThatStoresAtOnce) {
    Settings::setOcrLanguage(QStringLiteral("English"));
    SettingsDialog dialog;
    dialog.fillComboBoxes();
    dialog.show();
    Ui::SettingsDialog* ui = dialog.form();
    ui->widgetHotkeyLang1->setHotkey(Hotkey(QStringLiteral("F2")));
    // Emitting the label's signal stands for a click on its link and saves finding the link's
    // place in the text.
    emit ui->labelHotkeysReset->linkActivated(QStringLiteral("none"));
    EXPECT_EQ(ui->widgetHotkeyLang1->getHotkey().toString(), QStringLiteral("Win+1"));
    // A hot key without a key keeps its modifier in the text, so "Win+<Unmapped>" is the default
    // of a function that has no key.
    EXPECT_EQ(ui->widgetHotkeyWhitelist->getHotkey().toString(), QStringLiteral("Win+<Unmapped>"));
    emit ui->labelOcrOptions2Reset->linkActivated(QStringLiteral("none"));
    // The two captures have defaults of their own, and one link resets the fields of both.
    EXPECT_EQ(ui->spinBoxForwardTextLineCaptureLookbehind->value(), 1);
    EXPECT_EQ(ui->spinBoxTextLineCaptureLength->value(), 1500);
    emit ui->labelCaptureBoxReset->linkActivated(QStringLiteral("none"));
    EXPECT_EQ(ui->sampleCaptureBox->backgroundColor, QColor(0, 128, 255, 60));
    emit ui->labelOutputReset->linkActivated(QStringLiteral("none"));
    EXPECT_EQ(ui->lineEditOutputLoggingFormat->text(), QStringLiteral("${capture}${linebreak}"));

    ui->lineEditOutputLoggingFile->setText(QStringLiteral("/tmp/x.log"));
    ui->pushButtonOutputLoggingFile->click(); // the fake chooser is cancelled: the field empties
    EXPECT_EQ(ui->lineEditOutputLoggingFile->text(), QString());
    // The fake chooser hands out the colours in this list one after the other; with the list empty
    // it acts as if the user had cancelled.
    m_dialogs->colours.push_back(QColor(9, 8, 7, 200));
    ui->pushButtonPreviewBoxTextColor->click();
    // The alpha value of 200 comes through along with the colour.
    EXPECT_EQ(ui->samplePreviewBox->textColor, QColor(9, 8, 7, 200));
    ui->pushButtonPreviewBoxBorderColor->click(); // cancelled: the colour stays
    // The one colour in the list was used up by the text colour, so this chooser was cancelled.
    // The sample must keep the colour it had, which is still the stored one.
    EXPECT_EQ(ui->samplePreviewBox->borderColor, Settings::previewBorderColor());

    ui->tableWidgetReplace->setItem(0, 0, new QTableWidgetItem(QStringLiteral("rn")));
    ui->tableWidgetReplace->setItem(0, 1, new QTableWidgetItem(QStringLiteral("m")));
    // This row has no item in column 1. Such a pair is kept and means that the text found is
    // replaced with nothing.
    ui->tableWidgetReplace->setItem(1, 0, new QTableWidgetItem(QStringLiteral("\\s+$")));
    // The table shows one language at a time, so the English rows are stored before the French
    // ones take their place. Otherwise the edits would be lost at the switch.
    ui->comboBoxReplaceLang->setCurrentText(QStringLiteral("French"));
    EXPECT_EQ(Settings::replacementList(QStringLiteral("English")), (ReplacementList{{"rn", "m"}, {"\\s+$", ""}}));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->click();
    // Cancel does not undo that: both pairs are still stored.
    EXPECT_EQ(Settings::replacementList(QStringLiteral("English")).size(), 2);

    // With this entry the preview button must stay silent, which the empty record shows.
    ui->comboBoxSpeechVoice->setCurrentText(QStringLiteral("<Disabled>"));
    ui->pushButtonSpeechPreview->click();
    EXPECT_TRUE(said.isEmpty());
    ui->comboBoxSpeechVoice->setCurrentText(QStringLiteral("English (United Kingdom) - Beth"));
    ui->pushButtonSpeechPreview->click();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].text, QStringLiteral("This is just some preview text. There is no need to panic."));
    // The locale comes from the chosen voice entry, which need not have been stored first.
    EXPECT_EQ(said[0].locale, QStringLiteral("en_GB"));
}

// Takes one popup object through several showings. The fields that are visible depend on the text
// and the settings at hand, OK copies according to the settings of that moment, and the window's
// size and its place on top are remembered.
TEST_F(DialogTest, ThePopupShowsEditsAndCopiesTheTextWithItsTranslation) {
    TranslationServer server;
    server.useAsEndpoint();
    // The same translation for any question, so the text that was sent is checked separately
    // through the recorded requests.
    server.answer = [](const QUrlQuery&) { return QByteArray(R"([[["Guten Tag","x"]]])"); };
    Settings::setOcrLanguage(QStringLiteral("English"));
    PopupDialog popup;
    Ui::PopupDialog* ui = popup.form();
    // An empty translation means that none is wanted, so its field and its button stay hidden.
    popup.setCaptureText(QStringLiteral("Good day"), QString());
    popup.show();
    EXPECT_FALSE(ui->plainTextEditTranslation->isVisible());
    EXPECT_FALSE(ui->pushButtonTranslate->isVisible());
    // Speech is off after the reset, and its button is hidden with it.
    EXPECT_FALSE(ui->pushButtonSpeech->isVisible());

    // A translation brings the field and the button into view; "old" is there to be replaced by
    // the answer.
    popup.setCaptureText(QStringLiteral("Good day"), QStringLiteral("old"));
    EXPECT_TRUE(ui->plainTextEditTranslation->isVisible());
    ui->plainTextEditOcrText->setPlainText(QStringLiteral("  Good day  "));
    ui->pushButtonTranslate->click();
    // The button is disabled while a request is under way, so a second click cannot send another.
    // That it is enabled again is the sign that the answer has been handled.
    EXPECT_FALSE(ui->pushButtonTranslate->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return ui->pushButtonTranslate->isEnabled(); }));
    EXPECT_EQ(ui->plainTextEditTranslation->toPlainText(), QStringLiteral("Guten Tag"));
    // The spaces around the text were taken off before it was sent.
    EXPECT_EQ(server.requests.first().queryItemValue("q"), QStringLiteral("Good day"));
    // Nothing is left of this text once the spaces are removed: no request is made, and the old
    // translation is cleared because it no longer belongs to the text.
    ui->plainTextEditOcrText->setPlainText(QStringLiteral("   "));
    ui->pushButtonTranslate->click();
    EXPECT_EQ(ui->plainTextEditTranslation->toPlainText(), QString());
    EXPECT_EQ(server.requests.size(), 1);

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Settings::setOutputClipboard(false);
    ui->plainTextEditOcrText->setPlainText(QStringLiteral("Edited text"));
    ui->buttonBox->button(QDialogButtonBox::Ok)->click();
    // With clipboard output turned off, OK closes the popup and leaves the clipboard as it was.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    Settings::setOutputClipboard(true);
    Settings::setTranslateAddToClipboard(true);
    Settings::setTranslateSeparator(QStringLiteral("Pipe"));
    ui->plainTextEditTranslation->setPlainText(QStringLiteral("Text"));
    // OK has closed the popup, so it is shown again before the second round; the texts in its
    // fields have stayed.
    popup.show();
    popup.resize(500, 300);
    ui->buttonBox->button(QDialogButtonBox::Ok)->click();
    // getSeparatorText() turns the stored name "Pipe" into the characters that stand between the
    // two texts.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Edited text") + getSeparatorText("Pipe") + "Text");
    // The size set before OK is stored, so the next popup can open with it.
    EXPECT_EQ(Settings::outputPopupWindowSize(), QSize(500, 300));

    popup.show();
    ui->checkBoxTopmost->setChecked(false);
    EXPECT_FALSE(Settings::outputPopupTopmost());
    // Qt hides a window whose flags are changed while it is open. The popup has to be shown again,
    // or it would vanish under the user's click.
    EXPECT_TRUE(popup.isVisible());
    EXPECT_FALSE(popup.windowFlags() & Qt::WindowStaysOnTopHint);
}

// Says the text twice, first without and then with a selection. The recording backend keeps each
// text as it was handed over.
TEST_F(DialogTest, SayIsShownWhenSpeechIsOnAndSpeaksTheSelectionOnly) {
    Settings::setOcrLanguage(QStringLiteral("English"));
    Settings::setSpeechEnable(true);
    // Without a voice stored for the OCR language there would be nothing to speak with, so one is
    // set along with the switch.
    Settings::setSpeechSettings(QStringLiteral("English"), QStringLiteral("en_GB"), QStringLiteral("beta"), 0, 0);
    PopupDialog popup;
    popup.setCaptureText(QStringLiteral("one two\nthree"), QString());
    popup.show();
    Ui::PopupDialog* ui = popup.form();
    ASSERT_TRUE(ui->pushButtonSpeech->isVisible());
    ui->pushButtonSpeech->click();
    QTextCursor cursor = ui->plainTextEditOcrText->textCursor();
    // In "one two\nthree" position 4 is the start of "two" and 13 the end of the text. The first
    // call places the cursor and the second drags the selection from there.
    cursor.setPosition(4);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    ui->plainTextEditOcrText->setTextCursor(cursor);
    ui->pushButtonSpeech->click();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0].text, QStringLiteral("one two\nthree"));
    // QTextCursor marks a line break inside a selection with its own paragraph separator; what is
    // spoken must have an ordinary line feed there.
    EXPECT_EQ(said[1].text, QStringLiteral("two\nthree"));
}

TEST_F(DialogTest, AboutShowsTheVersionAndTheWelcomeLinkOpensTheHomePage) {
    AboutDialog about;
    EXPECT_EQ(about.form()->labelVersion->text(), QStringLiteral("4.5.1"));
    QList<QUrl> opened;
    // Collects the addresses, so no browser is opened. The function refers to the local list and
    // is therefore taken away below before the list goes out of scope.
    setLumiscanUrlOpener([&](const QUrl& url) { opened.append(url); });
    WelcomeDialog welcome;
    emit welcome.form()->labelHello->linkActivated(QStringLiteral("none"));
    emit about.form()->label_8->linkActivated(QStringLiteral("none"));
    setLumiscanUrlOpener(nullptr);
    // The order is that of the two links above: the welcome dialog leads to the home page, the
    // label of the about dialog to the page for bugs.
    EXPECT_EQ(opened, (QList<QUrl>{lumiscanHomePage(), lumiscanBugPage()}));
}

// The welcome text shows its two pictures, not the empty-page marks of pictures that could not be loaded, and
// the whole text with them.
TEST(WelcomeDialogPictures, BothPicturesAndTheWholeTextOfTheWelcomeAreDrawn) {
    // No fixture is needed here, as the test only draws the dialog and reads pixels.
    WelcomeDialog welcome;
    welcome.show();
    QLabel* label = welcome.form()->labelHello;
    // The whole text shows, down to its last line, under the pictures.
    ASSERT_TRUE(label->hasHeightForWidth());
    // A wrapped text needs more height the narrower the label is. A label lower than this would
    // cut off its last lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // Both images get the same format, so that equal colours are equal numbers when pixels are
    // compared.
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (const char* name : {":/img/img/TrayExampleWithArrow.png", ":/img/img/Default_Capture_Hotkey.png"}) {
        const QImage picture = QImage(QString::fromLatin1(name)).convertToFormat(QImage::Format_ARGB32);
        // A picture missing from the resources would leave nothing to count, and the comparison at
        // the end would pass with 0 against 0.
        ASSERT_FALSE(picture.isNull()) << name;
        // The picture's most frequent opaque colour other than the label's own background must cover at least
        // half as many pixels in the label.
        QHash<QRgb, int> counts;
        // Counts how often each fully opaque colour occurs. The label's top left pixel serves as
        // its background colour, which is left out because it would be found in the label even
        // without the picture.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) == 255 && picture.pixel(x, y) != drawn.pixel(0, 0))
                    ++counts[picture.pixel(x, y)];
        QRgb colour = 0;
        int most = 0;
        // Finds the most frequent colour; when two are equally frequent, either will do.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) most = it.value(), colour = it.key();
        // Counts that one colour over the whole label, so the place of the picture in the text
        // does not matter.
        int found = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                found += drawn.pixel(x, y) == colour;
        // If the colour fills 4000 pixels of the picture, the label needs at least 2000 of them.
        // The half leaves room for a picture that is drawn somewhat differently, while the small
        // mark of a missing picture would not reach it.
        EXPECT_GE(found, most / 2) << name;
    }
}
