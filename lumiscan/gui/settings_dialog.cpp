// Settings dialog: control filling, loading on show, saving on OK, reset links, pickers, per-language tabs.
#include "lumiscan/gui/settings_dialog.h"

#include "lumiscan/core/language_tables.h"
#include "lumiscan/gui/about_dialogs.h"
#include "lumiscan/gui/hotkey.h"
#include "lumiscan/gui/hotkey_widget.h"
#include "lumiscan/gui/preview.h"
#include "lumiscan/gui/speech.h"
#include "lumiscan/gui/translate.h"
#include "lumiscan/settings/settings.h"
#include "platform/ui/dialog_service.h"
#include "ui_settings_dialog.h"

#include <QIcon>
#include <QLocale>

namespace {

// Moves the program's settings between their store and the controls of one dialog. fillComboBoxes
// supplies the choices, showEvent loads the stored values into the controls, and accepting the
// dialog writes them back; reset links and pickers change only the controls. The replacement and
// speech tabs show one OCR language at a time, so each remembers which language its controls
// belong to and saves them under that name before loading another. The hot keys run through
// parallel lists whose order hotkeyEditors defines.
const QString kDisabled = QStringLiteral("<Disabled>");
// Stored as the target of a language that is not to be translated. PopupDialog compares the target
// with the same literal before it sends a request, so both must change together.
const QString kDoNotTranslate = QStringLiteral("<Do Not Translate>");
const QString kLowercase = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString kUppercase = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kNumbers = QStringLiteral("0123456789");

// Adds a run of characters at the field's cursor unless the field already holds the whole run.
void addRun(QLineEdit* field, const QString& run) {
    // Only the complete run counts as present: a field holding "abc" still gets all 26 lowercase
    // letters, while one with "0123456789" anywhere in it gets no second set of digits.
    if (field->text().contains(run)) return;
    // insert works at the cursor and replaces selected text, if there is any.
    field->insert(run);
}

void setComboText(QComboBox* box, const QString& text) {
    // The match is exact and case sensitive. A text that is not in the list, such as a language
    // that is no longer installed, leaves the current choice as it is.
    const int index = box->findText(text);
    if (index >= 0) box->setCurrentIndex(index);
}

} // namespace

QColor chooseColor(const QColor& start) {
    const std::optional<QColor> chosen = platform::ui::ChooseColour(start, QStringLiteral("Select Color"));
    // A cancelled dialog gives back the start colour, so callers can assign the result without
    // checking it.
    return chosen && chosen->isValid() ? *chosen : start;
}

QFont chooseFont(const QFont& start) {
    // Only the font of the choice matters here, so the colour that goes in is a default one and
    // the returned one is ignored. Cancelling gives back the start font.
    const std::optional<platform::ui::FontChoice> chosen =
        platform::ui::ChooseFont(platform::ui::FontChoice{start, QColor()}, false, QStringLiteral("Select Font"));
    return chosen ? chosen->font : start;
}

// Builds the form but leaves the combo boxes to fillComboBoxes, which has to run before the first
// show; otherwise setComboText finds nothing to select.
SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent), ui(new Ui::SettingsDialog) {
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/img/img/Logo.png")));
}

SettingsDialog::~SettingsDialog() {
    delete ui;
}

// The order is a contract: the values read in showEvent, the setters in on_SettingsDialog_accepted
// and the defaults in on_labelHotkeysReset_linkActivated are matched to these 11 editors by index.
// A new hot key needs an entry at the same place in all four lists, or keys end up under the wrong
// action.
QList<HotkeyWidget*> SettingsDialog::hotkeyEditors() const {
    return {ui->widgetHotkeyCaptureBox,      ui->widgetHotkeyRecaptureLast,
            ui->widgetHotkeyTextLineCapture, ui->widgetHotkeyForwardTextLineCapture,
            ui->widgetHotkeyBubbleCapture,   ui->widgetHotkeyLang1,
            ui->widgetHotkeyLang2,           ui->widgetHotkeyLang3,
            ui->widgetHotkeyTextOrientation, ui->widgetHotkeyWhitelist,
            ui->widgetHotkeyBlacklist};
}

