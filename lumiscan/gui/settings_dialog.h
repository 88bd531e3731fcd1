// The nine-tab settings dialog: loads every setting when shown and stores them all on OK.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>

namespace Ui {
// Declares the settings dialog around a form class that is only forward-declared, so code
// including this header does not need the form's full definition. The tables and speech values are
// loaded and saved one language at a time, with the language passed by name. Widget signals come
// in through private slots whose names tie them to form objects.
class SettingsDialog;
}
class HotkeyWidget;

// The colour and font pickers of the settings dialog and the popup: the start value when cancelled.
QColor chooseColor(const QColor& start);
QFont chooseFont(const QFont& start);

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    ~SettingsDialog() override;

    void fillComboBoxes();
    Ui::SettingsDialog* form() const { return ui; }

    void loadReplaceTable(const QString& language);
    void saveReplaceTable(const QString& language);
    void loadSpeechSettings(const QString& language);
    void saveSpeechSettings(const QString& language);
    void loadTranslateTable();
    void saveTranslateTable();
    // Static because the result depends on its two arguments alone; it can be called without a
    // dialog.
    static QStringList excludeBaseLanguage(const QStringList& languages, const QString& ocrLanguage);

protected:
    // Qt calls this on each show, not just the first, so a dialog object that is kept and reopened
    // passes through here again.
    void showEvent(QShowEvent* event) override;

private slots:
    // The on_object_signal names follow the pattern that Qt's connectSlotsByName matches at run
    // time. Renaming a widget or a slot alone breaks the connection without a compile error.
    void on_pushButtonCaptureBoxBackgroundColor_clicked();
    void on_SettingsDialog_accepted();
    void on_pushButtonCaptureBoxBorderColor_clicked();
    void on_labelCaptureBoxReset_linkActivated(const QString& link);
    void on_pushButtonPreviewBoxBackgroundColor_clicked();
    void on_pushButtonPreviewBoxBorderColor_clicked();
    void on_pushButtonPreviewBoxTextColor_clicked();
    void on_pushButtonPreviewBoxFont_clicked();
    void on_labelPreviewBoxReset_linkActivated(const QString& link);
    void on_labelHotkeysReset_linkActivated(const QString& link);
    void on_labelOcrAdditionalLang_linkActivated(const QString& link);
    void on_pushButtonOcrWhiteListAddLowercase_clicked();
    void on_pushButtonOcrWhiteListAddUppercase_clicked();
    void on_pushButtonOcrWhiteListAddNumbers_clicked();
    void on_pushButtonOcrBlackListAddLowercase_clicked();
    void on_pushButtonOcrBlackListAddUppercase_clicked();
    void on_pushButtonOcrBlackListAddNumbers_clicked();
    void on_labelOcrOptions1Reset_linkActivated(const QString& link);
    void on_comboBoxReplaceLang_currentTextChanged(const QString& language);
    void on_pushButtonReplaceAddRows_clicked();
    void on_pushButtonReplaceClearSelection_clicked();
    void on_labelOutputReset_linkActivated(const QString& link);
    void on_labelOcrOptions2Reset_linkActivated(const QString& link);
    void on_pushButtonOcrTesseractConfigFile_clicked();
    void on_pushButtonOutputLoggingFile_clicked();
    void on_comboBoxSpeechLang_currentTextChanged(const QString& language);
    void on_labelSpeechReset_linkActivated(const QString& link);
    void on_pushButtonSpeechPreview_clicked();

private:
    QList<HotkeyWidget*> hotkeyEditors() const;

    // The type is incomplete here, so code that deletes it or touches a widget must include its
    // full definition.
    Ui::SettingsDialog* ui;
    // currentTextChanged delivers just the new text, so the language shown before it has to be
    // kept outside the combo box.
    QString rememberedReplaceLanguage;
    QString rememberedSpeechLanguage;
};
