// Popup dialog: shows and edits the recognised text; OK puts it (and its translation) on the clipboard.
#include "lumiscan/gui/popup_dialog.h"

#include "lumiscan/core/language_tables.h"
#include "lumiscan/gui/settings_dialog.h"
#include "lumiscan/gui/speech.h"
#include "lumiscan/settings/settings.h"
#include "ui_popup_dialog.h"

#include <QClipboard>
#include <QGuiApplication>

// Shows a recognised text and its translation for editing and lets the user have them translated
// again, spoken or copied. The caller fills the dialog through setCaptureText before showing it;
// showEvent then applies the stored font, and accepting the dialog builds the clipboard text from
// whatever the two editors hold by then. A translation runs asynchronously: the button's slot
// starts the request, and onTranslationComplete writes the answer when the signal arrives. The on_
// slots are connected by object name inside setupUi, so renaming a slot or its widget silently
// cuts the link.
PopupDialog::PopupDialog(QWidget* parent) : QDialog(parent), ui(new Ui::PopupDialog) {
    ui->setupUi(this);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint);
    ui->pushButtonSpeech->hide();
    ui->pushButtonTranslate->hide();
    ui->plainTextEditTranslation->hide();
    connect(&translate, &Translate::translationComplete, this,
            [this](const QString& phrase, const QString& translation, bool error, const QDateTime&) {
                onTranslationComplete(phrase, translation, error);
            });
}

PopupDialog::~PopupDialog() {
    delete ui;
}

// An empty translation hides both the translation editor and its button. Speech availability is
// asked again on each call, so the speech button follows the current state.
void PopupDialog::setCaptureText(const QString& ocrText, const QString& translation) {
    ui->plainTextEditOcrText->setPlainText(ocrText);
    const bool withTranslation = !translation.isEmpty();
    if (withTranslation) ui->plainTextEditTranslation->setPlainText(translation);
    ui->plainTextEditTranslation->setVisible(withTranslation);
    ui->pushButtonTranslate->setVisible(withTranslation);
    ui->pushButtonSpeech->setVisible(Speech::instance().isAvailable());
}

void PopupDialog::setTopmost(bool on) {
    // setChecked below emits toggled, which would call this method again through
    // on_checkBoxTopmost_toggled; the flag makes that slot return at once.
    updatingTopmost = true;
    Settings::setOutputPopupTopmost(on);
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    ui->checkBoxTopmost->setChecked(on);
    updatingTopmost = false;
}

QString PopupDialog::ocrText() const {
    return ui->plainTextEditOcrText->toPlainText();
}

QString PopupDialog::translationText() const {
    return ui->plainTextEditTranslation->toPlainText();
}

void PopupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Read on each show, so a font changed elsewhere in the meantime applies the next time the
    // dialog opens.
    const QFont font = Settings::outputPopupFont();
    ui->plainTextEditOcrText->setFont(font);
    ui->plainTextEditTranslation->setFont(font);
}

void PopupDialog::on_PopupDialog_accepted() {
    if (!Settings::outputClipboard()) return;
    // Taken from the editor, so corrections typed by the user reach the clipboard.
    QString text = ocrText();
    if (Settings::translateAddToClipboard())
        text += getSeparatorText(Settings::translateSeparator()) + translationText();
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void PopupDialog::on_PopupDialog_finished(int) {
    // finished comes after both OK and Cancel, so the size is kept either way.
    Settings::setOutputPopupWindowSize(size());
}

void PopupDialog::on_checkBoxTopmost_toggled(bool checked) {
    if (updatingTopmost) return;
    setTopmost(checked);
    // Changing a window flag hides a visible window in Qt, so it has to be shown again.
    show();
}

void PopupDialog::on_labelFont_linkActivated(const QString&) {
    const QFont font = chooseFont(ui->plainTextEditOcrText->font());
    ui->plainTextEditOcrText->setFont(font);
    ui->plainTextEditTranslation->setFont(font);
    Settings::setOutputPopupFont(font);
}

void PopupDialog::on_pushButtonTranslate_clicked() {
    const QString text = ocrText().trimmed();
    if (text.isEmpty()) {
        ui->plainTextEditTranslation->clear();
        return;
    }
    const QString language = Settings::ocrLanguage();
    const QString source = getBaseLanguage(language);
    const QString target = Settings::translateTarget(language);
    // The second literal must stay equal to the entry the settings dialog stores for a language
    // without a target.
    if (source == QLatin1String("None") || target == QLatin1String("<Do Not Translate>")) {
        ui->plainTextEditTranslation->setPlainText(QStringLiteral("<Set translation language in settings>"));
        return;
    }
    if (translate.requestTranslation(text, source, target, Settings::translateServerTimeout())) {
        // Blocks a second request until onTranslationComplete enables the button again; a refused
        // request leaves it enabled and shows the reason instead.
        ui->pushButtonTranslate->setEnabled(false);
    } else {
        ui->plainTextEditTranslation->setPlainText(translate.refusal());
    }
}

void PopupDialog::on_pushButtonSpeech_clicked() {
    // A selection over several lines separates them with U+2029; speech gets ordinary line breaks.
    const QString selected =
        ui->plainTextEditOcrText->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    Speech::instance().speakText(selected.isEmpty() ? ocrText() : selected);
}

void PopupDialog::onTranslationComplete(const QString&, const QString& translation, bool error) {
    ui->pushButtonTranslate->setEnabled(true);
    ui->plainTextEditTranslation->setPlainText(error ? QStringLiteral("<Server Timeout>") : translation);
}