// Appends to the boxes without clearing them, so it must run once only; a second call would list
// each choice twice.
void SettingsDialog::fillComboBoxes() {
    // Both samples start in capture-box mode; this one is to draw the text plate instead.
    ui->samplePreviewBox->captureBoxMode = false;
    for (QComboBox* box : {ui->comboBoxOcrCurrentLang, ui->comboBoxOcrQuickAccess1, ui->comboBoxOcrQuickAccess2,
                           ui->comboBoxOcrQuickAccess3})
        box->addItems(getInstalledLanguages());
    ui->comboBoxOcrTextOrientation->addItems(
        {QStringLiteral("Auto"), QStringLiteral("Horizontal"), QStringLiteral("Vertical")});
    ui->comboBoxPreviewBoxPosition->setIconSize(QSize(32, 32));
    // The name serves as label and as stored value, so the entry's text must remain the one
    // previewPosition knows.
    for (const auto& choice : kPreviewPositions)
        ui->comboBoxPreviewBoxPosition->addItem(QIcon(QString::fromLatin1(choice.icon)),
                                                QString::fromLatin1(choice.name));

    ui->comboBoxReplaceLang->addItems(getInstalledLanguages());
    ui->comboBoxTranslateSeparator->addItems({QStringLiteral("Space"), QStringLiteral("Tab"),
                                              QStringLiteral("Line Break"), QStringLiteral("Comma"),
                                              QStringLiteral("Semicolon"), QStringLiteral("Pipe")});
    for (const Settings::SpeechLocale& locale : Settings::speechLocales()) {
        const QLocale qlocale(locale.localeName);
        // One entry for each voice of each locale. The label is for reading only; the attached
        // pair of locale name and voice is what gets stored and searched for, so the label can
        // change freely.
        for (const QString& voice : locale.voices)
            ui->comboBoxSpeechVoice->addItem(QStringLiteral("%1 (%2) - %3")
                                                 .arg(QLocale::languageToString(qlocale.language()),
                                                      QLocale::countryToString(qlocale.country()), voice),
                                             QStringList{locale.localeName, voice});
    }
    // Carries a pair like the real voices do, so saving and previewing need no special case for
    // it. loadSpeechSettings falls back to this entry.
    ui->comboBoxSpeechVoice->addItem(kDisabled, QStringList{kDisabled, kDisabled});
    // Comes after the voices on purpose: adding the first language changes the current text, which
    // runs loadSpeechSettings, and that needs the voice entries to select from.
    ui->comboBoxSpeechLang->addItems(getInstalledLanguages());
}

// Loads the whole dialog from the settings on each show, so the controls start from the stored
// values and not from what an earlier visit left in them.
void SettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Must follow the order of hotkeyEditors; the loop below indexes this list by the editor's
    // position.
    const QStringList hotkeys = {Settings::hotkeyCaptureBox(),      Settings::hotkeyReCaptureLast(),
                                 Settings::hotkeyTextLineCapture(), Settings::hotkeyForwardTextLineCapture(),
                                 Settings::hotkeyBubbleCapture(),   Settings::hotkeyLang1(),
                                 Settings::hotkeyLang2(),           Settings::hotkeyLang3(),
                                 Settings::hotkeyTextOrientation(), Settings::hotkeyWhitelist(),
                                 Settings::hotkeyBlacklist()};
    const QList<HotkeyWidget*> editors = hotkeyEditors();
    for (int i = 0; i < editors.size(); ++i)
        editors[i]->setHotkey(Hotkey(hotkeys[i]));

    setComboText(ui->comboBoxOcrCurrentLang, Settings::ocrLanguage());
    setComboText(ui->comboBoxOcrQuickAccess1, Settings::ocrQuickAccessLang1());
    setComboText(ui->comboBoxOcrQuickAccess2, Settings::ocrQuickAccessLang2());
    setComboText(ui->comboBoxOcrQuickAccess3, Settings::ocrQuickAccessLang3());
    ui->checkBoxOcrWhitelistEnable->setChecked(Settings::ocrEnableWhitelist());
    ui->lineEditOcrWhiteList->setText(Settings::ocrWhitelist());
    ui->checkBoxOcrBlacklistEnable->setChecked(Settings::ocrEnableBlacklist());
    ui->lineEditOcrBlackList->setText(Settings::ocrBlacklist());
    setComboText(ui->comboBoxOcrTextOrientation, Settings::ocrTextOrientation());
    ui->lineEditOcrTesseractConfigFile->setText(Settings::ocrTesseractConfigFile());
    ui->doubleSpinBoxOcrScaleFactor->setValue(Settings::ocrScaleFactor());
    ui->checkBoxPreprocessTrim->setChecked(Settings::ocrTrim());
    ui->checkBoxDeskew->setChecked(Settings::ocrDeskew());

    ui->spinBoxTextLineCaptureLength->setValue(Settings::textLineCaptureLength());
    ui->spinBoxTextLineCaptureWidth->setValue(Settings::textLineCaptureWidth());
    ui->spinBoxTextLineCaptureLookahead->setValue(Settings::textLineCaptureLookahead());
    ui->spinBoxTextLineCaptureLookbehind->setValue(Settings::textLineCaptureLookbehind());
    ui->spinBoxTextLineCaptureSearchRadius->setValue(Settings::textLineCaptureSearchRadius());
    ui->spinBoxForwardTextLineCaptureLength->setValue(Settings::forwardTextLineCaptureLength());
    ui->spinBoxForwardTextLineCaptureWidth->setValue(Settings::forwardTextLineCaptureWidth());
    ui->spinBoxForwardTextLineCaptureLookahead->setValue(Settings::forwardTextLineCaptureLookahead());
    ui->spinBoxForwardTextLineCaptureLookbehind->setValue(Settings::forwardTextLineCaptureLookbehind());
    ui->spinBoxForwardTextLineCaptureStartOffset->setValue(Settings::forwardTextLineCaptureStartOffset());
    ui->spinBoxForwardTextLineCaptureSearchRadius->setValue(Settings::forwardTextLineCaptureSearchRadius());
    ui->checkBoxForwardTextLineCaptureFirstWord->setChecked(Settings::forwardTextLineCaptureFirstWord());
    ui->spinBoxBubbleCaptureWidth->setValue(Settings::bubbleCaptureWidth());
    ui->spinBoxBubbleCaptureHeight->setValue(Settings::bubbleCaptureHeight());

    // The sample widgets hold the colours and font being edited. There is no other copy: the
    // pickers change these members, and accepting the dialog reads them back.
    ui->sampleCaptureBox->backgroundColor = Settings::captureBoxBackgroundColor();
    ui->sampleCaptureBox->borderColor = Settings::captureBoxBorderColor();
    ui->sampleCaptureBox->update();

    ui->checkBoxPreviewBoxEnable->setChecked(Settings::previewEnabled());
    setComboText(ui->comboBoxPreviewBoxPosition, Settings::previewPosition());
    ui->samplePreviewBox->backgroundColor = Settings::previewBackgroundColor();
    ui->samplePreviewBox->borderColor = Settings::previewBorderColor();
    ui->samplePreviewBox->textColor = Settings::previewTextColor();
    ui->samplePreviewBox->textFont = Settings::previewTextFont();
    ui->samplePreviewBox->update();

    ui->checkBoxOutputClipboard->setChecked(Settings::outputClipboard());
    ui->checkBoxOutputShowPopup->setChecked(Settings::outputPopup());
    ui->checkBoxOutputKeepLineBreaks->setChecked(Settings::outputKeepLineBreaks());
    ui->checkBoxOutputLoggingEnable->setChecked(Settings::outputLogFileEnable());
    ui->lineEditOutputLoggingFile->setText(Settings::outputLogFile());
    ui->lineEditOutputLoggingFormat->setText(Settings::outputLogFormat());
    ui->checkBoxDebugSaveCapturedImage->setChecked(Settings::debugSaveCaptureImage());
    ui->checkBoxDebugSaveEnhancedImage->setChecked(Settings::debugSaveEnhancedImage());
    ui->checkBoxDebugAppendTimestampToImage->setChecked(Settings::debugAppendTimestampToImage());
    ui->checkBoxDebugPrependCoords->setChecked(Settings::debugPrependCoords());

    const QString language = Settings::ocrLanguage();
    setComboText(ui->comboBoxReplaceLang, language);
    // Needed although the combo box was just set: when it already showed this language, no change
    // signal comes and the table would keep its old rows. If the signal did come, the table is
    // simply loaded twice.
    loadReplaceTable(language);

    ui->checkBoxTranslateClipboard->setChecked(Settings::translateAddToClipboard());
    ui->checkBoxTranslatePopup->setChecked(Settings::translateAddToPopup());
    setComboText(ui->comboBoxTranslateSeparator, Settings::translateSeparator());
    ui->spinBoxTranslateTimeout->setValue(Settings::translateServerTimeout());
    loadTranslateTable();

    setComboText(ui->comboBoxSpeechLang, language);
    ui->checkBoxSpeechEnable->setChecked(Settings::speechEnable());
    ui->horizontalSliderSpeechVolume->setValue(Settings::speechVolume());
    // Called directly for the same reason as loadReplaceTable above: an unchanged language box
    // sends no signal.
    loadSpeechSettings(language);
}

// Writes each tab's controls to the settings when the dialog is accepted. setupUi makes this
// connection in the constructor, and Qt calls directly connected slots in the order of connection,
// so a slot connected to accepted() later already reads the new values.
void SettingsDialog::on_SettingsDialog_accepted() {
    using SetFn = void (*)(const QString&);
    // Plain function pointers, so an entry must be a static function taking exactly one const
    // QString&. The order is that of hotkeyEditors.
    static const SetFn setters[] = {Settings::setHotkeyCaptureBox,      Settings::setHotkeyReCaptureLast,
                                    Settings::setHotkeyTextLineCapture, Settings::setHotkeyForwardTextLineCapture,
                                    Settings::setHotkeyBubbleCapture,   Settings::setHotkeyLang1,
                                    Settings::setHotkeyLang2,           Settings::setHotkeyLang3,
                                    Settings::setHotkeyTextOrientation, Settings::setHotkeyWhitelist,
                                    Settings::setHotkeyBlacklist};
    const QList<HotkeyWidget*> editors = hotkeyEditors();
    // toString gives the text form from which showEvent builds the Hotkey again.
    for (int i = 0; i < editors.size(); ++i)
        setters[i](editors[i]->getHotkey().toString());

    Settings::setOcrLanguage(ui->comboBoxOcrCurrentLang->currentText());
    Settings::setOcrQuickAccessLang1(ui->comboBoxOcrQuickAccess1->currentText());
    Settings::setOcrQuickAccessLang2(ui->comboBoxOcrQuickAccess2->currentText());
    Settings::setOcrQuickAccessLang3(ui->comboBoxOcrQuickAccess3->currentText());
    Settings::setOcrEnableWhitelist(ui->checkBoxOcrWhitelistEnable->isChecked());
    Settings::setOcrWhitelist(ui->lineEditOcrWhiteList->text());
    Settings::setOcrEnableBlacklist(ui->checkBoxOcrBlacklistEnable->isChecked());
    Settings::setOcrBlacklist(ui->lineEditOcrBlackList->text());
    Settings::setOcrTextOrientation(ui->comboBoxOcrTextOrientation->currentText());
    Settings::setOcrTesseractConfigFile(ui->lineEditOcrTesseractConfigFile->text());
    Settings::setOcrScaleFactor(ui->doubleSpinBoxOcrScaleFactor->value());
    Settings::setOcrTrim(ui->checkBoxPreprocessTrim->isChecked());
    Settings::setOcrDeskew(ui->checkBoxDeskew->isChecked());

    Settings::setTextLineCaptureLength(ui->spinBoxTextLineCaptureLength->value());
    Settings::setTextLineCaptureWidth(ui->spinBoxTextLineCaptureWidth->value());
    Settings::setTextLineCaptureLookahead(ui->spinBoxTextLineCaptureLookahead->value());
    Settings::setTextLineCaptureLookbehind(ui->spinBoxTextLineCaptureLookbehind->value());
    Settings::setTextLineCaptureSearchRadius(ui->spinBoxTextLineCaptureSearchRadius->value());
    Settings::setForwardTextLineCaptureLength(ui->spinBoxForwardTextLineCaptureLength->value());
    Settings::setForwardTextLineCaptureWidth(ui->spinBoxForwardTextLineCaptureWidth->value());
    Settings::setForwardTextLineCaptureLookahead(ui->spinBoxForwardTextLineCaptureLookahead->value());
    Settings::setForwardTextLineCaptureLookbehind(ui->spinBoxForwardTextLineCaptureLookbehind->value());
    Settings::setForwardTextLineCaptureStartOffset(ui->spinBoxForwardTextLineCaptureStartOffset->value());
    Settings::setForwardTextLineCaptureSearchRadius(ui->spinBoxForwardTextLineCaptureSearchRadius->value());
    Settings::setForwardTextLineCaptureFirstWord(ui->checkBoxForwardTextLineCaptureFirstWord->isChecked());
    Settings::setBubbleCaptureWidth(ui->spinBoxBubbleCaptureWidth->value());
    Settings::setBubbleCaptureHeight(ui->spinBoxBubbleCaptureHeight->value());

    Settings::setCaptureBoxBackgroundColor(ui->sampleCaptureBox->backgroundColor);
    Settings::setCaptureBoxBorderColor(ui->sampleCaptureBox->borderColor);

    Settings::setPreviewEnabled(ui->checkBoxPreviewBoxEnable->isChecked());
    Settings::setPreviewPosition(ui->comboBoxPreviewBoxPosition->currentText());
    Settings::setPreviewBackgroundColor(ui->samplePreviewBox->backgroundColor);
    Settings::setPreviewBorderColor(ui->samplePreviewBox->borderColor);
    Settings::setPreviewTextColor(ui->samplePreviewBox->textColor);
    Settings::setPreviewTextFont(ui->samplePreviewBox->textFont);

    Settings::setOutputClipboard(ui->checkBoxOutputClipboard->isChecked());
    Settings::setOutputPopup(ui->checkBoxOutputShowPopup->isChecked());
    Settings::setOutputKeepLineBreaks(ui->checkBoxOutputKeepLineBreaks->isChecked());
    Settings::setOutputLogFileEnable(ui->checkBoxOutputLoggingEnable->isChecked());
    Settings::setOutputLogFile(ui->lineEditOutputLoggingFile->text());
    Settings::setOutputLogFormat(ui->lineEditOutputLoggingFormat->text());
    Settings::setDebugSaveCaptureImage(ui->checkBoxDebugSaveCapturedImage->isChecked());
    Settings::setDebugSaveEnhancedImage(ui->checkBoxDebugSaveEnhancedImage->isChecked());
    Settings::setDebugAppendTimestampToImage(ui->checkBoxDebugAppendTimestampToImage->isChecked());
    Settings::setDebugPrependCoords(ui->checkBoxDebugPrependCoords->isChecked());

    // Uses the remembered language and not the combo box, because the rows in the table are those
    // loadReplaceTable put there for that language.
    saveReplaceTable(rememberedReplaceLanguage);

    Settings::setTranslateAddToClipboard(ui->checkBoxTranslateClipboard->isChecked());
    Settings::setTranslateAddToPopup(ui->checkBoxTranslatePopup->isChecked());
    Settings::setTranslateSeparator(ui->comboBoxTranslateSeparator->currentText());
    Settings::setTranslateServerTimeout(ui->spinBoxTranslateTimeout->value());
    saveTranslateTable();

    Settings::setSpeechEnable(ui->checkBoxSpeechEnable->isChecked());
    Settings::setSpeechVolume(ui->horizontalSliderSpeechVolume->value());
    // The voice, rate and pitch belong to one language; the enable switch and the volume above are
    // shared by all of them.
    saveSpeechSettings(rememberedSpeechLanguage);
}

void SettingsDialog::on_pushButtonCaptureBoxBackgroundColor_clicked() {
    // Changes only the sample, which has to be told to repaint because its colour is a plain
    // member. The setting is written when the dialog is accepted. The other colour and font
    // pickers work the same way.
    ui->sampleCaptureBox->backgroundColor = chooseColor(ui->sampleCaptureBox->backgroundColor);
    ui->sampleCaptureBox->update();
}

void SettingsDialog::on_pushButtonCaptureBoxBorderColor_clicked() {
    ui->sampleCaptureBox->borderColor = chooseColor(ui->sampleCaptureBox->borderColor);
    ui->sampleCaptureBox->update();
}

// Like the other reset links, this changes the controls only, so the user can still cancel. The
// fill's alpha of 60 lets the screen show through, while the border is opaque.
void SettingsDialog::on_labelCaptureBoxReset_linkActivated(const QString&) {
    ui->sampleCaptureBox->backgroundColor = QColor(0, 128, 255, 60);
    ui->sampleCaptureBox->borderColor = QColor(0, 128, 255, 255);
    ui->sampleCaptureBox->update();
}

void SettingsDialog::on_pushButtonPreviewBoxBackgroundColor_clicked() {
    ui->samplePreviewBox->backgroundColor = chooseColor(ui->samplePreviewBox->backgroundColor);
    ui->samplePreviewBox->update();
}

void SettingsDialog::on_pushButtonPreviewBoxBorderColor_clicked() {
    ui->samplePreviewBox->borderColor = chooseColor(ui->samplePreviewBox->borderColor);
    ui->samplePreviewBox->update();
}

void SettingsDialog::on_pushButtonPreviewBoxTextColor_clicked() {
    ui->samplePreviewBox->textColor = chooseColor(ui->samplePreviewBox->textColor);
    ui->samplePreviewBox->update();
}

void SettingsDialog::on_pushButtonPreviewBoxFont_clicked() {
    ui->samplePreviewBox->textFont = chooseFont(ui->samplePreviewBox->textFont);
    ui->samplePreviewBox->update();
}

void SettingsDialog::on_labelPreviewBoxReset_linkActivated(const QString&) {
    ui->checkBoxPreviewBoxEnable->setChecked(true);
    // Must be one of the names in kPreviewPositions; setComboText ignores any other.
    setComboText(ui->comboBoxPreviewBoxPosition, QStringLiteral("Fixed - Top Left"));
    ui->samplePreviewBox->backgroundColor = QColor(10, 10, 10, 255);
    ui->samplePreviewBox->borderColor = QColor(128, 128, 128, 255);
    ui->samplePreviewBox->textColor = QColor(200, 200, 200, 255);
    ui->samplePreviewBox->textFont = QFont(QStringLiteral("Arial"), 16);
    ui->samplePreviewBox->update();
}

void SettingsDialog::on_labelHotkeysReset_linkActivated(const QString&) {
    // Indexed like hotkeyEditors: the eleven texts go from the capture box to the blacklist key,
    // and the last two have no key mapped.
    static const char* const defaults[] = {"Win+Q", "Win+R", "Win+E", "Win+W",          "Win+S",         "Win+1",
                                           "Win+2", "Win+3", "Win+O", "Win+<Unmapped>", "Win+<Unmapped>"};
    const QList<HotkeyWidget*> editors = hotkeyEditors();
    for (int i = 0; i < editors.size(); ++i)
        editors[i]->setHotkey(Hotkey(QString::fromLatin1(defaults[i])));
}

void SettingsDialog::on_labelOcrAdditionalLang_linkActivated(const QString&) {
    openLumiscanUrl(lumiscanLanguagesPage());
}

void SettingsDialog::on_pushButtonOcrWhiteListAddLowercase_clicked() {
    // Goes in at the cursor, so the runs stand in the order in which the buttons are pressed.
    // Pressing one twice adds nothing, as addRun finds the run already there.
    addRun(ui->lineEditOcrWhiteList, kLowercase);
}
void SettingsDialog::on_pushButtonOcrWhiteListAddUppercase_clicked() {
    addRun(ui->lineEditOcrWhiteList, kUppercase);
}
void SettingsDialog::on_pushButtonOcrWhiteListAddNumbers_clicked() {
    addRun(ui->lineEditOcrWhiteList, kNumbers);
}
void SettingsDialog::on_pushButtonOcrBlackListAddLowercase_clicked() {
    addRun(ui->lineEditOcrBlackList, kLowercase);
}
void SettingsDialog::on_pushButtonOcrBlackListAddUppercase_clicked() {
    addRun(ui->lineEditOcrBlackList, kUppercase);
}
void SettingsDialog::on_pushButtonOcrBlackListAddNumbers_clicked() {
    addRun(ui->lineEditOcrBlackList, kNumbers);
}

void SettingsDialog::on_labelOcrOptions1Reset_linkActivated(const QString&) {
    // A default language that is not installed leaves the box at its present choice, so the reset
    // never selects a language the engine has no data for.
    const auto resetIfInstalled = [](QComboBox* box, const QString& language) {
        if (isLanguageInstalled(language)) setComboText(box, language);
    };
    resetIfInstalled(ui->comboBoxOcrCurrentLang, QStringLiteral("English"));
    resetIfInstalled(ui->comboBoxOcrQuickAccess1, QStringLiteral("English"));
    resetIfInstalled(ui->comboBoxOcrQuickAccess2, QStringLiteral("Japanese"));
    resetIfInstalled(ui->comboBoxOcrQuickAccess3, QStringLiteral("German"));
    ui->checkBoxOcrWhitelistEnable->setChecked(false);
    ui->lineEditOcrWhiteList->clear();
    ui->checkBoxOcrBlacklistEnable->setChecked(false);
    ui->lineEditOcrBlackList->clear();
    setComboText(ui->comboBoxOcrTextOrientation, QStringLiteral("Auto"));
    ui->lineEditOcrTesseractConfigFile->clear();
    // The same factor that MainWindow::CaptureJob starts with.
    ui->doubleSpinBoxOcrScaleFactor->setValue(3.5);
    ui->checkBoxPreprocessTrim->setChecked(false);
    ui->checkBoxDeskew->setChecked(false);
}

void SettingsDialog::on_labelOcrOptions2Reset_linkActivated(const QString&) {
    // The line captures are long and narrow: 1500 by 70 for the text line and 750 by 70 for the
    // forward one. In vertical text the length runs down the screen.
    ui->spinBoxTextLineCaptureLength->setValue(1500);
    ui->spinBoxTextLineCaptureWidth->setValue(70);
    ui->spinBoxTextLineCaptureLookahead->setValue(14);
    ui->spinBoxTextLineCaptureLookbehind->setValue(14);
    ui->spinBoxTextLineCaptureSearchRadius->setValue(30);
    ui->spinBoxForwardTextLineCaptureLength->setValue(750);
    ui->spinBoxForwardTextLineCaptureWidth->setValue(70);
    ui->spinBoxForwardTextLineCaptureLookahead->setValue(14);
    ui->spinBoxForwardTextLineCaptureLookbehind->setValue(1);
    // Starts the forward region a little before the pointer, so that a word the pointer already
    // stands in is not cut off at its beginning.
    ui->spinBoxForwardTextLineCaptureStartOffset->setValue(25);
    ui->spinBoxForwardTextLineCaptureSearchRadius->setValue(30);
    ui->checkBoxForwardTextLineCaptureFirstWord->setChecked(false);
    ui->spinBoxBubbleCaptureWidth->setValue(500);
    ui->spinBoxBubbleCaptureHeight->setValue(500);
}

void SettingsDialog::on_labelOutputReset_linkActivated(const QString&) {
    ui->checkBoxOutputClipboard->setChecked(true);
    ui->checkBoxOutputShowPopup->setChecked(true);
    ui->checkBoxOutputKeepLineBreaks->setChecked(true);
    ui->checkBoxOutputLoggingEnable->setChecked(false);
    ui->lineEditOutputLoggingFile->clear();
    // The placeholders are plain text here and are stored as written.
    ui->lineEditOutputLoggingFormat->setText(QStringLiteral("${capture}${linebreak}"));
    ui->checkBoxDebugSaveCapturedImage->setChecked(false);
    ui->checkBoxDebugSaveEnhancedImage->setChecked(false);
    ui->checkBoxDebugAppendTimestampToImage->setChecked(false);
    ui->checkBoxDebugPrependCoords->setChecked(false);
}

void SettingsDialog::on_pushButtonOcrTesseractConfigFile_clicked() {
    ui->lineEditOcrTesseractConfigFile->setText(
        platform::ui::GetOpenFileName(QStringLiteral("Select File"), QString()));
}

void SettingsDialog::on_pushButtonOutputLoggingFile_clicked() {
    ui->lineEditOutputLoggingFile->setText(
        platform::ui::GetSaveFileName(QStringLiteral("Select File"), QString(), QString()));
}

// Replace tab.

void SettingsDialog::on_comboBoxReplaceLang_currentTextChanged(const QString& language) {
    // The table still shows the previous language's rows at this point, so they are saved under
    // that name before the reload replaces them. On the very first change, while the combo box is
    // being filled, nothing is remembered yet and there is nothing to save.
    if (!rememberedReplaceLanguage.isEmpty()) saveReplaceTable(rememberedReplaceLanguage);
    loadReplaceTable(language);
}

void SettingsDialog::loadReplaceTable(const QString& language) {
    // From here on the table belongs to this language; the next save, on a language change or on
    // OK, goes under this name.
    rememberedReplaceLanguage = language;
    const ReplacementList list = Settings::replacementList(language);
    QTableWidget* table = ui->tableWidgetReplace;
    table->clearContents();
    // Leaves 20 blank rows for new entries: 3 stored pairs give 23 rows. The blank rows hold no
    // items until the user types in them.
    table->setRowCount(list.size() + 20);
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({QStringLiteral("Find (regex)"), QStringLiteral("Replace With")});
    for (int i = 0; i < list.size(); ++i) {
        // The table takes ownership of the items, and clearContents above deletes those of the
        // previous language.
        table->setItem(i, 0, new QTableWidgetItem(list[i].first));
        table->setItem(i, 1, new QTableWidgetItem(list[i].second));
    }
}

// Rebuilds the list from the rows from top to bottom, so the order of the pairs is kept and blank
// rows between them disappear. With 23 rows of which rows 0, 1 and 5 have a find text, three pairs
// are stored.
void SettingsDialog::saveReplaceTable(const QString& language) {
    QTableWidget* table = ui->tableWidgetReplace;
    ReplacementList list;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* find = table->item(row, 0);
        // A cell that was never filled has no item at all, while one that was emptied has an item
        // with empty text; both count as blank.
        if (!find || find->text().isEmpty()) continue;
        const QTableWidgetItem* replace = table->item(row, 1);
        // An empty replacement is valid, as it deletes what the expression finds; a missing item
        // therefore becomes an empty string and does not drop the row.
        list.append({find->text(), replace ? replace->text() : QString()});
    }
    Settings::setReplacementList(language, list);
}

void SettingsDialog::on_pushButtonReplaceAddRows_clicked() {
    ui->tableWidgetReplace->setRowCount(ui->tableWidgetReplace->rowCount() + 10);
}

void SettingsDialog::on_pushButtonReplaceClearSelection_clicked() {
    // selectedItems lists existing items only, so untouched cells need no check. The rows stay in
    // place with empty text, and saveReplaceTable then skips those without a find text.
    for (QTableWidgetItem* item : ui->tableWidgetReplace->selectedItems())
        item->setText(QString());
}

// Translate tab.

QStringList SettingsDialog::excludeBaseLanguage(const QStringList& languages, const QString& ocrLanguage) {
    // The target names are compared with the base language and not with the OCR name itself, since
    // the two can differ. The order of the list is kept, and a base language that is not in it
    // removes nothing.
    const QString base = getBaseLanguage(ocrLanguage);
    QStringList kept;
    for (const QString& name : languages)
        if (name != base) kept.append(name);
    return kept;
}

// Builds one row for each installed language that can be translated, with a combo box of its own
// for the target.
void SettingsDialog::loadTranslateTable() {
    const QStringList languages = getInstalledLanguages();
    QTableWidget* table = ui->tableWidgetTranslate;
    table->clearContents();
    // An upper limit, as untranslatable languages are skipped below.
    table->setRowCount(languages.size());
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("OCR Language"), QStringLiteral("Translate To (using Google Translate)")});
    // Counted apart from the languages so that skipped ones leave no gap. With three installed and
    // the second one skipped, rows 0 and 1 are filled and row 2 stays blank at the end.
    int row = 0;
    for (const QString& language : languages) {
        if (!isTranslateLanguage(getBaseLanguage(language))) continue;
        table->setItem(row, 0, new QTableWidgetItem(language));
        auto* box = new QComboBox;
        // First in the list and therefore the current choice of the new box; it stays so if the
        // stored target is not among the entries.
        box->addItem(kDoNotTranslate);
        box->addItems(excludeBaseLanguage(getTranslateLanguages(), language));
        setComboText(box, Settings::translateTarget(language));
        // The table becomes the owner of the box, so nothing here has to delete it.
        table->setCellWidget(row, 1, box);
        ++row;
    }
}

void SettingsDialog::saveTranslateTable() {
    QTableWidget* table = ui->tableWidgetTranslate;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* language = table->item(row, 0);
        auto* box = qobject_cast<QComboBox*>(table->cellWidget(row, 1));
        // The blank rows at the end have neither a language item nor a box. qobject_cast passes a
        // null cell widget on as null, so one test covers both cases.
        if (!language || language->text().isEmpty() || !box) continue;
        Settings::setTranslateTarget(language->text(), box->currentText());
    }
}

// Speech tab.

void SettingsDialog::on_comboBoxSpeechLang_currentTextChanged(const QString& language) {
    // The voice box and the sliders still hold the previous language's values here, so they are
    // stored before loadSpeechSettings overwrites them. The remembered name is empty only until
    // the first load.
    if (!rememberedSpeechLanguage.isEmpty()) saveSpeechSettings(rememberedSpeechLanguage);
    loadSpeechSettings(language);
}

// Puts one language's voice, rate and pitch into the shared controls and remembers whose they are,
// so that the next save goes to the same language.
void SettingsDialog::loadSpeechSettings(const QString& language) {
    rememberedSpeechLanguage = language;
    QString locale;
    QString voice;
    int rate = 0;
    int pitch = 0;
    Settings::speechSettings(language, locale, voice, rate, pitch);
    QComboBox* box = ui->comboBoxSpeechVoice;
    int found = -1;
    for (int i = 0; i < box->count() && found < 0; ++i) {
        const QStringList data = box->itemData(i).toStringList();
        // Locale and voice must both match, because a voice name alone need not be unique across
        // locales. The loop ends at the first match.
        if (data.size() == 2 && data[0] == locale && data[1] == voice) found = i;
    }
    // A stored voice that is not offered shows as disabled.
    if (found < 0) found = box->findText(kDisabled);
    box->setCurrentIndex(found);
    ui->horizontalSliderSpeechRate->setValue(rate);
    ui->horizontalSliderSpeechPitch->setValue(pitch);
}

void SettingsDialog::saveSpeechSettings(const QString& language) {
    QStringList data = ui->comboBoxSpeechVoice->currentData().toStringList();
    // With no entry selected the data is an empty list; indexing it below would be out of range,
    // so the disabled pair takes its place.
    if (data.size() != 2) data = QStringList{kDisabled, kDisabled};
    Settings::setSpeechSettings(language, data[0], data[1], ui->horizontalSliderSpeechRate->value(),
                                ui->horizontalSliderSpeechPitch->value());
}

// The rate and pitch sliders show one language, so only the language now selected is affected,
// whereas the switch and the volume count for all languages.
void SettingsDialog::on_labelSpeechReset_linkActivated(const QString&) {
    ui->checkBoxSpeechEnable->setChecked(false);
    ui->horizontalSliderSpeechVolume->setValue(70);
    ui->horizontalSliderSpeechRate->setValue(0);
    ui->horizontalSliderSpeechPitch->setValue(0);
}

void SettingsDialog::on_pushButtonSpeechPreview_clicked() {
    QStringList data = ui->comboBoxSpeechVoice->currentData().toStringList();
    if (data.size() != 2) data = QStringList{kDisabled, kDisabled};
    // Takes the values straight from the controls and not from the settings, so a voice, volume,
    // rate or pitch can be heard before it is saved.
    Speech::instance().speak(ui->lineEditSpeechPreview->text(), data[0], data[1],
                             ui->horizontalSliderSpeechVolume->value(), ui->horizontalSliderSpeechRate->value(),
                             ui->horizontalSliderSpeechPitch->value());
}
